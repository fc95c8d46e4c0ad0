// Running the game: the response file, the stand-in game beside the program, the main menu's
// launch and the "Test" action.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/m_argv.h"
#include "common/platform.h"
#include "config/config.h"
#include "setup/su_game.h"
#include "setup/su_launch.h"
#include "setup/su_mainmenu.h"
#include "setup/su_mouse.h"
#include "setup/su_netjoin.h"
#include "setup/su_netstart.h"
#include "setup/su_startup.h"
#include "tests/setup/su_fixture.h"
#include "tests/setup/su_launch_fixture.h"
#include "tests/setup/su_net_fixture.h"
#include "tests/support/death_test.h"
#include "tests/support/screen_harness.h"
#include "tests/support/stand_in_game.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

using ost_test::StandInGame;

class Launch : public ost_test::SetupFixture {};

TEST_F(Launch, ForwardsOwnArgumentsOneALineQuotingWhiteSpace) {
    ost_test::ResetSetupState(
        {Program(), "-iwad", "my doom2.wad", "-warp", "1", "", "tab\there", "new\nline"});
    SU_UseGame(&su_games[0]);
    StandInGame game("ostrelind-doom");

    std::unique_ptr<SuLaunch> launch = SU_BeginLaunch();
    SU_ForwardOwnArgs(launch.get());
    EXPECT_EQ(SU_FinishLaunch(std::move(launch)), 0);

    // Read back line by line, the argument holding a line feed spans two lines.
    EXPECT_EQ(game.ResponseLines(),
              (std::vector<std::string>{"-iwad", "\"my doom2.wad\"", "-warp", "1", "",
                                        "\"tab\there\"", "\"new", "line\""}));
    const fs::path response = game.ResponsePath();
    EXPECT_EQ(response.filename(), "ostrelin.rsp");
    EXPECT_EQ(response.parent_path().parent_path(), temp_dir.path())
        << "a private directory under TEMP";
    EXPECT_FALSE(fs::exists(response.parent_path())) << "the launch leaves nothing behind";
}

TEST_F(Launch, ReportsTheGamesStatusOrMinusOneWhenItCannotStart) {
    SU_UseGame(&su_games[1]);
    {
        StandInGame game("ostrelind-heretic");
        ost_test::ScopedEnv status("OST_STAND_IN_STATUS", "3");
        EXPECT_EQ(SU_FinishLaunch(SU_BeginLaunch()), 3);
    }
    {
        StandInGame game("ostrelind-doom");
        EXPECT_EQ(SU_FinishLaunch(SU_BeginLaunch()), -1) << "no ostrelind-heretic there";
    }
    EXPECT_TRUE(fs::is_empty(temp_dir.path()));
}

