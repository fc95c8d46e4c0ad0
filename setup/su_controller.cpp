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

const LayoutEntry su_reset_layout[] = {
    {"joystick_x_axis", -1},
    {"joystick_x_invert", 0},
    {"joystick_y_axis", -1},
    {"joystick_y_invert", 0},
    {"joystick_strafe_axis", -1},
    {"joystick_strafe_invert", 0},
    {"joystick_look_axis", -1},
    {"joystick_look_invert", 0},
    {"joyb_fire", -1},
    {"joyb_use", -1},
    {"joyb_strafe", -1},
    {"joyb_speed", -1},
    {"joyb_strafeleft", -1},
    {"joyb_straferight", -1},
    {"joyb_prevweapon", -1},
    {"joyb_nextweapon", -1},
    {"joyb_jump", -1},
    {"joyb_menu_activate", -1},
    {"joyb_toggle_automap", -1},
    {"joyb_useartifact", -1},
    {"joyb_invleft", -1},
    {"joyb_invright", -1},
    {"joyb_flyup", -1},
    {"joyb_flydown", -1},
    {"joyb_flycenter", -1},
    {"joystick_physical_button0", 0},
    {"joystick_physical_button1", 1},
    {"joystick_physical_button2", 2},
    {"joystick_physical_button3", 3},
    {"joystick_physical_button4", 4},
    {"joystick_physical_button5", 5},
    {"joystick_physical_button6", 6},
    {"joystick_physical_button7", 7},
    {"joystick_physical_button8", 8},
    {"joystick_physical_button9", 9},
    {"joystick_physical_button10", 10},
    {"joystick_physical_button11", 11},
    {"joystick_physical_button12", 12},
    {"joystick_physical_button13", 13},
    {"joystick_physical_button14", 14},
    {"joystick_physical_button15", 15},
    {"joystick_physical_button16", 16},
    {nullptr, 0},
};

