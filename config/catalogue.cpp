#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "common/i_system.h"
#include "config/config.h"
#include "config/store.h"

namespace {

struct CatalogueEntry {
    const char* name;
    ConfigVarKind kind;
};

// File order: the order of the lines in a written file.
constexpr CatalogueEntry kVanillaEntries[] = {
    {"mouse_sensitivity", CVK_INT}, {"sfx_volume", CVK_INT},      {"music_volume", CVK_INT},
    {"show_talk", CVK_INT},         {"voice_volume", CVK_INT},    {"show_messages", CVK_INT},
    {"key_right", CVK_KEY},         {"key_left", CVK_KEY},        {"key_up", CVK_KEY},
    {"key_down", CVK_KEY},          {"key_strafeleft", CVK_KEY},  {"key_straferight", CVK_KEY},
    {"key_useHealth", CVK_KEY},     {"key_jump", CVK_KEY},        {"key_flyup", CVK_KEY},
    {"key_flydown", CVK_KEY},       {"key_flycenter", CVK_KEY},   {"key_lookup", CVK_KEY},
    {"key_lookdown", CVK_KEY},      {"key_lookcenter", CVK_KEY},  {"key_invquery", CVK_KEY},
    {"key_mission", CVK_KEY},       {"key_invPop", CVK_KEY},      {"key_invKey", CVK_KEY},
    {"key_invHome", CVK_KEY},       {"key_invEnd", CVK_KEY},      {"key_invleft", CVK_KEY},
    {"key_invright", CVK_KEY},      {"key_invLeft", CVK_KEY},     {"key_invRight", CVK_KEY},
    {"key_useartifact", CVK_KEY},   {"key_invUse", CVK_KEY},      {"key_invDrop", CVK_KEY},
    {"key_lookUp", CVK_KEY},        {"key_lookDown", CVK_KEY},    {"key_fire", CVK_KEY},
    {"key_use", CVK_KEY},           {"key_strafe", CVK_KEY},      {"key_speed", CVK_KEY},
    {"use_mouse", CVK_INT},         {"mouseb_fire", CVK_INT},     {"mouseb_strafe", CVK_INT},
    {"mouseb_forward", CVK_INT},    {"mouseb_speed", CVK_INT},    {"mouseb_jump", CVK_INT},
    {"use_joystick", CVK_INT},      {"joyb_fire", CVK_INT},       {"joyb_strafe", CVK_INT},
    {"joyb_use", CVK_INT},          {"joyb_speed", CVK_INT},      {"joyb_jump", CVK_INT},
    {"screenblocks", CVK_INT},      {"screensize", CVK_INT},      {"detaillevel", CVK_INT},
    {"snd_channels", CVK_INT},      {"snd_musicdevice", CVK_INT}, {"snd_sfxdevice", CVK_INT},
    {"snd_sbport", CVK_INT},        {"snd_sbirq", CVK_INT},       {"snd_sbdma", CVK_INT},
    {"snd_mport", CVK_INT},         {"usegamma", CVK_INT},        {"savedir", CVK_STRING},
    {"messageson", CVK_INT},        {"back_flat", CVK_STRING},    {"nickname", CVK_STRING},
    {"chatmacro0", CVK_STRING},     {"chatmacro1", CVK_STRING},   {"chatmacro2", CVK_STRING},
    {"chatmacro3", CVK_STRING},     {"chatmacro4", CVK_STRING},   {"chatmacro5", CVK_STRING},
    {"chatmacro6", CVK_STRING},     {"chatmacro7", CVK_STRING},   {"chatmacro8", CVK_STRING},
    {"chatmacro9", CVK_STRING},     {"comport", CVK_INT},
};

constexpr CatalogueEntry kExtendedEntries[] = {
    {"video_driver", CVK_STRING},
    {"window_position", CVK_STRING},
    {"fullscreen", CVK_INT},
    {"video_display", CVK_INT},
    {"aspect_ratio_correct", CVK_INT},
    {"integer_scaling", CVK_INT},
    {"vga_porch_flash", CVK_INT},
    {"window_width", CVK_INT},
    {"window_height", CVK_INT},
    {"fullscreen_width", CVK_INT},
    {"fullscreen_height", CVK_INT},
    {"force_software_renderer", CVK_INT},
    {"max_scaling_buffer_pixels", CVK_INT},
    {"startup_delay", CVK_INT},
    {"graphical_startup", CVK_INT},
    {"show_endoom", CVK_INT},
    {"show_diskicon", CVK_INT},
    {"png_screenshots", CVK_INT},
    {"snd_samplerate", CVK_INT},
    {"snd_cachesize", CVK_INT},
    {"snd_maxslicetime_ms", CVK_INT},
    {"snd_pitchshift", CVK_INT},
    {"snd_musiccmd", CVK_STRING},
    {"snd_dmxoption", CVK_STRING},
    {"opl_io_port", CVK_HEX},
    {"use_libsamplerate", CVK_INT},
    {"libsamplerate_scale", CVK_FLOAT},
    {"autoload_path", CVK_STRING},
    {"music_pack_path", CVK_STRING},
    {"fsynth_chorus_active", CVK_INT},
    {"fsynth_chorus_depth", CVK_FLOAT},
    {"fsynth_chorus_level", CVK_FLOAT},
    {"fsynth_chorus_nr", CVK_INT},
    {"fsynth_chorus_speed", CVK_FLOAT},
    {"fsynth_midibankselect", CVK_STRING},
    {"fsynth_polyphony", CVK_INT},
    {"fsynth_reverb_active", CVK_INT},
    {"fsynth_reverb_damp", CVK_FLOAT},
    {"fsynth_reverb_level", CVK_FLOAT},
    {"fsynth_reverb_roomsize", CVK_FLOAT},
    {"fsynth_reverb_width", CVK_FLOAT},
    {"fsynth_gain", CVK_FLOAT},
    {"fsynth_sf_path", CVK_STRING},
    {"timidity_cfg_path", CVK_STRING},
    {"gus_patch_path", CVK_STRING},
    {"gus_ram_kb", CVK_INT},
    {"winmm_midi_device", CVK_STRING},
    {"winmm_complevel", CVK_INT},
    {"winmm_reset_type", CVK_INT},
    {"winmm_reset_delay", CVK_INT},
    {"vanilla_savegame_limit", CVK_INT},
    {"vanilla_demo_limit", CVK_INT},
    {"vanilla_keyboard_mapping", CVK_INT},
    {"player_name", CVK_STRING},
    {"grabmouse", CVK_INT},
    {"novert", CVK_INT},
    {"mouse_acceleration", CVK_FLOAT},
    {"mouse_threshold", CVK_INT},
    {"mouseb_strafeleft", CVK_INT},
    {"mouseb_straferight", CVK_INT},
    {"mouseb_turnleft", CVK_INT},
    {"mouseb_turnright", CVK_INT},
    {"mouseb_use", CVK_INT},
    {"mouseb_backward", CVK_INT},
    {"mouseb_prevweapon", CVK_INT},
    {"mouseb_nextweapon", CVK_INT},
    {"mouseb_invleft", CVK_INT},
    {"mouseb_invright", CVK_INT},
    {"mouseb_useartifact", CVK_INT},
    {"dclick_use", CVK_INT},
    {"joystick_guid", CVK_STRING},
    {"joystick_index", CVK_INT},
    {"use_analog", CVK_INT},
    {"joystick_x_axis", CVK_INT},
    {"joystick_x_invert", CVK_INT},
    {"joystick_turn_sensitivity", CVK_INT},
    {"joystick_y_axis", CVK_INT},
    {"joystick_y_invert", CVK_INT},
    {"joystick_strafe_axis", CVK_INT},
    {"joystick_strafe_invert", CVK_INT},
    {"joystick_move_sensitivity", CVK_INT},
    {"joystick_look_axis", CVK_INT},
    {"joystick_look_invert", CVK_INT},
    {"joystick_look_sensitivity", CVK_INT},
    {"joystick_physical_button0", CVK_INT},
    {"joystick_physical_button1", CVK_INT},
    {"joystick_physical_button2", CVK_INT},
    {"joystick_physical_button3", CVK_INT},
    {"joystick_physical_button4", CVK_INT},
    {"joystick_physical_button5", CVK_INT},
    {"joystick_physical_button6", CVK_INT},
    {"joystick_physical_button7", CVK_INT},
    {"joystick_physical_button8", CVK_INT},
    {"joystick_physical_button9", CVK_INT},
    {"joystick_physical_button10", CVK_INT},
    {"joystick_physical_button11", CVK_INT},
    {"joystick_physical_button12", CVK_INT},
    {"joystick_physical_button13", CVK_INT},
    {"joystick_physical_button14", CVK_INT},
    {"joystick_physical_button15", CVK_INT},
    {"joystick_physical_button16", CVK_INT},
    {"use_gamepad", CVK_INT},
    {"gamepad_type", CVK_INT},
    {"joystick_x_dead_zone", CVK_INT},
    {"joystick_y_dead_zone", CVK_INT},
    {"joystick_strafe_dead_zone", CVK_INT},
    {"joystick_look_dead_zone", CVK_INT},
    {"joyb_strafeleft", CVK_INT},
    {"joyb_straferight", CVK_INT},
    {"joyb_menu_activate", CVK_INT},
    {"joyb_toggle_automap", CVK_INT},
    {"joyb_prevweapon", CVK_INT},
    {"joyb_nextweapon", CVK_INT},
    {"joyb_useartifact", CVK_INT},
    {"joyb_invleft", CVK_INT},
    {"joyb_invright", CVK_INT},
    {"joyb_flyup", CVK_INT},
    {"joyb_flydown", CVK_INT},
    {"joyb_flycenter", CVK_INT},
    {"key_pause", CVK_KEY},
    {"key_menu_activate", CVK_KEY},
    {"key_menu_up", CVK_KEY},
    {"key_menu_down", CVK_KEY},
    {"key_menu_left", CVK_KEY},
    {"key_menu_right", CVK_KEY},
    {"key_menu_back", CVK_KEY},
    {"key_menu_forward", CVK_KEY},
    {"key_menu_confirm", CVK_KEY},
    {"key_menu_abort", CVK_KEY},
    {"key_menu_help", CVK_KEY},
    {"key_menu_save", CVK_KEY},
    {"key_menu_load", CVK_KEY},
    {"key_menu_volume", CVK_KEY},
    {"key_menu_detail", CVK_KEY},
    {"key_menu_qsave", CVK_KEY},
    {"key_menu_endgame", CVK_KEY},
    {"key_menu_messages", CVK_KEY},
    {"key_menu_qload", CVK_KEY},
    {"key_menu_quit", CVK_KEY},
    {"key_menu_gamma", CVK_KEY},
    {"key_spy", CVK_KEY},
    {"key_menu_incscreen", CVK_KEY},
    {"key_menu_decscreen", CVK_KEY},
    {"key_menu_screenshot", CVK_KEY},
    {"key_map_toggle", CVK_KEY},
    {"key_map_north", CVK_KEY},
    {"key_map_south", CVK_KEY},
    {"key_map_east", CVK_KEY},
    {"key_map_west", CVK_KEY},
    {"key_map_zoomin", CVK_KEY},
    {"key_map_zoomout", CVK_KEY},
    {"key_map_maxzoom", CVK_KEY},
    {"key_map_follow", CVK_KEY},
    {"key_map_grid", CVK_KEY},
    {"key_map_mark", CVK_KEY},
    {"key_map_clearmark", CVK_KEY},
    {"key_weapon1", CVK_KEY},
    {"key_weapon2", CVK_KEY},
    {"key_weapon3", CVK_KEY},
    {"key_weapon4", CVK_KEY},
    {"key_weapon5", CVK_KEY},
    {"key_weapon6", CVK_KEY},
    {"key_weapon7", CVK_KEY},
    {"key_weapon8", CVK_KEY},
    {"key_prevweapon", CVK_KEY},
    {"key_nextweapon", CVK_KEY},
    {"key_arti_quartz", CVK_KEY},
    {"key_arti_urn", CVK_KEY},
    {"key_arti_bomb", CVK_KEY},
    {"key_arti_tome", CVK_KEY},
    {"key_arti_ring", CVK_KEY},
    {"key_arti_chaosdevice", CVK_KEY},
    {"key_arti_shadowsphere", CVK_KEY},
    {"key_arti_wings", CVK_KEY},
    {"key_arti_torch", CVK_KEY},
    {"key_arti_morph", CVK_KEY},
    {"key_arti_all", CVK_KEY},
    {"key_arti_health", CVK_KEY},
    {"key_arti_poisonbag", CVK_KEY},
    {"key_arti_blastradius", CVK_KEY},
    {"key_arti_teleport", CVK_KEY},
    {"key_arti_teleportother", CVK_KEY},
    {"key_arti_egg", CVK_KEY},
    {"key_arti_invulnerability", CVK_KEY},
    {"key_message_refresh", CVK_KEY},
    {"key_demo_quit", CVK_KEY},
    {"key_multi_msg", CVK_KEY},
    {"key_multi_msgplayer1", CVK_KEY},
    {"key_multi_msgplayer2", CVK_KEY},
    {"key_multi_msgplayer3", CVK_KEY},
    {"key_multi_msgplayer4", CVK_KEY},
    {"key_multi_msgplayer5", CVK_KEY},
    {"key_multi_msgplayer6", CVK_KEY},
    {"key_multi_msgplayer7", CVK_KEY},
    {"key_multi_msgplayer8", CVK_KEY},
};

static_assert(std::size(kVanillaEntries) == 77);
static_assert(std::size(kExtendedEntries) == 195);

constexpr bool StartsWith(const char* text, std::string_view prefix) {
    return std::string_view(text).substr(0, prefix.size()) == prefix;
}

template <std::size_t N>
constexpr int CountKind(const CatalogueEntry (&entries)[N], ConfigVarKind kind) {
    int count = 0;
    for (const CatalogueEntry& entry : entries) {
        count += entry.kind == kind ? 1 : 0;
    }
    return count;
}

// Every key_ name is a key setting and every key setting a key_ name; values start in column 31,
// which the writer pads to, so every name must leave room for its blank.
template <std::size_t N>
constexpr bool KindsAndLengthsHold(const CatalogueEntry (&entries)[N]) {
    for (const CatalogueEntry& entry : entries) {
        if (StartsWith(entry.name, "key_") != (entry.kind == CVK_KEY)) {
            return false;
        }
        if (std::string_view(entry.name).size() >= 29) {
            return false;
        }
    }
    return true;
}

constexpr bool NamesAreUnique() {
    std::array<std::string_view, std::size(kVanillaEntries) + std::size(kExtendedEntries)> all{};
    std::size_t n = 0;
    for (const CatalogueEntry& entry : kVanillaEntries) {
        all[n++] = entry.name;
    }
    for (const CatalogueEntry& entry : kExtendedEntries) {
        all[n++] = entry.name;
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (all[i] == all[j]) {
                return false;
            }
        }
    }
    return true;
}

