/*
 * Draws a joystick axis setting as a one-line field and works out a new value by watching the
 * device while the user pushes something. SU_BeginAxisCalibration opens a prompt whose window
 * context, Calibration, owns the controller session. Button presses then reach SU_CalibrationHook,
 * which steps through the stages and has SU_SenseMovedControl write the code and the invert flag
 * straight into the settings. Field and calibration point at each other, and whichever goes first
 * clears the other's pointer. Off-centre axes have to be noted before the first push is sensed, or
 * a resting one could be taken.
 */
#include "setup/su_axisfield.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "common/m_misc.h"
#include "setup/su_controller.h"
#include "setup/su_joystick.h"
#include "textscreen/controller.h"
#include "textscreen/textscreen.h"

namespace {

constexpr int kFieldWidth = 20;
// An axis further than this from centre when calibration starts is resting off centre.
constexpr int kOffCentre = 6553;
// An axis must be pushed further than this to be taken.
constexpr int kPushed = 8192;

struct Calibration;

struct SuAxisField : TsWidget {
    int* axis = nullptr;
    int* invert = nullptr;
    int* dead_zone = nullptr;
    int orientation = SU_AXIS_HORIZONTAL;
    // The running calibration; it belongs to its prompt window.
    Calibration* calibration = nullptr;

    ~SuAxisField();

    static void Measure(TsWidget* widget) {
        widget->width = kFieldWidth;
        widget->height = 1;
    }

    static void Paint(TsWidget* widget, const char* text) {
        TS_PaintCaptureText(widget, text, widget->width);
    }

    // The code is one integer. Buttons 3 and 5 are stored as SU_AXIS_BUTTONS | 3 | 0x500 and read
    // "BUTTONS #3+#5"; hat 0 pushed sideways is SU_AXIS_HAT | 0x100 and reads "HAT #0
    // (horizontal)"; a plain axis is its bare number. Between the two presses of a pair the second
    // byte is still 0, so a repaint then shows "#3+#0".
    static void PaintRaw(TsWidget* widget) {
        const int code = *static_cast<SuAxisField*>(widget)->axis;
        char text[kFieldWidth + 1];
        // Negative values go first: -1 has all its bits set and would pass the flag tests below.
        if (code < 0) {
            M_Format(text, sizeof text, "(none)");
        } else if ((code & SU_AXIS_BUTTONS) != 0) {
            M_Format(text, sizeof text, "BUTTONS #%i+#%i", code & 0xff, (code >> 8) & 0xff);
        } else if ((code & SU_AXIS_HAT) != 0) {
            M_Format(text, sizeof text, "HAT #%i (%s)", code & 0xff,
                     ((code >> 8) & 0xff) == 1 ? "horizontal" : "vertical");
        } else {
            M_Format(text, sizeof text, "AXIS #%i", code);
        }
        Paint(widget, text);
    }

    // A game controller's axis is a plain index into the four stick axes. A code left over from a
    // raw joystick, such as a hat, falls through to "(unknown)".
    static void PaintPad(TsWidget* widget) {
        static constexpr const char* kStickAxes[] = {"Left X", "Left Y", "Right X", "Right Y"};
        const int code = *static_cast<SuAxisField*>(widget)->axis;
        if (code == -1) {
            Paint(widget, "(none)");
        } else if (code >= 0 && code < 4) {
            Paint(widget, kStickAxes[code]);
        } else {
            Paint(widget, "(unknown)");
        }
    }

    static void Calibrate(TsWidget* widget) {
        SU_BeginAxisCalibration(widget, -1, nullptr, nullptr);
    }

    // Open is what the field starts: calibration for a raw joystick, the options window for a game
    // controller. The -1 handed on is the value both painters show as "(none)".
    template <void (*Open)(TsWidget*)>
    static int HandleKey(TsWidget* widget, int key) {
        return TS_CaptureFieldKey(widget, key, static_cast<SuAxisField*>(widget)->axis, -1, Open);
    }

