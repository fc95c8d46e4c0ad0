/*
 * Builds the main menu from a fixed table of rows, and handles the hidden key sequence and leaving
 * the program. Opening the menu attaches a MenuState to the window, which the key hook reads back
 * and advances with each matching key; completing the sequence overwrites a batch of settings in
 * memory. Escape opens a question whose two buttons share one quit handler, told apart by a null
 * or non-null pointer. Rows for settings groups take their label and window from
 * su_settings_groups, and a compile-time check keeps the two tables in step.
 */
#include "setup/su_mainmenu.h"

#include <cstdlib>
#include <string>

#include "config/config.h"
#include "config/controls.h"
#include "setup/su_current.h"
#include "setup/su_games.h"
#include "setup/su_groups.h"
#include "setup/su_launch.h"
#include "setup/su_netjoin.h"
#include "setup/su_netstart.h"
#include "textscreen/textscreen.h"

namespace {

constexpr int hidden_sequence[] = {
    TSK_UP,   TSK_UP,    TSK_DOWN, TSK_DOWN, TSK_LEFT,  TSK_RIGHT,
    TSK_LEFT, TSK_RIGHT, 'b',      'a',      TSK_ENTER,
};
constexpr int hidden_sequence_length = sizeof hidden_sequence / sizeof hidden_sequence[0];

// How much of the hidden sequence the main menu window has seen.
struct MenuState : TsWindowContext {
    // Index of the next key expected. Between key presses it stays within 0 to
    // hidden_sequence_length - 1, so the hook can index the sequence without a range check.
    int hidden_position = 0;
};

// Any non-null pointer stands for "save" as the quit buttons' user data.
int save_on_quit = 1;

// One row of the main menu: a settings group's button, the launch button, a blank row or a
// button of its own.
struct MenuRow {
    // Decides which fields count: GROUP reads only group, BUTTON only label and action, and LAUNCH
    // and BLANK read none of them.
    enum Kind { GROUP, LAUNCH, BLANK, BUTTON } kind;
    SuGroupId group = SU_GROUP_COUNT;
    const char* label = nullptr;
    TsSignalHandler action = nullptr;
};

// Top to bottom.
constexpr MenuRow kMenuRows[] = {
    {MenuRow::GROUP, SU_GROUP_DISPLAY},
    {MenuRow::GROUP, SU_GROUP_SOUND},
    {MenuRow::GROUP, SU_GROUP_KEYBOARD},
    {MenuRow::GROUP, SU_GROUP_MOUSE},
    {MenuRow::GROUP, SU_GROUP_CONTROLLER},
    {MenuRow::GROUP, SU_GROUP_COMPAT},
    {MenuRow::LAUNCH},
    {MenuRow::BLANK},
    {MenuRow::BUTTON, SU_GROUP_COUNT, "Start a Network Game", SU_ServerSetupWindow},
    {MenuRow::BUTTON, SU_GROUP_COUNT, "Join a Network Game", SU_JoinSetupWindow},
    {MenuRow::GROUP, SU_GROUP_NETPLAYER},
};

// Every group with a window has one button, and no other group has any.
consteval bool MenuHoldsEachWindowOnce() {
    for (const SuSettingsGroup& group : su_settings_groups) {
        int buttons = 0;
        for (const MenuRow& row : kMenuRows) {
            buttons += row.kind == MenuRow::GROUP && row.group == group.id ? 1 : 0;
        }
        // A window without a row counts 0 and a repeated one counts 2, and both fail the build. So
        // does a row for a group whose window is null, which would make a button with no handler.
        if (buttons != (group.window != nullptr ? 1 : 0)) {
            return false;
        }
    }
    return true;
}
static_assert(MenuHoldsEachWindowOnce());

TsWidget* MenuItem(const MenuRow& row) {
    switch (row.kind) {
    case MenuRow::GROUP: {
        // The id serves as the array index, so su_settings_groups must stay in the order of
        // SuGroupId.
        const SuSettingsGroup& group = su_settings_groups[row.group];
        return TS_CreateButtonWithAction(group.menu_label, group.window, nullptr);
    }
    case MenuRow::LAUNCH:
        // The label is read while the menu is built, so the current game must be settled before
        // the menu opens.
        return TS_CreateButtonWithAction(SU_CurrentTraits().launch_label, SU_LaunchGame, nullptr);
    case MenuRow::BLANK:
        return TS_CreateStrut(0, 1);
    case MenuRow::BUTTON:
        break;
    }
    return TS_CreateButtonWithAction(row.label, row.action, nullptr);
}

} // namespace

