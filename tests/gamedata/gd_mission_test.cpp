/*
 * Checks the lookups for missions, game modes and IWAD files against expected answers written out
 * by hand. Most tests walk a table whose rows hold the arguments and the wanted result, so a new
 * case is usually just a new row. Pairs and names that match nothing are tested as well, since the
 * lookups answer them with false, zero or a fallback string. The tests share no mutable state and
 * can run in any order.
 */
#include "gamedata/gd_mission.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// One level query with its wanted answer. Mission and mode are plain ints so that rows can also
// hold numbers such as 9 and -1.
struct LevelCase {
    int mission;
    int mode;
    int episode;
    int map;
    bool valid;
};

// Rows mostly sit on both sides of a limit: Heretic retail accepts E6M3 but refuses E6M4 and E6M0.
// The extra levels depend on the mode, so E4M1 is valid for registered Heretic and invalid for
// shareware. Commercial rows stay in episode 1 and let the map number run on, up to 60 for Hexen.
constexpr LevelCase kLevelCases[] = {
    // The Heretic levels beyond the limits table, and their neighbours.
    {MISSION_HERETIC, MODE_RETAIL, 6, 1, true},
    {MISSION_HERETIC, MODE_RETAIL, 6, 3, true},
    {MISSION_HERETIC, MODE_RETAIL, 6, 4, false},
    {MISSION_HERETIC, MODE_RETAIL, 6, 0, false},
    {MISSION_HERETIC, MODE_RETAIL, 5, 9, true},
    {MISSION_HERETIC, MODE_RETAIL, 7, 1, false},
    {MISSION_HERETIC, MODE_REGISTERED, 4, 1, true},
    {MISSION_HERETIC, MODE_REGISTERED, 4, 2, false},
    {MISSION_HERETIC, MODE_REGISTERED, 3, 9, true},
    {MISSION_HERETIC, MODE_REGISTERED, 6, 1, false},
    {MISSION_HERETIC, MODE_SHAREWARE, 4, 1, false},
    {MISSION_HERETIC, MODE_SHAREWARE, 1, 9, true},
    // Episode and map limits of the table rows.
    {MISSION_DOOM, MODE_RETAIL, 4, 9, true},
    {MISSION_DOOM, MODE_RETAIL, 4, 10, false},
    {MISSION_DOOM, MODE_RETAIL, 5, 1, false},
    {MISSION_DOOM, MODE_REGISTERED, 4, 1, false},
    {MISSION_DOOM, MODE_REGISTERED, 3, 9, true},
    {MISSION_DOOM, MODE_SHAREWARE, 2, 1, false},
    {MISSION_DOOM, MODE_SHAREWARE, 1, 0, false},
    {MISSION_DOOM, MODE_SHAREWARE, 0, 1, false},
    {MISSION_CHEX, MODE_RETAIL, 1, 5, true},
    {MISSION_CHEX, MODE_RETAIL, 1, 6, false},
    {MISSION_DOOM2, MODE_COMMERCIAL, 1, 32, true},
    {MISSION_DOOM2, MODE_COMMERCIAL, 1, 33, false},
    {MISSION_HACX, MODE_COMMERCIAL, 1, 32, true},
    {MISSION_HEXEN, MODE_COMMERCIAL, 1, 60, true},
    {MISSION_HEXEN, MODE_COMMERCIAL, 1, 61, false},
    {MISSION_STRIFE, MODE_COMMERCIAL, 1, 34, true},
    {MISSION_STRIFE, MODE_COMMERCIAL, 1, 35, false},
    // Pairs without a row.
    {MISSION_DOOM2, MODE_RETAIL, 1, 1, false},
    {MISSION_DOOM, MODE_COMMERCIAL, 1, 1, false},
    {MISSION_DOOM, MODE_ANY, 1, 1, false},
    {MISSION_HERETIC, MODE_ANY, 6, 1, false},
    {9, MODE_COMMERCIAL, 1, 1, false},
    {-1, MODE_RETAIL, 1, 1, false},
};

TEST(GdMissionTest, ValidLevels) {
    for (const LevelCase& c : kLevelCases) {
        // EXPECT lets the loop go on after a mismatch, so one run reports each wrong row; the
        // streamed values tell which row it was.
        EXPECT_EQ(GD_IsValidLevel(c.mission, c.mode, c.episode, c.map), c.valid)
            << "mission " << c.mission << " mode " << c.mode << " E" << c.episode << "M" << c.map;
    }
}

// These counts have to agree with the level limits above: retail Heretic counts 6, just as E6M1 is
// valid and E7M1 is not. A pair without a row gives 0, while the commercial games give 1.
TEST(GdMissionTest, EpisodeCounts) {
    struct Case {
        int mission;
        int mode;
        int episodes;
    };
    constexpr Case kCases[] = {
        {MISSION_DOOM, MODE_SHAREWARE, 1},
        {MISSION_DOOM, MODE_REGISTERED, 3},
        {MISSION_DOOM, MODE_RETAIL, 4},
        {MISSION_CHEX, MODE_RETAIL, 1},
        {MISSION_DOOM2, MODE_COMMERCIAL, 1},
        {MISSION_TNT, MODE_COMMERCIAL, 1},
        {MISSION_PLUTONIA, MODE_COMMERCIAL, 1},
        {MISSION_HACX, MODE_COMMERCIAL, 1},
        {MISSION_HEXEN, MODE_COMMERCIAL, 1},
        {MISSION_STRIFE, MODE_COMMERCIAL, 1},
        // The extra Heretic levels add an episode each.
        {MISSION_HERETIC, MODE_SHAREWARE, 1},
        {MISSION_HERETIC, MODE_REGISTERED, 4},
        {MISSION_HERETIC, MODE_RETAIL, 6},
        {MISSION_DOOM2, MODE_RETAIL, 0},
        {MISSION_DOOM, MODE_ANY, 0},
        {MISSION_HERETIC, MODE_ANY, 0},
        {MISSION_CHEX, MODE_SHAREWARE, 0},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(GD_EpisodeCount(c.mission, c.mode), c.episodes)
            << "mission " << c.mission << " mode " << c.mode;
    }
}

