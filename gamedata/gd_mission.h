// Game missions and editions, the known IWAD files and the levels each edition has.
#pragma once

#include <cstdint>
#include <span>

// Which game or add-on a data set belongs to. A set of missions is a mask with bit n for
// mission n.
enum GameMission : std::int32_t {
    MISSION_DOOM = 0,
    MISSION_DOOM2 = 1,
    MISSION_TNT = 2,
    MISSION_PLUTONIA = 3,
    MISSION_CHEX = 4,
    MISSION_HACX = 5,
    MISSION_HERETIC = 6,
    MISSION_HEXEN = 7,
    MISSION_STRIFE = 8,
};
inline constexpr int GD_MISSION_COUNT = 9;

constexpr int GD_MissionMask(GameMission mission) {
    return 1 << mission;
}

// Which edition of a mission.
enum MissionMode : std::int32_t {
    MODE_SHAREWARE = 0,
    MODE_REGISTERED = 1,
    MODE_COMMERCIAL = 2,
    MODE_RETAIL = 3,
    // Matches any mode in GD_GameDescription.
    MODE_ANY = 4,
};

struct IwadInfo {
    const char* file_name;
    GameMission mission;
    MissionMode mode;
    const char* description;
};

inline constexpr int GD_IWAD_COUNT = 15;

// The known IWADs in their fixed order, which is the order of every search result.
std::span<const IwadInfo, GD_IWAD_COUNT> GD_IwadTable();

// Whether the mission names its levels by episode and map rather than one run of maps.
bool GD_UsesEpisodes(int mission);
bool GD_IsValidLevel(int mission, int mode, int episode, int map);
// 0 when the edition has no levels of its own.
int GD_EpisodeCount(int mission, int mode);

// Description of the first IWAD of the mission and mode (MODE_ANY takes any mode), or
// "Unknown game?".
const char* GD_GameDescription(int mission, int mode);
// File name of the first IWAD with exactly this mission and mode, or "unknown.wad".
const char* GD_IwadFileName(int mission, int mode);
// Whether the name is one of the known IWAD file names, ignoring letter case.
bool GD_IsIwadName(const char* file_name);
