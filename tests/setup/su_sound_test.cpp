// The sound window as the player sees and uses it: each game's items, the options that follow
// the chosen devices, the MIDI device list, the OPL chip list and the music-pack folder.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "common/build_config.h"
#include "common/platform.h"
#include "setup/su_game.h"
#include "setup/su_mainmenu.h"
#include "setup/su_sound.h"
#include "setup/su_startup.h"
#include "tests/setup/su_fixture.h"
#include "tests/support/screen_harness.h"

namespace {

// The system's MIDI output devices as a test sets them; a null name is a device whose query
// fails.
std::vector<std::optional<std::string>> midi_devices;
// Device numbers in the order their names were asked for, so a test can check which devices the
// window looked at and how often.
std::vector<int> midi_queries;

int MidiCount() {
    return static_cast<int>(midi_devices.size());
}

// The query is logged before the lookup, so a failing device is recorded too. at() throws for a
// number past the list, which makes a query beyond MidiCount() fail the test instead of reading
// stray memory.
std::optional<std::string> MidiName(int device) {
    midi_queries.push_back(device);
    return midi_devices.at(static_cast<std::size_t>(device));
}

// Plain function pointers carry no state of their own, which is why the device list and the query
// log are globals that SetUp clears.
constexpr MidiOutputHooks kMidiHooks = {MidiCount, MidiName};

// What the shell was asked to open, and its answer.
std::vector<std::string> opened;
// What RecordOpen returns: 1 counts as success, and 0 makes the window show its error box.
int open_answer = 1;

// Stands in for the system's shell, so no file manager starts. The target is copied into a string,
// so the log does not depend on the caller's pointer staying valid.
int RecordOpen(const char* target) {
    opened.emplace_back(target);
    return open_answer;
}

// One click and the state expected after it. Steps run in one window without a reset, so each
// starts from what the previous one left.
struct ClickStep {
    // Part of the row's label is enough, as "OPL (Adlib" for "OPL (Adlib/Soundblaster)".
    const char* text;
    // Rows showing the text to pass over first ("Disabled" is in both groups).
    int skip;
    // As the steps below pair them: 0 is Disabled, 1 PC speaker, 3 digital effects.
    int sfx_device;
    // As the steps below pair them: 0 is Disabled, 3 OPL, 5 GUS, 8 native MIDI, 11 FluidSynth.
    int music_device;
    // The section's rows after the click.
    const char* rows;
};

// Opens the sound window on a test screen with a made-up MIDI system, clicks by visible text and
// compares the painted rows as text. A test calls UseGame first, then changes su_sound or the
// device list, and opens the window last, because opening is what reads them.
class SoundWindow : public ost_test::SetupScreenFixture {
  protected:
    void SetUp() override {
        SetupScreenFixture::SetUp();
        midi_devices.clear();
        midi_queries.clear();
        opened.clear();
        open_answer = 1;
        // Installed again for each test, since one test replaces the hooks with null.
        PL_SetMidiOutputHooks(&kMidiHooks);
    }

