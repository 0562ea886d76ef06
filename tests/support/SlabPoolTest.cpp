#include "support/SlabPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SLAB_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLAB_TEST_ASAN 1
#endif
#endif

#ifdef SLAB_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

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

TBlock Take(TSlabPool& pool, std::size_t size, unsigned char fill)
{
    auto* at = static_cast<unsigned char*>(pool.Allocate(size));
    std::memset(at, fill, size);
    return {at, size, fill};
}

}   // namespace

// Blocks of every size class and beyond, taken and freed interleaved across
// many slabs (every other one freed, then taken again, then all): no block
// overlaps another, each is aligned for its size, and what one holds stays.
TEST(SlabPool, BlocksStayApartAndKeepTheirBytesThroughReuse)
{
    constexpr std::size_t Sizes[] = {1, 8, 12, 16, 24, 40, 72, 96, 168, 176, 240, 256, 257, 1000};
    TSlabPool pool;
    std::vector<TBlock> blocks;
    unsigned char fill = 1;
    for (int round = 0; round < 400; ++round)
        for (std::size_t size : Sizes)
            blocks.push_back(Take(pool, size, fill++));
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        ASSERT_TRUE(Intact(blocks[i])) << i;
        TSlabPool::Free(blocks[i].At, blocks[i].Size);
        blocks[i] = Take(pool, blocks[i].Size, static_cast<unsigned char>(blocks[i].Fill + 128));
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
        TSlabPool::Free(block.At, block.Size);
    }
    EXPECT_EQ(pool.SlabsInUse(), 0u);
    // The pool still serves after every slab went back.
    TBlock again = Take(pool, 176, 7);
    EXPECT_TRUE(Intact(again));
    TSlabPool::Free(again.At, again.Size);
}

// Enough blocks for many regions; then the slabs of every other stretch are
// emptied and the regions left with only given-back slabs serve the next
// blocks, and once all are freed the regions go: no block is handed out
// twice, whichever list of regions it came from.
TEST(SlabPool, SlabsGivenBackServeAgainAcrossManyRegions)
{
    constexpr std::size_t Size = 176;
    constexpr std::size_t Count = 40000;   // some 7 MB: dozens of regions
    TSlabPool pool;
    std::vector<TBlock> blocks;
    blocks.reserve(Count);
    for (std::size_t i = 0; i < Count; ++i)
        blocks.push_back(Take(pool, Size, static_cast<unsigned char>(i)));
    // Stretches of 2000 blocks are whole slabs, and whole regions now and then.
    for (std::size_t i = 0; i < Count; ++i)
        if (i / 2000 % 2 == 0) {
            ASSERT_TRUE(Intact(blocks[i])) << i;
            TSlabPool::Free(blocks[i].At, Size);
            blocks[i].At = nullptr;
        }
    for (TBlock& block : blocks)
        if (!block.At) block = Take(pool, Size, static_cast<unsigned char>(block.Fill + 1));
    std::vector<std::uintptr_t> starts;
    for (const TBlock& block : blocks) {
        ASSERT_TRUE(Intact(block)) << block.Fill;
        starts.push_back(reinterpret_cast<std::uintptr_t>(block.At));
    }
    std::sort(starts.begin(), starts.end());
    for (std::size_t i = 1; i < starts.size(); ++i)
        ASSERT_GE(starts[i] - starts[i - 1], Size);
    for (const TBlock& block : blocks)
        TSlabPool::Free(block.At, Size);
    EXPECT_EQ(pool.SlabsInUse(), 0u);
    TBlock again = Take(pool, Size, 9);
    EXPECT_TRUE(Intact(again));
    TSlabPool::Free(again.At, again.Size);
}

namespace {

// Pooled objects of two sizes, deleted through their base as the document's
// sections are.
struct TPooledBase : TSlabAllocated {
    explicit TPooledBase(unsigned char fill) : Fill(fill) {}
    virtual ~TPooledBase() = default;
    unsigned char Fill;
};

struct TPooledLarger : TPooledBase {
    using TPooledBase::TPooledBase;
    unsigned char More[100] = {};
};

}   // namespace

