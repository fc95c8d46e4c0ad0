/*
 * Checks how labels split text into lines, measure, align and colour it. The labels belong to no
 * window, so each test does by hand what a layout would do: measure the label or set its place and
 * size, paint it into the cell buffer and read the cells back, then destroy it.
 */
#include <string>

#include "tests/textscreen/toolkit_fixture.h"

namespace ost_test {
namespace {

using LabelTest = ToolkitTest;

struct SizeCase {
    const char* text;
    int width;
    int height;
};

// Width counts characters, not bytes: the last text has 9 bytes but 6 cells. A trailing newline
// adds an empty line, and empty text still has one.
TEST_F(LabelTest, SizeIsTheWidestLineByTheLineCount) {
    const SizeCase cases[] = {
        {"Player name:  ", 14, 1},
        {"Select a game to configure:\n", 27, 2},
        {"Exiting setup.\nSave settings?", 14, 2},
        {"", 0, 1},
        {"\n\n", 0, 3},
        {"caf\xc3\xa9 \xe2\x82\xac", 6, 1},
    };
    for (const SizeCase& c : cases) {
        TsWidget* label = TS_CreateLabel(c.text);
        TS_Measure(label);
        EXPECT_EQ(label->width, c.width) << c.text;
        EXPECT_EQ(label->height, c.height) << c.text;
        TS_DestroyWidget(label);
    }
}

TEST_F(LabelTest, ChangingTheTextRebuildsTheLines) {
    TsWidget* label = TS_CreateLabel("one line");
    TS_ChangeLabelText(label, "a\nbb\nccc");
    TS_Measure(label);
    EXPECT_EQ(label->width, 3);
    EXPECT_EQ(label->height, 3);
    TS_DestroyWidget(label);
}

struct AlignCase {
    TsAlign align;
    const char* first;
    const char* second;
};

// Lines align inside the label's own width (4 here) and are padded to the widget's (6).
TEST_F(LabelTest, LinesAlignInsideTheTextWidthAndPadToTheWidgetWidth) {
    const AlignCase cases[] = {
        {TS_ALIGN_START, "ab    #", "abcd  #"},
        {TS_ALIGN_CENTRE, " ab   #", "abcd  #"},
        {TS_ALIGN_END, "  ab  #", "abcd  #"},
    };
    for (const AlignCase& c : cases) {
        // The # background exposes cells the label leaves unpainted, and the seventh column shows
        // that painting stops at its width.
        for (int row = 3; row < 5; ++row) {
            TS_MoveCursor(10, row);
            TS_DrawText("#######");
        }
        TsWidget* label = TS_CreateLabel("ab\nabcd");
        TS_AlignWidget(label, c.align);
        // Set by hand instead of measured, to make the widget two cells wider than its text.
        label->x = 10;
        label->y = 3;
        label->width = 6;
        label->height = 2;
        TS_PaintWidget(label);
        EXPECT_EQ(ScreenRect(10, 3, 7, 2), std::string(c.first) + "\n" + c.second) << c.align;
        TS_DestroyWidget(label);
    }
}

TEST_F(LabelTest, ColoursDefaultToTheCurrentOnes) {
    TsWidget* plain = TS_CreateLabel("plain");
    TsWidget* cyan = TS_CreateLabel("cyan");
    TS_SetLabelForeground(cyan, TS_COLOR_BRIGHT_CYAN);
    cyan->y = 1;
    TS_Measure(plain);
    TS_Measure(cyan);
    // Set after both labels exist, so the colours must be taken when painting; cyan replaces only
    // the foreground.
    TS_SetBackground(TS_COLOR_BLUE, 0);
    TS_SetForeground(TS_COLOR_BRIGHT_WHITE);
    TS_PaintWidget(plain);
    TS_PaintWidget(cyan);
    EXPECT_EQ(AttrRect(0, 0, 4, 2), "1f1f1f1f\n1b1b1b1b");
    TS_DestroyWidget(plain);
    TS_DestroyWidget(cyan);
}

TEST_F(LabelTest, TextOutsideTheCodePageShowsAsInvertedQuestionMark) {
    TsWidget* label = TS_CreateLabel("\xc3\xa9\xe2\x82\xac\xe2\x80\xa2");
    TS_Measure(label);
    TS_PaintWidget(label);
    // é is 130 in the code page, € falls back to 168 (¿), and the bullet is glyph 7.
    EXPECT_EQ(CellChar(0, 0), 130);
    EXPECT_EQ(CellChar(1, 0), 168);
    EXPECT_EQ(CellChar(2, 0), 7);
    TS_DestroyWidget(label);
}

} // namespace
} // namespace ost_test
