#include "textscreen/table.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "textscreen/keys.h"
#include "textscreen/screen.h"
#include "textscreen/separator.h"
#include "textscreen/strut.h"

namespace {

constexpr TsWidgetClass kTableClass = {
    .is_selectable = TS_TableIsSelectable,
    .measure = TS_TableMeasure,
    .paint = TS_TablePaint,
    .handle_key = TS_TableHandleKey,
    .destroy = TS_DestroyKind<TsTable>,
    .handle_click = TS_TableHandleClick,
    .arrange = TS_TableArrange,
    .focus_changed = TS_TableFocusChanged,
};

bool IsWidget(const TsWidget* cell) {
    return cell != nullptr && cell != TS_CELL_SPAN_RIGHT;
}

int CellCount(const TsTable* table) {
    return static_cast<int>(table->cells.size());
}

int RowCount(const TsTable* table) {
    return (CellCount(table) + table->columns - 1) / table->columns;
}

// The cell at (column, row), or null when it lies outside the grid or the cell list.
TsWidget* CellAt(const TsTable* table, int column, int row) {
    if (column < 0 || column >= table->columns || row < 0) {
        return nullptr;
    }
    int index = row * table->columns + column;
    return index < CellCount(table) ? table->cells[index] : nullptr;
}

TsWidget* SelectedCell(const TsTable* table) {
    return CellAt(table, table->sel_col, table->sel_row);
}

void ForgetKeptRows(TsTable* table) {
    table->kept = TsTable::KeptRows{};
}

void CompleteRow(TsTable* table) {
    while (CellCount(table) % table->columns != 0) {
        table->cells.push_back(TS_CELL_SPAN_RIGHT);
    }
}

void AppendItem(TsTable* table, TsWidget* item) {
    if (item == TS_CELL_END_ROW) {
        CompleteRow(table);
        return;
    }
    if (item == TS_CELL_EMPTY) {
        item = nullptr;
    }
    if (TS_IsSeparator(item)) {
        auto previous = std::find_if(table->cells.rbegin(), table->cells.rend(),
                                     [](TsWidget* cell) { return cell != TS_CELL_SPAN_RIGHT; });
        if (previous != table->cells.rend() && TS_IsSeparator(*previous)) {
            TsWidget* old = *previous;
            *previous = item;
            item->container = table;
            TS_DestroyWidget(old);
            ForgetKeptRows(table);
            return;
        }
        CompleteRow(table);
    }
    table->cells.push_back(item);
    if (item != nullptr) {
        item->container = table;
    }
    if (TS_IsSeparator(item)) {
        CompleteRow(table);
    }
}

void AppendList(TsTable* table, std::initializer_list<TsWidget*> items) {
    for (TsWidget* item : items) {
        if (item == nullptr) {
            break;
        }
        AppendItem(table, item);
    }
}

// The span's total width, over the columns it covers.
int SpanWidth(const std::vector<int>& widths, int column, int span) {
    return std::accumulate(widths.begin() + column, widths.begin() + column + span, 0);
}
int SpanWidth(const TsGridSize& grid, int column, int span) {
    return SpanWidth(grid.column_widths, column, span);
}

// A kept table's layout of this frame: the column widths, from the kept measures and the last
// row, which is measured afresh while it is incomplete (its last widget still stretches).
struct KeptLayout {
    std::vector<int> widths;
    int last_height = 0;
};

// Measures the row's widgets: single-column widths into widths, spanning ones onto spans; gives
// the row's height.
int MeasureRow(TsTable* table, int row, std::vector<int>& widths,
               std::vector<TsTable::KeptRows::Span>& spans) {
    int height = 0;
    for (int column = 0; column < table->columns; ++column) {
        TsWidget* cell = CellAt(table, column, row);
        if (!IsWidget(cell)) {
            continue;
        }
        TS_Measure(cell);
        const int span = TS_CellSpan(table, column, row);
        if (span == 1) {
            widths[column] = std::max(widths[column], cell->width);
        } else {
            spans.push_back({column, span, cell->width});
        }
        height = std::max(height, cell->height);
    }
    return height;
}

KeptLayout LayOutKeptRows(TsTable* table) {
    TsTable::KeptRows& kept = table->kept;
    kept.single_widths.resize(table->columns, 0);
    for (const int complete = CellCount(table) / table->columns; kept.rows < complete;
         ++kept.rows) {
        const int height = MeasureRow(table, kept.rows, kept.single_widths, kept.spans);
        kept.heights.push_back(height);
        kept.tops.push_back(kept.tops.back() + height);
    }
    KeptLayout layout{kept.single_widths, 0};
    std::vector<TsTable::KeptRows::Span> spans = kept.spans;
    if (kept.rows < RowCount(table)) {
        layout.last_height = MeasureRow(table, kept.rows, layout.widths, spans);
    }
    // Wider spans widen their first column by what the span lacks, in cell order.
    for (const TsTable::KeptRows::Span& span : spans) {
        const int covered = SpanWidth(layout.widths, span.column, span.span);
        if (covered < span.width) {
            layout.widths[span.column] += span.width - covered;
        }
    }
    return layout;
}

int KeptTop(const TsTable* table, int row) {
    return row < table->kept.rows ? table->kept.tops[row] : table->kept.tops.back();
}

int KeptHeight(const TsTable* table, const KeptLayout& layout, int row) {
    return row < table->kept.rows ? table->kept.heights[row] : layout.last_height;
}

// Places the row's widgets at top, in columns of these widths.
void ArrangeRow(TsTable* table, const std::vector<int>& widths, int row, int top, int height) {
    int left = table->x;
    for (int column = 0; column < table->columns; ++column) {
        TsWidget* cell = CellAt(table, column, row);
        if (IsWidget(cell)) {
            int span_width = SpanWidth(widths, column, TS_CellSpan(table, column, row));
            cell->width = span_width;
            cell->height = height;
            cell->y = top;
            cell->x = left;
            if (cell->halign != TS_ALIGN_START && !TS_IsSeparator(cell)) {
                // Centred and end-aligned widgets keep their natural size.
                TS_Measure(cell);
                int spare = span_width - cell->width;
                cell->x = left + (cell->halign == TS_ALIGN_CENTRE ? spare / 2 : spare);
            }
            TS_Arrange(cell);
        }
        left += widths[column];
    }
}

// A kept table places the rows that meet its visible screen rows only.
void ArrangeKeptRows(TsTable* table) {
    KeptLayout layout = LayOutKeptRows(table);
    if (table->columns == 1) {
        layout.widths[0] = table->width;
    }
    const std::vector<int>& tops = table->kept.tops;
    // The last row whose top lies at or above the view's first line starts the placed rows.
    int row =
        static_cast<int>(std::upper_bound(tops.begin(), tops.end(), table->visible_top - table->y) -
                         tops.begin()) -
        1;
    row = std::max(row, 0);
    table->placed_first = row;
    for (; row < RowCount(table) && table->y + KeptTop(table, row) < table->visible_bottom; ++row) {
        ArrangeRow(table, layout.widths, row, table->y + KeptTop(table, row),
                   KeptHeight(table, layout, row));
    }
    table->placed_last = row;
}

// Calls visit(widget, column, row) for each cell holding a widget, in cell order, until a visit
// answers true; answers whether one did. The cell list may only change in the last visit.
template <typename Visit>
bool VisitWidgets(const TsTable* table, Visit visit) {
    for (int i = 0; i < CellCount(table); ++i) {
        TsWidget* cell = table->cells[i];
        if (IsWidget(cell) && visit(cell, i % table->columns, i / table->columns)) {
            return true;
        }
    }
    return false;
}

// As VisitWidgets, over the rows the last layout placed when the table keeps its rows.
template <typename Visit>
bool VisitPlacedWidgets(const TsTable* table, Visit visit) {
    if (!table->keeps_rows) {
        return VisitWidgets(table, visit);
    }
    const int end = std::min(table->placed_last * table->columns, CellCount(table));
    for (int i = table->placed_first * table->columns; i < end; ++i) {
        TsWidget* cell = table->cells[i];
        if (IsWidget(cell) && visit(cell, i % table->columns, i / table->columns)) {
            return true;
        }
    }
    return false;
}

// Selects the first row from `row` on, stepping by `step`, with a selectable cell near the
// selected column.
int SelectNearestFromRow(TsTable* table, int row, int step) {
    for (int r = row; r >= 0 && r < RowCount(table); r += step) {
        int column = TS_NearestSelectable(table, r, table->sel_col);
        if (column >= 0) {
            TS_SelectCell(table, column, r);
            return 1;
        }
    }
    return 0;
}

// A selection left on something that cannot hold it (a label, an emptied row, the column
// struts of a new table) moves to the nearest selectable cell of its row or the rows below.
void RepairSelection(TsTable* table) {
    if (!TS_CellSelectable(table, table->sel_col, table->sel_row)) {
        SelectNearestFromRow(table, table->sel_row, 1);
    }
}

int SelectInRow(TsTable* table, int column, int step) {
    for (int c = column; c >= 0 && c < table->columns; c += step) {
        if (TS_CellSelectable(table, c, table->sel_row)) {
            TS_SelectCell(table, c, table->sel_row);
            return 1;
        }
    }
    return 0;
}

// Selects the last selectable widget, descending into nested tables: where Shift+Tab enters.
void SelectLastSelectable(TsTable* table) {
    for (int i = CellCount(table) - 1; i >= 0; --i) {
        TsWidget* cell = table->cells[i];
        if (IsWidget(cell) && TS_QuerySelectable(cell)) {
            if (TsTable* inner = TS_AsTable(cell)) {
                SelectLastSelectable(inner);
            }
            TS_SelectCell(table, i % table->columns, i / table->columns);
            return;
        }
    }
}

int TabFrom(TsTable* table, int step) {
    for (int i = table->sel_row * table->columns + table->sel_col + step;
         i >= 0 && i < CellCount(table); i += step) {
        TsWidget* cell = table->cells[i];
        if (IsWidget(cell) && TS_QuerySelectable(cell)) {
            // Backwards into a nested table lands on its last widget, so Shift+Tab walks back
            // through the widgets Tab walks forward. It is chosen before the table takes the
            // focus, so no widget gains and loses it on the way.
            TsTable* inner = TS_AsTable(cell);
            if (step < 0 && inner != nullptr) {
                SelectLastSelectable(inner);
            }
            TS_SelectCell(table, i % table->columns, i / table->columns);
            return 1;
        }
    }
    return 0;
}

} // namespace

