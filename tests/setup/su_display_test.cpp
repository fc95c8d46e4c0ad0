// The configured video driver reaches SDL only when the environment names none; the display
// window, its size list and its advanced options as the player sees and uses them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "common/build_config.h"
#include "setup/su_display.h"
#include "setup/su_game.h"
#include "setup/su_mainmenu.h"
#include "setup/su_startup.h"
#include "tests/setup/su_fixture.h"
#include "tests/support/screen_harness.h"

namespace {

// In the environment null means that the variable is unset, which is a different case from an
// empty value.
struct DriverCase {
    const char* label;
    const char* environment;
    const char* configured;
    // SDL_VIDEODRIVER afterwards; null for unset.
    const char* expected;
};

// Used by gtest to print the parameter; the label alone says which case failed.
void PrintTo(const DriverCase& c, std::ostream* out) {
    *out << c.label;
}

class VideoDriver : public ost_test::SetupFixture,
                    public ::testing::WithParamInterface<DriverCase> {};

TEST_P(VideoDriver, EnvironmentWinsOverTheSetting) {
    const DriverCase& c = GetParam();
    ost_test::ScopedEnv driver("SDL_VIDEODRIVER", c.environment);
    su_display.video_driver = c.configured;
    SU_ApplyVideoDriver();
    const char* now = SDL_getenv("SDL_VIDEODRIVER");
    // Unset and empty are kept apart here too: a null expectation demands that the variable does
    // not exist at all.
    if (c.expected == nullptr) {
        EXPECT_EQ(now, nullptr);
    } else {
        ASSERT_NE(now, nullptr);
        EXPECT_STREQ(now, c.expected);
    }
}

// An empty setting means that no driver is configured. In the last case the variable therefore
// stays unset instead of being created with an empty value.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoDriver,
    ::testing::Values(DriverCase{"UserEnvironmentWins", "x11", "wayland", "x11"},
                      // Linux holds an empty value, which counts as set; the Windows
                      // environment holds none, and the setting fills it.
                      DriverCase{"EmptyEnvironment", "", "wayland", OST_WINDOWS ? "wayland" : ""},
                      DriverCase{"SettingFillsAnUnsetEnvironment", nullptr, "dummy", "dummy"},
                      DriverCase{"NoSettingLeavesItAlone", nullptr, "", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

// The first call decides: a driver that start-up itself put there does not count as the user's.
TEST_F(VideoDriver, LaterCallsReuseWhatTheFirstSaw) {
    ost_test::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    su_display.video_driver = "dummy";
    SU_ApplyVideoDriver();
    // By now the variable holds "dummy" from the first call. Looking at the environment afresh
    // would take that for the user's choice and ignore "x11".
    su_display.video_driver = "x11";
    SU_ApplyVideoDriver();
    EXPECT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "x11");
}

class DisplayWindows : public ost_test::SetupScreenFixture {
  protected:
    // Loading fills in the settings, so a test must call this before it changes fields of
    // su_display.
    static void UseGame(int game) {
        SU_UseGame(&su_games[game]);
        SU_LoadGameSettings();
    }
    // The size list is built from the settings as they are at this moment, so a test sets the
    // sizes and the aspect option first.
    static TsWindow* OpenDisplay() {
        SU_DisplayWindow(nullptr, nullptr);
        return TS_TopWindow();
    }
    // Paints before reading, since the text comes from the screen and would otherwise show the
    // state before the last key or click.
    static std::string Frame(TsWindow* window) {
        TS_PaintDesktop();
        return ost_test::FrameText(window);
    }
    static void ExpectWindowSize(int width, int height) {
        EXPECT_EQ(su_display.window_width, width);
        EXPECT_EQ(su_display.window_height, height);
    }
};

TEST_F(DisplayWindows, OpensBelowTheTitleWithTheListHiddenInFullScreen) {
    UseGame(0);
    TsWindow* window = OpenDisplay();
    EXPECT_EQ(Frame(window), "┌────────────────────────────────────────────┐\n"
                             "│           Display Configuration            │\n"
                             "├────────────────────────────────────────────┤\n"
                             "│ (•) Full screen                            │\n"
                             "├────────────────────────────────────────────┤\n"
                             "│ ESC=Close     A=Advanced      ENTER=Select │\n"
                             "└────────────────────────────────────────────┘");
    // The horizontal check uses the centre and not the left edge, so it does not depend on how
    // wide the frame is.
    EXPECT_EQ(window->frame_y, 6);
    EXPECT_EQ(window->frame_x + window->frame_w / 2, 40);
    EXPECT_EQ(TS_WindowHelpAddress(window), std::string(OST_HELP_SITE) + "setup-display");
}

// The window with "Full screen" unticked, the nine aspect-corrected sizes and 800 wide.
constexpr const char* kCorrectedSizesAt800 = "┌────────────────────────────────────────────┐\n"
                                             "│           Display Configuration            │\n"
                                             "├────────────────────────────────────────────┤\n"
                                             "│ ( ) Full screen                            │\n"
                                             "├─ Window size ──────────────────────────────┤\n"
                                             "│ ( ) 320x240   ( ) 512x400   ( ) 640x480    │\n"
                                             "│ (•) 800x600   ( ) 960x720   ( ) 1024x800   │\n"
                                             "│ ( ) 1280x960  ( ) 1600x1200 ( ) 1920x1440  │\n"
                                             "├────────────────────────────────────────────┤\n"
                                             "│ ESC=Close     A=Advanced      ENTER=Select │\n"
                                             "└────────────────────────────────────────────┘";

TEST_F(DisplayWindows, FullScreenBoxShowsTheListBuiltAtOpeningAndHidesIt) {
    UseGame(0);
    TsWindow* window = OpenDisplay();
    // Kept for the end of the test, where hiding the list must bring back exactly the same
    // picture.
    const std::string hidden = Frame(window);
    // Only a rebuild would turn the nine sizes into five.
    su_display.aspect_ratio_correct = 0;
    // The "Full screen" box is selected when the window opens, so Space toggles it: 1 to 0 here,
    // and back to 1 below.
    Type({SDL_SCANCODE_SPACE});
    EXPECT_EQ(su_display.fullscreen, 0);
    // Still the nine corrected sizes, although the option is now 0: unticking the box shows the
    // existing list and does not build a new one.
    EXPECT_EQ(Frame(window), kCorrectedSizesAt800);
    Type({SDL_SCANCODE_SPACE});
    EXPECT_EQ(su_display.fullscreen, 1);
    EXPECT_EQ(Frame(window), hidden);
}

// The settings to open the window with, and the text expected between the "Window size" line and
// the next separator.
struct SizeListCase {
    const char* label;
    int aspect_ratio_correct;
    int width;
    int height;
    // The list's rows inside the frame.
    const char* rows;
};

// Keeps gtest from printing the struct as bytes; the rows would be hard to read in a test name or
// a message.
void PrintTo(const SizeListCase& c, std::ostream* out) {
    *out << c.label;
}

class SizeList : public DisplayWindows, public ::testing::WithParamInterface<SizeListCase> {};

TEST_P(SizeList, MarksTheButtonOfTheWidth) {
    const SizeListCase& c = GetParam();
    UseGame(0);
    // The list is hidden in full screen, so the option has to be off for its rows to appear. Like
    // the size, it is set before the window opens.
    su_display.fullscreen = 0;
    su_display.aspect_ratio_correct = c.aspect_ratio_correct;
    su_display.window_width = c.width;
    su_display.window_height = c.height;
    TsWindow* window = OpenDisplay();
    const std::string frame = Frame(window);
    // Cuts the list out of the frame: it starts after the line break that ends the "Window size"
    // line and stops at the next separator. If the heading is absent, begin is npos and first
    // wraps round to 0, but the assertion ends the test before the cut is made.
    const std::size_t begin = frame.find("Window size");
    const std::size_t first = frame.find('\n', begin) + 1;
    const std::size_t end = frame.find("├", first);
    ASSERT_NE(begin, std::string::npos) << frame;
    EXPECT_EQ(frame.substr(first, end - first), c.rows) << frame;
    // Marking a button must not change the setting: 800x500 marks 800x600, yet the height stays
    // 500 until the player picks a size.
    ExpectWindowSize(c.width, c.height);
}

// Only the width is compared, so 1280x960 marks 1280x800 in the uncorrected list. A width of 1000
// matches nothing and is added at the end: after five sizes it fills the second row of three, and
// after nine, which fill three rows, it begins a fourth.
INSTANTIATE_TEST_SUITE_P(
    Cases, SizeList,
    ::testing::Values(SizeListCase{"WidthAloneDecides", 1, 800, 500,
                                   "│ ( ) 320x240   ( ) 512x400   ( ) 640x480    │\n"
                                   "│ (•) 800x600   ( ) 960x720   ( ) 1024x800   │\n"
                                   "│ ( ) 1280x960  ( ) 1600x1200 ( ) 1920x1440  │\n"},
                      SizeListCase{"UncorrectedListWithAWidthOfTheOther", 0, 1280, 960,
                                   "│ ( ) 320x200   ( ) 640x400   ( ) 960x600    │\n"
                                   "│ (•) 1280x800  ( ) 1600x1000                │\n"},
                      SizeListCase{"CustomSizeComesLastAndMarked", 0, 1000, 563,
                                   "│ ( ) 320x200   ( ) 640x400   ( ) 960x600    │\n"
                                   "│ ( ) 1280x800  ( ) 1600x1000 (•) 1000x563   │\n"},
                      SizeListCase{"CustomSizeStartsARowOfItsOwn", 1, 1000, 750,
                                   "│ ( ) 320x240   ( ) 512x400   ( ) 640x480    │\n"
                                   "│ ( ) 800x600   ( ) 960x720   ( ) 1024x800   │\n"
                                   "│ ( ) 1280x960  ( ) 1600x1200 ( ) 1920x1440  │\n"
                                   "│ (•) 1000x750                               │\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DisplayWindows, ClickedSizeStoresWidthAndHeightAndIsSaved) {
    UseGame(0);
    su_display.fullscreen = 0;
    // A height that no listed size has, so the 480 expected below can only come from the click.
    su_display.window_height = 500;
    OpenDisplay();
    ClickOn("640x480");
    ExpectWindowSize(640, 480);

    // The click changes the settings in memory, and saving carries them to the extended file that
    // is read back here.
    CFG_SaveAll();
    const std::string extended = ConfigFile("ostrelind-doom.cfg");
    EXPECT_EQ(Saved(extended, "window_width"), "640");
    EXPECT_EQ(Saved(extended, "window_height"), "480");
    EXPECT_EQ(Saved(extended, "fullscreen"), "0");
}

TEST_F(DisplayWindows, CustomSizeCanBeChosenAgainAfterAnother) {
    UseGame(2);
    su_display.fullscreen = 0;
    su_display.aspect_ratio_correct = 0;
    // 1000x563 is not among the five uncorrected sizes, so the list gets a sixth button for it
    // when the window opens.
    su_display.window_width = 1000;
    su_display.window_height = 563;
    OpenDisplay();
    ClickOn("320x200");
    ExpectWindowSize(320, 200);
    // The size is no longer the current one, but its button is still there: choosing another size
    // does not rebuild the list.
    ClickOn("1000x563");
    ExpectWindowSize(1000, 563);
}

TEST_F(DisplayWindows, MainMenuOpensTheWindow) {
    UseGame(0);
    SU_OpenMainMenu();
    // Return presses the button selected when the menu opens, which is the one for the display
    // window.
    Type({SDL_SCANCODE_RETURN});
    // The main menu stays open below, so two windows are counted.
    ASSERT_EQ(TS_WindowCount(), 2);
    EXPECT_EQ(TS_TopWindow()->title, "Display Configuration");
}

using AdvancedWindow = DisplayWindows;

TEST_F(AdvancedWindow, AspectBoxRebuildsTheListOfTheWindowBelow) {
    UseGame(0);
    su_display.fullscreen = 0;
    su_display.aspect_ratio_correct = 0;
    TsWindow* display = OpenDisplay();
    // The size of 800x600 is missing from the uncorrected list and so stands last as a custom one.
    // The picture is kept for comparison after the option was switched on and off again.
    const std::string uncorrected = Frame(display);
    EXPECT_NE(uncorrected.find("│ ( ) 1280x800  ( ) 1600x1000 (•) 800x600    │"), std::string::npos)
        << uncorrected;

    Type({SDL_SCANCODE_A});
    TsWindow* advanced = TS_TopWindow();
    // Without this check a key that opened nothing would let the rest of the test work on the
    // display window itself.
    ASSERT_NE(advanced, display);
    EXPECT_EQ(TS_WindowHelpAddress(advanced), std::string(OST_HELP_SITE) + "setup-display");
    // The aspect box is the first in the options window, so Space reaches it without any move.
    Type({SDL_SCANCODE_SPACE});
    EXPECT_EQ(su_display.aspect_ratio_correct, 1);
    Type({SDL_SCANCODE_ESCAPE});
    ASSERT_EQ(TS_TopWindow(), display);
    // In the corrected list 800x600 is a regular size, so its mark moves there and the extra
    // button at the end is gone.
    EXPECT_EQ(Frame(display), kCorrectedSizesAt800);

    // Opened again, and unticked: back to the five sizes and the current one after them.
    Type({SDL_SCANCODE_A, SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(su_display.aspect_ratio_correct, 0);
    // Going back must give the very same picture, with no size left over or listed twice by the
    // two rebuilds.
    EXPECT_EQ(Frame(display), uncorrected);
}

// The options window edits the display window's list, so it may not outlive that window.
TEST_F(AdvancedWindow, ClosesWithTheDisplayWindow) {
    UseGame(1);
    su_display.fullscreen = 0;
    TsWindow* display = OpenDisplay();
    // Opens the options, closes them and opens them again, so the window that has to close with
    // the display window is the second one and not the first.
    Type({SDL_SCANCODE_A, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_A});
    ASSERT_EQ(TS_WindowCount(), 2);
    // The display window is dismissed while the options window is still above it; a count of 0
    // shows that both are gone.
    TS_DismissWindow(display);
    EXPECT_EQ(TS_WindowCount(), 0);

    // A second display window, whose options window was closed first, closes alone.
    display = OpenDisplay();
    Type({SDL_SCANCODE_A, SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE});
    ASSERT_EQ(TS_TopWindow(), display);
    // The options window has already closed, so there is none left to close along with this one.
    TS_DismissWindow(display);
    EXPECT_EQ(TS_WindowCount(), 0);
}

// The index into su_games, and the check box rows that game is expected to show.
struct OptionsCase {
    int game;
    // The rows of check boxes inside the frame.
    const char* boxes;
};

// The game's title serves as the label, as it does in the test names.
void PrintTo(const OptionsCase& c, std::ostream* out) {
    *out << su_games[c.game].title;
}

class AdvancedOptions : public AdvancedWindow, public ::testing::WithParamInterface<OptionsCase> {};

// Neighbouring boxes hold different values, so a box bound to the wrong setting shows.
TEST_P(AdvancedOptions, OnlyTheGamesOwnBoxes) {
    UseGame(GetParam().game);
    // The values are set after the game's settings were loaded and before the window opens,
    // because loading would replace them.
    su_display.aspect_ratio_correct = 0;
    su_display.graphical_startup = 1;
    su_display.show_endoom = 0;
    su_display.png_screenshots = 1;
    OpenDisplay();
    Type({SDL_SCANCODE_A});
    // The heading and the foot are the same for each game, and the rows between them come from the
    // case. A box too many or too few therefore changes the height of the frame and fails the
    // comparison.
    EXPECT_EQ(Frame(TS_TopWindow()), std::string("┌──────────────────────────────────────────┐\n"
                                                 "│         Advanced display options         │\n"
                                                 "├──────────────────────────────────────────┤\n") +
                                         GetParam().boxes +
                                         "├──────────────────────────────────────────┤\n"
                                         "│ ESC=Close                   ENTER=Select │\n"
                                         "└──────────────────────────────────────────┘");
}

// The marks follow the values set in the test from top to bottom: 0, 1, 0, 1.
constexpr const char* kAllFourBoxes = "│ ( ) Force correct aspect ratio           │\n"
                                      "│ (•) Graphical startup                    │\n"
                                      "│ ( ) Show ENDOOM screen on exit           │\n"
                                      "│ (•) Save screenshots in PNG format       │\n";

// Game 0 has no graphical startup and game 2 has no ENDOOM box, while games 1 and 3 show all four.
// The titles also become test names, so they must differ from each other and hold only characters
// gtest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Games, AdvancedOptions,
    ::testing::Values(OptionsCase{0, "│ ( ) Force correct aspect ratio           │\n"
                                     "│ ( ) Show ENDOOM screen on exit           │\n"
                                     "│ (•) Save screenshots in PNG format       │\n"},
                      OptionsCase{1, kAllFourBoxes},
                      OptionsCase{2, "│ ( ) Force correct aspect ratio           │\n"
                                     "│ (•) Graphical startup                    │\n"
                                     "│ (•) Save screenshots in PNG format       │\n"},
                      OptionsCase{3, kAllFourBoxes}),
    [](const auto& info) { return std::string(su_games[info.param.game].title); });

} // namespace