static_assert(CountKind(kVanillaEntries, CVK_STRING) == 13);
static_assert(CountKind(kVanillaEntries, CVK_FLOAT) == 0);
static_assert(CountKind(kVanillaEntries, CVK_HEX) == 0);
static_assert(CountKind(kExtendedEntries, CVK_STRING) == 13);
static_assert(CountKind(kExtendedEntries, CVK_FLOAT) == 10);
static_assert(CountKind(kExtendedEntries, CVK_HEX) == 1);
static_assert(KindsAndLengthsHold(kVanillaEntries) && KindsAndLengthsHold(kExtendedEntries));
static_assert(NamesAreUnique());

template <std::size_t N>
constexpr std::array<ConfigVariable, N> MakeCatalogue(const CatalogueEntry (&entries)[N]) {
    std::array<ConfigVariable, N> catalogue{};
    for (std::size_t i = 0; i < N; ++i) {
        catalogue[i] = ConfigVariable{entries[i].name, nullptr, entries[i].kind, 0, 0, 0};
    }
    return catalogue;
}

constinit std::array<ConfigVariable, std::size(kVanillaEntries)> g_vanilla =
    MakeCatalogue(kVanillaEntries);
constinit std::array<ConfigVariable, std::size(kExtendedEntries)> g_extended =
    MakeCatalogue(kExtendedEntries);

