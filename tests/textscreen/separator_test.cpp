/*
 * Tests the horizontal rule widget, with and without a caption, from its measured size to the
 * cells it paints. The painting tests set position and size by hand, since no table arranges the
 * widgets, and then read characters and attributes back from the screen. The frame is drawn before
 * the separators, whose rules reach past their own cells to join it.
 */
#include "tests/textscreen/toolkit_fixture.h"

namespace ost_test {
namespace {

using SeparatorTest = ToolkitTest;

TEST_F(SeparatorTest, WidthIsTheCaptionWithASpaceOnEachSide) {
    TsWidget* plain = TS_CreateSeparator(nullptr);
    TsWidget* captioned = TS_CreateSeparator("Chat macros");
    TS_Measure(plain);
    TS_Measure(captioned);
    EXPECT_EQ(plain->width, 0);
    EXPECT_EQ(plain->height, 1);
    // "Chat macros" has 11 characters, and a space on each side makes 13.
    EXPECT_EQ(captioned->width, 13);
    EXPECT_EQ(captioned->height, 1);
    EXPECT_TRUE(TS_IsSeparator(plain));
    EXPECT_FALSE(TS_IsSeparator(nullptr));
    TS_DestroyWidget(plain);
    TS_DestroyWidget(captioned);
}

// A frame 20 wide at column 3; the separators sit where a window's content would, two columns
// inside the frame, and their rules join the frame's sides.
TEST_F(SeparatorTest, RuleMeetsTheFrameSidesAndTheCaptionIsBrightGreen) {
    TS_SetBackground(TS_COLOR_BLUE, 0);
    TS_SetForeground(TS_COLOR_BRIGHT_WHITE);
    TS_DrawFrame(nullptr, 3, 1, 20, 4);
    TsWidget* plain = TS_CreateSeparator(nullptr);
    TsWidget* captioned = TS_CreateSeparator("Axes");
    plain->x = captioned->x = 5;
    plain->y = 2;
    captioned->y = 3;
    plain->width = captioned->width = 16;
    plain->height = captioned->height = 1;
    TS_PaintWidget(plain);
    TS_PaintWidget(captioned);
    EXPECT_EQ(ScreenRect(3, 1, 20, 4), "┌──────────────────┐\n"
                                       "├──────────────────┤\n"
                                       "├─ Axes ───────────┤\n"
                                       "└──────────────────┘");
    // Columns 5 to 10 hold " Axes " in 1a; the rule resumes at column 11 in the frame's 1b.
    EXPECT_EQ(AttrRect(5, 3, 8, 1), "1a1a1a1a1a1a1b1b");
    EXPECT_EQ(CellAttr(3, 3), 0x1b);
    TS_DestroyWidget(plain);
    TS_DestroyWidget(captioned);
}

TEST_F(SeparatorTest, RuleLeavesTextAlone) {
    TS_DrawFrame(nullptr, 0, 0, 10, 3);
    TS_MoveCursor(3, 1);
    TS_DrawText("ab");
    TsWidget* plain = TS_CreateSeparator(nullptr);
    plain->x = 2;
    plain->y = 1;
    plain->width = 6;
    plain->height = 1;
    TS_PaintWidget(plain);
    // The widget covers columns 2 to 7, yet the rule joins the sides at 0 and 9 and skips the text
    // at 3 and 4.
    EXPECT_EQ(ScreenRect(0, 1, 10, 1), "├──ab────┤");
    TS_DestroyWidget(plain);
}

} // namespace
} // namespace ost_test
