/*
 * Puts a ZoneBlock header in front of each allocation and links it at the head of the list for its
 * tag, so lists run from newest to oldest. When the system allocator returns null, Z_Malloc frees
 * blocks from the old end of the PU_CACHE list and tries again. An owner is the address of a
 * pointer to the block: it is set on allocation and nulled when the block is freed or purged, so
 * it must stay valid as long as the block does.
 */
#include "common/z_zone.h"

#include <cstdint>
#include <cstdlib>

#include "common/i_system.h"

namespace {

ZoneBlock* g_heads[PU_NUM_TAGS];
void* SystemAllocate(std::size_t size) {
    return std::malloc(size);
}

ZoneSystemAlloc g_allocate = SystemAllocate;

// The inverse of `block + 1` in Z_Malloc, so it works only on the exact pointer handed out, not on
// one into the middle of a block.
ZoneBlock* HeaderOf(void* pointer) {
    return static_cast<ZoneBlock*>(pointer) - 1;
}

void FreeBlock(ZoneBlock* block) {
    block->id = 0;
    std::free(block);
}

// Frees the oldest purgable blocks until their recorded sizes add up to `wanted`; false when
// none is left.
bool PurgeCache(std::size_t wanted) {
    ZoneBlock* block = g_heads[PU_CACHE];
    if (block == nullptr) {
        return false;
    }
    while (block->next != nullptr) {
        block = block->next;
    }
    std::size_t released = 0;
    while (block != nullptr && released < wanted) {
        // Read first, because the block is gone after FreeBlock. With 1000 wanted and oldest
        // blocks of 400, 500 and 300, the total goes 400, 900, 1200 and all three are freed.
        ZoneBlock* newer = block->prev;
        Z_RemoveBlock(block);
        if (block->owner != nullptr) {
            *block->owner = nullptr;
        }
        released += static_cast<std::size_t>(block->size);
        FreeBlock(block);
        block = newer;
    }
    // True even if the total fell short of `wanted`: Z_Malloc then tries again and, if refused,
    // purges again, so its loop ends at the latest when the list is empty.
    return true;
}

} // namespace

void* Z_Malloc(std::size_t size, int tag, void** owner) {
    if (tag < 0 || tag >= PU_NUM_TAGS || tag == PU_FREE) {
        I_Error("Z_Malloc: attempted to allocate a block with an invalid tag: %i", tag);
    }
    if (tag >= PU_PURGELEVEL && owner == nullptr) {
        I_Error("Z_Malloc: an owner is required for purgable blocks");
    }
    // The header records the size in 32 bits.
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        I_Error("Z_Malloc: failed on allocation of %zu bytes", size);
    }
    const std::size_t total = size + sizeof(ZoneBlock);
    void* memory;
    while ((memory = g_allocate(total)) == nullptr) {
        if (!PurgeCache(total)) {
            I_Error("Z_Malloc: failed on allocation of %zu bytes", size);
        }
    }
    auto* block = static_cast<ZoneBlock*>(memory);
    block->id = ZONE_ID;
    block->tag = tag;
    block->size = static_cast<std::int32_t>(size);
    block->owner = owner;
    block->prev = nullptr;
    block->next = g_heads[tag];
    if (block->next != nullptr) {
        block->next->prev = block;
    }
    g_heads[tag] = block;
    void* user = block + 1;
    if (owner != nullptr) {
        *owner = user;
    }
    return user;
}

void Z_Free(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    ZoneBlock* block = HeaderOf(pointer);
    if (block->id != ZONE_ID) {
        I_Error("Z_Free: freed a pointer without ZONEID");
    }
    if (block->tag != PU_FREE && block->owner != nullptr) {
        *block->owner = nullptr;
    }
    // Unlinking reads the tag and links from the header, so it must come before the memory is
    // released.
    Z_RemoveBlock(block);
    FreeBlock(block);
}

void Z_RemoveBlock(ZoneBlock* header) {
    // A block without a predecessor must be its list's head; anything else is corruption
    // that would otherwise cut live blocks out of the list.
    if (header->tag < 0 || header->tag >= PU_NUM_TAGS ||
        (header->prev == nullptr && g_heads[header->tag] != header)) {
        I_Error("Z_RemoveBlock: Doubly-linked list corrupted!");
    }
    if (header->prev != nullptr) {
        if (header->prev->next != header) {
            I_Error("Z_RemoveBlock: Doubly-linked list corrupted!");
        }
        header->prev->next = header->next;
    } else {
        g_heads[header->tag] = header->next;
    }
    if (header->next != nullptr) {
        if (header->next->prev != header) {
            I_Error("Z_RemoveBlock: Doubly-linked list corrupted!");
        }
        header->next->prev = header->prev;
    }
}

ZoneBlock* Z_ListHead(int tag) {
    return (tag >= 0 && tag < PU_NUM_TAGS) ? g_heads[tag] : nullptr;
}

void Z_SetSystemAllocator(ZoneSystemAlloc allocate) {
    g_allocate = allocate != nullptr ? allocate : SystemAllocate;
}