ConfigVariable* FindExisting(const char* name) {
    for (ConfigFileId file : {ConfigFileId::VANILLA, ConfigFileId::EXTENDED}) {
        if (ConfigVariable* variable = CFG_FindInFile(file, name)) {
            return variable;
        }
    }
    I_Error("Unknown configuration variable: '%s'", name);
}

template <typename T>
ConfigVariable* Bind(const char* name, T* location, bool kind_fits(ConfigVarKind)) {
    ConfigVariable* variable = FindExisting(name);
    if (!kind_fits(variable->kind)) {
        I_Error("CFG_BindVariable: wrong type of variable for '%s'", name);
    }
    variable->location = location;
    variable->bound = 1;
    return variable;
}

} // namespace

std::span<ConfigVariable> CFG_Catalogue(ConfigFileId file) {
    if (file == ConfigFileId::VANILLA) {
        return g_vanilla;
    }
    return g_extended;
}

ConfigVariable* CFG_FindInFile(ConfigFileId file, std::string_view name) {
    // Every line of a file is looked up; a sorted index keeps that from scanning the catalogue.
    static const auto indexes = [] {
        std::array<std::vector<ConfigVariable*>, 2> sorted;
        for (ConfigFileId id : {ConfigFileId::VANILLA, ConfigFileId::EXTENDED}) {
            std::vector<ConfigVariable*>& index = sorted[static_cast<std::size_t>(id)];
            for (ConfigVariable& variable : CFG_Catalogue(id)) {
                index.push_back(&variable);
            }
            std::sort(index.begin(), index.end(),
                      [](const ConfigVariable* a, const ConfigVariable* b) {
                          return std::string_view(a->name) < std::string_view(b->name);
                      });
        }
        return sorted;
    }();
    const std::vector<ConfigVariable*>& index = indexes[static_cast<std::size_t>(file)];
    auto found = std::lower_bound(index.begin(), index.end(), name,
                                  [](const ConfigVariable* entry, std::string_view wanted) {
                                      return std::string_view(entry->name) < wanted;
                                  });
    if (found == index.end() || name != (*found)->name) {
        return nullptr;
    }
    return *found;
}

