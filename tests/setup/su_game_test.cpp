// Settling the game: "-game", the program's own name, the "Select game" window, and the
// settings that only some games bind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "config/config.h"
#include "gamedata/gd_mission.h"
#include "setup/su_game.h"
#include "setup/su_startup.h"
#include "tests/setup/su_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/death_test.h"
#include "tests/support/registry_value.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_files.h"

namespace {

using ost_test::FrameText;
using ost_test::ScreenRow;

// A global, because SU_ChooseGame takes a plain function that can carry no state of its own. SetUp
// puts it back to 0, so that one test's count does not reach the next.
int continued = 0;
void Continue() {
    ++continued;
}

// One start of the program and its expected outcome: a command line, the IWAD files that can be
// found, and the game that follows from them.
struct ChoiceCase {
    // Also the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* label;
    // Argument 0 is the program's name; it lies in the test's program directory.
    std::vector<std::string> args;
    // File names only. The files are written empty, so a case can rest on a name being found but
    // not on what an IWAD holds.
    std::vector<const char*> iwads;
    // The mission chosen without asking, or -1 when the window asks.
    int mission;
};

// googletest finds this by argument lookup and prints the label when a case fails. Without it the
// struct would be shown as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.label;
}

// Serves both the table of cases and the single tests below. Only the TEST_P has a parameter, so
// the TEST_F tests must not call GetParam.
class GameChoice : public ost_test::SetupScreenFixture,
                   public ::testing::WithParamInterface<ChoiceCase> {
  protected:
    void SetUp() override {
        SetupScreenFixture::SetUp();
        continued = 0;
    }
    // Empty IWAD files of these names where the search looks, then a fresh start with the
    // command line.
    void Start(const std::vector<const char*>& iwads, std::vector<std::string> args) {
        // The files must be there before the reset below, which makes the program forget its
        // search directories and look afresh.
        for (const char* iwad : iwads) {
            wads.Write(iwad, "");
        }
        // The name becomes a full path beside the program, for example ".../setup". The argument
        // list is taken by value, so the table's own row stays as it was.
        args[0] = ProgramNamed(args[0]);
        ost_test::ResetSetupState(args);
    }

    // Must stay above wad_dir, whose initialiser uses this path. Members are destroyed in reverse
    // order, so the variable is restored before the directory goes.
    ost_test::TempDir wads;
    // Hides the base's member of the same name, which holds DOOMWADDIR at null. This one is built
    // later and destroyed earlier, so the two settings nest properly.
    ost_test::ScopedEnv wad_dir{"DOOMWADDIR", wads.path().c_str()};
};

TEST_P(GameChoice, SettlesTheGameOrAsks) {
    const ChoiceCase& c = GetParam();
    Start(c.iwads, c.args);

    // Either calls Continue before it returns, when the game is settled without the player, or
    // leaves a window open and has not called it yet.
    SU_ChooseGame(Continue);

    if (c.mission >= 0) {
        EXPECT_EQ(continued, 1);
        EXPECT_EQ(SU_GameMission(), c.mission);
        EXPECT_EQ(TS_TopWindow(), nullptr) << "no window is left open";
    } else {
        EXPECT_EQ(continued, 0);
        // The name reads "Doom" even while nothing is chosen, so the name alone cannot tell a
        // choice from none. The empty executable and the untouched count do.
        EXPECT_STREQ(SU_GameName(), "Doom");
        EXPECT_EQ(SU_GameExecutable(), "");
        ASSERT_NE(TS_TopWindow(), nullptr);
    }
}

// The cases go down the order of precedence: the option, then the program's name, then the data
// found, then Doom. "hexen-and-doom" contains two game names and gives Doom, the earlier in the
// table. The upper-case name needs data for two games beside it: the name does not match, so the
// window asks, whereas data for one game would have settled it quietly.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameChoice,
    ::testing::Values(
        ChoiceCase{"GameOptionWinsOverTheName",
                   {"ostrelind-doom-setup", "-game", "hexen"},
                   {},
                   MISSION_HEXEN},
        ChoiceCase{"GameOptionAsLastArgumentCountsAsAbsent",
                   {"ostrelind-strife-setup", "-game"},
                   {},
                   MISSION_STRIFE},
        ChoiceCase{"ProgramNameSelects", {"ostrelind-heretic-setup"}, {}, MISSION_HERETIC},
        ChoiceCase{"FirstGameInTableOrderWins", {"hexen-and-doom"}, {}, MISSION_DOOM},
        ChoiceCase{"NameMatchIsCaseSensitive",
                   {"OSTRELIND-HERETIC-SETUP"},
                   {"heretic.wad", "strife1.wad"},
                   -1},
        ChoiceCase{"TwoGamesWithDataAsk", {"setup"}, {"doom2.wad", "strife1.wad"}, -1},
        ChoiceCase{"OneGameWithDataIsChosen", {"setup"}, {"heretic1.wad"}, MISSION_HERETIC},
        ChoiceCase{"NoDataMeansDoom", {"setup"}, {}, MISSION_DOOM},
        ChoiceCase{"SeveralIwadsOfOneGameDoNotAsk",
                   {"setup"},
                   {"doom2.wad", "tnt.wad", "freedoom1.wad"},
                   MISSION_DOOM}),
    [](const auto& info) { return std::string(info.param.label); });