TsTable::~TsTable() {
    for (TsWidget* cell : cells) {
        if (IsWidget(cell)) {
            TS_DestroyWidget(cell);
        }
    }
}

void TS_InitTable(TsTable* table, int columns) {
    TS_InitWidget(table, &kTableClass);
    table->columns = std::max(columns, 1);
    table->cells.clear();
    table->sel_col = 0;
    table->sel_row = 0;
    for (int i = 0; i < table->columns; ++i) {
        AppendItem(table, TS_CreateStrut(0, 0));
    }
    ForgetKeptRows(table);
}

TsTable* TS_NewTable(int columns) {
    auto* table = new TsTable();
    TS_InitTable(table, columns);
    return table;
}

TsTable* TS_NewTableOfList(int columns, std::initializer_list<TsWidget*> items) {
    TsTable* table = TS_NewTable(columns);
    AppendList(table, items);
    return table;
}

void TS_AddAllToTableList(TsTable* table, std::initializer_list<TsWidget*> items) {
    AppendList(table, items);
}

TsTable* TS_NewRowBoxList(std::initializer_list<TsWidget*> items) {
    auto end = std::find(items.begin(), items.end(), nullptr);
    return TS_NewTableOfList(static_cast<int>(end - items.begin()), items);
}

void TS_AddToTable(TsTable* table, TsWidget* item) {
    AppendItem(table, item);
}

