/*
 * Answers questions about games, editions and levels from two constant tables, one of level limits
 * and one of IWAD files. Both are checked while compiling, so a row that breaks the rules stops
 * the build. Searches run from the top and take the first match, which makes row order part of the
 * behaviour. Missions and modes arrive as plain ints, and a pair that no row has ends in a
 * fallback: false, 0 or an "unknown" string.
 */
#include "gamedata/gd_mission.h"

#include <array>
#include <string_view>

#include "common/m_misc.h"

namespace {

// The highest episode and map of one edition, both counted from 1: limits of 3 and 9 allow
// episodes 1 to 3 with maps 1 to 9 in each.
struct LevelLimits {
    GameMission mission;
    MissionMode mode;
    std::int32_t episodes;
    std::int32_t maps;
};

// Searched in order; the first row of a pair wins.
constexpr LevelLimits kLevelLimits[] = {
    {MISSION_CHEX, MODE_RETAIL, 1, 5},          {MISSION_DOOM, MODE_SHAREWARE, 1, 9},
    {MISSION_DOOM, MODE_REGISTERED, 3, 9},      {MISSION_DOOM, MODE_RETAIL, 4, 9},
    {MISSION_DOOM2, MODE_COMMERCIAL, 1, 32},    {MISSION_TNT, MODE_COMMERCIAL, 1, 32},
    {MISSION_PLUTONIA, MODE_COMMERCIAL, 1, 32}, {MISSION_HACX, MODE_COMMERCIAL, 1, 32},
    {MISSION_HERETIC, MODE_SHAREWARE, 1, 9},    {MISSION_HERETIC, MODE_REGISTERED, 3, 9},
    {MISSION_HERETIC, MODE_RETAIL, 5, 9},       {MISSION_HEXEN, MODE_COMMERCIAL, 1, 60},
    {MISSION_STRIFE, MODE_COMMERCIAL, 1, 34},
};

// Several rows share a mission and mode, and the earliest wins: doom2.wad, doom2f.wad,
// freedoom2.wad and freedm.wad are all commercial Doom II, so GD_IwadFileName gives doom2.wad for
// that pair.
constexpr std::array<IwadInfo, GD_IWAD_COUNT> kIwads = {{
    {"doom2.wad", MISSION_DOOM2, MODE_COMMERCIAL, "Doom II"},
    {"plutonia.wad", MISSION_PLUTONIA, MODE_COMMERCIAL, "Final Doom: Plutonia Experiment"},
    {"tnt.wad", MISSION_TNT, MODE_COMMERCIAL, "Final Doom: TNT: Evilution"},
    {"doom.wad", MISSION_DOOM, MODE_RETAIL, "Doom"},
    {"doom1.wad", MISSION_DOOM, MODE_SHAREWARE, "Doom Shareware"},
    {"doom2f.wad", MISSION_DOOM2, MODE_COMMERCIAL, "Doom II: L'Enfer sur Terre"},
    {"chex.wad", MISSION_CHEX, MODE_RETAIL, "Chex Quest"},
    {"hacx.wad", MISSION_HACX, MODE_COMMERCIAL, "Hacx"},
    {"freedoom2.wad", MISSION_DOOM2, MODE_COMMERCIAL, "Freedoom: Phase 2"},
    {"freedoom1.wad", MISSION_DOOM, MODE_RETAIL, "Freedoom: Phase 1"},
    {"freedm.wad", MISSION_DOOM2, MODE_COMMERCIAL, "FreeDM"},
    {"heretic.wad", MISSION_HERETIC, MODE_RETAIL, "Heretic"},
    {"heretic1.wad", MISSION_HERETIC, MODE_SHAREWARE, "Heretic Shareware"},
    {"hexen.wad", MISSION_HEXEN, MODE_COMMERCIAL, "Hexen"},
    {"strife1.wad", MISSION_STRIFE, MODE_COMMERCIAL, "Strife"},
}};

// Null when the mission has no such edition, as with shareware Doom II. It is constexpr so that
// the static_assert checks below can call it too.
constexpr const LevelLimits* FindLimits(int mission, int mode) {
    for (const LevelLimits& row : kLevelLimits) {
        if (row.mission == mission && row.mode == mode) {
            return &row;
        }
    }
    return nullptr;
}

constexpr bool IsLowerCase(std::string_view text) {
    for (char c : text) {
        if (M_LowerAscii(c) != c) {
            return false;
        }
    }
    return true;
}

// Every row names a real mission and a concrete mode (never MODE_ANY).
constexpr bool TablesMatchEnums() {
    for (const LevelLimits& row : kLevelLimits) {
        // These range tests rely on the enumerators running from 0 without gaps and on MODE_ANY
        // staying the last mode.
        if (row.mission < 0 || row.mission >= GD_MISSION_COUNT || row.mode < MODE_SHAREWARE ||
            row.mode >= MODE_ANY || row.episodes < 1 || row.maps < 1) {
            return false;
        }
    }
    for (const IwadInfo& iwad : kIwads) {
        if (iwad.mission < 0 || iwad.mission >= GD_MISSION_COUNT || iwad.mode < MODE_SHAREWARE ||
            iwad.mode >= MODE_ANY) {
            return false;
        }
    }
    return true;
}

// Each IWAD's edition has levels, and file names are lower case and distinct, so the
// case-blind name check and the searches cannot confuse two entries.
constexpr bool IwadTableConsistent() {
    for (std::size_t i = 0; i < kIwads.size(); ++i) {
        // Ties the two tables together: a new IWAD needs a limits row for its mission and mode, or
        // the build stops.
        if (FindLimits(kIwads[i].mission, kIwads[i].mode) == nullptr ||
            !IsLowerCase(kIwads[i].file_name)) {
            return false;
        }
        for (std::size_t j = i + 1; j < kIwads.size(); ++j) {
            if (M_EqualIgnoringCase(kIwads[i].file_name, kIwads[j].file_name)) {
                return false;
            }
        }
    }
    return true;
}

static_assert(std::size(kLevelLimits) == 13);
// Raising GD_MISSION_COUNT for a new mission stops the build here until this line names the new
// last one.
static_assert(MISSION_STRIFE + 1 == GD_MISSION_COUNT);
static_assert(TablesMatchEnums());
static_assert(IwadTableConsistent());

} // namespace