    template <void (*Open)(TsWidget*)>
    static void HandleClick(TsWidget* widget, int, int, int button) {
        TS_CaptureFieldClick(widget, button, Open);
    }

    static constexpr TsWidgetClass kRawClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = PaintRaw,
        .handle_key = HandleKey<Calibrate>,
        .destroy = TS_DestroyKind<SuAxisField>,
        .handle_click = HandleClick<Calibrate>,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
    static constexpr TsWidgetClass kPadClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = PaintPad,
        .handle_key = HandleKey<SU_AxisOptionsWindow>,
        .destroy = TS_DestroyKind<SuAxisField>,
        .handle_click = HandleClick<SU_AxisOptionsWindow>,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
};

// The calibration prompt's own state: its closing (by the last stage, "Abort" or Escape) ends the
// controller session, which gives back the joystick (its device 0), its events and the
// subsystem, and takes the event hook with it.
struct Calibration : TsWindowContext {
    // Null once the widget is gone; the destructor then leaves the settings alone, since it
    // reaches them through the field.
    SuAxisField* field = nullptr;
    TsWindow* prompt = nullptr;
    TsWidget* label = nullptr;
    TsControllerSession session;
    // One entry per axis, 1 for an axis resting off centre.
    std::vector<int> uncentred;
    // 0 centre, 1 first direction, 2 second button of a pair.
    int stage = 0;
    int calibrate_button = -1;
    SuCalibrationDone done = nullptr;
    void* done_data = nullptr;
    // Put back when the prompt closes before the last stage, so that an abort after the first
    // button of a pair leaves no half-made code.
    int old_axis = 0;
    int old_invert = 0;
    bool finished = false;

    Calibration() = default;
    Calibration(const Calibration&) = delete;
    Calibration& operator=(const Calibration&) = delete;

    ~Calibration() override {
        // The session ends first, so no event can reach the hook while the field is being
        // detached.
        session.Release();
        if (field != nullptr) {
            if (!finished) {
                *field->axis = old_axis;
                *field->invert = old_invert;
            }
            field->calibration = nullptr;
        }
    }

    void ShowStage() {
        const bool vertical = field->orientation == SU_AXIS_VERTICAL;
        const char* text = "";
        if (stage == 0) {
            text = SU_CENTRE_PROMPT;
        } else if (stage == 1) {
            text = vertical ? "Push the D-pad or joystick up,\nand press the button."
                            : "Push the D-pad or joystick to the\nleft, and press the button.";
        } else if (stage == 2) {
            text = vertical ? "Push the D-pad or joystick down,\nand press the button."
                            : "Push the D-pad or joystick to the\nright, and press the button.";
        }
        TS_ChangeLabelText(label, text);
    }

    // The first held button other than the calibrate button, or -1.
    int HeldButton() const {
        // The calibrate button is down at this moment, as its press is what runs the hook, so it
        // has to be skipped. With calibrate button 2 and buttons 2, 5 and 7 held, the result is 5.
        const int buttons = session.ButtonCount(0);
        for (int button = 0; button < buttons; ++button) {
            if (button != calibrate_button && session.ButtonHeld(0, button)) {
                return button;
            }
        }
        return -1;
    }
};

SuAxisField::~SuAxisField() {
    // A prompt outliving its field must not reach back into it.
    if (calibration != nullptr) {
        calibration->field = nullptr;
    }
}

} // namespace

TsWidget* SU_CreateAxisField(int* axis, int* invert, int* dead_zone, int orientation) {
    auto* field = new SuAxisField();
    TS_InitWidget(field, su_controller.use_gamepad == 1 ? &SuAxisField::kPadClass
                                                        : &SuAxisField::kRawClass);
    field->axis = axis;
    field->invert = invert;
    field->dead_zone = dead_zone;
    field->orientation = orientation;
    return field;
}

