/*
 * Windows are tables with a frame, an optional title and a row of up to three actions, kept on a
 * stack whose last entry has the focus. Opening a window pushes it and gives it default actions;
 * dismissing it raises "closed", takes it off the stack and frees it. Layout is worked out afresh
 * before a paint and before mouse input, so positions follow the current contents. Input passes
 * through the window's hook, then its table, then its actions, until one of them takes it. Actions
 * report through the "pressed" signal, which the ready-made ones connect to closing the window or
 * to sending it Enter.
 */
#include "textscreen/window.h"

#include <algorithm>
#include <cstdarg>
#include <string>
#include <string_view>

#include "common/build_config.h"
#include "common/m_misc.h"
#include "common/platform.h"
#include "textscreen/button.h"
#include "textscreen/draw.h"
#include "textscreen/keys.h"
#include "textscreen/label.h"
#include "textscreen/screen.h"
#include "textscreen/separator.h"

namespace {

// The address of this table also identifies a window: TS_WindowOf compares against it before
// casting.
constexpr TsWidgetClass kWindowClass = {
    .is_selectable = TS_TableIsSelectable,
    .measure = TS_TableMeasure,
    .paint = TS_TablePaint,
    .handle_key = TS_TableHandleKey,
    .destroy = TS_DestroyKind<TsWindow>,
    .handle_click = TS_TableHandleClick,
    .arrange = TS_TableArrange,
    .focus_changed = TS_TableFocusChanged,
};

// A message box's text fits the screen when each line keeps to this many columns.
constexpr std::size_t kMessageColumns = 74;

constexpr int kKeyNameSize = 10;

// An entry in a window's bottom row, shown as key=label. Its key works while the focus is
// elsewhere, because TS_WindowInput offers it the keys that the table declined.
struct Action : TsWidget {
    std::string label;
    int key = 0;
    // The Select action gives the window the Enter key, so a click on it must act exactly as
    // that key: an input box being edited ends its edit on that Enter, not before it.
    bool acts_as_enter = false;

    std::string KeyName() const {
        char name[kKeyNameSize];
        TS_KeyName(key, name, sizeof name);
        return name;
    }

    static void Measure(TsWidget* widget) {
        auto* action = static_cast<Action*>(widget);
        // The 3 extra columns are the blank at either end and the equals sign that Paint draws. A
        // 3-column key name with the label "Close" gives 3 + 5 + 3 = 11.
        action->width =
            TS_Utf8Count(action->KeyName().c_str()) + TS_Utf8Count(action->label.c_str()) + 3;
        action->height = 1;
    }

    static void Paint(TsWidget* widget) {
        auto* action = static_cast<Action*>(widget);
        bool hovered = TS_PointerOverWidget(action);
        TS_ApplyHighlight(action);
        TS_DrawText(" ");
        TS_SetForeground(hovered ? TS_COLOR_BRIGHT_WHITE : TS_COLOR_BRIGHT_GREEN);
        TS_DrawText(action->KeyName().c_str());
        TS_SetForeground(TS_COLOR_BRIGHT_CYAN);
        TS_DrawText("=");
        TS_SetForeground(TS_COLOR_BRIGHT_WHITE);
        TS_DrawText(action->label.c_str());
        TS_DrawText(" ");
    }

    static int HandleKey(TsWidget* widget, int key) {
        if (M_LowerAscii(key) != M_LowerAscii(static_cast<Action*>(widget)->key)) {
            return 0;
        }
        // A handler may dismiss the window, and this action with it, so the widget must not be
        // used after the raise.
        TS_RaiseSignal(widget, "pressed");
        return 1;
    }

