// The player's name and chat macros: start-up defaults, and what the files may change.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "setup/su_game.h"
#include "setup/su_netplayer.h"
#include "setup/su_startup.h"
#include "tests/setup/su_fixture.h"

namespace {

// Splits "Adjective Noun" and checks both words against the lists.
void ExpectInventedName(const std::string& name) {
    // The split is at the first space, so a name with a second space leaves it inside the noun and
    // fails the noun lookup.
    const std::size_t space = name.find(' ');
    // A failed ASSERT returns from this helper alone; it keeps npos out of the substr calls below,
    // while the calling test runs on.
    ASSERT_NE(space, std::string::npos) << name;
    const std::string adjective = name.substr(0, space);
    const std::string noun = name.substr(space + 1);
    // Building a set of std::string makes the lookup compare whole words by their text, so a
    // fragment of a listed adjective does not pass.
    EXPECT_TRUE(std::set<std::string>(std::begin(su_name_adjectives), std::end(su_name_adjectives))
                    .count(adjective))
        << name;
    EXPECT_TRUE(
        std::set<std::string>(std::begin(su_name_nouns), std::end(su_name_nouns)).count(noun))
        << name;
}

class NetPlayer : public ost_test::SetupFixture {};

TEST_F(NetPlayer, FirstRunInventsANameAndWritesTheStockMacros) {
    SU_UseGame(&su_games[0]);
    SU_LoadGameSettings();
    ExpectInventedName(su_netplayer.player_name);
    for (int i = 0; i < SU_NUM_CHAT_MACROS; ++i) {
        EXPECT_EQ(su_netplayer.chat_macros[i], su_stock_macros[i]);
    }
    // The invented name varies, so the expected line is built from the value in memory. The
    // padding between key and quote is part of the match.
    CFG_SaveAll();
    EXPECT_NE(ost_test::ReadFile(ConfigFile("ostrelind-doom.cfg"))
                  .find("player_name                   \"" + su_netplayer.player_name + "\"\n"),
              std::string::npos);
}

TEST_F(NetPlayer, FilesReplaceTheDefaultsOneByOne) {
    // The two settings sit in different files, the macro in the game's own and the name in the
    // program's, so both must be read.
    data_dir.Write("ostrelind-doom/heretic.cfg", "chatmacro3                    \"Need ammo\"\n");
    data_dir.Write("ostrelind-doom/ostrelind-heretic.cfg", "player_name \"Corvus\"\n");
    SU_UseGame(&su_games[1]);
    SU_LoadGameSettings();
    EXPECT_EQ(su_netplayer.player_name, "Corvus");
    // chatmacro3 fills index 3 with no shift; the other slots are absent from the files and must
    // hold their stock text.
    for (int i = 0; i < SU_NUM_CHAT_MACROS; ++i) {
        EXPECT_EQ(su_netplayer.chat_macros[i], i == 3 ? "Need ammo" : su_stock_macros[i]) << i;
    }
}

TEST_F(NetPlayer, DefaultsOnlyFillWhatIsUnset) {
    // Both values are set before the fill functions run, which must therefore leave them alone.
    // Slot 6, next to the kept one, shows that the fill did run.
    su_netplayer.player_name = "Kept";
    su_netplayer.chat_macros[7] = "Mine";
    SU_FillStockMacros();
    SU_EnsurePlayerName();
    EXPECT_EQ(su_netplayer.player_name, "Kept");
    EXPECT_EQ(su_netplayer.chat_macros[7], "Mine");
    EXPECT_EQ(su_netplayer.chat_macros[6], "Next time, scumbag...");
}

TEST(NetPlayerNames, InventedNamesAreAnAdjectiveAndANoun) {
    // The sizes are pinned, so adding or removing a word means changing this test too.
    EXPECT_EQ(std::size(su_name_adjectives), 41u);
    EXPECT_EQ(std::size(su_name_nouns), 25u);
    ExpectInventedName(SU_InventPlayerName());
}

} // namespace
