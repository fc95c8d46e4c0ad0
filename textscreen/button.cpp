/*
 * Implements push buttons as a widget kind whose class table points at the static functions of
 * Button. Enter, through HandleKey, and a left click, through TS_PressOnLeftClick, both end in the
 * "pressed" signal, so a handler connected once serves both.
 */
#include "textscreen/button.h"

#include <string>

#include "textscreen/draw.h"
#include "textscreen/keys.h"

namespace {

struct Button : TsWidget {
    std::string label;

    static void Measure(TsWidget* widget) {
        auto* button = static_cast<Button*>(widget);
        // Counts characters and not bytes, so a label with multi-byte UTF-8 gets its true width in
        // columns.
        button->width = TS_Utf8Count(button->label.c_str());
        button->height = 1;
    }

    static void Paint(TsWidget* widget) {
        auto* button = static_cast<Button*>(widget);
        TS_ApplyHighlight(button);
        TS_DrawText(button->label.c_str());
        // Layout may have made the button wider than its label. The spaces carry the highlight
        // across the rest.
        TS_DrawSpaces(button->width - TS_Utf8Count(button->label.c_str()));
    }

    static int HandleKey(TsWidget* widget, int key) {
        if (key != TSK_ENTER) {
            return 0;
        }
        TS_RaiseSignal(widget, "pressed");
        return 1;
    }

    static constexpr TsWidgetClass kClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = Paint,
        .handle_key = HandleKey,
        .destroy = TS_DestroyKind<Button>,
        .handle_click = TS_PressOnLeftClick,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
};

} // namespace

TsWidget* TS_CreateButton(const char* label) {
    auto* button = new Button();
    TS_InitWidget(button, &Button::kClass);
    button->label = label != nullptr ? label : "";
    return button;
}

TsWidget* TS_CreateButtonWithAction(const char* label, TsSignalHandler handler, void* user_data) {
    TsWidget* button = TS_CreateButton(label);
    TS_ConnectSignal(button, "pressed", handler, user_data);
    return button;
}

void TS_PressOnLeftClick(TsWidget* widget, int, int, int button) {
    if (button == TSK_MOUSE_LEFT) {
        TS_RaiseSignal(widget, "pressed");
    }
}

void TS_RelabelButton(TsWidget* widget, const char* label) {
    // Comparing the class pointer makes the cast valid: null and widgets of another kind are left
    // alone.
    if (widget != nullptr && widget->cls == &Button::kClass) {
        static_cast<Button*>(widget)->label = label != nullptr ? label : "";
    }
}
