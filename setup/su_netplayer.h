// The player's network identity: name and chat macros, with their start-up defaults.
#pragma once

#include <string>

struct SuGameTraits;
struct TsWidget;

inline constexpr int SU_NUM_CHAT_MACROS = 10;

// Empty texts stand for "unset" until start-up gives the defaults.
struct SuNetPlayerSettings {
    std::string player_name;
    std::string chat_macros[SU_NUM_CHAT_MACROS];
};
extern SuNetPlayerSettings su_netplayer;

inline constexpr int SU_NAME_ADJECTIVE_COUNT = 41;
inline constexpr int SU_NAME_NOUN_COUNT = 25;
extern const char* const su_name_adjectives[SU_NAME_ADJECTIVE_COUNT];
extern const char* const su_name_nouns[SU_NAME_NOUN_COUNT];
extern const char* const su_stock_macros[SU_NUM_CHAT_MACROS];

// Binds the name, the macros and the game's chat message keys with their defaults.
void SU_RegisterNetPlayerSettings(const SuGameTraits& game);
void SU_FillStockMacros();
void SU_EnsurePlayerName();
// An adjective and a noun of the lists above, for example "Grumpy Imp".
std::string SU_InventPlayerName();

// "Multiplayer Configuration" on the main menu.
void SU_NetPlayerWindow(TsWidget* widget, void* user_data);
