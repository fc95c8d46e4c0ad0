#include "setup/su_serverlist.h"

#include <deque>
#include <span>
#include <string>

#include "common/m_misc.h"
#include "gamedata/gd_mission.h"
#include "net/net_io.h"
#include "net/net_query.h"
#include "setup/su_gameoptions.h"
#include "textscreen/textscreen.h"

namespace {

constexpr int kPollPeriodMs = 1;
constexpr std::size_t kDescriptionLimit = 46;

// What a pick needs, copied out of the reply: the search's targets move as the list grows.
struct ServerRow {
    std::string address;
    int server_state;
    int num_players;
    int gamemode;
    int gamemission;
};

struct ServerList : TsWindowContext {
    TsWindow* window = nullptr;
    TsTable* results = nullptr;
    int listed = 0;
    // A deque keeps each row where its button's handler points.
    std::deque<ServerRow> rows;
};

// The first IWAD of the chooser's list for the server's game, or -1.
int IwadIndexFor(const ServerRow& row) {
    std::span<const IwadInfo* const> iwads = SU_ChooserIwads();
    for (std::size_t i = 0; i < iwads.size(); ++i) {
        if (iwads[i]->mode == row.gamemode && iwads[i]->mission == row.gamemission) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

void SU_ServerListWindow(const char* title) {
    TsWindow* window = TS_OpenWindow(title);
    auto* list = TS_MakeWindowContext<ServerList>(window);
    list->window = window;
    list->results = TS_NewTable(3);
    TS_FixColumnWidths(list->results, 7, 22, 40);
    // Rows are only ever added: each is measured once, and only those in view are drawn.
    TS_KeepRowMeasures(list->results);
    TS_AddToTable(window, TS_CreateScrollPane(70, 10, list->results));
    // The window owns the ticker: closing it stops the polling, and the search's targets stay
    // until the next search starts afresh.
    TS_SetWindowTicker(window, SU_ServerListTick, list, kPollPeriodMs);
}

void SU_ServerListTick(void* data) {
    auto* list = static_cast<ServerList*>(data);
    const std::size_t rows = list->rows.size();
    if (NET_MasterQuery(SU_ServerListAddRow, list)) {
        // Most polls bring no answer; the list on screen is the same then. An answer adds a
        // row to this window alone.
        if (list->rows.size() == rows) {
            TS_TickChangedNothing();
        } else {
            TS_TickChangedItsWindowOnly();
        }
        // Until the next query or deadline, only an answer gives the search work.
        TS_TickerIdleFor(NET_SearchNextDeadline(), NET_SearchSocket());
        return;
    }
    // Idle again: the desktop goes back to waiting for input alone.
    TS_TickChangedItsWindowOnly();
    TS_SetWindowTicker(list->window, nullptr, nullptr, 0);
    if (list->listed == 0) {
        TS_AddAllToTable(list->results, TS_CELL_EMPTY,
                         TS_CreateLabel("No compatible servers found."));
    }
}

void SU_ServerListAddRow(NetAddress* address, const ServerInfo* info, unsigned ping, void* data) {
    if (info->protocol == NET_PROTOCOL_UNKNOWN) {
        return;
    }
    auto* list = static_cast<ServerList*>(data);
    char time[16];
    M_Format(time, sizeof time, "%ums", ping);
    char players[32] = "";
    if (info->num_players > 0) {
        M_Format(players, sizeof players, "(%d/%d) ", info->num_players, info->max_players);
    }
    // A server's text could otherwise draw rows of its own.
    std::string description = M_StringJoin(players, M_BlankUnprintable(info->description));
    description.resize(std::min(description.size(), kDescriptionLimit));

    ServerRow& row =
        list->rows.emplace_back(ServerRow{NET_AddressDescribe(address), info->server_state,
                                          info->num_players, info->gamemode, info->gamemission});
    TS_AddAllToTable(list->results, TS_CreateLabel(time),
                     TS_CreateButtonWithAction(row.address.c_str(), SU_ServerListPick, &row),
                     TS_CreateLabel(description.c_str()));
    ++list->listed;
}

void SU_ServerListPick(TsWidget* button, void* data) {
    const ServerRow& row = *static_cast<const ServerRow*>(data);
    if (row.server_state != 0) {
        TS_ShowMessage("Cannot connect to server",
                       "Gameplay is already in progress\non this server.");
        return;
    }
    su_game_options.connect_address = row.address;
    if (row.num_players > 0) {
        const int index = IwadIndexFor(row);
        if (index >= 0) {
            SU_SelectIwad(index);
        } else {
            TS_ShowMessage(nullptr,
                           "The game on this server seems to be:\n\n   %s\n\nbut the IWAD file %s "
                           "is not found!\nWithout the required IWAD file, it may not be\n"
                           "possible to join this game.",
                           GD_GameDescription(row.gamemission, row.gamemode),
                           GD_IwadFileName(row.gamemission, row.gamemode));
        }
    }
    // Frees the row.
    TS_DismissWindow(TS_WindowOf(button));
}
