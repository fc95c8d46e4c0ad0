/*
 * Manages the player's name and chat macros for network games: their configuration names, their
 * defaults and the window that edits them. Registration binds the variables and presets the
 * message keys by game. Two separate steps then supply stock macros and an invented name, each
 * only where the value is empty, so what the player has chosen is kept. The window's inputs edit
 * su_netplayer in place.
 */
#include "setup/su_netplayer.h"

#include <cstdlib>
#include <ctime>

#include "common/m_misc.h"
#include "config/binding.h"
#include "config/controls.h"
#include "setup/su_games.h"
#include "textscreen/textscreen.h"

SuNetPlayerSettings su_netplayer;

// The count must equal the number of words listed: too many will not compile, while too few leave
// null pointers at the end that SU_InventPlayerName could pick. The same holds for the nouns.
const char* const su_name_adjectives[SU_NAME_ADJECTIVE_COUNT] = {
    "Grumpy",        "Ecstatic",  "Surly",     "Prepared",  "Crafty",     "Alert",
    "Sluggish",      "Testy",     "Reluctant", "Languid",   "Passive",    "Pacifist",
    "Aggressive",    "Hostile",   "Bubbly",    "Giggly",    "Laughing",   "Crying",
    "Frowning",      "Torpid",    "Lethargic", "Manic",     "Patient",    "Protective",
    "Philosophical", "Enquiring", "Debating",  "Furious",   "Laid-Back",  "Easy-Going",
    "Cromulent",     "Excitable", "Tired",     "Exhausted", "Ruminating", "Redundant",
    "Sporty",        "Ginger",    "Scary",     "Posh",      "Baby",
};

const char* const su_name_nouns[SU_NAME_NOUN_COUNT] = {
    "Zombieman",   "Cacodemon", "Arch-Vile", "Cyberdemon", "Imp",   "Demon",     "Mancubus",
    "Arachnotron", "Baron",     "Knight",    "Revenant",   "Ettin", "Maulotaur", "Centaur",
    "Afrit",       "Serpent",   "Disciple",  "Gargoyle",   "Golem", "Lich",      "Sentinel",
    "Acolyte",     "Templar",   "Reaver",    "Spectre",
};

// Indexed like chat_macros, so the first entry, "No", belongs to macro 0 and the last, "Yes", to
// macro 9.
const char* const su_stock_macros[SU_NUM_CHAT_MACROS] = {
    "No",        "I'm ready to kick butt!", "I'm OK.",    "I'm not looking too good!", "Help!",
    "You suck!", "Next time, scumbag...",   "Come here!", "I'll take care of it.",     "Yes",
};

namespace {

constexpr CfgBinding kNetPlayerBindings[] = {
    {"player_name", &su_netplayer.player_name},   {"chatmacro0", &su_netplayer.chat_macros[0]},
    {"chatmacro1", &su_netplayer.chat_macros[1]}, {"chatmacro2", &su_netplayer.chat_macros[2]},
    {"chatmacro3", &su_netplayer.chat_macros[3]}, {"chatmacro4", &su_netplayer.chat_macros[4]},
    {"chatmacro5", &su_netplayer.chat_macros[5]}, {"chatmacro6", &su_netplayer.chat_macros[6]},
    {"chatmacro7", &su_netplayer.chat_macros[7]}, {"chatmacro8", &su_netplayer.chat_macros[8]},
    {"chatmacro9", &su_netplayer.chat_macros[9]},
};
// One entry for the name plus one for each macro; a change in the number of macros stops the build
// until the table follows.
static_assert(std::size(kNetPlayerBindings) == 1 + SU_NUM_CHAT_MACROS);

} // namespace

// Assigns the message keys outright, so it has to run before the configuration is loaded; run
// afterwards, it would overwrite the player's own keys.
void SU_RegisterNetPlayerSettings(const SuGameTraits& game) {
    CFG_BindTable(kNetPlayerBindings, game.game);
    // Strife has no per-player message keys at all.
    if (game.chat_players == 0) {
        return;
    }
    CFG_RegisterMessageControls(game.chat_players);
    // Both arrays need at least chat_players entries, since neither index is checked here.
    for (int i = 0; i < game.chat_players; ++i) {
        key_multi_msgplayer[i] = game.chat_keys[i];
    }
}

void SU_FillStockMacros() {
    for (int i = 0; i < SU_NUM_CHAT_MACROS; ++i) {
        // Empty counts as unset, so a macro the player has cleared gets its stock text back the
        // next time this runs.
        if (su_netplayer.chat_macros[i].empty()) {
            su_netplayer.chat_macros[i] = su_stock_macros[i];
        }
    }
}

void SU_EnsurePlayerName() {
    if (su_netplayer.player_name.empty()) {
        su_netplayer.player_name = SU_InventPlayerName();
    }
}

std::string SU_InventPlayerName() {
    // The seed is the time in whole seconds, so two calls within the same second invent the same
    // name. It also restarts the rand sequence for the whole program.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The remainder keeps the index within 0 to the count minus 1, so the count must not be zero.
    const int adjective = std::rand() % SU_NAME_ADJECTIVE_COUNT;
    const int noun = std::rand() % SU_NAME_NOUN_COUNT;
    return M_StringJoin(su_name_adjectives[adjective], " ", su_name_nouns[noun]);
}

void SU_NetPlayerWindow(TsWidget*, void*) {
    TsWindow* window = TS_OpenWindow("Multiplayer Configuration");
    TS_AttachHelp(window, "setup-multi-config");
    TS_AddAllToTable(window, TS_CreateStrut(0, 1),
                     TS_NewRowBox(TS_CreateLabel("Player name:  "),
                                  TS_CreateStringInput(&su_netplayer.player_name, 25)),
                     TS_CreateStrut(0, 1), TS_CreateSeparator("Chat macros"));
    TsTable* macros = TS_NewTable(2);
    // The keys are numbered 1 to 10 and the tenth sends macro 0.
    for (int n = 1; n <= SU_NUM_CHAT_MACROS; ++n) {
        // The longest label, "#10 ", takes 5 bytes with its terminator and fits easily.
        char label[9];
        M_Format(label, sizeof label, "#%i ", n);
        TsWidget* number = TS_CreateLabel(label);
        TS_SetLabelForeground(number, TS_COLOR_BRIGHT_CYAN);
        // Row 1 edits chatmacro1, and row 10 gives 10 % 10 = 0 and edits chatmacro0. The fixed 10
        // relies on there being ten macros; with more, later rows would edit the earlier macros
        // again.
        TS_AddAllToTable(macros, number,
                         TS_CreateStringInput(&su_netplayer.chat_macros[n % 10], 40));
    }
    TS_AddToTable(window, macros);
}