void SU_OpenMainMenu() {
    TsWindow* window = TS_OpenWindow("Main Menu");
    // Has to exist for the hook installed below to count anything; a newly opened menu starts at
    // position 0.
    TS_MakeWindowContext<MenuState>(window);
    TS_AttachHelp(window, "setup");

    for (const MenuRow& row : kMenuRows) {
        TS_AddToTable(window, MenuItem(row));
    }

    TsWidget* quit = TS_NewAction(TSK_ESCAPE, "Quit");
    TS_ConnectSignal(quit, "pressed", SU_ConfirmQuit, nullptr);
    TS_PlaceAction(window, TS_ACTION_LEFT, quit);
    TsWidget* warp = TS_NewAction(TSK_F2, "Warp");
    TS_ConnectSignal(warp, "pressed", SU_WarpSetupWindow, nullptr);
    TS_PlaceAction(window, TS_ACTION_CENTRE, warp);

    TS_InstallKeyHook(window, SU_MainMenuKeyHook, nullptr);
}

int SU_MainMenuKeyHook(TsWindow* window, int key, void*) {
    MenuState* state = TS_GetWindowContext<MenuState>(window);
    if (state == nullptr) {
        return 0;
    }
    int& position = state->hidden_position;
    // A wrong key drops all progress and is not itself tried as a first key: after up, up, a third
    // up meets the expected down, and the position returns to 0 rather than 1.
    if (key != hidden_sequence[position]) {
        position = 0;
        return 0;
    }
    ++position;
    if (position < hidden_sequence_length) {
        // Keys in the middle of the sequence are reported as unused, so they keep their ordinary
        // effect in the menu.
        return 0;
    }
    SU_ApplyHiddenSettings();
    // The position now equals the sequence length; without this reset the next key press would
    // read past the end of the array.
    position = 0;
    TS_ShowMessage(nullptr, "    \u263a    ");
    return 1;
}

// Changes variables in memory only; the configuration files get the new values at the next save,
// and quitting without saving discards them.
void SU_ApplyHiddenSettings() {
    su_sound.snd_dmxoption = "-opl3 -reverse";
    key_up = 'w';
    key_down = 's';
    key_strafeleft = 'a';
    key_straferight = 'd';
    key_jump = '/';
    key_lookup = TSK_PGUP;
    key_lookdown = TSK_PGDN;
    key_lookcenter = TSK_HOME;
    key_flyup = TSK_INSERT;
    key_flydown = TSK_DELETE;
    key_flycenter = TSK_END;
    key_prevweapon = ',';
    key_nextweapon = '.';
    key_invleft = '[';
    key_invright = ']';
    key_message_refresh = '\'';
    key_mission = 'i';
    key_invPop = 'o';
    key_invKey = 'p';
    constexpr int message_keys[8] = {'g', 'h', 'j', 'k', 'v', 'b', 'n', 'm'};
    for (int i = 0; i < 8; ++i) {
        key_multi_msgplayer[i] = message_keys[i];
    }
    mouseb_prevweapon = 4;
    mouseb_nextweapon = 3;
    su_sound.snd_musicdevice = 3;
    // The same value that "Always run" stores while ticked.
    joyb_speed = 29;
    su_compat.vanilla_savegame_limit = 0;
    su_keyboard.vanilla_keyboard_mapping = 0;
    su_compat.vanilla_demo_limit = 0;
    su_display.graphical_startup = 0;
    su_display.show_endoom = 0;
    dclick_use = 0;
    su_mouse.novert = 1;
    su_display.png_screenshots = 1;
}

void SU_ConfirmQuit(TsWidget*, void*) {
    TsWindow* window = TS_OpenWindow(nullptr);
    TsWidget* no = TS_CreateButtonWithAction("  No   ", SU_Quit, nullptr);
    // The pointer is only tested against null by SU_Quit, so the value of save_on_quit does not
    // matter; "No" passes null.
    TsWidget* yes = TS_CreateButtonWithAction("  Yes  ", SU_Quit, &save_on_quit);
    TsWidget* label = TS_CreateLabel("Exiting setup.\nSave settings?");
    TS_AddAllToTable(window, label, TS_CreateStrut(24, 0), yes, no);
    TS_AlignWidget(label, TS_ALIGN_CENTRE);
    TS_AlignWidget(yes, TS_ALIGN_CENTRE);
    TS_AlignWidget(no, TS_ALIGN_CENTRE);
    TS_PlaceAction(window, TS_ACTION_LEFT, nullptr);
    TS_PlaceAction(window, TS_ACTION_CENTRE, TS_NewAbortAction(window));
    TS_PlaceAction(window, TS_ACTION_RIGHT, nullptr);
}

void SU_Quit(TsWidget*, void* save_flag) {
    std::string failures;
    if (save_flag != nullptr && !CFG_SaveAll(&failures)) {
        // Settings that could not be saved must not vanish with the program: the question
        // stays, so the player can fix the cause and save again, or quit without saving.
        TS_ShowMessage("Error", "%s", TS_FitMessage(failures).c_str());
        return;
    }
    // Reached only after a successful save or when no save was asked for; the error box above
    // needs the screen still open.
    TS_CloseScreen();
    std::exit(0);
}