ConfigVariable* CFG_FindVariable(const char* name) {
    return FindExisting(name);
}

ConfigVariable* CFG_BindVariable(const char* name, int* location) {
    return Bind(name, location, [](ConfigVarKind kind) {
        return kind == CVK_INT || kind == CVK_HEX || kind == CVK_KEY;
    });
}

ConfigVariable* CFG_BindVariable(const char* name, float* location) {
    return Bind(name, location, [](ConfigVarKind kind) { return kind == CVK_FLOAT; });
}

ConfigVariable* CFG_BindVariable(const char* name, std::string* location) {
    return Bind(name, location, [](ConfigVarKind kind) { return kind == CVK_STRING; });
}

const std::string* CFG_GetStringValue(const char* name) {
    const ConfigVariable* variable = FindExisting(name);
    if (!variable->bound || variable->kind != CVK_STRING) {
        return nullptr;
    }
    return static_cast<const std::string*>(variable->location);
}

bool CFG_SetFromText(const char* name, const char* text) {
    ConfigVariable* variable = FindExisting(name);
    if (!variable->bound) {
        return false;
    }
    CFG_ParseValue(*variable, text);
    return true;
}

void CFG_UnbindAll() {
    for (ConfigFileId file : {ConfigFileId::VANILLA, ConfigFileId::EXTENDED}) {
        for (ConfigVariable& variable : CFG_Catalogue(file)) {
            variable.location = nullptr;
            variable.file_number = 0;
            variable.loaded_key = 0;
            variable.bound = 0;
        }
    }
}