void TS_EmptyTable(TsTable* table) {
    for (std::size_t i = table->columns; i < table->cells.size(); ++i) {
        if (IsWidget(table->cells[i])) {
            TS_DestroyWidget(table->cells[i]);
        }
    }
    table->cells.resize(std::min<std::size_t>(table->cells.size(), table->columns));
    ForgetKeptRows(table);
}

void TS_FixColumnWidthsList(TsTable* table, std::initializer_list<int> widths) {
    int column = 0;
    for (int width : widths) {
        if (column >= table->columns || column >= CellCount(table)) {
            break;
        }
        TS_ResizeStrut(table->cells[column], width, 0);
        ++column;
    }
    ForgetKeptRows(table);
}

void TS_ResizeColumns(TsTable* table, int n) {
    if (n < 1) {
        return;
    }
    int old = table->columns;
    std::vector<TsWidget*> cells;
    for (int i = 0; i < CellCount(table); ++i) {
        TsWidget* cell = table->cells[i];
        int column = i % old;
        if (column < n) {
            cells.push_back(cell);
        } else if (IsWidget(cell)) {
            TS_DestroyWidget(cell);
        }
        if (column == old - 1) {
            for (int added = old; added < n; ++added) {
                TsWidget* extra = TS_CELL_SPAN_RIGHT;
                if (i < old) {
                    extra = TS_CreateStrut(0, 0);
                    extra->container = table;
                }
                cells.push_back(extra);
            }
        }
    }
    table->cells = std::move(cells);
    table->columns = n;
    ForgetKeptRows(table);
}

