#include "net/net_sdl.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_net.h>

#include "common/i_system.h"
#include "common/m_argv.h"
#include "common/platform.h"
#include "net/net_lookup.h"

constexpr NetModule net_sdl_module = {
    .init_client = NET_SDL_InitClient,
    .init_server = NET_SDL_InitServer,
    .send_packet = NET_SDL_SendPacket,
    .recv_packet = NET_SDL_RecvPacket,
    .addr_to_string = NET_SDL_DescribeAddress,
    .free_address = NET_SDL_FreeAddress,
    .resolve_address = NET_SDL_LookupHost,
};

namespace {

constexpr int RECV_BUFFER_SIZE = 1500;
constexpr std::size_t FIRST_TABLE_SIZE = 16;

// The IPv4 address lives in the same block as the address that points at it.
struct SdlAddress : NetAddress {
    IPaddress ip;
};

bool g_initialised;
int g_udp_port = NET_DEFAULT_PORT;
UDPsocket g_socket;
// The system's socket under g_socket, found on first use.
PlSocket g_system_socket = PL_NO_SOCKET;
bool g_system_socket_known;
std::vector<std::uint8_t> g_recv_buffer;
// One entry per (host, port); null is an empty slot. Addresses still held at exit go with it.
std::vector<std::unique_ptr<SdlAddress>> g_addresses;
// The slot of each (host, port) in the table, so that a datagram's sender is found at once
// among the thousands of servers a search may ask.
std::unordered_map<std::uint64_t, std::size_t> g_address_slots;

std::uint64_t AddressKey(std::uint32_t host, std::uint16_t port) {
    return static_cast<std::uint64_t>(host) << 16 | port;
}

const IPaddress& IpOf(NetAddress* address) {
    return *static_cast<const IPaddress*>(address->handle);
}

bool OpenSocket(int port) {
    if (g_initialised) {
        return true;
    }
    const int arg = M_FindArgWithValues("-port", 1);
    if (arg > 0) {
        g_udp_port = NET_PortFromText(M_Arg(arg + 1));
    }
    SDLNet_Init();
    g_socket = SDLNet_UDP_Open(static_cast<Uint16>(port < 0 ? g_udp_port : port));
    if (g_socket == nullptr) {
        return false;
    }
    g_recv_buffer.assign(RECV_BUFFER_SIZE, 0);
    g_initialised = true;
    return true;
}

// SDL2_net leaves no text of its own for a failed send; the system's reason is then the best.
const char* SendErrorText(int saved_errno) {
    const char* text = SDLNet_GetError();
    if (text != nullptr && *text != '\0') {
        return text;
    }
    return saved_errno != 0 ? std::strerror(saved_errno) : "unknown error";
}

} // namespace

std::uint32_t NET_SDL_Ticks() {
    return SDL_GetTicks();
}

bool NET_SDL_InitClient() {
    if (!OpenSocket(0)) {
        I_Error("NET_SDL_InitClient: Unable to open a socket!");
    }
    return true;
}

bool NET_SDL_InitServer() {
    if (!OpenSocket(-1)) {
        I_Error("NET_SDL_InitServer: Unable to bind to port %i", g_udp_port);
    }
    return true;
}

void NET_SDL_SendPacket(NetAddress* address, NetPacket* packet) {
    UDPpacket datagram{};
    datagram.channel = -1;
    datagram.data = packet->data;
    datagram.len = static_cast<int>(packet->len);
    datagram.maxlen = static_cast<int>(packet->alloced);
    if (address == &net_broadcast_addr) {
        datagram.address.host = INADDR_BROADCAST;
        SDLNet_Write16(static_cast<Uint16>(g_udp_port), &datagram.address.port);
    } else {
        datagram.address = IpOf(address);
    }
    SDL_ClearError();
    errno = 0;
    if (SDLNet_UDP_Send(g_socket, -1, &datagram) == 0) {
        // A failed send must not end the program and lose unsaved settings; the target stays
        // queried, so the usual repeat and give-up rules end the search.
        std::fprintf(stderr, "NET_SDL_SendPacket: Error transmitting packet: %s\n",
                     SendErrorText(errno));
    }
}

bool NET_SDL_RecvPacket(NetAddress** address, NetPacket** packet) {
    UDPpacket datagram{};
    datagram.channel = -1;
    datagram.data = g_recv_buffer.data();
    datagram.maxlen = RECV_BUFFER_SIZE;
    const int result = SDLNet_UDP_Recv(g_socket, &datagram);
    if (result < 0) {
        std::fprintf(stderr, "NET_SDL_RecvPacket: Error receiving packet: %s\n", SDLNet_GetError());
        return false;
    }
    if (result == 0) {
        return false;
    }
    const auto length = static_cast<std::size_t>(datagram.len);
    NetPacket* received = NET_PacketCreate(length);
    std::memcpy(received->data, datagram.data, length);
    received->len = length;
    *packet = received;
    *address = NET_SDL_InternAddress(datagram.address.host, datagram.address.port);
    return true;
}

