// The widget record every kind begins with, the kinds' operation tables, the slot callers
// containers use, named signals, focus and the shared highlight rule.
#pragma once

struct TsWidget;
struct TsSignalTable;

enum TsAlign : int {
    TS_ALIGN_START = 0,
    TS_ALIGN_CENTRE = 1,
    TS_ALIGN_END = 2,
};

// One table per kind, written with designated initialisers in this slot order. Empty slots:
// is_selectable and handle_key answer 0, handle_click, arrange and focus_changed are skipped;
// measure, paint and destroy must be filled.
struct TsWidgetClass {
    int (*is_selectable)(TsWidget* widget);
    // Sets width and height to the natural size.
    void (*measure)(TsWidget* widget);
    // Draws at the cursor, which stands at (x, y).
    void (*paint)(TsWidget* widget);
    int (*handle_key)(TsWidget* widget, int key);
    // Frees the whole record, children included (TS_DestroyKind for most kinds).
    void (*destroy)(TsWidget* widget);
    void (*handle_click)(TsWidget* widget, int column, int row, int button);
    // Places children inside x, y, width, height.
    void (*arrange)(TsWidget* widget);
    // Called after has_focus changed.
    void (*focus_changed)(TsWidget* widget, int focused);
};

// A kind is a struct deriving from TsWidget, created with new and set up by TS_InitWidget.
struct TsWidget {
    const TsWidgetClass* cls = nullptr;
    TsSignalTable* signals = nullptr;
    TsAlign halign = TS_ALIGN_START;
    int has_focus = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    TsWidget* container = nullptr;

    TsWidget() = default;
    TsWidget(const TsWidget&) = delete;
    TsWidget& operator=(const TsWidget&) = delete;
};

void TS_InitWidget(TsWidget* widget, const TsWidgetClass* cls);

// The destroy slot of a kind whose members free themselves.
template <typename Kind>
void TS_DestroyKind(TsWidget* widget) {
    delete static_cast<Kind*>(widget);
}

int TS_AlwaysSelectable(TsWidget* widget);
int TS_NeverSelectable(TsWidget* widget);
// A paint slot with nothing to draw.
void TS_DrawNothing(TsWidget* widget);

// The slot callers: the only way containers use a widget.
int TS_QuerySelectable(TsWidget* widget);
void TS_Measure(TsWidget* widget);
// Moves the cursor to (x, y) and paints, giving the colours back afterwards.
void TS_PaintWidget(TsWidget* widget);
int TS_DispatchKey(TsWidget* widget, int key);
// Destroys the widget and everything it owns; a null widget is ignored.
void TS_DestroyWidget(TsWidget* widget);
void TS_DispatchMouse(TsWidget* widget, int column, int row, int button);
void TS_Arrange(TsWidget* widget);
// Nothing for a null widget or when has_focus already equals focused.
void TS_ChangeFocus(TsWidget* widget, int focused);

// Handlers run in connection order for names that match exactly. A handler may destroy the
// widget that raised the signal: the connections live until the raise ends, and the later
// handlers still run (they must not touch the destroyed widget).
using TsSignalHandler = void (*)(TsWidget* widget, void* user_data);
void TS_ConnectSignal(TsWidget* widget, const char* name, TsSignalHandler handler, void* user_data);
void TS_RaiseSignal(TsWidget* widget, const char* name);

void TS_AlignWidget(TsWidget* widget, TsAlign align);

// 1 when the cell lies in the widget's rectangle (as of the last layout).
int TS_WidgetContains(const TsWidget* widget, int column, int row);
// The widget whose tree the pointer may light up (the top window), asked for by the highlight
// rule; the window stack sets it, since the widget model knows nothing of windows. Until then no
// widget lights up.
using TsTopWidgetQuery = TsWidget* (*)();
void TS_SetTopWidgetQuery(TsTopWidgetQuery query);
// 1 when the widget belongs to the top window and the mouse cell lies on it.
int TS_PointerOverWidget(TsWidget* widget);
// The background for a selectable widget's paint: grey with the focus, cyan under the mouse,
// otherwise the window's.
void TS_ApplyHighlight(TsWidget* widget);

// Spaces in the current colours from the cursor, for padding a widget to its width.
void TS_DrawSpaces(int count);
