#include "setup/su_gamepad.h"

void SU_GamepadWindow(TsWidget*, void*) {}
