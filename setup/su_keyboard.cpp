/*
 * Lets the user edit the key bindings in three windows: the main one with movement and action
 * keys, and two longer lists opened from its buttons. The key fields work directly on the global
 * key variables, and each reports a new key to SU_ResolveKeyConflict, which clears the same key
 * from other controls of its group. The two lists are tables of rows filtered by the current
 * game's bit, so a game's layout is changed in the tables and not in the window code. The
 * always-run box goes through a flag in the window's context, because joyb_speed holds a number
 * and not a yes or no.
 */
#include "setup/su_keyboard.h"

#include <algorithm>
#include <initializer_list>
#include <span>

#include "common/m_misc.h"
#include "config/binding.h"
#include "config/controls.h"
#include "setup/su_current.h"
#include "setup/su_games.h"
#include "setup/su_launch.h"
#include "textscreen/textscreen.h"

SuKeyboardSettings su_keyboard;

namespace {

constexpr CfgBinding kKeyboardBindings[] = {
    {"vanilla_keyboard_mapping", &su_keyboard.vanilla_keyboard_mapping},
};

// A key belongs to at most one group; inside a group no two controls share a key.
constexpr int* kGameControls[] = {
    &key_left,
    &key_right,
    &key_up,
    &key_down,
    &key_strafeleft,
    &key_straferight,
    &key_fire,
    &key_use,
    &key_strafe,
    &key_speed,
    &key_jump,
    &key_flyup,
    &key_flydown,
    &key_flycenter,
    &key_lookup,
    &key_lookdown,
    &key_lookcenter,
    &key_invleft,
    &key_invright,
    &key_invquery,
    &key_invUse,
    &key_invPop,
    &key_mission,
    &key_invKey,
    &key_invHome,
    &key_invEnd,
    &key_invDrop,
    &key_useartifact,
    &key_pause,
    &key_useHealth,
    &key_weapon1,
    &key_weapon2,
    &key_weapon3,
    &key_weapon4,
    &key_weapon5,
    &key_weapon6,
    &key_weapon7,
    &key_weapon8,
    &key_arti_quartz,
    &key_arti_urn,
    &key_arti_bomb,
    &key_arti_tome,
    &key_arti_ring,
    &key_arti_chaosdevice,
    &key_arti_shadowsphere,
    &key_arti_wings,
    &key_arti_torch,
    &key_arti_morph,
    &key_arti_all,
    &key_arti_health,
    &key_arti_poisonbag,
    &key_arti_blastradius,
    &key_arti_teleport,
    &key_arti_teleportother,
    &key_arti_egg,
    &key_arti_invulnerability,
    &key_prevweapon,
    &key_nextweapon,
};
// Adding or removing a control means changing this count too, so a key can't drop out of conflict
// handling unnoticed. Note that key_pause belongs to this group although its field is listed under
// the shortcut keys: giving it the fire key clears fire.
static_assert(std::size(kGameControls) == 58);

// The confirm and abort keys are in none of the groups, so setting them clears no other key and no
// other key clears them.
constexpr int* kMenuNavigation[] = {
    &key_menu_activate, &key_menu_up,   &key_menu_down,    &key_menu_left,
    &key_menu_right,    &key_menu_back, &key_menu_forward,
};

// Message keys for players 1 to 4 take part here; those for players 5 to 8 are editable but stand
// outside the groups.
constexpr int* kShortcutKeys[] = {
    &key_menu_help,          &key_menu_save,          &key_menu_load,
    &key_menu_volume,        &key_menu_detail,        &key_menu_qsave,
    &key_menu_endgame,       &key_menu_messages,      &key_spy,
    &key_menu_qload,         &key_menu_quit,          &key_menu_gamma,
    &key_menu_incscreen,     &key_menu_decscreen,     &key_menu_screenshot,
    &key_message_refresh,    &key_multi_msg,          &key_multi_msgplayer[0],
    &key_multi_msgplayer[1], &key_multi_msgplayer[2], &key_multi_msgplayer[3],
};
static_assert(std::size(kShortcutKeys) == 21);

// Being a group of its own lets a pan key equal a movement key without either being cleared.
constexpr int* kAutomap[] = {
    &key_map_north,  &key_map_south,   &key_map_east,   &key_map_west,
    &key_map_zoomin, &key_map_zoomout, &key_map_toggle, &key_map_maxzoom,
    &key_map_follow, &key_map_grid,    &key_map_mark,   &key_map_clearmark,
};

// The spans refer to the arrays above and copy nothing. Since the groups share no variable, their
// order has no effect on the result.
constexpr std::span<int* const> kKeyGroups[] = {kGameControls, kMenuNavigation, kShortcutKeys,
                                                kAutomap};

// These sets are computed at compile time from the traits, so a changed flag there moves the rows
// by itself. Look and inventory give Heretic, Hexen and Strife (2 + 4 + 8 = 14); flight and
// artifacts give Heretic and Hexen (2 + 4 = 6).
constexpr SuGameSet kLook = SU_GamesWith(&SuGameTraits::look);
constexpr SuGameSet kFlight = SU_GamesWith(&SuGameTraits::flight);
constexpr SuGameSet kInventory = SU_GamesWith(&SuGameTraits::inventory);
constexpr SuGameSet kArtifacts = SU_GamesWith(&SuGameTraits::artifacts);
constexpr SuGameSet kEveryGame = SU_EVERY_GAME;
// The games whose lists hold more than the weapons, which Doom's starts with.
constexpr SuGameSet kMoreThanWeapons = kLook | kFlight | kInventory;

// Collects the games that offer a message key for this player, counted from 1 while the key array
// is indexed from 0. Player 4 gives all four games (15), as each has at least 4 message players;
// player 5 gives only Hexen and Strife (4 + 8 = 12), which have 8.
consteval SuGameSet MessageKeysFor(int player) {
    SuGameSet games = 0;
    for (const SuGameTraits& row : su_game_traits) {
        games |= row.message_players >= player ? row.game : 0;
    }
    return games;
}

// One row of a two-column key list: a heading (no variable), a spacer (no text either) or a
// labelled key field; shown for the games in the set.
struct KeyRow {
    // A row is shown when this set contains the current game's bit.
    SuGameSet games;
    const char* text;
    // Tested before the text, because a key row has both; null means the row can't be edited.
    int* variable;
};

constexpr KeyRow Heading(SuGameSet games, const char* group) {
    return {games, group, nullptr};
}
// A spacer has a set of its own so that the blank line disappears together with the section it
// introduces.
constexpr KeyRow Spacer(SuGameSet games) {
    return {games, nullptr, nullptr};
}
constexpr KeyRow Key(SuGameSet games, const char* label, int* variable) {
    return {games, label, variable};
}

// Rows appear in this order, and each spacer goes with the section below it. Both "Artifacts"
// sections can stand in one table because their sets, Heretic and Hexen, don't overlap. Doom keeps
// just the weapons heading and its ten keys, 11 rows; Strife gets 29 and Heretic 38.
constexpr KeyRow kExtraKeys[] = {
    Heading(kLook, "View"),
    Key(kLook, "Look up", &key_lookup),
    Key(kLook, "Look down", &key_lookdown),
    Key(kLook, "Center view", &key_lookcenter),
    Spacer(kFlight),
    Heading(kFlight, "Flying"),
    Key(kFlight, "Fly up", &key_flyup),
    Key(kFlight, "Fly down", &key_flydown),
    Key(kFlight, "Fly center", &key_flycenter),
    Spacer(kInventory),
    Heading(kInventory, "Inventory"),
    Key(kInventory, "Inventory left", &key_invleft),
    Key(kInventory, "Inventory right", &key_invright),
    Key(SU_STRIFE, "Home", &key_invHome),
    Key(SU_STRIFE, "End", &key_invEnd),
    Key(SU_STRIFE, "Query", &key_invquery),
    Key(SU_STRIFE, "Drop", &key_invDrop),
    Key(SU_STRIFE, "Show weapons", &key_invPop),
    Key(SU_STRIFE, "Show mission", &key_mission),
    Key(SU_STRIFE, "Show keys", &key_invKey),
    Key(SU_STRIFE, "Use", &key_invUse),
    Key(SU_STRIFE, "Use health", &key_useHealth),
    Key(kArtifacts, "Use artifact", &key_useartifact),
    Spacer(SU_HERETIC),
    Heading(SU_HERETIC, "Artifacts"),
    Key(SU_HERETIC, "Quartz Flask", &key_arti_quartz),
    Key(SU_HERETIC, "Mystic Urn", &key_arti_urn),
    Key(SU_HERETIC, "Timebomb", &key_arti_bomb),
    Key(SU_HERETIC, "Tome of Power", &key_arti_tome),
    Key(SU_HERETIC, "Ring of Invincibility ", &key_arti_ring),
    Key(SU_HERETIC, "Chaos Device", &key_arti_chaosdevice),
    Key(SU_HERETIC, "Shadowsphere", &key_arti_shadowsphere),
    Key(SU_HERETIC, "Wings of Wrath", &key_arti_wings),
    Key(SU_HERETIC, "Torch", &key_arti_torch),
    Key(SU_HERETIC, "Morph Ovum", &key_arti_morph),
    Spacer(SU_HEXEN),
    Heading(SU_HEXEN, "Artifacts"),
    Key(SU_HEXEN, "One of each", &key_arti_all),
    Key(SU_HEXEN, "Quartz Flask", &key_arti_health),
    Key(SU_HEXEN, "Flechette", &key_arti_poisonbag),
    Key(SU_HEXEN, "Disc of Repulsion", &key_arti_blastradius),
    Key(SU_HEXEN, "Chaos Device", &key_arti_teleport),
    Key(SU_HEXEN, "Banishment Device", &key_arti_teleportother),
    Key(SU_HEXEN, "Porkalator", &key_arti_egg),
    Key(SU_HEXEN, "Icon of the Defender", &key_arti_invulnerability),
    // Doom has only the weapons, so they come first there.
    Spacer(kMoreThanWeapons),
    Heading(kEveryGame, "Weapons"),
    Key(kEveryGame, "Weapon 1", &key_weapon1),
    Key(kEveryGame, "Weapon 2", &key_weapon2),
    Key(kEveryGame, "Weapon 3", &key_weapon3),
    Key(kEveryGame, "Weapon 4", &key_weapon4),
    Key(kEveryGame, "Weapon 5", &key_weapon5),
    Key(kEveryGame, "Weapon 6", &key_weapon6),
    Key(kEveryGame, "Weapon 7", &key_weapon7),
    Key(kEveryGame, "Weapon 8", &key_weapon8),
    Key(kEveryGame, "Previous weapon", &key_prevweapon),
    Key(kEveryGame, "Next weapon", &key_nextweapon),
};

// Every entry for every game, also where the game does not write the setting (such edits are
// simply not saved).
constexpr KeyRow kOtherKeys[] = {
    Heading(kEveryGame, "Menu navigation"),
    Key(kEveryGame, "Activate menu", &key_menu_activate),
    Key(kEveryGame, "Move cursor up", &key_menu_up),
    Key(kEveryGame, "Move cursor down", &key_menu_down),
    Key(kEveryGame, "Move slider left", &key_menu_left),
    Key(kEveryGame, "Move slider right", &key_menu_right),
    Key(kEveryGame, "Go to previous menu", &key_menu_back),
    Key(kEveryGame, "Activate menu item", &key_menu_forward),
    Key(kEveryGame, "Confirm action", &key_menu_confirm),
    Key(kEveryGame, "Cancel action", &key_menu_abort),
    Spacer(kEveryGame),
    Heading(kEveryGame, "Shortcut keys"),
    Key(kEveryGame, "Pause game", &key_pause),
    Key(kEveryGame, "Help screen", &key_menu_help),
    Key(kEveryGame, "Save game", &key_menu_save),
    Key(kEveryGame, "Load game", &key_menu_load),
    Key(kEveryGame, "Sound volume", &key_menu_volume),
    Key(kEveryGame, "Toggle detail", &key_menu_detail),
    Key(kEveryGame, "Quick save", &key_menu_qsave),
    Key(kEveryGame, "End game", &key_menu_endgame),
    Key(kEveryGame, "Toggle messages", &key_menu_messages),
    Key(kEveryGame, "Quick load", &key_menu_qload),
    Key(kEveryGame, "Quit game", &key_menu_quit),
    Key(kEveryGame, "Toggle gamma", &key_menu_gamma),
    Key(kEveryGame, "Multiplayer spy", &key_spy),
    Key(kEveryGame, "Increase screen size", &key_menu_incscreen),
    Key(kEveryGame, "Decrease screen size", &key_menu_decscreen),
    Key(kEveryGame, "Save a screenshot", &key_menu_screenshot),
    Key(kEveryGame, "Display last message", &key_message_refresh),
    Key(kEveryGame, "Finish recording demo", &key_demo_quit),
    Spacer(kEveryGame),
    Heading(kEveryGame, "Map"),
    Key(kEveryGame, "Toggle map", &key_map_toggle),
    Key(kEveryGame, "Zoom in", &key_map_zoomin),
    Key(kEveryGame, "Zoom out", &key_map_zoomout),
    Key(kEveryGame, "Maximum zoom out", &key_map_maxzoom),
    Key(kEveryGame, "Follow mode", &key_map_follow),
    Key(kEveryGame, "Pan north", &key_map_north),
    Key(kEveryGame, "Pan south", &key_map_south),
    Key(kEveryGame, "Pan east", &key_map_east),
    Key(kEveryGame, "Pan west", &key_map_west),
    Key(kEveryGame, "Toggle grid", &key_map_grid),
    Key(kEveryGame, "Mark location", &key_map_mark),
    Key(kEveryGame, "Clear all marks", &key_map_clearmark),
    Spacer(kEveryGame),
    Heading(kEveryGame, "Multiplayer"),
    Key(kEveryGame, "Send message", &key_multi_msg),
    Key(MessageKeysFor(1), "- to player 1", &key_multi_msgplayer[0]),
    Key(MessageKeysFor(2), "- to player 2", &key_multi_msgplayer[1]),
    Key(MessageKeysFor(3), "- to player 3", &key_multi_msgplayer[2]),
    Key(MessageKeysFor(4), "- to player 4", &key_multi_msgplayer[3]),
    Key(MessageKeysFor(5), "- to player 5", &key_multi_msgplayer[4]),
    Key(MessageKeysFor(6), "- to player 6", &key_multi_msgplayer[5]),
    Key(MessageKeysFor(7), "- to player 7", &key_multi_msgplayer[6]),
    Key(MessageKeysFor(8), "- to player 8", &key_multi_msgplayer[7]),
};

// Adds two cells, the label and the key field, so it fills one line of a two-column list or one
// half of a line in the main window. The variable's address is kept by the signal connection and
// must stay valid while the window is open; the callers all pass globals.
void AddKeyEntry(TsTable* table, const char* label, int* variable) {
    TsWidget* field = TS_CreateKeyCapture(variable);
    // The variable is passed as the signal's data because the handler ignores the widget and needs
    // to know which control changed.
    TS_ConnectSignal(field, "set", SU_ResolveKeyConflict, variable);
    TS_AddAllToTable(table, TS_CreateLabel(label), field);
}

// The rows a key list shows at once.
constexpr int kKeyListHeight = 13;

// Counts headings and spacers as well as keys, since AddKeyRows gives each of them one line. The
// filter has to match the one there, or the choice between a plain and a scrolling list would rest
// on a wrong height.
int CountRows(std::span<const KeyRow> rows, SuGameSet game) {
    return static_cast<int>(
        std::ranges::count_if(rows, [game](const KeyRow& row) { return (row.games & game) != 0; }));
}

// Turns the rows of one game into table lines, telling the three kinds apart by which pointers are
// null. The table must have two columns, as a key entry adds exactly two cells.
void AddKeyRows(TsTable* table, std::span<const KeyRow> rows, SuGameSet game) {
    for (const KeyRow& row : rows) {
        if ((row.games & game) == 0) {
            continue;
        }
        if (row.variable != nullptr) {
            AddKeyEntry(table, row.text, row.variable);
        } else if (row.text != nullptr) {
            char heading[40];
            M_Format(heading, sizeof heading, " - %s - ", row.text);
            // A heading is a single cell, so the row is ended here; otherwise the next key's label
            // would land in the second column.
            TS_AddAllToTable(table, TS_CreateLabel(heading), TS_CELL_END_ROW);
        } else {
            TS_AddAllToTable(table, TS_CreateStrut(0, 1), TS_CELL_END_ROW);
        }
    }
}

// "Always run" shows this flag, not joyb_speed itself: any speed button of 20 or more (the
// game's "always run" value and beyond) counts as ticked.
struct KeyboardState : TsWindowContext {
    // Kept in the window's context and not in a local variable, because the check box and its
    // signal use the address after SU_KeyboardWindow has returned.
    int always_run = 0;
};

// Must agree with SU_ALWAYS_RUN_SPEED in setup/su_gamepad_settings.h, which gives the gamepad side
// the same limit of 20.
constexpr int kAlwaysRunThreshold = 20;
// The two stored values have to lie on opposite sides of the threshold, so that the box shows the
// same state when the window is opened again: 29 reads as ticked, 2 as not ticked.
constexpr int kAlwaysRunSpeed = 29;
constexpr int kNormalSpeed = 2;

} // namespace

