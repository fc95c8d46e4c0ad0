/*
 * Stands in for one child widget, passing layout, painting, input and focus on to it while the
 * caller's int has the wanted value. No shown-or-hidden state is stored: the callbacks ask
 * Active() afresh, so two of them can disagree if the int changes in between. TS_KeepIf, in
 * contrast, decides once and leaves no test behind.
 */
#include "textscreen/conditional.h"

#include "textscreen/strut.h"
#include "textscreen/widget.h"

namespace {

struct Conditional : TsWidget {
    int* variable = nullptr;
    int value = 0;
    TsWidget* child = nullptr;

    // The child goes with the conditional whether or not it is showing, so Active() is not asked
    // here.
    ~Conditional() { TS_DestroyWidget(child); }

    // The match is exact: with a value of 2, a variable of 3 hides the child. Conditionals on one
    // variable with different values therefore show at most one at a time.
    bool Active() const { return child != nullptr && variable != nullptr && *variable == value; }

    static Conditional* Of(TsWidget* widget) { return static_cast<Conditional*>(widget); }

    static int IsSelectable(TsWidget* widget) {
        Conditional* shown = Of(widget);
        return shown->Active() ? TS_QuerySelectable(shown->child) : 0;
    }

    static void Measure(TsWidget* widget) {
        Conditional* shown = Of(widget);
        // The child must be measured first, because its width and height are copied from the
        // result. A hidden child is not measured and keeps its old size.
        if (shown->Active()) {
            TS_Measure(shown->child);
            shown->width = shown->child->width;
            shown->height = shown->child->height;
        } else {
            shown->width = 0;
            shown->height = 0;
        }
    }

    static void Arrange(TsWidget* widget) {
        Conditional* shown = Of(widget);
        if (shown->Active()) {
            // Only the position is handed down; a width that a container gave the conditional
            // after Measure does not reach the child.
            shown->child->x = shown->x;
            shown->child->y = shown->y;
            TS_Arrange(shown->child);
        }
    }

    static void Paint(TsWidget* widget) {
        Conditional* shown = Of(widget);
        if (shown->Active()) {
            TS_PaintWidget(shown->child);
        }
    }

    static int HandleKey(TsWidget* widget, int key) {
        Conditional* shown = Of(widget);
        // The child's own answer is returned, and 0 while it is hidden, so the key counts as not
        // taken.
        return shown->Active() ? TS_DispatchKey(shown->child, key) : 0;
    }

    static void HandleClick(TsWidget* widget, int column, int row, int button) {
        Conditional* shown = Of(widget);
        if (shown->Active()) {
            TS_DispatchMouse(shown->child, column, row, button);
        }
    }

    // A child hidden while it held the focus still loses it, so an input box in it stops
    // editing instead of keeping text input on.
    static void FocusChanged(TsWidget* widget, int focused) {
        Conditional* shown = Of(widget);
        if (shown->Active() || (shown->child != nullptr && !focused)) {
            TS_ChangeFocus(shown->child, focused);
        }
    }

    static constexpr TsWidgetClass kClass = {
        .is_selectable = IsSelectable,
        .measure = Measure,
        .paint = Paint,
        .handle_key = HandleKey,
        .destroy = TS_DestroyKind<Conditional>,
        .handle_click = HandleClick,
        .arrange = Arrange,
        .focus_changed = FocusChanged,
    };
};

} // namespace

// The child may be null: it then gets no container link, and Active() stays false whatever the
// variable holds.
TsWidget* TS_CreateConditional(int* variable, int value, TsWidget* child) {
    auto* shown = new Conditional();
    TS_InitWidget(shown, &Conditional::kClass);
    shown->variable = variable;
    shown->value = value;
    shown->child = child;
    if (child != nullptr) {
        child->container = shown;
    }
    return shown;
}

// With a condition of 0 the pointer passed in is dead on return, so callers must go on with the
// result only.
TsWidget* TS_KeepIf(int condition, TsWidget* widget) {
    if (condition != 0) {
        return widget;
    }
    TS_DestroyWidget(widget);
    return TS_CreateStrut(0, 0);
}
