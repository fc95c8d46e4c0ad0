/*
 * Drives windows of the text toolkit on an 80 x 25 screen and checks the painted cells, the frame
 * geometry, the routing of input and what is released when a window closes. Input is either queued
 * with helpers such as PushKey and then consumed by a desktop step or wait, or handed straight to
 * TS_WindowInput. Positions such as frame_x are read after a paint, a step or an explicit arrange,
 * since layout fills them in. Callbacks report through a user-data pointer to a local of the test,
 * or through the file-scope opened_target and events, which a test clears before relying on them.
 */
#include <functional>
#include <string>
#include <vector>

#include "common/build_config.h"
#include "tests/textscreen/toolkit_fixture.h"

namespace ost_test {
namespace {

using WindowTest = ToolkitTest;

// The action row sets the width here: " ESC=Close  ENTER=Select " takes 25 columns, and two
// borders make 27. Centred on column 40 and row 12, the 27 x 8 frame starts at 40 - 13 = 27 and 12
// - 4 = 8.
TEST_F(WindowTest, TitledWindowWithContentAndTheDefaultActions) {
    TS_ChangeDesktopTitle("Toolkit test");
    TsWindow* window = TS_OpenWindow("Test window");
    TS_AddAllToTable(window, TS_CreateLabel("Some text here"), TS_CreateButton("Press me"),
                     nullptr);
    // The pointer goes to the bottom row, well outside the frame, which covers rows 8 to 15.
    PointAt(0, 24);
    TS_PaintDesktop();

    // The expected picture holds characters alone. The shadow changes attributes and keeps the
    // character beneath it, so row 16 still reads as plain background although part of it is
    // shaded.
    const std::string bg = Repeat("▒", 80);
    const std::vector<std::string> expected = {
        " Toolkit test                                                                   ",
        bg,
        bg,
        bg,
        bg,
        bg,
        bg,
        bg,
        "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒┌─────────────────────────┐▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
        "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│       Test window       │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
        "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒├─────────────────────────┤▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
        "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│ Some text here          │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
        "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│ Press me                │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
        "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒├─────────────────────────┤▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
        "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│ ESC=Close  ENTER=Select │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
        "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒└─────────────────────────┘▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
        bg,
        bg,
        bg,
        bg,
        bg,
        bg,
        bg,
        bg,
        "                                                                                ",
    };
    const std::vector<std::string> lines = ScreenLines();
    // A fatal check, because the loop indexes both vectors by the row count of the first.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t row = 0; row < lines.size(); ++row) {
        EXPECT_EQ(lines[row], expected[row]) << "row " << row;
    }

