// The UDP/IPv4 transport over SDL2_net: one socket, one table of peer addresses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/net_io.h"

// The default UDP port of the game, the master server and the broadcast search.
inline constexpr int NET_DEFAULT_PORT = 2342;

extern const NetModule net_sdl_module;

// Open the socket once: the client on any free port, the server on the UDP port ("-port" or
// 2342). A socket that cannot be opened is fatal.
// Milliseconds since SDL started, the clock the query protocol's timeouts follow.
std::uint32_t NET_SDL_Ticks();

bool NET_SDL_InitClient();
bool NET_SDL_InitServer();
// A datagram that cannot go out is reported on standard error; nothing else happens.
void NET_SDL_SendPacket(NetAddress* address, NetPacket* packet);
// Never waits. A receive error is reported on standard error and counts as nothing received.
bool NET_SDL_RecvPacket(NetAddress** address, NetPacket** packet);
// "a.b.c.d", followed by ":port" unless the port is 2342.
void NET_SDL_DescribeAddress(NetAddress* address, char* buffer, std::size_t size);
// The address must be in the table.
void NET_SDL_FreeAddress(NetAddress* address);
// "host" or "host:port" (port taken modulo 65536). None when the host does not resolve, or
// resolves to the limited broadcast address. Waits for the system's resolver: the search looks
// names up with a NetLookupQueue instead.
NetAddress* NET_SDL_LookupHost(const char* text);
// The address of a lookup's result (host in network byte order, port in the machine's); none
// for the limited broadcast address.
NetAddress* NET_SDL_AddressFor(std::uint32_t host, std::uint16_t port);

// A search's own socket: a new one on a free port takes the old one's place, so nothing sent
// to an earlier search reaches this one.
void NET_SDL_OpenFreshClientSocket();
// The system's own socket under the UDP socket, for a wait to watch; PL_NO_SOCKET before one
// is open (or where it cannot be found).
std::intptr_t NET_SDL_SystemSocket();
// The port broadcasts are sent to, and the one of an address text without a port.
int NET_SDL_UdpPort();

// The one address of (host, port), both in network byte order; new ones hold no references.
NetAddress* NET_SDL_InternAddress(std::uint32_t host, std::uint16_t port);

// For tests: the address table's capacity (0 before first use) and the socket's local port.
std::size_t NET_SDL_AddressTableCapacity();
int NET_SDL_LocalPort();
