/*
 * Provides fields that let the user assign a key or a mouse button by pressing it. Enter or a left
 * click on a field calls its Begin, which opens a prompt and installs an input hook on it with the
 * field as user data. The hook passes the next input to StoreCaptured, which writes the caller's
 * variable, may raise "set" and closes the prompt. The caller's variable must outlive the field,
 * and the field must outlive its prompt.
 */
#include "textscreen/capture.h"

#include "common/m_misc.h"
#include "textscreen/draw.h"
#include "textscreen/keys.h"
#include "textscreen/screen.h"
#include "textscreen/widget.h"
#include "textscreen/window.h"

namespace {

// What both kinds hold: the caller's variable and whether the running capture raises "set".
struct Capture : TsWidget {
    // Belongs to the caller and is read again at each paint, so a change made elsewhere shows the
    // next time the field is drawn.
    int* variable = nullptr;
    int announce = 0;
};

// Shift is sampled when the capture starts, so pressing Shift as the new key itself does not
// change the outcome.
void StartCapture(Capture* capture) {
    capture->announce = TS_CaptureIsExclusive() ? 1 : 0;
}

// The order matters: the value is stored first so that "set" handlers read the new one, and the
// prompt goes last. Callers do not use the prompt afterwards.
void StoreCaptured(Capture* capture, TsWindow* prompt, int value) {
    *capture->variable = value;
    if (capture->announce != 0) {
        TS_RaiseSignal(capture, "set");
    }
    TS_DismissWindow(prompt);
}

// Holds a key code, with 0 for no key. The width is fixed, so the layout does not shift when
// another key is assigned.
struct KeyCapture : Capture {
    static constexpr int kWidth = 8;

    static void Measure(TsWidget* widget) {
        widget->width = kWidth;
        widget->height = 1;
    }

    static void Paint(TsWidget* widget) {
        const int key = *static_cast<KeyCapture*>(widget)->variable;
        char name[20] = "(none)";
        if (key != 0) {
            TS_KeyName(key, name, sizeof name);
        }
        TS_PaintCaptureText(widget, name, kWidth);
    }

    // Every key but Escape, which the prompt's Close action takes.
    static int PromptInput(TsWindow* prompt, int key, void* field) {
        // Refusing Escape lets it go on to the prompt's own action, which cancels the capture and
        // leaves the variable as it was.
        if (key == TSK_ESCAPE) {
            return 0;
        }
        StoreCaptured(static_cast<KeyCapture*>(field), prompt, key);
        return 1;
    }

    // However the prompt goes, keys arrive translated again.
    static void PromptClosed(TsWidget*, void*) { TS_SelectInputMode(TS_KEYS_TRANSLATED); }

    static void Begin(TsWidget* field) {
        auto* capture = static_cast<KeyCapture*>(field);
        StartCapture(capture);
        // A terminal that cannot report some keys says which, and takes every other.
        const char* unreported = TS_UnreportedKeys();
        TsWindow* prompt = unreported != nullptr
                               ? TS_ShowMessage(nullptr, "Press the new key...\n%s", unreported)
                               : TS_ShowMessage(nullptr, "Press the new key...");
        TS_InstallKeyHook(prompt, PromptInput, capture);
        // Physical mode is wanted for the prompt alone. Its end is tied to the "closed" signal and
        // not to StoreCaptured, because a cancelled capture never gets there.
        TS_SelectInputMode(TS_KEYS_PHYSICAL);
        TS_ConnectSignal(prompt, "closed", PromptClosed, nullptr);
    }

    static int HandleKey(TsWidget* widget, int key) {
        return TS_CaptureFieldKey(widget, key, static_cast<KeyCapture*>(widget)->variable, 0,
                                  Begin);
    }

    static void HandleClick(TsWidget* widget, int, int, int button) {
        TS_CaptureFieldClick(widget, button, Begin);
    }

    static constexpr TsWidgetClass kClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = Paint,
        .handle_key = HandleKey,
        .destroy = TS_DestroyKind<KeyCapture>,
        .handle_click = HandleClick,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
};

// Holds a button number counted from 0 for the left button, so "none" has to be -1 here and not 0.
struct MouseCapture : Capture {
    static constexpr int kWidth = 10;

