/*
 * Checks what widgets share whatever their kind: signals raised by name, the focus flag, class
 * slots left empty, and the colours used in painting. The signal tests connect handlers that
 * record or count their calls, raise a signal directly or through a queued key and a desktop step,
 * then compare the record. The highlight and colour tests paint and read back the attributes of
 * screen cells. Widgets put in a window are left to it, while those that never join one are
 * destroyed by the test itself. The recorded calls are a global, so they are cleared before use.
 */
#include <string>
#include <vector>

#include "tests/textscreen/toolkit_fixture.h"

namespace ost_test {
namespace {

using WidgetTest = ToolkitTest;

// The user data is compared by address, so a match shows which connection's data the handler was
// given, not just that it ran.
struct Call {
    std::string handler;
    void* user_data;
    bool operator==(const Call&) const = default;
};
std::vector<Call> calls;

void H1(TsWidget*, void* data) {
    calls.push_back({"h1", data});
}
void H2(TsWidget*, void* data) {
    calls.push_back({"h2", data});
}
void H3(TsWidget*, void* data) {
    calls.push_back({"h3", data});
}

TEST_F(WidgetTest, SignalsRunInConnectionOrderForExactNames) {
    calls.clear();
    int d1 = 0, d2 = 0, d3 = 0;
    TsWidget* button = TS_CreateButton("b");
    TS_ConnectSignal(button, "pressed", H1, &d1);
    TS_ConnectSignal(button, "changed", H2, &d2);
    TS_ConnectSignal(button, "pressed", H3, &d3);

    TS_RaiseSignal(button, "pressed");
    EXPECT_EQ(calls, (std::vector<Call>{{"h1", &d1}, {"h3", &d3}}));

    calls.clear();
    // A name that differs only in case, or one nothing is connected to, has to run no handler.
    TS_RaiseSignal(button, "Pressed");
    TS_RaiseSignal(button, "PRESSED");
    TS_RaiseSignal(button, "closed");
    EXPECT_TRUE(calls.empty());

    TS_RaiseSignal(button, "changed");
    EXPECT_EQ(calls, (std::vector<Call>{{"h2", &d2}}));
    TS_DestroyWidget(button);
}

TEST_F(WidgetTest, SameHandlerConnectedTwiceRunsTwice) {
    int count = 0;
    TsWidget* button = TS_CreateButton("b");
    TS_ConnectSignal(button, "pressed", CountSignal, &count);
    TS_ConnectSignal(button, "pressed", CountSignal, &count);
    TS_RaiseSignal(button, "pressed");
    EXPECT_EQ(count, 2);
    TS_DestroyWidget(button);
}

// Connecting during a raise grows the connection list under the raise's feet; the new
// connection is still seen by the same raise.
void ConnectMore(TsWidget* widget, void* count) {
    // The limit is what ends the raise: calls 1 to 19 each add one connection and the 20th adds
    // none, so the count stops at 20. Without it, each call would extend the list that the raise
    // is still walking.
    if (++*static_cast<int*>(count) < 20) {
        TS_ConnectSignal(widget, "pressed", ConnectMore, count);
    }
}

TEST_F(WidgetTest, HandlerConnectingDuringRaiseIsCalledInTheSameRaise) {
    int count = 0;
    TsWidget* button = TS_CreateButton("b");
    TS_ConnectSignal(button, "pressed", ConnectMore, &count);
    TS_RaiseSignal(button, "pressed");
    EXPECT_EQ(count, 20);
    TS_DestroyWidget(button);
}

// The handler closes the window that holds the button raising the signal; the later handler
// on the same (freed) button still runs, and nothing touches freed memory.
TEST_F(WidgetTest, HandlerMayDismissTheWindowHoldingTheRaisingButton) {
    int later = 0;
    TsWindow* window = TS_OpenWindow("Closing");
    TsWidget* button = TS_CreateButtonWithAction("Close me", TS_CloseOnSignal, window);
    TS_ConnectSignal(button, "pressed", CountSignal, &later);
    TS_AddToTable(window, button);
    TS_DesktopStep();

    // Return goes to the button, whose first connection closes the window and whose second counts
    // in `later`, a local that outlives the button. The step then returns 0, with no window left.
    PushKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(TS_DesktopStep(), 0);
    EXPECT_EQ(TS_WindowCount(), 0);
    EXPECT_EQ(later, 1);
}

TEST_F(WidgetTest, CloseActionDismissesItsWindowFromItsOwnSignal) {
    int closed = 0;
    TsWindow* below = TS_OpenWindow("Below");
    TsWindow* window = TS_OpenWindow("Top");
    TS_ConnectSignal(window, "closed", CountSignal, &closed);
    PushKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(TS_DesktopStep(), 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(TS_TopWindow(), below);
}

TEST_F(WidgetTest, FocusChangesOnlyWhenTheFlagChanges) {
    Recorder* recorder = NewRecorder();
    // Four calls make two log entries: setting the value already held must not notify the widget
    // again.
    TS_ChangeFocus(recorder, 1);
    TS_ChangeFocus(recorder, 1);
    EXPECT_EQ(recorder->has_focus, 1);
    TS_ChangeFocus(recorder, 0);
    TS_ChangeFocus(recorder, 0);
    EXPECT_EQ(recorder->focus_log, (std::vector<int>{1, 0}));
    // A null widget has to be accepted; the check is simply that the call returns.
    TS_ChangeFocus(nullptr, 1);
    TS_DestroyWidget(recorder);
}

// A kind with only the slots that must be filled.
struct Bare : TsWidget {
    static void Measure(TsWidget* widget) {
        widget->width = 4;
        widget->height = 1;
    }
    static constexpr TsWidgetClass kClass = {
        .is_selectable = nullptr,
        .measure = Measure,
        .paint = TS_DrawNothing,
        .handle_key = nullptr,
        .destroy = TS_DestroyKind<Bare>,
        .handle_click = nullptr,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
};

TsWidget* NewBare() {
    auto* bare = new Bare();
    TS_InitWidget(bare, &Bare::kClass);
    return bare;
}

TEST_F(WidgetTest, EmptySlotsAnswerNothingAndAreNeverSelected) {
    TsWidget* bare = NewBare();
    EXPECT_EQ(TS_QuerySelectable(bare), 0);
    EXPECT_EQ(TS_DispatchKey(bare, 'a'), 0);
    TS_DispatchMouse(bare, 0, 0, TSK_MOUSE_LEFT);
    TS_Arrange(bare);
    TS_ChangeFocus(bare, 1);
    EXPECT_EQ(bare->has_focus, 1);
    TS_DestroyWidget(bare);

    TsWindow* window = TS_OpenWindow(nullptr);
    TsWidget* first = NewBare();
    TsWidget* second = NewBare();
    TS_AddAllToTable(window, first, second, nullptr);
    TS_PaintDesktop();
    // With two unselectable widgets inside, the window itself answers 0, and Tab and Down find
    // nowhere to go, so both keys come back unhandled.
    EXPECT_EQ(TS_QuerySelectable(window), 0);
    EXPECT_EQ(TS_DispatchKey(window, TSK_TAB), 0);
    EXPECT_EQ(TS_DispatchKey(window, TSK_DOWN), 0);
    EXPECT_EQ(first->has_focus + second->has_focus, 0);
}

// The same button, under the mouse, in a window below the top one, in the top window, and with
// the focus.
TEST_F(WidgetTest, HighlightFollowsFocusAndTheMouseInTheTopWindowOnly) {
    TsWindow* below = TS_OpenWindow(nullptr);
    TS_PositionWindow(below, TS_ALIGN_START, TS_ALIGN_START, 2, 2);
    TsWidget* hidden_button = TS_CreateButton("Below");
    TS_AddAllToTable(below, TS_CreateLabel("label"), hidden_button, nullptr);

    TsWindow* top = TS_OpenWindow(nullptr);
    TS_PositionWindow(top, TS_ALIGN_START, TS_ALIGN_START, 40, 10);
    TsWidget* focused = TS_CreateButton("Focused");
    TsWidget* hovered = TS_CreateButton("Hovered");
    TS_AddAllToTable(top, focused, hovered, nullptr);
    TS_PaintDesktop();
    ASSERT_EQ(focused->has_focus, 1);
    ASSERT_EQ(hidden_button->has_focus, 0);

    auto background = [](TsWidget* w) { return CellAttr(w->x, w->y) >> 4; };
    // This only moves the mouse; the new highlight is read after the next paint.
    PointAt(hidden_button->x + 1, hidden_button->y);
    TS_PaintDesktop();
    EXPECT_EQ(TS_PointerOverWidget(hidden_button), 0);
    EXPECT_EQ(background(hidden_button), TS_COLOR_BLACK);

    PointAt(hovered->x + 1, hovered->y);
    TS_PaintDesktop();
    EXPECT_EQ(TS_PointerOverWidget(hovered), 1);
    EXPECT_EQ(background(hovered), TS_COLOR_CYAN);
    EXPECT_EQ(background(focused), TS_COLOR_GREY);

    // With focus and mouse on the same button the focus colour wins, and the button the mouse has
    // left falls back to blue.
    PointAt(focused->x + 1, focused->y);
    TS_PaintDesktop();
    EXPECT_EQ(background(focused), TS_COLOR_GREY);
    EXPECT_EQ(background(hovered), TS_COLOR_BLUE);
}

TEST_F(WidgetTest, PaintGivesTheColoursBack) {
    TsWidget* label = TS_CreateLabel("x");
    TS_SetLabelForeground(label, TS_COLOR_YELLOW);
    TS_SetLabelBackground(label, TS_COLOR_RED);
    // No window lays this label out, so it is measured by hand before it is painted.
    TS_Measure(label);
    // These differ from the label's own colours, so a paint that left its colours set would show
    // below.
    TS_SetForeground(TS_COLOR_GREEN);
    TS_SetBackground(TS_COLOR_BLUE, 0);
    TS_PaintWidget(label);
    TsColorPair after;
    TS_GetColors(&after);
    EXPECT_EQ(after.foreground, TS_COLOR_GREEN);
    EXPECT_EQ(after.background, TS_COLOR_BLUE);
    // The high four bits are the background and the low four the foreground: red 4 and yellow 14
    // make 0x4e, so the label did use its own colours.
    EXPECT_EQ(CellAttr(0, 0), 0x4e);
    TS_DestroyWidget(label);
}

} // namespace
} // namespace ost_test
