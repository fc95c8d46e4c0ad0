// Opens one window holding every value widget, for looking at them on a real display:
// value_widgets_demo, then drive it with the keyboard and mouse; Escape closes.
#include <cstdio>
#include <string>

#include "textscreen/textscreen.h"

namespace {

// The drop-down in main is given the length 4 by hand, so adding or removing a name means changing
// that number too.
const char* const kMusicDevices[] = {"Disabled", "OPL", "Native MIDI", "FluidSynth"};
// No length goes with this list to the file selector; the closing null marks its end and must stay
// last.
const char* const kWadExtensions[] = {"wad", "lmp", "deh", nullptr};

// The widgets get the addresses of these variables, and main prints them once the desktop has
// ended. The values here are what the window starts with.
int grab_mouse = 1;
// Held in the negative: the inverted check box "Monsters enabled" shows 0 as ticked, while the
// final printout gives this raw value.
int no_monsters = 0;
// Shared by three radio buttons with the values 0, 1 and 3, and by the conditional row, which is
// tied to 3. Renumbering "Digital" means changing both places.
int sound_device = 3;
int channels = 8;
std::string player_name = "Marine";
int port = 2342;
float acceleration = 2.0f;
int music_device = 2;
std::string iwad = "/usr/share/games/doom/freedoom2.wad";

TsWidget* Levels() {
    TsTable* table = TS_NewTable(3);
    for (int i = 1; i <= 24; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "MAP%02d", i);
        TS_AddToTable(table, TS_CreateButton(name));
    }
    // The 24 buttons fill 8 rows of 3 columns, more than the pane's height of 3, so there is
    // something to scroll.
    TS_FixColumnWidths(table, 8, 8, 8);
    return TS_CreateScrollPane(0, 3, table);
}

} // namespace

int main() {
    if (!TS_OpenScreen()) {
        std::fprintf(stderr, "Failed to initialize GUI\n");
        return 1;
    }
    TS_ChangeDesktopTitle("Value widgets");
    TsWindow* window = TS_OpenWindow("Value widgets");
    TS_AddAllToTable(
        window, TS_CreateCheckBox("Grab the mouse", &grab_mouse),
        TS_CreateInvertedCheckBox("Monsters enabled", &no_monsters),
        TS_CreateSeparator("Sound effects"),
        TS_NewRowBox(TS_CreateRadioButton("Disabled", &sound_device, 0),
                     TS_CreateRadioButton("PC speaker", &sound_device, 1),
                     TS_CreateRadioButton("Digital", &sound_device, 3)),
        TS_CreateConditional(
            &sound_device, 3,
            TS_NewRowBox(TS_CreateLabel("Sound channels: "), TS_CreateIntSpin(&channels, 1, 16))),
        TS_CreateSeparator("Player"),
        TS_NewTableOf(2, TS_CreateLabel("Player name: "), TS_CreateStringInput(&player_name, 20),
                      TS_CreateLabel("Port: "), TS_CreateIntInput(&port, 5),
                      TS_CreateLabel("Acceleration: "),
                      TS_CreateFloatSpin(&acceleration, 1.0f, 5.0f), TS_CreateLabel("Music: "),
                      TS_CreateDropDown(&music_device, kMusicDevices, 4), TS_CreateLabel("IWAD: "),
                      TS_CreateFileSelector(&iwad, 34, "Select a WAD file", kWadExtensions)),
        TS_CreateSeparator("Levels"), Levels());
    TS_RunDesktop();
    TS_CloseScreen();
    // With nothing edited this starts "grab=1 monsters=0 device=3 channels=8 name=Marine port=2342
    // accel=2.0 music=2".
    std::printf("grab=%d monsters=%d device=%d channels=%d name=%s port=%d accel=%.1f music=%d "
                "iwad=%s\n",
                grab_mouse, no_monsters, sound_device, channels, player_name.c_str(), port,
                static_cast<double>(acceleration), music_device, iwad.c_str());
    return 0;
}
