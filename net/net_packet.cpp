/*
 * Writes append at len and grow the buffer, while reads move a separate pos, so a packet can be
 * filled and then read from its start. Text reads return pointers into the packet's own bytes,
 * which end with the packet or with a write that has to grow it.
 */
#include "net/net_packet.h"

#include <cstring>

#include "common/z_zone.h"

namespace {

std::uint8_t* NewBuffer(std::size_t size) {
    return static_cast<std::uint8_t*>(Z_Malloc(size, PU_STATIC, nullptr));
}

} // namespace

NetPacket* NET_PacketCreate(std::size_t initial_size) {
    if (initial_size == 0) {
        // Growth works by doubling, which would never get away from zero.
        initial_size = 256;
    }
    auto* packet = static_cast<NetPacket*>(Z_Malloc(sizeof(NetPacket), PU_STATIC, nullptr));
    packet->data = NewBuffer(initial_size);
    packet->len = 0;
    packet->alloced = initial_size;
    packet->pos = 0;
    return packet;
}

void NET_PacketDestroy(NetPacket* packet) {
    if (packet == nullptr) {
        return;
    }
    // The bytes go first, since their pointer is read from the struct.
    Z_Free(packet->data);
    Z_Free(packet);
}

void NET_PacketPutU16(NetPacket* packet, unsigned value) {
    if (packet->alloced < packet->len + 2) {
        // Doubling once is not enough for a one-byte buffer holding one byte.
        std::size_t size = packet->alloced;
        while (size < packet->len + 2) {
            size *= 2;
        }
        std::uint8_t* grown = NewBuffer(size);
        std::memcpy(grown, packet->data, packet->len);
        Z_Free(packet->data);
        packet->data = grown;
        packet->alloced = size;
    }
    packet->data[packet->len] = static_cast<std::uint8_t>((value >> 8) & 0xff);
    packet->data[packet->len + 1] = static_cast<std::uint8_t>(value & 0xff);
    packet->len += 2;
}

bool NET_PacketGetU8(NetPacket* packet, unsigned* out) {
    if (packet->pos >= packet->len) {
        return false;
    }
    *out = packet->data[packet->pos];
    packet->pos += 1;
    return true;
}

bool NET_PacketGetU16(NetPacket* packet, unsigned* out) {
    // The length test comes first because len - 2 is unsigned and would wrap. With len 3, pos 1
    // can be read and pos 2 cannot.
    if (packet->len < 2 || packet->pos > packet->len - 2) {
        return false;
    }
    *out = packet->data[packet->pos] * 256u + packet->data[packet->pos + 1];
    packet->pos += 2;
    return true;
}

char* NET_PacketGetText(NetPacket* packet) {
    const std::uint32_t start = packet->pos;
    while (packet->pos < packet->len && packet->data[packet->pos] != 0) {
        ++packet->pos;
    }
    if (packet->pos >= packet->len) {
        return nullptr;
    }
    ++packet->pos;
    return reinterpret_cast<char*>(packet->data + start);
}

char* NET_PacketGetPrintableText(NetPacket* packet) {
    char* text = NET_PacketGetText(packet);
    if (text == nullptr) {
        return nullptr;
    }
    // kept never overtakes c, so "a\tb" shrinks to "ab" in place; pos is already past the old
    // terminator, so the next read is unaffected.
    char* kept = text;
    for (const char* c = text; *c != '\0'; ++c) {
        if ((*c >= 32 && *c <= 126) || *c == '\n') {
            *kept++ = *c;
        }
    }
    *kept = '\0';
    return text;
}