// Objects and blocks made by two pools, interleaved and freed in any order
// with no pool named, each go back to the pool that made it: emptying one
// pool leaves the other's blocks whole, and either pool ends with no slab.
TEST(SlabPool, EveryBlockGoesBackToThePoolThatMadeIt)
{
    TSlabPool first;
    TSlabPool second;
    std::vector<std::unique_ptr<TPooledBase>> objects;
    std::vector<TBlock> blocks;
    for (int i = 0; i < 3000; ++i) {
        TSlabPool& pool = i % 3 == 0 ? first : second;
        auto fill = static_cast<unsigned char>(i);
        if (i % 2 == 0)
            objects.push_back(pool.Make<TPooledBase>(fill));
        else
            objects.push_back(pool.Make<TPooledLarger>(fill));
        blocks.push_back(Take(pool, 24 + std::size_t(i % 5) * 40, fill));
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const TSlabPool* maker = i % 3 == 0 ? &first : &second;
        ASSERT_EQ(TSlabPool::OwnerOf(blocks[i].At, blocks[i].Size), maker) << i;
        ASSERT_EQ(TSlabPool::OwnerOf(objects[i].get(), sizeof(TPooledBase)), maker) << i;
    }
    EXPECT_EQ(TSlabPool::OwnerOf(blocks[0].At, TSlabPool::MaxBlock + 1), nullptr);
    ASSERT_GT(first.SlabsInUse(), 0u);
    ASSERT_GT(second.SlabsInUse(), 0u);
    // The first pool's, from the last made to the first.
    for (std::size_t i = blocks.size(); i-- > 0;)
        if (i % 3 == 0) {
            objects[i].reset();
            TSlabPool::Free(blocks[i].At, blocks[i].Size);
        }
    EXPECT_EQ(first.SlabsInUse(), 0u);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (i % 3 != 0) {
            ASSERT_TRUE(Intact(blocks[i])) << i;
            ASSERT_EQ(objects[i]->Fill, blocks[i].Fill) << i;
            objects[i].reset();
            TSlabPool::Free(blocks[i].At, blocks[i].Size);
        }
    EXPECT_EQ(second.SlabsInUse(), 0u);
}

// A pool that goes while a block of it is in use frees nothing under it: a
// build with checks stops there, a build without keeps the block's slab
// until the block is freed.
TEST(SlabPool, APoolThatGoesFirstFreesNothingUnderItsBlocks)
{
    auto pool = std::make_unique<TSlabPool>();
    TBlock kept = Take(*pool, 40, 5);
    TBlock freed = Take(*pool, 40, 6);
    TSlabPool::Free(freed.At, freed.Size);
    if (TSlabPool::StopsOnLiveBlocks()) {
        EXPECT_DEATH(pool.reset(), "still in use");
        TSlabPool::Free(kept.At, kept.Size);
        return;
    }
    pool.reset();
    EXPECT_TRUE(Intact(kept));
    EXPECT_EQ(TSlabPool::OwnerOf(kept.At, kept.Size), nullptr);
    TSlabPool::Free(kept.At, kept.Size);
}

// The containers' allocator takes room from its pool; any copy frees it.
TEST(SlabPool, ContainersTakeTheirRoomFromTheirPool)
{
    TSlabPool pool;
    {
        std::vector<int, TSlabAllocator<int>> numbers{TSlabAllocator<int>(pool)};
        for (int i = 0; i < 40; ++i)
            numbers.push_back(i);
        EXPECT_EQ(TSlabPool::OwnerOf(numbers.data(), numbers.capacity() * sizeof(int)), &pool);
        std::vector<int, TSlabAllocator<int>> moved{TSlabAllocator<int>(pool)};
        moved = std::move(numbers);
        EXPECT_EQ(moved.back(), 39);
    }
    EXPECT_EQ(pool.SlabsInUse(), 0u);
}

// Built with the address sanitizer, the pool stays on and the sanitizer
// sees its blocks: a freed block and the room past the size asked for are
// poisoned, and reading a freed block is reported.
TEST(SlabPool, TheSanitizerSeesFreedBlocks)
{
#ifndef SLAB_TEST_ASAN
    GTEST_SKIP() << "built without the address sanitizer";
#else
    TSlabPool pool;
    auto* kept = static_cast<char*>(pool.Allocate(20));
    auto* block = static_cast<char*>(pool.Allocate(20));
    EXPECT_FALSE(__asan_region_is_poisoned(block, 20));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 24));
    TSlabPool::Free(block, 20);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 16));
    EXPECT_DEATH(
        {
            volatile char read = block[4];
            (void)read;
        },
        "use-after-poison");
    TSlabPool::Free(kept, 20);
#endif
}
