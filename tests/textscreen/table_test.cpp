/*
 * Tests the table that lays out widgets in columns and moves the selection among them. Cells are
 * stored row after row in one vector whose first row holds a strut for each column, so added
 * widgets start at row 1. Most tests build a table from a short string through Build and
 * AddTokens, run one operation and turn the outcome back into letters with Cells, Spans or
 * Selected. Layout needs TS_Measure before TS_Arrange, and painting or keys may first move a
 * selection that rests on something unselectable.
 */
#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/textscreen/toolkit_fixture.h"

namespace ost_test {
namespace {

using TableTest = ToolkitTest;

// A table built from a line of tokens: a lower-case letter is a button, an upper-case letter a
// label, a digit a separator with that caption, '|' the end of a row, '.' an empty cell and
// '>' a covered cell.
struct Built {
    TsTable* table = nullptr;
    // Looks widgets up by address only, so the special cell values can be searched for without
    // being dereferenced.
    std::map<const TsWidget*, char> names;
    std::map<char, TsWidget*> widgets;

    ~Built() { TS_DestroyWidget(table); }

    // Throws if the name was never added, so tests whose table may lack a letter check widgets
    // first.
    TsWidget* operator[](char name) { return widgets.at(name); }

    // Row after row joined by '|'; unnamed widgets (the column struts) show as 's'.
    std::string Cells() const {
        std::string out;
        for (std::size_t i = 0; i < table->cells.size(); ++i) {
            // A bar is written only when another row begins, so an incomplete last row ends
            // without one: "ss|ab|c".
            if (i > 0 && i % table->columns == 0) {
                out += '|';
            }
            const TsWidget* cell = table->cells[i];
            auto name = names.find(cell);
            // Empty and covered cells are told apart before the fallback, which would otherwise
            // report them as 's'.
            out += cell == nullptr              ? '.'
                   : cell == TS_CELL_SPAN_RIGHT ? '>'
                   : name != names.end()        ? name->second
                                                : 's';
        }
        return out;
    }

    // Each named widget with the number of columns it covers.
    std::string Spans() const {
        std::string out;
        for (std::size_t i = 0; i < table->cells.size(); ++i) {
            auto name = names.find(table->cells[i]);
            // Struts, empty cells and covered cells have no name and are left out.
            if (name != names.end()) {
                int column = static_cast<int>(i) % table->columns;
                int row = static_cast<int>(i) / table->columns;
                // The row counts the strut row, so the first added widget is at row 1. A separator
                // named 1 that covers two columns comes out as "12".
                out += name->second + std::to_string(TS_CellSpan(table, column, row));
            }
        }
        return out;
    }

