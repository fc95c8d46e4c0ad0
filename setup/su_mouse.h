// The mouse settings and windows: whether and how the mouse is used, and a button field for
// each action; a button given to one action is taken from every other. The mouse buttons
// themselves are the control bindings of config/.
#pragma once

struct SuGameTraits;
struct TsWidget;

struct SuMouseSettings {
    int use_mouse = 1;
    int novert = 0;
    int grabmouse = 1;
    int mouse_sensitivity = 5;
    int mouse_threshold = 10;
    float mouse_acceleration = 2.0f;
};
extern SuMouseSettings su_mouse;

void SU_BindMouseSettings(const SuGameTraits& game);

// "Configure Mouse" on the main menu: "Mouse configuration".
void SU_MouseWindow(TsWidget* widget, void* user_data);
// "Additional mouse buttons".
void SU_ExtraMouseButtonsWindow(TsWidget* widget, void* user_data);

// The "set" handler of every button field, given the field's variable: every other mouse-button
// control holding the same button loses it, the turn buttons no window shows included.
void SU_ResolveButtonConflict(TsWidget* field, void* variable);
