// Combination of alpha and noise, the overflow rules, and the float truncation they share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "render/AlphaRules.h"

namespace speklor {
namespace {

// Fractions drop toward zero, while whatever does not fit in 32 bits, NaN and both infinities
// included, gives INT32_MIN. Overflow above is no exception: 2147483520 is the last float below
// 2^31 and converts exactly, but 2^31 itself already gives INT32_MIN, not INT32_MAX.
TEST(TruncateToInt32, TowardZeroElseMostNegative) {
    struct Case {
        float r;
        std::int32_t i;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {-0.7f, 0},
        {-1.2f, -1},
        {327.5f, 327},
        {-117.5f, -117},
        {-0.0f, 0},
        {2147483520.0f, 2147483520},
        {-2147483648.0f, INT32_MIN},
        {2147483648.0f, INT32_MIN},
        {-2147483904.0f, INT32_MIN},
        {inf, INT32_MIN},
        {-inf, INT32_MIN},
        {std::numeric_limits<float>::quiet_NaN(), INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TruncateToInt32(c.r), c.i) << "r " << c.r;
}

TEST(CombineAlpha, Modes) {
    struct Case {
        std::int32_t mode;
        std::uint8_t a;
        float v;
        float amount;
        std::int32_t i;
    };
    // Worked by hand: Add gives 200 + 0.5 * 255 = 327.5, cut to 327, so results may leave 0..255.
    // Edges scales the distance to the nearer end: 127 * 1.5 = 190.5 gives 190, while 128 moves by
    // half of its 127 steps to 255 and gives 191. Alphas 0 and 255 therefore stay put in that
    // mode.
    const Case cases[] = {
        {kAlphaAdd, 200, 0.5f, 255.0f, 327},
        {kAlphaAdd, 10, -0.5f, 255.0f, -117},
        {kAlphaClamp, 0, 1.0f, 100.0f, 0},
        {kAlphaClamp, 0, -1.0f, 100.0f, 0},
        {kAlphaClamp, 128, 0.5f, 1.0f, 192},
        {kAlphaScale, 200, -0.25f, 1.0f, -50},
        {kAlphaEdges, 0, 1.0f, 100.0f, 0},
        {kAlphaEdges, 255, -1.0f, 100.0f, 255},
        {kAlphaEdges, 127, 0.5f, 1.0f, 190},
        {kAlphaEdges, 128, 0.5f, 1.0f, 191},
        {kAlphaAdd, 0, -0.003f, 255.0f, 0}, // -0.765 truncates to 0
        {0, 77, 1.0f, 255.0f, 77},          // no mode: the alpha stays
        {5, 77, 1.0f, 255.0f, 77},
        {kAlphaAdd, 10, std::numeric_limits<float>::quiet_NaN(), 255.0f, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombineAlpha(c.mode, c.a, c.v, c.amount), c.i)
            << "mode " << c.mode << " a " << int{c.a} << " v " << c.v << " amount " << c.amount;
}

TEST(CombineAlpha, EachStepRoundsToFloat) {
    // Add: v * amount rounds to float before a is added. 0.1f * 3.0f rounds up to
    // 0.3000000119; plus 2**24 - 1 as float stays 16777215 only because each step rounds.
    EXPECT_EQ(CombineAlpha(kAlphaAdd, 200, 0.1f, 255.0f), 225);
    // Clamp: (v * amount + 1) * a with v * amount tiny: the + 1.0 rounds it away.
    EXPECT_EQ(CombineAlpha(kAlphaClamp, 255, 1e-8f, 1.0f), 255);
    // In double precision the factor would stay just under 1 and the product, about 254.999997,
    // would truncate to 254. Floats just below 1 lie about 6e-8 apart, so 1 - 1e-8 rounds back to
    // 1.
    EXPECT_EQ(CombineAlpha(kAlphaClamp, 255, -1e-8f, 1.0f), 255); // not 254
}

TEST(ApplyOverflow, Modes) {
    struct Case {
        std::int32_t mode;
        std::int32_t i;
        std::uint8_t byte;
    };
    // For 327, Clip gives 255, WrapBack 511 - 327 = 184 and Wrap 327 - 256 = 71. INT32_MIN is a
    // multiple of both 256 and 512, hence 0 in the wrapping modes too.
    const Case cases[] = {
        {kOverflowClip, 327, 255},         {kOverflowClip, -117, 0},
        {kOverflowClip, 255, 255},         {kOverflowClip, 0, 0},
        {kOverflowClip, INT32_MIN, 0},     {kOverflowClip, INT32_MAX, 255},
        {kOverflowWrapBack, 327, 184},     {kOverflowWrapBack, -117, 116},
        {kOverflowWrapBack, -50, 49},      {kOverflowWrapBack, 255, 255},
        {kOverflowWrapBack, 256, 255},     {kOverflowWrapBack, 300, 211},
        {kOverflowWrapBack, 511, 0},       {kOverflowWrapBack, 512, 0},
        {kOverflowWrapBack, 767, 255},     {kOverflowWrapBack, 768, 255},
        {kOverflowWrapBack, -256, 255},    {kOverflowWrapBack, -257, 255},
        {kOverflowWrapBack, -1, 0},        {kOverflowWrapBack, -10, 9},
        {kOverflowWrapBack, INT32_MIN, 0}, {kOverflowWrap, 327, 71},
        {kOverflowWrap, -117, 139},        {kOverflowWrap, -50, 206},
        {kOverflowWrap, 256, 0},           {kOverflowWrap, 300, 44},
        {kOverflowWrap, -1, 255},          {kOverflowWrap, INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        std::uint8_t pixel[4] = {0x33, 1, 2, 3};
        ApplyOverflow(c.mode, c.i, pixel);
        EXPECT_EQ(int{pixel[0]}, int{c.byte}) << "mode " << c.mode << " i " << c.i;
        // Each colour byte has its own weight in the sum, so a change to any single one of them
        // shows.
        EXPECT_EQ(pixel[1] + pixel[2] * 256 + pixel[3] * 65536, 1 + 2 * 256 + 3 * 65536);
    }
    // A mode outside the three writes nothing. 300 would become 255, 211 or 44 under the real
    // modes, so a surviving 0x33 (51) cannot come from one of them.
    for (std::int32_t mode : {0, 4, -1, 1000}) {
        std::uint8_t pixel[4] = {0x33, 1, 2, 3};
        ApplyOverflow(mode, 300, pixel);
        EXPECT_EQ(pixel[0], 0x33) << "mode " << mode;
    }
}

TEST(ApplyOverflow, WrapBackIsAReflectionOfPeriod512) {
    for (std::int32_t i = -2048; i <= 2048; ++i) {
        // The remainder in C++ takes the sign of i, so 512 is added before the second one: -10
        // gives 502, and 511 - 502 = 9.
        const std::int32_t u = ((i % 512) + 512) % 512;
        std::uint8_t pixel[4] = {};
        ApplyOverflow(kOverflowWrapBack, i, pixel);
        ASSERT_EQ(pixel[0], u <= 255 ? u : 511 - u) << "i " << i;
    }
}

} // namespace
} // namespace speklor
