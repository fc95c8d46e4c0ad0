// Starting the game on Linux: a game file that is there but cannot run, and one that passes the
// look before the launch and still fails to start.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "setup/su_game.h"
#include "setup/su_launch.h"
#include "setup/su_startup.h"
#include "tests/setup/su_fixture.h"
#include "tests/setup/su_launch_fixture.h"
#include "tests/support/death_test.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// Points the launch at a bin directory inside the test's own work directory. SetUp leaves that
// directory empty, so each test decides what lies at the path in game before it starts a launch.
class GameFile : public ost_test::SetupScreenFixture {
  protected:
    void SetUp() override {
        SetupScreenFixture::SetUp();
        SU_UseGame(&su_games[0]);
        SU_LoadGameSettings();
        fs::create_directory(bin);
        SU_SetGameDirectoryForTests(bin.string());
    }

    // Declared before game, which is built from it: members are initialised in the order of their
    // declaration.
    const fs::path bin = work_dir.path() / "bin";
    const std::string game = (bin / "ostrelind-doom").string();
};

// Root passes permission checks but still needs an execute bit, so these hold for every user.
TEST_F(GameFile, ThatCannotRunIsNamedWithTheReason) {
    struct Case {
        const char* label;
        void (*make)(const ost_test::TempDir& dir, const std::string& path);
        const char* reason;
    };
    constexpr Case kCases[] = {
        {"NotExecutable",
         [](const ost_test::TempDir& dir, const std::string& path) {
             dir.Write("bin/ostrelind-doom", "#!/bin/sh\nexit 0\n");
             // Sets the mode outright, so the file has no execute bit whatever the umask is.
             chmod(path.c_str(), 0644);
         },
         "Permission denied"},
        {"Directory",
         [](const ost_test::TempDir&, const std::string& path) { fs::create_directory(path); },
         "Is a directory"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        // The first case leaves a plain file at this path, and create_directory in the second
        // would fail on it.
        fs::remove_all(game);
        c.make(work_dir, game);
        {
            // Held for the launch alone, so the checks below and the normal end of the test
            // program are outside the guard.
            const ost_test::MustStay stay;
            SU_LaunchGame(nullptr, nullptr);
        }
        ASSERT_NE(TS_TopWindow(), nullptr);
        EXPECT_EQ(TS_TopWindow()->title, "Error");
        EXPECT_EQ(ost_test::BoxWords(),
                  "Error Failed to start " + game + ": " + c.reason + " ESC=Close");
        // Closes this case's box, so the next case cannot pass by reading an old one.
        TS_DismissWindow(TS_TopWindow());
    }
    EXPECT_TRUE(fs::is_empty(temp_dir.path()));
}

// A game whose interpreter is missing looks runnable and fails only when it is started.
class GameThatFailsToStart : public GameFile {
  protected:
    void SetUp() override {
        GameFile::SetUp();
        work_dir.Write("bin/ostrelind-doom", "#!/nonexistent/interpreter\n");
        // With the execute bit set, the file passes a permission check. Starting it still gives
        // "No such file or directory", because the system reports the missing interpreter with the
        // same error as a missing file.
        chmod(game.c_str(), 0755);
    }
};

TEST_F(GameThatFailsToStart, EndsTheLaunchWithItsReasonAndAFailureStatus) {
    // The launch runs in a child process, whose memory is lost when it exits. The files it wrote
    // or removed are on the shared disk, so the two checks below can look at them from here.
    EXPECT_EXIT(SU_LaunchGame(nullptr, nullptr), ::testing::ExitedWithCode(1),
                ost_test::StderrIs("Failed to start " + game + ": No such file or directory\n"));
    EXPECT_TRUE(fs::exists(ConfigFile("default.cfg"))) << "saved before the screen closed";
    EXPECT_TRUE(fs::is_empty(temp_dir.path())) << "the response file's directory is gone";
}

TEST_F(GameThatFailsToStart, TestRunShowsTheReasonAndComesBack) {
    TsWindow* settings = TS_OpenWindow("Mouse configuration");
    TS_PlaceAction(settings, TS_ACTION_CENTRE, SU_NewTestAction());
    // The key goes straight to the window and sets off the test action, so the launch has already
    // failed and returned when the next line runs.
    EXPECT_EQ(TS_WindowInput(settings, 't'), 1);
    ASSERT_NE(TS_TopWindow(), settings);
    EXPECT_EQ(TS_TopWindow()->title, "Error");
    EXPECT_EQ(ost_test::BoxWords(),
              "Error Failed to start " + game + ": No such file or directory ESC=Close");
    EXPECT_TRUE(fs::is_empty(temp_dir.path())) << "the temporary settings are gone";
    TS_DismissWindow(TS_TopWindow());
    // The settings window is on top again after one dismissal, so the failed run left no other
    // window above it.
    EXPECT_EQ(TS_TopWindow(), settings);
}

} // namespace