    // Follows the selection down into nested tables; '?' means that it ends on something unnamed,
    // such as a column strut.
    char Selected() const {
        auto name = names.find(TS_SelectedLeaf(table));
        return name != names.end() ? name->second : '?';
    }
};

void AddTokens(Built& built, std::string_view tokens) {
    for (char token : tokens) {
        TsWidget* item = nullptr;
        std::string text(1, token);
        // The cast matters because the character tests are undefined for negative char values.
        if (std::islower(static_cast<unsigned char>(token))) {
            item = TS_CreateButton(text.c_str());
        } else if (std::isupper(static_cast<unsigned char>(token))) {
            item = TS_CreateLabel(text.c_str());
        } else if (std::isdigit(static_cast<unsigned char>(token))) {
            item = TS_CreateSeparator(text.c_str());
        }
        if (item != nullptr) {
            // Names are unique within one Built: a repeated letter would replace the earlier entry
            // in widgets.
            built.names[item] = token;
            built.widgets[token] = item;
        }
        // A token that made no widget becomes a special cell value, and whatever is neither '|'
        // nor '>' counts as an empty cell.
        TS_AddToTable(built.table, item != nullptr ? item
                                   : token == '|'  ? TS_CELL_END_ROW
                                   : token == '>'  ? TS_CELL_SPAN_RIGHT
                                                   : TS_CELL_EMPTY);
    }
}

void Build(Built& built, int columns, std::string_view tokens) {
    built.table = TS_NewTable(columns);
    AddTokens(built, tokens);
}

struct AddCase {
    int columns;
    const char* tokens;
    const char* cells;
    const char* spans;
};

// The expected strings start with the strut row. For "a1" in two columns the separator first ends
// the row of a, giving "ss|a>|1>"; the spans "a2" and "12" join to "a212". In "12" the second
// separator takes the place of the first, while in "1A2" the label between them keeps both.
TEST_F(TableTest, AddRulesFillCellsInReadingOrder) {
    const AddCase cases[] = {
        // The last widget of an incomplete row covers the rest of it.
        {2, "abc", "ss|ab|c", "a1b1c2"},
        {3, "abcd", "sss|abc|d", "a1b1c1d3"},
        // The end of a row stretches the last widget; at the start of a row it adds nothing.
        {3, "a|", "sss|a>>", "a3"},
        {3, "abc|d", "sss|abc|d", "a1b1c1d3"},
        {3, "a||b", "sss|a>>|b", "a3b3"},
        {3, "a>b.cd", "sss|a>b|.cd", "a2b1c1d1"},
        // A separator takes a row of its own and replaces the separator before it.
        {2, "a1", "ss|a>|1>",
         "a2"
         "12"},
        {3, "12", "sss|2>>", "23"},
        {2, "1A2", "ss|1>|A>|2>", "12A222"},
        {1, "a", "s|a", "a1"},
    };
    for (const AddCase& c : cases) {
        Built built;
        Build(built, c.columns, c.tokens);
        EXPECT_EQ(built.Cells(), c.cells) << c.tokens;
        EXPECT_EQ(built.Spans(), c.spans) << c.tokens;
    }
}

TEST_F(TableTest, ListFormsStopAtTheFirstNull) {
    TsWidget* a = TS_CreateButton("a");
    TsWidget* b = TS_CreateButton("b");
    // A null pointer ends the argument list, so an empty cell needs its own marker, which is then
    // stored as null.
    TsTable* table = TS_NewTableOf(2, a, TS_CELL_EMPTY, b, TS_CELL_END_ROW, nullptr);
    // Two struts, then a, empty, b and the covered cell that the end of the row adds.
    EXPECT_EQ(table->cells.size(), 6u);
    EXPECT_EQ(table->cells[3], nullptr);
    EXPECT_EQ(table->cells[5], TS_CELL_SPAN_RIGHT);
    EXPECT_EQ(a->container, table);

    TsTable* row = TS_NewRowBox(TS_CreateLabel("x"), TS_CreateButton("y"), TS_CreateLabel("z"));
    EXPECT_EQ(row->columns, 3);
    // The row box takes its column count from the number of widgets: 3 struts and 3 widgets.
    EXPECT_EQ(row->cells.size(), 6u);
    TsWidget* after_end = TS_CreateLabel("never added");
    TS_AddAllToTable(table, row, nullptr, after_end);
    EXPECT_EQ(table->cells.size(), 7u);
    EXPECT_EQ(row->container, table);
    // The null came before it, so it belongs to no table and has to be destroyed separately below.
    EXPECT_EQ(after_end->container, nullptr);
    TS_DestroyWidget(table);
    TS_DestroyWidget(after_end);
}

TEST_F(TableTest, MeasureWidensTheFirstColumnOfASpanThatLacksRoom) {
    TsTable* table = TS_NewTableOf(2, TS_CreateLabel("ab"), TS_CreateLabel("abc\n2nd"),
                                   TS_CreateLabel("0123456789"), nullptr);
    TsGridSize grid = TS_MeasureGrid(table);
    // The columns need 2 and 3, but the ten-character label spans both and lacks 5, which all go
    // to the first: 2 + 5 = 7.
    EXPECT_EQ(grid.column_widths, (std::vector<int>{7, 3}));
    // The strut row has no height, so it does not push the content down.
    EXPECT_EQ(grid.row_heights, (std::vector<int>{0, 2, 1}));
    TS_Measure(table);
    EXPECT_EQ(table->width, 10);
    EXPECT_EQ(table->height, 3);
    TS_DestroyWidget(table);
}

TEST_F(TableTest, FixedColumnWidthsAreMinimums) {
    TsWidget* wide = TS_CreateLabel("0123456789");
    TsWidget* right = TS_CreateLabel("r");
    TsTable* table = TS_NewTableOf(2, TS_CreateLabel("ab"), right, nullptr);
    TS_FixColumnWidths(table, 4, 24);
    TS_Measure(table);
    // Both labels are narrower than the fixed widths, so the table is 4 + 24 wide.
    EXPECT_EQ(table->width, 28);
    EXPECT_EQ(table->height, 1);

    // The empty cell keeps the long label from spanning the row, so its 10 characters have to fit
    // in the first column alone.
    TS_AddAllToTable(table, wide, TS_CELL_EMPTY, nullptr);
    table->x = 3;
    TS_Measure(table);
    TS_Arrange(table);
    EXPECT_EQ(table->width, 34);
    // The first column grew from 4 to 10 and the table starts at 3, so the second column starts at
    // 13; the total is 10 + 24 = 34.
    EXPECT_EQ(right->x, 13);
    EXPECT_EQ(right->width, 24);
    TS_DestroyWidget(table);
}

struct PlaceCase {
    TsAlign align;
    int x;
    int width;
};

// One column fixed at 20, at column 10: a 7-wide label placed by its alignment.
TEST_F(TableTest, ArrangePlacesWidgetsByAlignment) {
    // The 20 wide column leaves 13 cells beside the label. Centred, it moves by 13 / 2 = 6 to 16;
    // at the end it moves by 13 to 23. At the start it is stretched over the column instead.
    const PlaceCase cases[] = {
        {TS_ALIGN_START, 10, 20},
        {TS_ALIGN_CENTRE, 16, 7},
        {TS_ALIGN_END, 23, 7},
    };
    for (const PlaceCase& c : cases) {
        TsWidget* label = TS_CreateLabel("abcdefg");
        TsWidget* separator = TS_CreateSeparator("s");
        TS_AlignWidget(label, c.align);
        TS_AlignWidget(separator, c.align);
        TsTable* table = TS_NewTableOf(1, label, separator, nullptr);
        TS_FixColumnWidths(table, 20);
        table->x = 10;
        table->y = 4;
        TS_Measure(table);
        TS_Arrange(table);
        EXPECT_EQ(label->x, c.x) << c.align;
        EXPECT_EQ(label->width, c.width) << c.align;
        EXPECT_EQ(label->y, 4);
        // A separator fills its row whatever its alignment, so it starts at the table's edge in
        // all three cases.
        EXPECT_EQ(separator->x, 10) << c.align;
        EXPECT_EQ(separator->y, 5);
        TS_DestroyWidget(table);
    }
}

TEST_F(TableTest, StartAlignedWidgetsFillTheRowHeight) {
    TsWidget* short_one = TS_CreateButton("a");
    TsWidget* tall = TS_CreateLabel("b\nc\nd");
    TsWidget* centred = TS_CreateLabel("e");
    TS_AlignWidget(centred, TS_ALIGN_CENTRE);
    TsTable* table = TS_NewTableOf(3, short_one, tall, centred, nullptr);
    TS_Measure(table);
    TS_Arrange(table);
    // The three-line label sets the row height. The button, aligned to the start by default, grows
    // to it, while the centred label keeps its own single line.
    EXPECT_EQ(short_one->height, 3);
    EXPECT_EQ(centred->height, 1);
    TS_DestroyWidget(table);
}

// The arguments are row and column, with the struts as row 0. In row 1, ".a.b", column 2 is
// equally far from a at 1 and b at 3, and the right one wins. The result is -1 for a row without
// selectable widgets, like the struts, and for a row past the end.
TEST_F(TableTest, NearestSelectablePrefersTheRightColumnOnATie) {
    Built built;
    Build(built, 4, ".a.b|Lc.d");
    EXPECT_EQ(TS_NearestSelectable(built.table, 1, 2), 3);
    EXPECT_EQ(TS_NearestSelectable(built.table, 1, 0), 1);
    EXPECT_EQ(TS_NearestSelectable(built.table, 2, 0), 1);
    EXPECT_EQ(TS_NearestSelectable(built.table, 0, 0), -1);
    EXPECT_EQ(TS_NearestSelectable(built.table, 9, 0), -1);
}

struct NavCase {
    int columns;
    const char* tokens;
    char start;
    int key;
    bool shift;
    // 0 means that the table did not use the key, which lets a container around it act on the key
    // instead.
    int handled;
    char selected;
};

// An unhandled key must leave the selection where it was, so both results are checked. In
// ".a.|b.c" Down from column 1 finds b and c one column away on either side and takes c.
TEST_F(TableTest, KeysMoveTheSelectionWithoutWrapping) {
    const NavCase cases[] = {
        // Up and Down pass over rows of labels.
        {1, "aLMb", 'b', TSK_UP, false, 1, 'a'},
        {1, "aLMb", 'a', TSK_DOWN, false, 1, 'b'},
        {1, "aLMb", 'b', TSK_DOWN, false, 0, 'b'},
        {1, "aLMb", 'a', TSK_UP, false, 0, 'a'},
        // Tab in reading order, never around the ends.
        {1, "ab", 'a', TSK_TAB, false, 1, 'b'},
        {1, "ab", 'b', TSK_TAB, false, 0, 'b'},
        {1, "ab", 'b', TSK_TAB, true, 1, 'a'},
        {1, "ab", 'a', TSK_TAB, true, 0, 'a'},
        {2, "a>Lb", 'a', TSK_TAB, false, 1, 'b'},
        // Left and Right stay in the row and pass over labels and covered cells.
        {3, "aLb", 'a', TSK_RIGHT, false, 1, 'b'},
        {3, "aLb", 'b', TSK_LEFT, false, 1, 'a'},
        {3, "aLb", 'a', TSK_LEFT, false, 0, 'a'},
        {3, "a>b", 'b', TSK_LEFT, false, 1, 'a'},
        {3, "ab|c", 'b', TSK_RIGHT, false, 0, 'b'},
        // Down lands on the nearest column, the right one on a tie.
        {3, "..a|bc.", 'a', TSK_DOWN, false, 1, 'c'},
        {3, ".a.|b.c", 'a', TSK_DOWN, false, 1, 'c'},
        {3, "b.c|.a.", 'a', TSK_UP, false, 1, 'c'},
        {1, "ab", 'a', 'x', false, 0, 'a'},
    };
    for (const NavCase& c : cases) {
        Built built;
        Build(built, c.columns, c.tokens);
        // A new table selects a strut, so the start has to be set; a failure ends the test, as the
        // rest would mean nothing.
        ASSERT_TRUE(TS_SelectInTable(built.table, built[c.start]));
        // Shift is not part of the key code but is read from SDL's modifier state, which is global
        // and is therefore reset after the loop.
        SDL_SetModState(c.shift ? KMOD_LSHIFT : KMOD_NONE);
        EXPECT_EQ(TS_DispatchKey(built.table, c.key), c.handled)
            << c.tokens << " from " << c.start << " key " << c.key;
        EXPECT_EQ(built.Selected(), c.selected)
            << c.tokens << " from " << c.start << " key " << c.key;
    }
    SDL_SetModState(KMOD_NONE);
}

// A nested table of buttons named by the letters, in `columns` columns, known to built.
TsTable* NestedRow(Built& built, int columns, std::string_view names) {
    TsTable* row = TS_NewTable(columns);
    for (char name : names) {
        TsWidget* button = TS_CreateButton(std::string(1, name).c_str());
        built.names[button] = name;
        built.widgets[name] = button;
        TS_AddToTable(row, button);
    }
    return row;
}

// Shift+Tab walks back through the widgets Tab walks forward, into and out of nested rows.
TEST_F(TableTest, ShiftTabWalksBackWhatTabWalksForward) {
    Built built;
    Build(built, 1, "a");
    TS_AddToTable(built.table, NestedRow(built, 2, "bc"));
    // This row holds d and, beside it, another table with e and f, so the walk has to cross two
    // levels at once.
    TsTable* deeper = NestedRow(built, 2, "d");
    TS_AddToTable(deeper, NestedRow(built, 2, "ef"));
    TS_AddToTable(built.table, deeper);
    AddTokens(built, "g");
    auto walk = [&](char start, bool shift) {
        // This check does not stop the test on failure, because the fatal form cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(TS_SelectInTable(built.table, built[start]));
        SDL_SetModState(shift ? KMOD_LSHIFT : KMOD_NONE);
        std::string seen(1, built.Selected());
        // The loop ends because Tab does not wrap: at either end the key is reported as unhandled.
        while (TS_DispatchKey(built.table, TSK_TAB) == 1) {
            seen += built.Selected();
        }
        SDL_SetModState(KMOD_NONE);
        return seen;
    };
    // Back first, while each nested table still selects its first widget.
    EXPECT_EQ(walk('g', true), "gfedcba");
    EXPECT_EQ(walk('a', false), "abcdefg");
}

TEST_F(TableTest, TheSelectedWidgetSeesKeysFirst) {
    Built built;
    Build(built, 1, "a");
    Recorder* recorder = NewRecorder();
    // The recorder claims Down only, so Up shows what happens to a key that the selected widget
    // declines.
    recorder->handled_keys = {TSK_DOWN};
    TS_AddToTable(built.table, recorder);
    // With b below, Down would have a place to go, so a selection that stays shows that the
    // recorder took the key.
    AddTokens(built, "b");
    TS_SelectInTable(built.table, recorder);
    EXPECT_EQ(TS_DispatchKey(built.table, TSK_DOWN), 1);
    EXPECT_EQ(TS_SelectedLeaf(built.table), recorder);
    EXPECT_EQ(TS_DispatchKey(built.table, TSK_UP), 1);
    EXPECT_EQ(built.Selected(), 'a');
    // Up is logged too: the widget is offered the key before the table moves the selection to a.
    EXPECT_EQ(recorder->keys, (std::vector<int>{TSK_DOWN, TSK_UP}));
}

struct RepairCase {
    const char* tokens;
    int column;
    int row;
    char selected;
};

// The search begins in the selected row and goes down, taking the nearest column in each row. In
// "LMab", with M selected in column 1, row 1 has only labels, so row 2 gives b. Rows above are not
// tried, which is why "abLM" keeps L.
TEST_F(TableTest, PaintMovesASelectionThatCannotHoldTheFocus) {
    const RepairCase cases[] = {
        {"Lab", 0, 1, 'a'},
        {"LMab", 1, 1, 'b'},
        {"LM.b", 0, 1, 'b'},
        // Nothing selectable from the selected row down: the selection stays.
        {"abLM", 0, 2, 'L'},
        {"ab", 1, 1, 'b'},
    };
    for (const RepairCase& c : cases) {
        Built built;
        Build(built, 2, c.tokens);
        TS_SelectCell(built.table, c.column, c.row);
        // The table is measured and arranged before the paint, since painting uses the positions
        // these set.
        TS_Measure(built.table);
        TS_Arrange(built.table);
        TS_PaintWidget(built.table);
        EXPECT_EQ(built.Selected(), c.selected) << c.tokens;
    }
}

struct UnrepairedKeyCase {
    const char* tokens;
    int key;
    int handled;
    char selected;
    int presses;
};

// Before its first paint a table still selects its column struts: a key then acts as it would
// after the repaint, so keys that follow the opening of a window in one burst are not lost.
TEST_F(TableTest, AKeyBeforeTheFirstPaintFindsTheRepairedSelection) {
    const UnrepairedKeyCase cases[] = {
        {"Lab", TSK_ENTER, 1, 'a', 1}, {"Lab", TSK_DOWN, 1, 'b', 0}, {"Lab", TSK_TAB, 1, 'b', 0},
        {"Lab", TSK_UP, 0, 'a', 0},    {"LM", TSK_ENTER, 0, '?', 0},
    };
    for (const UnrepairedKeyCase& c : cases) {
        Built built;
        Build(built, 1, c.tokens);
        int presses = 0;
        // The lookup by letter throws for a missing name, and "LM" has no button a.
        if (built.widgets.count('a') != 0) {
            TS_ConnectSignal(built['a'], "pressed", CountSignal, &presses);
        }
        TS_ChangeFocus(built.table, 1);
        EXPECT_EQ(TS_DispatchKey(built.table, c.key), c.handled) << c.tokens << " " << c.key;
        EXPECT_EQ(built.Selected(), c.selected) << c.tokens << " " << c.key;
        EXPECT_EQ(presses, c.presses) << c.tokens << " " << c.key;
        if (c.selected != '?') {
            // The focus has to follow the repaired selection, not just the selected cell.
            EXPECT_EQ(built[c.selected]->has_focus, 1) << c.tokens << " " << c.key;
        }
    }
}

TEST_F(TableTest, NestedTablesRepairTheirSelectionWhenAsked) {
    Recorder* inner_widget = NewRecorder();
    TsTable* inner = TS_NewTableOf(2, TS_CreateLabel("inner"), inner_widget, nullptr);
    TsWidget* after = TS_CreateButton("after");
    TsTable* outer = TS_NewTableOf(1, TS_CreateLabel("outer"), inner, after, nullptr);

    // At this point both tables still select their struts; the paint repairs the outer selection
    // and then the inner one.
    TS_ChangeFocus(outer, 1);
    TS_Measure(outer);
    TS_Arrange(outer);
    TS_PaintWidget(outer);
    EXPECT_EQ(TS_SelectedLeaf(outer), inner_widget);
    EXPECT_EQ(inner_widget->has_focus, 1);
    // The widget is told once that it has the focus, although two tables were repaired on the way.
    EXPECT_EQ(inner_widget->focus_log, (std::vector<int>{1}));

    // Tab leaves the inner table only when it has nothing more to offer.
    EXPECT_EQ(TS_DispatchKey(outer, TSK_TAB), 1);
    EXPECT_EQ(TS_SelectedLeaf(outer), after);
    EXPECT_EQ(inner_widget->focus_log, (std::vector<int>{1, 0}));
    EXPECT_EQ(after->has_focus, 1);

    // The widget lies inside the inner table, so the search goes into nested tables and changes
    // the selection on both levels.
    EXPECT_EQ(TS_SelectInTable(outer, inner_widget), 1);
    EXPECT_EQ(TS_SelectedLeaf(outer), inner_widget);
    EXPECT_EQ(after->has_focus, 0);
    TsWidget* stranger = TS_CreateButton("not here");
    // A widget found nowhere in the table gives 0, and since no table owns the stranger it is
    // destroyed by hand.
    EXPECT_EQ(TS_SelectInTable(outer, stranger), 0);
    TS_DestroyWidget(stranger);
    TS_DestroyWidget(outer);
}

TEST_F(TableTest, AClickSelectsAndReachesTheWidgetUnderIt) {
    Recorder* recorder = NewRecorder();
    TsWidget* label = TS_CreateLabel("label");
    TsTable* table = TS_NewTableOf(2, TS_CreateButton("first"), label, recorder, nullptr);
    table->x = 10;
    table->y = 5;
    TS_Measure(table);
    TS_Arrange(table);
    // Starts on the button, so that a selection moved by the click on the label in column 1 would
    // show in sel_col.
    TS_SelectCell(table, 0, 1);

    TS_DispatchMouse(table, label->x, label->y, TSK_MOUSE_LEFT);
    EXPECT_EQ(table->sel_col, 0);
    // The right button selects the widget just as it passes the click on.
    TS_DispatchMouse(table, recorder->x + 2, recorder->y, TSK_MOUSE_RIGHT);
    EXPECT_EQ(TS_SelectedLeaf(table), recorder);
    EXPECT_EQ(recorder->clicks, (std::vector<int>{TSK_MOUSE_RIGHT}));
    // This point lies outside the table, so no widget receives the click and the count stays at 1.
    TS_DispatchMouse(table, 70, 20, TSK_MOUSE_LEFT);
    EXPECT_EQ(recorder->clicks.size(), 1u);
    TS_DestroyWidget(table);
}

TEST_F(TableTest, EmptyingKeepsTheStrutsAndTheSelection) {
    Built built;
    Build(built, 2, "abcd");
    TS_FixColumnWidths(built.table, 5, 6);
    TS_SelectInTable(built.table, built['d']);
    TS_EmptyTable(built.table);
    // Only the two column struts remain, and with them the fixed widths: 5 + 6 = 11.
    EXPECT_EQ(built.table->cells.size(), 2u);
    EXPECT_EQ(built.table->sel_col, 1);
    // The selection is kept as a position, even while no cell exists there. After refilling, the
    // fourth widget, w, lands on the old cell of d.
    EXPECT_EQ(built.table->sel_row, 2);
    TS_Measure(built.table);
    EXPECT_EQ(built.table->width, 11);
    AddTokens(built, "xyzw");
    EXPECT_EQ(built.Selected(), 'w');
}

struct ResizeCase {
    const char* tokens;
    int columns;
    const char* cells;
    const char* spans;
};

// Rows are rebuilt one by one: a wider table adds covered cells to each complete row, and a
// narrower one drops the cells on the right, here b and d. An incomplete last row gets no extra
// cells, as its last widget covers the rest anyway: in "abc" with 3 columns, c spans 3.
TEST_F(TableTest, ResizingColumnsDropsOrExtendsCells) {
    const ResizeCase cases[] = {
        {"abcd", 3, "sss|ab>|cd>", "a1b2c1d2"},
        {"abcd", 1, "s|a|c", "a1c1"},
        {"abc", 3, "sss|ab>|c", "a1b2c3"},
        {"a>|b", 4, "ssss|a>>>|b", "a4b4"},
    };
    for (const ResizeCase& c : cases) {
        Built built;
        Build(built, 2, c.tokens);
        TS_ResizeColumns(built.table, c.columns);
        EXPECT_EQ(built.table->columns, c.columns);
        EXPECT_EQ(built.Cells(), c.cells) << c.tokens << " to " << c.columns;
        EXPECT_EQ(built.Spans(), c.spans) << c.tokens << " to " << c.columns;
    }
}

TEST_F(TableTest, NewColumnsHaveStrutsForTheirWidths) {
    Built built;
    Build(built, 1, "a");
    TS_ResizeColumns(built.table, 3);
    // One width for each column, including the two that were just added; the total is 1 + 2 + 3 =
    // 6.
    TS_FixColumnWidths(built.table, 1, 2, 3);
    TS_Measure(built.table);
    EXPECT_EQ(built.table->width, 6);
    // A table cannot have zero columns, so the call changes nothing.
    TS_ResizeColumns(built.table, 0);
    EXPECT_EQ(built.table->columns, 3);
}

struct LinesCase {
    char start;
    int lines;
    // 1 if the selection changed, even when the end came before enough lines were passed.
    int moved;
    char selected;
};

// Every row is one line high, so 5 lines from a lead to f. From h only two rows are left, so the
// move stops at j and still counts; from j itself there is nowhere to go and the result is 0.
// Negative counts move up.
TEST_F(TableTest, MovingByLinesStopsAfterEnoughRowsOrAtTheEnd) {
    const LinesCase cases[] = {
        {'a', 5, 1, 'f'},  {'h', 5, 1, 'j'}, {'j', 5, 0, 'j'}, {'f', -3, 1, 'c'},
        {'c', -9, 1, 'a'}, {'d', 0, 0, 'd'}, {'a', 1, 1, 'b'},
    };
    for (const LinesCase& c : cases) {
        Built built;
        Build(built, 1, "abcdefghij");
        TS_SelectInTable(built.table, built[c.start]);
        EXPECT_EQ(TS_MoveSelectionByLines(built.table, c.lines), c.moved)
            << c.start << " by " << c.lines;
        EXPECT_EQ(built.Selected(), c.selected) << c.start << " by " << c.lines;
    }
}

TEST_F(TableTest, MovingByLinesCountsRowHeightsAndSkipsLabels) {
    Built built;
    Build(built, 1, "aLMbc");
    TsWidget* tall = TS_CreateLabel("1\n2\n3\n4");
    TS_AddToTable(built.table, tall);
    AddTokens(built, "d");
    TS_SelectInTable(built.table, built['a']);
    // The rows of a, L and M are passed on the way, 3 lines for the 2 asked, so the move ends at
    // b, the first selectable widget below.
    EXPECT_EQ(TS_MoveSelectionByLines(built.table, 2), 1);
    EXPECT_EQ(built.Selected(), 'b');
    // On reaching c only b's own row has been passed, so the move goes on, over the four-line
    // label, to d.
    EXPECT_EQ(TS_MoveSelectionByLines(built.table, 2), 1);
    // By d the rows of b, c and the tall label have been passed, 1 + 1 + 4 = 6 lines.
    EXPECT_EQ(built.Selected(), 'd');
}

} // namespace
} // namespace ost_test
