// What the controller windows share: the prompts whose window contexts hold a controller
// session (textscreen/controller.h) for as long as they are open.
#pragma once

struct TsWidget;
struct TsWindow;

// "Gamepad/Joystick calibration": the text between two blank lines, only "Abort" (centre).
// The label is returned so that the text can change.
TsWindow* SU_OpenCalibrationPrompt(const char* text, TsWidget** label);
// A device index that names no controller.
void SU_ShowNoControllerMessage();

inline constexpr const char SU_CENTRE_PROMPT[] =
    "Center the D-pad or joystick,\nand press a button.";