    static void Measure(TsWidget* widget) {
        widget->width = kWidth;
        widget->height = 1;
    }

    static void Paint(TsWidget* widget) {
        static constexpr const char* kNames[] = {"LEFT", "RIGHT", "MID", "WHEEL UP", "WHEEL DOWN"};
        constexpr int kNamed = static_cast<int>(sizeof kNames / sizeof kNames[0]);
        const int button = *static_cast<MouseCapture*>(widget)->variable;
        char text[20] = "(none)";
        // The five names cover 0 to 4, and the first number after them, 5, shows as "BUTTON #4". A
        // negative value matches neither branch and keeps "(none)".
        if (button >= kNamed) {
            // Button numbers past the wheel count from 4, as the mouse's own buttons do.
            M_Format(text, sizeof text, "BUTTON #%i", button - 1);
        } else if (button >= 0) {
            M_Format(text, sizeof text, "%s", kNames[button]);
        }
        TS_PaintCaptureText(widget, text, kWidth);
    }

    // Any press, wherever the pointer is; the wheel counts as buttons 3 and 4.
    static int PromptClick(TsWindow* prompt, int, int, int button, void* field) {
        // Mouse buttons arrive as key codes that start at TSK_MOUSE_LEFT. Subtracting it makes the
        // left button 0, which is also its index in the name table.
        StoreCaptured(static_cast<MouseCapture*>(field), prompt, button - TSK_MOUSE_LEFT);
        return 1;
    }

    static void Begin(TsWidget* field) {
        auto* capture = static_cast<MouseCapture*>(field);
        StartCapture(capture);
        TsWindow* prompt = TS_ShowMessage(nullptr, "Press the new mouse button...");
        // No key hook is installed, so Escape still works the prompt's Close action and cancels
        // without storing.
        TS_InstallMouseHook(prompt, PromptClick, capture);
    }

    static int HandleKey(TsWidget* widget, int key) {
        return TS_CaptureFieldKey(widget, key, static_cast<MouseCapture*>(widget)->variable, -1,
                                  Begin);
    }

    static void HandleClick(TsWidget* widget, int, int, int button) {
        TS_CaptureFieldClick(widget, button, Begin);
    }

    static constexpr TsWidgetClass kClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = Paint,
        .handle_key = HandleKey,
        .destroy = TS_DestroyKind<MouseCapture>,
        .handle_click = HandleClick,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
};

// Kind supplies both the object and its class table. The callbacks cast the widget back to that
// same kind, so the two must match.
template <typename Kind>
TsWidget* NewCapture(int* variable) {
    auto* capture = new Kind();
    TS_InitWidget(capture, &Kind::kClass);
    capture->variable = variable;
    return capture;
}

} // namespace

void TS_PaintCaptureText(TsWidget* field, const char* text, int width) {
    TS_ApplyHighlight(field);
    // Set after the highlight, so the text is bright white whether or not the field has the focus.
    TS_SetForeground(TS_COLOR_BRIGHT_WHITE);
    TS_DrawText(text);
    // A longer name is drawn in full rather than cut.
    TS_DrawSpaces(width - TS_Utf8Count(text));
}

// Backspace and Delete write the kind's own "none" value, 0 for keys and -1 for mouse buttons,
// without raising "set". They still return 0, so the key counts as not handled and may be offered
// elsewhere.
int TS_CaptureFieldKey(TsWidget* field, int key, int* variable, int none, TsCaptureBegin begin) {
    if (key == TSK_ENTER) {
        begin(field);
        return 1;
    }
    if (key == TSK_BACKSPACE || key == TSK_DELETE) {
        *variable = none;
    }
    return 0;
}

void TS_CaptureFieldClick(TsWidget* field, int button, TsCaptureBegin begin) {
    if (button == TSK_MOUSE_LEFT) {
        begin(field);
    }
}

// Holding Shift while starting a capture turns the "set" signal off for that capture, and the
// value is stored either way.
bool TS_CaptureIsExclusive() {
    return TS_ModifierHeld(TS_HELD_SHIFT) == 0;
}

TsWidget* TS_CreateKeyCapture(int* variable) {
    return NewCapture<KeyCapture>(variable);
}

TsWidget* TS_CreateMouseCapture(int* variable) {
    return NewCapture<MouseCapture>(variable);
}
