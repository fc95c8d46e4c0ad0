/*
 * Splits a text into lines once, when it is set, and paints them from that stored list. Setting
 * the text also records the widest line; Measure reports it as the wanted width, and Paint aligns
 * each line against it. The public setters first check the widget's kind, so a call with null or
 * another kind of widget does nothing.
 */
#include "textscreen/label.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "textscreen/draw.h"
#include "textscreen/widget.h"

namespace {

struct Label : TsWidget {
    std::vector<std::string> lines;
    // The widest line in characters. It is kept apart from width, which may be larger by the time
    // Paint runs.
    int text_width = 0;
    int foreground = -1;
    int background = -1;

    void SetText(const char* text) {
        lines.clear();
        // Null counts as empty text. There is at least one line even then, and a newline at the
        // end adds an empty one: "a\n" gives two lines.
        std::string_view rest = text != nullptr ? text : "";
        for (;;) {
            std::size_t end = rest.find('\n');
            lines.emplace_back(rest.substr(0, end));
            if (end == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(end + 1);
        }
        text_width = 0;
        for (const std::string& line : lines) {
            text_width = std::max(text_width, TS_Utf8Count(line.c_str()));
        }
    }

    static void Measure(TsWidget* widget) {
        auto* label = static_cast<Label*>(widget);
        label->width = label->text_width;
        label->height = static_cast<int>(label->lines.size());
    }

    static void Paint(TsWidget* widget) {
        auto* label = static_cast<Label*>(widget);
        if (label->background >= 0) {
            TS_SetBackground(label->background, 0);
        }
        if (label->foreground >= 0) {
            TS_SetForeground(label->foreground);
        }
        for (std::size_t i = 0; i < label->lines.size(); ++i) {
            const char* line = label->lines[i].c_str();
            // With a text width of 10, a width of 14 and a line of 4, centring gives 3 spaces
            // before and 7 after; end alignment gives 6 and 4. An odd remainder rounds down,
            // towards the left. The spaces on both sides carry the background across the full
            // width.
            int line_width = TS_Utf8Count(line);
            // Lines align inside the label's own text width, not the cell's.
            int lead = label->halign == TS_ALIGN_CENTRE ? (label->text_width - line_width) / 2
                       : label->halign == TS_ALIGN_END  ? label->text_width - line_width
                                                        : 0;
            TS_MoveCursor(label->x, label->y + static_cast<int>(i));
            TS_DrawSpaces(lead);
            TS_DrawText(line);
            TS_DrawSpaces(label->width - lead - line_width);
        }
    }

    static constexpr TsWidgetClass kClass = {
        .is_selectable = TS_NeverSelectable,
        .measure = Measure,
        .paint = Paint,
        .handle_key = nullptr,
        .destroy = TS_DestroyKind<Label>,
        .handle_click = nullptr,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
};

Label* AsLabel(TsWidget* widget) {
    // The address of kClass serves as the type tag that makes the downcast valid.
    return widget != nullptr && widget->cls == &Label::kClass ? static_cast<Label*>(widget)
                                                              : nullptr;
}

} // namespace

TsWidget* TS_CreateLabel(const char* text) {
    auto* label = new Label();
    TS_InitWidget(label, &Label::kClass);
    label->SetText(text);
    return label;
}

void TS_ChangeLabelText(TsWidget* widget, const char* text) {
    if (Label* label = AsLabel(widget)) {
        label->SetText(text);
    }
}

void TS_SetLabelForeground(TsWidget* widget, int color) {
    if (Label* label = AsLabel(widget)) {
        label->foreground = color;
    }
}

void TS_SetLabelBackground(TsWidget* widget, int color) {
    if (Label* label = AsLabel(widget)) {
        label->background = color;
    }
}