std::span<const IwadInfo, GD_IWAD_COUNT> GD_IwadTable() {
    return kIwads;
}

bool GD_UsesEpisodes(int mission) {
    return mission == MISSION_DOOM || mission == MISSION_CHEX || mission == MISSION_HERETIC;
}

bool GD_IsValidLevel(int mission, int mode, int episode, int map) {
    // Two Heretic levels lie outside the limits table.
    if (mission == MISSION_HERETIC) {
        // The table gives this edition five episodes. Episode 6 is settled here, so its map 4 is
        // refused without a look at the table.
        if (mode == MODE_RETAIL && episode == 6) {
            return map >= 1 && map <= 3;
        }
        if (mode == MODE_REGISTERED && episode == 4) {
            return map == 1;
        }
    }
    const LevelLimits* limits = FindLimits(mission, mode);
    return limits != nullptr && episode >= 1 && episode <= limits->episodes && map >= 1 &&
           map <= limits->maps;
}

// Probes map 1 of each episode until one is refused, so the extra Heretic episodes count: 6 for
// retail and 4 for registered, where the table says 5 and 3.
int GD_EpisodeCount(int mission, int mode) {
    int episode = 1;
    while (GD_IsValidLevel(mission, mode, episode, 1)) {
        ++episode;
    }
    return episode - 1;
}

const char* GD_GameDescription(int mission, int mode) {
    for (const IwadInfo& iwad : kIwads) {
        if (iwad.mission == mission && (mode == MODE_ANY || iwad.mode == mode)) {
            return iwad.description;
        }
    }
    return "Unknown game?";
}

// An edition can have levels but no file: registered Doom has a limits row and no IWAD row, so it
// gives "unknown.wad".
const char* GD_IwadFileName(int mission, int mode) {
    for (const IwadInfo& iwad : kIwads) {
        if (iwad.mission == mission && iwad.mode == mode) {
            return iwad.file_name;
        }
    }
    return "unknown.wad";
}

// Compares the whole text, so a name with a directory in front does not match.
bool GD_IsIwadName(const char* file_name) {
    if (file_name == nullptr) {
        return false;
    }
    for (const IwadInfo& iwad : kIwads) {
        if (M_EqualIgnoringCase(file_name, iwad.file_name)) {
            return true;
        }
    }
    return false;
}
