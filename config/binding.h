// Binding tables: rows {setting name, program variable, games} that one loop binds. A row is
// checked against the catalogue when it is compiled, so a misspelt name or a variable of the
// wrong type for the setting's kind is a compile error, not a fatal error at start-up.
#pragma once

#include <span>
#include <string>

#include "config/catalogue.h"

// Never defined: a wrong binding row calls it, which no constant expression may, so the
// compiler stops there and names it.
void CFG_BindingNamesNoSettingOfThatKind();

// Stops the compiler unless a setting of that name holds a T.
template <typename T>
consteval void CFG_RequireSetting(const char* setting) {
    if (!CFG_SettingHolds<T>(setting)) {
        CFG_BindingNamesNoSettingOfThatKind();
    }
}

struct CfgBinding {
    const char* name;
    int* int_variable = nullptr;
    float* float_variable = nullptr;
    std::string* text_variable = nullptr;
    // The games that bind the setting, as a set of bits the caller chooses from.
    unsigned games;

    static constexpr unsigned kEveryGame = ~0u;

    consteval CfgBinding(const char* setting, int* variable, unsigned in_games = kEveryGame)
        : name(setting), int_variable(variable), games(in_games) {
        CFG_RequireSetting<int>(setting);
    }
    consteval CfgBinding(const char* setting, float* variable, unsigned in_games = kEveryGame)
        : name(setting), float_variable(variable), games(in_games) {
        CFG_RequireSetting<float>(setting);
    }
    consteval CfgBinding(const char* setting, std::string* variable, unsigned in_games = kEveryGame)
        : name(setting), text_variable(variable), games(in_games) {
        CFG_RequireSetting<std::string>(setting);
    }
};

// Binds, in table order, every row whose games include one of the given.
void CFG_BindTable(std::span<const CfgBinding> table, unsigned games);