// Binds the mapping flag alone. The key variables edited in these windows are bound by the control
// groups in setup/su_gamesettings.cpp.
void SU_BindKeyboardSettings(const SuGameTraits& game) {
    CFG_BindTable(kKeyboardBindings, game.game);
}

// Gives the key just set to the changed control and takes it from the others in the same group. If
// key_fire is set to the key that key_use holds, key_use becomes 0, while a menu key with the same
// code stays. The groups aren't filtered by game, so a control the current game doesn't show can
// be cleared as well.
void SU_ResolveKeyConflict(TsWidget*, void* variable) {
    const int* changed = static_cast<int*>(variable);
    // Zero is the unbound value, the same one the losing controls receive, and any number of
    // controls may hold it.
    if (*changed == 0) {
        return;
    }
    for (std::span<int* const> group : kKeyGroups) {
        // The search compares addresses, not key codes: it asks whether this very variable is a
        // member. A variable found in no group leaves everything unchanged.
        if (std::ranges::find(group, changed) == group.end()) {
            continue;
        }
        for (int* other : group) {
            // The changed control always matches its own key, so without the address test it would
            // clear itself.
            if (other != changed && *other == *changed) {
                *other = 0;
            }
        }
    }
}

// Copies the check box's flag to the value the game uses. Unticking stores 2 and doesn't bring
// back a speed button that was set before the box was ticked.
void SU_AlwaysRunChanged(TsWidget*, void* flag) {
    joyb_speed = *static_cast<int*>(flag) != 0 ? kAlwaysRunSpeed : kNormalSpeed;
}

