// Helpers for the value widgets' tests: windows at a fixed place, a widget's own cells, typing
// and pressing keys, and running the desktop until the queue is empty.
#pragma once

#include <SDL.h>

#include <initializer_list>
#include <string>

#include "tests/textscreen/toolkit_fixture.h"

namespace ost_test {

// Desktop rounds until every queued event is handled, then one more repaint.
inline void Settle() {
    for (;;) {
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) {
            break;
        }
        TS_DesktopStep();
    }
    TS_DesktopStep();
}

// A click handled before anything else is queued: a press is taken where the mouse is when
// it is read, so a later warp would move a press still waiting in the queue.
inline void Click(int column, int row, int button = SDL_BUTTON_LEFT) {
    PushCellClick(column, row, button);
    Settle();
}

// A window without actions whose frame's top-left corner is (x, y), holding the widgets.
inline TsWindow* OpenWindowAt(const char* title, int x, int y,
                              std::initializer_list<TsWidget*> widgets) {
    TsWindow* window = TS_OpenWindow(title);
    for (int slot = TS_ACTION_LEFT; slot <= TS_ACTION_RIGHT; ++slot) {
        TS_PlaceAction(window, static_cast<TsActionSlot>(slot), nullptr);
    }
    TS_PositionWindow(window, TS_ALIGN_START, TS_ALIGN_START, x, y);
    TS_AddAllToTableList(window, widgets);
    return window;
}

// The widget's own cells.
inline std::string WidgetText(const TsWidget* widget) {
    return ScreenRect(widget->x, widget->y, widget->width, widget->height);
}
inline std::string WidgetAttrs(const TsWidget* widget) {
    return AttrRect(widget->x, widget->y, widget->width, widget->height);
}

inline void Type(const char* utf8) {
    PushTypedText(utf8);
}

inline void Press(std::initializer_list<SDL_Scancode> keys) {
    for (SDL_Scancode key : keys) {
        PushKey(key);
    }
}

} // namespace ost_test
