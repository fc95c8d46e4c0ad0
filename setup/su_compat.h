// The classic size limits on saved games and demos.
#pragma once

struct SuGameTraits;
struct TsWidget;

struct SuCompatSettings {
    int vanilla_savegame_limit = 1;
    int vanilla_demo_limit = 1;
};
extern SuCompatSettings su_compat;

void SU_BindCompatibilitySettings(const SuGameTraits& game);

// "Compatibility" on the main menu.
void SU_CompatibilityWindow(TsWidget* widget, void* user_data);
