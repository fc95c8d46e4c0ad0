// The four games: the game table the choice searches, and beside it one traits row per game
// saying what that game has. Settings modules and windows ask the traits (through
// SU_CurrentTraits in setup/su_current.h), never the mission: a new difference between the
// games is one more column here.
#pragma once

#include <array>
#include <cstddef>

#include "gamedata/gd_mission.h"

struct SuGameEntry {
    const char* title;
    int mission;
    int iwad_mask;
    const char* match_word;
    const char* vanilla_file;
    const char* extended_file;
    const char* program_stem;
};

inline constexpr int SU_GAME_COUNT = 4;

// Doom, Heretic, Hexen, Strife, in the order the choice is searched.
inline constexpr SuGameEntry su_games[SU_GAME_COUNT] = {
    {"Doom", MISSION_DOOM, 0x3F, "doom", "default.cfg", "ostrelind-doom.cfg", "ostrelind-doom"},
    {"Heretic", MISSION_HERETIC, 0x40, "heretic", "heretic.cfg", "ostrelind-heretic.cfg",
     "ostrelind-heretic"},
    {"Hexen", MISSION_HEXEN, 0x80, "hexen", "hexen.cfg", "ostrelind-hexen.cfg", "ostrelind-hexen"},
    {"Strife", MISSION_STRIFE, 0x100, "strife", "strife.cfg", "ostrelind-strife.cfg",
     "ostrelind-strife"},
};

// A set of games: bit n for su_games[n]. Binding tables and window rows say with one which
// games have them.
using SuGameSet = unsigned;
inline constexpr SuGameSet SU_DOOM = 1u << 0;
inline constexpr SuGameSet SU_HERETIC = 1u << 1;
inline constexpr SuGameSet SU_HEXEN = 1u << 2;
inline constexpr SuGameSet SU_STRIFE = 1u << 3;
inline constexpr SuGameSet SU_EVERY_GAME = SU_DOOM | SU_HERETIC | SU_HEXEN | SU_STRIFE;

inline constexpr int SU_SKILL_COUNT = 5;
using SuSkillNames = std::array<const char*, SU_SKILL_COUNT>;
inline constexpr int SU_CLASS_COUNT = 3;

inline constexpr SuSkillNames su_doom_skills = {"I'm too young to die.", "Hey, not too rough.",
                                                "Hurt me plenty.", "Ultra-Violence.", "NIGHTMARE!"};
inline constexpr SuSkillNames su_heretic_skills = {
    "Thou needeth a wet-nurse", "Yellowbellies-R-us", "Bringest them oneth",
    "Thou art a smite-meister", "Black plague possesses thee"};
inline constexpr SuSkillNames su_fighter_skills = {"Squire", "Knight", "Warrior", "Berserker",
                                                   "Titan"};
inline constexpr SuSkillNames su_cleric_skills = {"Altar boy", "Acolyte", "Priest", "Cardinal",
                                                  "Pope"};
inline constexpr SuSkillNames su_mage_skills = {"Apprentice", "Enchanter", "Sorceror", "Warlock",
                                                "Archimage"};
inline constexpr SuSkillNames su_strife_skills = {"Training", "Rookie", "Veteran", "Elite",
                                                  "Bloodbath"};

inline constexpr const char* su_deathmatch_types[] = {"Co-operative", "Deathmatch",
                                                      "Deathmatch 2.0"};
inline constexpr const char* su_strife_game_types[] = {"Normal deathmatch", "Items respawn"};

struct SuGameTraits {
    // Which row of su_games this is, as a set of one.
    SuGameSet game;
    int mission;
    // The main menu's launch button.
    const char* launch_label;

    // Controls the game has, shown by the keyboard, mouse and gamepad windows.
    bool look;
    bool flight;
    bool inventory;
    // The use-artifact control, and inventory buttons on the mouse and the gamepad.
    bool artifacts;
    bool jump;
    // Message keys offered for this many players; the game binds chat_players of them, with
    // these defaults.
    int message_players;
    int chat_players;
    std::array<int, 8> chat_keys;

    // Display: the text screen on exit, the graphical start-up, the disk icon.
    bool endoom;
    bool graphical_startup;
    bool disk_icon;

    // Sound: PC speaker effects; voices (their volume and "Show text with voices" in place of
    // pitch shifting); the defaults the registration gives.
    bool pc_speaker;
    bool voices;
    int pitch_shift;
    int sfx_volume;
    int music_volume;

    // The screen-size setting's default; whether the game keeps its save directory (made from
    // its IWAD's name) in the configuration.
    int screen_size;
    bool save_dir;

    // Starting a game: the player's class, the skill names (per class; games without classes
    // use the first), the IWAD passed on when none was found, the server's game types and
    // whether that list edits Strife's own option.
    bool classes;
    std::array<const SuSkillNames*, SU_CLASS_COUNT> skills;
    IwadInfo default_iwad;
    const char* const* game_types;
    int game_type_count;
    bool strife_game_types;
};

