/*
 * Checks that check boxes, plain and inverted, draw the state of the int they point to and change
 * it on Enter, space or a left press. One test compares a whole window cell by cell, one runs a
 * table of pushed keys and clicks, and one calls the dispatch functions directly to see which
 * input is taken. The variable belongs to the test and must outlive the box that points to it.
 */
#include <string>
#include <vector>

#include "tests/textscreen/value_fixture.h"

namespace ost_test {
namespace {

using CheckBoxTest = ToolkitTest;

TEST_F(CheckBoxTest, MarksAndTheHighlightBarCoverOnlyTheLabel) {
    // Any value but 0 counts as on, hence the 5; the inverted box reads its 0 as on, so both start
    // out marked.
    int vertical = 5;
    int no_monsters = 0;
    int grab = 0;
    TsWidget* focused = TS_CreateCheckBox("Allow vertical mouse movement", &vertical);
    TsWidget* inverted = TS_CreateInvertedCheckBox("Monsters enabled", &no_monsters);
    TsWidget* hovered = TS_CreateCheckBox("Grab", &grab);
    TS_Measure(focused);
    // Four cells for the mark and its space, 29 for the label and one after it make 34.
    EXPECT_EQ(focused->width, 34);
    EXPECT_EQ(focused->height, 1);

    TsWindow* window = OpenWindowAt("Boxes", 0, 1, {focused, inverted, hovered});
    Settle();
    PointAt(hovered->x + 5, hovered->y);
    Settle();
    ASSERT_EQ(focused->has_focus, 1);

    EXPECT_EQ(FrameText(window), "┌────────────────────────────────────┐\n"
                                 "│               Boxes                │\n"
                                 "├────────────────────────────────────┤\n"
                                 "│ (•) Allow vertical mouse movement  │\n"
                                 "│ (•) Monsters enabled               │\n"
                                 "│ ( ) Grab                           │\n"
                                 "└────────────────────────────────────┘");
    // The frame side and the interior, then brackets bright cyan and the mark bright white on the
    // window's blue; the label and the space after it on the grey focus bar or the cyan mouse bar;
    // the rest the window's.
    const std::string mark = "1b1b"
                             "1b1f1b1b";
    // Each cell takes two hex digits: 6 cells of mark, 30 of bar and 2 of window make the frame's
    // 38. The bar is as wide as the column, so the short "Grab" gets all 30 cells too.
    EXPECT_EQ(AttrRect(0, 4, 38, 1), mark + Repeat("7f", 30) + "1b1b");
    EXPECT_EQ(AttrRect(0, 5, 38, 1), mark + Repeat("1f", 30) + "1b1b");
    EXPECT_EQ(AttrRect(0, 6, 38, 1), mark + Repeat("3f", 30) + "1b1b");
}

struct ToggleCase {
    const char* name;
    bool inverted;
    int start;
    std::vector<SDL_Scancode> keys;
    int clicks; // left-button presses on the label after the keys
    int expected;
    // How many "changed" signals the input must cause, one for each toggle.
    int changed;
    const char* shown;
};

TEST_F(CheckBoxTest, KeysAndClicksToggleTheVariable) {
    const ToggleCase cases[] = {
        {"non-zero is on; space stores 0", false, 5, {SDL_SCANCODE_SPACE}, 0, 0, 1, "( ) Box"},
        {"and again 1", false, 5, {SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE}, 0, 1, 2, "(•) Box"},
        {"negative is on too", false, -3, {SDL_SCANCODE_RETURN}, 0, 0, 1, "( ) Box"},
        {"inverted shows 0 as on", true, 0, {}, 0, 0, 0, "(•) Box"},
        {"inverted Enter stores 1", true, 0, {SDL_SCANCODE_RETURN}, 0, 1, 1, "( ) Box"},
        {"left click", false, 0, {}, 1, 1, 1, "(•) Box"},
        {"other keys do nothing", false, 0, {SDL_SCANCODE_X, SDL_SCANCODE_TAB}, 0, 0, 0, "( ) Box"},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        int variable = c.start;
        int changed = 0;
        TsWidget* box = c.inverted ? TS_CreateInvertedCheckBox("Box", &variable)
                                   : TS_CreateCheckBox("Box", &variable);
        TS_ConnectSignal(box, "changed", CountSignal, &changed);
        TsWindow* window = OpenWindowAt(nullptr, 10, 5, {box});
        Settle();
        // Keys and clicks are queued together and handled in this order by the Settle below.
        for (SDL_Scancode key : c.keys) {
            PushKey(key);
        }
        for (int i = 0; i < c.clicks; ++i) {
            // The mark and its space take columns 0 to 3, so 5 falls on the "o" of "Box".
            PushCellClick(box->x + 5, box->y);
        }
        Settle();
        EXPECT_EQ(variable, c.expected);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(ScreenRect(box->x, box->y, 7, 1), c.shown);
        // The window goes before variable and changed leave scope, because its box still points to
        // them.
        TS_DismissWindow(window);
    }
}

TEST_F(CheckBoxTest, OnlyEnterSpaceAndTheLeftButtonAreTaken) {
    int variable = 0;
    TsWidget* box = TS_CreateCheckBox("Box", &variable);
    EXPECT_EQ(TS_DispatchKey(box, TSK_ENTER), 1);
    EXPECT_EQ(TS_DispatchKey(box, ' '), 1);
    // Enter and space have toggled once each, 0 to 1 and back, so the variable must read 0 at the
    // end. The int braces give the list a single element type.
    for (int key : {int{'x'}, int{TSK_TAB}, int{TSK_ESCAPE}, int{TSK_DOWN}, int{TSK_BACKSPACE}}) {
        EXPECT_EQ(TS_DispatchKey(box, key), 0) << key;
    }
    TS_DispatchMouse(box, 0, 0, TSK_MOUSE_RIGHT);
    TS_DispatchMouse(box, 0, 0, TSK_WHEEL_UP);
    EXPECT_EQ(variable, 0);
    TS_DestroyWidget(box);
}

} // namespace
} // namespace ost_test
