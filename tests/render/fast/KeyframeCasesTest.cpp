// The offsets at which the animated vector kernels switch keyframe cases, against
// the reference's own position: t = RandomSigned(offset state) + phaseFraction.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "render/Random.h"
#include "render/simd/KeyframeCases.h"

namespace speklor {
namespace {

using simd::kFirstOffset;
using simd::kPastLastOffset;

// The reference's position of a pixel whose offset state is o + 2^30.
float Position(std::int32_t o, float phaseFraction) {
    return RandomSigned(static_cast<std::uint32_t>(o + 0x40000000)) + phaseFraction;
}

TEST(KeyframeCases, HandWorkedBounds) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float phaseFraction;
        std::int32_t earlyEnd;
        std::int32_t lateStart;
    };
    const Case cases[] = {
        {"0: early below the middle draw, never late", 0.0f, 0, kPastLastOffset},
        // Near 2^29 the draw itself is rounded to a multiple of 64 (ties to even). Early:
        // -2^29 - 32 rounds to -2^29 (t = 0, the middle case), -2^29 - 33 to -2^29 - 64.
        // Late: 2^29 + 95 rounds to 2^29 + 64, where t = 1 + 2^-24 is a tie that rounds
        // to 1; 2^29 + 96 rounds to 2^29 + 128.
        {"one half", 0.5f, -0x20000000 - 32, 0x20000000 + 96},
        {"NaN: neither", std::numeric_limits<float>::quiet_NaN(), kFirstOffset, kPastLastOffset},
        {"+infinity: always late", kInfinity, kFirstOffset, kFirstOffset},
        {"-infinity: always early", -kInfinity, kPastLastOffset, kPastLastOffset},
    };
    for (const Case& c : cases) {
        const simd::KeyframeCaseBounds bounds = simd::FindKeyframeCaseBounds(c.phaseFraction);
        EXPECT_EQ(bounds.earlyEnd, c.earlyEnd) << c.name;
        EXPECT_EQ(bounds.lateStart, c.lateStart) << c.name;
    }
}

// The position never decreases with the offset, so each case holds on one side of
// its bound: checking the offsets on both sides of each bound checks every offset.
TEST(KeyframeCases, BoundsSplitTheOffsetsExactly) {
    std::vector<float> fractions = {0.0f,  -0.0f,       0x1p-149f, 0x1p-30f,   0x1p-24f, 0.125f,
                                    0.25f, 0.99999994f, 1.0f,      1.0000001f, 2.0f,     -1.0f,
                                    -2.0f, 1e30f,       -1e30f,    0x1p-43f,   -0x1p-43f};
    std::mt19937 random(14);
    for (int n = 0; n < 2000; ++n) {
        fractions.push_back(std::uniform_real_distribution<float>(-2.5f, 2.5f)(random));
        fractions.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    }
    for (const float f : fractions) {
        if (std::isnan(f))
            continue; // the hand-worked case
        const simd::KeyframeCaseBounds bounds = simd::FindKeyframeCaseBounds(f);
        ASSERT_GE(bounds.earlyEnd, kFirstOffset);
        ASSERT_LE(bounds.earlyEnd, kPastLastOffset);
        ASSERT_GE(bounds.lateStart, kFirstOffset);
        ASSERT_LE(bounds.lateStart, kPastLastOffset);
        if (bounds.earlyEnd > kFirstOffset) {
            EXPECT_LT(Position(bounds.earlyEnd - 1, f), 0.0f) << f;
        }
        if (bounds.earlyEnd < kPastLastOffset) {
            EXPECT_FALSE(Position(bounds.earlyEnd, f) < 0.0f) << f;
        }
        if (bounds.lateStart > kFirstOffset) {
            EXPECT_FALSE(Position(bounds.lateStart - 1, f) > 1.0f) << f;
        }
        if (bounds.lateStart < kPastLastOffset) {
            EXPECT_GT(Position(bounds.lateStart, f), 1.0f) << f;
        }
    }
}

} // namespace
} // namespace speklor
