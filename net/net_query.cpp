#include "net/net_query.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "common/build_config.h"
#include "common/m_misc.h"
#include "common/platform.h"
#include "net/net_lookup.h"
#include "net/net_sdl.h"

namespace {

struct ProtocolName {
    const char* name;
    int code;
};

constexpr ProtocolName PROTOCOLS[] = {
    {"OSTRELIND_DOOM_0", 0},
};

NetTickSource g_tick_source = NET_SDL_Ticks;
bool g_clock_started;
std::uint32_t g_clock_base;

NetContext* g_context;
std::vector<SearchTarget> g_targets;
std::uint32_t g_last_query_time;

// The targets in the order the search serves them, so that a step never walks them all: the
// first not yet asked (every target before it has been), the queries in the order they went out
// (so in order of their time) until they are due again, and those due, by their place in the
// array, which decides between them.
struct Schedule {
    std::size_t first_queued = 0;
    std::deque<std::pair<std::size_t, std::uint32_t>> asked;
    std::set<std::size_t> repeat_due;
    std::vector<std::size_t> give_up_due;
    // Targets not yet asked or still waiting for an answer.
    std::size_t open = 0;
    std::unordered_map<const NetAddress*, std::size_t> by_address;
};
Schedule g_schedule;

bool IsOpen(int state) {
    return state == NET_QUERY_QUEUED || state == NET_QUERY_QUERIED;
}

void SetState(SearchTarget& target, int state) {
    g_schedule.open += IsOpen(state) ? 1 : 0;
    g_schedule.open -= IsOpen(target.state) ? 1 : 0;
    target.state = state;
}

// Moves the queries that have waited more than the timeout by now to the due lists.
void PromoteDue(std::uint32_t now) {
    Schedule& schedule = g_schedule;
    while (!schedule.asked.empty()) {
        const auto [index, query_time] = schedule.asked.front();
        const SearchTarget& target = g_targets[index];
        if (target.state == NET_QUERY_QUERIED && target.query_time == query_time) {
            if (now - query_time <= NET_QUERY_TIMEOUT) {
                return;
            }
            if (target.attempts >= NET_QUERY_MAX_ATTEMPTS) {
                schedule.give_up_due.push_back(index);
            } else {
                schedule.repeat_due.insert(index);
            }
        }
        schedule.asked.pop_front();
    }
}

// The next target to ask, by the array's order: the first not yet asked, or the first due a
// repeat; none when there is neither.
SearchTarget* NextToAsk() {
    Schedule& schedule = g_schedule;
    while (schedule.first_queued < g_targets.size() &&
           g_targets[schedule.first_queued].state != NET_QUERY_QUEUED) {
        ++schedule.first_queued;
    }
    // A due target that has answered since is no longer due.
    while (!schedule.repeat_due.empty() &&
           g_targets[*schedule.repeat_due.begin()].state != NET_QUERY_QUERIED) {
        schedule.repeat_due.erase(schedule.repeat_due.begin());
    }
    std::size_t index = schedule.first_queued;
    if (!schedule.repeat_due.empty()) {
        index = std::min(index, *schedule.repeat_due.begin());
    }
    return index < g_targets.size() ? &g_targets[index] : nullptr;
}

// What one search looks up and has said; a new search starts them afresh.
struct SearchLookups {
    // The master's name, then the entries of its lists, in the order they came.
    NetLookupQueue queue;
    // The master's own address text while its lookup runs; empty otherwise.
    std::string master_text;
    std::vector<std::uint32_t> interface_broadcasts = PL_InterfaceBroadcastAddresses();
    std::set<std::string> refused;
    bool cut = false;
};
std::unique_ptr<SearchLookups> g_lookups;

void ClearTargets() {
    for (SearchTarget& target : g_targets) {
        NET_AddressDrop(target.address);
    }
    g_targets.clear();
    g_schedule = Schedule{};
}

void SetUpContext() {
    if (g_context == nullptr) {
        g_context = NET_ContextCreate();
        NET_AddModule(g_context, &net_sdl_module);
        net_sdl_module.init_client();
    } else {
        // Nothing sent to an earlier search may be taken for an answer to this one.
        NET_SDL_OpenFreshClientSocket();
    }
    ClearTargets();
    // A lookup of the last search that still runs ends on its own thread, unheard.
    g_lookups = std::make_unique<SearchLookups>();
}

// A unicast host: not "this network" (0/8), multicast (224/4), reserved (240/4, which holds
// the limited broadcast) nor the broadcast address of one of our interfaces.
bool IsHostAddress(std::uint32_t host) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &host, sizeof bytes);
    const auto& broadcasts = g_lookups->interface_broadcasts;
    return bytes[0] != 0 && bytes[0] < 224 &&
           std::find(broadcasts.begin(), broadcasts.end(), host) == broadcasts.end();
}

