// Picking a layout for a controller and writing it into the controller settings
// (setup/su_gamepad_settings.h): the virtual buttons the layouts number, the game-controller
// layout a mapping supports and the joystick profile a device matches.
#pragma once

#include "setup/su_gamepad_settings.h"
#include "setup/su_padlayouts.h"

// The joyb_ setting owning each virtual button slot.
extern const char* const su_virtual_buttons[SU_NUM_VIRTUAL_BUTTONS];
// The program variable of each slot's setting, in the same order.
extern int* const su_virtual_button_settings[SU_NUM_VIRTUAL_BUTTONS];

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
