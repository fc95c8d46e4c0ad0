#include <string>
#include <vector>

#include "tests/textscreen/value_fixture.h"

namespace ost_test {
namespace {

using ScrollPaneTest = ToolkitTest;

// A label of `lines` lines, "A123456789", "B123456789", ... cut to `width` characters.
TsWidget* LetteredLabel(int lines, int width) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        std::string line = std::string(1, static_cast<char>('A' + i % 26)) + "123456789";
        line.resize(static_cast<std::size_t>(width), '-');
        text += (i > 0 ? "\n" : "") + line;
    }
    return TS_CreateLabel(text.c_str());
}

// A one-column table of `rows` buttons "Button 0", "Button 1", ...
TsTable* ButtonColumn(int rows) {
    TsTable* table = TS_NewTable(1);
    for (int i = 0; i < rows; ++i) {
        TS_AddToTable(table, TS_CreateButton(("Button " + std::to_string(i)).c_str()));
    }
    return table;
}

// A one-column table of `rows` rows, each a strut `width` wide.
TsTable* StrutColumn(int rows, int width) {
    TsTable* table = TS_NewTable(1);
    for (int i = 0; i < rows; ++i) {
        TS_AddToTable(table, TS_CreateStrut(width, 1));
    }
    return table;
}

int VerticalOffset(const TsWidget* pane, const TsWidget* child) {
    return pane->y - child->y;
}
int HorizontalOffset(const TsWidget* pane, const TsWidget* child) {
    return pane->x - child->x;
}

TEST_F(ScrollPaneTest, TheViewFitsOrAddsABarForEachScrollingDirection) {
    TsWidget* fitted = TS_CreateScrollPane(0, 13, StrutColumn(30, 40));
    TS_Measure(fitted);
    EXPECT_EQ(fitted->width, 41);
    EXPECT_EQ(fitted->height, 13);

    TsTable* small = StrutColumn(4, 50);
    TsWidget* roomy = TS_CreateScrollPane(70, 10, small);
    TS_Measure(roomy);
    EXPECT_EQ(roomy->width, 70);
    EXPECT_EQ(roomy->height, 10);
    EXPECT_EQ(small->width, 70);
    EXPECT_EQ(small->height, 10);
    // Nothing to scroll and nothing selectable inside.
    EXPECT_EQ(TS_QuerySelectable(roomy), 0);
    EXPECT_EQ(TS_QuerySelectable(fitted), 1);

    TsWidget* both = TS_CreateScrollPane(6, 5, LetteredLabel(8, 10));
    TS_Measure(both);
    EXPECT_EQ(both->width, 7);
    EXPECT_EQ(both->height, 6);
    TS_DestroyWidget(fitted);
    TS_DestroyWidget(roomy);
    TS_DestroyWidget(both);
}

TEST_F(ScrollPaneTest, BarsBesideAndUnderTheClippedView) {
    TsWidget* label = LetteredLabel(8, 10);
    TsWidget* pane = TS_CreateScrollPane(6, 5, label);
    TsWindow* window = OpenWindowAt(nullptr, 0, 1, {pane});
    Settle();
    ASSERT_EQ(pane->has_focus, 1);
    // The corner where the bars would meet is left blank; the label is cut at the view.
    EXPECT_EQ(FrameText(window), "┌─────────┐\n"
                                 "│ A12345↑ │\n"
                                 "│ B12345█ │\n"
                                 "│ C12345▒ │\n"
                                 "│ D12345▒ │\n"
                                 "│ E12345↓ │\n"
                                 "│ ←█▒▒▒→  │\n"
                                 "└─────────┘");
    EXPECT_EQ(AttrRect(pane->x + 6, pane->y, 1, 5), "70\n70\n70\n70\n70");
    EXPECT_EQ(AttrRect(pane->x, pane->y + 5, 7, 1), Repeat("70", 6) + "1b");

    Press({SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT});
    Settle();
    // Three rows down (D to H), two columns across.
    EXPECT_EQ(ScreenRect(pane->x, pane->y, 7, 6), "234567↑\n"
                                                  "234567▒\n"
                                                  "234567▒\n"
                                                  "234567█\n"
                                                  "234567↓\n"
                                                  "←▒█▒▒→ ");
}

