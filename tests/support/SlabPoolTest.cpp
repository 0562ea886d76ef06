#include "support/SlabPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct TBlock {
    unsigned char* At;
    std::size_t Size;
    unsigned char Fill;
};

bool Intact(const TBlock& block)
{
    for (std::size_t i = 0; i < block.Size; ++i)
        if (block.At[i] != block.Fill) return false;
    return true;
}

TBlock Take(std::size_t size, unsigned char fill)
{
    auto* at = static_cast<unsigned char*>(slab_pool::Allocate(size));
    std::memset(at, fill, size);
    return {at, size, fill};
}

}  // namespace

// Blocks of every size class and beyond, taken and freed interleaved across
// many slabs (every other one freed, then taken again, then all): no block
// overlaps another, each is aligned for its size, and what one holds stays.
TEST(SlabPool, BlocksStayApartAndKeepTheirBytesThroughReuse)
{
    constexpr std::size_t Sizes[] = {1, 8, 12, 16, 24, 40, 72, 96, 168, 176, 240, 256, 257, 1000};
    std::vector<TBlock> blocks;
    unsigned char fill = 1;
    for (int round = 0; round < 400; ++round)
        for (std::size_t size : Sizes) blocks.push_back(Take(size, fill++));
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        ASSERT_TRUE(Intact(blocks[i])) << i;
        slab_pool::Free(blocks[i].At, blocks[i].Size);
        blocks[i] = Take(blocks[i].Size, static_cast<unsigned char>(blocks[i].Fill + 128));
    }
    for (const TBlock& block : blocks) {
        EXPECT_TRUE(Intact(block)) << block.Size;
        auto address = reinterpret_cast<std::uintptr_t>(block.At);
        if (block.Size % 16 == 0) {
            EXPECT_EQ(address % 16, 0u) << block.Size;
        } else {
            EXPECT_EQ(address % 8, 0u) << block.Size;
        }
    }
    for (const TBlock& block : blocks) {
        ASSERT_TRUE(Intact(block)) << block.Size;
        slab_pool::Free(block.At, block.Size);
    }
    // The pool still serves after every slab went back.
    TBlock again = Take(176, 7);
    EXPECT_TRUE(Intact(again));
    slab_pool::Free(again.At, again.Size);
}

// Enough blocks for many regions; then the slabs of every other stretch are
// emptied and the regions left with only given-back slabs serve the next
// blocks, and once all are freed the regions go: no block is handed out
// twice, whichever list of regions it came from.
TEST(SlabPool, SlabsGivenBackServeAgainAcrossManyRegions)
{
    constexpr std::size_t Size = 176;
    constexpr std::size_t Count = 40000;   // some 7 MB: dozens of regions
    std::vector<TBlock> blocks;
    blocks.reserve(Count);
    for (std::size_t i = 0; i < Count; ++i) blocks.push_back(Take(Size, static_cast<unsigned char>(i)));
    // Stretches of 2000 blocks are whole slabs, and whole regions now and then.
    for (std::size_t i = 0; i < Count; ++i)
        if (i / 2000 % 2 == 0) {
            ASSERT_TRUE(Intact(blocks[i])) << i;
            slab_pool::Free(blocks[i].At, Size);
            blocks[i].At = nullptr;
        }
    for (TBlock& block : blocks)
        if (!block.At) block = Take(Size, static_cast<unsigned char>(block.Fill + 1));
    std::vector<std::uintptr_t> starts;
    for (const TBlock& block : blocks) {
        ASSERT_TRUE(Intact(block)) << block.Fill;
        starts.push_back(reinterpret_cast<std::uintptr_t>(block.At));
    }
    std::sort(starts.begin(), starts.end());
    for (std::size_t i = 1; i < starts.size(); ++i) ASSERT_GE(starts[i] - starts[i - 1], Size);
    for (const TBlock& block : blocks) slab_pool::Free(block.At, Size);
    TBlock again = Take(Size, 9);
    EXPECT_TRUE(Intact(again));
    slab_pool::Free(again.At, again.Size);
}
