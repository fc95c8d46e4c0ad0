// The game controls: program variables for every key, mouse-button and joystick-button setting,
// bound per game in groups. The keyboard, mouse and gamepad windows edit these variables.
// Keys hold key codes (0: none); mouse and joystick buttons hold button numbers (-1: none).
#pragma once

extern int key_right, key_left, key_up, key_down, key_strafeleft, key_straferight;
extern int key_fire, key_use, key_strafe, key_speed;
extern int mouseb_fire, mouseb_strafe, mouseb_forward, mouseb_speed;
extern int joyb_fire, joyb_strafe, joyb_use, joyb_speed;
extern int joyb_menu_activate, joyb_toggle_automap, joyb_strafeleft, joyb_straferight;
extern int mouseb_strafeleft, mouseb_straferight, mouseb_turnleft, mouseb_turnright;
extern int mouseb_use, mouseb_backward;
// 1: a double click acts as use.
extern int dclick_use;
extern int key_pause, key_message_refresh;

extern int key_weapon1, key_weapon2, key_weapon3, key_weapon4;
extern int key_weapon5, key_weapon6, key_weapon7, key_weapon8;
extern int key_prevweapon, key_nextweapon;
extern int joyb_prevweapon, joyb_nextweapon, mouseb_prevweapon, mouseb_nextweapon;

extern int key_map_north, key_map_south, key_map_east, key_map_west;
extern int key_map_zoomin, key_map_zoomout, key_map_toggle, key_map_maxzoom;
extern int key_map_follow, key_map_grid, key_map_mark, key_map_clearmark;

extern int key_menu_activate, key_menu_up, key_menu_down, key_menu_left, key_menu_right;
extern int key_menu_back, key_menu_forward, key_menu_confirm, key_menu_abort;
extern int key_menu_help, key_menu_save, key_menu_load, key_menu_volume, key_menu_detail;
extern int key_menu_qsave, key_menu_endgame, key_menu_messages, key_menu_qload, key_menu_quit;
extern int key_menu_gamma, key_menu_incscreen, key_menu_decscreen, key_menu_screenshot;
extern int key_demo_quit, key_spy;

// Heretic and Hexen write the look and inventory keys as key_lookup, key_invleft, ...; Strife
// writes the same variables as key_lookUp, key_invLeft, ...
extern int key_flyup, key_flydown, key_flycenter;
extern int key_lookup, key_lookdown, key_lookcenter;
extern int key_invleft, key_invright, key_useartifact;
extern int mouseb_invleft, mouseb_invright, mouseb_useartifact;
extern int joyb_invleft, joyb_invright, joyb_useartifact;
extern int joyb_flyup, joyb_flydown, joyb_flycenter;
extern int key_arti_quartz, key_arti_urn, key_arti_bomb, key_arti_tome, key_arti_ring;
extern int key_arti_chaosdevice, key_arti_shadowsphere, key_arti_wings, key_arti_torch;
extern int key_arti_morph;

// Shared by Hexen and Strife.
extern int key_jump, mouseb_jump, joyb_jump;
extern int key_arti_all, key_arti_health, key_arti_poisonbag, key_arti_blastradius;
extern int key_arti_teleport, key_arti_teleportother, key_arti_egg, key_arti_invulnerability;

extern int key_useHealth, key_invquery, key_mission, key_invPop, key_invKey;
extern int key_invHome, key_invEnd, key_invUse, key_invDrop;

extern int key_multi_msg;
// Element i holds the key of key_multi_msgplayer(i + 1).
extern int key_multi_msgplayer[8];

// Each binds its group and gives its variables their defaults.
void CFG_RegisterCoreControls();
void CFG_RegisterWeaponControls();
void CFG_RegisterAutomapControls();
void CFG_RegisterMenuControls();
void CFG_RegisterFlightInventoryControls();
void CFG_RegisterHexenControls();
// Also sets Strife's own defaults of shared variables (jump, look, inventory, message refresh).
void CFG_RegisterStrifeControls();
// key_multi_msg and the first player_count (at most 8) per-player message keys.
void CFG_RegisterMessageControls(int player_count);
