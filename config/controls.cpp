/*
 * Holds the variables behind the key, mouse-button and joystick-button settings and ties them,
 * group by group, to their names in the settings catalogue. A table row pairs a name with a
 * variable and a default, and BindGroup walks one table to assign and bind; the message keys are
 * handled by their own loop because their names are numbered. Registration has to come before
 * CFG_LoadAll, since loading skips names that are not bound and a later registration would put
 * defaults over loaded values. Some variables appear in more than one group, so the group
 * registered last decides their default.
 */
#include "config/controls.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <span>

#include "common/keycodes.h"
#include "config/binding.h"
#include "config/config.h"

// As globals these start at zero, and the defaults arrive only with registration. For a key zero
// means none, but for a mouse or joystick variable it is a real button number, so a button
// variable whose group was not registered does not read as unassigned.
int key_right, key_left, key_up, key_down, key_strafeleft, key_straferight;
int key_fire, key_use, key_strafe, key_speed;
int mouseb_fire, mouseb_strafe, mouseb_forward, mouseb_speed;
int joyb_fire, joyb_strafe, joyb_use, joyb_speed;
int joyb_menu_activate, joyb_toggle_automap, joyb_strafeleft, joyb_straferight;
int mouseb_strafeleft, mouseb_straferight, mouseb_turnleft, mouseb_turnright;
int mouseb_use, mouseb_backward;
// Unlike its neighbours this is a switch, not a button number, so -1 is not its off value.
int dclick_use;
int key_pause, key_message_refresh;

int key_weapon1, key_weapon2, key_weapon3, key_weapon4;
int key_weapon5, key_weapon6, key_weapon7, key_weapon8;
int key_prevweapon, key_nextweapon;
int joyb_prevweapon, joyb_nextweapon, mouseb_prevweapon, mouseb_nextweapon;

int key_map_north, key_map_south, key_map_east, key_map_west;
int key_map_zoomin, key_map_zoomout, key_map_toggle, key_map_maxzoom;
int key_map_follow, key_map_grid, key_map_mark, key_map_clearmark;

int key_menu_activate, key_menu_up, key_menu_down, key_menu_left, key_menu_right;
int key_menu_back, key_menu_forward, key_menu_confirm, key_menu_abort;
int key_menu_help, key_menu_save, key_menu_load, key_menu_volume, key_menu_detail;
int key_menu_qsave, key_menu_endgame, key_menu_messages, key_menu_qload, key_menu_quit;
int key_menu_gamma, key_menu_incscreen, key_menu_decscreen, key_menu_screenshot;
int key_demo_quit, key_spy;

int key_flyup, key_flydown, key_flycenter;
int key_lookup, key_lookdown, key_lookcenter;
int key_invleft, key_invright, key_useartifact;
int mouseb_invleft, mouseb_invright, mouseb_useartifact;
int joyb_invleft, joyb_invright, joyb_useartifact;
int joyb_flyup, joyb_flydown, joyb_flycenter;
int key_arti_quartz, key_arti_urn, key_arti_bomb, key_arti_tome, key_arti_ring;
int key_arti_chaosdevice, key_arti_shadowsphere, key_arti_wings, key_arti_torch;
int key_arti_morph;

int key_jump, mouseb_jump, joyb_jump;
int key_arti_all, key_arti_health, key_arti_poisonbag, key_arti_blastradius;
int key_arti_teleport, key_arti_teleportother, key_arti_egg, key_arti_invulnerability;

int key_useHealth, key_invquery, key_mission, key_invPop, key_invKey;
int key_invHome, key_invEnd, key_invUse, key_invDrop;

int key_multi_msg;
// The length of this array is also the limit CFG_RegisterMessageControls clamps to. A longer array
// needs matching names in the catalogue, because binding an unknown name is fatal.
int key_multi_msgplayer[8];

namespace {

// Checked against the catalogue when compiled, as binding tables are.
struct ControlSetting {
    const char* name;
    // Loading writes through this pointer and saving reads through it long after registration, so
    // it has to name a variable that lives as long as the program, as the globals above do.
    int* variable;
    // A key code in key_ rows, where printable keys are given as plain characters; a button number
    // in mouseb_ and joyb_ rows; 1 for the dclick_use switch.
    int default_value;