    // Takes an index into su_games. Loading fills su_sound from the game's settings, so a test
    // must write its own values after this call or risk losing them.
    static void UseGame(int game) {
        SU_UseGame(&su_games[game]);
        SU_LoadGameSettings();
    }
    static TsWindow* OpenSound() {
        SU_SoundWindow(nullptr, nullptr);
        return TS_TopWindow();
    }
    // Paints before reading, so the text shows the state after the latest click or key and not an
    // earlier picture.
    static std::string Frame(TsWindow* window) {
        TS_PaintDesktop();
        return ost_test::FrameText(window);
    }
    // The frame's rows from the one holding begin up to the next divider, both left out.
    static std::string Section(TsWindow* window, const char* begin) {
        const std::string frame = Frame(window);
        const std::size_t at = frame.find(begin);
        // A missing heading returns the whole frame, so the failed comparison prints what was on
        // the screen.
        if (at == std::string::npos) {
            return "(no " + std::string(begin) + ")\n" + frame;
        }
        // Starts after the heading's line break and stops at the next row that begins with a
        // divider, so the result ends in a line break like the expected rows. For "Sound effects"
        // the divider is the Music heading; for "Music" it is the line above the key hints.
        const std::size_t first = frame.find('\n', at) + 1;
        return frame.substr(first, frame.find("├", first) - first);
    }
    // The entries of an open drop-down pop-up, top to bottom.
    static std::vector<std::string> PopupEntries() {
        std::vector<std::string> entries;
        for (const std::string& line : ost_test::Lines(Frame(TS_TopWindow()))) {
            // A row of entry text between the side borders.
            const std::size_t open = line.find("│");
            const std::size_t close = line.rfind("│");
            // Rows without a border, or with a single one, hold no entry; the pop-up's top and
            // bottom edges are dropped here.
            if (open == std::string::npos || close == open) {
                continue;
            }
            // The border character takes three bytes in UTF-8, hence the 3. In "│ A │" the borders
            // start at bytes 0 and 6, so three bytes are taken from byte 3, giving " A " before
            // trimming.
            std::string text = line.substr(open + 3, close - open - 3);
            text.erase(0, text.find_first_not_of(' '));
            // A blank row is already empty here; the search then returns npos, and npos + 1 wraps
            // to 0, so the erase is still valid.
            text.erase(text.find_last_not_of(' ') + 1);
            entries.push_back(text);
        }
        return entries;
    }
    // The same widgets throughout: the options follow the buttons without the window being rebuilt.
    static void ExpectSteps(TsWindow* window, const char* section,
                            const std::vector<ClickStep>& steps) {
        // A copy of the widget pointers, compared after every step: equality means the same
        // objects in the same order, so options are shown and hidden without changing the window's
        // list.
        const std::vector<TsWidget*> cells = window->cells;
        for (const ClickStep& step : steps) {
            SCOPED_TRACE(step.text);
            ClickOn(step.text, step.skip);
            EXPECT_EQ(su_sound.snd_sfxdevice, step.sfx_device);
            EXPECT_EQ(su_sound.snd_musicdevice, step.music_device);
            EXPECT_EQ(Section(window, section), step.rows);
            EXPECT_EQ(window->cells, cells);
        }
    }
    // Both files saved, then the value the named one holds for the setting.
    std::string SaveAndRead(const char* file, const char* name) const {
        // Saving first makes the result come from the file on disk and not from su_sound. String
        // values come back with their quotes, which the callers include in what they expect.
        CFG_SaveAll();
        return Saved(ConfigFile(file), name);
    }
};

// Every game's window with the defaults but for its sound-effect rows.
constexpr const char* kFrameTop = "┌──────────────────────────────────────────┐\n"
                                  "│           Sound configuration            │\n"
                                  "├─ Sound effects ──────────────────────────┤\n"
                                  "│ ( ) Disabled                             │\n";
// Joined after the effect rows to make the full frame. The last row has no line break, as the
// whole text is compared exactly.
constexpr const char* kFrameMusic = "├─ Music ──────────────────────────────────┤\n"
                                    "│ ( ) Disabled                             │\n"
                                    "│ (•) OPL (Adlib/Soundblaster)             │\n"
                                    "│     Chip type: OPL2                      │\n"
                                    "│ ( ) GUS (emulated)                       │\n"
                                    "│ ( ) Native MIDI                          │\n"
                                    "│ ( ) FluidSynth                           │\n"
                                    "├──────────────────────────────────────────┤\n"
                                    "│ ESC=Close   M=Music Packs   ENTER=Select │\n"
                                    "└──────────────────────────────────────────┘";

struct GameFrameCase {
    int game;
    // The rows after "Disabled" in the sound-effects group.
    const char* effects;
};

// GoogleTest finds this by argument type and prints the game's title for a failed case instead of
// the struct's raw bytes.
void PrintTo(const GameFrameCase& c, std::ostream* out) {
    *out << su_games[c.game].title;
}

class GameFrames : public SoundWindow, public ::testing::WithParamInterface<GameFrameCase> {};

// The game's own defaults, with "Show text with voices" ticked: a box bound to the other
// setting shows.
TEST_P(GameFrames, OnlyTheGamesOwnItems) {
    UseGame(GetParam().game);
    // Set after UseGame so that loading cannot overwrite it. In game 0 the pitch-shift box must
    // stay empty, while in game 3 the voice-text box must be ticked; a box bound to the wrong
    // setting would break one of the two.
    su_sound.show_talk = 1;
    TsWindow* window = OpenSound();
    EXPECT_EQ(Frame(window), std::string(kFrameTop) + GetParam().effects + kFrameMusic);
    // The top row is the same for every game although the height differs: games 1 and 2 have 16
    // rows, games 0 and 3 have 17.
    EXPECT_EQ(window->frame_y, 3);
    // The frame is 44 columns wide, so a middle at column 40 puts its left edge at 18.
    EXPECT_EQ(window->frame_x + window->frame_w / 2, 40);
    EXPECT_EQ(TS_WindowHelpAddress(window), std::string(OST_HELP_SITE) + "setup-sound");
}

// Shared by games 1 and 2, which have no PC speaker row and start with pitch shifting ticked.
constexpr const char* kRavenEffects = "│ (•) Digital sound effects                │\n"
                                      "│     (•) Pitch-shifted sounds             │\n";

// The titles become part of the test names, so they must be distinct and made of letters, digits
// and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Games, GameFrames,
    ::testing::Values(GameFrameCase{0, "│ ( ) PC speaker effects                   │\n"
                                       "│ (•) Digital sound effects                │\n"
                                       "│     ( ) Pitch-shifted sounds             │\n"},
                      GameFrameCase{1, kRavenEffects}, GameFrameCase{2, kRavenEffects},
                      GameFrameCase{3, "│ ( ) PC speaker effects                   │\n"
                                       "│ (•) Digital sound effects                │\n"
                                       "│     (•) Show text with voices            │\n"}),
    [](const auto& info) { return std::string(su_games[info.param.game].title); });

