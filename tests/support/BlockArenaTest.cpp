// The block arena: aligned blocks that never overlap, long ones on their own,
// and everything given back at once.
#include "support/BlockArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(BlockArena, BlocksAreAlignedSeparateAndSurviveLaterOnes)
{
    TBlockArena arena;
    struct Made { unsigned char* At; std::size_t Size; unsigned char Fill; };
    std::vector<Made> made;
    // With 200 rounds over nine sizes each size comes up at least 22 times, so small and long
    // blocks alternate throughout.
    const std::size_t Sizes[] = {1, 40, 184, 200, 16, 17, 5000, TBlockArena::ChunkSize / 4 + 1, 3};
    for (int round = 0; round < 200; ++round) {
        std::size_t size = Sizes[round % std::size(Sizes)];
        auto* at = static_cast<unsigned char*>(arena.Allocate(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % TBlockArena::Alignment, 0u);
        // Rounds stop at 199, below 256, so no two blocks share a fill byte and an overlap cannot
        // go unnoticed.
        auto fill = static_cast<unsigned char>(round);
        std::memset(at, fill, size);
        made.push_back({at, size, fill});
    }
    // Checked only after the last allocation, since damage by a later block shows in an earlier
    // one.
    for (const Made& m : made)
        for (std::size_t i = 0; i < m.Size; ++i)
            ASSERT_EQ(m.At[i], m.Fill) << "a later block overlapped one of " << m.Size << " bytes";
    // From here the pointers in made are dead and must not be read.
    arena.Clear();
    auto* again = static_cast<unsigned char*>(arena.Allocate(64));
    std::memset(again, 7, 64);
    EXPECT_EQ(again[63], 7);
}

} // namespace
