// Arbitrary datagrams from arbitrary senders handed to the search, during a local and a master
// search. The input is a mode byte, then records of a sender byte, a length byte and that many
// bytes. Runs inside a private network namespace, so that nothing an input names is ever
// looked up or sent beyond it.
#include <arpa/inet.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "common/m_argv.h"
#include "net/net_query.h"
#include "net/net_sdl.h"
#include "tests/support/net_namespace.h"

namespace {

std::uint32_t g_now;
std::set<NetAddress*> g_reported;

std::uint32_t Ticks() {
    return g_now;
}

void Check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

bool Printable(const std::string& text) {
    for (char c : text) {
        if ((c < 32 || c > 126) && c != '\n') {
            return false;
        }
    }
    return true;
}

void Reported(NetAddress* address, const ServerInfo* info, unsigned ping, void* user_data) {
    Check(user_data == &g_reported && address != nullptr && info != nullptr);
    Check(address->module == &net_sdl_module && address->references >= 1);
    Check(g_reported.insert(address).second);
    const SearchTarget* target = NET_SearchTargetFor(address, false);
    Check(target != nullptr && target->kind == NET_QUERY_SERVER &&
          target->state == NET_QUERY_ANSWERED && &target->info == info && target->ping == ping);
    Check(Printable(info->leading_text) && Printable(info->description));
    for (int field : {info->server_state, info->num_players, info->max_players, info->gamemode,
                      info->gamemission}) {
        Check(field >= 0 && field <= 255);
    }
    Check(info->protocol == 0 || info->protocol == NET_PROTOCOL_UNKNOWN);
    Check(std::strlen(NET_AddressDescribe(address)) <= 21);
}

// Sender 0 is the master server; the others are a few loopback hosts and ports.
NetAddress* Sender(std::uint8_t selector) {
    if (selector % 8 == 0) {
        return NET_SDL_InternAddress(htonl(INADDR_LOOPBACK), htons(NET_DEFAULT_PORT));
    }
    return NET_SDL_InternAddress(htonl(0x7f000000u | (selector % 4u)),
                                 htons(static_cast<std::uint16_t>(2342 + selector / 4)));
}

bool Ready() {
    static const bool ready = [] {
        if (!ost_test::EnterNetNamespace({})) {
            std::fputs("net_search_fuzz: skipped, no private network namespace\n", stderr);
            return false;
        }
        M_SetArgs(std::vector<std::string>{"net_search_fuzz"});
        NET_SetTickSource(Ticks);
        NET_SearchClock();
        return true;
    }();
    return ready;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!Ready() || size == 0) {
        return 0;
    }
    const bool master = (data[0] & 1) != 0;
    if (master) {
        Check(NET_SearchBeginMaster("127.0.0.1:2342"));
    } else {
        Check(NET_SearchBeginLocal());
    }
    // The first query goes out, so that the broadcast target waits for answers.
    g_now += 100;
    NET_MasterQuery(Reported, &g_reported);
    g_reported.clear();

    std::size_t at = 1;
    while (at + 2 <= size) {
        const std::uint8_t selector = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        at += 2;
        NetPacket* packet = NET_PacketCreate(length);
        std::memcpy(packet->data, data + at, length);
        packet->len = length;
        at += length;
        g_now += selector & 7;
        NetAddress* address = Sender(selector);
        NET_AddressHold(address);
        NET_SearchAccept(address, packet, Reported, &g_reported);
        NET_AddressDrop(address);
        NET_PacketDestroy(packet);
    }
    for (const SearchTarget& target : NET_SearchTargets()) {
        Check(target.state >= NET_QUERY_QUEUED && target.state <= NET_QUERY_NO_RESPONSE);
        Check(target.address == nullptr || target.address->references >= 1);
    }
    return 0;
}
