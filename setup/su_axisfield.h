// The controller axis field: shows one joystick_*_axis setting; for a raw joystick Enter
// calibrates it by asking for a push of the stick, a pair of buttons or a hat, for a game
// controller Enter opens "Configure axis" (invert and dead zone only).
#pragma once

struct TsControllerEvent;
struct TsWidget;

enum SuAxisOrientation : int {
    SU_AXIS_HORIZONTAL = 0,
    SU_AXIS_VERTICAL = 1,
};

// The variant follows use_gamepad now. The settings must outlive the widget.
TsWidget* SU_CreateAxisField(int* axis, int* invert, int* dead_zone, int orientation);

// Called once a calibration has found its control, after its prompt closed.
using SuCalibrationDone = void (*)(void* user_data);
// Opens the calibration prompt for a raw-joystick axis field of the joystick at
// joystick_index; with a calibrate button of 0 or more the centre stage is skipped.
void SU_BeginAxisCalibration(TsWidget* axis_field, int calibrate_button, SuCalibrationDone done,
                             void* done_data);
// The raw event hook of a running calibration (user data: the axis field).
int SU_CalibrationHook(const TsControllerEvent& event, void* axis_field);
// Stores the pushed axis, held button or hat of the calibrating joystick; 1 if one was found.
int SU_SenseMovedControl(TsWidget* axis_field);
// Marks the axes that are off centre now, so that they are never taken.
void SU_NoteOffCentreAxes(TsWidget* axis_field);
void SU_AxisOptionsWindow(TsWidget* axis_field);
