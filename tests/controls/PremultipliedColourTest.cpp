// Premultiplied colour kept under a new alpha: the rule at each depth, case by case,
// and the row form's fast division against the plain one over every 8-bit input.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "controls/PremultipliedColour.h"

namespace speklor {
namespace {

// Checks the premultiplied colour rule from hand-worked values upward. The integer and float
// tables call ColourUnderNewAlpha directly, and a pseudo-random sweep then holds its float form to
// the bound that colour never exceeds alpha. The last test takes the 8-bit form as its reference
// and compares ScaleColourWithAlpha with it over whole rows, so its verdict is only as good as the
// integer table's. The tests share no state and can run in any order.
TEST(PremultipliedColour, IntegerCasesAtBothDepths) {
    const struct {
        const char* what;
        int bits; // 8 or 16
        // Two rules meet when colour exceeds alpha. With alpha unchanged the colour stays, so 250
        // under 10 remains 250; with alpha changed it is bounded, so 250 under 100 going to 50
        // gives 50 and not 125. In the largest 16-bit case 65535 x 65534 = 4294836690 fits an
        // unsigned 32-bit word but not the signed int that 16-bit operands promote to.
        unsigned colour, alpha, newAlpha, want;
    } cases[] = {
        {"alpha unchanged", 8, 77, 200, 200, 77},
        {"alpha unchanged, colour above it", 8, 250, 10, 10, 250},
        {"alpha to 0", 8, 77, 200, 0, 0},
        {"alpha from 0: colour kept up to the new alpha", 8, 0, 0, 90, 0},
        {"alpha from 0, colour above the new alpha", 8, 120, 0, 90, 90},
        {"alpha from 0, colour below the new alpha", 8, 40, 0, 90, 40},
        {"colour = alpha stays at alpha", 8, 200, 200, 13, 13},
        {"colour = alpha, alpha raised", 8, 13, 13, 255, 255},
        {"colour above alpha is brought to the new alpha", 8, 250, 100, 50, 50},
        {"half rounds up: 1 x 1 / 2", 8, 1, 2, 1, 1},
        {"half rounds up: 3 x 3 / 6", 8, 3, 6, 3, 2},
        {"to the nearest: 100 x 101 / 255 = 39.6", 8, 100, 255, 101, 40},
        {"to the nearest: 100 x 50 / 255 = 19.6", 8, 100, 255, 50, 20},
        {"just above a half: 5 x 77 / 254 = 1.516", 8, 5, 254, 77, 2},
        {"just below a half: 3 x 83 / 100 = 2.49", 8, 3, 100, 83, 2},
        {"opaque halved", 8, 255, 255, 128, 128},
        {"alpha unchanged", 16, 40000, 50000, 50000, 40000},
        {"alpha to 0", 16, 40000, 50000, 0, 0},
        {"alpha from 0, colour above the new alpha", 16, 9000, 0, 257, 257},
        {"colour above alpha", 16, 65535, 1000, 30000, 30000},
        {"half rounds up: 1 x 1 / 2", 16, 1, 2, 1, 1},
        {"largest product: 65535 x 65535 / 65535", 16, 65535, 65535, 65534, 65534},
        {"a level: 32896 x 257 / 65535 = 129.0", 16, 32896, 65535, 257, 129},
        {"128.5 rounds up", 16, 257, 514, 257, 129},
    };
    for (const auto& c : cases) {
        // The casts pick the overload for the depth, and with it the full-scale range the case is
        // meant for.
        const unsigned got =
            c.bits == 8 ? ColourUnderNewAlpha(std::uint8_t(c.colour), std::uint8_t(c.alpha),
                                              std::uint8_t(c.newAlpha))
                        : ColourUnderNewAlpha(std::uint16_t(c.colour), std::uint16_t(c.alpha),
                                              std::uint16_t(c.newAlpha));
        EXPECT_EQ(got, c.want) << c.bits << "-bit: " << c.what;
    }
}

TEST(PremultipliedColour, FloatScalesByTheRatioOfTheAlphas) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float signalling = std::numeric_limits<float>::signaling_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // An alpha that is not greater than 0, NaN included, leaves the colour alone. An infinite
    // alpha makes the ratio 1 / inf = 0, and so the colour 0.
    const struct {
        const char* what;
        float colour, alpha, newAlpha, want;
    } cases[] = {
        {"alpha unchanged", 0.3f, 0.6f, 0.6f, 0.3f},
        {"halved", 0.25f, 0.5f, 0.25f, 0.125f},
        {"by the ratio, rounded once, then the product", 0.1f, 0.3f, 0.7f, 0.1f * (0.7f / 0.3f)},
        {"alpha to 0", 0.3f, 0.6f, 0.0f, 0.0f},
        {"negative colour to 0 is negative zero", -0.3f, 0.6f, 0.0f, -0.0f},
        {"colour = alpha is at most the new alpha", 0.1f, 0.1f, 0.7f, 0.7f},
        {"super-white keeps its ratio", 3.0f, 0.5f, 0.25f, 1.5f},
        {"alpha 0: colour as it is", 0.4f, 0.0f, 0.5f, 0.4f},
        {"negative alpha: colour as it is", 0.4f, -1.0f, 0.0f, 0.4f},
        {"NaN alpha: colour as it is", 0.4f, nan, 0.0f, 0.4f},
        {"alpha above 1 scales too", 1.0f, 2.0f, 1.0f, 0.5f},
        {"infinite alpha: no straight colour left", 0.5f, inf, 1.0f, 0.0f},
        {"a denormal alpha is an alpha", 1e-40f, 1e-40f, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        const float got = ColourUnderNewAlpha(c.colour, c.alpha, c.newAlpha);
        // Bits are compared because == takes -0.0f and 0.0f as equal, and the case -0.3 x 0 has to
        // end as negative zero.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(c.want))
            << c.what << ": " << got << " for " << c.want;
    }
    // Unchanged alpha leaves every colour's bits, a signalling NaN's payload included.
    for (const float colour : {nan, signalling, -inf, -0.0f, 1e-45f}) {
        // NaN never equals itself, so only the bits can show that it came through. Arithmetic on a
        // signalling NaN would normally quiet it, so an unchanged alpha has to return the colour
        // without computing.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ColourUnderNewAlpha(colour, 0.5f, 0.5f)),
                  std::bit_cast<std::uint32_t>(colour));
    }
    EXPECT_TRUE(std::isnan(ColourUnderNewAlpha(nan, 0.5f, 0.25f)));
    // The ratio is 0 / 0.5 = 0, and infinity times 0 is NaN, so a new alpha of 0 does not turn
    // every colour into 0.
    EXPECT_TRUE(std::isnan(ColourUnderNewAlpha(inf, 0.5f, 0.0f)));
}

TEST(PremultipliedColour, ColourAtMostAlphaStaysAtMostTheNewAlpha) {
    // The ratio and the product each round: without the bound some would end an ulp
    // above the new alpha.
    std::uint32_t state = 1;
    // A linear congruential generator whose unsigned state wraps modulo 2^32. The fixed seed gives
    // the same sequence on each run, so a failure can be repeated.
    const auto next = [&] {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float's significand exactly, so the result lies in [0, 1) and
        // cannot round up to 1.
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 200000; ++i) {
        // The small addend keeps alpha above 0 even when the draw is 0; at alpha 0 the colour is
        // kept as it is and could exceed the new alpha.
        const float alpha = next() + 1e-7f, newAlpha = next();
        // A factor below 1 keeps colour at or below alpha, which is the precondition of the bound
        // tested here.
        const float colour = alpha * next();
        EXPECT_LE(ColourUnderNewAlpha(colour, alpha, newAlpha), newAlpha);
    }
}

TEST(PremultipliedColour, RowsGiveTheRuleForEveryByteAtBothAlphaPositions) {
    for (const int alphaByte : {0, 3}) {
        for (unsigned alpha = 0; alpha < 256; ++alpha) {
            // One row holds every colour under every new alpha.
            std::vector<std::uint8_t> row(256 * 256 * 4), before(256 * 256, std::uint8_t(alpha));
            for (unsigned now = 0; now < 256; ++now)
                for (unsigned colour = 0; colour < 256; ++colour) {
                    // The pixel index encodes the case: new alpha 2 with colour 5 is pixel 2 x 256
                    // + 5 = 517, at byte 2068.
                    std::uint8_t* p = &row[(now * 256 + colour) * 4];
                    for (int b = 0; b < 4; ++b)
                        p[b] = std::uint8_t(b == alphaByte ? now : colour);
                }
            // The row already carries the new alpha, and the old one comes from the separate array
            // with one byte per pixel. The result replaces the colours in place.
            ScaleColourWithAlpha(row.data(), alphaByte, before.data(), 1, 256 * 256);
            for (unsigned now = 0; now < 256; ++now)
                for (unsigned colour = 0; colour < 256; ++colour) {
                    const std::uint8_t* p = &row[(now * 256 + colour) * 4];
                    const std::uint8_t want = ColourUnderNewAlpha(
                        std::uint8_t(colour), std::uint8_t(alpha), std::uint8_t(now));
                    // The alpha byte must come back untouched. ASSERT stops at the first mismatch,
                    // which keeps a broken division from printing millions of failures.
                    for (int b = 0; b < 4; ++b)
                        ASSERT_EQ(p[b], b == alphaByte ? now : want)
                            << "colour " << colour << " alpha " << alpha << " to " << now;
                }
        }
    }
}

} // namespace
} // namespace speklor
