// Transport-neutral addresses, the table of transport operations and the set of transports
// the query protocol polls as one.
#pragma once

#include <cstddef>

#include "net/net_packet.h"

struct NetModule;

// Reference-counted; a module keeps one per peer, so addresses compare by identity.
struct NetAddress {
    const NetModule* module;
    int references;
    // The module's own data for the address.
    void* handle;
};

struct NetModule {
    bool (*init_client)();
    bool (*init_server)();
    void (*send_packet)(NetAddress* address, NetPacket* packet);
    // True when a datagram was waiting; the address carries no reference of the caller's.
    bool (*recv_packet)(NetAddress** address, NetPacket** packet);
    void (*addr_to_string)(NetAddress* address, char* buffer, std::size_t size);
    void (*free_address)(NetAddress* address);
    // None when the text does not resolve.
    NetAddress* (*resolve_address)(const char* text);
};

inline constexpr int NET_MAX_MODULES = 16;

struct NetContext {
    const NetModule* modules[NET_MAX_MODULES];
    int num_modules;
};

// Sending to this address reaches every host of the local network.
extern NetAddress net_broadcast_addr;

// Both ignore null.
void NET_AddressHold(NetAddress* address);
// The last release frees the address through its module.
void NET_AddressDrop(NetAddress* address);
void NET_AddressSend(NetAddress* address, NetPacket* packet);
// Valid until the next call.
const char* NET_AddressDescribe(NetAddress* address);

NetContext* NET_ContextCreate();
// More than NET_MAX_MODULES is fatal.
void NET_AddModule(NetContext* context, const NetModule* module);
// The first module with a datagram wins. The caller owns the packet and one reference to the
// address.
bool NET_ContextPoll(NetContext* context, NetAddress** address, NetPacket** packet);
// The first module that resolves the text wins; the caller owns one reference.
NetAddress* NET_ContextLookup(NetContext* context, const char* text);
void NET_ContextSendToAll(NetContext* context, NetPacket* packet);
