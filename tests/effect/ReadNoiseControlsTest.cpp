// The Render command's controls as read from the host's parameter list.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "effect/ReadNoiseControls.h"
#include "tests/effect/ParamList.h"

namespace speklor {
namespace {

// Fills a parameter list, reads it back through ReadNoiseControls and compares the fields, first
// with the legacy amount and then with the current one. Angles are given in 1/65536 degree, which
// this constant scales.
constexpr std::int32_t kDegree = 65536;

TEST(ReadNoiseControls, ReadsEachControlByRegistration) {
    test::ParamList params;
    params.Noise(5).AlphaMode(4).Overflow(2).Angle(-45 * kDegree).Cycle(1).Revolutions(7);
    params.LegacyAmount(32768);
    NoiseControls legacy = ReadNoiseControls(params.get(), true);
    EXPECT_EQ(legacy.noiseType, 5);
    EXPECT_EQ(legacy.amount, 0.5f);
    EXPECT_EQ(legacy.alphaMode, 4);
    EXPECT_EQ(legacy.overflowMode, 2);
    EXPECT_EQ(legacy.angle, -45 * kDegree);
    EXPECT_TRUE(legacy.cycle);
    EXPECT_EQ(legacy.revolutions, 7);

    // Replaces the fixed-point amount with a floating one in the same record, so from here on the
    // list must be read with the legacy argument false.
    params.CurrentAmount(33.3);
    // 33.3 / 100 has no exact float; the literal is the nearest one.
    EXPECT_EQ(ReadNoiseControls(params.get(), false).amount, 0.333000004f);

    // Only the checkbox's low byte counts.
    for (auto [value, on] : {std::pair{0, false}, std::pair{1, true}, std::pair{0x100, false},
                             std::pair{static_cast<int>(0xFFFFFF00), false}, std::pair{0x180, true},
                             std::pair{-1, true}}) {
        // 0x100 is not zero but its low byte is, so it reads as off; 0x180 has the low byte 0x80
        // and reads as on.
        params.Cycle(static_cast<std::int32_t>(value));
        EXPECT_EQ(ReadNoiseControls(params.get(), false).cycle, on) << "checkbox " << value;
    }
}

} // namespace
} // namespace speklor