TEST_F(SoundWindow, MusicOptionsFollowTheMusicButtons) {
    UseGame(0);
    TsWindow* window = OpenSound();
    // "Disabled" skips one match because the effects group above shows the word first. The effects
    // device stays 3 throughout, which shows that the two groups do not disturb each other. Ending
    // on OPL checks that its chip row, hidden by the first click, comes back.
    ExpectSteps(window, "Music",
                {{"Native MIDI", 0, 3, 8,
                  "│ ( ) Disabled                             │\n"
                  "│ ( ) OPL (Adlib/Soundblaster)             │\n"
                  "│ ( ) GUS (emulated)                       │\n"
                  "│ (•) Native MIDI                          │\n"
                  "│     Device: Microsoft MIDI Mapper        │\n"
                  "│     Timidity configuration file:         │\n"
                  "│     ≡                                    │\n"
                  "│ ( ) FluidSynth                           │\n"},
                 {"FluidSynth", 0, 3, 11,
                  "│ ( ) Disabled                             │\n"
                  "│ ( ) OPL (Adlib/Soundblaster)             │\n"
                  "│ ( ) GUS (emulated)                       │\n"
                  "│ ( ) Native MIDI                          │\n"
                  "│ (•) FluidSynth                           │\n"
                  "│     Soundfont file:                      │\n"
                  "│     ≡                                    │\n"},
                 {"GUS (emulated)", 0, 3, 5,
                  "│ ( ) Disabled                             │\n"
                  "│ ( ) OPL (Adlib/Soundblaster)             │\n"
                  "│ (•) GUS (emulated)                       │\n"
                  "│     Path to patch files:                 │\n"
                  "│     ≡                                    │\n"
                  "│ ( ) Native MIDI                          │\n"
                  "│ ( ) FluidSynth                           │\n"},
                 {"Disabled", 1, 3, 0,
                  "│ (•) Disabled                             │\n"
                  "│ ( ) OPL (Adlib/Soundblaster)             │\n"
                  "│ ( ) GUS (emulated)                       │\n"
                  "│ ( ) Native MIDI                          │\n"
                  "│ ( ) FluidSynth                           │\n"},
                 {"OPL (Adlib", 0, 3, 3,
                  "│ ( ) Disabled                             │\n"
                  "│ (•) OPL (Adlib/Soundblaster)             │\n"
                  "│     Chip type: OPL2                      │\n"
                  "│ ( ) GUS (emulated)                       │\n"
                  "│ ( ) Native MIDI                          │\n"
                  "│ ( ) FluidSynth                           │\n"}});
}

