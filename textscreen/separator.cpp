/*
 * Draws a one-line rule with an optional caption written over its left end. A plain rule asks for
 * no width and relies on its container to stretch it before painting. The table recognises these
 * widgets by their class, to give them a whole row and to let a new one replace a separator
 * directly before it.
 */
#include "textscreen/separator.h"

#include <optional>
#include <string>

#include "textscreen/draw.h"
#include "textscreen/widget.h"

namespace {

struct Separator : TsWidget {
    std::optional<std::string> caption;

    static void Measure(TsWidget* widget) {
        auto* separator = static_cast<Separator*>(widget);
        // The 2 is the blank on either side of the caption: "Load" asks for 4 + 2 = 6 cells.
        separator->width = separator->caption ? TS_Utf8Count(separator->caption->c_str()) + 2 : 0;
        separator->height = 1;
    }

    static void Paint(TsWidget* widget) {
        auto* separator = static_cast<Separator*>(widget);
        // Two cells past each side, so that in a window the rule meets the frame.
        TS_DrawRule(separator->x - 2, separator->y, separator->width + 4);
        if (separator->caption) {
            TS_MoveCursor(separator->x, separator->y);
            TS_SetForeground(TS_COLOR_BRIGHT_GREEN);
            TS_DrawText(" ");
            TS_DrawText(separator->caption->c_str());
            TS_DrawText(" ");
        }
    }

    static constexpr TsWidgetClass kClass = {
        .is_selectable = TS_NeverSelectable,
        .measure = Measure,
        .paint = Paint,
        .handle_key = nullptr,
        .destroy = TS_DestroyKind<Separator>,
        .handle_click = nullptr,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
};

} // namespace

TsWidget* TS_CreateSeparator(const char* caption) {
    auto* separator = new Separator();
    TS_InitWidget(separator, &Separator::kClass);
    if (caption != nullptr) {
        separator->caption = caption;
    }
    return separator;
}

int TS_IsSeparator(const TsWidget* widget) {
    // The class pointer serves as the type tag; the null test matters because the table passes its
    // empty cells here.
    return widget != nullptr && widget->cls == &Separator::kClass;
}