void SU_BeginAxisCalibration(TsWidget* axis_field, int calibrate_button, SuCalibrationDone done,
                             void* done_data) {
    // Both early returns leave the settings untouched and do not call done. The joystick is opened
    // before the prompt, so a missing device opens no prompt.
    auto* field = static_cast<SuAxisField*>(axis_field);
    TsControllerSession session;
    if (!session.Start(TS_JOYSTICKS)) {
        return;
    }
    if (!session.Open(su_controller.joystick_index)) {
        SU_ShowNoControllerMessage();
        return;
    }
    TsWidget* label = nullptr;
    TsWindow* prompt = SU_OpenCalibrationPrompt("", &label);
    auto* calibration = TS_MakeWindowContext<Calibration>(prompt);
    calibration->session = std::move(session);
    calibration->field = field;
    calibration->prompt = prompt;
    calibration->label = label;
    calibration->old_axis = *field->axis;
    calibration->old_invert = *field->invert;
    calibration->done = done;
    calibration->done_data = done_data;
    field->calibration = calibration;
    if (calibrate_button >= 0) {
        // The caller's button is known, so the axes are noted now instead of at the first press.
        // This needs field->calibration, set just above.
        calibration->stage = 1;
        calibration->calibrate_button = calibrate_button;
        SU_NoteOffCentreAxes(field);
    }
    calibration->ShowStage();
    // Delivery starts last: the hook finds its state through field->calibration and gives up when
    // that is null.
    calibration->session.Deliver(prompt, SU_CalibrationHook, field);
}

void SU_NoteOffCentreAxes(TsWidget* axis_field) {
    Calibration* calibration = static_cast<SuAxisField*>(axis_field)->calibration;
    if (calibration == nullptr) {
        return;
    }
    const int axes = calibration->session.AxisCount(0);
    calibration->uncentred.assign(axes > 0 ? axes : 0, 0);
    for (int axis = 0; axis < axes; ++axis) {
        const int position = calibration->session.Axis(0, axis);
        if (std::abs(position) > kOffCentre) {
            calibration->uncentred[axis] = 1;
            std::printf("Ignoring uncentered joystick axis #%i: %i\n", axis, position);
        }
    }
}

// Tries axes, then buttons, then hats, and stops at the first kind that has something, so a pushed
// stick wins over a held button. Among unmarked axes the one furthest from centre is the
// candidate: positions 500, -20000 and 9000 give axis 1 with invert 0. If the best is 8192 or less
// from centre, no axis is taken and the buttons are looked at.
int SU_SenseMovedControl(TsWidget* axis_field) {
    auto* field = static_cast<SuAxisField*>(axis_field);
    const Calibration* calibration = field->calibration;
    if (calibration == nullptr) {
        return 0;
    }
    const TsControllerSession& joystick = calibration->session;

    int best_axis = -1;
    int best_position = 0;
    const int axes = joystick.AxisCount(0);
    for (int axis = 0; axis < axes; ++axis) {
        // An axis beyond the noted list counts as centred; the size test also keeps the lookup in
        // range.
        const bool marked = axis < static_cast<int>(calibration->uncentred.size()) &&
                            calibration->uncentred[axis] != 0;
        const int position = joystick.Axis(0, axis);
        if (!marked && (best_axis < 0 || std::abs(position) > std::abs(best_position))) {
            best_axis = axis;
            best_position = position;
        }
    }
    // The first prompt asks for up or left, so a positive push runs the other way.
    if (best_axis >= 0 && std::abs(best_position) > kPushed) {
        *field->axis = best_axis;
        *field->invert = best_position > 0 ? 1 : 0;
        return 1;
    }

    const int button = calibration->HeldButton();
    if (button >= 0) {
        *field->axis = SU_AXIS_BUTTONS | button;
        *field->invert = 0;
        return 1;
    }

    const int hats = joystick.HatCount(0);
    for (int hat = 0; hat < hats; ++hat) {
        // The comparisons are exact: a position other than the four plain directions, such as a
        // diagonal, is passed over.
        const int position = joystick.Hat(0, hat);
        if (position == TS_HAT_UP || position == TS_HAT_DOWN) {
            *field->axis = SU_AXIS_HAT | 0x200 | hat;
            *field->invert = position == TS_HAT_DOWN ? 1 : 0;
            return 1;
        }
        if (position == TS_HAT_LEFT || position == TS_HAT_RIGHT) {
            *field->axis = SU_AXIS_HAT | 0x100 | hat;
            *field->invert = position == TS_HAT_RIGHT ? 1 : 0;
            return 1;
        }
    }
    return 0;
}