    // Being consteval, it runs for every row during compilation, so the name check costs nothing
    // at run time and a rejected row stops the build. A name put together at run time cannot pass
    // through here.
    consteval ControlSetting(const char* setting, int* bound, int value)
        : name(setting), variable(bound), default_value(value) {
        CFG_RequireSetting<int>(setting);
    }
};

// Row order carries no meaning: CFG_SaveText writes settings in catalogue order, whatever order
// they were bound in.
constexpr ControlSetting kCoreControls[] = {
    {"key_right", &key_right, TSK_RIGHT},
    {"key_left", &key_left, TSK_LEFT},
    {"key_up", &key_up, TSK_UP},
    {"key_down", &key_down, TSK_DOWN},
    {"key_strafeleft", &key_strafeleft, ','},
    {"key_straferight", &key_straferight, '.'},
    {"key_fire", &key_fire, TSK_CTRL},
    {"key_use", &key_use, ' '},
    {"key_strafe", &key_strafe, TSK_ALT},
    {"key_speed", &key_speed, TSK_SHIFT},
    {"mouseb_fire", &mouseb_fire, 0},
    {"mouseb_strafe", &mouseb_strafe, 1},
    {"mouseb_forward", &mouseb_forward, 2},
    {"mouseb_speed", &mouseb_speed, 3},
    {"joyb_fire", &joyb_fire, 0},
    {"joyb_strafe", &joyb_strafe, 1},
    {"joyb_use", &joyb_use, 3},
    {"joyb_speed", &joyb_speed, 2},
    {"joyb_menu_activate", &joyb_menu_activate, -1},
    {"joyb_toggle_automap", &joyb_toggle_automap, -1},
    {"joyb_strafeleft", &joyb_strafeleft, -1},
    {"joyb_straferight", &joyb_straferight, -1},
    {"mouseb_strafeleft", &mouseb_strafeleft, -1},
    {"mouseb_straferight", &mouseb_straferight, -1},
    {"mouseb_turnleft", &mouseb_turnleft, -1},
    {"mouseb_turnright", &mouseb_turnright, -1},
    {"mouseb_use", &mouseb_use, -1},
    {"mouseb_backward", &mouseb_backward, -1},
    {"dclick_use", &dclick_use, 1},
    {"key_pause", &key_pause, TSK_PAUSE},
    {"key_message_refresh", &key_message_refresh, TSK_ENTER},
};
// The row counts are pinned so that a row lost or added by accident, say in a merge, stops the
// build. A deliberate change to a table has to change its number too.
static_assert(std::size(kCoreControls) == 31);

// The number keys are taken by weapons here, while previous and next weapon start unassigned: 0
// for the two keys, -1 for the four buttons.
constexpr ControlSetting kWeaponControls[] = {
    {"key_weapon1", &key_weapon1, '1'},
    {"key_weapon2", &key_weapon2, '2'},
    {"key_weapon3", &key_weapon3, '3'},
    {"key_weapon4", &key_weapon4, '4'},
    {"key_weapon5", &key_weapon5, '5'},
    {"key_weapon6", &key_weapon6, '6'},
    {"key_weapon7", &key_weapon7, '7'},
    {"key_weapon8", &key_weapon8, '8'},
    {"key_prevweapon", &key_prevweapon, 0},
    {"key_nextweapon", &key_nextweapon, 0},
    {"joyb_prevweapon", &joyb_prevweapon, -1},
    {"joyb_nextweapon", &joyb_nextweapon, -1},
    {"mouseb_prevweapon", &mouseb_prevweapon, -1},
    {"mouseb_nextweapon", &mouseb_nextweapon, -1},
};
static_assert(std::size(kWeaponControls) == 14);

// Defaults may repeat those of other groups, and nothing here compares them: the arrows also move
// the player and the menu cursor, and '=' and '-' also change the screen size in kMenuControls.
constexpr ControlSetting kAutomapControls[] = {
    {"key_map_north", &key_map_north, TSK_UP},    {"key_map_south", &key_map_south, TSK_DOWN},
    {"key_map_east", &key_map_east, TSK_RIGHT},   {"key_map_west", &key_map_west, TSK_LEFT},
    {"key_map_zoomin", &key_map_zoomin, '='},     {"key_map_zoomout", &key_map_zoomout, '-'},
    {"key_map_toggle", &key_map_toggle, TSK_TAB}, {"key_map_maxzoom", &key_map_maxzoom, '0'},
    {"key_map_follow", &key_map_follow, 'f'},     {"key_map_grid", &key_map_grid, 'g'},
    {"key_map_mark", &key_map_mark, 'm'},         {"key_map_clearmark", &key_map_clearmark, 'c'},
};
static_assert(std::size(kAutomapControls) == 12);

constexpr ControlSetting kMenuControls[] = {
    {"key_menu_activate", &key_menu_activate, TSK_ESCAPE},
    {"key_menu_up", &key_menu_up, TSK_UP},
    {"key_menu_down", &key_menu_down, TSK_DOWN},
    {"key_menu_left", &key_menu_left, TSK_LEFT},
    {"key_menu_right", &key_menu_right, TSK_RIGHT},
    {"key_menu_back", &key_menu_back, TSK_BACKSPACE},
    {"key_menu_forward", &key_menu_forward, TSK_ENTER},
    {"key_menu_confirm", &key_menu_confirm, 'y'},
    {"key_menu_abort", &key_menu_abort, 'n'},
    {"key_menu_help", &key_menu_help, TSK_F1},
    {"key_menu_save", &key_menu_save, TSK_F2},
    {"key_menu_load", &key_menu_load, TSK_F3},
    {"key_menu_volume", &key_menu_volume, TSK_F4},
    {"key_menu_detail", &key_menu_detail, TSK_F5},
    {"key_menu_qsave", &key_menu_qsave, TSK_F6},
    {"key_menu_endgame", &key_menu_endgame, TSK_F7},
    {"key_menu_messages", &key_menu_messages, TSK_F8},
    {"key_menu_qload", &key_menu_qload, TSK_F9},
    {"key_menu_quit", &key_menu_quit, TSK_F10},
    {"key_menu_gamma", &key_menu_gamma, TSK_F11},
    {"key_menu_incscreen", &key_menu_incscreen, '='},
    {"key_menu_decscreen", &key_menu_decscreen, '-'},
    {"key_menu_screenshot", &key_menu_screenshot, 0},
    {"key_demo_quit", &key_demo_quit, 'q'},
    {"key_spy", &key_spy, TSK_F12},
};
static_assert(std::size(kMenuControls) == 25);

// Holds the lower-case spellings such as key_lookup and key_invleft. kStrifeControls binds the
// same variables under other spellings, so if both groups were registered one variable would be
// saved under two names.
constexpr ControlSetting kFlightInventoryControls[] = {
    {"key_flyup", &key_flyup, TSK_PGUP},
    {"key_flydown", &key_flydown, TSK_INSERT},
    {"key_flycenter", &key_flycenter, TSK_HOME},
    {"key_lookup", &key_lookup, TSK_PGDN},
    {"key_lookdown", &key_lookdown, TSK_DELETE},
    {"key_lookcenter", &key_lookcenter, TSK_END},
    {"key_invleft", &key_invleft, '['},
    {"key_invright", &key_invright, ']'},
    {"key_useartifact", &key_useartifact, TSK_ENTER},
    {"mouseb_invleft", &mouseb_invleft, -1},
    {"mouseb_invright", &mouseb_invright, -1},
    {"mouseb_useartifact", &mouseb_useartifact, -1},
    {"joyb_invleft", &joyb_invleft, -1},
    {"joyb_invright", &joyb_invright, -1},
    {"joyb_useartifact", &joyb_useartifact, -1},
    {"joyb_flyup", &joyb_flyup, -1},
    {"joyb_flydown", &joyb_flydown, -1},
    {"joyb_flycenter", &joyb_flycenter, -1},
    {"key_arti_quartz", &key_arti_quartz, 0},
    {"key_arti_urn", &key_arti_urn, 0},
    {"key_arti_bomb", &key_arti_bomb, 0},
    {"key_arti_tome", &key_arti_tome, TSK_BACKSPACE},
    {"key_arti_ring", &key_arti_ring, 0},
    {"key_arti_chaosdevice", &key_arti_chaosdevice, 0},
    {"key_arti_shadowsphere", &key_arti_shadowsphere, 0},
    {"key_arti_wings", &key_arti_wings, 0},
    {"key_arti_torch", &key_arti_torch, 0},
    {"key_arti_morph", &key_arti_morph, 0},
};
static_assert(std::size(kFlightInventoryControls) == 28);

// Several defaults coincide with other groups: '5' to '8' are also key_weapon5 to key_weapon8, and
// '0' is also key_map_maxzoom. Changing one of them here leaves the other as it was.
constexpr ControlSetting kHexenControls[] = {
    {"key_jump", &key_jump, '/'},
    {"mouseb_jump", &mouseb_jump, -1},
    {"joyb_jump", &joyb_jump, -1},
    {"key_arti_all", &key_arti_all, TSK_BACKSPACE},
    {"key_arti_health", &key_arti_health, '\\'},
    {"key_arti_poisonbag", &key_arti_poisonbag, '0'},
    {"key_arti_blastradius", &key_arti_blastradius, '9'},
    {"key_arti_teleport", &key_arti_teleport, '8'},
    {"key_arti_teleportother", &key_arti_teleportother, '7'},
    {"key_arti_egg", &key_arti_egg, '6'},
    {"key_arti_invulnerability", &key_arti_invulnerability, '5'},
};
static_assert(std::size(kHexenControls) == 11);

// Strife's jump, look and inventory keys differ from those Hexen and Heretic give the same
// variables.
constexpr ControlSetting kStrifeControls[] = {
    {"key_jump", &key_jump, 'a'},
    {"key_lookUp", &key_lookup, TSK_PGUP},
    {"key_lookDown", &key_lookdown, TSK_PGDN},
    {"key_invLeft", &key_invleft, TSK_INSERT},
    {"key_invRight", &key_invright, TSK_DELETE},
    {"key_useHealth", &key_useHealth, 'h'},
    {"key_invquery", &key_invquery, 'q'},
    {"key_mission", &key_mission, 'w'},
    {"key_invPop", &key_invPop, 'z'},
    {"key_invKey", &key_invKey, 'k'},
    {"key_invHome", &key_invHome, TSK_HOME},
    {"key_invEnd", &key_invEnd, TSK_END},
    {"key_invUse", &key_invUse, TSK_ENTER},
    {"key_invDrop", &key_invDrop, TSK_BACKSPACE},
    {"mouseb_jump", &mouseb_jump, -1},
    {"joyb_jump", &joyb_jump, -1},
};
static_assert(std::size(kStrifeControls) == 16);

// Kept out of kStrifeControls because key_message_refresh is already bound by the core group; only
// its value differs for Strife.
constexpr int kStrifeMessageRefreshKey = '/';
constexpr int kMultiMessageKey = 't';

// Assigns each default before binding, so a setting that the file does not mention keeps a defined
// value. Calling it again for a group throws away whatever the variables held, including values
// loaded from a file or changed by the user.
void BindGroup(std::span<const ControlSetting> group) {
    for (const ControlSetting& setting : group) {
        *setting.variable = setting.default_value;
        CFG_BindVariable(setting.name, setting.variable);
    }
}

} // namespace

