#include "setup/su_padbutton.h"

#include <SDL.h>

#include <algorithm>

#include "common/i_system.h"
#include "common/m_misc.h"
#include "config/controls.h"
#include "setup/su_controller.h"
#include "setup/su_joystick.h"
#include "textscreen/textscreen.h"

namespace {

constexpr int kFieldWidth = 10;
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
    return virtual_button < SU_NUM_VIRTUAL_BUTTONS ? su_controller.physical_buttons[virtual_button]
                                                   : virtual_button;
}

bool IsAlwaysRun(const int* setting) {
    return setting == &joyb_speed && *setting >= SU_ALWAYS_RUN_SPEED;
}

const char* PadButtonName(int type, int button) {
    for (const PadButtonNames& row : kPadButtonNames) {
        if (row.type == type) {
            return row.names[button];
        }
    }
    return nullptr;
}

struct Capture;

struct SuPadButtonField : TsWidget {
    int* setting = nullptr;
    int check_conflicts = 1;
    // The running capture; it belongs to its prompt.
    Capture* capture = nullptr;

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
            M_Format(text, sizeof text, "BUTTON #%i", PhysicalButton(value) + 1);
        }
        Paint(widget, text);
    }

    static void PaintPad(TsWidget* widget) {
        const int value = *static_cast<SuPadButtonField*>(widget)->setting;
        char text[20] = "(none)";
        if (value >= 0) {
            const int button = PhysicalButton(value);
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

// The "Press the new button" box's own state: its closing gives back the device, its events
// and the subsystem, and takes the event hook with it.
struct Capture : TsWindowContext {
    SuPadButtonField* field = nullptr;
    TsWindow* prompt = nullptr;
    bool game_controller = false;
    SuSubsystemHold subsystem;
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;
    bool events_enabled = false;

    Capture() = default;
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    ~Capture() override {
        if (joystick != nullptr) {
            SDL_JoystickClose(joystick);
        }
        if (controller != nullptr) {
            SDL_GameControllerClose(controller);
        }
        if (events_enabled) {
            SDL_JoystickEventState(SDL_DISABLE);
            if (game_controller) {
                SDL_GameControllerEventState(SDL_DISABLE);
            }
        }
        subsystem.Release();
        if (field != nullptr) {
            field->capture = nullptr;
        }
    }
};

SuPadButtonField::~SuPadButtonField() {
    if (capture != nullptr) {
        capture->field = nullptr;
    }
}

// The pressed button, or -1 for an event the capture does not take.
int PressedButton(const Capture& capture, const SDL_Event& event) {
    if (!capture.game_controller) {
        return event.type == SDL_JOYBUTTONDOWN ? event.jbutton.button : -1;
    }
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        return event.cbutton.button;
    }
    if (event.type == SDL_CONTROLLERAXISMOTION && event.caxis.value > kTriggerThreshold) {
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
            return kLeftTrigger;
        }
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            return kRightTrigger;
        }
    }
    return -1;
}

int CaptureHook(SDL_Event* event, void* data) {
    Capture* capture = static_cast<SuPadButtonField*>(data)->capture;
    if (capture == nullptr) {
        return 0;
    }
    // Trigger motion is renumbered for even when it is too slight to be taken.
    if (capture->game_controller && event->type == SDL_CONTROLLERAXISMOTION) {
        SU_RenumberVirtualButtons();
    }
    const int button = PressedButton(*capture, *event);
    if (button < 0) {
        return 0;
    }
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
    if (field->check_conflicts == 1) {
        SU_UnbindPhysicalButton(button);
    }
    *field->setting = slot;
    su_controller.physical_buttons[slot] = button;
    TS_DismissWindow(capture->prompt);
    return 1;
}

void StartCapture(SuPadButtonField* field) {
    field->check_conflicts = TS_ModifierHeld(TS_HELD_SHIFT) ? 0 : 1;
    const bool game_controller = field->cls == &SuPadButtonField::kPadClass;
    const int index = su_controller.joystick_index;
    SuSubsystemHold subsystem;
    if (!subsystem.Start(game_controller ? SU_GAMECONTROLLER_SUBSYSTEM : SU_JOYSTICK_SUBSYSTEM)) {
        return;
    }
    SDL_GameController* controller = game_controller ? SDL_GameControllerOpen(index) : nullptr;
    SDL_Joystick* joystick = game_controller ? nullptr : SDL_JoystickOpen(index);
    if (controller == nullptr && joystick == nullptr) {
        SU_ShowNoControllerMessage();
        return;
    }
    TsWindow* prompt = TS_ShowMessage(nullptr, "Press the new button on the controller...");
    auto* capture = TS_MakeWindowContext<Capture>(prompt);
    capture->field = field;
    capture->prompt = prompt;
    capture->game_controller = game_controller;
    capture->subsystem.Take(subsystem);
    capture->controller = controller;
    capture->joystick = joystick;
    field->capture = capture;
    TS_SetWindowEventHook(prompt, CaptureHook, field);
    SDL_JoystickEventState(SDL_ENABLE);
    if (game_controller) {
        SDL_GameControllerEventState(SDL_ENABLE);
    }
    capture->events_enabled = true;
}

int SuPadButtonField::HandleKey(TsWidget* widget, int key) {
    auto* field = static_cast<SuPadButtonField*>(widget);
    if (key == TSK_ENTER) {
        StartCapture(field);
        return 1;
    }
    if (key == TSK_BACKSPACE || key == TSK_DELETE) {
        *field->setting = -1;
    }
    return 0;
}

void SuPadButtonField::HandleClick(TsWidget* widget, int, int, int button) {
    if (button == TSK_MOUSE_LEFT) {
        StartCapture(static_cast<SuPadButtonField*>(widget));
    }
}

} // namespace

TsWidget* SU_CreatePadButtonField(int* setting) {
    auto* field = new SuPadButtonField();
    TS_InitWidget(field, su_controller.use_gamepad == 1 ? &SuPadButtonField::kPadClass
                                                        : &SuPadButtonField::kRawClass);
    field->setting = setting;
    return field;
}

void SU_RenumberVirtualButtons() {
    int table[SU_NUM_VIRTUAL_BUTTONS];
    for (int i = 0; i < SU_NUM_VIRTUAL_BUTTONS; ++i) {
        int* setting = su_virtual_button_settings[i];
        if (IsAlwaysRun(setting) || *setting < 0) {
            table[i] = i;
        } else {
            table[i] = PhysicalButton(*setting);
            *setting = i;
        }
    }
    std::copy(std::begin(table), std::end(table), std::begin(su_controller.physical_buttons));
}

void SU_UnbindPhysicalButton(int physical_button) {
    for (int* setting : su_virtual_button_settings) {
        // Always-run names no button, so no capture takes it away.
        if (*setting >= 0 && !IsAlwaysRun(setting) && PhysicalButton(*setting) == physical_button) {
            *setting = -1;
        }
    }
}
