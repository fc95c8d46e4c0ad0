/*
 * Builds the calibration prompt and the message for a missing controller; the caller receives both
 * the window and its label.
 */
#include "setup/su_joystick.h"

#include "textscreen/textscreen.h"

TsWindow* SU_OpenCalibrationPrompt(const char* text, TsWidget** label) {
    // The label pointer is written unconditionally, so it must not be null.
    TsWindow* window = TS_OpenWindow("Gamepad/Joystick calibration");
    *label = TS_CreateLabel(text);
    TS_AddAllToTable(window, TS_CreateStrut(0, 1), *label, TS_CreateStrut(0, 1));
    TS_PlaceAction(window, TS_ACTION_LEFT, nullptr);
    TS_PlaceAction(window, TS_ACTION_CENTRE, TS_NewAbortAction(window));
    TS_PlaceAction(window, TS_ACTION_RIGHT, nullptr);
    return window;
}

void SU_ShowNoControllerMessage() {
    TS_ShowMessage(nullptr, "Please configure a controller first!");
}
