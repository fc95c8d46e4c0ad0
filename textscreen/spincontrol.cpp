/*
 * Edits an int or float that belongs to the caller, through a pointer. One buffer serves two
 * purposes: outside editing it is rewritten from the variable at each paint, and during editing it
 * holds the typed text while the variable stays untouched. Enter or a loss of focus parses the
 * text back into the variable, and Escape drops it. Steps and commits both end by clamping to the
 * bounds.
 */
#include "textscreen/spincontrol.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/m_misc.h"
#include "textscreen/draw.h"
#include "textscreen/keys.h"
#include "textscreen/widget.h"

namespace {

constexpr std::size_t kBufferSize = 25;

// Converting a double outside the int range is undefined, so both ends are tested before the cast.
// The negated first test also catches NaN, which becomes INT_MIN.
int ClampToInt(double value) {
    if (!(value > INT_MIN)) {
        return INT_MIN;
    }
    return value < INT_MAX ? static_cast<int>(value) : INT_MAX;
}

// The longest int, -2147483648, takes 11 characters and a terminator, so 16 bytes are enough.
int PrintedLength(int value) {
    char text[16];
    return M_Format(text, sizeof text, "%i", value);
}

template <typename T>
void Clamp(T* value, T minimum, T maximum) {
    if (*value > maximum) {
        *value = maximum;
    } else if (*value < minimum) {
        *value = minimum;
    }
}

struct SpinControl : TsWidget {
    bool is_float = false;
    // Just one of the two pointers is set, the one that is_float selects; the other stays null and
    // must not be read.
    int* int_variable = nullptr;
    float* float_variable = nullptr;
    int int_minimum = 0;
    int int_maximum = 0;
    float float_minimum = 0;
    float float_maximum = 0;
    float float_step = 0.1f;
    bool editing = false;
    // The value shown, or what is being typed.
    char buffer[kBufferSize] = {};

    // Digits after the point that the float step needs.
    int Decimals() const {
        // The digits are the negated base-10 logarithm, rounded up. The float 0.1f lies slightly
        // above 0.1, so its result is just under 1 and rounds up to 1, not 2.
        return static_cast<int>(std::ceil(-(std::log(double{float_step}) / std::log(10.0))));
    }

    int ValueWidth() const {
        if (!is_float) {
            return std::max(PrintedLength(int_minimum), PrintedLength(int_maximum));
        }
        int decimals = Decimals();
        int fraction = decimals != 0 ? decimals + 1 : 0;
        // The wider bound sets the width, plus the point and its digits: bounds 0 to 10 with step
        // 0.1 give 2 + 2 = 4 cells, enough for "10.0".
        return std::max(PrintedLength(ClampToInt(float_minimum)),
                        PrintedLength(ClampToInt(float_maximum))) +
               fraction;
    }

    void Format() {
        if (!is_float) {
            M_Format(buffer, sizeof buffer, "%i", *int_variable);
            return;
        }
        int decimals = Decimals();
        M_Format(buffer, sizeof buffer, "%.*f", decimals > 0 ? decimals : 1,
                 double{*float_variable});
    }

    void ClampValue() {
        if (is_float) {
            Clamp(float_variable, float_minimum, float_maximum);
        } else {
            Clamp(int_variable, int_minimum, int_maximum);
        }
    }

    void Step(int direction) {
        if (is_float) {
            *float_variable += static_cast<float>(direction) * float_step;
        } else {
            // Wide arithmetic, so a step from the int limits cannot overflow.
            *int_variable = ClampToInt(static_cast<double>(*int_variable) + direction);
        }
        // Stepping up from 10 with a maximum of 10 gives 11, which returns to 10. A value the
        // caller left outside the bounds is also pulled in here.
        ClampValue();
    }

    // Reads as much of the buffer as forms a number: for a float, "1.2.3" gives 1.2 and an empty
    // buffer gives 0, before clamping. The buffer keeps the typed text until the next paint
    // formats the stored value.
    void Commit() {
        if (is_float) {
            *float_variable = static_cast<float>(std::strtod(buffer, nullptr));
        } else {
            *int_variable = M_ParseIntClamped(buffer);
        }
        editing = false;
        ClampValue();
    }

    static void Measure(TsWidget* widget) {
        // Four cells go to the two arrows and their blanks, and one is spare: bounds 0 to 100 give
        // 3 + 5 = 8.
        widget->width = static_cast<SpinControl*>(widget)->ValueWidth() + 5;
        widget->height = 1;
    }

