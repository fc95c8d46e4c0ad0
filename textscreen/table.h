// The grid container: cells filled in reading order, spans, measure and placement, drawing,
// and the selection that carries the keyboard focus between its selectable widgets.
#pragma once

#include <climits>
#include <initializer_list>
#include <vector>

#include "textscreen/widget.h"

namespace ts_detail {
inline TsWidget cell_markers[3];
}

// Cell markers: distinct addresses that are never widgets. SPAN_RIGHT is a cell covered by the
// widget to its left; EMPTY and END_ROW exist only as arguments of the add operations (END_ROW
// completes the row, so the last widget added stretches to the row's end).
inline constexpr TsWidget* TS_CELL_SPAN_RIGHT = &ts_detail::cell_markers[0];
inline constexpr TsWidget* TS_CELL_EMPTY = &ts_detail::cell_markers[1];
inline constexpr TsWidget* TS_CELL_END_ROW = &ts_detail::cell_markers[2];

// The first row holds one strut per column (the minimum column widths); it is never selected.
struct TsTable : TsWidget {
    // Row after row; cell (c, r) is cells[r * columns + c]: a widget (owned), null (empty) or
    // TS_CELL_SPAN_RIGHT. The last row may be incomplete.
    std::vector<TsWidget*> cells;
    int columns = 1;
    int sel_col = 0;
    int sel_row = 0;

    // A long list whose rows never change once complete (TS_KeepRowMeasures): each complete
    // row is measured once, and only the rows that meet the screen rows [visible_top,
    // visible_bottom) (a scroll pane's view) are placed, painted and clicked.
    bool keeps_rows = false;
    int visible_top = INT_MIN;
    int visible_bottom = INT_MAX;
    struct KeptRows {
        int rows = 0;
        // Of single-column widgets; then the widgets spanning columns, in cell order.
        std::vector<int> single_widths;
        struct Span {
            int column;
            int span;
            int width;
        };
        std::vector<Span> spans;
        std::vector<int> heights;
        // tops[r]: the height of the rows above row r.
        std::vector<int> tops{0};
    } kept;
    // The rows placed by the last layout.
    int placed_first = 0;
    int placed_last = 0;

    TsTable() = default;
    // Destroys every widget of the table.
    ~TsTable();
};

// Makes a freshly allocated kind record a table of the given columns (at least 1).
void TS_InitTable(TsTable* table, int columns);
TsTable* TS_NewTable(int columns);

// The list forms take widgets and markers and stop at the first null, so a list may end with
// nullptr as a terminator or simply end.
TsTable* TS_NewTableOfList(int columns, std::initializer_list<TsWidget*> items);
void TS_AddAllToTableList(TsTable* table, std::initializer_list<TsWidget*> items);
// A table with one column per listed item, holding them in one row.
TsTable* TS_NewRowBoxList(std::initializer_list<TsWidget*> items);

template <typename... Items>
TsTable* TS_NewTableOf(int columns, Items... items) {
    return TS_NewTableOfList(columns, {static_cast<TsWidget*>(items)...});
}
template <typename... Items>
void TS_AddAllToTable(TsTable* table, Items... items) {
    TS_AddAllToTableList(table, {static_cast<TsWidget*>(items)...});
}
template <typename... Items>
TsTable* TS_NewRowBox(Items... items) {
    return TS_NewRowBoxList({static_cast<TsWidget*>(items)...});
}

// A widget, TS_CELL_EMPTY (or null), TS_CELL_SPAN_RIGHT or TS_CELL_END_ROW. A separator takes
// a row of its own and replaces a separator added just before it.
void TS_AddToTable(TsTable* table, TsWidget* item);
// Destroys every widget after the first row; the selection is kept.
void TS_EmptyTable(TsTable* table);
// One minimum width per column, in column order; extra values are ignored.
void TS_FixColumnWidthsList(TsTable* table, std::initializer_list<int> widths);
template <typename... Widths>
void TS_FixColumnWidths(TsTable* table, Widths... widths) {
    TS_FixColumnWidthsList(table, {static_cast<int>(widths)...});
}
// Cells of columns n and up are dropped (their widgets destroyed); new columns extend the last
// widget of each complete row. n below 1 is ignored.
void TS_ResizeColumns(TsTable* table, int n);

// Callers pass only cells that hold a widget.
void TS_SelectCell(TsTable* table, int column, int row);
// Selects the cell holding the widget, searching nested tables (selecting inside them too).
int TS_SelectInTable(TsTable* table, TsWidget* widget);
// The selected widget, descending through nested tables; null when the selection is empty.
TsWidget* TS_SelectedLeaf(TsTable* table);
// Moves the selection down (lines > 0) or up over at least |lines| rows of cells; 1 if it moved.
int TS_MoveSelectionByLines(TsTable* table, int lines);
// The table's rows stay as they are once complete (see TsTable::keeps_rows).
void TS_KeepRowMeasures(TsTable* table);
// Places the selected row where the last layout would have, so that its widgets' positions are
// true even when it was out of view.
void TS_PlaceSelectedRow(TsTable* table);

// The table when the widget is one (windows included), otherwise null.
TsTable* TS_AsTable(TsWidget* widget);

// The table's slot operations, for kinds built on a table (the window uses all but destroy).
int TS_TableIsSelectable(TsWidget* widget);
void TS_TableMeasure(TsWidget* widget);
void TS_TablePaint(TsWidget* widget);
int TS_TableHandleKey(TsWidget* widget, int key);
void TS_TableHandleClick(TsWidget* widget, int column, int row, int button);
void TS_TableArrange(TsWidget* widget);
void TS_TableFocusChanged(TsWidget* widget, int focused);

// The grid's measure: the column widths and row heights that hold every widget.
struct TsGridSize {
    std::vector<int> column_widths;
    std::vector<int> row_heights;
};
TsGridSize TS_MeasureGrid(TsTable* table);
// The number of columns the widget at (column, row) covers; 0 for a cell without a widget.
int TS_CellSpan(TsTable* table, int column, int row);
// The selectable column of the row nearest to start (the right one wins a tie), or -1.
int TS_NearestSelectable(TsTable* table, int row, int start);
int TS_CellSelectable(TsTable* table, int column, int row);