void NET_SDL_DescribeAddress(NetAddress* address, char* buffer, std::size_t size) {
    const IPaddress& ip = IpOf(address);
    const auto* host = reinterpret_cast<const std::uint8_t*>(&ip.host);
    int written = std::snprintf(buffer, size, "%i.%i.%i.%i", host[0], host[1], host[2], host[3]);
    const int port = SDLNet_Read16(&ip.port);
    if (port != NET_DEFAULT_PORT && written >= 0 && static_cast<std::size_t>(written) < size) {
        std::snprintf(buffer + written, size - static_cast<std::size_t>(written), ":%i", port);
    }
}

void NET_SDL_FreeAddress(NetAddress* address) {
    // Only the table's own entries are looked at: what comes here may be any address.
    for (std::unique_ptr<SdlAddress>& slot : g_addresses) {
        if (slot.get() == address) {
            g_address_slots.erase(AddressKey(slot->ip.host, slot->ip.port));
            slot.reset();
            return;
        }
    }
    I_Error("NET_SDL_FreeAddress: Attempted to remove an unused address!");
}

NetAddress* NET_SDL_LookupHost(const char* text) {
    std::uint16_t port;
    const std::string host = NET_SplitHostPort(text, g_udp_port, &port);
    std::optional<std::uint32_t> ip = NET_ParseDottedAddress(host);
    if (!ip) {
        ip = PL_ResolveIPv4(host.c_str());
    }
    return ip ? NET_SDL_AddressFor(*ip, port) : nullptr;
}

NetAddress* NET_SDL_AddressFor(std::uint32_t host, std::uint16_t port) {
    // A text from the network must never make us broadcast.
    if (host == INADDR_BROADCAST) {
        return nullptr;
    }
    Uint16 wire_port;
    SDLNet_Write16(port, &wire_port);
    return NET_SDL_InternAddress(host, wire_port);
}

void NET_SDL_OpenFreshClientSocket() {
    NET_SDL_InitClient();
    // The new socket opens while the old one still holds its port, so the two differ.
    UDPsocket fresh = SDLNet_UDP_Open(0);
    if (fresh == nullptr) {
        // Keep the old one, emptied of what waits on it.
        NetAddress* address;
        NetPacket* packet;
        while (NET_SDL_RecvPacket(&address, &packet)) {
            NET_PacketDestroy(packet);
            if (address->references < 1) {
                NET_SDL_FreeAddress(address);
            }
        }
        return;
    }
    SDLNet_UDP_Close(g_socket);
    g_socket = fresh;
    g_system_socket_known = false;
}

std::intptr_t NET_SDL_SystemSocket() {
    if (!g_system_socket_known && g_socket != nullptr) {
        g_system_socket_known = true;
        g_system_socket = PL_FindUdpSocket(NET_SDL_LocalPort());
    }
    return g_system_socket;
}

int NET_SDL_UdpPort() {
    return g_udp_port;
}

NetAddress* NET_SDL_InternAddress(std::uint32_t host, std::uint16_t port) {
    if (g_addresses.empty()) {
        g_addresses.resize(FIRST_TABLE_SIZE);
    }
    const auto known = g_address_slots.find(AddressKey(host, port));
    if (known != g_address_slots.end()) {
        return g_addresses[known->second].get();
    }
    // A new one takes the first empty slot.
    std::size_t empty = 0;
    while (empty < g_addresses.size() && g_addresses[empty] != nullptr) {
        ++empty;
    }
    if (empty == g_addresses.size()) {
        g_addresses.resize(empty * 2);
    }
    auto address = std::make_unique<SdlAddress>();
    address->module = &net_sdl_module;
    address->references = 0;
    address->ip.host = host;
    address->ip.port = port;
    address->handle = &address->ip;
    g_addresses[empty] = std::move(address);
    g_address_slots[AddressKey(host, port)] = empty;
    return g_addresses[empty].get();
}

std::size_t NET_SDL_AddressTableCapacity() {
    return g_addresses.size();
}

int NET_SDL_LocalPort() {
    if (g_socket == nullptr) {
        return 0;
    }
    const IPaddress* local = SDLNet_UDP_GetPeerAddress(g_socket, -1);
    return local != nullptr ? SDLNet_Read16(&local->port) : 0;
}
