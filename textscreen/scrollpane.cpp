#include "textscreen/scrollpane.h"

#include <algorithm>

#include "textscreen/draw.h"
#include "textscreen/keys.h"
#include "textscreen/table.h"
#include "textscreen/widget.h"

namespace {

constexpr int kWheelStep = 3;
// A bar needs two arrows and at least two trough cells for the trough to mean an offset.
constexpr int kShortestTroughBar = 4;

bool IsNavigationKey(int key) {
    switch (key) {
    case TSK_TAB:
    case TSK_LEFT:
    case TSK_UP:
    case TSK_RIGHT:
    case TSK_DOWN:
    case TSK_PGUP:
    case TSK_PGDN:
        return true;
    default:
        return false;
    }
}

// The offset whose thumb lies at cell `cell` of a bar of `length` cells (rounded up).
int TroughOffset(int range, int cell, int length) {
    return (range * (cell - 1) + length - 4) / (length - 3);
}

// The change of offset that brings [start, start + size) into the view [view, view + length).
int ScrollIntoView(int start, int size, int view, int length) {
    if (start <= view) {
        return start - view;
    }
    if (start + size > view + length) {
        return start + size - (view + length);
    }
    return 0;
}

struct ScrollPane : TsWidget {
    int view_width = 0;
    int view_height = 0;
    int x_offset = 0;
    int y_offset = 0;
    bool fit_width = false;
    bool fit_height = false;
    TsWidget* child = nullptr;

    ~ScrollPane() { TS_DestroyWidget(child); }

    // The child's size from the last measure (stretched to the view), 0 x 0 without one.
    int ChildWidth() const { return child != nullptr ? child->width : 0; }
    int ChildHeight() const { return child != nullptr ? child->height : 0; }
    bool ScrollsAcross() const { return view_width < ChildWidth(); }
    bool ScrollsDown() const { return view_height < ChildHeight(); }

    static int IsSelectable(TsWidget* widget) {
        auto* pane = static_cast<ScrollPane*>(widget);
        if (pane->ScrollsAcross() || pane->ScrollsDown()) {
            return 1;
        }
        return pane->child != nullptr ? TS_QuerySelectable(pane->child) : 0;
    }

    static void Measure(TsWidget* widget) {
        auto* pane = static_cast<ScrollPane*>(widget);
        int child_w = 0;
        int child_h = 0;
        if (pane->child != nullptr) {
            TS_Measure(pane->child);
            child_w = pane->child->width;
            child_h = pane->child->height;
        }
        if (pane->fit_width) {
            pane->view_width = child_w;
        }
        if (pane->fit_height) {
            pane->view_height = child_h;
        }
        pane->width = pane->view_width + (pane->view_height < child_h ? 1 : 0);
        pane->height = pane->view_height + (pane->view_width < child_w ? 1 : 0);
        if (pane->child != nullptr) {
            pane->child->width = std::max(child_w, pane->view_width);
            pane->child->height = std::max(child_h, pane->view_height);
        }
    }

    static void Arrange(TsWidget* widget) {
        auto* pane = static_cast<ScrollPane*>(widget);
        if (pane->child == nullptr) {
            return;
        }
        int x_range = std::max(0, pane->ChildWidth() - pane->view_width);
        int y_range = std::max(0, pane->ChildHeight() - pane->view_height);
        pane->x_offset = std::clamp(pane->x_offset, 0, x_range);
        pane->y_offset = std::clamp(pane->y_offset, 0, y_range);
        pane->child->x = pane->x - pane->x_offset;
        pane->child->y = pane->y - pane->y_offset;
        // A table that keeps its rows places only those in view.
        if (TsTable* table = TS_AsTable(pane->child)) {
            table->visible_top = pane->y;
            table->visible_bottom = pane->y + pane->view_height;
        }
        TS_Arrange(pane->child);
    }

    static void Paint(TsWidget* widget) {
        auto* pane = static_cast<ScrollPane*>(widget);
        if (pane->child == nullptr) {
            return;
        }
        int vw = pane->view_width;
        int vh = pane->view_height;
        if (pane->ScrollsAcross()) {
            TS_DrawHScroll(pane->x, pane->y + vh, vw, pane->x_offset, pane->ChildWidth() - vw);
        }
        if (pane->ScrollsDown()) {
            TS_DrawVScroll(pane->x + vw, pane->y, vh, pane->y_offset, pane->ChildHeight() - vh);
        }
        TS_PushClip(pane->x, pane->x + vw, pane->y, pane->y + vh);
        TS_PaintWidget(pane->child);
        TS_PopClip();
    }

    // Whether no cell of the widget shows in the view, at the positions of the last layout.
    bool OutOfView(const TsWidget* widget) const {
        return widget->x + widget->width <= x || widget->x >= x + view_width ||
               widget->y + widget->height <= y || widget->y >= y + view_height;
    }