inline constexpr SuGameTraits su_game_traits[] = {
    {
        .game = SU_DOOM,
        .mission = MISSION_DOOM,
        .launch_label = "Save parameters and launch DOOM",
        .look = false,
        .flight = false,
        .inventory = false,
        .artifacts = false,
        .jump = false,
        .message_players = 4,
        .chat_players = 4,
        .chat_keys = {'g', 'i', 'b', 'r'},
        .endoom = true,
        .graphical_startup = false,
        .disk_icon = true,
        .pc_speaker = true,
        .voices = false,
        .pitch_shift = 0,
        .sfx_volume = 8,
        .music_volume = 8,
        .screen_size = 9,
        .save_dir = false,
        .classes = false,
        .skills = {&su_doom_skills, &su_doom_skills, &su_doom_skills},
        .default_iwad = {"doom.wad", MISSION_DOOM, MODE_REGISTERED, "Doom"},
        .game_types = su_deathmatch_types,
        .game_type_count = 3,
        .strife_game_types = false,
    },
    {
        .game = SU_HERETIC,
        .mission = MISSION_HERETIC,
        .launch_label = "Save parameters and launch Heretic",
        .look = true,
        .flight = true,
        .inventory = true,
        .artifacts = true,
        .jump = false,
        .message_players = 4,
        .chat_players = 4,
        .chat_keys = {'g', 'y', 'r', 'b'},
        .endoom = true,
        .graphical_startup = true,
        .disk_icon = false,
        .pc_speaker = false,
        .voices = false,
        .pitch_shift = 1,
        .sfx_volume = 10,
        .music_volume = 10,
        .screen_size = 9,
        .save_dir = false,
        .classes = false,
        .skills = {&su_heretic_skills, &su_heretic_skills, &su_heretic_skills},
        .default_iwad = {"heretic.wad", MISSION_HERETIC, MODE_RETAIL, "Heretic"},
        .game_types = su_deathmatch_types,
        .game_type_count = 2,
        .strife_game_types = false,
    },
    {
        .game = SU_HEXEN,
        .mission = MISSION_HEXEN,
        .launch_label = "Save parameters and launch Hexen",
        .look = true,
        .flight = true,
        .inventory = true,
        .artifacts = true,
        .jump = true,
        .message_players = 8,
        .chat_players = 8,
        .chat_keys = {'b', 'r', 'y', 'g', 'j', 'w', 'h', 'p'},
        .endoom = false,
        .graphical_startup = true,
        .disk_icon = false,
        .pc_speaker = false,
        .voices = false,
        .pitch_shift = 1,
        .sfx_volume = 10,
        .music_volume = 10,
        .screen_size = 9,
        .save_dir = true,
        .classes = true,
        .skills = {&su_fighter_skills, &su_cleric_skills, &su_mage_skills},
        .default_iwad = {"hexen.wad", MISSION_HEXEN, MODE_COMMERCIAL, "Hexen"},
        .game_types = su_deathmatch_types,
        .game_type_count = 2,
        .strife_game_types = false,
    },
    {
        .game = SU_STRIFE,
        .mission = MISSION_STRIFE,
        .launch_label = "Save parameters and launch STRIFE!",
        .look = true,
        .flight = false,
        .inventory = true,
        .artifacts = false,
        .jump = true,
        // Strife writes no message keys of its own, yet its list offers all eight.
        .message_players = 8,
        .chat_players = 0,
        .chat_keys = {},
        .endoom = true,
        .graphical_startup = true,
        .disk_icon = true,
        .pc_speaker = true,
        .voices = true,
        .pitch_shift = 0,
        .sfx_volume = 8,
        .music_volume = 13,
        .screen_size = 10,
        .save_dir = false,
        .classes = false,
        .skills = {&su_strife_skills, &su_strife_skills, &su_strife_skills},
        .default_iwad = {"strife1.wad", MISSION_STRIFE, MODE_COMMERCIAL, "Strife"},
        .game_types = su_strife_game_types,
        .game_type_count = 2,
        .strife_game_types = true,
    },
};
static_assert(std::size(su_game_traits) == SU_GAME_COUNT, "one traits row per game");

consteval bool SU_TraitsFollowGameTable() {
    for (int i = 0; i < SU_GAME_COUNT; ++i) {
        const SuGameTraits& row = su_game_traits[i];
        if (row.game != 1u << i || row.mission != su_games[i].mission ||
            row.default_iwad.mission != row.mission || row.chat_players > row.message_players ||
            row.game_type_count < 1 || row.skills[0] == nullptr) {
            return false;
        }
    }
    return true;
}
static_assert(SU_TraitsFollowGameTable());

// The traits row of the mission's game; Doom's for a mission no game has.
constexpr const SuGameTraits& SU_TraitsOf(int mission) {
    for (const SuGameTraits& row : su_game_traits) {
        if (row.mission == mission) {
            return row;
        }
    }
    return su_game_traits[0];
}

// The games whose traits row has the flag set.
consteval SuGameSet SU_GamesWith(bool SuGameTraits::*flag) {
    SuGameSet games = 0;
    for (const SuGameTraits& row : su_game_traits) {
        games |= row.*flag ? row.game : 0;
    }
    return games;
}