SearchTarget& AddTarget(int kind, NetAddress* address) {
    NET_AddressHold(address);
    g_schedule.by_address.emplace(address, g_targets.size());
    ++g_schedule.open;
    g_targets.push_back(SearchTarget{kind, NET_QUERY_QUEUED, address, ServerInfo{}, 0, 0, 0});
    return g_targets.back();
}

void SendTypeOnly(NetAddress* address, unsigned type, std::size_t initial_size) {
    NetPacket* packet = NET_PacketCreate(initial_size);
    NET_PacketPutU16(packet, type);
    if (address == nullptr) {
        NET_ContextSendToAll(g_context, packet);
    } else {
        NET_AddressSend(address, packet);
    }
    NET_PacketDestroy(packet);
}

void SendQuery(SearchTarget& target) {
    switch (target.kind) {
    case NET_QUERY_SERVER:
        NET_SearchSendProbe(target.address);
        break;
    case NET_QUERY_MASTER:
        SendTypeOnly(target.address, NET_MASTER_PACKET_TYPE_QUERY, 4);
        SendTypeOnly(target.address, NET_MASTER_PACKET_TYPE_FOLLOW_UP, 4);
        break;
    case NET_QUERY_BROADCAST:
        NET_SearchSendProbe(nullptr);
        break;
    }
}

void GiveUpStaleTargets() {
    const std::uint32_t now = NET_SearchClock();
    PromoteDue(now);
    for (std::size_t index : g_schedule.give_up_due) {
        SearchTarget& target = g_targets[index];
        if (target.state == NET_QUERY_QUERIED && now - target.query_time > NET_QUERY_TIMEOUT) {
            SetState(target, NET_QUERY_NO_RESPONSE);
            if (target.kind == NET_QUERY_MASTER) {
                std::fputs("NET_MasterQuery: no response from master server.\n", stderr);
            }
        }
    }
    g_schedule.give_up_due.clear();
}

void SendNextQuery() {
    const std::uint32_t now = NET_SearchClock();
    if (now - g_last_query_time < NET_QUERY_INTERVAL) {
        return;
    }
    // A target asked the last time waits for the give-up step, which read the clock a moment
    // earlier and may not have seen the timeout yet.
    PromoteDue(now);
    SearchTarget* target = NextToAsk();
    if (target == nullptr) {
        return;
    }
    const auto index = static_cast<std::size_t>(target - g_targets.data());
    g_schedule.repeat_due.erase(index);
    SendQuery(*target);
    g_last_query_time = now;
    ++target->attempts;
    SetState(*target, NET_QUERY_QUERIED);
    target->query_time = now;
    g_schedule.asked.emplace_back(index, now);
}

// One search holds at most this many targets, far above any real list.
constexpr std::size_t MAX_TARGETS = 4096;

void AddMasterTarget(const NetLookupResult& result) {
    NetAddress* master = result.host ? NET_SDL_AddressFor(*result.host, result.port) : nullptr;
    if (master == nullptr) {
        std::fprintf(stderr, "Warning: Failed to resolve address for master server: %s\n",
                     M_BlankUnprintable(result.text).c_str());
        return;
    }
    NET_SearchTargetFor(master, true)->kind = NET_QUERY_MASTER;
}

void AddListedServer(const NetLookupResult& result) {
    if (!result.host) {
        return;
    }
    if (!IsHostAddress(*result.host)) {
        if (g_lookups->refused.insert(result.text).second) {
            std::fprintf(stderr,
                         "NET_MasterQuery: ignoring %s from the master server: not the address "
                         "of a host.\n",
                         M_BlankUnprintable(result.text).c_str());
        }
        return;
    }
    NetAddress* server = NET_SDL_AddressFor(*result.host, result.port);
    if (server != nullptr) {
        NET_SearchTargetFor(server, true);
    }
}