    static constexpr TsWidgetClass kClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = Paint,
        .handle_key = HandleKey,
        .destroy = TS_DestroyKind<Action>,
        .handle_click = TS_PressOnLeftClick,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
};

void SelectOnSignal(TsWidget*, void* window) {
    // Goes straight to the table's key handler. Sending Enter through TS_WindowInput instead would
    // offer it to the actions again when the table declines it, and the Select action would call
    // back here without end.
    TS_DispatchKey(static_cast<TsWindow*>(window), TSK_ENTER);
}

TsWidget* NewClosingAction(TsWindow* window, const char* label) {
    // The window pointer is kept as the handler's data, so the action must not outlive the window.
    // Placing it in that same window ensures this, as the window destroys its actions.
    TsWidget* action = TS_NewAction(TSK_ESCAPE, label);
    TS_ConnectSignal(action, "pressed", TS_CloseOnSignal, window);
    return action;
}

// Where a frame of the given size starts for an anchor with this alignment.
int FrameStart(TsAlign align, int anchor, int size) {
    // With an anchor of 40 and a size of 20, the frame starts at 40 for start, 30 for centre and
    // 21 for end, where its last cell, 21 + 20 - 1, falls on the anchor.
    switch (align) {
    case TS_ALIGN_CENTRE:
        return anchor - size / 2;
    case TS_ALIGN_END:
        return anchor - size + 1;
    default:
        return anchor;
    }
}

int WindowMouseInput(TsWindow* window, int key) {
    // The rectangles tested below must match the present contents, which may have changed since
    // the last paint.
    TS_ArrangeWindow(window);
    int column;
    int row;
    TS_PointerCell(&column, &row);
    if (window->mouse_hook != nullptr &&
        window->mouse_hook(window, column, row, key, window->mouse_hook_data)) {
        return 1;
    }
    if (TS_WidgetContains(window, column, row)) {
        TS_DispatchMouse(window, column, row, key);
        return 1;
    }
    for (TsWidget* action : window->actions) {
        if (action != nullptr && TS_WidgetContains(action, column, row)) {
            // Taking the focus away and back lets the focused widget finish what it was
            // doing (an input box stores its text) before the action acts.
            if (!static_cast<Action*>(action)->acts_as_enter) {
                // For a window without the focus both calls do nothing, so a click here doesn't
                // give it the focus by accident.
                int focused = window->has_focus;
                TS_ChangeFocus(window, 0);
                TS_ChangeFocus(window, focused);
            }
            TS_DispatchMouse(action, column, row, key);
            // Returns without another look at the window, which the action may just have
            // destroyed.
            return 1;
        }
    }
    return 0;
}

// A plain array: it is never destroyed, so windows still open when a handler ends the program
// stay reachable to the end.
struct WindowStack {
    // Bottom window first; the top one is at count - 1. Entries from count onwards are leftovers
    // and must not be read.
    TsWindow* windows[TS_MAX_WINDOWS] = {};
    int count = 0;
    // Goes up on a push and on an unstacking, so a caller can tell that the stack changed even
    // when the count is back to what it was.
    unsigned changes = 0;
};

WindowStack stack;
TsUnstackHook unstack_hook = nullptr;

TsWidget* TopWidget() {
    return TS_TopWindow();
}

} // namespace

void TS_PushWindow(TsWindow* window) {
    if (stack.count >= TS_MAX_WINDOWS) {
        I_Error("TS_PushWindow: Too many windows open (at most %i).", TS_MAX_WINDOWS);
    }
    TS_SetTopWidgetQuery(TopWidget);
    // The old top gives up the focus while it is still the top, before the new window is stored
    // and receives it. For the first window the top is null, which TS_ChangeFocus ignores.
    TS_ChangeFocus(TS_TopWindow(), 0);
    stack.windows[stack.count++] = window;
    ++stack.changes;
    TS_ChangeFocus(window, 1);
}

void TS_UnstackWindow(TsWindow* window) {
    TS_ChangeFocus(window, 0);
    // Closes the gap wherever the window stood, keeping the order of the rest: removing B from A,
    // B, C leaves A, C and a count of 2. A window not on the stack leaves the count as it was.
    TsWindow** end = std::remove(stack.windows, stack.windows + stack.count, window);
    stack.count = static_cast<int>(end - stack.windows);
    ++stack.changes;
    if (unstack_hook != nullptr) {
        // By now the window is off the stack but its record still exists; TS_DismissWindow frees
        // it after this function returns.
        unstack_hook(window);
    }
    TS_DropEventHookOf(window);
    // When a lower window was removed, the top one already has the focus and this does nothing.
    TS_ChangeFocus(TS_TopWindow(), 1);
}

