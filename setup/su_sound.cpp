#include "setup/su_sound.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "common/m_misc.h"
#include "common/platform.h"
#include "config/config.h"
#include "gamedata/gd_mission.h"
#include "setup/su_current.h"
#include "setup/su_launch.h"
#include "textscreen/textscreen.h"

SuSoundSettings su_sound;

namespace {

constexpr int kMidiSlots = 20;
// Device names are compared over the length of the system's name field.
constexpr std::size_t kMidiNameField = 32;

// Program-wide, so the list is kept between openings of the window; each opening refills it.
struct MidiDeviceList {
    std::array<std::string, kMidiSlots> names;
    // The drop-down list's view of the names in use.
    std::array<const char*, kMidiSlots> texts{};
    int count = 0;
    int selection = 0;
};
MidiDeviceList midi_devices;

constexpr const char* opl_chips[] = {"OPL2", "OPL3"};
constexpr const char* soundfont_types[] = {"sf2", "sf3", nullptr};
constexpr const char* timidity_types[] = {"cfg", nullptr};

// The chip list's selection, which lives as long as the window.
struct SoundWindowState : TsWindowContext {
    int opl_chip = 0;
};

void FillMidiDevices() {
    MidiDeviceList& list = midi_devices;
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
        if (M_EqualIgnoringCase(
                std::string_view(su_sound.winmm_midi_device).substr(0, kMidiNameField),
                std::string_view(list.names[list.count]).substr(0, kMidiNameField))) {
            list.selection = list.count;
        }
        ++list.count;
    }
    for (int slot = 0; slot < list.count; ++slot) {
        list.texts[slot] = list.names[slot].c_str();
    }
    su_sound.winmm_midi_device = list.names[list.selection];
}

TsWidget* Indent() {
    return TS_CreateStrut(4, 0);
}

// A label above a file selector, both indented.
TsWidget* PathBlock(const char* label, TsWidget* selector) {
    return TS_NewTableOf(2, Indent(), TS_CreateLabel(label), Indent(), selector);
}

TsWidget* MusicOption(int device, TsWidget* option) {
    return TS_CreateConditional(&su_sound.snd_musicdevice, device, option);
}

} // namespace

void SU_BindSoundSettings(int mission) {
    SuSoundSettings& s = su_sound;
    CFG_BindVariable("snd_sfxdevice", &s.snd_sfxdevice);
    CFG_BindVariable("snd_musicdevice", &s.snd_musicdevice);
    CFG_BindVariable("snd_channels", &s.snd_channels);
    CFG_BindVariable("snd_samplerate", &s.snd_samplerate);
    CFG_BindVariable("sfx_volume", &s.sfx_volume);
    CFG_BindVariable("music_volume", &s.music_volume);
    CFG_BindVariable("use_libsamplerate", &s.use_libsamplerate);
    CFG_BindVariable("libsamplerate_scale", &s.libsamplerate_scale);
    CFG_BindVariable("gus_ram_kb", &s.gus_ram_kb);
    CFG_BindVariable("gus_patch_path", &s.gus_patch_path);
    CFG_BindVariable("music_pack_path", &s.music_pack_path);
    CFG_BindVariable("timidity_cfg_path", &s.timidity_cfg_path);
    CFG_BindVariable("winmm_midi_device", &s.winmm_midi_device);
    CFG_BindVariable("winmm_complevel", &s.winmm_complevel);
    CFG_BindVariable("winmm_reset_type", &s.winmm_reset_type);
    CFG_BindVariable("winmm_reset_delay", &s.winmm_reset_delay);
    CFG_BindVariable("fsynth_chorus_active", &s.fsynth_chorus_active);
    CFG_BindVariable("fsynth_chorus_depth", &s.fsynth_chorus_depth);
    CFG_BindVariable("fsynth_chorus_level", &s.fsynth_chorus_level);
    CFG_BindVariable("fsynth_chorus_nr", &s.fsynth_chorus_nr);
    CFG_BindVariable("fsynth_chorus_speed", &s.fsynth_chorus_speed);
    CFG_BindVariable("fsynth_midibankselect", &s.fsynth_midibankselect);
    CFG_BindVariable("fsynth_polyphony", &s.fsynth_polyphony);
    CFG_BindVariable("fsynth_reverb_active", &s.fsynth_reverb_active);
    CFG_BindVariable("fsynth_reverb_damp", &s.fsynth_reverb_damp);
    CFG_BindVariable("fsynth_reverb_level", &s.fsynth_reverb_level);
    CFG_BindVariable("fsynth_reverb_roomsize", &s.fsynth_reverb_roomsize);
    CFG_BindVariable("fsynth_reverb_width", &s.fsynth_reverb_width);
    CFG_BindVariable("fsynth_gain", &s.fsynth_gain);
    CFG_BindVariable("fsynth_sf_path", &s.fsynth_sf_path);
    CFG_BindVariable("snd_sbport", &s.snd_sbport);
    CFG_BindVariable("snd_sbirq", &s.snd_sbirq);
    CFG_BindVariable("snd_sbdma", &s.snd_sbdma);
    CFG_BindVariable("snd_mport", &s.snd_mport);
    CFG_BindVariable("snd_maxslicetime_ms", &s.snd_maxslicetime_ms);
    CFG_BindVariable("snd_musiccmd", &s.snd_musiccmd);
    CFG_BindVariable("snd_dmxoption", &s.snd_dmxoption);
    CFG_BindVariable("snd_cachesize", &s.snd_cachesize);
    CFG_BindVariable("opl_io_port", &s.opl_io_port);
    CFG_BindVariable("snd_pitchshift", &s.snd_pitchshift);
    if (mission == MISSION_STRIFE) {
        CFG_BindVariable("voice_volume", &s.voice_volume);
        CFG_BindVariable("show_talk", &s.show_talk);
    }

    s.gus_patch_path.clear();
    s.music_pack_path.clear();
    s.timidity_cfg_path.clear();
    s.winmm_midi_device.clear();
    s.fsynth_sf_path.clear();

    const bool raven = mission == MISSION_HERETIC || mission == MISSION_HEXEN;
    s.snd_pitchshift = raven ? 1 : 0;
    if (raven) {
        s.sfx_volume = 10;
        s.music_volume = 10;
    } else if (mission == MISSION_STRIFE) {
        s.sfx_volume = 8;
        s.music_volume = 13;
    } else {
        s.sfx_volume = 8;
        s.music_volume = 8;
    }
}