// The lookups that have ended, in the order they were asked for.
void TakeLookups() {
    while (std::optional<NetLookupResult> result = g_lookups->queue.Next()) {
        if (!g_lookups->master_text.empty()) {
            g_lookups->master_text.clear();
            AddMasterTarget(*result);
        } else {
            AddListedServer(*result);
        }
    }
}

// A master sends its list only when asked, perhaps in several datagrams: they are taken from
// this search's first request until the master is given up.
void AcceptMasterList(const SearchTarget& master, NetPacket* packet) {
    unsigned type;
    if (master.attempts == 0 || master.state == NET_QUERY_NO_RESPONSE ||
        !NET_PacketGetU16(packet, &type) || type != NET_MASTER_PACKET_TYPE_QUERY_RESPONSE) {
        return;
    }
    // Adding servers may move the target array.
    NetAddress* master_address = master.address;
    while (const char* text = NET_PacketGetText(packet)) {
        if (g_targets.size() + g_lookups->queue.Waiting() >= MAX_TARGETS) {
            if (!g_lookups->cut) {
                g_lookups->cut = true;
                std::fprintf(stderr,
                             "NET_MasterQuery: the master server's list was cut at %zu "
                             "servers.\n",
                             MAX_TARGETS);
            }
            break;
        }
        g_lookups->queue.Add(text, NET_SDL_UdpPort());
        // A dotted address is known at once and takes no place in the queue.
        TakeLookups();
    }
    SetState(*NET_SearchTargetFor(master_address, false), NET_QUERY_ANSWERED);
}

} // namespace

void NET_SetTickSource(NetTickSource source) {
    g_tick_source = source != nullptr ? source : NET_SDL_Ticks;
    g_clock_started = false;
}

std::uint32_t NET_SearchClock() {
    const std::uint32_t ticks = g_tick_source();
    if (!g_clock_started) {
        g_clock_started = true;
        g_clock_base = ticks;
    }
    return ticks - g_clock_base;
}

bool NET_SearchBeginLocal() {
    SetUpContext();
    AddTarget(NET_QUERY_BROADCAST, nullptr);
    return true;
}

bool NET_SearchBeginInternet() {
    const std::string text =
        std::string(OST_MASTER_SERVER) + ":" + std::to_string(NET_DEFAULT_PORT);
    return NET_SearchBeginMaster(text.c_str());
}

bool NET_SearchBeginMaster(const char* address_text) {
    SetUpContext();
    g_lookups->master_text = address_text;
    g_lookups->queue.Add(address_text, NET_SDL_UdpPort());
    // A dotted address is settled at once; a name is looked up while the search runs, and a
    // lookup that fails at once may already have ended it below: the search began all the same.
    std::uint16_t port;
    const std::string host = NET_SplitHostPort(address_text, NET_SDL_UdpPort(), &port);
    const bool looked_up = !host.empty() && !NET_ParseDottedAddress(host);
    TakeLookups();
    return !g_targets.empty() || looked_up;
}

bool NET_MasterQuery(NetQueryCallback callback, void* user_data) {
    if (g_lookups != nullptr) {
        TakeLookups();
    }
    GiveUpStaleTargets();
    SendNextQuery();
    NetAddress* address;
    NetPacket* packet;
    if (g_context != nullptr && NET_ContextPoll(g_context, &address, &packet)) {
        NET_SearchAccept(address, packet, callback, user_data);
        NET_AddressDrop(address);
        NET_PacketDestroy(packet);
    }
    return NET_SearchRunning();
}

bool NET_SearchRunning() {
    return g_schedule.open > 0 || (g_lookups != nullptr && g_lookups->queue.Waiting() > 0);
}

int NET_SearchNextDeadline() {
    if (!NET_SearchRunning()) {
        return -1;
    }
    // A lookup's end is heard only by asking.
    if (g_lookups != nullptr && g_lookups->queue.Waiting() > 0) {
        return 0;
    }
    const std::uint32_t now = NET_SearchClock();
    PromoteDue(now);
    // The same unsigned differences as the step's own tests: due once `since` reaches `needed`.
    std::uint32_t deadline = UINT32_MAX;
    const auto consider = [&](std::uint32_t since, std::uint32_t needed) {
        deadline = std::min(deadline, since >= needed ? 0 : needed - since);
    };
    if (NextToAsk() != nullptr) {
        consider(now - g_last_query_time, NET_QUERY_INTERVAL);
    }
    if (!g_schedule.give_up_due.empty()) {
        consider(0, 0);
    }
    // The oldest query still waiting is the first to time out.
    while (!g_schedule.asked.empty()) {
        const auto [index, query_time] = g_schedule.asked.front();
        const SearchTarget& target = g_targets[index];
        if (target.state == NET_QUERY_QUERIED && target.query_time == query_time) {
            consider(now - query_time, NET_QUERY_TIMEOUT + 1);
            break;
        }
        g_schedule.asked.pop_front();
    }
    return deadline == UINT32_MAX ? -1
                                  : static_cast<int>(std::min<std::uint32_t>(deadline, 1 << 30));
}