TsWindow* TS_TopWindow() {
    return stack.count > 0 ? stack.windows[stack.count - 1] : nullptr;
}

int TS_WindowCount() {
    return stack.count;
}

unsigned TS_WindowStackChanges() {
    return stack.changes;
}

TsWindow* TS_WindowAt(int index) {
    // Index 0 is the bottom window. The index is not checked and must be below TS_WindowCount().
    return stack.windows[index];
}

void TS_SetUnstackHook(TsUnstackHook hook) {
    unstack_hook = hook;
}

TsWindow::~TsWindow() {
    // The actions are not cells of the table, so the window has to destroy them itself. Empty
    // slots hold null, which TS_DestroyWidget ignores.
    for (TsWidget*& action : actions) {
        TS_DestroyWidget(action);
        action = nullptr;
    }
}

TsWindow* TS_OpenWindow(const char* title) {
    auto* window = new TsWindow();
    TS_InitTable(window, 1);
    // A table with the window's own destroy, so the record is freed as what it is.
    window->cls = &kWindowClass;
    if (title != nullptr) {
        window->title = title;
    }
    // The first content row; a captioned separator added next replaces it.
    TS_AddToTable(window, TS_CreateSeparator(nullptr));
    TS_PushWindow(window);
    // The stack holds the window from here on, and it stays open until TS_DismissWindow. Callers
    // wanting other actions replace these two with TS_PlaceAction, which destroys the old ones.
    TS_PlaceAction(window, TS_ACTION_LEFT, TS_NewCloseAction(window));
    TS_PlaceAction(window, TS_ACTION_RIGHT, TS_NewSelectAction(window));
    return window;
}

void TS_DismissWindow(TsWindow* window) {
    if (window == nullptr || window->dismissing) {
        return;
    }
    // Set before the signal, so a "closed" handler that dismisses the same window again returns at
    // once instead of destroying it twice. Those handlers still see the window complete and on the
    // stack.
    window->dismissing = true;
    TS_RaiseSignal(window, "closed");
    TS_UnstackWindow(window);
    // Reset while the window's widgets still exist; the window itself goes last.
    window->context.reset();
    TS_DestroyWidget(window);
}

TsWindow* TS_WindowOf(TsWidget* widget) {
    while (widget != nullptr && widget->container != nullptr) {
        widget = widget->container;
    }
    // The root of a tree not yet added to a window is some other kind, and the answer is then
    // null.
    return widget != nullptr && widget->cls == &kWindowClass ? static_cast<TsWindow*>(widget)
                                                             : nullptr;
}

void TS_CloseOnSignal(TsWidget*, void* window) {
    // Usually run from a raise on one of the window's own actions, which is destroyed here; the
    // raise keeps its hold on the signal table until it ends.
    TS_DismissWindow(static_cast<TsWindow*>(window));
}

void TS_PlaceAction(TsWindow* window, TsActionSlot slot, TsWidget* action) {
    // The window owns what is in the slot, so the previous action is freed first. Passing null
    // just empties the slot.
    TS_DestroyWidget(window->actions[slot]);
    window->actions[slot] = action;
    if (action != nullptr) {
        // Without this link the hover test could not climb from the action to the top window, and
        // the action would not light up.
        action->container = window;
    }
}

void TS_InstallKeyHook(TsWindow* window, TsWindowKeyHook hook, void* user_data) {
    window->key_hook = hook;
    window->key_hook_data = user_data;
}

void TS_InstallMouseHook(TsWindow* window, TsWindowMouseHook hook, void* user_data) {
    window->mouse_hook = hook;
    window->mouse_hook_data = user_data;
}

void TS_PositionWindow(TsWindow* window, TsAlign halign, TsAlign valign, int x, int y) {
    // Only the anchor is stored. The frame moves at the next TS_ArrangeWindow, which needs the
    // size of the contents to place it.
    window->anchor_halign = halign;
    window->anchor_valign = valign;
    window->anchor_x = x;
    window->anchor_y = y;
}

void TS_AttachHelp(TsWindow* window, const char* page) {
    window->help_link = page != nullptr ? page : "";
}