// The error ends the process, so the program runs as a child here. "Hexen" differs from an
// accepted value by its capital alone, and "quake" is not in the list at all.
TEST(GameChoiceDeath, UnknownGameIsFatalAndCaseMatters) {
    ost_test::TempDir dir;
    for (const char* value : {"Hexen", "quake"}) {
        ost_test::ChildOptions options;
        options.env = {"DISPLAY", "SDL_VIDEODRIVER", "XDG_DATA_HOME=" + dir.File("data")};
        options.dir = dir.path().string();
        const ost_test::ChildResult result =
            ost_test::RunChild({ost_test::ProgramPath(), "-nogui", "-game", value}, options);
        EXPECT_EQ(result.status, ost_test::kFatalStatus) << value;
        // The error itself, with the names that would have done before it.
        EXPECT_EQ(result.err,
                  ost_test::TextMode(std::string("\"-game\" takes one of: doom, heretic, hexen, "
                                                 "strife\nInvalid parameter - '") +
                                     value + "'\n\n"));
    }
}

// Unlike the tests with Continue, this one passes the program's own next step, so the pick leads
// on to the main menu. One file name is in upper case and must still be found.
TEST_F(GameChoice, SelectGameOffersTheGamesWithDataAndThePickedOneOpensItsMenu) {
    Start({"doom2.wad", "STRIFE1.WAD"}, {"setup"});

    SU_ChooseGame(SU_GameChosen);
    SU_ApplyDesktopTitle();
    TS_PaintDesktop();
    EXPECT_EQ(ScreenRow(0).substr(0, 32), " Ostrelind Doom Setup ver 3.1.0 ");
    TsWindow* select = TS_TopWindow();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(FrameText(select), "┌─────────────────────────────┐\n"
                                 "│         Select game         │\n"
                                 "├─────────────────────────────┤\n"
                                 "│ Select a game to configure: │\n"
                                 "│                             │\n"
                                 "│ Doom                        │\n"
                                 "│ Strife                      │\n"
                                 "│                             │\n"
                                 "├─────────────────────────────┤\n"
                                 "│ ESC=Close      ENTER=Select │\n"
                                 "└─────────────────────────────┘");

    // The list starts on Doom, so one Down reaches Strife and Return picks it. Both keys are
    // queued first and the single desktop step below handles them.
    ost_test::PushKey(SDL_SCANCODE_DOWN);
    ost_test::PushKey(SDL_SCANCODE_RETURN);
    TS_DesktopStep();

    EXPECT_EQ(SU_GameMission(), MISSION_STRIFE);
    EXPECT_EQ(SU_GameExecutable(), std::string("ostrelind-strife") + OST_EXECUTABLE_SUFFIX);
    // doom2.wad lies in the same directory, but once Strife is chosen only its own IWAD is listed.
    // The name comes back in lower case although the file was written as STRIFE1.WAD.
    ASSERT_EQ(SU_FoundIwads().size(), 1u);
    EXPECT_STREQ(SU_FoundIwads()[0]->file_name, "strife1.wad");
    EXPECT_EQ(ScreenRow(0).substr(0, 34), " Ostrelind Strife Setup ver 3.1.0 ");
    EXPECT_EQ(TS_WindowCount(), 2) << "the main menu opens over the kept \"Select game\"";
}

TEST_F(GameChoice, EscapeBeforeAPickLeavesNoWindowAndChoosesNothing) {
    Start({"doom.wad", "hexen.wad"}, {"setup"});

    SU_ChooseGame(Continue);
    ost_test::PushKey(SDL_SCANCODE_ESCAPE);
    // The step returns 0 because no window is left. Closing the list is not a choice, so the
    // continuation must not have run.
    EXPECT_EQ(TS_DesktopStep(), 0);
    EXPECT_EQ(continued, 0);
    EXPECT_EQ(TS_WindowCount(), 0);
}

