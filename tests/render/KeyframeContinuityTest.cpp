// Crossing a keyframe moves every seed down one slot and restarts phaseFraction from
// 0: each pixel's noise must carry on from where it was, up to float rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "render/AnimatedNoise.h"
#include "render/Keyframes.h"
#include "render/ReferenceKernels.h"
#include "render/RenderFront.h"
#include "tests/render/TestImage.h"

namespace speklor {
namespace {

constexpr std::int32_t kWidth = 64;
constexpr std::int32_t kHeight = 16;

template <bool Squared>
float LargestNoiseStep(const NoiseSettings& before, const NoiseSettings& after) {
    AnimatedNoise<Squared> a(before), b(after);
    float largest = 0.0f;
    for (std::int32_t n = 0; n < kWidth * kHeight; ++n)
        largest = std::fmax(largest, std::fabs(a.Next() - b.Next()));
    return largest;
}

std::vector<std::uint8_t> Alphas(NoiseKernel kernel, const NoiseSettings& settings) {
    test::TestImage source(kWidth, kHeight), output(kWidth, kHeight);
    EXPECT_EQ(test::RunKernel(kernel, settings, source, output), 0);
    return output.Alphas();
}

void ExpectContinuous(const NoiseSettings& before, const NoiseSettings& after,
                      const std::string& name) {
    EXPECT_LT(LargestNoiseStep<false>(before, after), 5e-7f) << name << ", uniform";
    EXPECT_LT(LargestNoiseStep<true>(before, after), 5e-7f) << name << ", squared";
    EXPECT_EQ(Alphas(RenderUniformAnimation, before), Alphas(RenderUniformAnimation, after))
        << name << ", uniform";
    EXPECT_EQ(Alphas(RenderSquaredAnimation, before), Alphas(RenderSquaredAnimation, after))
        << name << ", squared";
}

// The worked example's settings (50 %, Add, Clip; alphas 128) with the seeds of
// keyframes first - 1 .. first + 2 as the front makes them without cycling.
NoiseSettings AtKeyframe(std::uint32_t first, float phaseFraction) {
    NoiseSettings s{};
    s.amount = 127.5f;
    s.alphaMode = kAlphaAdd;
    s.overflowMode = kOverflowClip;
    s.keySeed0 = (first - 1) * kQuarterTurn;
    s.keySeed1 = first * kQuarterTurn;
    s.keySeed2 = (first + 1) * kQuarterTurn;
    s.keySeed3 = (first + 2) * kQuarterTurn;
    s.offsetSeed = kOffsetSeed;
    s.phaseFraction = phaseFraction;
    return s;
}

TEST(KeyframeContinuity, CyclingOff) {
    const float justBelow = static_cast<float>(1.0 - 1.0 / 5898240.0);
    ASSERT_EQ(justBelow, 0.99999982f);
    for (std::uint32_t k : {2u, 3u, 10u, 57u}) {
        ExpectContinuous(AtKeyframe(k, justBelow), AtKeyframe(k + 1, 0.0f),
                         "k " + std::to_string(k));
    }
}

TEST(KeyframeContinuity, CyclingOnAtEveryKeyframeOfTheCycle) {
    // Through the front: the angle one step below keyframe j and the angle at it, for
    // every keyframe of one whole cycle, the one where the seeds wrap included.
    for (std::int32_t revolutions : {1, 2}) {
        for (std::int32_t j = 3; j <= 3 + 4 * revolutions; ++j) {
            NoiseControls controls{};
            controls.noiseType = kUniformAnimation;
            controls.amount = 0.5f;
            controls.alphaMode = kAlphaAdd;
            controls.overflowMode = kOverflowClip;
            controls.cycle = true;
            controls.revolutions = revolutions;
            const std::int32_t atKeyframe =
                j * static_cast<std::int32_t>(kQuarterTurn) - static_cast<std::int32_t>(kHalfTurn);
            controls.angle = atKeyframe - 1;
            const NoiseSettings before = *MakeNoiseSettings(controls);
            controls.angle = atKeyframe;
            const NoiseSettings after = *MakeNoiseSettings(controls);
            ASSERT_EQ(after.phaseFraction, 0.0f);
            ASSERT_EQ(before.keySeed1, after.keySeed0);
            ExpectContinuous(before, after,
                             std::to_string(revolutions) + " revolutions, keyframe " +
                                 std::to_string(j));
        }
    }
}

} // namespace
} // namespace speklor
