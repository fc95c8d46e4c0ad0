// Finding game servers: a broadcast to the local network, or the master server's list and then
// each server on it. Nothing blocks: call NET_MasterQuery about once a millisecond until it
// returns false.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/net_io.h"
#include "net/net_packet.h"

enum NetPacketType : unsigned {
    NET_MASTER_PACKET_TYPE_QUERY = 2,
    NET_MASTER_PACKET_TYPE_QUERY_RESPONSE = 3,
    NET_MASTER_PACKET_TYPE_FOLLOW_UP = 11,
    NET_PACKET_TYPE_QUERY = 13,
    NET_PACKET_TYPE_QUERY_RESPONSE = 14,
};

// The protocol code of a server that named none the program speaks.
inline constexpr int NET_PROTOCOL_UNKNOWN = 2;

// A server's self-description. The texts are the target's own copies.
struct ServerInfo {
    std::string leading_text;
    int server_state;
    int num_players;
    int max_players;
    int gamemode;
    int gamemission;
    std::string description;
    int protocol;
};

enum SearchTargetKind { NET_QUERY_SERVER = 0, NET_QUERY_MASTER = 1, NET_QUERY_BROADCAST = 2 };
enum SearchTargetState {
    NET_QUERY_QUEUED = 0,
    NET_QUERY_QUERIED = 1,
    NET_QUERY_ANSWERED = 2,
    NET_QUERY_NO_RESPONSE = 3,
};

struct SearchTarget {
    int kind;
    int state;
    // One reference held; none for the broadcast target.
    NetAddress* address;
    ServerInfo info;
    unsigned ping;
    std::uint32_t query_time;
    unsigned attempts;
};

// Timing of the search, in milliseconds of the search clock.
inline constexpr std::uint32_t NET_QUERY_INTERVAL = 50;
inline constexpr std::uint32_t NET_QUERY_TIMEOUT = 2000;
inline constexpr unsigned NET_QUERY_MAX_ATTEMPTS = 3;

// Called once for each server that answers. The address and the record stay valid while the
// search's targets do (until the next search starts); copy what you keep longer.
using NetQueryCallback = void (*)(NetAddress* address, const ServerInfo* info, unsigned ping,
                                  void* user_data);

// Both discard the previous search and its pending lookups. The master server's name is looked
// up while the search runs; one that does not resolve ends it with a warning. The Internet
// search is false (and has no targets) only when the master's address is unusable at once.
bool NET_SearchBeginLocal();
bool NET_SearchBeginInternet();
// The same against the master server at this address text instead of the built-in one.
bool NET_SearchBeginMaster(const char* address_text);

// One step: gives up stale targets, sends at most one query, handles at most one datagram.
// True while any target is waiting to be asked or answered.
bool NET_MasterQuery(NetQueryCallback callback, void* user_data);
// What the last step answered: a target waits to be asked or answered, or a lookup runs.
bool NET_SearchRunning();
// Milliseconds of the search clock until the clock alone gives the search something to do (a
// query to send, a query to repeat or give up); 0 for at once, -1 for never. A datagram on the
// search's socket is work too.
int NET_SearchNextDeadline();
// The system's socket the search's answers arrive on (a PlSocket), for a wait to watch.
std::intptr_t NET_SearchSocket();

// The target whose address is this one; with create, a new server target is appended.
// The pointer is valid until the target list next grows.
SearchTarget* NET_SearchTargetFor(NetAddress* address, bool create);
void NET_SearchAccept(NetAddress* address, NetPacket* packet, NetQueryCallback callback,
                      void* user_data);
bool NET_ParseServerInfo(NetPacket* packet, ServerInfo* info);
// To the broadcast address through every module when the address is null.
void NET_SearchSendProbe(NetAddress* address);

// The current search's targets, in the order they were added.
const std::vector<SearchTarget>& NET_SearchTargets();

// Milliseconds since the clock's first reading. The clock reads SDL_GetTicks unless a test
// gives another source; a new source starts the count again.
using NetTickSource = std::uint32_t (*)();
void NET_SetTickSource(NetTickSource source);
std::uint32_t NET_SearchClock();