// Game 3 has both a PC speaker row and an option under digital effects, so one window shows that
// option appear and vanish. The music device must stay 3 all along.
TEST_F(SoundWindow, EffectOptionsFollowTheEffectButtons) {
    UseGame(3);
    TsWindow* window = OpenSound();
    ExpectSteps(window, "Sound effects",
                {{"PC speaker", 0, 1, 3,
                  "│ ( ) Disabled                             │\n"
                  "│ (•) PC speaker effects                   │\n"
                  "│ ( ) Digital sound effects                │\n"},
                 {"Digital sound", 0, 3, 3,
                  "│ ( ) Disabled                             │\n"
                  "│ ( ) PC speaker effects                   │\n"
                  "│ (•) Digital sound effects                │\n"
                  "│     ( ) Show text with voices            │\n"},
                 {"Disabled", 0, 0, 3,
                  "│ (•) Disabled                             │\n"
                  "│ ( ) PC speaker effects                   │\n"
                  "│ ( ) Digital sound effects                │\n"}});
}

TEST_F(SoundWindow, MainMenuOpensTheWindow) {
    UseGame(1);
    SU_OpenMainMenu();
    // One step down from the menu's starting item, then Enter.
    Type({SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN});
    ASSERT_EQ(TS_WindowCount(), 2);
    EXPECT_EQ(TS_TopWindow()->title, "Sound configuration");
}

struct MidiCase {
    const char* label;
    // What the system reports; a null entry still counts as a device but gives no name.
    std::vector<std::optional<std::string>> devices;
    // The device name in the settings before the window opens.
    const char* configured;
    // The list's entries, and the one shown and stored once the window is open.
    std::vector<std::string> entries;
    const char* chosen;
};

void PrintTo(const MidiCase& c, std::ostream* out) {
    *out << c.label;
}

class MidiDevices : public SoundWindow, public ::testing::WithParamInterface<MidiCase> {};

