/*
 * Shows a controller binding as text and captures a new one from the chosen device. A setting
 * below SU_NUM_VIRTUAL_BUTTONS is not a device button but an index into
 * su_controller.physical_buttons, which painting, renumbering and unbinding all look up through
 * PhysicalButton. StartCapture opens the device and a prompt; CaptureHook then waits for a usable
 * press, renumbers the settings, clears conflicts, stores the button and dismisses the prompt.
 * Field and capture point at each other while the prompt is open, and the destructor of each
 * clears the other's pointer.
 */
#include "setup/su_padbutton.h"

#include <algorithm>
#include <utility>

#include "common/i_system.h"
#include "common/m_misc.h"
#include "config/controls.h"
#include "setup/su_controller.h"
#include "setup/su_joystick.h"
#include "textscreen/controller.h"
#include "textscreen/textscreen.h"

namespace {

constexpr int kFieldWidth = 10;
// Triggers arrive as axis motion without a button number, so they are given the last two places of
// the name rows, after 0 to 20.
constexpr int kLeftTrigger = 21;
constexpr int kRightTrigger = 22;
constexpr int kPadButtonCount = 23;
// A trigger pulled past this counts as pressed.
constexpr int kTriggerThreshold = 3854;

// Button names by SDL game-controller type; null where a type has no name for the button.
struct PadButtonNames {
    int type;
    const char* names[kPadButtonCount];
};
// Rows are found by their type, so their order is free, but the names inside a row must follow the
// button numbers: in the first row, place 9 is "LB" and place 21 is "LT".
constexpr PadButtonNames kPadButtonNames[] = {
    {1, {"A",     "B",     "X",     "Y",      "BACK",   "GUIDE",  "START",  "LSB",
         "RSB",   "LB",    "RB",    "DPAD U", "DPAD D", "DPAD L", "DPAD R", nullptr,
         nullptr, nullptr, nullptr, nullptr,  nullptr,  "LT",     "RT"}},
    {2, {"A",   "B",  "X",  "Y",      "VIEW",   "XBOX",   "MENU",   "LSB",
         "RSB", "LB", "RB", "DPAD U", "DPAD D", "DPAD L", "DPAD R", "PROFILE",
         "P1",  "P2", "P3", "P4",     nullptr,  "LT",     "RT"}},
    {3, {"X",     "CIRCLE", "SQUARE", "TRIANGLE", "SELECT", "PS",     "START",  "L3",
         "R3",    "L1",     "R1",     "DPAD U",   "DPAD D", "DPAD L", "DPAD R", nullptr,
         nullptr, nullptr,  nullptr,  nullptr,    nullptr,  "L2",     "R2"}},
    {4, {"X",     "CIRCLE", "SQUARE", "TRIANGLE", "SHARE",  "PS",     "OPTIONS", "L3",
         "R3",    "L1",     "R1",     "DPAD U",   "DPAD D", "DPAD L", "DPAD R",  nullptr,
         nullptr, nullptr,  nullptr,  nullptr,    "TOUCH",  "L2",     "R2"}},
    {7, {"X",     "CIRCLE", "SQUARE", "TRIANGLE", "SHARE",  "PS",     "OPTIONS", "L3",
         "R3",    "L1",     "R1",     "DPAD U",   "DPAD D", "DPAD L", "DPAD R",  "MUTE",
         nullptr, nullptr,  nullptr,  nullptr,    "TOUCH",  "L2",     "R2"}},
    {5, {"B",     "A",     "Y",     "X",      "MINUS",  "HOME",   "PLUS",   "LSB",
         "RSB",   "L",     "R",     "DPAD U", "DPAD D", "DPAD L", "DPAD R", "CAPTURE",
         nullptr, nullptr, nullptr, nullptr,  nullptr,  "ZL",     "ZR"}},
};

// The controller button a virtual button number stands for.
int PhysicalButton(int virtual_button) {
    // A number at or past the table's size is already a device button. A negative one would index
    // before the table, so callers rule out unbound settings first.
    return virtual_button < SU_NUM_VIRTUAL_BUTTONS ? su_controller.physical_buttons[virtual_button]
                                                   : virtual_button;
}

bool IsAlwaysRun(const int* setting) {
    // Compares the setting's address as well as its value: a high number means always-run in
    // joyb_speed alone, and is a plain button number in any other setting.
    return setting == &joyb_speed && *setting >= SU_ALWAYS_RUN_SPEED;
}

// The button must lie within 0 to 22. An unlisted type and an unnamed button both give null, for
// which PaintPad shows the number: type 1 with button 15 reads "BUTTON #16".
const char* PadButtonName(int type, int button) {
    for (const PadButtonNames& row : kPadButtonNames) {
        if (row.type == type) {
            return row.names[button];
        }
    }
    return nullptr;
}

struct Capture;

// One field type with two widget classes that differ only in how they paint. StartCapture also
// reads the class, to tell which kind of device to open.
struct SuPadButtonField : TsWidget {
    int* setting = nullptr;
    int check_conflicts = 1;
    // The running capture; it belongs to its prompt.
    Capture* capture = nullptr;

