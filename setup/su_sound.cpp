/*
 * Holds the sound and music settings in one global struct, ties each to its configuration name and
 * builds the window that edits them. Most widgets get a pointer straight into su_sound, so a click
 * changes the setting itself. The MIDI and chip lists edit an index instead, and their "changed"
 * handlers turn that index back into a string setting. SU_BindSoundSettings comes before the
 * configuration is read, because it clears paths and sets per-game values that would otherwise
 * wipe out what the file gave.
 */
#include "setup/su_sound.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "common/m_misc.h"
#include "common/platform.h"
#include "config/binding.h"
#include "setup/su_current.h"
#include "setup/su_games.h"
#include "setup/su_launch.h"
#include "textscreen/textscreen.h"

// The binding table and the window's widgets keep addresses of its fields, so values are replaced
// in place and the object never moves.
SuSoundSettings su_sound;

namespace {

// Slot 0 goes to the fixed mapper entry, which leaves room for 19 devices of the system.
constexpr int kMidiSlots = 20;
// Device names are compared over the length of the system's name field.
constexpr std::size_t kMidiNameField = 32;

// Program-wide, so the list is kept between openings of the window; each opening refills it.
struct MidiDeviceList {
    // Owns the characters that texts points to, so texts has to be refilled whenever a name
    // changes.
    std::array<std::string, kMidiSlots> names;
    // The drop-down list's view of the names in use.
    std::array<const char*, kMidiSlots> texts{};
    // Slots in use, counted from 0. Slots past it may still hold names from an earlier, longer
    // fill.
    int count = 0;
    // Index into names. The drop-down list writes it through a pointer, which is why it cannot be
    // a local of the window function.
    int selection = 0;
};
MidiDeviceList midi_devices;

constexpr const char* opl_chips[] = {"OPL2", "OPL3"};
// A null ends each list of extensions, as the file selector is given no count. opl_chips is passed
// with its length and needs none.
constexpr const char* soundfont_types[] = {"sf2", "sf3", nullptr};
constexpr const char* timidity_types[] = {"cfg", nullptr};

// The chip list's selection, which lives as long as the window.
struct SoundWindowState : TsWindowContext {
    // Index into opl_chips: 0 is OPL2, 1 is OPL3.
    int opl_chip = 0;
};

// Rebuilds the list from slot 0 up and selects the device the setting names, or the mapper if none
// matches. With three devices of which the second gives no name, count ends at 3: the mapper, the
// first and the third.
void FillMidiDevices() {
    MidiDeviceList& list = midi_devices;
    // The cap keeps the last write at slot 19, inside the array. With no devices the loop does not
    // run and the mapper stands alone.
    const int found = std::min(PL_MidiOutputCount(), kMidiSlots - 1);
    list.selection = 0;
    list.names[0] = "Microsoft MIDI Mapper";
    list.count = 1;
    for (int device = 0; device < found; ++device) {
        std::optional<std::string> name = PL_MidiOutputName(device);
        if (!name) {
            continue;
        }
        list.names[list.count] = std::move(*name);
        // Both names are cut to 32 characters, so a setting that was saved shortened still finds
        // its device. The loop does not stop at a match: of two equal names the later one is
        // selected.
        if (M_EqualIgnoringCase(
                std::string_view(su_sound.winmm_midi_device).substr(0, kMidiNameField),
                std::string_view(list.names[list.count]).substr(0, kMidiNameField))) {
            list.selection = list.count;
        }
        // Moves on only past a named device, so a skipped one leaves no gap in the list.
        ++list.count;
    }
    // Pointers are taken once every name is in place, since assigning to a string can move its
    // characters.
    for (int slot = 0; slot < list.count; ++slot) {
        list.texts[slot] = list.names[slot].c_str();
    }
    // Stores the full name, even where the match was made on a shortened one.
    su_sound.winmm_midi_device = list.names[list.selection];
}

TsWidget* Indent() {
    return TS_CreateStrut(4, 0);
}

// A label above a file selector, both indented.
TsWidget* PathBlock(const char* label, TsWidget* selector) {
    // The table has two columns, so the strut in front of each widget fills the first and pushes
    // label and selector into the second.
    return TS_NewTableOf(2, Indent(), TS_CreateLabel(label), Indent(), selector);
}

// The option is there only while snd_musicdevice equals the given number, which must be the one
// its radio button sets.
TsWidget* MusicOption(int device, TsWidget* option) {
    return TS_CreateConditional(&su_sound.snd_musicdevice, device, option);
}

// Configuration names and the fields they fill. The last two rows also carry the set of games that
// have voices.
constexpr CfgBinding kSoundBindings[] = {
    {"snd_sfxdevice", &su_sound.snd_sfxdevice},
    {"snd_musicdevice", &su_sound.snd_musicdevice},
    {"snd_channels", &su_sound.snd_channels},
    {"snd_samplerate", &su_sound.snd_samplerate},
    {"sfx_volume", &su_sound.sfx_volume},
    {"music_volume", &su_sound.music_volume},
    {"use_libsamplerate", &su_sound.use_libsamplerate},
    {"libsamplerate_scale", &su_sound.libsamplerate_scale},
    {"gus_ram_kb", &su_sound.gus_ram_kb},
    {"gus_patch_path", &su_sound.gus_patch_path},
    {"music_pack_path", &su_sound.music_pack_path},
    {"timidity_cfg_path", &su_sound.timidity_cfg_path},
    {"winmm_midi_device", &su_sound.winmm_midi_device},
    {"winmm_complevel", &su_sound.winmm_complevel},
    {"winmm_reset_type", &su_sound.winmm_reset_type},
    {"winmm_reset_delay", &su_sound.winmm_reset_delay},
    {"fsynth_chorus_active", &su_sound.fsynth_chorus_active},
    {"fsynth_chorus_depth", &su_sound.fsynth_chorus_depth},
    {"fsynth_chorus_level", &su_sound.fsynth_chorus_level},
    {"fsynth_chorus_nr", &su_sound.fsynth_chorus_nr},
    {"fsynth_chorus_speed", &su_sound.fsynth_chorus_speed},
    {"fsynth_midibankselect", &su_sound.fsynth_midibankselect},
    {"fsynth_polyphony", &su_sound.fsynth_polyphony},
    {"fsynth_reverb_active", &su_sound.fsynth_reverb_active},
    {"fsynth_reverb_damp", &su_sound.fsynth_reverb_damp},
    {"fsynth_reverb_level", &su_sound.fsynth_reverb_level},
    {"fsynth_reverb_roomsize", &su_sound.fsynth_reverb_roomsize},
    {"fsynth_reverb_width", &su_sound.fsynth_reverb_width},
    {"fsynth_gain", &su_sound.fsynth_gain},
    {"fsynth_sf_path", &su_sound.fsynth_sf_path},
    {"snd_sbport", &su_sound.snd_sbport},
    {"snd_sbirq", &su_sound.snd_sbirq},
    {"snd_sbdma", &su_sound.snd_sbdma},
    {"snd_mport", &su_sound.snd_mport},
    {"snd_maxslicetime_ms", &su_sound.snd_maxslicetime_ms},
    {"snd_musiccmd", &su_sound.snd_musiccmd},
    {"snd_dmxoption", &su_sound.snd_dmxoption},
    {"snd_cachesize", &su_sound.snd_cachesize},
    {"opl_io_port", &su_sound.opl_io_port},
    {"snd_pitchshift", &su_sound.snd_pitchshift},
    {"voice_volume", &su_sound.voice_volume, SU_GamesWith(&SuGameTraits::voices)},
    {"show_talk", &su_sound.show_talk, SU_GamesWith(&SuGameTraits::voices)},
};

} // namespace