TEST(GdMissionTest, EpisodeNaming) {
    // Runs from -1 up to and including GD_MISSION_COUNT, so the numbers just outside the range are
    // asked too and must give false.
    for (int mission = -1; mission <= GD_MISSION_COUNT; ++mission) {
        bool expected =
            mission == MISSION_DOOM || mission == MISSION_CHEX || mission == MISSION_HERETIC;
        // Doom II is expected to be false here although its episode count is 1, so the count
        // cannot stand in for this query.
        EXPECT_EQ(GD_UsesEpisodes(mission), expected) << "mission " << mission;
    }
}

TEST(GdMissionTest, DescriptionsAndFileNames) {
    struct Case {
        int mission;
        int mode;
        const char* description;
        const char* file_name;
    };
    // Registered Doom has three episodes in the counts above but gets the fallback strings here,
    // so a pair with level limits need not have a description or a file name.
    constexpr Case kCases[] = {
        // MODE_ANY takes the first entry of the mission; the file name wants an exact mode.
        {MISSION_DOOM2, MODE_ANY, "Doom II", "unknown.wad"},
        {MISSION_DOOM, MODE_ANY, "Doom", "unknown.wad"},
        {MISSION_HERETIC, MODE_ANY, "Heretic", "unknown.wad"},
        {MISSION_DOOM2, MODE_COMMERCIAL, "Doom II", "doom2.wad"},
        {MISSION_DOOM, MODE_RETAIL, "Doom", "doom.wad"},
        {MISSION_DOOM, MODE_SHAREWARE, "Doom Shareware", "doom1.wad"},
        {MISSION_DOOM, MODE_REGISTERED, "Unknown game?", "unknown.wad"},
        {MISSION_HERETIC, MODE_SHAREWARE, "Heretic Shareware", "heretic1.wad"},
        {MISSION_STRIFE, MODE_COMMERCIAL, "Strife", "strife1.wad"},
        {MISSION_CHEX, MODE_RETAIL, "Chex Quest", "chex.wad"},
        {MISSION_HACX, MODE_RETAIL, "Unknown game?", "unknown.wad"},
        {GD_MISSION_COUNT, MODE_ANY, "Unknown game?", "unknown.wad"},
        {-1, MODE_COMMERCIAL, "Unknown game?", "unknown.wad"},
    };
    for (const Case& c : kCases) {
        // STREQ compares the characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(GD_GameDescription(c.mission, c.mode), c.description)
            << "mission " << c.mission << " mode " << c.mode;
        EXPECT_STREQ(GD_IwadFileName(c.mission, c.mode), c.file_name)
            << "mission " << c.mission << " mode " << c.mode;
    }
}

TEST(GdMissionTest, IwadTableOrder) {
    constexpr const char* kOrder[] = {
        "doom2.wad",  "plutonia.wad", "tnt.wad",      "doom.wad",      "doom1.wad",
        "doom2f.wad", "chex.wad",     "hacx.wad",     "freedoom2.wad", "freedoom1.wad",
        "freedm.wad", "heretic.wad",  "heretic1.wad", "hexen.wad",     "strife1.wad",
    };
    auto table = GD_IwadTable();
    // Must be an ASSERT: the loop below indexes kOrder by the table's size and would read past its
    // end if the table were longer.
    ASSERT_EQ(table.size(), std::size(kOrder));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(table[i].file_name, kOrder[i]) << "entry " << i;
    }
    // Entry 5 is doom2f.wad, which shares its mission with doom2.wad but has its own description.
    EXPECT_EQ(table[5].mission, MISSION_DOOM2);
    EXPECT_STREQ(table[5].description, "Doom II: L'Enfer sur Terre");
    EXPECT_EQ(table[9].mode, MODE_RETAIL);
}

TEST(GdMissionTest, IwadNames) {
    for (const IwadInfo& iwad : GD_IwadTable()) {
        std::string upper = iwad.file_name;
        for (char& c : upper) {
            // The cast to unsigned char is needed because toupper is undefined for negative values
            // other than EOF.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        EXPECT_TRUE(GD_IsIwadName(iwad.file_name)) << iwad.file_name;
        EXPECT_TRUE(GD_IsIwadName(upper.c_str())) << upper;
    }
    EXPECT_TRUE(GD_IsIwadName("Doom2.Wad"));
    // Only a whole bare name matches: a missing letter, a trailing space, a prefix or a directory
    // in front each make it fail. The fallback "unknown.wad" is refused too.
    for (const char* name : {"doom3.wad", "doom2.wa", "doom2.wad ", "xdoom2.wad", "doom2",
                             "/games/doom2.wad", "", "unknown.wad"}) {
        EXPECT_FALSE(GD_IsIwadName(name)) << '"' << name << '"';
    }
    EXPECT_FALSE(GD_IsIwadName(nullptr));
}

} // namespace