void SU_SoundWindow(TsWidget*, void*) {
    const int mission = SU_GameMission();
    SuSoundSettings& s = su_sound;
    TsWindow* window = TS_OpenWindow("Sound configuration");
    TS_AttachHelp(window, "setup-sound");
    TS_FixColumnWidths(window, 40);
    TS_PositionWindow(window, TS_ALIGN_CENTRE, TS_ALIGN_START, 40, 3);

    TsWidget* music_packs = TS_NewAction('m', "Music Packs");
    TS_ConnectSignal(music_packs, "pressed", SU_OpenMusicPackDir, nullptr);
    TS_PlaceAction(window, TS_ACTION_CENTRE, music_packs);

    auto* state = TS_MakeWindowContext<SoundWindowState>(window);

    FillMidiDevices();
    TsWidget* midi =
        TS_CreateDropDown(&midi_devices.selection, midi_devices.texts.data(), midi_devices.count);
    TS_ConnectSignal(midi, "changed", SU_MidiDeviceChanged, nullptr);

    state->opl_chip = s.snd_dmxoption.find("-opl3") != std::string::npos ? 1 : 0;
    TsWidget* opl = TS_CreateDropDown(&state->opl_chip, opl_chips, 2);
    TS_ConnectSignal(opl, "changed", SU_OplChipChanged, nullptr);

    TsWidget* soundfont = TS_CreateFileSelector(
        &s.fsynth_sf_path, 34, "Select FluidSynth soundfont file", soundfont_types);
    TsWidget* timidity = TS_CreateFileSelector(&s.timidity_cfg_path, 34,
                                               "Select Timidity config file", timidity_types);
    TsWidget* gus = TS_CreateFileSelector(
        &s.gus_patch_path, 34, "Select directory containing GUS patches", TS_DIRECTORY_EXTENSIONS);

    const bool doom_or_strife = mission == MISSION_DOOM || mission == MISSION_STRIFE;
    const bool strife = mission == MISSION_STRIFE;
    TS_AddAllToTable(
        window, TS_CreateSeparator("Sound effects"),
        TS_CreateRadioButton("Disabled", &s.snd_sfxdevice, 0),
        TS_KeepIf(doom_or_strife, TS_CreateRadioButton("PC speaker effects", &s.snd_sfxdevice, 1)),
        TS_CreateRadioButton("Digital sound effects", &s.snd_sfxdevice, 3),
        TS_KeepIf(!strife, TS_CreateConditional(
                               &s.snd_sfxdevice, 3,
                               TS_NewRowBox(Indent(), TS_CreateCheckBox("Pitch-shifted sounds",
                                                                        &s.snd_pitchshift)))),
        TS_KeepIf(strife, TS_CreateConditional(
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

void SU_MidiDeviceChanged(TsWidget*, void*) {
    su_sound.winmm_midi_device = midi_devices.names[midi_devices.selection];
}

void SU_OplChipChanged(TsWidget* list, void*) {
    const auto* state = TS_GetWindowContext<SoundWindowState>(TS_WindowOf(list));
    su_sound.snd_dmxoption = state != nullptr && state->opl_chip == 1 ? "-opl3" : "";
}

void SU_OpenMusicPackDir(TsWidget*, void*) {
    if (SU_ShellOpen(su_sound.music_pack_path.c_str()) == 0) {
        TS_ShowMessage("Error", "Failed to open music pack directory.");
    }
}
