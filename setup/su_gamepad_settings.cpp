/*
 * Holds the one set of controller settings and ties its fields to their names in the
 * configuration. The table stores addresses, so the configuration code and the windows work on the
 * same variables. Registering only makes the connection; values can be read into the fields by
 * name once that is done.
 */
#include "setup/su_gamepad_settings.h"

#include <iterator>

#include "config/binding.h"
#include "setup/su_games.h"

// Its static storage gives the fields constant addresses, which the constexpr table below
// requires.
SuControllerSettings su_controller;

namespace {

// In the button rows the number in the name has to equal the array index, or one button's saved
// value would land in another's slot.
constexpr CfgBinding kControllerBindings[] = {
    {"use_joystick", &su_controller.use_joystick},
    {"use_gamepad", &su_controller.use_gamepad},
    {"gamepad_type", &su_controller.gamepad_type},
    {"joystick_guid", &su_controller.joystick_guid},
    {"joystick_index", &su_controller.joystick_index},
    {"joystick_x_axis", &su_controller.joystick_x_axis},
    {"joystick_y_axis", &su_controller.joystick_y_axis},
    {"joystick_strafe_axis", &su_controller.joystick_strafe_axis},
    {"joystick_x_invert", &su_controller.joystick_x_invert},
    {"joystick_y_invert", &su_controller.joystick_y_invert},
    {"joystick_strafe_invert", &su_controller.joystick_strafe_invert},
    {"joystick_look_axis", &su_controller.joystick_look_axis},
    {"joystick_look_invert", &su_controller.joystick_look_invert},
    {"joystick_x_dead_zone", &su_controller.joystick_x_dead_zone},
    {"joystick_y_dead_zone", &su_controller.joystick_y_dead_zone},
    {"joystick_strafe_dead_zone", &su_controller.joystick_strafe_dead_zone},
    {"joystick_look_dead_zone", &su_controller.joystick_look_dead_zone},
    {"use_analog", &su_controller.use_analog},
    {"joystick_turn_sensitivity", &su_controller.joystick_turn_sensitivity},
    {"joystick_move_sensitivity", &su_controller.joystick_move_sensitivity},
    {"joystick_look_sensitivity", &su_controller.joystick_look_sensitivity},
    {"joystick_physical_button0", &su_controller.physical_buttons[0]},
    {"joystick_physical_button1", &su_controller.physical_buttons[1]},
    {"joystick_physical_button2", &su_controller.physical_buttons[2]},
    {"joystick_physical_button3", &su_controller.physical_buttons[3]},
    {"joystick_physical_button4", &su_controller.physical_buttons[4]},
    {"joystick_physical_button5", &su_controller.physical_buttons[5]},
    {"joystick_physical_button6", &su_controller.physical_buttons[6]},
    {"joystick_physical_button7", &su_controller.physical_buttons[7]},
    {"joystick_physical_button8", &su_controller.physical_buttons[8]},
    {"joystick_physical_button9", &su_controller.physical_buttons[9]},
    {"joystick_physical_button10", &su_controller.physical_buttons[10]},
    {"joystick_physical_button11", &su_controller.physical_buttons[11]},
    {"joystick_physical_button12", &su_controller.physical_buttons[12]},
    {"joystick_physical_button13", &su_controller.physical_buttons[13]},
    {"joystick_physical_button14", &su_controller.physical_buttons[14]},
    {"joystick_physical_button15", &su_controller.physical_buttons[15]},
    {"joystick_physical_button16", &su_controller.physical_buttons[16]},
};
// 21 counts the rows before the physical buttons, which take one row for each virtual button: 21 +
// 17 = 38. A new setting needs the 21 raised with it, and a change in the number of buttons stops
// the build until the rows match.
static_assert(std::size(kControllerBindings) == 21 + SU_NUM_VIRTUAL_BUTTONS);

} // namespace

void SU_RegisterControllerSettings(const SuGameTraits& game) {
    // The table is passed whole for each game, look settings included, although the window shows
    // the look fields only for games that have them.
    CFG_BindTable(kControllerBindings, game.game);
}
