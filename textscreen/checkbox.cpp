/*
 * Binds a one-line labelled mark to an int that belongs to the caller. Both creators go through
 * NewCheckBox, and its inverted flag changes only what Paint shows, not what Toggle stores. Keys
 * and clicks reach the box through kClass and meet in Toggle, which writes the int and then raises
 * the signal. TS_MarkedLabelWidth and TS_DrawMarkedLabel belong together: the first reserves the
 * cells that the second fills, so a change to the bracketed mark must be made in both.
 */
#include "textscreen/checkbox.h"

#include <string>

#include "textscreen/draw.h"
#include "textscreen/keys.h"
#include "textscreen/widget.h"

namespace {

struct CheckBox : TsWidget {
    std::string label;
    int* variable = nullptr;
    bool inverted = false;

    static void Measure(TsWidget* widget) {
        widget->width = TS_MarkedLabelWidth(static_cast<CheckBox*>(widget)->label.c_str());
        widget->height = 1;
    }

    static void Paint(TsWidget* widget) {
        auto* box = static_cast<CheckBox*>(widget);
        // The two tests differ when the mark is due: with the variable at 0, a normal box gives
        // false != false, no mark, and an inverted one false != true, a mark. The 4 taken off the
        // width are the cells of the bracketed mark and its space.
        TS_DrawMarkedLabel(box, (*box->variable != 0) != box->inverted, box->label.c_str(),
                           box->width - 4);
    }

    // A value other than 0 or 1, say 5, counts as on and becomes 0. The variable is written before
    // the signal, so a handler of "changed" reads the new state.
    static void Toggle(CheckBox* box) {
        *box->variable = *box->variable == 0 ? 1 : 0;
        TS_RaiseSignal(box, "changed");
    }

    static int HandleKey(TsWidget* widget, int key) {
        if (key != TSK_ENTER && key != ' ') {
            return 0;
        }
        Toggle(static_cast<CheckBox*>(widget));
        return 1;
    }

    static void HandleClick(TsWidget* widget, int, int, int button) {
        if (button == TSK_MOUSE_LEFT) {
            Toggle(static_cast<CheckBox*>(widget));
        }
    }

    static constexpr TsWidgetClass kClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = Paint,
        .handle_key = HandleKey,
        .destroy = TS_DestroyKind<CheckBox>,
        .handle_click = HandleClick,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
};

TsWidget* NewCheckBox(const char* label, int* variable, bool inverted) {
    auto* box = new CheckBox();
    TS_InitWidget(box, &CheckBox::kClass);
    box->label = label != nullptr ? label : "";
    box->variable = variable;
    box->inverted = inverted;
    return box;
}

} // namespace

TsWidget* TS_CreateCheckBox(const char* label, int* variable) {
    return NewCheckBox(label, variable, false);
}

TsWidget* TS_CreateInvertedCheckBox(const char* label, int* variable) {
    return NewCheckBox(label, variable, true);
}

int TS_MarkedLabelWidth(const char* label) {
    // Four cells for the mark and its space, and one blank after the label: a label of 5
    // characters measures 10, and Paint then passes a fill of 6.
    return TS_Utf8Count(label) + 5;
}

void TS_DrawMarkedLabel(TsWidget* widget, bool marked, const char* label, int fill) {
    TsColorPair colors;
    // Kept so that the highlight below starts from the window's colours and not from the cyan of
    // the bracket.
    TS_GetColors(&colors);
    TS_SetForeground(TS_COLOR_BRIGHT_CYAN);
    TS_DrawBytes("(");
    TS_SetForeground(TS_COLOR_BRIGHT_WHITE);
    TS_DrawBytes(marked ? "\x07" : " ");
    TS_SetForeground(TS_COLOR_BRIGHT_CYAN);
    TS_DrawBytes(") ");
    // Only the label takes the highlight bar.
    TS_SetColors(&colors);
    TS_ApplyHighlight(widget);
    TS_DrawText(label);
    TS_DrawSpaces(fill - TS_Utf8Count(label));
}