    // Defined after Capture, since it writes to one of that type's members.
    ~SuPadButtonField();

    static void Measure(TsWidget* widget) {
        widget->width = kFieldWidth;
        widget->height = 1;
    }

    static void Paint(TsWidget* widget, const char* text) {
        TS_PaintCaptureText(widget, text, kFieldWidth);
    }

    static void PaintRaw(TsWidget* widget) {
        const int value = *static_cast<SuPadButtonField*>(widget)->setting;
        char text[20] = "(none)";
        if (value >= 0) {
            // Buttons count from 0 but are shown from 1.
            M_Format(text, sizeof text, "BUTTON #%i", PhysicalButton(value) + 1);
        }
        Paint(widget, text);
    }

    static void PaintPad(TsWidget* widget) {
        const int value = *static_cast<SuPadButtonField*>(widget)->setting;
        char text[20] = "(none)";
        if (value >= 0) {
            const int button = PhysicalButton(value);
            // The range is checked before the lookup, which would otherwise read outside the name
            // row.
            const char* name = button >= 0 && button < kPadButtonCount
                                   ? PadButtonName(su_controller.gamepad_type, button)
                                   : "(unknown)";
            if (name != nullptr) {
                M_Format(text, sizeof text, "%s", name);
            } else {
                M_Format(text, sizeof text, "BUTTON #%i", button + 1);
            }
        }
        Paint(widget, text);
    }

    static int HandleKey(TsWidget* widget, int key);
    static void HandleClick(TsWidget* widget, int, int, int button);

    static constexpr TsWidgetClass kRawClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = PaintRaw,
        .handle_key = HandleKey,
        .destroy = TS_DestroyKind<SuPadButtonField>,
        .handle_click = HandleClick,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
    static constexpr TsWidgetClass kPadClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = PaintPad,
        .handle_key = HandleKey,
        .destroy = TS_DestroyKind<SuPadButtonField>,
        .handle_click = HandleClick,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
};

// The "Press the new button" box's own state: its closing ends the controller session, which
// gives back the device, its events and the subsystem, and takes the event hook with it.
struct Capture : TsWindowContext {
    SuPadButtonField* field = nullptr;
    TsWindow* prompt = nullptr;
    bool game_controller = false;
    TsControllerSession session;