std::string TS_WindowHelpAddress(const TsWindow* window) {
    if (window == nullptr || window->help_link.empty()) {
        return {};
    }
    return M_StringJoin(OST_HELP_SITE, window->help_link);
}

void TS_ShowWindowHelp(TsWindow* window) {
    std::string address = TS_WindowHelpAddress(window);
    if (!address.empty()) {
        PL_ShellOpen(address.c_str());
    }
}

// Fills lines word by word. Widths are counted in bytes, so text with multi-byte characters wraps
// earlier than its visible width requires. Blanks at the start of a line are dropped, while a run
// of blanks inside a line is kept.
std::string TS_FitMessage(std::string_view text) {
    std::string out;
    std::size_t column = 0;
    while (!text.empty()) {
        std::size_t end = text.find_first_of(" \n");
        // A word wider than the box (a long path) is broken where the line is full, as no
        // blank would ever let it fit.
        const bool broken =
            end == std::string_view::npos ? text.size() > kMessageColumns : end > kMessageColumns;
        if (broken) {
            end = kMessageColumns;
            // Never inside a UTF-8 character.
            while (end > 1 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) {
                --end;
            }
        }
        const std::string_view word = text.substr(0, end);
        // The 1 is the blank before the word. At column 70, a word of 3 bytes makes 74 and stays,
        // while one of 4 makes 75 and starts a new line.
        if (column > 0 && column + 1 + word.size() > kMessageColumns) {
            out += '\n';
            column = 0;
        } else if (column > 0) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        if (end == std::string_view::npos || end == text.size()) {
            break;
        }
        if (broken) {
            // No separator follows a broken piece, so just the piece is removed; the end + 1 used
            // for whole words would lose a character.
            text.remove_prefix(end);
            out += '\n';
            column = 0;
            continue;
        }
        if (text[end] == '\n') {
            out += '\n';
            column = 0;
        }
        text.remove_prefix(end + 1);
    }
    return out;
}

TsWindow* TS_ShowMessage(const char* title, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    M_FormatList(text, sizeof text, format, args);
    va_end(args);
    TsWindow* window = TS_OpenWindow(title);
    // The text reaches the label as formatted, without passing through TS_FitMessage, so long text
    // has to be wrapped by the caller.
    TS_AddToTable(window, TS_CreateLabel(text));
    // Empties both side slots, destroying the default Close and Select, and leaves a single Close
    // in the centre.
    TS_PlaceAction(window, TS_ACTION_LEFT, nullptr);
    TS_PlaceAction(window, TS_ACTION_CENTRE, TS_NewCloseAction(window));
    TS_PlaceAction(window, TS_ACTION_RIGHT, nullptr);
    return window;
}

void TS_ArrangeWindow(TsWindow* window) {
    // Measuring resets width and height to the natural size, so the widening further down does not
    // build up over repeated calls.
    TS_Measure(window);
    int content_w = window->width;
    int content_h = window->height;
    int actions_w = 0;
    int actions_h = 0;
    for (TsWidget* action : window->actions) {
        if (action != nullptr) {
            TS_Measure(action);
            actions_w += action->width;
            actions_h = std::max(actions_h, action->height);
        }
    }
    bool titled = window->title.has_value();
    // For titled content of 30 by 5 and actions 25 wide and 1 high, inner is max(32, 25) = 32,
    // frame_w is 34 and frame_h is 5 + 1 + 2 + 2 = 10. Without a title the content begins on the
    // frame's top row, which is why the height then has no part for it.
    int inner = std::max(content_w + 2, actions_w);
    window->frame_w = inner + 2;
    window->frame_h = content_h + 1 + (titled ? 2 : 0) + (actions_h > 0 ? actions_h + 1 : 0);
    window->frame_x = FrameStart(window->anchor_halign, window->anchor_x, window->frame_w);
    window->frame_y = FrameStart(window->anchor_valign, window->anchor_y, window->frame_h);

    // The table is stretched when the actions are wider than it. A border column and a blank
    // column remain on either side, hence the offset of 2 in x.
    window->width = inner - 2;
    window->x = window->frame_x + 2;
    window->y = window->frame_y + (titled ? 2 : 0);

    auto width_of = [&](int slot) {
        return window->actions[slot] != nullptr ? window->actions[slot]->width : 0;
    };
    int left_w = width_of(TS_ACTION_LEFT);
    int centre_w = width_of(TS_ACTION_CENTRE);
    int right_w = width_of(TS_ACTION_RIGHT);
    // The side actions sit against the borders and the centre one halves the space left over. With
    // frame_x 10, frame_w 34 and widths 11, 5 and 12, they start at 11, 10 + 11 + 6 / 2 = 24 and
    // 31.
    const int xs[3] = {
        window->frame_x + 1,
        window->frame_x + left_w + (window->frame_w - left_w - right_w - centre_w) / 2,
        window->frame_x + window->frame_w - 1 - right_w,
    };
    for (int slot = 0; slot < 3; ++slot) {
        TsWidget* action = window->actions[slot];
        if (action != nullptr) {
            action->x = xs[slot];
            action->y = window->frame_y + window->frame_h - 1 - action->height;
            TS_Arrange(action);
        }
    }
    // Comes last because the table places its children from the x, y and width set above.
    TS_Arrange(window);
}