// These tests need only the program's state, so they use the fixture that opens no screen.
class GameSettings : public ost_test::SetupFixture {};

TEST_F(GameSettings, ScreenSizeAndMessagesShareOneVariableUnderTheirGamesNames) {
    struct Case {
        int game;
        const char* screen_name;
        int screen_default;
        const char* message_name;
    };
    // The first number is the place in su_games: 0 Doom, 2 Hexen, 3 Strife. Strife has no name for
    // the message setting here, so that half is skipped for it.
    for (const Case& c :
         {Case{0, "screenblocks", 9, "show_messages"}, Case{2, "screenblocks", 9, "messageson"},
          Case{3, "screensize", 10, nullptr}}) {
        // Unbinds what the round before bound. Otherwise a name could still reach the variable
        // through the previous game's binding.
        ost_test::ResetSetupState({Program()});
        SU_UseGame(&su_games[c.game]);
        // As start-up does, so that Hexen's save directory is made in the test's tree.
        CFG_SetConfigDir(nullptr);
        SU_RegisterGameSettings();
        EXPECT_EQ(su_game_settings.screensize, c.screen_default) << c.screen_name;
        EXPECT_TRUE(CFG_SetFromText(c.screen_name, "5"));
        EXPECT_EQ(su_game_settings.screensize, 5);
        if (c.message_name != nullptr) {
            EXPECT_TRUE(CFG_SetFromText(c.message_name, "0"));
            EXPECT_EQ(su_game_settings.show_messages, 0) << c.message_name;
        }
    }
}

TEST_F(GameSettings, HexenSaveDirectoryFollowsSavedir) {
    const std::string wanted = (data_dir.path() / "my saves").string();
    // The option has to be in the argument list before the settings are registered, because the
    // save directory is worked out then.
    ost_test::ResetSetupState({Program(), "-savedir", wanted});
    SU_UseGame(&su_games[2]);
    CFG_SetConfigDir(nullptr);
    SU_RegisterGameSettings();
    // The separator is added to the given path, and the directory is made during registration.
    EXPECT_EQ(su_game_settings.savedir, wanted + OST_DIR_SEPARATOR);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
}

TEST_F(GameSettings, HexenSaveDirectoryIsHexndataBesideTheProgram) {
    // The program lies in a directory of the test's own, which the configuration is put in.
    ost_test::ResetSetupState({work_dir.File("ostrelind-setup")});
    SU_UseGame(&su_games[2]);
    // The program's directory comes from argument 0, which the reset above recorded, so the reset
    // has to come first.
    CFG_SetConfigDir(M_ProgramDir().c_str());
    SU_RegisterGameSettings();
    // A relative name is stored here, not the full path below the program's directory.
    EXPECT_EQ(su_game_settings.savedir, std::string("hexndata") + OST_DIR_SEPARATOR);
}

// The BFG Edition's instruments are offered once the sound settings are bound, and a choice
// saved in the file still wins.
TEST_F(GameSettings, GusPatchOfferTakesEffectUnlessTheFileSaysOtherwise) {
    // Steam in the test's tree: found through HOME (Steam's own link to its root) on Linux,
    // through the registry on Windows.
    const std::filesystem::path steam = home_dir.path() / (OST_WINDOWS ? "Steam" : ".steam/steam");
#if defined(_WIN32)
    ost_test::RegistryValue registered("Software\\Wow6432Node\\Valve\\Steam", "InstallPath",
                                       steam.string());
#endif
    const std::string instruments = (steam / "steamapps" / "common" / "DOOM 3 BFG Edition" /
                                     "base" / "classicmusic" / "instruments")
                                        .string();
    std::filesystem::create_directories(instruments);
    // An empty file is enough for the offer; nothing here depends on what a patch contains.
    std::ofstream(std::filesystem::path(instruments) / "ACBASS.PAT").close();
    // SetUp reset the search before this tree existed. Resetting again makes sure that no earlier
    // result hides the new directories.
    GD_ResetSearchDirectoriesForTests();
    SU_UseGame(&su_games[0]);
    SU_LoadGameSettings();
    EXPECT_EQ(su_sound.gus_patch_path, instruments);

    ost_test::ResetSetupState({Program()});
    // Written after the reset and before the load that reads it. The instruments directory is
    // still in place, so the offer competes with the saved path and must lose.
    data_dir.Write("ostrelind-doom/ostrelind-doom.cfg", "gus_patch_path \"/my/patches\"\n");
    SU_UseGame(&su_games[0]);
    SU_LoadGameSettings();
    EXPECT_EQ(su_sound.gus_patch_path, "/my/patches");
}

} // namespace
