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

// Aligned so that the memory right behind it suits any type.
struct alignas(std::max_align_t) ZoneBlock {
    std::int32_t id;
    std::int32_t tag;
    std::int32_t size;
    void** owner;
    ZoneBlock* prev;
    ZoneBlock* next;
};

void* Z_Malloc(std::size_t size, int tag, void** owner);
// Null is ignored, as free() ignores it.
void Z_Free(void* pointer);
void Z_RemoveBlock(ZoneBlock* header);

// The newest block of a tag's list, or null.
ZoneBlock* Z_ListHead(int tag);

// For tests: the system allocation behind the zone, so a test can refuse it. Blocks go back
// with free(), so a replacement must hand out malloc'd memory. Null restores malloc.
using ZoneSystemAlloc = void* (*)(std::size_t size);
void Z_SetSystemAllocator(ZoneSystemAlloc allocate);