// Returns 1 when the press was used and 0 when it was not. A run goes from stage 0 (centre) to 1
// (push) and, for a button pair, to 2 (second button); reaching 0 again means the code is
// complete. A press with nothing pushed leaves the stage as it is, so the user can try again.
int SU_CalibrationHook(const TsControllerEvent& event, void* axis_field) {
    auto* field = static_cast<SuAxisField*>(axis_field);
    Calibration* calibration = field->calibration;
    if (event.kind != TS_PAD_BUTTON_DOWN || calibration == nullptr) {
        return 0;
    }
    // The first press picks the button from whichever device; the others must come from the
    // joystick being calibrated.
    if (calibration->stage == 0) {
        calibration->calibrate_button = event.number;
        SU_NoteOffCentreAxes(field);
        calibration->stage = 1;
        calibration->ShowStage();
        return 1;
    }
    // The button number alone would not do: another controller may have a button with the same
    // number.
    if (event.device != 0 || event.number != calibration->calibrate_button) {
        return 0;
    }
    if (calibration->stage == 2) {
        // The first press left the second byte 0, so the button can be added with |:
        // SU_AXIS_BUTTONS | 3 and button 5 become SU_AXIS_BUTTONS | 3 | 0x500.
        const int button = calibration->HeldButton();
        if (button < 0) {
            return 0;
        }
        *field->axis |= SU_AXIS_BUTTONS | (button << 8);
    } else if (SU_SenseMovedControl(field) == 0) {
        return 0;
    }

    // An axis or a hat covers both directions after one push; a button needs a partner for the
    // other one.
    const bool button_pair = *field->axis >= 0 && (*field->axis & SU_AXIS_BUTTONS) != 0;
    if (calibration->stage == 1) {
        calibration->stage = button_pair ? 2 : 0;
    } else if (calibration->stage == 2) {
        calibration->stage = 0;
    } else {
        calibration->stage = -1;
    }
    calibration->ShowStage();
    if (calibration->stage == 0) {
        // Closing frees the calibration.
        const SuCalibrationDone done = calibration->done;
        void* done_data = calibration->done_data;
        // Must come before the dismissal, as the destructor would otherwise put the old code back.
        calibration->finished = true;
        TS_DismissWindow(calibration->prompt);
        if (done != nullptr) {
            done(done_data);
        }
    }
    return 1;
}

// The check box and the spin box are handed the settings themselves, so closing has nothing to
// save. The dead zone is offered from 10 to 90.
void SU_AxisOptionsWindow(TsWidget* axis_field) {
    auto* field = static_cast<SuAxisField*>(axis_field);
    TsWindow* window = TS_OpenWindow("Configure axis");
    TS_ResizeColumns(window, 2);
    TS_FixColumnWidths(window, 10, 5);
    TS_AddAllToTable(window, TS_CreateCheckBox("Invert", field->invert), TS_CELL_EMPTY,
                     TS_CreateLabel("Dead zone"), TS_CreateIntSpin(field->dead_zone, 10, 90));
    TS_PlaceAction(window, TS_ACTION_LEFT, nullptr);
    TS_PlaceAction(window, TS_ACTION_CENTRE, TS_NewCloseAction(window));
    TS_PlaceAction(window, TS_ACTION_RIGHT, nullptr);
}