TEST_P(MidiDevices, ListAndStoredName) {
    const MidiCase& c = GetParam();
    UseGame(0);
    midi_devices = c.devices;
    su_sound.winmm_midi_device = c.configured;
    // Native MIDI must be the chosen music device, or the device row that the clicks below need is
    // not shown.
    su_sound.snd_musicdevice = 8;
    OpenSound();
    // Checked before any click: opening the window alone already replaces an unknown or
    // differently spelled name.
    EXPECT_EQ(su_sound.winmm_midi_device, c.chosen);
    // The list shows the chosen entry; choosing it again stores the same name.
    ClickOn(c.chosen);
    // The click before this one opened the pop-up; this one picks the entry in it, and the next
    // opens it again so that its entries can be read.
    ClickOn(c.chosen);
    EXPECT_EQ(su_sound.winmm_midi_device, c.chosen);
    ClickOn(c.chosen);
    EXPECT_EQ(PopupEntries(), c.entries);
    // Closes the pop-up without a new choice before the settings are saved.
    Type({SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(SaveAndRead("ostrelind-doom.cfg", "winmm_midi_device"),
              "\"" + std::string(c.chosen) + "\"");
}

const std::vector<std::string> kMapperOnly = {"Microsoft MIDI Mapper"};

// The mapper holds the first slot in every case, and matching ignores case but needs the full
// name. With a failed device 0, "Roland SC-55" is device 1 and sits right behind the mapper, so
// list position and device number are not simply one apart. For "synth", both "Synth" and "SYNTH"
// match and the second is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidiDevices,
    ::testing::Values(
        MidiCase{"EmptyNameBecomesTheMapper", {}, "", kMapperOnly, "Microsoft MIDI Mapper"},
        MidiCase{"UnknownNameBecomesTheMapper",
                 {"SB Live! MIDI"},
                 "Gone Synth",
                 {"Microsoft MIDI Mapper", "SB Live! MIDI"},
                 "Microsoft MIDI Mapper"},
        MidiCase{"NameInAnotherCaseChoosesTheDevice",
                 {"SB Live! MIDI", "Roland SC-55"},
                 "ROLAND sc-55",
                 {"Microsoft MIDI Mapper", "SB Live! MIDI", "Roland SC-55"},
                 "Roland SC-55"},
        MidiCase{"FailedDeviceTakesNoSlot",
                 {std::nullopt, "Roland SC-55"},
                 "roland sc-55",
                 {"Microsoft MIDI Mapper", "Roland SC-55"},
                 "Roland SC-55"},
        MidiCase{"LaterMatchWins",
                 {"Synth", "SYNTH"},
                 "synth",
                 {"Microsoft MIDI Mapper", "Synth", "SYNTH"},
                 "SYNTH"},
        MidiCase{"PrefixIsNoMatch",
                 {"Roland SC-55"},
                 "Roland SC-55 mk2",
                 {"Microsoft MIDI Mapper", "Roland SC-55"},
                 "Microsoft MIDI Mapper"}),
    [](const auto& info) { return std::string(info.param.label); });

// Linux has no system list: the mapper alone, whatever the file named.
TEST_F(SoundWindow, WithoutDevicesOnlyTheMapper) {
    UseGame(0);
    // Takes away the fixture's hooks, which stands for a system that offers no device list at all.
    PL_SetMidiOutputHooks(nullptr);
    su_sound.winmm_midi_device = "SB Live! MIDI";
    su_sound.snd_musicdevice = 8;
    OpenSound();
    EXPECT_EQ(su_sound.winmm_midi_device, "Microsoft MIDI Mapper");
    ClickOn("Microsoft MIDI Mapper");
    EXPECT_EQ(PopupEntries(), kMapperOnly);
}

// The list holds 20 entries: the mapper and devices 0 to 18. Devices 19 to 24 are left out.
TEST_F(SoundWindow, TwentyFiveDevicesGiveTwentyEntries) {
    UseGame(0);
    for (int device = 0; device < 25; ++device) {
        midi_devices.emplace_back("Synth " + std::to_string(device));
    }
    // Names a device beyond the limit. It is never queried, so nothing matches and the mapper is
    // stored instead.
    su_sound.winmm_midi_device = "synth 24";
    su_sound.snd_musicdevice = 8;
    OpenSound();
    std::vector<int> first_nineteen;
    for (int device = 0; device < 19; ++device) {
        first_nineteen.push_back(device);
    }
    // Compares the complete log, so a device asked twice, out of order or past number 18 would
    // fail.
    EXPECT_EQ(midi_queries, first_nineteen);
    EXPECT_EQ(su_sound.winmm_midi_device, "Microsoft MIDI Mapper");
    ClickOn("Microsoft MIDI Mapper");
    const std::vector<std::string> entries = PopupEntries();
    ASSERT_EQ(entries.size(), 20u);
    EXPECT_EQ(entries.back(), "Synth 18");
    // The last slot must work as a choice and not merely be listed.
    ClickOn("Synth 18");
    EXPECT_EQ(su_sound.winmm_midi_device, "Synth 18");
}

// The list is refilled at each opening: fewer devices leave no old entries behind.
TEST_F(SoundWindow, ReopenedWindowListsTheDevicesOfNow) {
    UseGame(0);
    midi_devices = {"SB Live! MIDI", "Roland SC-55", "Yamaha MU80"};
    su_sound.snd_musicdevice = 8;
    // The first opening fills the list with three devices, so leftovers would show up in the
    // second.
    TS_DismissWindow(OpenSound());
    midi_devices = {"Roland SC-55"};
    su_sound.winmm_midi_device = "Roland SC-55";
    OpenSound();
    ClickOn("Roland SC-55");
    EXPECT_EQ(PopupEntries(), (std::vector<std::string>{"Microsoft MIDI Mapper", "Roland SC-55"}));
    // The pop-up is still open from the click above, so this picks the mapper's entry.
    ClickOn("Microsoft MIDI");
    EXPECT_EQ(su_sound.winmm_midi_device, "Microsoft MIDI Mapper");
}

// An option string, the chip the window shows for it, the chip then picked, and the string that
// must remain.
struct OplCase {
    const char* label;
    const char* dmxoption;
    const char* shown;
    const char* chosen;
    const char* after;
};

void PrintTo(const OplCase& c, std::ostream* out) {
    *out << c.label;
}

class OplChip : public SoundWindow, public ::testing::WithParamInterface<OplCase> {};

TEST_P(OplChip, ShownChipAndTheOptionLeft) {
    const OplCase& c = GetParam();
    UseGame(0);
    su_sound.snd_dmxoption = c.dmxoption;
    TsWindow* window = OpenSound();
    EXPECT_NE(Frame(window).find(std::string("Chip type: ") + c.shown), std::string::npos)
        << Frame(window);
    // Opens the chip list by its current entry; the next click picks from it. Picking the chip
    // already shown still rewrites the option, so "-opl3 -reverse" becomes "-opl3".
    ClickOn(c.shown);
    ClickOn(c.chosen);
    EXPECT_EQ(su_sound.snd_dmxoption, c.after);
    EXPECT_EQ(SaveAndRead("ostrelind-doom.cfg", "snd_dmxoption"),
              "\"" + std::string(c.after) + "\"");
}

// OPL3 is shown when "-opl3" stands anywhere in the string, and OPL2 otherwise. A choice replaces
// the whole string: OPL3 leaves "-opl3" and OPL2 leaves it empty, so "-reverse" does not survive
// either one.
INSTANTIATE_TEST_SUITE_P(
    Cases, OplChip,
    ::testing::Values(OplCase{"Opl3AgainDropsTheOtherOptions", "-opl3 -reverse", "OPL3", "OPL3",
                              "-opl3"},
                      OplCase{"Opl2LeavesNothing", "-opl3 -reverse", "OPL3", "OPL2", ""},
                      OplCase{"Opl3AnywhereCounts", "-reverse -opl3", "OPL3", "OPL3", "-opl3"},
                      OplCase{"OtherOptionsMeanOpl2", "-reverse", "OPL2", "OPL3", "-opl3"},
                      OplCase{"EmptyIsOpl2", "", "OPL2", "OPL2", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SoundWindow, MusicPacksOpensTheDirectory) {
    UseGame(0);
    ASSERT_EQ(su_sound.music_pack_path, ConfigFile("music-packs"));
    // Checked before the window opens: the folder must already exist once the game's settings are
    // loaded.
    EXPECT_TRUE(std::filesystem::is_directory(su_sound.music_pack_path));
    PL_SetShellOpenHook(RecordOpen);
    TsWindow* window = OpenSound();
    Type({SDL_SCANCODE_M});
    // Comparing the whole list checks both the path and that a single key press opens it once.
    EXPECT_EQ(opened, std::vector<std::string>{su_sound.music_pack_path});
    // A successful open adds no message box, so the sound window is still on top.
    EXPECT_EQ(TS_TopWindow(), window);
}

TEST_F(SoundWindow, FailedOpenShowsTheErrorAndChangesNothing) {
    UseGame(3);
    PL_SetShellOpenHook(RecordOpen);
    open_answer = 0;
    OpenSound();
    // Both files are rendered to text before the key press and again after the error box appears,
    // so a change to any setting they hold would be noticed.
    const std::string vanilla = CFG_SaveText(ConfigFileId::VANILLA);
    const std::string extended = CFG_SaveText(ConfigFileId::EXTENDED);
    Type({SDL_SCANCODE_M});
    EXPECT_EQ(opened.size(), 1u);
    // The sound window stays open beneath the error box.
    ASSERT_EQ(TS_WindowCount(), 2);
    TsWindow* box = TS_TopWindow();
    EXPECT_EQ(box->title, "Error");
    EXPECT_NE(Frame(box).find("Failed to open music pack directory."), std::string::npos)
        << Frame(box);
    EXPECT_EQ(CFG_SaveText(ConfigFileId::VANILLA), vanilla);
    EXPECT_EQ(CFG_SaveText(ConfigFileId::EXTENDED), extended);
}

} // namespace
