// The ready-made controller layouts and the joystick profiles that pick them: the data the
// controller choice (setup/su_controller.h) writes into the controller settings.
#pragma once

#include <cstdint>

#include "config/binding.h"

// A row is checked against the catalogue when compiled: a layout naming no integer setting does
// not build.
struct LayoutEntry {
    const char* name;
    std::int32_t value;

    consteval LayoutEntry(const char* setting, std::int32_t setting_value)
        : name(setting), value(setting_value) {
        if (setting != nullptr) {
            CFG_RequireSetting<int>(setting);
        }
    }
};
// A layout is an array of entries ended by one without a name.
using ControllerLayout = const LayoutEntry*;

extern const LayoutEntry su_reset_layout[];
// For game controllers, by what their mapping has: both sticks, shoulders and triggers; the same
// with one stick; fewer.
extern const LayoutEntry su_full_pad_layout[];
extern const LayoutEntry su_one_stick_pad_layout[];
extern const LayoutEntry su_basic_pad_layout[];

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
