/*
 * Calls go through the operation table of a widget's kind, with a fallback where an optional slot
 * is empty, so containers can handle widgets without knowing their kinds. A widget is first set up
 * with its table and an empty signal table; then it is measured, arranged and painted, and given
 * keys and clicks. The signal table is allocated apart from the widget and counted, which lets a
 * raise outlive the widget that started it. Hover tests depend on the top widget query and on the
 * container links leading up from a widget.
 */
#include "textscreen/widget.h"

#include <string>
#include <vector>

#include "textscreen/draw.h"
#include "textscreen/screen.h"

struct TsSignalEntry {
    std::string name;
    TsSignalHandler handler;
    void* user_data;
};

// Shared by the widget and every raise in progress, so a handler may destroy the widget.
struct TsSignalTable {
    // Starts at one for the widget itself. A raise adds one while it runs, so nested raises on the
    // same widget count separately.
    int holders = 1;
    std::vector<TsSignalEntry> entries;
};

namespace {

TsTopWidgetQuery top_widget_query = nullptr;

// Whoever brings the count to zero frees the table: the widget's destruction in the plain case, or
// the outermost raise when a handler destroyed the widget.
void ReleaseSignals(TsSignalTable* table) {
    if (--table->holders == 0) {
        delete table;
    }
}

} // namespace

// Must run before a signal is connected or raised, since both use the signal table without testing
// it for null.
void TS_InitWidget(TsWidget* widget, const TsWidgetClass* cls) {
    widget->cls = cls;
    widget->signals = new TsSignalTable();
    widget->container = nullptr;
    widget->halign = TS_ALIGN_START;
    widget->has_focus = 0;
}

int TS_AlwaysSelectable(TsWidget*) {
    return 1;
}
int TS_NeverSelectable(TsWidget*) {
    return 0;
}
void TS_DrawNothing(TsWidget*) {}

int TS_QuerySelectable(TsWidget* widget) {
    return widget->cls->is_selectable != nullptr ? widget->cls->is_selectable(widget) : 0;
}

void TS_Measure(TsWidget* widget) {
    widget->cls->measure(widget);
}

void TS_PaintWidget(TsWidget* widget) {
    TsColorPair colors;
    TS_GetColors(&colors);
    TS_MoveCursor(widget->x, widget->y);
    // Containers paint their children inside their own paint, so the innermost focused widget
    // is the last to say where the focus stands.
    if (widget->has_focus) {
        TS_SetFocusCell(widget->x, widget->y);
    }
    widget->cls->paint(widget);
    TS_SetColors(&colors);
}

int TS_DispatchKey(TsWidget* widget, int key) {
    return widget->cls->handle_key != nullptr ? widget->cls->handle_key(widget, key) : 0;
}

void TS_DestroyWidget(TsWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    // Read before the destroy slot runs, because that slot frees the record holding this pointer.
    // Members being destroyed can still reach the table, as the widget's hold is given up last.
    TsSignalTable* signals = widget->signals;
    widget->cls->destroy(widget);
    if (signals != nullptr) {
        ReleaseSignals(signals);
    }
}

void TS_DispatchMouse(TsWidget* widget, int column, int row, int button) {
    if (widget->cls->handle_click != nullptr) {
        widget->cls->handle_click(widget, column, row, button);
    }
}

void TS_Arrange(TsWidget* widget) {
    if (widget->cls->arrange != nullptr) {
        widget->cls->arrange(widget);
    }
}

void TS_ChangeFocus(TsWidget* widget, int focused) {
    if (widget == nullptr || widget->has_focus == focused) {
        return;
    }
    widget->has_focus = focused;
    if (widget->cls->focus_changed != nullptr) {
        widget->cls->focus_changed(widget, focused);
    }
}

void TS_ConnectSignal(TsWidget* widget, const char* name, TsSignalHandler handler,
                      void* user_data) {
    widget->signals->entries.push_back({name, handler, user_data});
}

void TS_RaiseSignal(TsWidget* widget, const char* name) {
    TsSignalTable* table = widget->signals;
    ++table->holders;
    // By index and re-reading the size: a handler may connect more handlers, which moves the
    // entries, or destroy the widget, which leaves the table to us.
    for (std::size_t i = 0; i < table->entries.size(); ++i) {
        if (table->entries[i].name == name) {
            TsSignalHandler handler = table->entries[i].handler;
            handler(widget, table->entries[i].user_data);
        }
    }
    ReleaseSignals(table);
}

void TS_AlignWidget(TsWidget* widget, TsAlign align) {
    widget->halign = align;
}

void TS_SetTopWidgetQuery(TsTopWidgetQuery query) {
    top_widget_query = query;
}

int TS_PointerOverWidget(TsWidget* widget) {
    TsWidget* top = top_widget_query != nullptr ? top_widget_query() : nullptr;
    if (top == nullptr) {
        return 0;
    }
    // Climbs from the widget to the root of its tree. Reaching the top window proves the widget
    // belongs to it; running out of containers means it sits in a covered window or is not placed
    // yet.
    TsWidget* holder = widget;
    while (holder != nullptr && holder != top) {
        holder = holder->container;
    }
    if (holder == nullptr) {
        return 0;
    }
    int column;
    int row;
    TS_PointerCell(&column, &row);
    return TS_WidgetContains(widget, column, row);
}

int TS_WidgetContains(const TsWidget* widget, int column, int row) {
    // The right and bottom edges are exclusive: x = 10 with width = 5 covers columns 10 to 14, and
    // a zero width or height contains no cell.
    return column >= widget->x && column < widget->x + widget->width && row >= widget->y &&
           row < widget->y + widget->height;
}

void TS_ApplyHighlight(TsWidget* widget) {
    if (widget->has_focus) {
        TS_SetBackground(TS_COLOR_GREY, 0);
    } else if (TS_PointerOverWidget(widget)) {
        TS_SetBackground(TS_COLOR_CYAN, 0);
    }
}

void TS_DrawSpaces(int count) {
    static constexpr char kSpaces[] = "                                                  "
                                      "                              ";
    constexpr int kChunk = static_cast<int>(sizeof kSpaces) - 1;
    while (count > 0) {
        int n = count < kChunk ? count : kChunk;
        // Pointing n characters before the terminator yields a string of exactly n spaces without
        // a copy. A count of kChunk + 5 draws the full string once and then its last 5 spaces;
        // zero or a negative count draws nothing.
        TS_DrawBytes(kSpaces + kChunk - n);
        count -= n;
    }
}