void SU_KeyboardWindow(TsWidget*, void*) {
    const SuGameTraits& game = SU_CurrentTraits();
    TsWindow* window = TS_OpenWindow("Keyboard configuration");
    auto* state = TS_MakeWindowContext<KeyboardState>(window);
    // Read once, on opening; from then on changes go only from the box to joyb_speed. A value such
    // as 25 shows as ticked and stays 25 unless the box is changed.
    state->always_run = joyb_speed >= kAlwaysRunThreshold ? 1 : 0;
    TS_AttachHelp(window, "setup-keyboard");
    TS_ResizeColumns(window, 5);
    // Two label and key pairs with a narrow gap between them. Each full line below therefore adds
    // an entry, an empty cell for the gap and a second entry.
    TS_FixColumnWidths(window, 15, 8, 2, 15, 8);

    TS_AddToTable(window, TS_CreateSeparator("Movement"));
    AddKeyEntry(window, "Move Forward", &key_up);
    TS_AddToTable(window, TS_CELL_EMPTY);
    AddKeyEntry(window, "Strafe Left", &key_strafeleft);
    AddKeyEntry(window, "Move Backward", &key_down);
    TS_AddToTable(window, TS_CELL_EMPTY);
    AddKeyEntry(window, "Strafe Right", &key_straferight);
    AddKeyEntry(window, "Turn Left", &key_left);
    TS_AddToTable(window, TS_CELL_EMPTY);
    AddKeyEntry(window, "Run", &key_speed);
    AddKeyEntry(window, "Turn Right", &key_right);
    TS_AddToTable(window, TS_CELL_EMPTY);
    AddKeyEntry(window, "Strafe On", &key_strafe);
    // Shown for Hexen and Strife. It comes last in the section so that leaving it out doesn't
    // shift the other entries.
    if (game.jump) {
        AddKeyEntry(window, "Jump", &key_jump);
    }

    TS_AddToTable(window, TS_CreateSeparator("Action"));
    AddKeyEntry(window, "Fire/Attack", &key_fire);
    TS_AddToTable(window, TS_CELL_EMPTY);
    AddKeyEntry(window, "Use", &key_use);
    // Each button spans a label and a key column, with the gap cell between them: 2 + 1 + 2 makes
    // up the five columns.
    TS_AddAllToTable(window,
                     TS_CreateButtonWithAction("More controls...", SU_ExtraKeysWindow, nullptr),
                     TS_CELL_SPAN_RIGHT, TS_CELL_EMPTY,
                     TS_CreateButtonWithAction("Other keys...", SU_OtherKeysWindow, nullptr),
                     TS_CELL_SPAN_RIGHT);

    TS_AddToTable(window, TS_CreateSeparator("Misc."));
    TsWidget* always_run = TS_CreateCheckBox("Always run", &state->always_run);
    // The box itself only changes the flag, so without this connection a tick would never reach
    // joyb_speed.
    TS_ConnectSignal(always_run, "changed", SU_AlwaysRunChanged, &state->always_run);
    // The second box is inverted: it is ticked while vanilla_keyboard_mapping is 0.
    TS_AddAllToTable(window, always_run, TS_CELL_END_ROW,
                     TS_CreateInvertedCheckBox("Use native keyboard mapping",
                                               &su_keyboard.vanilla_keyboard_mapping),
                     TS_CELL_END_ROW);

    TS_PlaceAction(window, TS_ACTION_CENTRE, SU_NewTestAction());
}