void TS_SelectCell(TsTable* table, int column, int row) {
    if (table->sel_col == column && table->sel_row == row) {
        return;
    }
    if (table->has_focus) {
        TsWidget* old = SelectedCell(table);
        if (IsWidget(old)) {
            TS_ChangeFocus(old, 0);
        }
    }
    table->sel_col = column;
    table->sel_row = row;
    if (table->has_focus) {
        TsWidget* cell = SelectedCell(table);
        if (IsWidget(cell)) {
            TS_ChangeFocus(cell, 1);
        }
    }
}

int TS_SelectInTable(TsTable* table, TsWidget* widget) {
    return VisitWidgets(table, [&](TsWidget* cell, int column, int row) {
        TsTable* inner = TS_AsTable(cell);
        if (cell != widget && (inner == nullptr || !TS_SelectInTable(inner, widget))) {
            return false;
        }
        TS_SelectCell(table, column, row);
        return true;
    });
}

TsWidget* TS_SelectedLeaf(TsTable* table) {
    for (;;) {
        TsWidget* cell = SelectedCell(table);
        if (!IsWidget(cell)) {
            return nullptr;
        }
        TsTable* inner = TS_AsTable(cell);
        if (inner == nullptr) {
            return cell;
        }
        table = inner;
    }
}

int TS_MoveSelectionByLines(TsTable* table, int lines) {
    if (lines == 0) {
        return 0;
    }
    TsGridSize grid = TS_MeasureGrid(table);
    int step = lines > 0 ? 1 : -1;
    int passed = 0;
    int moved = 0;
    int rows = RowCount(table);
    for (int r = table->sel_row; r >= 0 && r < rows;) {
        passed += grid.row_heights[r];
        r += step;
        int column = TS_NearestSelectable(table, r, table->sel_col);
        if (column >= 0) {
            TS_SelectCell(table, column, r);
            moved = 1;
            if (passed >= std::abs(lines)) {
                break;
            }
        }
    }
    return moved;
}

TsTable* TS_AsTable(TsWidget* widget) {
    // Every kind built on the table keeps the table's layout.
    return widget != nullptr && widget->cls != nullptr && widget->cls->arrange == TS_TableArrange
               ? static_cast<TsTable*>(widget)
               : nullptr;
}

TsGridSize TS_MeasureGrid(TsTable* table) {
    if (table->keeps_rows) {
        KeptLayout layout = LayOutKeptRows(table);
        TsGridSize grid{std::move(layout.widths), table->kept.heights};
        if (table->kept.rows < RowCount(table)) {
            grid.row_heights.push_back(layout.last_height);
        }
        return grid;
    }
    TsGridSize grid;
    grid.column_widths.assign(table->columns, 0);
    grid.row_heights.assign(RowCount(table), 0);
    VisitWidgets(table, [&](TsWidget* cell, int column, int row) {
        TS_Measure(cell);
        if (TS_CellSpan(table, column, row) == 1) {
            grid.row_heights[row] = std::max(grid.row_heights[row], cell->height);
            grid.column_widths[column] = std::max(grid.column_widths[column], cell->width);
        }
        return false;
    });
    // Wider spans widen their first column by what the span lacks.
    VisitWidgets(table, [&](TsWidget* cell, int column, int row) {
        int covered = SpanWidth(grid, column, TS_CellSpan(table, column, row));
        if (covered < cell->width) {
            grid.column_widths[column] += cell->width - covered;
        }
        grid.row_heights[row] = std::max(grid.row_heights[row], cell->height);
        return false;
    });
    return grid;
}

int TS_CellSpan(TsTable* table, int column, int row) {
    if (!IsWidget(CellAt(table, column, row))) {
        return 0;
    }
    int span = 1;
    // Past the end of the list counts as covered: the last widget fills its row.
    for (int c = column + 1; c < table->columns; ++c, ++span) {
        int index = row * table->columns + c;
        if (index < CellCount(table) && table->cells[index] != TS_CELL_SPAN_RIGHT) {
            break;
        }
    }
    return span;
}

int TS_NearestSelectable(TsTable* table, int row, int start) {
    for (int d = 0; d < table->columns; ++d) {
        if (TS_CellSelectable(table, start + d, row)) {
            return start + d;
        }
        if (TS_CellSelectable(table, start - d, row)) {
            return start - d;
        }
    }
    return -1;
}

int TS_CellSelectable(TsTable* table, int column, int row) {
    TsWidget* cell = CellAt(table, column, row);
    return IsWidget(cell) && TS_QuerySelectable(cell);
}

