// Game controller settings: which controller was picked, its axes and the physical-button
// table; and the ready-made layouts written when a known controller is picked.
#pragma once

#include <cstdint>
#include <string>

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

void SU_RegisterControllerSettings(int mission);

// Axis codes (joystick_*_axis): negative for none, the axis number, or one of these forms.
inline constexpr int SU_AXIS_BUTTONS = 0x10000; // bits 0-7 left/up button, 8-15 right/down
inline constexpr int SU_AXIS_HAT = 0x20000;     // bits 0-7 hat, 8-15 direction (1 x, 2 y)
// A joyb_speed of this or more means "always run" and names no button.
inline constexpr int SU_ALWAYS_RUN_SPEED = 20;

// The joyb_ setting owning each virtual button slot.
extern const char* const su_virtual_buttons[SU_NUM_VIRTUAL_BUTTONS];
// The program variable of each slot's setting, in the same order.
extern int* const su_virtual_button_settings[SU_NUM_VIRTUAL_BUTTONS];

struct LayoutEntry {
    const char* name;
    std::int32_t value;
};
// A layout is an array of entries ended by one without a name.
using ControllerLayout = const LayoutEntry*;

extern const LayoutEntry su_reset_layout[];

struct JoystickProfile {
    // Ends with "*" to match every name beginning with the text before it.
    const char* name_pattern;
    int axes;
    int buttons;
    int hats;
    ControllerLayout layout;
};
inline constexpr int SU_JOYSTICK_PROFILE_COUNT = 30;
extern const JoystickProfile su_joystick_profiles[SU_JOYSTICK_PROFILE_COUNT];

// Sets each entry's setting from text, so settings the game does not bind are left alone; joyb_
// entries get virtual buttons numbered in layout order, their values going to the
// physical-button table.
void SU_ApplyControllerLayout(ControllerLayout layout);
// The reset layout, then the layout for the picked game controller (joystick_index) that its
// game-controller mapping supports. A controller session must be running.
void SU_ChooseGameControllerLayout();
// The layout choice from a game-controller mapping text (null counts as a mapping naming
// nothing).
ControllerLayout SU_GameControllerLayoutFor(const char* mapping);
// The profile row naming the joystick at that device index, or null (reported on standard
// output). A controller session must be running.
const JoystickProfile* SU_MatchJoystickProfile(int device_index);
// The first row matching a joystick of that name and those counts, or null.
const JoystickProfile* SU_FindJoystickProfile(const char* name, int axes, int buttons, int hats);
