// Jumping a stream ahead against stepping it: every special seed (above 0x7FFFFFFF,
// the fixed points) over counts up to a few million draws step by step, and the
// exponent's full 64 bits by the group's own laws.
#include <gtest/gtest.h>

#include <cstdint>

#include "render/Random.h"
#include "render/StreamJump.h"
#include "render/simd/JumpAhead.h"

namespace speklor {
namespace {

constexpr std::uint32_t kSeeds[] = {0,          1,          0x7FFFFFFE, 0x7FFFFFFF,
                                    0x80000000, 0xF745FFFF, 0xFFFFFFFF, 12356987,
                                    24153467,   2159840635, 5898240};

TEST(StreamJump, StateAfterDrawsIsThatManySteps) {
    for (const std::uint32_t seed : kSeeds) {
        std::uint32_t stepped = seed;
        std::uint64_t next = 0; // the counts checked: every one to 300, then growing
        for (std::uint64_t draws = 0; draws <= 3'000'000; ++draws) {
            if (draws == next) {
                ASSERT_EQ(StateAfterDraws(seed, draws), stepped) << seed << " after " << draws;
                next = next < 300 ? next + 1 : next * 5 / 4 + 7;
            }
            NextRandom(stepped);
        }
    }
}

TEST(StreamJump, FactorsAreThePowersOfTheMultiplier) {
    for (int k = 0; k <= simd::kMaxJump; ++k)
        EXPECT_EQ(JumpFactor(k), simd::kJump[k]) << k;
    // The multiplier's order divides 2^31 - 2, and none of the exponent's high bits is lost.
    EXPECT_EQ(JumpFactor(kRandomModulus - 1), 1u);
    EXPECT_EQ(JumpFactor(3 * std::uint64_t{kRandomModulus - 1} + 5), JumpFactor(5));
    const std::uint64_t high = std::uint64_t{1} << 40;
    EXPECT_EQ(JumpFactor(high + 5),
              std::uint64_t{JumpFactor(high)} * JumpFactor(5) % kRandomModulus);
    EXPECT_NE(JumpFactor(high + 5), JumpFactor(5));
    EXPECT_NE(JumpFactor(std::uint64_t{1} << 32), 1u);
}

TEST(StreamJump, JumpsCompose) {
    const std::uint64_t counts[] = {
        1, 2, 127, 128, 129, 4'999'999, std::uint64_t{1} << 33, 9'000'000'000'000'000'000u};
    for (const std::uint32_t seed : kSeeds) {
        for (const std::uint64_t a : counts) {
            for (const std::uint64_t b : counts) {
                if (a + b < a)
                    continue;
                EXPECT_EQ(JumpState(StateAfterDraws(seed, a), JumpFactor(b)),
                          StateAfterDraws(seed, a + b))
                    << seed << " after " << a << " + " << b;
            }
        }
    }
}

TEST(StreamJump, PixelJumpsCountEachStreamsDraws) {
    const PixelJump jump = JumpOverPixels(1000);
    EXPECT_EQ(jump.factor[1], JumpFactor(1000));
    EXPECT_EQ(jump.factor[2], JumpFactor(2000));
}

// Going back k pixels from the state k pixels on gives the state itself, for every
// stream's draws per pixel, counts past the multiplier's period included.
TEST(StreamJump, JumpsBackUndoJumpsOn) {
    const std::uint64_t counts[] = {0,
                                    1,
                                    3840,
                                    kRandomModulus - 1,
                                    kRandomModulus,
                                    2 * std::uint64_t{kRandomModulus},
                                    std::uint64_t{1} << 40};
    for (const std::uint32_t seed : kSeeds) {
        for (const std::uint64_t pixels : counts) {
            const PixelJump on = JumpOverPixels(pixels);
            const PixelJump back = JumpBackOverPixels(pixels);
            for (int draws = 1; draws <= kMaxDrawsPerPixel; ++draws) {
                const std::uint32_t start = StateAfterDraws(seed, 7);
                EXPECT_EQ(JumpState(JumpState(start, on.factor[draws]), back.factor[draws]), start)
                    << seed << " over " << pixels << " pixels, " << draws << " draws each";
            }
        }
    }
}

} // namespace
} // namespace speklor
