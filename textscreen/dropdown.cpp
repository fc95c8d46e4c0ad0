/*
 * Shows one text out of a caller's array and lets the user replace the index behind it. OpenPopup
 * builds a window with one button per text; ChooseEntry stores the button's index, closes the
 * window and signals the list. The index lives in the caller's variable alone and is read anew at
 * each paint and each opening, so a change made elsewhere shows too. The key and mouse hooks close
 * the window without touching the variable.
 */
#include "textscreen/dropdown.h"

#include <algorithm>
#include <vector>

#include "textscreen/button.h"
#include "textscreen/draw.h"
#include "textscreen/keys.h"
#include "textscreen/table.h"
#include "textscreen/widget.h"
#include "textscreen/window.h"

namespace {

// The pop-up's top row is kept between these rows, so the list stays on the desktop.
constexpr int kTopRowMin = 1;
constexpr int kBottomRowLimit = 22;

struct DropDown : TsWidget {
    int* variable = nullptr;
    const char* const* values = nullptr;
    int count = 0;

    bool InRange(int index) const { return index >= 0 && index < count; }

    static void Measure(TsWidget* widget) {
        auto* list = static_cast<DropDown*>(widget);
        int widest = 0;
        for (int i = 0; i < list->count; ++i) {
            widest = std::max(widest, TS_Utf8Count(list->values[i]));
        }
        // The widest text sets the width, so the widget keeps its size whichever entry is current;
        // Paint fills the rest with spaces.
        list->width = widest;
        list->height = 1;
    }

    static void Paint(TsWidget* widget) {
        auto* list = static_cast<DropDown*>(widget);
        TS_ApplyHighlight(list);
        int index = *list->variable;
        const char* text = list->InRange(index) ? list->values[index] : "???";
        TS_DrawText(text);
        TS_DrawSpaces(list->width - TS_Utf8Count(text));
    }

    static int HandleKey(TsWidget* widget, int key) {
        if (key != TSK_ENTER) {
            return 0;
        }
        OpenPopup(static_cast<DropDown*>(widget));
        return 1;
    }

    static void HandleClick(TsWidget* widget, int, int, int button) {
        if (button == TSK_MOUSE_LEFT) {
            OpenPopup(static_cast<DropDown*>(widget));
        }
    }

    static void OpenPopup(DropDown* list);

    static constexpr TsWidgetClass kClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = Paint,
        .handle_key = HandleKey,
        .destroy = TS_DestroyKind<DropDown>,
        .handle_click = HandleClick,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
};

struct Popup;

// The data handed to one button's callback: the index to store and the way back to the list.
struct PopupEntry {
    Popup* popup;
    int index;
};

// The pop-up window's context, so it lives exactly as long as the pop-up.
struct Popup : TsWindowContext {
    DropDown* list = nullptr;
    TsWindow* window = nullptr;
    std::vector<PopupEntry> entries;
};

void ChooseEntry(TsWidget*, void* data) {
    auto* entry = static_cast<PopupEntry*>(data);
    // Taken into a local because the list is still needed once the dismissal has freed the entry
    // and the pop-up.
    DropDown* list = entry->popup->list;
    *list->variable = entry->index;
    // Closed first, which frees the entry: a "changed" handler may open or close windows.
    TS_DismissWindow(entry->popup->window);
    TS_RaiseSignal(list, "changed");
}

int PopupKey(TsWindow* window, int key, void*) {
    if (key != TSK_ESCAPE) {
        return 0;
    }
    TS_DismissWindow(window);
    return 1;
}

// The column right of the list and the row under it count as inside.
int PopupClick(TsWindow* window, int column, int row, int, void*) {
    if (column >= window->x && column <= window->x + window->width && row >= window->y &&
        row <= window->y + window->height) {
        return 0;
    }
    TS_DismissWindow(window);
    return 1;
}

void DropDown::OpenPopup(DropDown* list) {
    int index = *list->variable;
    int n = list->count;
    TsWindow* window = TS_OpenWindow(nullptr);
    TS_PlaceAction(window, TS_ACTION_LEFT, nullptr);
    TS_PlaceAction(window, TS_ACTION_CENTRE, nullptr);
    TS_PlaceAction(window, TS_ACTION_RIGHT, nullptr);

    // The window's first content row is its top border; entry i lies on row top + 1 + i.
    int offset = list->InRange(index) ? -index : -(n / 2);
    // With the list on row 10 and entry 3 current, top is 10 - 3 - 1 = 6, and entry 3 lands on row
    // 6 + 1 + 3 = 10, over the widget. An index outside the list centres the entries roughly on it
    // instead.
    int top = list->y + offset - 1;
    if (top < kTopRowMin) {
        top = kTopRowMin;
    } else if (top + n > kBottomRowLimit) {
        // A list of 5 on row 20 with entry 0 current gives top 19; 19 + 5 exceeds 22, so top
        // becomes 17 and the entries take rows 18 to 22.
        top = kBottomRowLimit - n;
    }
    TS_PositionWindow(window, TS_ALIGN_START, TS_ALIGN_START, list->x - 2, top);

    auto* popup = TS_MakeWindowContext<Popup>(window);
    popup->list = list;
    popup->window = window;
    // The buttons keep pointers into this vector, so it must not grow past the reserved size: a
    // reallocation would leave the earlier buttons with dangling data.
    popup->entries.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        popup->entries.push_back({popup, i});
        TsWidget* button =
            TS_CreateButtonWithAction(list->values[i], ChooseEntry, &popup->entries.back());
        TS_AddToTable(window, button);
        // An index outside the list matches no button, so none is selected here.
        if (i == index) {
            TS_SelectInTable(window, button);
        }
    }
    TS_InstallKeyHook(window, PopupKey, nullptr);
    TS_InstallMouseHook(window, PopupClick, nullptr);
}

} // namespace

TsWidget* TS_CreateDropDown(int* variable, const char* const* values, int count) {
    auto* list = new DropDown();
    TS_InitWidget(list, &DropDown::kClass);
    list->variable = variable;
    list->values = values;
    // A null array or a negative count makes an empty list, for which InRange fails on every index
    // and no text is read.
    list->count = values != nullptr ? std::max(count, 0) : 0;
    return list;
}
