/*
 * Checks how buttons measure, paint and take input, first through direct toolkit calls on a widget
 * that stands alone and last through a window fed with a pushed click. A press is seen as one more
 * count in the int handed to CountSignal. Widgets that no window holds are destroyed by the test
 * that made them.
 */
#include "tests/textscreen/toolkit_fixture.h"

namespace ost_test {
namespace {

using ButtonTest = ToolkitTest;

TEST_F(ButtonTest, StretchedFocusedButtonFillsItsWidthWithTheHighlight) {
    TsWidget* button = TS_CreateButton("?");
    TS_Measure(button);
    EXPECT_EQ(button->width, 1);
    EXPECT_EQ(button->height, 1);

    button->x = 5;
    button->y = 2;
    button->width = 4;
    TS_ChangeFocus(button, 1);
    TS_SetBackground(TS_COLOR_BLUE, 0);
    TS_SetForeground(TS_COLOR_BRIGHT_WHITE);
    TS_MoveCursor(5, 2);
    // Six marks lie under a button of four cells. The paint must replace columns 5 to 8 and leave
    // 9 and 10, and the fifth attribute stays 1f where the highlight's 7f ends.
    TS_DrawText("######");
    TS_PaintWidget(button);
    EXPECT_EQ(ScreenRect(5, 2, 6, 1), "?   ##");
    EXPECT_EQ(AttrRect(5, 2, 5, 1), "7f7f7f7f1f");
    TS_DestroyWidget(button);
}

TEST_F(ButtonTest, EnterAndTheLeftButtonPress) {
    int pressed = 0;
    TsWidget* button = TS_CreateButtonWithAction("OK", CountSignal, &pressed);
    EXPECT_EQ(TS_DispatchKey(button, TSK_ENTER), 1);
    EXPECT_EQ(TS_DispatchKey(button, ' '), 0);
    EXPECT_EQ(TS_DispatchKey(button, TSK_ESCAPE), 0);
    EXPECT_EQ(pressed, 1);
    // Only the left button adds to the count, from 1 to 2; the right button and the wheel leave it
    // there.
    TS_DispatchMouse(button, 0, 0, TSK_MOUSE_LEFT);
    TS_DispatchMouse(button, 0, 0, TSK_MOUSE_RIGHT);
    TS_DispatchMouse(button, 0, 0, TSK_WHEEL_DOWN);
    EXPECT_EQ(pressed, 2);
    TS_DestroyWidget(button);
}

TEST_F(ButtonTest, RelabellingTakesEffectAtTheNextMeasure) {
    TsWidget* button = TS_CreateButton("short");
    TS_Measure(button);
    TS_RelabelButton(button, "much longer");
    // The width is still that of "short", since a new label does not resize the button by itself.
    EXPECT_EQ(button->width, 5);
    TS_Measure(button);
    EXPECT_EQ(button->width, 11);
    // Not a button: left alone.
    TsWidget* label = TS_CreateLabel("label");
    TS_RelabelButton(label, "changed?");
    TS_Measure(label);
    EXPECT_EQ(label->width, 5);
    TS_DestroyWidget(label);
    TS_DestroyWidget(button);
}

TEST_F(ButtonTest, ClickInAWindowSelectsAndPressesIt) {
    int pressed = 0;
    TsWindow* window = TS_OpenWindow("Buttons");
    TsWidget* first = TS_CreateButton("First");
    TsWidget* second = TS_CreateButtonWithAction("Second", CountSignal, &pressed);
    TS_AddAllToTable(window, first, second, nullptr);
    // The first step lays the window out, so the position of the second button can be used to aim
    // the click.
    TS_DesktopStep();
    ASSERT_EQ(first->has_focus, 1);

    PushCellClick(second->x + 2, second->y);
    TS_DesktopStep();
    TS_DesktopStep();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(second->has_focus, 1);
    EXPECT_EQ(first->has_focus, 0);
}

} // namespace
} // namespace ost_test
