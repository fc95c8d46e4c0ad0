// The controller settings of the gamepad windows (setup/su_gamepad.h): which controller was
// picked, its axes and the physical-button table, with their defaults and binding. Apart from
// the windows because the controller fields those windows are built from read them too.
#pragma once

#include <string>

struct SuGameTraits;

inline constexpr int SU_NUM_VIRTUAL_BUTTONS = 17;

struct SuControllerSettings {
    int use_joystick = 0;
    int use_gamepad = 0;
    int gamepad_type = 0;
    std::string joystick_guid;
    int joystick_index = -1;
    int joystick_x_axis = 0;
    int joystick_y_axis = 1;
    int joystick_strafe_axis = -1;
    int joystick_x_invert = 0;
    int joystick_y_invert = 0;
    int joystick_strafe_invert = 0;
    int joystick_look_axis = -1;
    int joystick_look_invert = 0;
    int joystick_x_dead_zone = 33;
    int joystick_y_dead_zone = 33;
    int joystick_strafe_dead_zone = 33;
    int joystick_look_dead_zone = 33;
    int use_analog = 0;
    int joystick_turn_sensitivity = 10;
    int joystick_move_sensitivity = 10;
    int joystick_look_sensitivity = 10;
    // Virtual button N's own button number on the controller; each starts as N.
    int physical_buttons[SU_NUM_VIRTUAL_BUTTONS] = {0, 1,  2,  3,  4,  5,  6,  7, 8,
                                                    9, 10, 11, 12, 13, 14, 15, 16};
};
extern SuControllerSettings su_controller;

void SU_RegisterControllerSettings(const SuGameTraits& game);

// Axis codes (joystick_*_axis): negative for none, the axis number, or one of these forms.
inline constexpr int SU_AXIS_BUTTONS = 0x10000; // bits 0-7 left/up button, 8-15 right/down
inline constexpr int SU_AXIS_HAT = 0x20000;     // bits 0-7 hat, 8-15 direction (1 x, 2 y)
// A joyb_speed of this or more means "always run" and names no button.
inline constexpr int SU_ALWAYS_RUN_SPEED = 20;
