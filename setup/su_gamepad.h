// The gamepad and joystick windows.
#pragma once

struct TsWidget;

// "Configure Gamepad/Joystick" on the main menu.
void SU_GamepadWindow(TsWidget* widget, void* user_data);
