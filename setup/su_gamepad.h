// The gamepad and joystick windows over the controller settings (setup/su_gamepad_settings.h):
// "Gamepad/Joystick configuration" with the controller chosen by a button press on it, "Analog
// Settings" and "Additional Gamepad/Joystick buttons".
#pragma once

// The settings these windows edit.
#include "setup/su_gamepad_settings.h"

struct TsControllerEvent;
struct TsWidget;

// "Configure Gamepad/Joystick" on the main menu; also how the window is rebuilt after a
// controller was chosen.
void SU_GamepadWindow(TsWidget* widget, void* user_data);
void SU_AnalogWindow(TsWidget* widget, void* user_data);
void SU_MoreJoystickButtonsWindow(TsWidget* widget, void* user_data);

// The controller button's "pressed": asks for a button press on the controller to use (user
// data: the configuration window's state).
void SU_StartControllerSelection(TsWidget* button, void* configuration);
// The controller events the selection prompt takes while it waits (user data: the selection).
int SU_ControllerSelectionEvent(const TsControllerEvent& event, void* selection);
// The selection prompt's "closed": gives the devices back and rebuilds the configuration
// window.
void SU_EndControllerSelection(TsWidget* prompt, void* selection);
// The stored controller's name, "None set" or "Not found (device disconnected?)". A controller
// session must be running for a device to be found.
void SU_UpdateControllerLabel(TsWidget* controller_button);
// "Swap L and R sticks": the other stick turns and moves, when strafing has an axis.
void SU_ExchangeSticks(TsWidget* widget, void* user_data);