    // Frame bright cyan on blue, title blue on grey, the focused button on grey, the key names
    // bright green, and the shadow dark grey on black.
    EXPECT_EQ(AttrRect(27, 8, 2, 1), "1b1b");
    // AttrRect gives two hex digits per cell, background first. The title starts at column 35: the
    // border at 27, then seven padding columns.
    EXPECT_EQ(AttrRect(35, 9, 2, 1), "7171");
    EXPECT_EQ(AttrRect(29, 12, 2, 1), "7f7f");
    // Column 28 is the padding space (1f), 29 to 31 are "ESC" (1a), 32 is "=" (1b) and 33 the "C"
    // of Close (1f).
    EXPECT_EQ(AttrRect(28, 14, 6, 1), "1f1a1a1a1b1f");
    // The frame ends at column 53, so 54 and 55 are the shadow on its right. The sample is taken
    // on row 9, one below the top edge.
    EXPECT_EQ(AttrRect(54, 9, 2, 1), "0808");
    // Row 16 lies just under the bottom border, and the sample starts two columns in from the
    // frame's left edge.
    EXPECT_EQ(AttrRect(29, 16, 2, 1), "0808");
}

// " ESC=Close " is 11 columns and wider than "Done", so the frame is 13 wide. Without a title and
// its separator it is 5 high, which centres it at 40 - 6 = 34 and 12 - 2 = 10.
TEST_F(WindowTest, MessageBoxWithoutTitleHasOnlyACentredClose) {
    TsWindow* box = TS_ShowMessage(nullptr, "%s", "Done");
    TS_PaintDesktop();
    EXPECT_EQ(box->frame_x, 34);
    EXPECT_EQ(box->frame_y, 10);
    EXPECT_EQ(ScreenRect(34, 10, 13, 5), "┌───────────┐\n"
                                         "│ Done      │\n"
                                         "├───────────┤\n"
                                         "│ ESC=Close │\n"
                                         "└───────────┘");
    EXPECT_EQ(box->actions[TS_ACTION_LEFT], nullptr);
    EXPECT_EQ(box->actions[TS_ACTION_RIGHT], nullptr);

    // The box was the sole window, so the step in which Escape closes it returns 0.
    PushKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(TS_DesktopStep(), 0);
}

// The text is one unbroken line of single-byte characters, so the measured width equals the number
// of bytes kept. The title and the action are far narrower and cannot influence it.
TEST_F(WindowTest, MessageTextIsCutAt255Bytes) {
    std::string long_text(400, 'x');
    TsWindow* box = TS_ShowMessage("Long", "%s", long_text.c_str());
    TS_Measure(box);
    EXPECT_EQ(box->width, 255);
}

// A path too long for one line is broken where the line is full, so the whole box stays on the
// screen and no character is lost (nor a UTF-8 one split apart).
TEST_F(WindowTest, FittedMessageWithAWordWiderThanTheScreenKeepsToIt) {
    // The path alone is 13 + 60 + 1 + 40 = 114 columns before the file name, wider than the
    // 80-column screen. 73 single-byte characters come before the two-byte é, which puts it right
    // where the line is full.
    const std::string dir = "/home/player/" + Repeat("games-", 10) + "é" + Repeat("x", 40);
    const std::string text = "Failed to start " + dir + "/ostrelind-doom: No such file";
    const std::string fitted = TS_FitMessage(text);
    // Dropping the line breaks again shows what the fitting did to the text besides inserting
    // them.
    std::string rejoined;
    for (const char c : fitted) {
        if (c != '\n') {
            rejoined += c;
        }
    }
    // The break after "start" takes the place of the space there, so the rejoined text lacks it.
    // Breaks inside the path replace nothing, and the spaces in "No such file" survive.
    EXPECT_EQ(rejoined, "Failed to start" + dir + "/ostrelind-doom: No such file");
    TsWindow* box = TS_ShowMessage("Error", "%s", fitted.c_str());
    TS_PaintDesktop();
    EXPECT_GE(box->frame_x, 0);
    EXPECT_LE(box->frame_x + box->frame_w, 80);
    const std::vector<std::string> lines = ScreenLines();
    // In a titled box the top border, the title and the separator take the first three rows, so
    // the text starts at frame_y + 3.
    EXPECT_NE(lines[box->frame_y + 3].find("│ Failed to start"), std::string::npos);
    EXPECT_NE(lines[box->frame_y + 4].find("│ /home/player/games-"), std::string::npos);
    EXPECT_NE(lines[box->frame_y + 5].find("éxxx"), std::string::npos)
        << "the two bytes of é begin the next line together";
}

// One window to build (the label's width, with or without a title and actions) and the frame size
// and table width expected from it.
struct GeometryCase {
    int content_width;
    bool titled;
    bool actions;
    int frame_w;
    int frame_h;
    int table_width;
};

// The frame is as wide as the wider of content plus 4 and the action row's 27, and the table is 4
// narrower than the frame. A 30-column label gives 34 and 30, a 10-column one with actions 27 and
// 23, without them 14 and 10. The height is two borders and two content rows, plus 2 for a title
// and 2 for actions: 4, 6 or 8.
TEST_F(WindowTest, FrameGrowsFromTheContentOrTheActions) {
    const GeometryCase cases[] = {
        {30, true, true, 34, 8, 30},   {10, true, true, 27, 8, 23},  {10, false, true, 27, 6, 23},
        {10, false, false, 14, 4, 10}, {10, true, false, 14, 6, 10}, {0, false, true, 27, 6, 23},
    };
    for (const GeometryCase& c : cases) {
        TsWindow* window = TS_OpenWindow(c.titled ? "Title" : nullptr);
        // The strut adds a second content row of no width, so the label alone decides how wide the
        // content is. An empty label still takes its row, as the case of width 0 shows with its
        // height of 6.
        TS_AddAllToTable(window, TS_CreateLabel(std::string(c.content_width, 'w').c_str()),
                         TS_CreateStrut(0, 1), nullptr);
        // A new window comes with its default actions, so the cases without any have to clear both
        // slots.
        if (!c.actions) {
            TS_PlaceAction(window, TS_ACTION_LEFT, nullptr);
            TS_PlaceAction(window, TS_ACTION_RIGHT, nullptr);
        }
        // Computes the layout without painting, which is all that the geometry checks need.
        TS_ArrangeWindow(window);
        EXPECT_EQ(window->frame_w, c.frame_w) << c.content_width;
        EXPECT_EQ(window->frame_h, c.frame_h) << c.content_width;
        EXPECT_EQ(window->width, c.table_width) << c.content_width;
        // The border and one column of padding lie between the frame's edge and the table.
        EXPECT_EQ(window->x, window->frame_x + 2);
        // The table starts on the row of the title separator, or on the top border's row when
        // there is no title. The first widget is therefore drawn one row below window->y.
        EXPECT_EQ(window->y, window->frame_y + (c.titled ? 2 : 0));
        TS_DismissWindow(window);
    }
}

// An alignment pair with the screen cell it refers to, and the top left corner the frame should
// get.
struct AnchorCase {
    TsAlign halign;
    TsAlign valign;
    int x;
    int y;
    int left;
    int top;
};

// A 27 x 6 frame (a short label, no title, the default actions).
TEST_F(WindowTest, AnchorsPlaceTheFrameAtTheScreenEdges) {
    // END puts the frame's last cell on the given one: 79 - 27 + 1 = 53 across and 23 - 6 + 1 = 18
    // down. START uses the cell as it is, and CENTRE subtracts half the size: 40 - 13 = 27 and 12
    // - 3 = 9.
    const AnchorCase cases[] = {
        {TS_ALIGN_END, TS_ALIGN_START, 79, 1, 53, 1},
        {TS_ALIGN_START, TS_ALIGN_END, 0, 23, 0, 18},
        {TS_ALIGN_CENTRE, TS_ALIGN_CENTRE, 40, 12, 27, 9},
    };
    for (const AnchorCase& c : cases) {
        TsWindow* window = TS_OpenWindow(nullptr);
        // Two one-row labels, two borders, the action separator and the action row make the height
        // of 6.
        TS_AddToTable(window, TS_CreateLabel("x"));
        TS_AddToTable(window, TS_CreateLabel("y"));
        TS_PositionWindow(window, c.halign, c.valign, c.x, c.y);
        TS_PaintDesktop();
        EXPECT_EQ(window->frame_x, c.left);
        EXPECT_EQ(window->frame_y, c.top);
        // 218 and 217 are the corners ┌ and ┘ in code page 437. Finding them 26 columns and 5 rows
        // apart shows that the frame was painted at the computed place and size.
        EXPECT_EQ(CellChar(c.left, c.top), 218);
        EXPECT_EQ(CellChar(c.left + 26, c.top + 5), 217);
        TS_DismissWindow(window);
    }
}

TEST_F(WindowTest, CaptionedSeparatorFirstTakesTheTitleSeparatorRow) {
    TsWindow* window = TS_OpenWindow("Joystick");
    TS_AddAllToTable(window, TS_CreateSeparator("Axes"), TS_CreateLabel("content"), nullptr);
    TS_PaintDesktop();
    // A window with a single button holds three cells (see CheckClosed), so two of them come with
    // the window. Here two widgets are added and the count is still three: the captioned separator
    // used a cell that was already there.
    EXPECT_EQ(window->cells.size(), 3u);
    EXPECT_EQ(ScreenRect(window->frame_x, window->frame_y + 2, 9, 1), "├─ Axes ─");
}

// Return values and the counter are checked together: both cases of the letter are taken and
// counted, while 'x' is refused and leaves the count at 2. The last part sends the same key
// through the event queue instead of calling the window directly.
TEST_F(WindowTest, ActionKeysIgnoreLetterCase) {
    int tests = 0;
    TsWindow* window = TS_OpenWindow("Actions");
    TsWidget* test = TS_NewAction('t', "Test");
    TS_ConnectSignal(test, "pressed", CountSignal, &tests);
    TS_PlaceAction(window, TS_ACTION_CENTRE, test);
    EXPECT_EQ(TS_WindowInput(window, 't'), 1);
    EXPECT_EQ(TS_WindowInput(window, 'T'), 1);
    EXPECT_EQ(TS_WindowInput(window, 'x'), 0);
    EXPECT_EQ(tests, 2);

    PushKey(SDL_SCANCODE_T);
    TS_DesktopStep();
    EXPECT_EQ(tests, 3);
}

TEST_F(WindowTest, SelectActionAndEnterReachTheSelectedWidget) {
    int first = 0;
    int second = 0;
    TsWindow* window = TS_OpenWindow("Select");
    TsWidget* second_button = TS_CreateButtonWithAction("Second", CountSignal, &second);
    TS_AddAllToTable(window, TS_CreateButtonWithAction("First", CountSignal, &first), second_button,
                     nullptr);
    // Selects the second button, so that a press going to the first selectable widget by default
    // would be noticed.
    TS_SelectInTable(window, second_button);
    TS_DesktopStep();

    PushKey(SDL_SCANCODE_RETURN);
    TS_DesktopStep();
    EXPECT_EQ(second, 1);

    // The right slot holds the default Select action, whose position is known since the step above
    // laid the window out.
    TsWidget* select = window->actions[TS_ACTION_RIGHT];
    PushCellClick(select->x + 3, select->y);
    TS_DesktopStep();
    TS_DesktopStep();
    // Select pressed the same widget as Enter did: the second button counts 2, the first none. The
    // window stays open both times.
    EXPECT_EQ(second, 2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(TS_WindowCount(), 1);
}

// Handler for "pressed" that opens a second window around the string passed as user data. The
// input box works on that string directly, so it has to outlive the window.
void OpenNameWindow(TsWidget*, void* name) {
    TsWindow* window = TS_OpenWindow("Name");
    TS_AddAllToTable(window, TS_CreateLabel("Name:"),
                     TS_CreateStringInput(static_cast<std::string*>(name), 10), nullptr);
}

// A player who types ahead: Enter opens a window, and the keys after it in the same burst,
// read before the window is first drawn, still reach its first field.
TEST_F(WindowTest, KeysTypedAheadReachAWindowOpenedInTheSameBurst) {
    std::string name;
    TsWindow* menu = TS_OpenWindow("Menu");
    TS_AddToTable(menu, TS_CreateButtonWithAction("Enter name", OpenNameWindow, &name));
    // Shows the menu first, so that the window opened later is the one not yet drawn when its keys
    // are read.
    TS_DesktopStep();

    // The first Enter presses the menu's button and the second starts the edit in the new window's
    // input box. After "o" and "k" the third Enter ends the edit. All five are handled in a single
    // step.
    PushKey(SDL_SCANCODE_RETURN);
    PushKey(SDL_SCANCODE_RETURN);
    PushText("o");
    PushText("k");
    PushKey(SDL_SCANCODE_RETURN);
    TS_DesktopStep();
    EXPECT_EQ(TS_WindowCount(), 2);
    EXPECT_EQ(name, "ok");
    // Text entry is over, so the input mode has to be back to translated keys.
    EXPECT_EQ(TS_CurrentInputMode(), TS_KEYS_TRANSLATED);
}

// Carries the recorder into the action's handler and brings back its focus log as it stood at that
// moment.
struct FocusSnapshot {
    Recorder* recorder;
    std::vector<int> seen;
};

// Copies the log instead of keeping a reference, so that later focus changes cannot alter what the
// handler saw.
void SnapshotFocus(TsWidget*, void* data) {
    auto* snapshot = static_cast<FocusSnapshot*>(data);
    snapshot->seen = snapshot->recorder->focus_log;
}

// The recorder stands in for an input box being edited: a click on an action must take its
// focus away (ending the edit) before the action acts, and give it back.
TEST_F(WindowTest, ClickOnAnActionEndsAnEditFirst) {
    TsWindow* window = TS_OpenWindow("Edit");
    Recorder* recorder = NewRecorder();
    TS_AddToTable(window, recorder);
    FocusSnapshot snapshot{recorder, {}};
    TsWidget* apply = TS_NewAction('a', "Apply");
    TS_ConnectSignal(apply, "pressed", SnapshotFocus, &snapshot);
    TS_PlaceAction(window, TS_ACTION_CENTRE, apply);
    TS_DesktopStep();
    // The first step gave the recorder the focus, logged as a single 1. The later comparisons
    // build on this start, hence the fatal check.
    ASSERT_EQ(recorder->focus_log, (std::vector<int>{1}));

    PushCellClick(apply->x + 1, apply->y);
    TS_DesktopStep();
    TS_DesktopStep();
    // 1 is a focus gained and 0 one lost. All three entries are there when the handler runs, so
    // the focus was both taken away and returned before the action was pressed.
    EXPECT_EQ(snapshot.seen, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(recorder->has_focus, 1);

    // By key the focus stays where it is.
    snapshot.seen.clear();
    // The snapshot was emptied just before, so finding the same three entries proves that the
    // handler ran again, and the log's unchanged length that no focus change was added.
    TS_WindowInput(window, 'a');
    EXPECT_EQ(snapshot.seen, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(recorder->focus_log.size(), 3u);
}

// What the "closed" handler needs to inspect the window, and its findings: how often it ran and
// whether everything was still in place.
struct ClosedCheck {
    TsWindow* window;
    TsWidget* button;
    int calls = 0;
    bool whole = false;
};

// Looks at the window from inside the signal. It must be the sender, still be on top, still hold
// its three cells (two of its own and the button) and still be the button's container.
void CheckClosed(TsWidget* widget, void* data) {
    auto* check = static_cast<ClosedCheck*>(data);
    ++check->calls;
    check->whole = widget == check->window && TS_TopWindow() == check->window &&
                   check->window->cells.size() == 3 && check->button->container == check->window;
}

TEST_F(WindowTest, ClosedIsRaisedOnceWhileTheWindowIsWhole) {
    TsWindow* window = TS_OpenWindow("Closing");
    TsWidget* button = TS_CreateButton("Inside");
    TS_AddToTable(window, button);
    ClosedCheck check{window, button};
    TS_ConnectSignal(window, "closed", CheckClosed, &check);
    // A second handler asks to close the window that is already closing. The count of 1 below
    // shows that this does not raise "closed" again.
    TS_ConnectSignal(window, "closed", TS_CloseOnSignal, window);
    TS_DismissWindow(window);
    EXPECT_EQ(check.calls, 1);
    EXPECT_TRUE(check.whole);
    EXPECT_EQ(TS_WindowCount(), 0);
}

// Key hook that logs every key it is offered and consumes just Escape and Enter, so one hook
// covers both the taken and the passed-on case.
int SwallowKey(TsWindow*, int key, void* seen) {
    static_cast<std::vector<int>*>(seen)->push_back(key);
    return key == TSK_ESCAPE || key == TSK_ENTER;
}

// Mouse hook that logs every button and consumes clicks in the left half of the screen, columns 0
// to 39.
int SwallowClick(TsWindow*, int column, int, int button, void* seen) {
    static_cast<std::vector<int>*>(seen)->push_back(button);
    return column < 40;
}

TEST_F(WindowTest, HooksSeeInputBeforeTheContentAndActions) {
    int pressed = 0;
    std::vector<int> keys;
    std::vector<int> clicks;
    TsWindow* window = TS_OpenWindow("Hooks");
    TsWidget* button = TS_CreateButtonWithAction("Button", CountSignal, &pressed);
    TS_AddToTable(window, button);
    TS_InstallKeyHook(window, SwallowKey, &keys);
    TS_InstallMouseHook(window, SwallowClick, &clicks);
    TS_DesktopStep();

    // Without the hook Escape would close the window and Enter would press the button. Both return
    // 1 here because the hook took them, while 'q' is logged, declined and then wanted by nobody.
    EXPECT_EQ(TS_WindowInput(window, TSK_ESCAPE), 1);
    EXPECT_EQ(TS_WindowInput(window, TSK_ENTER), 1);
    EXPECT_EQ(TS_WindowInput(window, 'q'), 0);
    EXPECT_EQ(keys, (std::vector<int>{TSK_ESCAPE, TSK_ENTER, 'q'}));
    EXPECT_EQ(pressed, 0);

    // The button lies left of column 40, where the mouse hook takes every click.
    PointAt(button->x, button->y);
    EXPECT_EQ(TS_WindowInput(window, TSK_MOUSE_LEFT), 1);
    EXPECT_EQ(pressed, 0);
    // A null hook removes the installed one. The same click at the same place now reaches the
    // button, and the log keeps its single entry.
    TS_InstallMouseHook(window, nullptr, nullptr);
    EXPECT_EQ(TS_WindowInput(window, TSK_MOUSE_LEFT), 1);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(clicks, (std::vector<int>{TSK_MOUSE_LEFT}));

    // Outside the content and the actions nothing takes the click.
    PointAt(1, 1);
    EXPECT_EQ(TS_WindowInput(window, TSK_MOUSE_LEFT), 0);
    EXPECT_EQ(TS_WindowCount(), 1);
}

// Both hooks log what they receive, so the two vectors show the route taken by code 272: once to
// the mouse hook and not at all to the key hook.
TEST_F(WindowTest, MouseButtonFifteenIsAClick) {
    std::vector<int> clicks;
    std::vector<int> keys;
    TsWindow* window = TS_OpenWindow("Buttons");
    TS_AddToTable(window, TS_CreateLabel("label"));
    TS_InstallMouseHook(window, SwallowClick, &clicks);
    TS_InstallKeyHook(window, SwallowKey, &keys);
    PointAt(1, 1);
    TS_WindowInput(window, 272);
    EXPECT_EQ(clicks, (std::vector<int>{272}));
    EXPECT_TRUE(keys.empty());
}

// The left slot starts with Close and ends up with Abort alone, and clearing the right slot
// removes Select. Nothing is left to take Enter, which therefore returns 0.
TEST_F(WindowTest, PlacingAnActionReplacesTheOneInTheSlot) {
    int aborted = 0;
    TsWindow* window = TS_OpenWindow("Abort");
    TS_ConnectSignal(window, "closed", CountSignal, &aborted);
    TS_PlaceAction(window, TS_ACTION_LEFT, TS_NewAbortAction(window));
    TS_PlaceAction(window, TS_ACTION_RIGHT, nullptr);
    TS_PaintDesktop();
    // The window has no content, so the title and two separators are all that stands between the
    // top border and the action row.
    EXPECT_EQ(ScreenRect(window->frame_x + 1, window->frame_y + 4, 11, 1), " ESC=Abort ");
    EXPECT_EQ(window->actions[TS_ACTION_LEFT]->container, window);
    EXPECT_EQ(TS_WindowInput(window, TSK_ENTER), 0);
    // Escape triggers the Abort action, which closes the window and so raises "closed". The window
    // is not touched after this.
    EXPECT_EQ(TS_WindowInput(window, TSK_ESCAPE), 1);
    EXPECT_EQ(aborted, 1);
}

// Kept at file scope because the shell-open hook receives the target and no user data.
std::string opened_target;
int RecordOpen(const char* target) {
    opened_target = target;
    return 1;
}

TEST_F(WindowTest, HelpOpensThePageBelowTheDocumentationSite) {
    opened_target.clear();
    // Sends the request to RecordOpen, so the test sees the address and no browser is started.
    PL_SetShellOpenHook(RecordOpen);
    TsWindow* window = TS_OpenWindow("Help");
    TS_ShowWindowHelp(window);
    // No page is attached yet, so asking for help opens nothing.
    EXPECT_EQ(opened_target, "");
    TS_AttachHelp(window, "setup-display");
    TS_ShowWindowHelp(window);
    EXPECT_EQ(opened_target, std::string(OST_HELP_SITE) + "setup-display");
    TS_AttachHelp(window, nullptr);
    // Attaching null takes the page away again, which leaves an empty address and not the bare
    // site.
    EXPECT_EQ(TS_WindowHelpAddress(window), "");
}

// What a window owns: its context, and the ticker and raw event hook it installs, all gone
// once the window closes, whichever way it closes.
std::vector<std::string> events;

// A context that logs its own destruction, which lets a test compare that moment with the "closed"
// signal in one list.
struct Tracked : TsWindowContext {
    explicit Tracked(std::string name) : name(std::move(name)) {}
    ~Tracked() override { events.push_back("freed " + name); }
    std::string name;
};

// Writes "(none)" when the context is already gone, so a wrong order shows up in the log text.
void RecordClosed(TsWidget* window, void*) {
    // The handler still finds the context.
    auto* tracked = TS_GetWindowContext<Tracked>(static_cast<TsWindow*>(window));
    events.push_back(std::string("closed ") + (tracked != nullptr ? tracked->name : "(none)"));
}

// One way of closing a window. The label also becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct CloseCase {
    const char* label;
    std::function<void(TsWindow*)> close;
    // Destroyed without being dismissed, the window raises no "closed".
    bool raises_closed;
};

// GoogleTest finds this by overload and prints the label for a failing case. Without it the struct
// would be shown as raw bytes.
void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.label;
}

// Only the A key, so that Escape still reaches the window.
int EatsA(const SDL_Event* event) {
    return event->type == SDL_KEYDOWN && event->key.keysym.scancode == SDL_SCANCODE_A ? 1 : 0;
}

class ClosingAWindow : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

// Runs once for each way of closing. The window gets a context, a ticker and an event hook, which
// are shown to work, then it is closed, and the same key and wait are repeated to show that none
// of them is left.
TEST_P(ClosingAWindow, FreesItsContextAfterClosedAndDropsWhatItInstalled) {
    events.clear();
    // The window underneath stays open. It shows that a context belongs to one window, and it has
    // to be on top once the other has closed.
    TsWindow* below = TS_OpenWindow("Below");
    TsWindow* window = TS_OpenWindow("Owner");
    auto* tracked = TS_MakeWindowContext<Tracked>(window, "owner");
    EXPECT_EQ(TS_GetWindowContext<Tracked>(window), tracked);
    EXPECT_EQ(TS_GetWindowContext<Tracked>(below), nullptr);
    TS_ConnectSignal(window, "closed", RecordClosed, nullptr);

    int ticks = 0;
    TS_SetWindowTicker(
        window, [](void* count) { ++*static_cast<int*>(count); }, &ticks, 1);
    int eaten = 0;
    // Counts every event it sees but consumes just the A key, so the count may also rise while the
    // window is being closed.
    TS_SetWindowEventHook(
        window,
        [](SDL_Event* event, void* count) {
            ++*static_cast<int*>(count);
            return EatsA(event);
        },
        &eaten);
    PushKey(SDL_SCANCODE_A);
    TS_DesktopWait();
    // The hook consumed the key before it could be read, and the wait ran the ticker once.
    EXPECT_EQ(ReadAllKeys(), std::vector<int>{});
    EXPECT_EQ(ticks, 1);

    // The window pointer is dead from here on. The checks below use the event log, the counters
    // and the window underneath.
    GetParam().close(window);
    const std::vector<std::string> expected =
        GetParam().raises_closed ? std::vector<std::string>{"closed owner", "freed owner"}
                                 : std::vector<std::string>{"freed owner"};
    EXPECT_EQ(events, expected);
    ASSERT_EQ(TS_TopWindow(), below);

    // Neither the ticker nor the hook is left: the key comes through and the wait ticks nothing.
    const int eaten_before = eaten;
    // Compared with a count taken after the close, because an Escape or a close request sent to
    // close the window passes through the hook as well.
    PushKey(SDL_SCANCODE_A);
    TS_DesktopWait();
    EXPECT_EQ(ReadAllKeys(), std::vector<int>{'a'});
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(eaten, eaten_before);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClosingAWindow,
    ::testing::Values(CloseCase{"Escape",
                                [](TsWindow*) {
                                    PushKey(SDL_SCANCODE_ESCAPE);
                                    TS_DesktopStep();
                                },
                                true},
                      CloseCase{"CloseRequest",
                                [](TsWindow*) {
                                    // A close request ends the top window alone, as the check for
                                    // the window below confirms.
                                    PushQuit();
                                    TS_DesktopStep();
                                },
                                true},
                      CloseCase{"Dismissed", [](TsWindow* window) { TS_DismissWindow(window); },
                                true},
                      CloseCase{"Unstacked",
                                [](TsWindow* window) {
                                    // Taken off the stack and then destroyed by hand, the window
                                    // never passes through the dismissal that raises "closed". Its
                                    // context is freed all the same.
                                    TS_UnstackWindow(window);
                                    TS_DestroyWidget(window);
                                },
                                false}),
    [](const auto& info) { return std::string(info.param.label); });

void Tick(void* count) {
    ++*static_cast<int*>(count);
}

// Gives EatsA the signature of an event hook, so that one function can serve both the window's
// hook and the program's.
int EatKeys(SDL_Event* event, void*) {
    return EatsA(event);
}

// Closing a window leaves alone what another window, or the program, installed after it.
TEST_F(WindowTest, ClosingLeavesAReplacedTickerAndHookAlone) {
    TsWindow* first = TS_OpenWindow("First");
    TsWindow* second = TS_OpenWindow("Second");
    int first_ticks = 0;
    int second_ticks = 0;
    // There is one ticker and one raw event hook at a time: the second window's ticker replaces
    // the first's, and the program's hook replaces the one installed for the first window.
    TS_SetWindowTicker(first, Tick, &first_ticks, 1);
    TS_SetWindowTicker(second, Tick, &second_ticks, 1);
    TS_SetWindowEventHook(first, EatKeys, nullptr);
    TS_SetEventHook(EatKeys, nullptr);

    TS_DismissWindow(first);
    PushKey(SDL_SCANCODE_A);
    TS_DesktopWait();
    // The A key is still consumed, so the program's hook survived the first window's end. The
    // ticker that runs is the second window's.
    EXPECT_EQ(ReadAllKeys(), std::vector<int>{});
    EXPECT_EQ(second_ticks, 1);
    EXPECT_EQ(first_ticks, 0);

    // This window does own the current ticker, so closing it ends the ticking and the count stays
    // at 1.
    TS_DismissWindow(second);
    TS_OpenWindow("Third");
    PushKey(SDL_SCANCODE_A);
    TS_DesktopWait();
    EXPECT_EQ(second_ticks, 1);
    // The program's own hook stays until the program removes it.
    EXPECT_EQ(ReadAllKeys(), std::vector<int>{});
}

TEST_F(WindowTest, ANewContextReplacesTheOldAndAWidgetFindsItsWindow) {
    events.clear();
    TsWindow* window = TS_OpenWindow("Owner");
    TS_MakeWindowContext<Tracked>(window, "old");
    TS_MakeWindowContext<Tracked>(window, "new");
    // The old context is freed during the second call. The new one is not in the log, as it lives
    // until the window goes.
    EXPECT_EQ(events, std::vector<std::string>{"freed old"});
    EXPECT_EQ(TS_GetWindowContext<Tracked>(window)->name, "new");

    TsTable* inner = TS_NewTable(1);
    TsWidget* deep = NewRecorder();
    TS_AddToTable(inner, deep);
    TS_AddToTable(window, inner);
    // The search climbs from container to container, here from the recorder through the inner
    // table to the window. A window given as the start is its own answer.
    EXPECT_EQ(TS_WindowOf(deep), window);
    EXPECT_EQ(TS_WindowOf(window), window);
    // A widget in no container has no window, and null is accepted and yields null. Nothing owns
    // this one, so the test destroys it itself.
    TsWidget* loose = NewRecorder();
    EXPECT_EQ(TS_WindowOf(loose), nullptr);
    EXPECT_EQ(TS_WindowOf(nullptr), nullptr);
    TS_DestroyWidget(loose);
}

} // namespace
} // namespace ost_test
