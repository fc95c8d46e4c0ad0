// The game's sound and music settings.
#pragma once

#include <string>

struct SuGameTraits;
struct TsWidget;

// Program variables of the sound settings, holding their defaults until a file is read; the
// per-game volumes and pitch shifting are set by SU_BindSoundSettings.
struct SuSoundSettings {
    int snd_sfxdevice = 3;
    int snd_musicdevice = 3;
    int snd_channels = 8;
    int snd_samplerate = 44100;
    int sfx_volume = 8;
    int music_volume = 8;
    int use_libsamplerate = 0;
    float libsamplerate_scale = 0.65f;
    int gus_ram_kb = 1024;
    std::string gus_patch_path;
    std::string music_pack_path;
    std::string timidity_cfg_path;
    std::string winmm_midi_device;
    int winmm_complevel = 0;
    int winmm_reset_type = 1;
    int winmm_reset_delay = 0;
    int fsynth_chorus_active = 1;
    float fsynth_chorus_depth = 5.0f;
    float fsynth_chorus_level = 0.35f;
    int fsynth_chorus_nr = 3;
    float fsynth_chorus_speed = 0.3f;
    std::string fsynth_midibankselect = "gs";
    int fsynth_polyphony = 256;
    int fsynth_reverb_active = 1;
    float fsynth_reverb_damp = 0.4f;
    float fsynth_reverb_level = 0.15f;
    float fsynth_reverb_roomsize = 0.6f;
    float fsynth_reverb_width = 4.0f;
    float fsynth_gain = 1.0f;
    std::string fsynth_sf_path;
    int snd_sbport = 0;
    int snd_sbirq = 0;
    int snd_sbdma = 0;
    int snd_mport = 0;
    int snd_maxslicetime_ms = 28;
    std::string snd_musiccmd;
    std::string snd_dmxoption;
    int snd_cachesize = 67108864;
    int opl_io_port = 0x388;
    int snd_pitchshift = 0;
    int voice_volume = 15;
    int show_talk = 0;
};
extern SuSoundSettings su_sound;

void SU_BindSoundSettings(const SuGameTraits& game);
// Back to the start of a run: the settings' defaults and no MIDI device list.
void SU_ResetSoundSettings();

// "Configure Sound" on the main menu. Opening it refills the MIDI device list and turns an empty
// or unknown winmm_midi_device into the name of the device it shows.
void SU_SoundWindow(TsWidget* widget, void* user_data);
// "changed" of the MIDI device list: winmm_midi_device becomes the chosen device's name.
void SU_MidiDeviceChanged(TsWidget* widget, void* user_data);
// "changed" of the chip list in a sound window: snd_dmxoption becomes "-opl3" for OPL3 or empty
// for OPL2, dropping any other options it held.
void SU_OplChipChanged(TsWidget* list, void* user_data);
// The "Music Packs" action: opens music_pack_path, with an "Error" box when that fails.
void SU_OpenMusicPackDir(TsWidget* widget, void* user_data);
