/*
 * Tests the zone allocator through its public calls and through the block lists it keeps for each
 * tag. A ZoneBlock header lies directly in front of the memory handed out, so the tests step one
 * ZoneBlock back or forward to get from one to the other. A replaceable system allocator that
 * refuses a set number of requests forces the purge of cached blocks. Fatal errors are provoked in
 * a child process, which leaves the parent's zone intact, and every test must free its blocks
 * because the next set-up expects empty lists.
 */
#include "common/z_zone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/i_system.h"
#include "tests/support/death_test.h"

namespace {

using ost_test::StderrIs;

// The system allocation refuses this many requests before it gives memory again.
int g_refusals;

// Z_Malloc calls this in place of the system's allocation. With g_refusals at 1 the first request
// fails and the second succeeds, which leaves room for one purge in between.
void* RefusingAllocate(std::size_t size) {
    if (g_refusals > 0) {
        --g_refusals;
        return nullptr;
    }
    return std::malloc(size);
}

// Walks a tag's list both ways and answers whether the links agree; collects the blocks.
bool ListConsistent(int tag, std::vector<ZoneBlock*>* blocks = nullptr) {
    // Starting from null also demands that the head has no predecessor. On a mismatch the walk
    // stops, and blocks holds only those passed so far.
    ZoneBlock* prev = nullptr;
    for (ZoneBlock* block = Z_ListHead(tag); block != nullptr; block = block->next) {
        if (block->prev != prev || block->id != ZONE_ID || block->tag != tag) {
            return false;
        }
        if (blocks != nullptr) {
            blocks->push_back(block);
        }
        prev = block;
    }
    return true;
}

// Death tests fork, so the child works on this process's zone as it stands.
class Zone : public testing::Test {
  protected:
    void SetUp() override {
        I_SetErrorBoxHook([](const char*, const char*) {});
        // A block left over by an earlier test shows up here and not as a puzzling count later.
        ASSERT_EQ(Z_ListHead(PU_STATIC), nullptr);
        ASSERT_EQ(Z_ListHead(PU_CACHE), nullptr);
    }
    // Runs after a failed ASSERT too, so the refusing allocator cannot stay in place for the next
    // test.
    void TearDown() override {
        Z_SetSystemAllocator(nullptr);
        I_SetErrorBoxHook(nullptr);
    }
};

TEST_F(Zone, RefusesBadTagsAndPurgableBlocksWithoutOwner) {
    // Tags 4, 9 and -1 are rejected as such; 7 and 8 are valid but need an owner, since a purge
    // must be able to clear the pointer to the lost block.
    const struct {
        int tag;
        const char* message;
    } cases[] = {
        {4, "Z_Malloc: attempted to allocate a block with an invalid tag: 4"},
        {9, "Z_Malloc: attempted to allocate a block with an invalid tag: 9"},
        {-1, "Z_Malloc: attempted to allocate a block with an invalid tag: -1"},
        {7, "Z_Malloc: an owner is required for purgable blocks"},
        {8, "Z_Malloc: an owner is required for purgable blocks"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(Z_Malloc(16, c.tag, nullptr), testing::ExitedWithCode(ost_test::kFatalStatus),
                    StderrIs(std::string(c.message) + "\n\n"));
    }
    void* block = Z_Malloc(16, PU_STATIC, nullptr);
    ASSERT_NE(block, nullptr);
    Z_Free(block);
}

TEST_F(Zone, FreeingForeignMemoryIsFatal) {
    // Two headers' worth of zeros with the pointer set in the middle: Z_Free looks one header
    // back, still inside the array, and finds no ZONE_ID there. The alignment lets those bytes be
    // read as a ZoneBlock.
    alignas(ZoneBlock) std::array<unsigned char, 2 * sizeof(ZoneBlock)> foreign{};
    EXPECT_EXIT(Z_Free(foreign.data() + sizeof(ZoneBlock)),
                testing::ExitedWithCode(ost_test::kFatalStatus),
                StderrIs("Z_Free: freed a pointer without ZONEID\n\n"));
    Z_Free(nullptr);
}

TEST_F(Zone, OwnerPointersAreSetAndCleared) {
    void* p = nullptr;
    void* block = Z_Malloc(32, PU_STATIC, &p);
    EXPECT_EQ(p, block);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    std::fill_n(static_cast<unsigned char*>(block), 32, 0xAB);
    // p is passed by value, so it can only be cleared through the address stored at allocation. An
    // owner must therefore live as long as its block.
    Z_Free(p);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(Z_ListHead(PU_STATIC), nullptr);
}

TEST_F(Zone, ListsStayConsistentWhateverTheFreeOrder) {
    // next_permutation visits all six orders only when it starts from the sorted one. Together
    // they free the head, the middle and the tail of the list first.
    std::array<int, 3> order = {0, 1, 2};
    do {
        void* blocks[3];
        for (void*& block : blocks) {
            block = Z_Malloc(24, PU_STATIC, nullptr);
        }
        std::vector<ZoneBlock*> listed;
        ASSERT_TRUE(ListConsistent(PU_STATIC, &listed));
        ASSERT_EQ(listed.size(), 3u);
        EXPECT_EQ(listed.front() + 1, blocks[2]) << "the newest block heads the list";
        for (int i : order) {
            Z_Free(blocks[i]);
            ASSERT_TRUE(ListConsistent(PU_STATIC)) << order[0] << order[1] << order[2];
        }
        EXPECT_EQ(Z_ListHead(PU_STATIC), nullptr);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(Zone, CorruptedLinksAreFatal) {
    // b is newer and heads the list, so a's prev points at b. Clearing it makes a claim to be the
    // head, which the list contradicts; b's prev is null already, and clearing that would change
    // nothing.
    void* a = Z_Malloc(8, PU_STATIC, nullptr);
    void* b = Z_Malloc(8, PU_STATIC, nullptr);
    EXPECT_EXIT(
        {
            (static_cast<ZoneBlock*>(a) - 1)->prev = nullptr;
            Z_Free(a);
        },
        testing::ExitedWithCode(ost_test::kFatalStatus),
        StderrIs("Z_RemoveBlock: Doubly-linked list corrupted!\n\n"));
    Z_Free(a);
    Z_Free(b);
}

// Purging counts only the sizes the freed blocks were asked for, not their headers, against
// the size wanted plus one header.
TEST_F(Zone, RefusedHeapPurgesTheOldestCacheBlocks) {
    constexpr std::size_t header = sizeof(ZoneBlock);
    // The blocks purged are the size wanted plus a header, divided by the block size and rounded
    // up. If the header had 40 bytes, the first row would need 190 bytes, hence two blocks of 100,
    // and the second 56 bytes, hence four of its five blocks of 16. In the last row both blocks go
    // without covering the need, yet the retry still gets its memory.
    const struct {
        std::size_t block_size;
        std::size_t cached;
        std::size_t wanted;
        std::size_t purged;
    } cases[] = {
        {100, 3, 150, (150 + header + 99) / 100},
        {16, (16 + header) / 16 + 2, 16, (16 + header + 15) / 16},
        {1000, 2, 8, 1},
        {10, 2, 1000, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block_size);
        // Keeps the unsigned subtraction for the expected cache size from wrapping below zero.
        ASSERT_LT(c.purged, c.cached + 1);
        // Oldest first; each owner is cleared when its block goes.
        std::vector<void*> owners(c.cached, nullptr);
        for (void*& owner : owners) {
            Z_Malloc(c.block_size, PU_CACHE, &owner);
        }
        Z_SetSystemAllocator(RefusingAllocate);
        // Set after the cache is filled, so the single refusal falls on the request under test.
        g_refusals = 1;
        void* block = Z_Malloc(c.wanted, PU_STATIC, nullptr);
        Z_SetSystemAllocator(nullptr);
        ASSERT_NE(block, nullptr);
        for (std::size_t i = 0; i < c.cached; ++i) {
            EXPECT_EQ(owners[i] == nullptr, i < c.purged) << "block " << i;
        }
        std::vector<ZoneBlock*> cache;
        EXPECT_TRUE(ListConsistent(PU_CACHE, &cache));
        EXPECT_EQ(cache.size(), c.cached - c.purged);
        Z_Free(block);
        // The loop copies each pointer, since Z_Free clears the vector's own element. Owners
        // already purged are null, which Z_Free accepts.
        for (void* owner : owners) {
            Z_Free(owner);
        }
        EXPECT_EQ(Z_ListHead(PU_CACHE), nullptr);
    }
}

TEST_F(Zone, RefusedHeapWithNothingToPurgeIsFatal) {
    void* cached = nullptr;
    Z_Malloc(10, PU_CACHE, &cached);
    // Purging the ten-byte block does not help, as the refusals outlast the retries. Allocator and
    // counter change only in the child, so the parent can still free its block. The message names
    // the 64 bytes asked for, without the header.
    EXPECT_EXIT(
        {
            Z_SetSystemAllocator(RefusingAllocate);
            g_refusals = 1000;
            Z_Malloc(64, PU_STATIC, nullptr);
        },
        testing::ExitedWithCode(ost_test::kFatalStatus),
        StderrIs("Z_Malloc: failed on allocation of 64 bytes\n\n"));
    Z_Free(cached);
}

} // namespace
