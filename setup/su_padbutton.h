// The controller button field: shows one joyb_ setting as the button it stands for and
// captures a new one from the picked controller, keeping each setting on a virtual button of
// its own.
#pragma once

struct TsWidget;

// The variant follows use_gamepad now. The setting must be one of su_virtual_button_settings
// (a capture for any other is fatal) and outlive the widget.
TsWidget* SU_CreatePadButtonField(int* setting);

// Gives every bound setting its own slot of the physical-button table: setting i becomes i,
// with entry i the button it stood for.
void SU_RenumberVirtualButtons();
// Unbinds every setting standing for that controller button.
void SU_UnbindPhysicalButton(int physical_button);