TEST_F(ScrollPaneTest, PageDownOverAPlainChildStopsAtTheEnd) {
    TsWidget* label = LetteredLabel(30, 5);
    TsWidget* pane = TS_CreateScrollPane(0, 13, label);
    OpenWindowAt(nullptr, 0, 1, {pane});
    Settle();
    for (int expected : {13, 17}) {
        EXPECT_EQ(TS_DispatchKey(pane, TSK_PGDN), 1);
        Settle();
        EXPECT_EQ(VerticalOffset(pane, label), expected);
    }
    EXPECT_EQ(TS_DispatchKey(pane, TSK_PGDN), 0);
    EXPECT_EQ(TS_DispatchKey(pane, TSK_DOWN), 0);
    EXPECT_EQ(ScreenRect(pane->x, pane->y, 5, 1), "R1234");
    EXPECT_EQ(TS_DispatchKey(pane, TSK_UP), 1);
    EXPECT_EQ(TS_DispatchKey(pane, TSK_PGUP), 1);
    Settle();
    EXPECT_EQ(VerticalOffset(pane, label), 3);
    EXPECT_EQ(TS_DispatchKey(pane, TSK_PGUP), 1);
    EXPECT_EQ(TS_DispatchKey(pane, TSK_PGUP), 0);
    EXPECT_EQ(TS_DispatchKey(pane, TSK_LEFT), 0);
    EXPECT_EQ(TS_DispatchKey(pane, 'x'), 0);
}

TEST_F(ScrollPaneTest, TheViewFollowsTheFocusInATableChild) {
    TsTable* table = ButtonColumn(30);
    TsWidget* pane = TS_CreateScrollPane(0, 13, table);
    OpenWindowAt(nullptr, 0, 1, {pane});
    Settle();
    for (int i = 0; i < 12; ++i) {
        PushKey(SDL_SCANCODE_DOWN);
    }
    Settle();
    EXPECT_EQ(VerticalOffset(pane, table), 0);
    EXPECT_EQ(ScreenRect(pane->x, pane->y + 12, 9, 1), "Button 12");

    // The next row's button becomes the view's last row.
    PushKey(SDL_SCANCODE_DOWN);
    Settle();
    EXPECT_EQ(VerticalOffset(pane, table), 1);
    EXPECT_EQ(ScreenRect(pane->x, pane->y + 12, 9, 1), "Button 13");
    EXPECT_EQ(AttrRect(pane->x, pane->y + 12, 9, 1), Repeat("7f", 9));

    // Page Down moves the selection by a view less one line, and the view follows.
    PushKey(SDL_SCANCODE_PAGEDOWN);
    Settle();
    EXPECT_EQ(TS_SelectedLeaf(table), table->cells[26]);
    EXPECT_EQ(VerticalOffset(pane, table), 13);
    // Page Up back; at the top the selection moves up to the view's first row.
    PushKey(SDL_SCANCODE_PAGEUP);
    Settle();
    EXPECT_EQ(TS_SelectedLeaf(table), table->cells[14]);
    EXPECT_EQ(VerticalOffset(pane, table), 13);
    for (int i = 0; i < 13; ++i) {
        PushKey(SDL_SCANCODE_UP);
    }
    Settle();
    EXPECT_EQ(TS_SelectedLeaf(table), table->cells[1]);
    EXPECT_EQ(VerticalOffset(pane, table), 0);
}