namespace {

// Game controllers: SDL's game-controller axes and buttons, 21 and 22 the triggers.
constexpr LayoutEntry layout_g1[] = {
    {"joystick_x_axis", 2},
    {"joystick_y_axis", 1},
    {"joystick_strafe_axis", 0},
    {"joystick_look_axis", 3},
    {"joyb_fire", 22},
    {"joyb_speed", 21},
    {"joyb_use", 1},
    {"joyb_jump", 0},
    {"joyb_prevweapon", 9},
    {"joyb_nextweapon", 10},
    {"joyb_menu_activate", 6},
    {"joyb_toggle_automap", 3},
    {"joyb_useartifact", 2},
    {"joyb_invleft", 13},
    {"joyb_invright", 14},
    {"joyb_flyup", 11},
    {"joyb_flydown", 12},
    {"joyb_flycenter", 7},
    {nullptr, 0},
};
constexpr LayoutEntry layout_g2[] = {
    {"joystick_x_axis", 0},
    {"joystick_y_axis", 1},
    {"joyb_fire", 2},
    {"joyb_speed", 0},
    {"joyb_use", 1},
    {"joyb_strafeleft", 9},
    {"joyb_straferight", 10},
    {"joyb_prevweapon", 21},
    {"joyb_nextweapon", 22},
    {"joyb_menu_activate", 6},
    {"joyb_toggle_automap", 4},
    {nullptr, 0},
};
constexpr LayoutEntry layout_g3[] = {
    {"joystick_x_axis", 0},     {"joystick_y_axis", 1}, {"joyb_fire", 2},
    {"joyb_speed", 0},          {"joyb_use", 1},        {"joyb_strafeleft", 9},
    {"joyb_straferight", 10},   {"joyb_nextweapon", 3}, {"joyb_menu_activate", 6},
    {"joyb_toggle_automap", 4}, {nullptr, 0},
};

// Raw joysticks: the joystick's own buttons; hexadecimal values are axis codes.
constexpr LayoutEntry layout_j1[] = {
    {"joystick_x_axis", 0x10507},
    {"joystick_y_axis", 0x10604},
    {"joyb_fire", 15},
    {"joyb_speed", 14},
    {"joyb_use", 13},
    {"joyb_jump", 12},
    {"joyb_strafeleft", 8},
    {"joyb_straferight", 9},
    {"joyb_prevweapon", 10},
    {"joyb_nextweapon", 11},
    {"joyb_menu_activate", 3},
    {nullptr, 0},
};
constexpr LayoutEntry layout_j2[] = {
    {"joystick_x_axis", 0x20100},
    {"joystick_y_axis", 0x20200},
    {"joyb_fire", 0},
    {"joyb_speed", 1},
    {"joyb_use", 2},
    {"joyb_jump", 3},
    {"joyb_strafeleft", 6},
    {"joyb_straferight", 7},
    {"joyb_prevweapon", 4},
    {"joyb_nextweapon", 5},
    {"joyb_menu_activate", 12},
    {nullptr, 0},
};
constexpr LayoutEntry layout_j3[] = {
    {"joystick_x_axis", 0x20100},
    {"joystick_y_axis", 0x20200},
    {"joyb_fire", 2},
    {"joyb_speed", 0},
    {"joyb_jump", 3},
    {"joyb_use", 1},
    {"joyb_strafeleft", 6},
    {"joyb_straferight", 7},
    {"joyb_prevweapon", 4},
    {"joyb_nextweapon", 5},
    {"joyb_menu_activate", 9},
    {nullptr, 0},
};
constexpr LayoutEntry layout_j4[] = {
    {"joystick_x_axis", 0x10302},
    {"joystick_y_axis", 0x10001},
    {"joyb_fire", 9},
    {"joyb_speed", 10},
    {"joyb_use", 5},
    {"joyb_prevweapon", 7},
    {"joyb_nextweapon", 6},
    {"joyb_menu_activate", 9},
    {nullptr, 0},
};
constexpr LayoutEntry layout_j5[] = {
    {"joystick_x_axis", 0x20100},
    {"joystick_y_axis", 0x20200},
    {"joystick_strafe_axis", 2},
    {"joyb_fire", 2},
    {"joyb_speed", 0},
    {"joyb_jump", 3},
    {"joyb_use", 1},
    {"joyb_prevweapon", 4},
    {"joyb_nextweapon", 5},
    {"joyb_menu_activate", 9},
    {nullptr, 0},
};
constexpr LayoutEntry layout_j6[] = {
    {"joystick_x_axis", 0x20100},
    {"joystick_y_axis", 0x20200},
    {"joyb_fire", 2},
    {"joyb_speed", 0},
    {"joyb_jump", 3},
    {"joyb_use", 1},
    {"joyb_strafeleft", 4},
    {"joyb_straferight", 5},
    {"joyb_menu_activate", 7},
    {"joyb_prevweapon", 6},
    {nullptr, 0},
};
constexpr LayoutEntry layout_j7[] = {
    {"joystick_x_axis", 0x20100},
    {"joystick_y_axis", 0x20200},
    {"joyb_fire", 0},
    {"joyb_speed", 1},
    {"joyb_jump", 3},
    {"joyb_use", 2},
    {"joyb_strafeleft", 6},
    {"joyb_straferight", 7},
    {"joyb_prevweapon", 4},
    {"joyb_nextweapon", 5},
    {"joyb_menu_activate", 11},
    {nullptr, 0},
};
constexpr LayoutEntry layout_j8[] = {
    {"joystick_x_axis", 0}, {"joystick_y_axis", 1},    {"joyb_fire", 3},
    {"joyb_speed", 2},      {"joyb_use", 1},           {"joyb_jump", 0},
    {"joyb_strafeleft", 6}, {"joyb_straferight", 7},   {"joyb_prevweapon", 4},
    {"joyb_nextweapon", 5}, {"joyb_menu_activate", 9}, {nullptr, 0},
};
constexpr LayoutEntry layout_j9[] = {
    {"joystick_x_axis", 0}, {"joystick_y_axis", 1},
    {"joyb_use", 0},        {"joyb_speed", 1},
    {"joyb_jump", 2},       {"joyb_fire", 3},
    {"joyb_strafeleft", 4}, {"joyb_straferight", 5},
    {"joyb_prevweapon", 6}, {"joyb_menu_activate", 7},
    {nullptr, 0},
};
constexpr LayoutEntry layout_j10[] = {
    {"joystick_x_axis", 0}, {"joystick_y_axis", 1}, {"joyb_fire", 0}, {"joyb_strafe", 1},
    {"joyb_use", 3},        {"joyb_speed", 2},      {nullptr, 0},
};
constexpr LayoutEntry layout_j11[] = {
    {"joystick_x_axis", 0x20100},
    {"joystick_y_axis", 0x20200},
    {"joyb_fire", 4},
    {"joyb_speed", 1},
    {"joyb_jump", 3},
    {"joyb_use", 0},
    {"joyb_strafeleft", 6},
    {"joyb_straferight", 7},
    {"joyb_prevweapon", 8},
    {"joyb_nextweapon", 9},
    {"joyb_menu_activate", 11},
    {"joyb_toggle_automap", 10},
    {nullptr, 0},
};
constexpr LayoutEntry layout_j12[] = {
    {"joystick_x_axis", 0},
    {"joystick_y_axis", 1},
    {"joyb_fire", 4},
    {"joyb_speed", 1},
    {"joyb_jump", 3},
    {"joyb_use", 0},
    {"joyb_strafeleft", 6},
    {"joyb_straferight", 7},
    {"joyb_menu_activate", 11},
    {"joyb_toggle_automap", 10},
    {nullptr, 0},
};

bool PatternMatches(const char* pattern, const char* name) {
    const std::size_t length = std::strlen(pattern);
    if (length > 0 && pattern[length - 1] == '*') {
        return std::strncmp(pattern, name, length - 1) == 0;
    }
    return std::strcmp(pattern, name) == 0;
}

} // namespace

