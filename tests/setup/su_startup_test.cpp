// Start-up up to the desktop loop: the screen with the program's palette and title, and the
// ways it ends before a window shows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "setup/su_display.h"
#include "setup/su_game.h"
#include "setup/su_startup.h"
#include "tests/setup/su_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/screen_harness.h"

namespace {

class Startup : public ost_test::SetupFixture {
  protected:
    void TearDown() override {
        ost_test::DismissAllWindows();
        TS_CloseScreen();
        TS_RestoreDefaultPalette();
        TS_ChangeDesktopTitle("");
        SetupFixture::TearDown();
    }
};

TEST_F(Startup, ProgramNamedForAGameShowsItsTitleFromTheFirstFrame) {
    ost_test::ResetSetupState({ProgramNamed("ostrelind-heretic-setup")});
    SU_ChooseGame(SU_GameChosen);
    SU_ApplyVideoDriver();
    SU_OpenSetupScreen();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    EXPECT_STREQ(SDL_GetWindowTitle(TS_ScreenWindow()), "Ostrelind Heretic Setup ver 3.1.0");
    TS_PaintDesktop();
    EXPECT_EQ(ost_test::ScreenRow(0).substr(0, 35), " Ostrelind Heretic Setup ver 3.1.0 ");

    const SDL_Palette* palette = TS_ScreenSurface()->format->palette;
    const SDL_Color blue = palette->colors[1];
    EXPECT_EQ((std::vector<int>{blue.r, blue.g, blue.b}), (std::vector<int>{4, 20, 64}));
    const SDL_Color green = palette->colors[2];
    EXPECT_EQ((std::vector<int>{green.r, green.g, green.b}), (std::vector<int>{0, 168, 0}));
}

// Without a display SDL would fall back to an invisible driver; that is no screen for a player
// unless the user asked for that driver, in the environment or through video_driver.
TEST_F(Startup, ScreenOpensOnlyWhereThePlayerCanSeeItOrAskedFor) {
    struct Case {
        const char* label;
        const char* environment_driver;
        const char* extended_file;
        bool opens;
        // A configured driver that fails is named, and SDL's own choice tried: here that finds
        // no display either.
        bool warns;
    };
    const Case cases[] = {
        {"no display", nullptr, "", false, false},
        {"configured driver", nullptr, "video_driver \"dummy\"\n", true, false},
        {"configured driver that does not exist", nullptr, "video_driver \"no-such\"\n", false,
         true},
        {"the environment wins", "no-such", "video_driver \"dummy\"\n", false, false},
    };
    for (const Case& c : cases) {
        ost_test::TempDir dir;
        dir.Write("data/ostrelind-doom/ostrelind-doom.cfg", c.extended_file);
        ost_test::ChildOptions options;
        options.env = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME=" + dir.File("data"),
                       "APPDATA=" + dir.File("data"), "HOME=" + dir.File("home")};
        options.env.push_back(c.environment_driver == nullptr
                                  ? std::string("SDL_VIDEODRIVER")
                                  : std::string("SDL_VIDEODRIVER=") + c.environment_driver);
        options.dir = dir.path().string();
        // A screen that opened leaves the program waiting on its main menu until it is killed.
        options.timeout_seconds = 3;
        const ost_test::ChildResult result =
            ost_test::RunChild({ost_test::ProgramPath(), "-game", "doom"}, options);
        EXPECT_EQ(result.timed_out, c.opens) << c.label << "\n" << result.err;
        if (!c.opens) {
            EXPECT_EQ(result.status, 255) << c.label;
            // SDL's own probing may say something first; the line before the verdict says what
            // SDL answered and with which driver.
            EXPECT_TRUE(result.err.ends_with("Failed to initialize GUI\n")) << c.label;
            const std::string lines = result.err.substr(0, result.err.rfind("Failed"));
            const std::string reason = lines.substr(lines.rfind('\n', lines.size() - 2) + 1);
            EXPECT_TRUE(reason.starts_with("SDL ")) << c.label << "\n" << result.err;
            EXPECT_NE(reason.find(c.environment_driver != nullptr ? "video driver \"no-such\""
                                                                  : "video driver"),
                      std::string::npos)
                << c.label << "\n"
                << result.err;
            const std::string warning = "Warning: the screen cannot be opened with video driver "
                                        "\"no-such\"; using SDL's own choice\n";
            EXPECT_EQ(result.err.find(warning) != std::string::npos, c.warns) << c.label << "\n"
                                                                              << result.err;
        }
    }
}

// Started by its name through PATH, as the installed links are, the program still finds the IWAD
// that lies beside it: the directory comes from its own path, not from argument 0.
TEST_F(Startup, AStartByNameSearchesTheProgramsOwnDirectory) {
    ost_test::TempDir dir;
    const std::filesystem::path bin = dir.path() / "bin";
    const std::string program = std::string("ostrelind-setup") + OST_EXECUTABLE_SUFFIX;
    std::filesystem::create_directories(bin);
    std::filesystem::copy_file(ost_test::ProgramPath(), bin / program);
    // The libraries it was linked with lie beside it on Windows.
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(ost_test::ProgramPath()).parent_path())) {
        if (entry.path().extension() == ".dll") {
            std::filesystem::copy_file(entry.path(), bin / entry.path().filename());
        }
    }
    dir.Write("bin/heretic.wad", "IWAD");
    std::filesystem::create_directories(dir.File("work"));
    const struct {
        const char* label;
        std::string arg0;
        bool search_path;
    } cases[] = {
        {"by name through PATH", "ostrelind-setup", true},
        {"by full path", (bin / program).string(), false},
    };
    // The settings lie beside the program on Windows, in the preference directory on Linux.
    const std::string settings = OST_WINDOWS ? (bin / "heretic.cfg").string()
                                             : dir.File("data") + "/ostrelind-doom/heretic.cfg";
    const std::string path =
        bin.string() + OST_PATH_LIST_SEPARATOR +
        (OST_WINDOWS ? PL_GetEnv("PATH").value_or("") : std::string("/usr/bin:/bin"));
    for (const auto& c : cases) {
        ost_test::ChildOptions options;
        options.env = {"DISPLAY",
                       "WAYLAND_DISPLAY",
                       "SDL_VIDEODRIVER",
                       "DOOMWADDIR",
                       "DOOMWADPATH",
                       "PATH=" + path,
                       "XDG_DATA_HOME=" + dir.File("data"),
                       "APPDATA=" + dir.File("data"),
                       "XDG_DATA_DIRS=" + dir.File("none"),
                       "HOME=" + dir.File("home")};
        options.dir = dir.File("work");
        options.search_path = c.search_path;
        options.timeout_seconds = 10;
        // The game is settled and its settings read before the screen fails to open here.
        const ost_test::ChildResult result = ost_test::RunChild({c.arg0}, options);
        EXPECT_NE(result.out.find(ost_test::TextMode("saving config in " + settings + "\n")),
                  std::string::npos)
            << c.label << "\n"
            << result.out << result.err;
    }
}

} // namespace