    Capture() = default;
    // A copy's destructor would clear field->capture while the original was still running.
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    ~Capture() override {
        session.Release();
        if (field != nullptr) {
            field->capture = nullptr;
        }
    }
};

SuPadButtonField::~SuPadButtonField() {
    // If the field goes first, this keeps the capture's destructor from writing into freed memory.
    if (capture != nullptr) {
        capture->field = nullptr;
    }
}

// The pressed button, or -1 for an event the capture does not take.
int PressedButton(const TsControllerEvent& event) {
    if (event.kind == TS_PAD_BUTTON_DOWN) {
        return event.number;
    }
    // Stick axes fall through to -1 however far they move, so only the triggers can be bound as
    // axes.
    if (event.value > kTriggerThreshold) {
        if (event.number == TS_PAD_AXIS_LEFT_TRIGGER) {
            return kLeftTrigger;
        }
        if (event.number == TS_PAD_AXIS_RIGHT_TRIGGER) {
            return kRightTrigger;
        }
    }
    return -1;
}

// A raw joystick's session hands on its button presses only; a game controller's its buttons
// and axis motions.
int CaptureHook(const TsControllerEvent& event, void* data) {
    Capture* capture = static_cast<SuPadButtonField*>(data)->capture;
    if (capture == nullptr) {
        return 0;
    }
    // Trigger motion is renumbered for even when it is too slight to be taken.
    if (event.kind == TS_PAD_AXIS_MOTION) {
        SU_RenumberVirtualButtons();
    }
    const int button = PressedButton(event);
    if (button < 0) {
        return 0;
    }
    // Gives each bound setting its own slot before one slot is rewritten. If another setting still
    // held 3, putting the new button in entry 3 would rebind that one too. A repeat after trigger
    // motion changes nothing, as setting i already holds i.
    SU_RenumberVirtualButtons();
    SuPadButtonField* field = capture->field;
    int slot = -1;
    for (int i = 0; i < SU_NUM_VIRTUAL_BUTTONS; ++i) {
        if (su_virtual_button_settings[i] == field->setting) {
            slot = i;
        }
    }
    if (slot < 0) {
        I_Error("Couldn't find virtual button");
    }
    // Done before the new binding is stored, or the field's own setting would match and be
    // cleared. Say button 7 is pressed for slot 3 while setting 5 stands for 7: setting 5 becomes
    // -1, then setting 3 becomes 3 and entry 3 becomes 7.
    if (field->check_conflicts == 1) {
        SU_UnbindPhysicalButton(button);
    }
    *field->setting = slot;
    su_controller.physical_buttons[slot] = button;
    // Comes last because the prompt owns the capture, which must not be used after this.
    TS_DismissWindow(capture->prompt);
    return 1;
}

void StartCapture(TsWidget* widget) {
    auto* field = static_cast<SuPadButtonField*>(widget);
    field->check_conflicts = TS_CaptureIsExclusive() ? 1 : 0;
    // Taken from the field's class and not from use_gamepad, so the device kind matches the
    // variant the field was created as.
    const bool game_controller = field->cls == &SuPadButtonField::kPadClass;
    const int index = su_controller.joystick_index;
    // Kept local until the device is open, so a failure leaves no prompt behind.
    TsControllerSession session;
    if (!session.Start(game_controller ? TS_GAME_CONTROLLERS : TS_JOYSTICKS)) {
        return;
    }
    if (!session.Open(index)) {
        SU_ShowNoControllerMessage();
        return;
    }
    TsWindow* prompt = TS_ShowMessage(nullptr, "Press the new button on the controller...");
    auto* capture = TS_MakeWindowContext<Capture>(prompt);
    capture->field = field;
    capture->prompt = prompt;
    capture->game_controller = game_controller;
    capture->session = std::move(session);
    // Set before delivery starts, since the hook reaches the capture through the field and ignores
    // events when there is none.
    field->capture = capture;
    capture->session.Deliver(prompt, CaptureHook, field);
}

int SuPadButtonField::HandleKey(TsWidget* widget, int key) {
    // The -1 is the unbound value, which the painters show as "(none)".
    return TS_CaptureFieldKey(widget, key, static_cast<SuPadButtonField*>(widget)->setting, -1,
                              StartCapture);
}

void SuPadButtonField::HandleClick(TsWidget* widget, int, int, int button) {
    TS_CaptureFieldClick(widget, button, StartCapture);
}

} // namespace

TsWidget* SU_CreatePadButtonField(int* setting) {
    // Freed through the destroy entry of its widget class, not by the caller.
    auto* field = new SuPadButtonField();
    TS_InitWidget(field, su_controller.use_gamepad == 1 ? &SuPadButtonField::kPadClass
                                                        : &SuPadButtonField::kRawClass);
    field->setting = setting;
    return field;
}

void SU_RenumberVirtualButtons() {
    // Built aside because PhysicalButton still reads the old table. Say settings 0 and 1 hold 1
    // and 0, and entries 0 and 1 hold 4 and 9: the new entries are 9 and 4. Written in place,
    // entry 0 would already be 9 when setting 1 looked it up, and button 4 would be lost.
    int table[SU_NUM_VIRTUAL_BUTTONS];
    for (int i = 0; i < SU_NUM_VIRTUAL_BUTTONS; ++i) {
        int* setting = su_virtual_button_settings[i];
        // Such settings keep their value, and their entry is filled with its own index. The test
        // also keeps negative values away from PhysicalButton.
        if (IsAlwaysRun(setting) || *setting < 0) {
            table[i] = i;
        } else {
            // Looked up before the setting is overwritten with its slot number.
            table[i] = PhysicalButton(*setting);
            *setting = i;
        }
    }
    std::copy(std::begin(table), std::end(table), std::begin(su_controller.physical_buttons));
}

void SU_UnbindPhysicalButton(int physical_button) {
    // Compares device buttons, not stored values, so a setting is caught whether it leads to the
    // button through the table or names it directly. The table itself is left as it is.
    for (int* setting : su_virtual_button_settings) {
        // Always-run names no button, so no capture takes it away.
        if (*setting >= 0 && !IsAlwaysRun(setting) && PhysicalButton(*setting) == physical_button) {
            *setting = -1;
        }
    }
}
