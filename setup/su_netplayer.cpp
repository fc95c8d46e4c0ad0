#include "setup/su_netplayer.h"

#include <cstdlib>
#include <ctime>

#include "common/m_misc.h"
#include "config/config.h"
#include "config/controls.h"
#include "gamedata/gd_mission.h"
#include "setup/su_current.h"
#include "textscreen/textscreen.h"

SuNetPlayerSettings su_netplayer;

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

const char* const su_stock_macros[SU_NUM_CHAT_MACROS] = {
    "No",        "I'm ready to kick butt!", "I'm OK.",    "I'm not looking too good!", "Help!",
    "You suck!", "Next time, scumbag...",   "Come here!", "I'll take care of it.",     "Yes",
};

namespace {

// The per-player chat message keys of the games that have them (Strife has none).
struct MessageKeyDefaults {
    int mission;
    int players;
    int keys[8];
};

constexpr MessageKeyDefaults message_key_defaults[] = {
    {MISSION_DOOM, 4, {'g', 'i', 'b', 'r'}},
    {MISSION_HERETIC, 4, {'g', 'y', 'r', 'b'}},
    {MISSION_HEXEN, 8, {'b', 'r', 'y', 'g', 'j', 'w', 'h', 'p'}},
};

} // namespace

void SU_RegisterNetPlayerSettings(int mission) {
    CFG_BindVariable("player_name", &su_netplayer.player_name);
    for (int i = 0; i < SU_NUM_CHAT_MACROS; ++i) {
        char name[16];
        M_Format(name, sizeof name, "chatmacro%i", i);
        CFG_BindVariable(name, &su_netplayer.chat_macros[i]);
    }
    for (const MessageKeyDefaults& d : message_key_defaults) {
        if (d.mission != mission) {
            continue;
        }
        CFG_RegisterMessageControls(d.players);
        for (int i = 0; i < d.players; ++i) {
            key_multi_msgplayer[i] = d.keys[i];
        }
    }
}

void SU_FillStockMacros() {
    for (int i = 0; i < SU_NUM_CHAT_MACROS; ++i) {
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
    std::srand(static_cast<unsigned>(std::time(nullptr)));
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
        char label[9];
        M_Format(label, sizeof label, "#%i ", n);
        TsWidget* number = TS_CreateLabel(label);
        TS_SetLabelForeground(number, TS_COLOR_BRIGHT_CYAN);
        TS_AddAllToTable(macros, number,
                         TS_CreateStringInput(&su_netplayer.chat_macros[n % 10], 40));
    }
    TS_AddToTable(window, macros);
}
