#include "setup/su_mouse.h"

#include "config/config.h"

SuMouseSettings su_mouse;

void SU_BindMouseSettings(int) {
    SuMouseSettings& m = su_mouse;
    CFG_BindVariable("use_mouse", &m.use_mouse);
    CFG_BindVariable("novert", &m.novert);
    CFG_BindVariable("grabmouse", &m.grabmouse);
    CFG_BindVariable("mouse_sensitivity", &m.mouse_sensitivity);
    CFG_BindVariable("mouse_threshold", &m.mouse_threshold);
    CFG_BindVariable("mouse_acceleration", &m.mouse_acceleration);
}