int TS_TableIsSelectable(TsWidget* widget) {
    auto* table = static_cast<TsTable*>(widget);
    if (TS_CellSelectable(table, table->sel_col, table->sel_row)) {
        return 1;
    }
    return VisitWidgets(table, [&](TsWidget* cell, int column, int row) {
        if (!TS_QuerySelectable(cell)) {
            return false;
        }
        TS_SelectCell(table, column, row);
        return true;
    });
}

void TS_TableMeasure(TsWidget* widget) {
    auto* table = static_cast<TsTable*>(widget);
    if (table->keeps_rows) {
        const KeptLayout layout = LayOutKeptRows(table);
        table->width = std::accumulate(layout.widths.begin(), layout.widths.end(), 0);
        table->height = table->kept.tops.back() + layout.last_height;
        return;
    }
    TsGridSize grid = TS_MeasureGrid(table);
    table->width = std::accumulate(grid.column_widths.begin(), grid.column_widths.end(), 0);
    table->height = std::accumulate(grid.row_heights.begin(), grid.row_heights.end(), 0);
}

void TS_TablePaint(TsWidget* widget) {
    auto* table = static_cast<TsTable*>(widget);
    RepairSelection(table);
    VisitPlacedWidgets(table, [](TsWidget* cell, int, int) {
        TS_PaintWidget(cell);
        return false;
    });
}

int TS_TableHandleKey(TsWidget* widget, int key) {
    auto* table = static_cast<TsTable*>(widget);
    // A key arriving in the same burst as the change that left the selection unrepaired (a
    // window opened a moment ago still selects its column struts) goes where it would after
    // the repaint, so keys typed ahead are not lost.
    RepairSelection(table);
    if (TS_CellSelectable(table, table->sel_col, table->sel_row) &&
        TS_DispatchKey(SelectedCell(table), key)) {
        return 1;
    }
    switch (key) {
    case TSK_TAB:
        return TabFrom(table, TS_ModifierHeld(TS_HELD_SHIFT) ? -1 : 1);
    case TSK_DOWN:
        return SelectNearestFromRow(table, table->sel_row + 1, 1);
    case TSK_UP:
        return SelectNearestFromRow(table, table->sel_row - 1, -1);
    case TSK_LEFT:
        return SelectInRow(table, table->sel_col - 1, -1);
    case TSK_RIGHT:
        return SelectInRow(table, table->sel_col + 1, 1);
    default:
        return 0;
    }
}

void TS_TableHandleClick(TsWidget* widget, int column, int row, int button) {
    auto* table = static_cast<TsTable*>(widget);
    VisitPlacedWidgets(table, [&](TsWidget* cell, int cell_column, int cell_row) {
        if (!TS_WidgetContains(cell, column, row)) {
            return false;
        }
        if (TS_QuerySelectable(cell)) {
            TS_SelectCell(table, cell_column, cell_row);
        }
        // The click may destroy the table (a button closing its window): nothing after it.
        TS_DispatchMouse(cell, column, row, button);
        return true;
    });
}

void TS_TableArrange(TsWidget* widget) {
    auto* table = static_cast<TsTable*>(widget);
    if (table->keeps_rows) {
        ArrangeKeptRows(table);
        return;
    }
    TsGridSize grid = TS_MeasureGrid(table);
    // A container may have made a one-column table wider than it needs: fill that width.
    if (table->columns == 1) {
        grid.column_widths[0] = table->width;
    }
    int top = table->y;
    for (int row = 0; row < RowCount(table); ++row) {
        ArrangeRow(table, grid.column_widths, row, top, grid.row_heights[row]);
        top += grid.row_heights[row];
    }
}

void TS_KeepRowMeasures(TsTable* table) {
    table->keeps_rows = true;
    ForgetKeptRows(table);
}

void TS_PlaceSelectedRow(TsTable* table) {
    const int row = table->sel_row;
    if (!table->keeps_rows || (row >= table->placed_first && row < table->placed_last) ||
        row >= RowCount(table)) {
        return;
    }
    KeptLayout layout = LayOutKeptRows(table);
    if (table->columns == 1) {
        layout.widths[0] = table->width;
    }
    ArrangeRow(table, layout.widths, row, table->y + KeptTop(table, row),
               KeptHeight(table, layout, row));
}

void TS_TableFocusChanged(TsWidget* widget, int focused) {
    TsWidget* cell = SelectedCell(static_cast<TsTable*>(widget));
    if (IsWidget(cell)) {
        TS_ChangeFocus(cell, focused);
    }
}