// Sets only the values below. Other fields keep what they hold, so binding a second game does not
// bring back their defaults; SU_ResetSoundSettings does that.
void SU_BindSoundSettings(const SuGameTraits& game) {
    SuSoundSettings& s = su_sound;
    CFG_BindTable(kSoundBindings, game.game);

    s.gus_patch_path.clear();
    s.music_pack_path.clear();
    s.timidity_cfg_path.clear();
    s.winmm_midi_device.clear();
    s.fsynth_sf_path.clear();

    // These replace the struct's own 0, 8 and 8 with the values of the chosen game.
    s.snd_pitchshift = game.pitch_shift;
    s.sfx_volume = game.sfx_volume;
    s.music_volume = game.music_volume;
}

// Assigns in place, so bound addresses stay valid. The list's texts become null, so no sound
// window may be open at this point.
void SU_ResetSoundSettings() {
    su_sound = {};
    midi_devices = {};
}

void SU_SoundWindow(TsWidget*, void*) {
    const SuGameTraits& game = SU_CurrentTraits();
    SuSoundSettings& s = su_sound;
    TsWindow* window = TS_OpenWindow("Sound configuration");
    TS_AttachHelp(window, "setup-sound");
    TS_FixColumnWidths(window, 40);
    TS_PositionWindow(window, TS_ALIGN_CENTRE, TS_ALIGN_START, 40, 3);

    TsWidget* music_packs = TS_NewAction('m', "Music Packs");
    TS_ConnectSignal(music_packs, "pressed", SU_OpenMusicPackDir, nullptr);
    TS_PlaceAction(window, TS_ACTION_CENTRE, music_packs);

    // The window owns the state, so the index the chip list points to lives as long as the list.
    // SU_OplChipChanged finds it again through the window.
    auto* state = TS_MakeWindowContext<SoundWindowState>(window);

    // Has to run before the drop-down list is made, which is handed the count and the selection
    // found here.
    FillMidiDevices();
    TsWidget* midi =
        TS_CreateDropDown(&midi_devices.selection, midi_devices.texts.data(), midi_devices.count);
    TS_ConnectSignal(midi, "changed", SU_MidiDeviceChanged, nullptr);

    // Looks for the option anywhere in the string; an empty or other string shows OPL2. Nothing is
    // written back here, so further options survive until the chip is changed.
    state->opl_chip = s.snd_dmxoption.find("-opl3") != std::string::npos ? 1 : 0;
    TsWidget* opl = TS_CreateDropDown(&state->opl_chip, opl_chips, 2);
    TS_ConnectSignal(opl, "changed", SU_OplChipChanged, nullptr);

    TsWidget* soundfont = TS_CreateFileSelector(
        &s.fsynth_sf_path, 34, "Select FluidSynth soundfont file", soundfont_types);
    TsWidget* timidity = TS_CreateFileSelector(&s.timidity_cfg_path, 34,
                                               "Select Timidity config file", timidity_types);
    TsWidget* gus = TS_CreateFileSelector(
        &s.gus_patch_path, 34, "Select directory containing GUS patches", TS_DIRECTORY_EXTENSIONS);

    // The arguments stand in the order of the screen. Each sub-option repeats its radio button's
    // number (3 OPL, 5 GUS, 8 native MIDI, 11 FluidSynth), and a number changed in one place only
    // would tie it to the wrong choice. A game has either the pitch box or the voice text box,
    // never both, as game.voices decides.
    TS_AddAllToTable(
        window, TS_CreateSeparator("Sound effects"),
        TS_CreateRadioButton("Disabled", &s.snd_sfxdevice, 0),
        TS_KeepIf(game.pc_speaker, TS_CreateRadioButton("PC speaker effects", &s.snd_sfxdevice, 1)),
        TS_CreateRadioButton("Digital sound effects", &s.snd_sfxdevice, 3),
        TS_KeepIf(!game.voices, TS_CreateConditional(
                                    &s.snd_sfxdevice, 3,
                                    TS_NewRowBox(Indent(), TS_CreateCheckBox("Pitch-shifted sounds",
                                                                             &s.snd_pitchshift)))),
        TS_KeepIf(game.voices, TS_CreateConditional(
                                   &s.snd_sfxdevice, 3,
                                   TS_NewRowBox(Indent(), TS_CreateCheckBox("Show text with voices",
                                                                            &s.show_talk)))),
        TS_CreateSeparator("Music"), TS_CreateRadioButton("Disabled", &s.snd_musicdevice, 0),
        TS_CreateRadioButton("OPL (Adlib/Soundblaster)", &s.snd_musicdevice, 3),
        MusicOption(3, TS_NewRowBox(Indent(), TS_CreateLabel("Chip type: "), opl)),
        TS_CreateRadioButton("GUS (emulated)", &s.snd_musicdevice, 5),
        MusicOption(5, PathBlock("Path to patch files: ", gus)),
        TS_CreateRadioButton("Native MIDI", &s.snd_musicdevice, 8),
        MusicOption(8, TS_NewRowBox(Indent(), TS_CreateLabel("Device: "), midi)),
        MusicOption(8, PathBlock("Timidity configuration file: ", timidity)),
        TS_CreateRadioButton("FluidSynth", &s.snd_musicdevice, 11),
        MusicOption(11, PathBlock("Soundfont file: ", soundfont)));
}

// Relies on the drop-down list having stored its new index before it signals.
void SU_MidiDeviceChanged(TsWidget*, void*) {
    su_sound.winmm_midi_device = midi_devices.names[midi_devices.selection];
}

// A list whose window has no such state counts as OPL2 and empties the option.
void SU_OplChipChanged(TsWidget* list, void*) {
    const auto* state = TS_GetWindowContext<SoundWindowState>(TS_WindowOf(list));
    su_sound.snd_dmxoption = state != nullptr && state->opl_chip == 1 ? "-opl3" : "";
}

// A result of 0 from SU_ShellOpen is the failure. The path is passed on as it stands, even when
// empty.
void SU_OpenMusicPackDir(TsWidget*, void*) {
    if (SU_ShellOpen(su_sound.music_pack_path.c_str()) == 0) {
        TS_ShowMessage("Error", "Failed to open music pack directory.");
    }
}