    // Page keys move a table child's selection by a view less one line; then the view follows
    // the selected widget, at the positions of the last layout. It follows only a widget that
    // can be selected, and only when the selection moved or lies out of view: a selection that
    // stayed would otherwise pull back every scroll the keys make.
    bool FollowSelection(TsTable* table, int key, const TsWidget* before) {
        bool moved = false;
        if (key == TSK_PGUP || key == TSK_PGDN) {
            int lines = view_height - 1;
            moved = TS_MoveSelectionByLines(table, key == TSK_PGUP ? -lines : lines) != 0;
        }
        // The selection may have moved to a row the last layout left out of view.
        TS_PlaceSelectedRow(table);
        TsWidget* leaf = TS_SelectedLeaf(table);
        if (leaf != nullptr && TS_QuerySelectable(leaf) &&
            (moved || leaf != before || OutOfView(leaf))) {
            y_offset += ScrollIntoView(leaf->y, leaf->height, y, view_height);
            x_offset += ScrollIntoView(leaf->x, leaf->width, x, view_width);
        }
        return moved;
    }

    static bool StepOffset(int& offset, bool room, int delta) {
        if (room) {
            offset += delta;
        }
        return room;
    }

    bool ScrollByKey(int key) {
        int x_range = ChildWidth() - view_width;
        int y_range = ChildHeight() - view_height;
        switch (key) {
        case TSK_LEFT:
            return StepOffset(x_offset, x_offset > 0, -1);
        case TSK_UP:
            return StepOffset(y_offset, y_offset > 0, -1);
        case TSK_RIGHT:
            return StepOffset(x_offset, x_offset < x_range, 1);
        case TSK_DOWN:
            return StepOffset(y_offset, y_offset < y_range, 1);
        case TSK_PGUP:
            if (y_offset <= 0) {
                return false;
            }
            y_offset = std::max(0, y_offset - view_height);
            return true;
        case TSK_PGDN:
            if (y_offset >= y_range) {
                return false;
            }
            y_offset = std::min(y_range, y_offset + view_height);
            return true;
        default:
            return false;
        }
    }

    static int HandleKey(TsWidget* widget, int key) {
        auto* pane = static_cast<ScrollPane*>(widget);
        if (pane->child == nullptr) {
            return 0;
        }
        // Only the navigation keys concern the pane itself. Any other key is the child's alone,
        // and its handler may destroy the pane (a list entry that closes its window).
        if (!IsNavigationKey(key)) {
            return TS_DispatchKey(pane->child, key);
        }
        TsTable* table = TS_AsTable(pane->child);
        const TsWidget* before = table != nullptr ? TS_SelectedLeaf(table) : nullptr;
        bool handled = TS_DispatchKey(pane->child, key) != 0;
        if (table != nullptr && pane->FollowSelection(table, key, before)) {
            handled = true;
        }
        return handled || pane->ScrollByKey(key) ? 1 : 0;
    }

    static void HandleClick(TsWidget* widget, int column, int row, int button) {
        auto* pane = static_cast<ScrollPane*>(widget);
        if (pane->child == nullptr) {
            return;
        }
        int vw = pane->view_width;
        int vh = pane->view_height;
        if (button == TSK_WHEEL_UP || button == TSK_WHEEL_DOWN) {
            int step = button == TSK_WHEEL_UP ? -kWheelStep : kWheelStep;
            if (pane->ScrollsDown()) {
                pane->y_offset += step;
            } else if (pane->ScrollsAcross()) {
                pane->x_offset += step;
            }
            return;
        }
        int rx = column - pane->x;
        int ry = row - pane->y;
        if (pane->ScrollsAcross() && ry == vh && rx >= 0 && rx < vw) {
            pane->x_offset = BarClick(pane->x_offset, rx, vw, pane->ChildWidth() - vw);
        } else if (pane->ScrollsDown() && rx == vw && ry >= 0 && ry < vh) {
            pane->y_offset = BarClick(pane->y_offset, ry, vh, pane->ChildHeight() - vh);
        } else if (rx >= 0 && rx < vw && ry >= 0 && ry < vh) {
            // Only inside the view: parts of the child scrolled out of sight lie under the
            // bars and beside the view, and must not take clicks there.
            TS_DispatchMouse(pane->child, column, row, button);
        }
    }

    // The offset after a click at cell `cell` of a bar: its arrows step, its trough jumps.
    static int BarClick(int offset, int cell, int length, int range) {
        if (cell == 0) {
            return offset - 1;
        }
        if (cell == length - 1) {
            return offset + 1;
        }
        return length >= kShortestTroughBar ? TroughOffset(range, cell, length) : offset;
    }

    static void FocusChanged(TsWidget* widget, int focused) {
        TS_ChangeFocus(static_cast<ScrollPane*>(widget)->child, focused);
    }

    static constexpr TsWidgetClass kClass = {
        .is_selectable = IsSelectable,
        .measure = Measure,
        .paint = Paint,
        .handle_key = HandleKey,
        .destroy = TS_DestroyKind<ScrollPane>,
        .handle_click = HandleClick,
        .arrange = Arrange,
        .focus_changed = FocusChanged,
    };
};

} // namespace

TsWidget* TS_CreateScrollPane(int view_width, int view_height, TsWidget* child) {
    auto* pane = new ScrollPane();
    TS_InitWidget(pane, &ScrollPane::kClass);
    pane->fit_width = view_width <= 0;
    pane->fit_height = view_height <= 0;
    pane->view_width = std::max(view_width, 0);
    pane->view_height = std::max(view_height, 0);
    pane->child = child;
    if (child != nullptr) {
        child->container = pane;
    }
    return pane;
}
