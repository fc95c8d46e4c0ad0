/*
 * Draws a button whose mark is worked out at each paint by comparing the shared variable with the
 * button's own value. No button stores whether it is chosen, so a group needs no list of its
 * members, and a value that matches none leaves them all unmarked. Keys and clicks both end in
 * Choose.
 */
#include "textscreen/radiobutton.h"

#include <string>

#include "textscreen/checkbox.h"
#include "textscreen/keys.h"
#include "textscreen/widget.h"

namespace {

struct RadioButton : TsWidget {
    std::string label;
    // Borrowed from the caller and read without a null test in Paint and Choose.
    int* variable = nullptr;
    int value = 0;

    static void Measure(TsWidget* widget) {
        widget->width = TS_MarkedLabelWidth(static_cast<RadioButton*>(widget)->label.c_str());
        widget->height = 1;
    }

    // The last cell of the width stays the window's, so the bar ends right after the label.
    static void Paint(TsWidget* widget) {
        auto* button = static_cast<RadioButton*>(widget);
        TS_DrawMarkedLabel(button, *button->variable == button->value, button->label.c_str(),
                           button->width - 5);
    }

    static void Choose(RadioButton* button) {
        if (*button->variable != button->value) {
            *button->variable = button->value;
            // Raised after the store, so a handler already reads the new value. Only the button
            // chosen raises it, not the one losing its mark.
            TS_RaiseSignal(button, "selected");
        }
    }

    static int HandleKey(TsWidget* widget, int key) {
        if (key != TSK_ENTER && key != ' ') {
            return 0;
        }
        Choose(static_cast<RadioButton*>(widget));
        // The key counts as handled even when the button was already chosen.
        return 1;
    }

    static void HandleClick(TsWidget* widget, int, int, int button) {
        if (button == TSK_MOUSE_LEFT) {
            Choose(static_cast<RadioButton*>(widget));
        }
    }

    static constexpr TsWidgetClass kClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = Paint,
        .handle_key = HandleKey,
        .destroy = TS_DestroyKind<RadioButton>,
        .handle_click = HandleClick,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
};

} // namespace

TsWidget* TS_CreateRadioButton(const char* label, int* variable, int value) {
    auto* button = new RadioButton();
    TS_InitWidget(button, &RadioButton::kClass);
    button->label = label != nullptr ? label : "";
    button->variable = variable;
    button->value = value;
    return button;
}
