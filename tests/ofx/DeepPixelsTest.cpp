// 16-bit and float frames: colour passes through by its bits, alpha is clamped to
// 0 to 1 (NaN as 0), taken to the nearest 8-bit level, given the module's rule, and
// written back as level / 255 or level x 257.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "controls/DeepAlpha.h"
#include "tests/ofx/Reference.h"

namespace speklor::ofxtest {
namespace {

using namespace ofx;

// One level spans 257 steps of 16 bits, since 65535 / 255 = 257. 128 / 257 is just under a half
// and goes down to 0, and 129 / 257 is just over and goes up to 1; 257 is odd, so no 16-bit value
// falls exactly between two levels.
TEST(OfxDeepAlpha, LevelsAreTheNearest) {
    EXPECT_EQ(AlphaLevel(std::uint16_t{0}), 0);
    EXPECT_EQ(AlphaLevel(std::uint16_t{128}), 0);
    EXPECT_EQ(AlphaLevel(std::uint16_t{129}), 1);
    EXPECT_EQ(AlphaLevel(std::uint16_t{257}), 1);
    EXPECT_EQ(AlphaLevel(std::uint16_t{65535}), 255);
    // Widening a level and narrowing it again must give the same level for all 256, or alpha would
    // drift each time a frame passed through.
    for (int level = 0; level < 256; ++level) {
        EXPECT_EQ(AlphaLevel(ShortFromLevel(std::uint8_t(level))), level);
        EXPECT_EQ(AlphaLevel(FloatFromLevel(std::uint8_t(level))), level);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The last four cases sit around the rounding points: half a level goes up to 1, 0.49 of one
    // goes down to 0, and 254.49 and 254.51 part into 254 and 255.
    const struct {
        float alpha;
        int level;
    } cases[] = {{nan, 0},
                 {-nan, 0},
                 {-1.0f, 0},
                 {-inf, 0},
                 {2.0f, 255},
                 {inf, 255},
                 {0.5f / 255, 1},
                 {0.49f / 255, 0},
                 {254.51f / 255, 255},
                 {254.49f / 255, 254}};
    for (const auto& c : cases)
        EXPECT_EQ(AlphaLevel(c.alpha), c.level) << c.alpha;
}

// A deep frame of random bits: floats of every class (NaN payloads, infinities,
// negatives, denormals) in colour, and alphas around and beyond 0 to 1.
template <class Channel>
std::vector<Channel> RandomChannels(std::size_t pixels, std::uint64_t seed) {
    const Rgba bytes = test::RandomRgba(pixels * 4 * sizeof(Channel), seed);
    std::vector<Channel> channels(pixels * 4);
    std::memcpy(channels.data(), bytes.data(), bytes.size());
    if constexpr (std::is_same_v<Channel, float>) {
        const float specials[] = {
            std::numeric_limits<float>::quiet_NaN(), -0.0f, -0.25f, 1.0f, 1.5f,
            std::numeric_limits<float>::infinity(),  0.0f,  0.999f};
        // Only float alphas are replaced; 16-bit ones keep their random bits, as every value is
        // valid there. Each third pixel takes a special, and as 3 and 8 share no factor, any 24
        // pixels in a row meet all eight. The other pixels get 0.001 to 1.001, so the top of that
        // range lies slightly above 1.
        for (std::size_t i = 0; i < pixels; ++i) {
            float& alpha = channels[i * 4 + 3];
            alpha = i % 3 == 0 ? specials[i % 8]
                               : static_cast<float>(bytes[i * 4] % 256) / 255.0f + 0.001f;
        }
    }
    return channels;
}

// Renders one deep frame under each set of controls and compares it with an 8-bit reference. The
// alphas are narrowed to levels, ModuleOutput works on those, and its alpha is widened again to
// give the exact bits wanted. Channel must be the type that depth stands for, because pixels are
// copied by sizeof(Channel).
template <class Channel> void Check(Depth depth, RowOrder order) {
    const OfxRectI f{-4, 2, 29, 19};
    const int w = f.x2 - f.x1, h = f.y2 - f.y1;
    const std::vector<Channel> frame = RandomChannels<Channel>(std::size_t(w) * h, 21);
    // The first two sets make noise; the last two have a zero Amount, one with Add, which must
    // copy the frame, and one with Scale, which must clear it.
    const OfxControls controlsList[] = {
        {3, 60.0, 1, 1, 17.0, true, 2},
        {0, 100.0, 3, 0, 0.0, false, 1},
        {1, 0.0, 0, 1, 0.0, false, 1},
        {2, 0.0, 2, 1, 0.0, false, 1},
    };
    for (const OfxControls& controls : controlsList) {
        OfxRun run(depth, f, order, 8);
        ASSERT_EQ(run.upStatus, kOfxStatOK);
        // Colour is left at zero in the reference input, because only the alpha of the module's
        // output is read back below.
        Rgba levels(std::size_t(w) * h * 4, 0);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const Channel* p = &frame[(std::size_t(r) * w + c) * 4];
                // The frame vector runs from the top row down while y grows upwards, so row 0 goes
                // to y = 18 and row 16 to y = 2.
                std::memcpy(run.source.pixel(f.x1 + c, f.y2 - 1 - r), p, 4 * sizeof(Channel));
                levels[(std::size_t(r) * w + c) * 4 + 3] = AlphaLevel(p[3]);
            }
        SetParams(run.host, controls);
        ASSERT_EQ(run.host.render(0.0, f), kOfxStatOK);
        const Rgba expected = ModuleOutput(levels, w, h, controls);
        const bool zero = controls.amountPercent == 0.0;
        const bool scale = controls.originalAlpha == 2;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const std::uint8_t* in =
                    reinterpret_cast<const std::uint8_t*>(&frame[(std::size_t(r) * w + c) * 4]);
                const std::uint8_t* out = run.output.pixel(f.x1 + c, f.y2 - 1 - r);
                Channel alpha;
                std::memcpy(&alpha, out + 3 * sizeof(Channel), sizeof alpha);
                // A zero Amount with Scale clears the colour as well, so this case has to leave
                // the loop before the colour comparison.
                if (zero && scale) {
                    for (std::size_t b = 0; b < 4 * sizeof(Channel); ++b)
                        ASSERT_EQ(out[b], 0);
                    continue;
                }
                // The bits are compared, not the values: a NaN never equals itself, and -0 equals
                // 0 although their bits differ.
                ASSERT_EQ(std::memcmp(in, out, 3 * sizeof(Channel)), 0)
                    << "colour at " << c << "," << r;
                if (zero) {
                    // With a zero Amount the alpha is not taken through the levels either, so a
                    // NaN, 1.5 or 0.999 must come back with the bits it went in with.
                    ASSERT_EQ(std::memcmp(in + 3 * sizeof(Channel), out + 3 * sizeof(Channel),
                                          sizeof(Channel)),
                              0);
                    continue;
                }
                const std::uint8_t level = expected[(std::size_t(r) * w + c) * 4 + 3];
                Channel want;
                if constexpr (sizeof(Channel) == 2)
                    want = ShortFromLevel(level);
                else
                    want = FloatFromLevel(level);
                ASSERT_EQ(std::memcmp(&alpha, &want, sizeof alpha), 0)
                    << "alpha at " << c << "," << r;
            }
        // Checked after each render, while the instance is still alive, so memory kept from one
        // render to the next counts as a failure.
        EXPECT_EQ(run.host.memoryBlocksHeld(), 0);
    }
}

// Each depth in both row orders: the colour passes through bit for bit, alpha is the
// module's at the nearest level, and a zero Amount copies (or clears, with Scale).
struct DeepCase {
    const char* name;
    Depth depth;
    RowOrder order;
    void (*check)(Depth, RowOrder);
};

constexpr DeepCase kDeepCases[] = {
    {"SixteenBitBottomUp", Depth::Short, RowOrder::BottomUp, Check<std::uint16_t>},
    {"SixteenBitTopDown", Depth::Short, RowOrder::TopDown, Check<std::uint16_t>},
    {"FloatBottomUp", Depth::Float, RowOrder::BottomUp, Check<float>},
    {"FloatTopDown", Depth::Float, RowOrder::TopDown, Check<float>},
};

class OfxDeepPixels : public ::testing::TestWithParam<DeepCase> {};

TEST_P(OfxDeepPixels, ColourPassesThroughAndAlphaIsTheModules) {
    GetParam().check(GetParam().depth, GetParam().order);
}

// The generator turns each case's name into the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, OfxDeepPixels, ::testing::ValuesIn(kDeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace speklor::ofxtest
