#include "setup/su_joystick.h"

#include <SDL.h>

#include "textscreen/textscreen.h"

bool SuSubsystemHold::Start(std::uint32_t subsystem) {
    if (subsystem_ != 0) {
        return true;
    }
    if (SDL_InitSubSystem(subsystem) != 0) {
        return false;
    }
    subsystem_ = subsystem;
    return true;
}

void SuSubsystemHold::Take(SuSubsystemHold& other) {
    Release();
    subsystem_ = other.subsystem_;
    other.subsystem_ = 0;
}

void SuSubsystemHold::Release() {
    if (subsystem_ != 0) {
        SDL_QuitSubSystem(subsystem_);
        subsystem_ = 0;
    }
}

TsWindow* SU_OpenCalibrationPrompt(const char* text, TsWidget** label) {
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