// A response file cut short by a full disk must not start the game with part of its arguments.
TEST_F(Launch, ResponseFileThatCannotBeWrittenWhollyStartsNoGame) {
    SU_UseGame(&su_games[0]);
    StandInGame game("ostrelind-doom");
    std::unique_ptr<SuLaunch> launch = SU_BeginLaunch();
    const fs::path response = launch->path;
    std::fclose(launch->stream);
    // A full disk where the system has a device for one; elsewhere a stream that takes no writes.
    launch->stream =
        OST_WINDOWS ? std::fopen(response.string().c_str(), "r") : std::fopen("/dev/full", "w");
    ASSERT_NE(launch->stream, nullptr);
    SU_WriteLaunchArg(launch.get(), "-warp");
    testing::internal::CaptureStderr();
    EXPECT_EQ(SU_FinishLaunch(std::move(launch)), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error writing response file\n");
    EXPECT_FALSE(fs::exists(game.record)) << "the game ran";
    EXPECT_FALSE(fs::exists(response.parent_path()));
}

TEST_F(Launch, GameIsLookedForBesideTheProgram) {
    SU_UseGame(&su_games[0]);
    const std::string executable = SU_GameExecutable();
    EXPECT_EQ(executable, std::string("ostrelind-doom") + OST_EXECUTABLE_SUFFIX);
    // The test program's own directory holds no game.
    EXPECT_EQ(SU_RunGameProcess(executable.c_str(), "@nothing"), -1);
    StandInGame game("ostrelind-doom");
    EXPECT_EQ(SU_RunGameProcess(executable.c_str(), "@nothing"), 0);
    EXPECT_EQ(game.Recorded("arg"), std::vector<std::string>{"@nothing"});
}

TEST_F(Launch, ResponseFileThatCannotBeMadeEndsTheProgram) {
    ost_test::ScopedEnv temp("TEMP", temp_dir.File("missing").c_str());
    EXPECT_EXIT(SU_BeginLaunch(), ::testing::ExitedWithCode(ost_test::kFatalStatus),
                "^Error opening response file\n$");
}

TEST_F(Launch, ShellOpenIsThePlatformsAnswer) {
    static std::string opened;
    PL_SetShellOpenHook([](const char* target) {
        opened = target;
        return 0;
    });
    EXPECT_EQ(SU_ShellOpen("/music packs"), 0);
    EXPECT_EQ(opened, "/music packs");
    PL_SetShellOpenHook(nullptr);
}

class LaunchWithScreen : public ost_test::SetupScreenFixture {};

// The game's status does not matter, and both files are on disk before the game starts.
TEST_F(LaunchWithScreen, MainMenuLaunchSavesRunsAndExitsWithZero) {
    ost_test::ResetSetupState({Program(), "-warp", "1"});
    SU_UseGame(&su_games[3]);
    SU_LoadGameSettings();
    StandInGame game("ostrelind-strife");
    const std::string vanilla = ConfigFile("strife.cfg");
    const std::string extended = ConfigFile("ostrelind-strife.cfg");
    ost_test::ScopedEnv watch("OST_STAND_IN_WATCH",
                              (vanilla + OST_PATH_LIST_SEPARATOR + extended).c_str());
    ost_test::ScopedEnv status("OST_STAND_IN_STATUS", "3");

    EXPECT_EXIT(SU_LaunchGame(nullptr, nullptr), ::testing::ExitedWithCode(0), "");

    EXPECT_EQ(game.ResponseLines(), (std::vector<std::string>{"-warp", "1"}));
    EXPECT_EQ(game.Recorded("exists"), (std::vector<std::string>{vanilla, extended}));
    EXPECT_FALSE(fs::exists(fs::path(game.ResponsePath()).parent_path()));
}

// With the screen already closed, a file that cannot be saved is told on standard error, and
// the game starts all the same.
TEST_F(LaunchWithScreen, AFailedSaveIsToldAndTheGameStillStarts) {
    ost_test::ResetSetupState({Program(), "-warp", "1"});
    SU_UseGame(&su_games[3]);
    SU_LoadGameSettings();
    StandInGame game("ostrelind-strife");
    const std::string vanilla = ConfigFile("strife.cfg");

    // The directory is made inside the statement: where a death test's child repeats the test
    // (Windows), the settings must have been read before it is there, as they were here.
    EXPECT_EXIT(
        {
            fs::create_directories(vanilla);
            SU_LaunchGame(nullptr, nullptr);
        },
        ::testing::ExitedWithCode(0),
        ost_test::StderrIs("Failed to save settings to " + vanilla + ": Is a directory\n"));

    EXPECT_EQ(game.ResponseLines(), (std::vector<std::string>{"-warp", "1"}));
    EXPECT_TRUE(fs::is_directory(vanilla));
}

TEST_F(LaunchWithScreen, TestRunUsesTemporaryCopiesAndComesBack) {
    SU_UseGame(&su_games[0]);
    SU_LoadGameSettings();
    CFG_SaveAll();
    const std::string vanilla = ost_test::ReadFile(ConfigFile("default.cfg"));
    const std::string extended = ost_test::ReadFile(ConfigFile("ostrelind-doom.cfg"));
    su_mouse.mouse_sensitivity = 9;
    StandInGame game("ostrelind-doom");
    ost_test::ScopedEnv status("OST_STAND_IN_STATUS", "7");

    TsWindow* settings = TS_OpenWindow("Keyboard configuration");
    TS_PlaceAction(settings, TS_ACTION_CENTRE, SU_NewTestAction());
    TS_PaintDesktop();
    EXPECT_NE(ost_test::ScreenRect(0, 0, 80, 25).find(" T=Test "), std::string::npos)
        << ost_test::ScreenRect(0, 0, 80, 25);
    // Given to the window directly, so that no repaint follows and the last frame painted
    // stays readable.
    EXPECT_EQ(TS_WindowInput(settings, 't'), 1);

    const fs::path directory = fs::path(game.ResponsePath()).parent_path();
    EXPECT_EQ(directory.parent_path(), temp_dir.path());
    const std::string tmp = (directory / "tmp.cfg").string();
    const std::string extratmp = (directory / "extratmp.cfg").string();
    EXPECT_EQ(game.ResponseLines(),
              (std::vector<std::string>{"-testcontrols", "-config \"" + tmp + "\"",
                                        "-extraconfig \"" + extratmp + "\""}));
    EXPECT_EQ(game.Recorded("file"),
              (std::vector<std::string>{"extratmp.cfg", "ostrelin.rsp", "tmp.cfg"}));
    EXPECT_FALSE(fs::exists(directory));
    EXPECT_EQ(ost_test::ReadFile(ConfigFile("default.cfg")), vanilla);
    EXPECT_EQ(ost_test::ReadFile(ConfigFile("ostrelind-doom.cfg")), extended);

    // The notice was painted before the game ran and is gone again afterwards.
    const std::string notice = ost_test::ScreenRect(0, 0, 80, 25);
    EXPECT_NE(notice.find("Starting Doom to test the"), std::string::npos) << notice;
    EXPECT_NE(notice.find("settings.  Please wait."), std::string::npos);
    EXPECT_EQ(TS_TopWindow(), settings);
}

// Every way of starting the game, from its own window as a player starts it.
struct NoGameCase {
    const char* label;
    // Opens the window that starts the game and starts it.
    void (*start)();
    const char* window;
    // Whether the settings were saved before the game was looked for.
    bool saves;
};

void PrintTo(const NoGameCase& c, std::ostream* out) {
    *out << c.label;
}

class LaunchWithoutGame : public ost_test::NetWindows,
                          public ::testing::WithParamInterface<NoGameCase> {
  public:
    using NetWindows::ClickOn;
    using NetWindows::Type;
};

// With no game to start, a launch keeps the program and its screen and says which file it
// looked for and why it cannot start it; nothing of the launch is left behind.
TEST_P(LaunchWithoutGame, SaysWhyAndStaysInTheProgram) {
    const NoGameCase& c = GetParam();
    UseGame(ost_test::DOOM, {"doom.wad"});
    su_game_options.connect_address = "127.0.0.1";
    const fs::path empty = work_dir.path() / "bin";
    fs::create_directory(empty);
    SU_SetGameDirectoryForTests(empty.string());
    const std::string path = (empty / SU_GameExecutable()).string();

    {
        const ost_test::MustStay stay;
        c.start();
    }

    ASSERT_TRUE(TS_ScreenIsOpen());
    ASSERT_NE(TS_TopWindow(), nullptr);
    EXPECT_EQ(TS_TopWindow()->title, "Error");
    const char* reason = OST_WINDOWS ? "File not found" : "No such file or directory";
    EXPECT_NE(ost_test::BoxWords().find("Failed to start " + path + ": " + reason),
              std::string::npos)
        << ost_test::BoxWords();
    EXPECT_EQ(fs::exists(ConfigFile("default.cfg")), c.saves);
    EXPECT_EQ(fs::exists(ConfigFile("ostrelind-doom.cfg")), c.saves);
    // Nothing but the IWAD directory (where the system puts it there): no launch directory.
    std::vector<std::string> left = ost_test::EntryNames(temp_dir.path());
    std::erase(left, wads.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{});

    Type({SDL_SCANCODE_ESCAPE});
    ASSERT_NE(TS_TopWindow(), nullptr);
    EXPECT_EQ(TS_TopWindow()->title, c.window);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, LaunchWithoutGame,
    ::testing::Values(NoGameCase{"MainMenu",
                                 [] {
                                     SU_OpenMainMenu();
                                     LaunchWithoutGame::ClickOn("Save parameters and launch DOOM");
                                 },
                                 "Main Menu", true},
                      NoGameCase{"LevelWarp",
                                 [] {
                                     SU_WarpSetupWindow(nullptr, nullptr);
                                     LaunchWithoutGame::Type({SDL_SCANCODE_F10});
                                 },
                                 "Level Warp", true},
                      NoGameCase{"NetworkStart",
                                 [] {
                                     SU_ServerSetupWindow(nullptr, nullptr);
                                     LaunchWithoutGame::Type({SDL_SCANCODE_F10});
                                 },
                                 "Start multiplayer game", true},
                      NoGameCase{"Join",
                                 [] {
                                     SU_JoinSetupWindow(nullptr, nullptr);
                                     LaunchWithoutGame::Type({SDL_SCANCODE_F10});
                                 },
                                 "Join multiplayer game", true},
                      NoGameCase{"TestAction",
                                 [] {
                                     TsWindow* window = TS_OpenWindow("Keyboard configuration");
                                     TS_PlaceAction(window, TS_ACTION_CENTRE, SU_NewTestAction());
                                     LaunchWithoutGame::Type({SDL_SCANCODE_T});
                                 },
                                 "Keyboard configuration", false}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
