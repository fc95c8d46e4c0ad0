/*
 * Tests the strut, an invisible widget that only takes up space, alone, in a table and in a
 * window. A table with a strut above a label shows how its width and height enter the layout, and
 * direct calls show that it refuses selection and keys.
 */
#include "tests/textscreen/toolkit_fixture.h"

namespace ost_test {
namespace {

using StrutTest = ToolkitTest;

struct StrutCase {
    int width;
    int height;
    int table_width;
    int table_height;
};

// Above a 2 x 1 label in a one-column table: blank lines add a row, indents widen the column.
TEST_F(StrutTest, StrutsTakeSpaceAndNothingElse) {
    // The wider of strut and label sets the column, while heights add up: 4 x 0 over 2 x 1 gives 4
    // x 1, and 0 x 1 gives 2 x 2.
    const StrutCase cases[] = {
        {0, 1, 2, 2},
        {4, 0, 4, 1},
        {24, 0, 24, 1},
        {0, 0, 2, 1},
    };
    for (const StrutCase& c : cases) {
        TsWidget* strut = TS_CreateStrut(c.width, c.height);
        TsTable* table = TS_NewTableOf(1, strut, TS_CreateLabel("ab"), nullptr);
        TS_Measure(table);
        EXPECT_EQ(table->width, c.table_width) << c.width << "x" << c.height;
        EXPECT_EQ(table->height, c.table_height) << c.width << "x" << c.height;
        EXPECT_EQ(TS_QuerySelectable(strut), 0);
        EXPECT_EQ(TS_DispatchKey(strut, TSK_ENTER), 0);
        // Only the table is destroyed, as it owns the strut and the label.
        TS_DestroyWidget(table);
    }
}

TEST_F(StrutTest, ABlankLineInAWindowIsOneEmptyRow) {
    TsWindow* window = TS_OpenWindow(nullptr);
    TS_AddAllToTable(window, TS_CreateLabel("above"), TS_CreateStrut(0, 1), TS_CreateLabel("below"),
                     nullptr);
    TS_PaintDesktop();
    EXPECT_EQ(ScreenRect(window->x, window->y + 1, 5, 3), "above\n     \nbelow");
}

TEST_F(StrutTest, ResizingLeavesOtherKindsAlone) {
    TsWidget* strut = TS_CreateStrut(1, 1);
    TS_ResizeStrut(strut, 7, 2);
    TS_Measure(strut);
    EXPECT_EQ(strut->width, 7);
    EXPECT_EQ(strut->height, 2);
    TsWidget* label = TS_CreateLabel("label");
    // Resizing acts on struts alone, so the label keeps its single line although 9 were asked for.
    TS_ResizeStrut(label, 1, 9);
    TS_Measure(label);
    EXPECT_EQ(label->height, 1);
    TS_DestroyWidget(strut);
    TS_DestroyWidget(label);
}

} // namespace
} // namespace ost_test
