// The mouse settings; the mouse buttons are the control bindings of config/.
#pragma once

struct SuMouseSettings {
    int use_mouse = 1;
    int novert = 0;
    int grabmouse = 1;
    int mouse_sensitivity = 5;
    int mouse_threshold = 10;
    float mouse_acceleration = 2.0f;
};
extern SuMouseSettings su_mouse;

void SU_BindMouseSettings(int mission);
