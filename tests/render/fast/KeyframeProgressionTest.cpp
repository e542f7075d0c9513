// Which keyframe seeds the animated vector kernels run as an even progression. The
// bytes are the differential tests' business; this pins that the front's seeds take
// the cheaper form and that seeds it cannot express do not.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "render/RenderFront.h"
#include "render/simd/KeyframeProgression.h"

namespace speklor {
namespace {

NoiseSettings Seeds(std::uint32_t s0, std::uint32_t s1, std::uint32_t s2, std::uint32_t s3) {
    NoiseSettings settings{};
    settings.keySeed0 = s0;
    settings.keySeed1 = s1;
    settings.keySeed2 = s2;
    settings.keySeed3 = s3;
    return settings;
}

TEST(KeyframeProgression, TheFrontsSeedsStepEvenly) {
    for (const std::int32_t revolutions : {0, 1, 2, 7, 88}) {
        for (const std::int32_t angle :
             {0, 2949120, 5898240, 11796480, 17694720, 23592960, 47185920, -33554431}) {
            const NoiseControls controls{kUniformAnimation, 0.5f,  kAlphaAdd,
                                         kOverflowClip,     angle, revolutions > 0,
                                         revolutions};
            EXPECT_TRUE(simd::FindKeyframeProgression(*MakeNoiseSettings(controls)))
                << "angle " << angle << ", revolutions " << revolutions;
        }
    }
}

TEST(KeyframeProgression, WrappedSeedRestartsTheProgression) {
    // One revolution at angle 0: the last seed is back at the first quarter turn.
    const std::optional<simd::KeyframeProgression> found =
        simd::FindKeyframeProgression(Seeds(11796480, 17694720, 23592960, 5898240));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->restart, 3);
}

TEST(KeyframeProgression, OtherSeedsAreRenderedStreamByStream) {
    struct Case {
        const char* name;
        NoiseSettings settings;
    };
    const Case cases[] = {
        {"unrelated seeds", Seeds(1, 2, 4, 8)},
        {"a stream on the fixed point 0x7FFFFFFF",
         Seeds(0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF)},
        {"two restarts", Seeds(5898240, 5898240, 11796480, 5898240)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(simd::FindKeyframeProgression(c.settings)) << c.name;
}

} // namespace
} // namespace speklor
