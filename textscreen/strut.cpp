/*
 * Takes up a set amount of space in a layout and paints nothing. The table puts one in each column
 * of its first row and resizes them to set minimum column widths.
 */
#include "textscreen/strut.h"

#include "textscreen/widget.h"

namespace {

struct Strut : TsWidget {
    // Kept apart from width and height, which the table overwrites when it arranges a row;
    // measuring restores them from here.
    int fixed_width = 0;
    int fixed_height = 0;

    static void Measure(TsWidget* widget) {
        auto* strut = static_cast<Strut*>(widget);
        strut->width = strut->fixed_width;
        strut->height = strut->fixed_height;
    }

    static int HandleNothing(TsWidget*, int) { return 0; }

    static constexpr TsWidgetClass kClass = {
        .is_selectable = TS_NeverSelectable,
        .measure = Measure,
        .paint = TS_DrawNothing,
        .handle_key = HandleNothing,
        .destroy = TS_DestroyKind<Strut>,
        .handle_click = nullptr,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
};

} // namespace

TsWidget* TS_CreateStrut(int width, int height) {
    auto* strut = new Strut();
    TS_InitWidget(strut, &Strut::kClass);
    strut->fixed_width = width;
    strut->fixed_height = height;
    return strut;
}

void TS_ResizeStrut(TsWidget* widget, int width, int height) {
    // The class test guards the cast, as callers may pass a cell of another kind. The new size
    // takes effect at the next measure.
    if (widget != nullptr && widget->cls == &Strut::kClass) {
        auto* strut = static_cast<Strut*>(widget);
        strut->fixed_width = width;
        strut->fixed_height = height;
    }
}
