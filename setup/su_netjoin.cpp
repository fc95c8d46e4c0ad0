/*
 * Collects what is needed to join a network game and starts the game with it. The window edits
 * su_game_options directly, and connecting reads the same options back to write the response file.
 * SU_CompleteLaunch then adds the program's own arguments, runs the game and exits.
 */
#include "setup/su_netjoin.h"

#include <memory>

#include "config/config.h"
#include "net/net_query.h"
#include "setup/su_current.h"
#include "setup/su_gameoptions.h"
#include "setup/su_games.h"
#include "setup/su_launch.h"
#include "setup/su_serverlist.h"
#include "textscreen/textscreen.h"

void SU_JoinSetupWindow(TsWidget*, void*) {
    SuGameOptions& o = su_game_options;
    TsWindow* window = TS_OpenWindow("Join multiplayer game");
    TS_ResizeColumns(window, 2);
    TS_FixColumnWidths(window, 12, 12);
    TS_AttachHelp(window, "setup-multi-join");

    TS_AddAllToTable(window, TS_CreateLabel("Game"), SU_MakeIwadChooser());
    // Only games with classes get this row, and SU_PutJoinArgs tests the same trait before it
    // writes -class.
    if (SU_CurrentTraits().classes) {
        TS_AddAllToTable(window, TS_CreateLabel("Character class "),
                         TS_CreateDropDown(&o.character_class, su_class_names, 3));
    }
    TsWidget* address = TS_CreateStringInput(&o.connect_address, 30);
    TS_AddAllToTable(
        window, TS_CreateSeparator("Server"), TS_CreateLabel("Connect to address: "), address,
        TS_CreateButtonWithAction("Find server on Internet...", SU_OpenInternetSearch, nullptr),
        TS_CELL_SPAN_RIGHT,
        TS_CreateButtonWithAction("Find server on local network...", SU_OpenLocalSearch, nullptr),
        TS_CELL_SPAN_RIGHT, TS_CreateStrut(0, 1), TS_CELL_SPAN_RIGHT,
        TS_CreateButtonWithAction("Add extra parameters...", SU_ExtraArgsWindow, nullptr));
    // Puts the selection on the address, the one entry that connecting cannot do without.
    TS_SelectInTable(window, address);

    SU_PlaceLaunchActions(window, "Connect", SU_LaunchJoin, nullptr);
}

void SU_PutJoinArgs(SuLaunch* launch) {
    const SuGameOptions& o = su_game_options;
    SU_WriteLaunchArg(launch, "-connect %s", o.connect_address.c_str());
    if (SU_CurrentTraits().classes) {
        SU_WriteLaunchArg(launch, "-class %i", o.character_class);
    }
    SU_PutExtraArgs(launch);
    SU_PutIwadArg(launch);
    SU_PutMergeArgs(launch);
}

void SU_LaunchJoin(TsWidget*, void*) {
    // Checked before anything is saved or created, so a refusal leaves the configuration files
    // untouched and the window open.
    if (su_game_options.connect_address.empty()) {
        TS_ShowMessage(nullptr, "Please enter a server address\nto connect to.");
        return;
    }
    CFG_SaveAll();
    // Must come before the screen closes, because a failure is shown in a box and the player
    // returns to this window.
    if (!SU_GameCanStart()) {
        return;
    }
    std::unique_ptr<SuLaunch> launch = SU_BeginLaunch();
    SU_PutJoinArgs(launch.get());
    TS_CloseScreen();
    // Takes ownership of the launch and does not return, so nothing placed after it would run.
    SU_CompleteLaunch(std::move(launch));
}

void SU_OpenLocalSearch(TsWidget*, void*) {
    // The search is started first because the window opened next lists its results.
    NET_SearchBeginLocal();
    SU_ServerListWindow("Find LAN server");
}

void SU_OpenInternetSearch(TsWidget*, void*) {
    // Without the master server the list says at once that nothing was found.
    NET_SearchBeginInternet();
    SU_ServerListWindow("Find Internet server");
}