    static void Paint(TsWidget* widget) {
        auto* spin = static_cast<SpinControl*>(widget);
        TsColorPair colors;
        TS_GetColors(&colors);
        TS_SetForeground(TS_COLOR_BRIGHT_CYAN);
        TS_DrawBytes("\x1b ");
        TS_SetColors(&colors);

        if (spin->editing && spin->has_focus) {
            TS_SetBackground(TS_COLOR_BLACK, 0);
        } else {
            TS_ApplyHighlight(spin);
        }
        // Formatting at each paint shows changes the caller made to the variable. While editing it
        // must be skipped, or it would overwrite the typed text.
        if (!spin->editing) {
            spin->Format();
        }
        int field = spin->width - 4;
        int text_width = TS_Utf8Count(spin->buffer);
        // Right-aligns the text: in a field of 4, "42" gets 2 leading blanks and none after it.
        int lead = std::max(0, field - text_width);
        TS_DrawSpaces(lead);
        TS_DrawText(spin->buffer);
        TS_DrawSpaces(field - lead - text_width);

        TS_SetColors(&colors);
        TS_SetForeground(TS_COLOR_BRIGHT_CYAN);
        TS_DrawBytes(" \x1a");
    }

    static int HandleKey(TsWidget* widget, int key) {
        auto* spin = static_cast<SpinControl*>(widget);
        if (!spin->editing) {
            switch (key) {
            case TSK_ENTER:
                spin->editing = true;
                // Typing starts from an empty field, not from the old value, which stays in the
                // variable until the commit.
                spin->buffer[0] = '\0';
                return 1;
            case TSK_LEFT:
                // The key counts as handled even at a bound, so the arrows never move the table's
                // selection from here.
                spin->Step(-1);
                return 1;
            case TSK_RIGHT:
                spin->Step(1);
                return 1;
            default:
                return 0;
            }
        }
        std::size_t length = std::strlen(spin->buffer);
        if ((key >= '0' && key <= '9') || key == '-' || key == '.') {
            // Characters past the value's width are swallowed: with bounds 0 to 100, a fourth
            // digit is ignored. The second test leaves room for the new character and its
            // terminator.
            if (TS_Utf8Count(spin->buffer) < spin->ValueWidth() && length < kBufferSize - 2) {
                spin->buffer[length] = static_cast<char>(key);
                spin->buffer[length + 1] = '\0';
            }
            return 1;
        }
        switch (key) {
        case TSK_ENTER:
            spin->Commit();
            return 1;
        case TSK_ESCAPE:
            // Nothing needs restoring, since the variable was not touched; the next paint replaces
            // the typed text.
            spin->editing = false;
            return 1;
        case TSK_BACKSPACE:
            if (length > 0) {
                spin->buffer[length - 1] = '\0';
            }
            return 1;
        default:
            // Left to the container; if the focus moves away, the focus change commits.
            return 0;
        }
    }

    static void HandleClick(TsWidget* widget, int column, int, int) {
        auto* spin = static_cast<SpinControl*>(widget);
        // A step now would change the variable behind the text being typed.
        if (spin->editing) {
            return;
        }
        // At width 8, cells 0 and 1 step down, 6 and 7 step up, and 2 to 5 do nothing.
        int relative = column - spin->x;
        if (relative == 0 || relative == 1) {
            spin->Step(-1);
        } else if (relative >= spin->width - 2) {
            spin->Step(1);
        }
    }

    static void FocusChanged(TsWidget* widget, int focused) {
        auto* spin = static_cast<SpinControl*>(widget);
        // After Enter or Escape editing is already off, so leaving the control does not commit a
        // second time.
        if (!focused && spin->editing) {
            spin->Commit();
        }
    }

    static constexpr TsWidgetClass kClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = Paint,
        .handle_key = HandleKey,
        .destroy = TS_DestroyKind<SpinControl>,
        .handle_click = HandleClick,
        .arrange = nullptr,
        .focus_changed = FocusChanged,
    };
};

// Fills the buffer once the variant's fields are set.
TsWidget* Ready(SpinControl* spin) {
    // This reads through the caller's variable, which must therefore be valid at creation, not
    // just at the first paint.
    spin->Format();
    return spin;
}

SpinControl* NewSpin() {
    auto* spin = new SpinControl();
    TS_InitWidget(spin, &SpinControl::kClass);
    return spin;
}

} // namespace

// The starting value is not clamped: one outside the bounds is shown as it is until a step or a
// commit.
TsWidget* TS_CreateIntSpin(int* variable, int minimum, int maximum) {
    SpinControl* spin = NewSpin();
    spin->int_variable = variable;
    spin->int_minimum = minimum;
    spin->int_maximum = maximum;
    return Ready(spin);
}

TsWidget* TS_CreateFloatSpin(float* variable, float minimum, float maximum) {
    SpinControl* spin = NewSpin();
    spin->is_float = true;
    spin->float_variable = variable;
    spin->float_minimum = minimum;
    spin->float_maximum = maximum;
    return Ready(spin);
}
