/*
 * Chooses a layout or profile for a controller and writes a layout into the settings. A joyb_
 * entry with a button goes through one indirection: the physical button is put in
 * su_controller.physical_buttons at the next free slot, and the setting receives the slot number.
 * Slots are handed out afresh from 0 on each application, so a later layout overwrites the slots
 * of an earlier one.
 */
#include "setup/su_controller.h"

#include <cstdio>
#include <cstring>

#include "common/m_misc.h"
#include "config/config.h"
#include "config/controls.h"
#include "textscreen/controller.h"

const char* const su_virtual_buttons[SU_NUM_VIRTUAL_BUTTONS] = {
    "joyb_fire",       "joyb_use",           "joyb_strafe",         "joyb_speed",
    "joyb_strafeleft", "joyb_straferight",   "joyb_prevweapon",     "joyb_nextweapon",
    "joyb_jump",       "joyb_menu_activate", "joyb_toggle_automap", "joyb_useartifact",
    "joyb_invleft",    "joyb_invright",      "joyb_flyup",          "joyb_flydown",
    "joyb_flycenter",
};

int* const su_virtual_button_settings[SU_NUM_VIRTUAL_BUTTONS] = {
    &joyb_fire,           &joyb_use,         &joyb_strafe,     &joyb_speed,    &joyb_strafeleft,
    &joyb_straferight,    &joyb_prevweapon,  &joyb_nextweapon, &joyb_jump,     &joyb_menu_activate,
    &joyb_toggle_automap, &joyb_useartifact, &joyb_invleft,    &joyb_invright, &joyb_flyup,
    &joyb_flydown,        &joyb_flycenter,
};

namespace {

// A * is a wildcard just at the end of the pattern: "Pad*" takes "Pad 2", while "P*d" takes
// nothing but that exact text.
bool PatternMatches(const char* pattern, const char* name) {
    const std::size_t length = std::strlen(pattern);
    if (length > 0 && pattern[length - 1] == '*') {
        return std::strncmp(pattern, name, length - 1) == 0;
    }
    return std::strcmp(pattern, name) == 0;
}

} // namespace

// With entries joyb_fire 4 and joyb_use 2, slots 0 and 1 hold 4 and 2 and the settings become "0"
// and "1". A negative value uses up no slot and is stored as it is.
void SU_ApplyControllerLayout(ControllerLayout layout) {
    int counter = 0;
    for (const LayoutEntry* entry = layout; entry->name != nullptr; ++entry) {
        char text[16];
        // Skipped before a slot is taken, so an always-run setting survives and the next entry
        // gets the number this one would have had.
        if (std::strcmp(entry->name, "joyb_speed") == 0 && joyb_speed >= SU_ALWAYS_RUN_SPEED) {
            continue;
        }
        // A table entry past the last slot would have no virtual button to stand for.
        if (M_HasPrefix(entry->name, "joyb_") && entry->value >= 0 &&
            counter < SU_NUM_VIRTUAL_BUTTONS) {
            su_controller.physical_buttons[counter] = entry->value;
            M_Format(text, sizeof text, "%i", counter);
            ++counter;
        } else {
            M_Format(text, sizeof text, "%i", entry->value);
        }
        CFG_SetFromText(entry->name, text);
    }
}

// All four shoulder and trigger names are required before the sticks matter: a mapping with both
// sticks but no triggers gets the basic layout.
ControllerLayout SU_GameControllerLayoutFor(const char* mapping) {
    const std::string text = mapping != nullptr ? mapping : "";
    const auto has = [&text](const char* part) { return text.find(part) != std::string::npos; };
    const bool shoulders_and_triggers =
        has("leftshoulder") && has("rightshoulder") && has("lefttrigger") && has("righttrigger");
    if (!shoulders_and_triggers) {
        return su_basic_pad_layout;
    }
    return has("leftx") && has("rightx") ? su_full_pad_layout : su_one_stick_pad_layout;
}

void SU_ChooseGameControllerLayout() {
    const std::string mapping = TS_ControllerMapping(su_controller.joystick_index);
    const ControllerLayout layout = SU_GameControllerLayoutFor(mapping.c_str());
    // The reset goes first; run second, it would overwrite what the chosen layout had set.
    SU_ApplyControllerLayout(su_reset_layout);
    SU_ApplyControllerLayout(layout);
}

const JoystickProfile* SU_FindJoystickProfile(const char* name, int axes, int buttons, int hats) {
    for (const JoystickProfile& profile : su_joystick_profiles) {
        if (PatternMatches(profile.name_pattern, name) && profile.axes == axes &&
            profile.buttons == buttons && profile.hats == hats) {
            return &profile;
        }
    }
    return nullptr;
}

// Null has two causes: a device whose controls cannot be counted, which prints nothing here, and
// one that no row matches, which is printed with its counts.
const JoystickProfile* SU_MatchJoystickProfile(int device_index) {
    TsControllerCounts device;
    if (!TS_CountControls(device_index, &device)) {
        return nullptr;
    }
    const JoystickProfile* profile =
        SU_FindJoystickProfile(device.name.c_str(), device.axes, device.buttons, device.hats);
    if (profile == nullptr) {
        std::printf("Unknown joystick '%s' with %i axes, %i buttons, %i hats\n",
                    device.name.c_str(), device.axes, device.buttons, device.hats);
        std::printf("Please consider sending in details about your gamepad!\n");
    }
    return profile;
}
