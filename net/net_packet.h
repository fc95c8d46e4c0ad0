// Growable datagram buffers with big-endian writes and bounds-checked reads.
#pragma once

#include <cstddef>
#include <cstdint>

struct NetPacket {
    // From the memory zone (static tag); owned by the packet.
    std::uint8_t* data;
    std::size_t len;
    std::size_t alloced;
    std::uint32_t pos;
};

// An initial size of 0 means 256.
NetPacket* NET_PacketCreate(std::size_t initial_size);
void NET_PacketDestroy(NetPacket* packet);

// Appends the low 16 bits of value, high byte first.
void NET_PacketPutU16(NetPacket* packet, unsigned value);

// A failed read leaves the position alone and returns false (or null).
bool NET_PacketGetU8(NetPacket* packet, unsigned* out);
bool NET_PacketGetU16(NetPacket* packet, unsigned* out);
// A zero-terminated text, in place in the packet. Without a zero byte before the end the read
// fails and the position is left at the end.
char* NET_PacketGetText(NetPacket* packet);
// The same, with everything but printable ASCII and line feeds removed in place.
char* NET_PacketGetPrintableText(NetPacket* packet);