void TS_PaintWindow(TsWindow* window) {
    TS_ArrangeWindow(window);
    // The windows are painted from the bottom up: the focus is the top one's.
    TS_SetFocusCell(-1, -1);
    // Set before the content is painted, since widgets that are not highlighted keep this
    // background.
    TS_SetBackground(window->has_focus ? TS_COLOR_BLUE : TS_COLOR_BLACK, 0);
    TS_SetForeground(TS_COLOR_BRIGHT_WHITE);
    TS_DrawFrame(window->title ? window->title->c_str() : nullptr, window->frame_x, window->frame_y,
                 window->frame_w, window->frame_h);
    TS_PaintWidget(window);
    int content_end = window->y + window->height;
    // Without actions the content ends right at the bottom border and there is nothing to rule
    // off. In a titled frame of 10 rows with 5 rows of content, the content ends at row 7, which
    // is above the border at row 9, so the rule goes there and the action on row 8.
    if (content_end < window->frame_y + window->frame_h - 1) {
        TS_DrawRule(window->frame_x, content_end, window->frame_w);
        for (TsWidget* action : window->actions) {
            if (action != nullptr) {
                TS_PaintWidget(action);
            }
        }
    }
}

int TS_WindowInput(TsWindow* window, int key) {
    if (TS_IsMouseKey(key)) {
        return WindowMouseInput(window, key);
    }
    // The hook comes first and can keep a key from the table and the actions. Mouse keys have
    // already left for their own hook.
    if (window->key_hook != nullptr && window->key_hook(window, key, window->key_hook_data)) {
        return 1;
    }
    if (TS_DispatchKey(window, key)) {
        return 1;
    }
    for (TsWidget* action : window->actions) {
        if (action != nullptr && TS_DispatchKey(action, key)) {
            // Stops at the first taker, which may have closed the window; going on would read
            // freed slots.
            return 1;
        }
    }
    return 0;
}

TsWidget* TS_NewAction(int key, const char* label) {
    auto* action = new Action();
    // The action has no container and no handler yet; TS_PlaceAction gives it the first and
    // TS_ConnectSignal the second.
    TS_InitWidget(action, &Action::kClass);
    action->key = key;
    action->label = label != nullptr ? label : "";
    return action;
}

TsWidget* TS_NewCloseAction(TsWindow* window) {
    return NewClosingAction(window, "Close");
}

TsWidget* TS_NewAbortAction(TsWindow* window) {
    return NewClosingAction(window, "Abort");
}

TsWidget* TS_NewSelectAction(TsWindow* window) {
    TsWidget* action = TS_NewAction(TSK_ENTER, "Select");
    // The cast holds because TS_NewAction creates an Action. The flag must be set for a click to
    // leave the focus in place, so that the Enter sent by SelectOnSignal reaches the widget being
    // edited.
    static_cast<Action*>(action)->acts_as_enter = true;
    TS_ConnectSignal(action, "pressed", SelectOnSignal, window);
    return action;
}