std::intptr_t NET_SearchSocket() {
    return g_context != nullptr ? NET_SDL_SystemSocket() : PL_NO_SOCKET;
}

SearchTarget* NET_SearchTargetFor(NetAddress* address, bool create) {
    const auto found = g_schedule.by_address.find(address);
    if (found != g_schedule.by_address.end()) {
        return &g_targets[found->second];
    }
    return create ? &AddTarget(NET_QUERY_SERVER, address) : nullptr;
}

void NET_SearchAccept(NetAddress* address, NetPacket* packet, NetQueryCallback callback,
                      void* user_data) {
    SearchTarget* target = NET_SearchTargetFor(address, false);
    if (target != nullptr && target->kind == NET_QUERY_MASTER) {
        AcceptMasterList(*target, packet);
        return;
    }
    unsigned type;
    if (!NET_PacketGetU16(packet, &type) || type != NET_PACKET_TYPE_QUERY_RESPONSE) {
        return;
    }
    ServerInfo info;
    if (!NET_ParseServerInfo(packet, &info)) {
        return;
    }
    if (target == nullptr) {
        // Only a broadcast that waits takes answers from senders it did not name: whoever
        // listens on the searched port may answer it, from a port of its own.
        SearchTarget* broadcast = NET_SearchTargetFor(nullptr, false);
        if (broadcast == nullptr || broadcast->state != NET_QUERY_QUERIED ||
            g_targets.size() >= MAX_TARGETS) {
            return;
        }
        const std::uint32_t query_time = broadcast->query_time;
        target = &AddTarget(NET_QUERY_SERVER, address);
        SetState(*target, NET_QUERY_QUERIED);
        target->query_time = query_time;
    }
    // Each server is reported once, and only in answer to a query it was sent: a reply from a
    // listed server not yet asked answers nothing and has no time to measure.
    if (target->state == NET_QUERY_ANSWERED || target->state == NET_QUERY_QUEUED) {
        return;
    }
    SetState(*target, NET_QUERY_ANSWERED);
    target->info = std::move(info);
    target->ping = NET_SearchClock() - target->query_time;
    callback(address, &target->info, target->ping, user_data);
}

bool NET_ParseServerInfo(NetPacket* packet, ServerInfo* info) {
    const char* leading = NET_PacketGetPrintableText(packet);
    unsigned fields[5];
    if (leading == nullptr) {
        return false;
    }
    for (unsigned& field : fields) {
        if (!NET_PacketGetU8(packet, &field)) {
            return false;
        }
    }
    info->leading_text = leading;
    info->server_state = static_cast<int>(fields[0]);
    info->num_players = static_cast<int>(fields[1]);
    info->max_players = static_cast<int>(fields[2]);
    info->gamemode = static_cast<int>(fields[3]);
    info->gamemission = static_cast<int>(fields[4]);
    const char* description = NET_PacketGetPrintableText(packet);
    info->description = description != nullptr ? description : "";

    info->protocol = NET_PROTOCOL_UNKNOWN;
    unsigned count;
    if (NET_PacketGetU8(packet, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            const char* name = NET_PacketGetText(packet);
            if (name == nullptr) {
                info->protocol = NET_PROTOCOL_UNKNOWN;
                break;
            }
            for (const ProtocolName& known : PROTOCOLS) {
                if (std::strcmp(name, known.name) == 0) {
                    info->protocol = known.code;
                }
            }
        }
    }
    return description != nullptr;
}

void NET_SearchSendProbe(NetAddress* address) {
    SendTypeOnly(address, NET_PACKET_TYPE_QUERY, 10);
}

const std::vector<SearchTarget>& NET_SearchTargets() {
    return g_targets;
}
