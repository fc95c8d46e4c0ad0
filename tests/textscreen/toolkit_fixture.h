// The real screen with an empty desktop before and after each test, and a widget kind that
// records what it is told, standing in for the value widgets.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "common/platform.h"
#include "tests/support/screen_harness.h"
#include "textscreen/textscreen.h"

namespace ost_test {

using ToolkitTest = ScreenTest;

// Selectable, 3 x 1; records focus changes, keys (handling those in `handled_keys`) and clicks.
struct Recorder : TsWidget {
    std::vector<int> focus_log;
    std::vector<int> keys;
    std::vector<int> clicks;
    std::vector<int> handled_keys;

    static void Measure(TsWidget* widget) {
        widget->width = 3;
        widget->height = 1;
    }
    static void Paint(TsWidget* widget) {
        TS_ApplyHighlight(widget);
        TS_DrawText("rec");
    }
    static int HandleKey(TsWidget* widget, int key) {
        auto* recorder = static_cast<Recorder*>(widget);
        recorder->keys.push_back(key);
        for (int handled : recorder->handled_keys) {
            if (handled == key) {
                return 1;
            }
        }
        return 0;
    }
    static void HandleClick(TsWidget* widget, int, int, int button) {
        static_cast<Recorder*>(widget)->clicks.push_back(button);
    }
    static void FocusChanged(TsWidget* widget, int focused) {
        static_cast<Recorder*>(widget)->focus_log.push_back(focused);
    }

    static constexpr TsWidgetClass kClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = Paint,
        .handle_key = HandleKey,
        .destroy = TS_DestroyKind<Recorder>,
        .handle_click = HandleClick,
        .arrange = nullptr,
        .focus_changed = FocusChanged,
    };
};

inline Recorder* NewRecorder() {
    auto* recorder = new Recorder();
    TS_InitWidget(recorder, &Recorder::kClass);
    return recorder;
}

// Counts calls of a signal handler, with the user data pointing at the counter.
inline void CountSignal(TsWidget*, void* counter) {
    ++*static_cast<int*>(counter);
}

// The text that many times over, for rows of cells alike ("▒" or attributes such as "1f").
inline std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Places the mouse on a cell and lets the screen see the move.
inline void PointAt(int column, int row) {
    SDL_Point pixel = CellCentre(column, row);
    PushMouseMotion(pixel.x, pixel.y);
    ReadAllKeys();
}

} // namespace ost_test
