// Premultiplied sources through the plug-in: alpha is the module's at every depth, and
// the colour is the source's scaled with the new alpha (controls/PremultipliedColour.h),
// never above it where it was at most the old alpha. Straight and opaque sources, and
// Keep on any source, pass their colour through as the plug-in always has. Each frame
// holds the per-pixel cases that matter (alpha to 0, alpha unchanged, alpha from 0,
// colour equal to and above alpha, halves at 8 bits), and the test counts that it met
// each.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "controls/DeepAlpha.h"
#include "controls/PremultipliedColour.h"
#include "tests/ofx/Reference.h"

namespace speklor::ofxtest {
namespace {

using namespace ofx;

constexpr OfxRectI kFrame{-3, 1, 61, 41};

template <class Channel> Channel FromLevel(std::uint8_t level) {
    if constexpr (sizeof(Channel) == 1)
        return level;
    else if constexpr (sizeof(Channel) == 2)
        return ShortFromLevel(level);
    else
        return FloatFromLevel(level);
}

template <class Channel> std::uint8_t LevelOf(Channel alpha) {
    if constexpr (sizeof(Channel) == 1)
        return alpha;
    else
        return AlphaLevel(alpha);
}

template <class Channel> Channel Full() {
    if constexpr (std::is_same_v<Channel, float>)
        return 1.0f;
    else
        return std::numeric_limits<Channel>::max();
}

// Pixel i of a premultiplied frame: alphas on the 8-bit levels (so that an unchanged
// level is an unchanged alpha at every depth) and between them, 0 and full among them;
// colour up to alpha, equal to it, 0, and now and then above it.
template <class Channel> void MakePixel(std::size_t i, const std::uint8_t* random, Channel* p) {
    const std::uint8_t level = i % 11 == 0 ? 0 : i % 13 == 0 ? 255 : random[0];
    Channel alpha = FromLevel<Channel>(level);
    if constexpr (!std::is_same_v<Channel, std::uint8_t>) {
        if (i % 3 == 1 && level > 0 && level < 255)
            alpha = static_cast<Channel>(alpha - static_cast<Channel>(random[1] % 7 + 1) *
                                                     (std::is_same_v<Channel, float> ? 1e-4f : 1));
    }
    for (int c = 0; c < 3; ++c) {
        const double share = random[c + 1] / 255.0;
        Channel colour;
        if (i % 17 == 5)
            colour = alpha; // at alpha
        else if (i % 19 == 7)
            colour = Full<Channel>(); // above alpha
        else if constexpr (std::is_same_v<Channel, float>)
            colour = static_cast<float>(alpha * share);
        else
            colour = static_cast<Channel>(alpha * share);
        p[c] = colour;
    }
    p[3] = alpha;
}

struct Met {
    int toZero = 0, unchanged = 0, fromZero = 0, above = 0, halves = 0;
};

struct Run {
    const char* name;
    const char* premultiplication;
    int option; // of Premultiplied Colour: 0 Scale with Alpha, 1 Keep
    bool inPlace;
    int tile; // 0: the whole frame at once
    RowOrder order;
};

const Run kRuns[] = {
    {"premultiplied", kOfxImagePreMultiplied, 0, false, 0, RowOrder::BottomUp},
    {"premultiplied, top-down", kOfxImagePreMultiplied, 0, false, 0, RowOrder::TopDown},
    {"premultiplied, in place", kOfxImagePreMultiplied, 0, true, 0, RowOrder::BottomUp},
    {"premultiplied, in place, top-down", kOfxImagePreMultiplied, 0, true, 0, RowOrder::TopDown},
    {"premultiplied, tiles", kOfxImagePreMultiplied, 0, false, 7, RowOrder::BottomUp},
    {"premultiplied, kept", kOfxImagePreMultiplied, 1, false, 0, RowOrder::BottomUp},
    {"straight", kOfxImageUnPreMultiplied, 0, false, 0, RowOrder::BottomUp},
    {"opaque", kOfxImageOpaque, 0, false, 0, RowOrder::TopDown},
};

// Add with Clip takes some alphas to 0, leaves full ones full and transparent ones
// transparent, and moves the rest either way.
const OfxControls kControls{1, 60.0, 0, 0, 33.0, false, 1};

template <class Channel> void Check(Depth depth) {
    const OfxRectI f = kFrame;
    const int w = f.x2 - f.x1, h = f.y2 - f.y1;
    const std::size_t pixels = std::size_t(w) * h;
    const Rgba random = test::RandomRgba(pixels * 4, 31);
    std::vector<Channel> frame(pixels * 4);
    Rgba levels(pixels * 4, 0);
    for (std::size_t i = 0; i < pixels; ++i) {
        MakePixel(i, &random[i * 4], &frame[i * 4]);
        levels[i * 4 + 3] = LevelOf(frame[i * 4 + 3]);
    }
    const Rgba module = ModuleOutput(levels, w, h, kControls);

    for (const Run& run : kRuns) {
        SCOPED_TRACE(run.name);
        OfxRun r(depth, f, run.order);
        ASSERT_EQ(r.upStatus, kOfxStatOK);
        r.host.connectSource(r.source, run.premultiplication);
        if (run.inPlace)
            r.host.connectOutput(r.source);
        SetParams(r.host, kControls);
        r.host.param("premultiplied_colour").keys = {{0.0, double(run.option)}};
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x)
                std::memcpy(r.source.pixel(f.x1 + x, f.y2 - 1 - row),
                            &frame[(std::size_t(row) * w + x) * 4], 4 * sizeof(Channel));
        ASSERT_EQ(run.tile == 0 ? r.host.render(0.0, f)
                                : r.host.renderTiles(0.0, f, run.tile, run.tile - 2, 3),
                  kOfxStatOK);
        const TestImage& out = run.inPlace ? r.source : r.output;
        const bool scale =
            run.option == 0 && std::string(run.premultiplication) == kOfxImagePreMultiplied;
        Met met;
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(row) * w + x;
                const Channel* in = &frame[i * 4];
                Channel got[4];
                std::memcpy(got, out.pixel(f.x1 + x, f.y2 - 1 - row), sizeof got);
                const Channel alpha = FromLevel<Channel>(module[i * 4 + 3]);
                ASSERT_EQ(std::memcmp(&got[3], &alpha, sizeof alpha), 0) << "alpha at " << i;
                met.toZero += in[3] != 0 && alpha == 0;
                met.unchanged += in[3] == alpha;
                met.fromZero += in[3] == 0 && alpha != 0;
                for (int c = 0; c < 3; ++c) {
                    const Channel want = scale ? ColourUnderNewAlpha(in[c], in[3], alpha) : in[c];
                    ASSERT_EQ(std::memcmp(&got[c], &want, sizeof want), 0)
                        << "colour " << c << " at " << i << ": " << double(got[c]) << " for "
                        << double(want) << " (" << double(in[c]) << " under " << double(in[3])
                        << ", alpha now " << double(alpha) << ")";
                    if (scale && in[c] <= in[3]) {
                        ASSERT_LE(got[c], alpha) << "colour above alpha at " << i;
                    }
                    met.above += in[c] > in[3] && alpha != in[3];
                    if constexpr (sizeof(Channel) == 1)
                        met.halves += in[3] != 0 && (2u * in[c] * alpha) % (2u * in[3]) == in[3];
                }
            }
        EXPECT_GT(met.toZero, 0);
        EXPECT_GT(met.unchanged, 0);
        EXPECT_GT(met.fromZero, 0);
        EXPECT_GT(met.above, 0);
        if constexpr (sizeof(Channel) == 1) {
            EXPECT_GT(met.halves, 0);
        }
        EXPECT_EQ(r.host.memoryBlocksHeld(), 0);
    }
}

TEST(OfxPremultipliedPixels, EightBit) {
    Check<std::uint8_t>(Depth::Byte);
}
TEST(OfxPremultipliedPixels, SixteenBit) {
    Check<std::uint16_t>(Depth::Short);
}
TEST(OfxPremultipliedPixels, Float) {
    Check<float>(Depth::Float);
}

} // namespace
} // namespace speklor::ofxtest
