#include "setup/su_controller.h"

#include "common/m_misc.h"
#include "config/config.h"

SuControllerSettings su_controller;

void SU_RegisterControllerSettings() {
    SuControllerSettings& c = su_controller;
    CFG_BindVariable("use_joystick", &c.use_joystick);
    CFG_BindVariable("use_gamepad", &c.use_gamepad);
    CFG_BindVariable("gamepad_type", &c.gamepad_type);
    CFG_BindVariable("joystick_guid", &c.joystick_guid);
    CFG_BindVariable("joystick_index", &c.joystick_index);
    CFG_BindVariable("joystick_x_axis", &c.joystick_x_axis);
    CFG_BindVariable("joystick_y_axis", &c.joystick_y_axis);
    CFG_BindVariable("joystick_strafe_axis", &c.joystick_strafe_axis);
    CFG_BindVariable("joystick_x_invert", &c.joystick_x_invert);
    CFG_BindVariable("joystick_y_invert", &c.joystick_y_invert);
    CFG_BindVariable("joystick_strafe_invert", &c.joystick_strafe_invert);
    CFG_BindVariable("joystick_look_axis", &c.joystick_look_axis);
    CFG_BindVariable("joystick_look_invert", &c.joystick_look_invert);
    CFG_BindVariable("joystick_x_dead_zone", &c.joystick_x_dead_zone);
    CFG_BindVariable("joystick_y_dead_zone", &c.joystick_y_dead_zone);
    CFG_BindVariable("joystick_strafe_dead_zone", &c.joystick_strafe_dead_zone);
    CFG_BindVariable("joystick_look_dead_zone", &c.joystick_look_dead_zone);
    CFG_BindVariable("use_analog", &c.use_analog);
    CFG_BindVariable("joystick_turn_sensitivity", &c.joystick_turn_sensitivity);
    CFG_BindVariable("joystick_move_sensitivity", &c.joystick_move_sensitivity);
    CFG_BindVariable("joystick_look_sensitivity", &c.joystick_look_sensitivity);
    for (int i = 0; i < SU_NUM_VIRTUAL_BUTTONS; ++i) {
        char name[32];
        M_Format(name, sizeof name, "joystick_physical_button%i", i);
        CFG_BindVariable(name, &c.physical_buttons[i]);
    }
}