void SU_ExtraKeysWindow(TsWidget*, void*) {
    TsWindow* window = TS_OpenWindow("Extra keyboard controls");
    TS_AttachHelp(window, "setup-keyboard");
    TsTable* table = TS_NewTable(2);
    TS_FixColumnWidths(table, 21, 9);
    // The row filter needs the game as a set bit, not as the mission number.
    const SuGameSet game = SU_CurrentTraits().game;
    AddKeyRows(table, kExtraKeys, game);
    // A list short enough to show whole (Doom's) needs no scrolling.
    if (CountRows(kExtraKeys, game) <= kKeyListHeight) {
        TS_AddToTable(window, table);
    } else {
        // Heretic, Hexen and Strife end up here, with more rows than the 13 shown at once; Doom's
        // 11 fit without scrolling.
        TS_AddToTable(window, TS_CreateScrollPane(0, kKeyListHeight, table));
    }
}

void SU_OtherKeysWindow(TsWidget*, void*) {
    TsWindow* window = TS_OpenWindow("Other keys");
    TS_AttachHelp(window, "setup-keyboard");
    TsTable* table = TS_NewTable(2);
    TS_FixColumnWidths(table, 25, 9);
    AddKeyRows(table, kOtherKeys, SU_CurrentTraits().game);
    // No row count is needed here: the menu section and the first shortcut keys, shown for every
    // game, already exceed 13 rows.
    TS_AddToTable(window, TS_CreateScrollPane(0, kKeyListHeight, table));
}