const JoystickProfile su_joystick_profiles[SU_JOYSTICK_PROFILE_COUNT] = {
    {"PLAYSTATION(R)3 Controller", 4, 19, 0, layout_j1},
    {"AIRFLO             ", 4, 13, 1, layout_j3},
    {"Wiimote (*", 6, 26, 0, layout_j4},
    {"Controller (XBOX 360 For Windows)", 5, 10, 1, layout_j5},
    {"Controller (XBOX One For Windows)", 5, 10, 1, layout_j5},
    {"Microsoft X-Box 360 pad", 6, 11, 1, layout_j6},
    {"Microsoft X-Box One pad", 6, 11, 1, layout_j6},
    {"Logitech Dual Action", 4, 12, 1, layout_j7},
    {"USB Vibration Joystick", 4, 12, 1, layout_j8},
    {"USB,2-axis 8-button gamepad  ", 2, 8, 0, layout_j9},
    {"Wireless Controller", 6, 14, 1, layout_j2},
    {"WiseGroup.,Ltd Gameport to USB Controller", 4, 8, 1, layout_j10},
    {"Gameport to USB Controller", 2, 8, 1, layout_j10},
    {"8Bitdo NES30 Pro", 4, 16, 1, layout_j11},
    {"8Bitdo NES30 Pro*", 6, 15, 1, layout_j11},
    {"8Bitdo NES30 Pro", 6, 16, 1, layout_j11},
    {"8Bitdo NES30 Pro Joystick", 6, 16, 1, layout_j11},
    {"8Bitdo NES30 Pro", 4, 15, 1, layout_j11},
    {"8Bitdo FC30 Pro", 4, 16, 1, layout_j11},
    {"8Bitdo FC30 Pro*", 6, 15, 1, layout_j11},
    {"8Bitdo FC30 Pro", 6, 16, 1, layout_j11},
    {"8Bitdo FC30 Pro", 4, 15, 1, layout_j11},
    {"8Bitdo SFC30 GamePad*", 4, 16, 1, layout_j12},
    {"8Bitdo SFC30 GamePad*", 6, 16, 1, layout_j12},
    {"8Bitdo SNES30 GamePad*", 4, 16, 1, layout_j12},
    {"SFC30 *", 4, 12, 1, layout_j12},
    {"8Bitdo NES30 GamePad*", 4, 16, 1, layout_j12},
    {"8Bitdo FC30 GamePad*", 4, 16, 1, layout_j12},
    {"NES30*", 4, 12, 1, layout_j12},
    {"FC30*", 4, 12, 1, layout_j12},
};

void SU_ApplyControllerLayout(ControllerLayout layout) {
    int counter = 0;
    for (const LayoutEntry* entry = layout; entry->name != nullptr; ++entry) {
        char text[16];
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

ControllerLayout SU_GameControllerLayoutFor(const char* mapping) {
    const std::string text = mapping != nullptr ? mapping : "";
    const auto has = [&text](const char* part) { return text.find(part) != std::string::npos; };
    const bool shoulders_and_triggers =
        has("leftshoulder") && has("rightshoulder") && has("lefttrigger") && has("righttrigger");
    if (!shoulders_and_triggers) {
        return layout_g3;
    }
    return has("leftx") && has("rightx") ? layout_g1 : layout_g2;
}

void SU_ChooseGameControllerLayout() {
    const std::string mapping = TS_ControllerMapping(su_controller.joystick_index);
    const ControllerLayout layout = SU_GameControllerLayoutFor(mapping.c_str());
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
