/*
 * Passes packets and addresses to transports through their tables of function pointers. A context
 * keeps its modules in the order they were added: polling and lookup stop at the first that
 * succeeds, while sending to all goes through every one. Addresses returned by either search have
 * been held once here, and the caller balances that with NET_AddressDrop.
 */
#include "net/net_io.h"

#include "common/i_system.h"
#include "common/z_zone.h"

// Has no module, so it must not go through NET_AddressSend or NET_AddressDescribe, which call
// through that pointer; NET_ContextSendToAll hands it to each module directly.
NetAddress net_broadcast_addr = {nullptr, 0, nullptr};

namespace {

char g_describe_buffer[128];

} // namespace

void NET_AddressHold(NetAddress* address) {
    if (address != nullptr) {
        ++address->references;
    }
}

void NET_AddressDrop(NetAddress* address) {
    if (address == nullptr) {
        return;
    }
    if (--address->references < 1) {
        address->module->free_address(address);
    }
}

void NET_AddressSend(NetAddress* address, NetPacket* packet) {
    address->module->send_packet(address, packet);
}

const char* NET_AddressDescribe(NetAddress* address) {
    // The module is offered 127 of the 128 bytes; the last keeps its initial zero.
    address->module->addr_to_string(address, g_describe_buffer, sizeof g_describe_buffer - 1);
    return g_describe_buffer;
}

NetContext* NET_ContextCreate() {
    auto* context = static_cast<NetContext*>(Z_Malloc(sizeof(NetContext), PU_STATIC, nullptr));
    // Only the count is set, so slots at or past num_modules hold nothing usable.
    context->num_modules = 0;
    return context;
}

void NET_AddModule(NetContext* context, const NetModule* module) {
    if (context->num_modules >= NET_MAX_MODULES) {
        I_Error("NET_AddModule: No more modules for context");
    }
    context->modules[context->num_modules++] = module;
}

bool NET_ContextPoll(NetContext* context, NetAddress** address, NetPacket** packet) {
    for (int i = 0; i < context->num_modules; ++i) {
        if (context->modules[i]->recv_packet(address, packet)) {
            NET_AddressHold(*address);
            return true;
        }
    }
    return false;
}

NetAddress* NET_ContextLookup(NetContext* context, const char* text) {
    for (int i = 0; i < context->num_modules; ++i) {
        NetAddress* address = context->modules[i]->resolve_address(text);
        if (address != nullptr) {
            NET_AddressHold(address);
            return address;
        }
    }
    return nullptr;
}

void NET_ContextSendToAll(NetContext* context, NetPacket* packet) {
    for (int i = 0; i < context->num_modules; ++i) {
        context->modules[i]->send_packet(&net_broadcast_addr, packet);
    }
}
