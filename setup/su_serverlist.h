// The list of servers a search finds, filled as they answer; picking one sets the join
// window's address and the IWAD its game needs.
#pragma once

struct NetAddress;
struct ServerInfo;
struct TsWidget;

// Opens the window over the search just begun and polls it until it ends or the window closes
// (the ticker belongs to the window).
void SU_ServerListWindow(const char* title);
// The desktop's ticker while the search runs; the data is the window's list.
void SU_ServerListTick(void* list);
// The search's callback for each answering server.
void SU_ServerListAddRow(NetAddress* address, const ServerInfo* info, unsigned ping, void* list);
// An address button's "pressed"; the data is the row.
void SU_ServerListPick(TsWidget* button, void* row);
