// A tagged allocator over the system heap; tag 8 blocks are reclaimed when the heap runs out.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::int32_t ZONE_ID = 0x1D4A11;

enum ZoneTag : int {
    PU_STATIC = 1,
    PU_FREE = 4,
    PU_PURGELEVEL = 7,
    PU_CACHE = 8,
    PU_NUM_TAGS = 9,
};

struct ZoneBlock {
    std::int32_t id;
    std::int32_t tag;
    std::int32_t size;
    void** owner;
    ZoneBlock* prev;
    ZoneBlock* next;
};

void* Z_Malloc(std::size_t size, int tag, void** owner);
void Z_Free(void* pointer);
void Z_RemoveBlock(ZoneBlock* header);
