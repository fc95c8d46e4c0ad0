/*
 * Checks the desktop: what it paints around the windows, how it routes keys and clicks to the top
 * one, when its loop ends, and how tickers and waits drive repainting. Most tests queue events or
 * change state, run TS_DesktopStep by hand and then read the cells of the screen back. The tests
 * of the loop let TS_RunDesktop go until no window is left. The repaint tests change something the
 * desktop is not told about, so that the screen shows whether a round painted everything, one
 * window or nothing.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "common/build_config.h"
#include "common/m_argv.h"
#include "tests/support/death_test.h"
#include "tests/textscreen/toolkit_fixture.h"

namespace ost_test {
namespace {

using DesktopTest = ToolkitTest;

// The hook takes a plain function without a context pointer, so the targets are collected here,
// and a test that reads them must clear them first.
std::vector<std::string> opened;
int RecordOpen(const char* target) {
    opened.push_back(target);
    return 1;
}

TEST_F(DesktopTest, TitleLineBackgroundAndStatusLine) {
    const std::string title = "123456789012345678901234567890";
    TS_ChangeDesktopTitle(title.c_str());
    TS_PaintDesktop();
    // One space, the 30 characters of the title and 49 spaces fill the 80 columns.
    EXPECT_EQ(ScreenRow(0), " " + title + std::string(49, ' '));
    EXPECT_EQ(AttrRow(0), Repeat("70", 80));
    for (int row = 1; row < 24; ++row) {
        EXPECT_EQ(ScreenRow(row), Repeat("▒", 80)) << row;
        EXPECT_EQ(AttrRow(row), Repeat("17", 80)) << row;
    }
    EXPECT_EQ(ScreenRow(24), std::string(80, ' '));
    EXPECT_EQ(AttrRow(24), Repeat("70", 80));
}

TEST_F(DesktopTest, HelpIndicatorShowsOnlyWhileTheTopWindowHasHelp) {
    TsWindow* with_help = TS_OpenWindow("Main");
    TS_AttachHelp(with_help, "setup");
    // Parks the pointer on the bottom line, so the indicator is drawn without its hover colours.
    PointAt(40, 24);
    TS_PaintDesktop();
    EXPECT_EQ(ScreenRect(70, 0, 10, 1), "  F1=Help ");
    // Nine cells from column 71: the first three, " F1", are bright white on grey and the other
    // six black on grey.
    EXPECT_EQ(AttrRect(71, 0, 9, 1), "7f7f7f707070707070");

    // Only the top window counts, so the indicator goes although the window beneath still has
    // help.
    TsWindow* without = TS_OpenWindow("Other");
    TS_PaintDesktop();
    EXPECT_EQ(ScreenRect(70, 0, 10, 1), std::string(10, ' '));

    TS_DismissWindow(without);
    PointAt(75, 0);
    TS_PaintDesktop();
    EXPECT_EQ(ScreenRect(71, 0, 9, 1), " F1=Help ");
    EXPECT_EQ(AttrRect(71, 0, 9, 1), "0f0f0f070707070707");

    // Column 70 is one cell left of the indicator, which covers 71 to 79.
    PointAt(70, 0);
    TS_PaintDesktop();
    EXPECT_EQ(AttrRect(71, 0, 9, 1), "7f7f7f707070707070");
}

TEST_F(DesktopTest, ClickOnTheIndicatorOrF1OpensTheHelpPage) {
    opened.clear();
    PL_SetShellOpenHook(RecordOpen);
    TsWindow* window = TS_OpenWindow("Main Menu");
    TS_DesktopStep();
    // Without a help page F1 opens nothing.
    PushKey(SDL_SCANCODE_F1);
    TS_DesktopStep();
    EXPECT_TRUE(opened.empty());

    TS_AttachHelp(window, "setup");
    // Just left of the indicator, so this click must not open the page even though there is one
    // now.
    PushCellClick(70, 0);
    TS_DesktopStep();
    TS_DesktopStep();
    EXPECT_TRUE(opened.empty());

    PushCellClick(75, 0);
    TS_DesktopStep();
    TS_DesktopStep();
    const std::string address = std::string(OST_HELP_SITE) + "setup";
    EXPECT_EQ(opened, (std::vector<std::string>{address}));

    PushKey(SDL_SCANCODE_F1);
    TS_DesktopStep();
    EXPECT_EQ(opened, (std::vector<std::string>{address, address}));
}

// Reads the first cell inside the left frame side on the last row above the bottom frame. The
// background is in the high four bits: 0x1f >> 4 gives 1, blue.
int WindowBackground(const TsWindow* window) {
    return CellAttr(window->frame_x + 1, window->frame_y + window->frame_h - 2) >> 4;
}

TEST_F(DesktopTest, OnlyTheTopWindowIsBlueAndHasTheFocus) {
    TsWindow* first = TS_OpenWindow("First");
    TS_PositionWindow(first, TS_ALIGN_START, TS_ALIGN_START, 2, 2);
    TsWidget* first_button = TS_CreateButton("One");
    TS_AddToTable(first, first_button);
    TS_PaintDesktop();
    EXPECT_EQ(WindowBackground(first), TS_COLOR_BLUE);
    EXPECT_EQ(first_button->has_focus, 1);

    TsWindow* second = TS_OpenWindow("Second");
    // Well away from the first window, so the cell read for each background is not covered by the
    // other window.
    TS_PositionWindow(second, TS_ALIGN_START, TS_ALIGN_START, 40, 10);
    TS_PaintDesktop();
    EXPECT_EQ(WindowBackground(first), TS_COLOR_BLACK);
    EXPECT_EQ(WindowBackground(second), TS_COLOR_BLUE);
    EXPECT_EQ(first->has_focus, 0);
    EXPECT_EQ(first_button->has_focus, 0);
    EXPECT_EQ(TS_TopWindow(), second);

    TS_DismissWindow(second);
    TS_PaintDesktop();
    EXPECT_EQ(WindowBackground(first), TS_COLOR_BLUE);
    EXPECT_EQ(first_button->has_focus, 1);
    EXPECT_EQ(TS_TopWindow(), first);
}

int CountKey(TsWindow*, int key, void* seen) {
    static_cast<std::vector<int>*>(seen)->push_back(key);
    return 1;
}

// A step handles queued input up to such a move and leaves the rest for the next step, so 'y' must
// not arrive together with 'x'.
TEST_F(DesktopTest, AMouseMoveIntoAnotherCellEndsTheBurst) {
    std::vector<int> keys;
    TsWindow* window = TS_OpenWindow("Burst");
    TS_InstallKeyHook(window, CountKey, &keys);
    // Fixes the starting cell, so that the motion to (10, 10) certainly enters another one.
    PointAt(0, 24);
    PushKey(SDL_SCANCODE_X);
    SDL_Point pixel = CellCentre(10, 10);
    PushMouseMotion(pixel.x, pixel.y);
    PushKey(SDL_SCANCODE_Y);
    EXPECT_EQ(TS_DesktopStep(), 1);
    EXPECT_EQ(keys, (std::vector<int>{'x'}));
    EXPECT_EQ(TS_DesktopStep(), 1);
    EXPECT_EQ(keys, (std::vector<int>{'x', 'y'}));
}

TEST_F(DesktopTest, KeysWithoutAWindowAreDropped) {
    PushKey(SDL_SCANCODE_F1);
    PushKey(SDL_SCANCODE_A);
    // The step returns 0 because no window is open, and it has still emptied the queue.
    EXPECT_EQ(TS_DesktopStep(), 0);
    EXPECT_EQ(TS_ReadKey(), -1);
}

struct Watchdog {
    Uint32 deadline;
    bool fired = false;
};

// Ends a loop that should have ended by itself, so a failing test cannot hang.
void DismissAtDeadline(void* data) {
    auto* watchdog = static_cast<Watchdog*>(data);
    // SDL_TICKS_PASSED compares by difference, so the test holds even when the 32-bit tick count
    // wraps.
    if (!SDL_TICKS_PASSED(SDL_GetTicks(), watchdog->deadline)) {
        return;
    }
    watchdog->fired = true;
    DismissAllWindows();
}

TEST_F(DesktopTest, DismissingTheOnlyWindowEndsTheLoop) {
    TS_OpenWindow("Only");
    Watchdog watchdog{SDL_GetTicks() + 5000};
    TS_SetTicker(DismissAtDeadline, &watchdog, 50);
    // Queued before the loop starts, so it should end long before the five seconds are up; fired
    // tells the two endings apart.
    PushKey(SDL_SCANCODE_ESCAPE);
    TS_RunDesktop();
    EXPECT_FALSE(watchdog.fired);
    EXPECT_EQ(TS_WindowCount(), 0);
}

TEST_F(DesktopTest, TheWindowsCloseRequestClosesTheTopWindow) {
    TsWindow* below = TS_OpenWindow("Below");
    TS_OpenWindow("Top");
    PushQuit();
    // One request closes one window; the step returns 1 because another is still open.
    EXPECT_EQ(TS_DesktopStep(), 1);
    EXPECT_EQ(TS_TopWindow(), below);
}

struct TickCount {
    Uint32 start;
    int calls = 0;
};

void CountTicks(void* data) {
    auto* ticks = static_cast<TickCount*>(data);
    ++ticks->calls;
    // After one second the ticker closes the only window, which is what lets TS_RunDesktop return.
    if (SDL_TICKS_PASSED(SDL_GetTicks(), ticks->start + 1000)) {
        TS_DismissWindow(TS_TopWindow());
    }
}

TEST_F(DesktopTest, PeriodicCallbackRunsAboutTenTimesASecondWithoutInput) {
    TS_OpenWindow("Ticking");
    TickCount ticks{SDL_GetTicks()};
    TS_SetTicker(CountTicks, &ticks, 100);
    TS_RunDesktop();
    // Each wait lasts the whole period when nothing arrives; a busy machine may lose one.
    EXPECT_GE(ticks.calls, 8);
    EXPECT_LE(ticks.calls, 11);
}

// Marks a cell of the buffer the way no painting would, and says whether it changed anything.
void MarkCellQuietly(void* quiet) {
    // A cell takes two bytes, the character first: column 5 of row 12 is at (12 * 80 + 5) * 2 =
    // 1930.
    TS_CellBuffer()[(12 * TS_SCREEN_W + 5) * 2] = 'X';
    if (*static_cast<bool*>(quiet)) {
        TS_TickChangedNothing();
    }
}

// A tick that changed nothing leaves the drawn screen as it is, unless input came with it.
TEST_F(DesktopTest, ATickThatChangedNothingIsNotPaintedAgain) {
    const struct {
        bool quiet;
        bool key_pressed;
        bool repainted;
    } cases[] = {
        {false, false, true},
        {true, false, false},
        {true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quiet << c.key_pressed);
        TS_OpenWindow("Ticking");
        bool quiet = c.quiet;
        TS_SetTicker(MarkCellQuietly, &quiet, 1);
        // Paints the screen once, so that the next round has a drawn screen to keep or replace.
        TS_DesktopStep();
        if (c.key_pressed) {
            PushKey(SDL_SCANCODE_A);
        }
        TS_DesktopWait();
        TS_DesktopStep();
        // The backdrop's pattern means the round painted over the mark; a surviving X means it did
        // not paint.
        EXPECT_EQ(ScreenRect(5, 12, 1, 1), c.repainted ? "▒" : "X");
        // The ticker holds the address of quiet, which ends with this pass of the loop, so it is
        // taken off first.
        TS_SetTicker(nullptr, nullptr, 0);
        TS_DismissWindow(TS_TopWindow());
    }
}

// A list window's ticker: adds a row to its own table and says that it changed nothing else.
// With a window to move, it moves it to and fro as well.
struct GrowingList {
    TsTable* rows = nullptr;
    int added = 0;
    bool declares = true;
    TsWindow* moves = nullptr;
};
void AddListRow(void* data) {
    auto* list = static_cast<GrowingList*>(data);
    const std::string text = "row " + std::to_string(++list->added);
    TS_AddToTable(list->rows, TS_CreateLabel(text.c_str()));
    if (list->moves != nullptr) {
        // Column and row change at different rates: tick 1 gives (32, 5), tick 2 (20, 6) and tick
        // 3 (32, 4), and the pattern repeats after six ticks.
        TS_PositionWindow(list->moves, TS_ALIGN_START, TS_ALIGN_START, 20 + list->added % 2 * 12,
                          4 + list->added % 3);
    }
    // Left out when declares is false, which stands for a ticker that does not say what it
    // changed.
    if (list->declares) {
        TS_TickChangedItsWindowOnly();
    }
}

bool ScreenShows(const std::string& text) {
    return ScreenRect(0, 0, TS_SCREEN_W, TS_SCREEN_H).find(text) != std::string::npos;
}

// A round whose ticker changed only its own window paints that window over what the last full
// paint left under it: a change below it made behind the desktop's back stays unseen then, and
// shows whenever anything else could have changed the screen.
TEST_F(DesktopTest, ATickInItsOwnWindowRepaintsThatWindowAlone) {
    // What happens besides the tick: NOT_ON_TOP is set up before the first paint, the others take
    // place between that paint and the tick.
    enum Before { NOTHING, KEY_PRESSED, WINDOW_OPENED_AND_CLOSED, TITLE_CHANGED, NOT_ON_TOP };
    const struct {
        const char* what;
        bool declares;
        Before before;
        bool below_repainted;
    } cases[] = {
        {"declared tick", true, NOTHING, false},
        {"tick that does not say", false, NOTHING, true},
        {"key with the tick", true, KEY_PRESSED, true},
        {"a window came and went", true, WINDOW_OPENED_AND_CLOSED, true},
        {"the title changed", true, TITLE_CHANGED, true},
        {"the ticking window is not on top", true, NOT_ON_TOP, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TsWindow* below = TS_OpenWindow("Below");
        // The windows stand apart, so the note, the rows and the cover can all be read from the
        // screen at once.
        TS_PositionWindow(below, TS_ALIGN_START, TS_ALIGN_START, 2, 2);
        TsWidget* note = TS_CreateLabel("old note");
        TS_AddToTable(below, note);
        TsWindow* list_window = TS_OpenWindow("List");
        TS_PositionWindow(list_window, TS_ALIGN_START, TS_ALIGN_START, 30, 8);
        GrowingList list{TS_NewTable(1), 0, c.declares, nullptr};
        TS_AddToTable(list_window, list.rows);
        TS_SetWindowTicker(list_window, AddListRow, &list, 1);
        TsWindow* cover = nullptr;
        if (c.before == NOT_ON_TOP) {
            cover = TS_OpenWindow("Cover");
            TS_PositionWindow(cover, TS_ALIGN_START, TS_ALIGN_START, 60, 2);
        }
        TS_DesktopStep();
        TS_ChangeLabelText(note, "new note");
        if (c.before == KEY_PRESSED) {
            PushKey(SDL_SCANCODE_A);
        } else if (c.before == WINDOW_OPENED_AND_CLOSED) {
            // The same windows are open afterwards as before, yet this must still count as a
            // change that calls for a full paint.
            TS_DismissWindow(TS_OpenWindow("Passing"));
        } else if (c.before == TITLE_CHANGED) {
            TS_ChangeDesktopTitle("Another title");
        }
        TS_DesktopWait();
        TS_DesktopStep();
        // The new row must show in every case, whichever way the round was painted.
        EXPECT_TRUE(ScreenShows("row 1"));
        EXPECT_EQ(ScreenShows("new note"), c.below_repainted);
        if (cover != nullptr) {
            TS_DismissWindow(cover);
        }
        // The window's ticker points to list, a local of this pass, so the window has to go before
        // the pass ends.
        TS_DismissWindow(list_window);
        TS_DismissWindow(below);
        // Clears the title again for the cases that follow.
        TS_ChangeDesktopTitle("");
    }
}

// Painted alone over the kept underlay, the ticking window and all around it are exactly what a
// full paint gives, also as the window grows and moves over what was under it.
TEST_F(DesktopTest, TheWindowPaintedAloneMatchesAFullPaint) {
    TsWindow* below = TS_OpenWindow("Below");
    TS_PositionWindow(below, TS_ALIGN_START, TS_ALIGN_START, 2, 2);
    // Eight wide buttons make the lower window large enough for the list to overlap it, so cells
    // the list uncovers have something to restore.
    for (int i = 0; i < 8; ++i) {
        TS_AddToTable(below, TS_CreateButton("A button of the window below"));
    }
    TsWindow* list_window = TS_OpenWindow("List");
    TS_PositionWindow(list_window, TS_ALIGN_START, TS_ALIGN_START, 20, 4);
    // The list window is also the one to move, so each tick both grows and shifts it.
    GrowingList list{TS_NewTable(1), 0, true, list_window};
    TS_AddToTable(list_window, list.rows);
    TS_SetWindowTicker(list_window, AddListRow, &list, 1);
    TS_DesktopStep();
    // Six rounds of one tick each take the window through all six of its places and back to (20,
    // 4).
    for (int round = 0; round < 6; ++round) {
        TS_DesktopWait();
        TS_DesktopStep();
        // Copied first, because the full paint below overwrites the cells it is compared with.
        const std::string alone = ScreenRect(0, 0, TS_SCREEN_W, TS_SCREEN_H);
        TS_PaintDesktop();
        EXPECT_EQ(alone, ScreenRect(0, 0, TS_SCREEN_W, TS_SCREEN_H)) << "round " << round;
    }
    EXPECT_TRUE(ScreenShows("row 6"));
    TS_DismissWindow(list_window);
    TS_DismissWindow(below);
}

TEST_F(DesktopTest, TheWaitEndsWhenInputArrives) {
    TS_OpenWindow("Waiting");
    // The key is already queued when the wait begins, so the wait has to return at once; one
    // second is a generous limit for a busy machine.
    PushKey(SDL_SCANCODE_A);
    Uint32 start = SDL_GetTicks();
    TS_DesktopWait();
    EXPECT_LT(SDL_GetTicks() - start, 1000u);
}

// Meant to run in a child process only, since its last call ends the process.
void OpenOneWindowTooMany() {
    char program[] = "textscreen_tests";
    char nogui[] = "-nogui";
    char* arguments[] = {program, nogui};
    M_SetArgs(2, arguments);
    for (int i = 0; i < TS_MAX_WINDOWS; ++i) {
        TS_OpenWindow(nullptr);
    }
    // Printed for the parent to match: it shows that all 128 windows opened and that the fatal
    // error came with the next one.
    std::fprintf(stderr, "%d open\n", TS_WindowCount());
    TS_OpenWindow("One too many");
}

TEST_F(DesktopTest, A129thWindowIsFatal) {
    // In this style the child starts the test program afresh and runs up to this point, instead of
    // going on from a fork of a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenOneWindowTooMany(), ::testing::ExitedWithCode(ost_test::kFatalStatus),
                "128 open\n.*TS_PushWindow: Too many windows");
}

} // namespace
} // namespace ost_test
