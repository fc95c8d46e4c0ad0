#include "setup/su_sound.h"

#include "config/config.h"
#include "gamedata/gd_mission.h"
#include "setup/su_game.h"

SuSoundSettings su_sound;

void SU_BindSoundSettings() {
    SuSoundSettings& s = su_sound;
    const int mission = SU_GameMission();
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

void SU_SoundWindow(TsWidget*, void*) {}
