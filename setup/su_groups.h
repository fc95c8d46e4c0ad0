// The settings groups, one row each: the binder, the reset to the start of a run, the window
// that edits the group and its main-menu label. The rows stand in the order the registration
// binds them; the registration, the main menu and the tests' fresh state walk this one table.
// A new group is one module, one row here and one place in the main menu's order.
#pragma once

#include <cstddef>

#include "setup/su_compat.h"
#include "setup/su_display.h"
#include "setup/su_gamepad.h"
#include "setup/su_gamepad_settings.h"
#include "setup/su_gamesettings.h"
#include "setup/su_keyboard.h"
#include "setup/su_mouse.h"
#include "setup/su_netplayer.h"
#include "setup/su_sound.h"
#include "textscreen/widget.h"

enum SuGroupId : int {
    SU_GROUP_CONTROLS,
    SU_GROUP_COMPAT,
    SU_GROUP_DISPLAY,
    SU_GROUP_CONTROLLER,
    SU_GROUP_KEYBOARD,
    SU_GROUP_MOUSE,
    SU_GROUP_SOUND,
    SU_GROUP_GAME,
    SU_GROUP_NETPLAYER,
    SU_GROUP_COUNT,
};

struct SuSettingsGroup {
    SuGroupId id;
    void (*bind)(const SuGameTraits& game);
    // Null where nothing outlives a registration.
    void (*reset)();
    // Null for a group without a window of its own, which then has no menu label either.
    TsSignalHandler window;
    const char* menu_label;
};

// A settings struct back at its defaults.
template <auto& settings>
void SU_ResetToDefaults() {
    settings = {};
}

// In registration order, which is the order the groups' settings are bound in.
inline constexpr SuSettingsGroup su_settings_groups[] = {
    {SU_GROUP_CONTROLS, SU_BindGameControls, nullptr, nullptr, nullptr},
    {SU_GROUP_COMPAT, SU_BindCompatibilitySettings, SU_ResetToDefaults<su_compat>,
     SU_CompatibilityWindow, "Compatibility"},
    {SU_GROUP_DISPLAY, SU_BindDisplaySettings, SU_ResetDisplaySettings, SU_DisplayWindow,
     "Configure Display"},
    {SU_GROUP_CONTROLLER, SU_RegisterControllerSettings, SU_ResetToDefaults<su_controller>,
     SU_GamepadWindow, "Configure Gamepad/Joystick"},
    {SU_GROUP_KEYBOARD, SU_BindKeyboardSettings, SU_ResetToDefaults<su_keyboard>, SU_KeyboardWindow,
     "Configure Keyboard"},
    {SU_GROUP_MOUSE, SU_BindMouseSettings, SU_ResetToDefaults<su_mouse>, SU_MouseWindow,
     "Configure Mouse"},
    {SU_GROUP_SOUND, SU_BindSoundSettings, SU_ResetSoundSettings, SU_SoundWindow,
     "Configure Sound"},
    {SU_GROUP_GAME, SU_BindGameSettings, SU_ResetToDefaults<su_game_settings>, nullptr, nullptr},
    {SU_GROUP_NETPLAYER, SU_RegisterNetPlayerSettings, SU_ResetToDefaults<su_netplayer>,
     SU_NetPlayerWindow, "Multiplayer Configuration"},
};
static_assert(std::size(su_settings_groups) == SU_GROUP_COUNT);

consteval bool SU_GroupsAreWhole() {
    for (int i = 0; i < SU_GROUP_COUNT; ++i) {
        const SuSettingsGroup& group = su_settings_groups[i];
        if (group.id != i || group.bind == nullptr ||
            (group.window == nullptr) != (group.menu_label == nullptr)) {
            return false;
        }
    }
    return true;
}
static_assert(SU_GroupsAreWhole(), "rows in id order; each binds; a window has a menu label");