// The view follows the selection only when it moved or lies out of view, and only a widget that
// can be selected: otherwise keys scroll the pane, and keep scrolling it.
TEST_F(ScrollPaneTest, KeysScrollWhereTheSelectionStaysOrCannotBeSelected) {
    struct Case {
        const char* label;
        TsWidget* (*child)();
        int view_width;
        int view_height;
        std::vector<int> keys;
        // Horizontal or vertical offset after each key.
        bool across;
        std::vector<int> offsets;
    };
    const Case cases[] = {
        {"a table of thirty labels",
         [] {
             TsTable* table = TS_NewTable(1);
             for (int i = 0; i < 30; ++i) {
                 TS_AddToTable(table, TS_CreateLabel(("Label " + std::to_string(i)).c_str()));
             }
             return static_cast<TsWidget*>(table);
         },
         0,
         13,
         {TSK_PGDN, TSK_PGDN, TSK_DOWN, TSK_DOWN, TSK_UP, TSK_PGUP},
         false,
         {13, 17, 17, 17, 16, 3}},
        {"a button wider than the view",
         [] {
             TsTable* table = TS_NewTable(1);
             TS_AddToTable(table, TS_CreateButton(std::string(50, 'w').c_str()));
             return static_cast<TsWidget*>(table);
         },
         30,
         0,
         {TSK_RIGHT, TSK_RIGHT, TSK_RIGHT, TSK_RIGHT, TSK_LEFT},
         true,
         {1, 2, 3, 4, 3}},
        {"buttons whose selection moves",
         [] { return static_cast<TsWidget*>(ButtonColumn(30)); },
         0,
         13,
         {TSK_PGDN, TSK_DOWN, TSK_UP, TSK_UP},
         false,
         {0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TsWidget* child = c.child();
        TsWidget* pane = TS_CreateScrollPane(c.view_width, c.view_height, child);
        TsWindow* window = OpenWindowAt(nullptr, 0, 1, {pane});
        Settle();
        std::vector<int> offsets;
        for (int key : c.keys) {
            TS_DispatchKey(pane, key);
            Settle();
            offsets.push_back(c.across ? HorizontalOffset(pane, child)
                                       : VerticalOffset(pane, child));
        }
        EXPECT_EQ(offsets, c.offsets);
        TS_DismissWindow(window);
    }
}

// A selection left out of view, by the wheel, is brought back by the next key that moves it.
TEST_F(ScrollPaneTest, ASelectionOutOfViewIsFollowedAgain) {
    TsTable* table = ButtonColumn(30);
    TsWidget* pane = TS_CreateScrollPane(0, 13, table);
    OpenWindowAt(nullptr, 0, 1, {pane});
    Settle();
    // Button 2 (the table's cells begin with one that is not a button).
    TS_SelectInTable(table, table->cells[3]);
    for (int i = 0; i < 4; ++i) {
        TS_DispatchMouse(pane, pane->x, pane->y, TSK_WHEEL_DOWN);
        Settle();
    }
    EXPECT_EQ(VerticalOffset(pane, table), 12);
    TS_DispatchKey(pane, TSK_DOWN);
    Settle();
    EXPECT_EQ(TS_SelectedLeaf(table), table->cells[4]);
    EXPECT_EQ(VerticalOffset(pane, table), 3);
    EXPECT_EQ(ScreenRect(pane->x, pane->y, 8, 1), "Button 3");
}

TEST_F(ScrollPaneTest, TheWheelScrollsDownOrElseSideways) {
    TsWidget* wide = LetteredLabel(1, 40);
    TsWidget* sideways = TS_CreateScrollPane(20, 0, wide);
    TsWidget* tall = LetteredLabel(30, 5);
    TsWidget* downward = TS_CreateScrollPane(0, 5, tall);
    OpenWindowAt(nullptr, 0, 1, {sideways, downward});
    Settle();
    PointAt(sideways->x + 3, sideways->y);
    PushWheel(0, -1);
    Settle();
    EXPECT_EQ(HorizontalOffset(sideways, wide), 3);
    EXPECT_EQ(ScreenRect(sideways->x, sideways->y, 5, 1), "34567");

    PointAt(downward->x + 1, downward->y + 1);
    PushWheel(0, -1);
    PushWheel(0, -1);
    PushWheel(0, 1);
    Settle();
    EXPECT_EQ(VerticalOffset(downward, tall), 3);
    EXPECT_EQ(HorizontalOffset(sideways, wide), 3);
}

TEST_F(ScrollPaneTest, ClicksOnTheBarsStepOrJump) {
    TsWidget* tall = LetteredLabel(30, 5);
    TsWidget* pane = TS_CreateScrollPane(0, 13, tall);
    TsWidget* wide = LetteredLabel(1, 40);
    TsWidget* across = TS_CreateScrollPane(20, 0, wide);
    TsWidget* short_child = LetteredLabel(10, 5);
    TsWidget* short_pane = TS_CreateScrollPane(0, 3, short_child);
    OpenWindowAt(nullptr, 0, 1, {pane, across, short_pane});
    Settle();
    struct {
        const char* name;
        TsWidget* pane;
        TsWidget* child;
        int column; // relative to the pane
        int row;
        int vertical;
        int horizontal;
    } const cases[] = {
        {"middle of the vertical trough", pane, tall, 5, 6, 9, 0},
        {"up arrow", pane, tall, 5, 0, 8, 0},
        {"down arrow", pane, tall, 5, 12, 9, 0},
        {"bottom of the trough", pane, tall, 5, 11, 17, 0},
        {"top of the trough", pane, tall, 5, 1, 0, 0},
        {"inside the view: the child's", pane, tall, 2, 2, 0, 0},
        {"horizontal trough", across, wide, 10, 1, 0, 11},
        {"right arrow", across, wide, 19, 1, 0, 12},
        {"left arrow", across, wide, 0, 1, 0, 11},
        {"a trough too short to jump", short_pane, short_child, 5, 1, 0, 0},
        {"its down arrow", short_pane, short_child, 5, 2, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PushCellClick(c.pane->x + c.column, c.pane->y + c.row);
        Settle();
        EXPECT_EQ(VerticalOffset(c.pane, c.child), c.vertical);
        EXPECT_EQ(HorizontalOffset(c.pane, c.child), c.horizontal);
    }
}

TEST_F(ScrollPaneTest, OnlyClicksInsideTheViewReachTheChild) {
    int pressed = 0;
    TsTable* table = TS_NewTable(1);
    TS_AddToTable(table, TS_CreateButtonWithAction("A button far wider than its view", CountSignal,
                                                   &pressed));
    TsWidget* pane = TS_CreateScrollPane(10, 0, table);
    // The wide label makes the window's column, and so the pane's cell, wider than the pane.
    OpenWindowAt(nullptr, 0, 1, {TS_CreateLabel(std::string(50, '=').c_str()), pane});
    Settle();
    ASSERT_GT(pane->width, 20);
    // Right of the view the button lies hidden; under it is the bar.
    PushCellClick(pane->x + 15, pane->y);
    Settle();
    EXPECT_EQ(pressed, 0);
    PushCellClick(pane->x + 3, pane->y);
    Settle();
    EXPECT_EQ(pressed, 1);
}

// The rows whose address buttons were pressed, in order.
std::vector<int> pressed_rows;
int row_numbers[64];

// A server list's row: a time, an address button that records its row when pressed, a text.
void AddListRow(TsTable* table, int row, const std::string& text) {
    row_numbers[row] = row;
    TS_AddAllToTable(
        table, TS_CreateLabel((std::to_string(row) + "ms").c_str()),
        TS_CreateButtonWithAction(
            ("10.0.0." + std::to_string(row)).c_str(),
            [](TsWidget*, void* number) { pressed_rows.push_back(*static_cast<int*>(number)); },
            &row_numbers[row]),
        TS_CreateLabel(text.c_str()));
}

// A table that keeps its rows lays out and paints only those in view; every frame of a session
// of keys, clicks, the wheel and rows added (one wider than the rest) is the plain table's.
TEST_F(ScrollPaneTest, ATableThatKeepsItsRowsShowsEveryFrameAsAPlainOne) {
    const auto session = [](bool kept) {
        pressed_rows.clear();
        TsTable* table = TS_NewTable(3);
        TS_FixColumnWidths(table, 7, 22, 40);
        if (kept) {
            TS_KeepRowMeasures(table);
        }
        for (int row = 0; row < 40; ++row) {
            AddListRow(table, row, "Server " + std::to_string(row));
        }
        TsWidget* pane = TS_CreateScrollPane(70, 10, table);
        OpenWindowAt("List", 2, 2, {pane});
        // Both sessions start with the pointer away from the list.
        PointAt(0, 0);
        std::vector<std::string> frames;
        const auto shot = [&] {
            Settle();
            frames.push_back(ScreenRect(0, 0, 80, 25) + AttrRect(0, 0, 80, 25));
        };
        shot();
        for (SDL_Scancode key :
             {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_PAGEUP,
              SDL_SCANCODE_UP, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_RIGHT, SDL_SCANCODE_PAGEDOWN}) {
            PushKey(key);
            shot();
        }
        PointAt(pane->x + 10, pane->y + 3);
        PushWheel(0, -1);
        shot();
        PushCellClick(pane->x + 10, pane->y + 4);
        shot();
        // The bar's trough, then rows added while the list is shown, one of them wider.
        PushCellClick(pane->x + 70, pane->y + 8);
        shot();
        for (int row = 40; row < 45; ++row) {
            AddListRow(table, row, row == 42 ? std::string(60, 'w') : "Late");
        }
        shot();
        PushKey(SDL_SCANCODE_PAGEDOWN);
        shot();
        for (int i = 0; i < 30; ++i) {
            PushCellClick(pane->x + 70, pane->y + 9);
        }
        shot();
        PushCellClick(pane->x + 10, pane->y + 9);
        PushKey(SDL_SCANCODE_RETURN);
        shot();
        DismissAllWindows();
        return std::make_pair(frames, pressed_rows);
    };
    const auto plain = session(false);
    const auto kept = session(true);
    ASSERT_EQ(kept.first.size(), plain.first.size());
    for (std::size_t i = 0; i < plain.first.size(); ++i) {
        EXPECT_EQ(kept.first[i], plain.first[i]) << "frame " << i;
    }
    EXPECT_EQ(kept.second, plain.second);
    EXPECT_FALSE(plain.second.empty());
}

void DismissTopWindow(TsWidget*, void*) {
    TS_DismissWindow(TS_TopWindow());
}

// A server list picks an entry and closes its window from inside the pane; the pane must not
// be touched after its child handled the key.
TEST_F(ScrollPaneTest, AnEntryMayCloseTheWindowHoldingThePane) {
    TsTable* table = ButtonColumn(20);
    TS_ConnectSignal(table->cells[3], "pressed", DismissTopWindow, nullptr);
    OpenWindowAt(nullptr, 0, 1, {TS_CreateScrollPane(0, 5, table)});
    Settle();
    Press({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN});
    Settle();
    EXPECT_EQ(TS_WindowCount(), 0);
}

TEST_F(ScrollPaneTest, FocusPassesToTheChildAndAPaneWithoutOneDoesNothing) {
    TsTable* table = ButtonColumn(3);
    TsWidget* pane = TS_CreateScrollPane(0, 0, table);
    TsWindow* window = OpenWindowAt(nullptr, 0, 1, {pane});
    Settle();
    EXPECT_EQ(table->cells[1]->has_focus, 1);
    TS_ChangeFocus(window, 0);
    EXPECT_EQ(table->cells[1]->has_focus, 0);

    TsWidget* empty = TS_CreateScrollPane(1, 1, nullptr);
    TS_Measure(empty);
    EXPECT_EQ(TS_QuerySelectable(empty), 0);
    EXPECT_EQ(TS_DispatchKey(empty, TSK_DOWN), 0);
    TS_DestroyWidget(empty);
}

} // namespace
} // namespace ost_test