void CFG_RegisterCoreControls() {
    BindGroup(kCoreControls);
}
void CFG_RegisterWeaponControls() {
    BindGroup(kWeaponControls);
}
void CFG_RegisterAutomapControls() {
    BindGroup(kAutomapControls);
}
void CFG_RegisterMenuControls() {
    BindGroup(kMenuControls);
}
void CFG_RegisterFlightInventoryControls() {
    BindGroup(kFlightInventoryControls);
}
void CFG_RegisterHexenControls() {
    BindGroup(kHexenControls);
}

// Has to run after CFG_RegisterCoreControls, which would otherwise set message refresh back to
// Enter. Enter is also the default of key_invUse, so one press would then mean both. The same
// order holds towards the flight and inventory group if both are used: key_lookup gets Page Down
// there and Page Up here.
void CFG_RegisterStrifeControls() {
    key_message_refresh = kStrifeMessageRefreshKey;
    BindGroup(kStrifeControls);
}

// The per-player keys are bound without being given a default here, so each keeps what it held
// before the call: zero at program start, or a value the game assigned earlier. Only key_multi_msg
// is set.
void CFG_RegisterMessageControls(int player_count) {
    key_multi_msg = kMultiMessageKey;
    CFG_BindVariable("key_multi_msg", &key_multi_msg);
    // Keeps the loop inside the array and within the numbered names: 4 binds players 1 to 4, 12 is
    // cut to 8, and zero or a negative count binds none.
    const int count = std::clamp(player_count, 0, static_cast<int>(std::size(key_multi_msgplayer)));
    // Names count from 1 and elements from 0, so key_multi_msgplayer1 is bound to element 0 and
    // key_multi_msgplayer8 to element 7.
    for (int i = 1; i <= count; ++i) {
        char name[32];
        // The longest name, with player 8, takes 20 characters and the closing NUL, well within
        // the buffer. These names escape the compile-time check of the tables, so a misspelling
        // would show only as a fatal error when binding.
        std::snprintf(name, sizeof name, "key_multi_msgplayer%i", i);
        CFG_BindVariable(name, &key_multi_msgplayer[i - 1]);
    }
}
