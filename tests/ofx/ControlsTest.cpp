// How the host's parameter values become the module's controls, for values a host
// may hand without enforcing the declared ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ofx/Parameters.h"
#include "render/FloatEnvironment.h"
#include "render/NoiseSettings.h"

namespace speklor::ofx {
namespace {

// Each field holds an in-range value, so a test that changes one field sees that field's effect
// alone.
ParamValues Plain() {
    return {0, 50.0, 1, 1, 0.0, 0, 1, 0};
}

// The environment object is a local, so it is still alive while the return expression runs
// ControlsFrom and is destroyed only afterwards.
NoiseControls From(const ParamValues& v) {
    const DefaultFloatEnvironment environment;
    return ControlsFrom(v);
}

TEST(OfxControls, ChoiceOptionsMapAroundTheNoiseDivider) {
    const std::int32_t noise[] = {kUniformRandom, kSquaredRandom, kUniformAnimation,
                                  kSquaredAnimation};
    for (int option = 0; option < 4; ++option) {
        ParamValues v = Plain();
        v.noise = option;
        EXPECT_EQ(From(v).noiseType, noise[option]) << option;
    }
    ParamValues v = Plain();
    // The last option of each list is taken here, 3 for Original Alpha and 2 for Overflow, so an
    // off-by-one in either mapping shows up.
    v.originalAlpha = 3;
    v.overflow = 2;
    EXPECT_EQ(From(v).alphaMode, kAlphaEdges);
    EXPECT_EQ(From(v).overflowMode, kOverflowWrap);
}

TEST(OfxControls, AChoicePastTheOptionsTakesTheDefault) {
    for (int bad : {-1, 4, 1000}) {
        ParamValues v = Plain();
        v.noise = bad;
        v.originalAlpha = bad;
        // Overflow has only options 0 to 2, so -1 stays as it is while 4 and 1000 become 7 and
        // 1003, all outside the list.
        v.overflow = bad < 0 ? bad : bad + 3;
        const NoiseControls c = From(v);
        EXPECT_EQ(c.noiseType, kUniformRandom) << bad;
        // The fallback is the declared default, not the first option: Clamp and Wrap Back are both
        // option 1, while Uniform Random is option 0.
        EXPECT_EQ(c.alphaMode, kAlphaClamp) << bad;
        EXPECT_EQ(c.overflowMode, kOverflowWrapBack) << bad;
    }
}

TEST(OfxControls, PremultipliedColourScalesByDefaultAndPastTheOptions) {
    const struct {
        int option;
        PremultipliedColourMode mode;
    } cases[] = {
        {0, kScaleWithAlpha}, {1, kKeepColour}, {2, kScaleWithAlpha}, {-1, kScaleWithAlpha}};
    for (const auto& c : cases) {
        ParamValues v = Plain();
        v.premultipliedColour = c.option;
        EXPECT_EQ(PremultipliedColourFrom(v), c.mode) << c.option;
    }
}

TEST(OfxControls, AmountIsClampedIntoItsValidRange) {
    // Percent is divided by 100 and held to 0 to 100, so 50 gives 0.5 and both 10000 and 1e9 give
    // 100. NaN compares false with either limit, so it needs an answer of its own, which is 0.
    const struct {
        double percent;
        float amount;
    } cases[] = {{50.0, 0.5f},
                 {0.0, 0.0f},
                 {-5.0, 0.0f},
                 {std::nan(""), 0.0f},
                 {10000.0, 100.0f},
                 {1e9, 100.0f},
                 {std::numeric_limits<double>::infinity(), 100.0f}};
    for (const auto& c : cases) {
        ParamValues v = Plain();
        v.amountPercent = c.percent;
        EXPECT_EQ(From(v).amount, c.amount) << c.percent;
    }
}

TEST(OfxControls, AngleIsTheCommandLinesWordAndSaturates) {
    // The word counts 65536ths of a degree: 45 x 65536 = 2949120. 32767.99998 gives about
    // 2147483646.7, which rounds to the largest 32-bit value without saturating, while 1e6 degrees
    // would overflow the word and is held at its end.
    const struct {
        double degrees;
        std::int32_t word;
    } cases[] = {
        {0.0, 0},
        {45.0, 2949120},
        {-45.0, -2949120},
        {360.0, 23592960},
        {0.5 / 65536, 0}, // halves to even, as speklor render --angle
        {1.5 / 65536, 2},
        {32767.99998, 2147483647},
        {-32768.0, std::numeric_limits<std::int32_t>::min()},
        {1e6, std::numeric_limits<std::int32_t>::max()},
        {-1e6, std::numeric_limits<std::int32_t>::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) {
        ParamValues v = Plain();
        v.angleDegrees = c.degrees;
        EXPECT_EQ(From(v).angle, c.word) << c.degrees;
    }
}

TEST(OfxControls, RevolutionsAreClampedAndCyclingIsAnyNonZero) {
    // The valid range is 1 to 88 with both ends included, so 0 and -7 become 1 and 89 becomes 88.
    const struct {
        int revolutions;
        std::int32_t expected;
    } cases[] = {{1, 1}, {88, 88}, {0, 1}, {-7, 1}, {89, 88}, {40, 40}};
    for (const auto& c : cases) {
        ParamValues v = Plain();
        v.revolutions = c.revolutions;
        EXPECT_EQ(From(v).revolutions, c.expected) << c.revolutions;
    }
    ParamValues v = Plain();
    EXPECT_FALSE(From(v).cycle);
    v.cycleNoise = 1;
    EXPECT_TRUE(From(v).cycle);
}

} // namespace
} // namespace speklor::ofx
