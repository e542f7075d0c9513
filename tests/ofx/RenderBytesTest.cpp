// 8-bit frames through the plug-in equal the module's output byte for byte, with
// alpha last and the rows as OpenFX stores them: whatever the rows' order in memory,
// wherever the bounds start, at any parameter values and at the render's time.
#include <gtest/gtest.h>

#include "tests/ofx/Reference.h"

namespace speklor::ofxtest {
namespace {

using namespace ofx;

struct Layout {
    const char* name;
    OfxRectI frame;
    RowOrder order;
    int padding;
};

void PrintTo(const Layout& layout, std::ostream* os) {
    *os << layout.name;
}

const Layout kLayouts[] = {
    {"BottomUp", {0, 0, 37, 23}, RowOrder::BottomUp, 0},
    {"TopDownNegativeRowBytes", {0, 0, 37, 23}, RowOrder::TopDown, 0},
    {"BoundsOffset", {-11, 7, 26, 30}, RowOrder::BottomUp, 12},
    {"NegativeBoundsTopDownPadded", {-40, -3, -3, 20}, RowOrder::TopDown, 20},
    {"OneRow", {5, 5, 70, 6}, RowOrder::BottomUp, 0},
    {"OneColumn", {5, 5, 6, 40}, RowOrder::TopDown, 4},
    {"WideBottomUpPaddedOffset", {-3, 2, 1200, 6}, RowOrder::BottomUp, 16},
};

// Every noise type, alpha mode and overflow mode, cycling, angles on and off the
// keyframes, and the zero Amount in both of its rules.
const OfxControls kControls[] = {
    {0, 50.0, 0, 0, 0.0, false, 1},  {1, 100.0, 1, 1, 12.5, false, 1},
    {2, 75.0, 2, 2, 45.0, false, 1}, {3, 250.0, 3, 1, 200.0, true, 3},
    {2, 33.3, 1, 0, -90.0, true, 1}, {3, 10000.0, 0, 2, 359.99, false, 1},
    {0, 0.0, 1, 1, 10.0, false, 1}, // zero Amount: a copy
    {2, 0.0, 2, 1, 10.0, false, 1}, // zero Amount with Scale: transparent black
};

class OfxRenderLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(OfxRenderLayouts, EqualTheModulesForEveryControl) {
    const Layout& layout = GetParam();
    const OfxRectI& f = layout.frame;
    const int w = f.x2 - f.x1, h = f.y2 - f.y1;
    const Rgba frame = test::RandomRgba(std::size_t(w) * h * 4, 7);
    int index = 0;
    for (const OfxControls& controls : kControls) {
        OfxRun run(Depth::Byte, f, layout.order, layout.padding);
        ASSERT_EQ(run.upStatus, kOfxStatOK);
        WriteFrame(run.source, f, frame);
        SetParams(run.host, controls);
        ASSERT_EQ(run.host.render(0.0, f), kOfxStatOK) << index;
        EXPECT_EQ(ReadFrame(run.output, f), ModuleOutput(frame, w, h, controls))
            << "controls " << index;
        ++index;
    }
}

INSTANTIATE_TEST_SUITE_P(, OfxRenderLayouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// A bottom-up frame far beyond the caches, which the core walks from its last row up,
// with and without padding and bounds at 0 or not.
TEST(OfxRenderBytes, ALargeBottomUpFrameEqualsTheModules) {
    const struct {
        OfxRectI frame;
        int padding;
    } cases[] = {{{0, 0, 3840, 1700}, 0}, {{-20, 9, 3820, 1709}, 32}};
    for (const auto& c : cases) {
        const OfxRectI& f = c.frame;
        const int w = f.x2 - f.x1, h = f.y2 - f.y1;
        const Rgba frame = test::RandomRgba(std::size_t(w) * h * 4, 29);
        for (const OfxControls& controls : {OfxControls{1, 70.0, 3, 1, 33.0, false, 1},
                                            OfxControls{3, 45.0, 0, 2, 250.0, true, 2}}) {
            OfxRun run(Depth::Byte, f, RowOrder::BottomUp, c.padding);
            ASSERT_EQ(run.upStatus, kOfxStatOK);
            WriteFrame(run.source, f, frame);
            SetParams(run.host, controls);
            ASSERT_EQ(run.host.render(0.0, f), kOfxStatOK);
            EXPECT_TRUE(ReadFrame(run.output, f) == ModuleOutput(frame, w, h, controls)) << f.x1;
        }
    }
}

// The whole frame as OpenFX stores it, bottom row first, is the module's output with
// its rows reversed.
TEST(OfxRenderBytes, StoredBottomUpAreTheModulesRowsReversed) {
    const OfxRectI f{0, 0, 9, 4};
    const Rgba frame = test::RandomRgba(9 * 4 * 4, 3);
    OfxRun run(Depth::Byte, f);
    ASSERT_EQ(run.upStatus, kOfxStatOK);
    WriteFrame(run.source, f, frame);
    const OfxControls controls{1, 80.0, 0, 1, 30.0, false, 1};
    SetParams(run.host, controls);
    ASSERT_EQ(run.host.render(0.0, f), kOfxStatOK);
    const Rgba expected = ModuleOutput(frame, 9, 4, controls);
    for (int row = 0; row < 4; ++row) {
        const std::uint8_t* stored = run.output.storage().data() + std::size_t(row) * 9 * 4;
        EXPECT_TRUE(
            std::equal(stored, stored + 9 * 4, expected.begin() + std::size_t(3 - row) * 9 * 4))
            << row;
    }
}

// Parameters are read at the render's time: an Angle keyframed from 0 to 360 over
// frames 0 to 10 with Cycle Noise on gives each frame the module's bytes at its angle,
// and frame 10 repeats frame 0 (the loop).
TEST(OfxRenderBytes, AnimatedParametersAreReadAtTheRendersTime) {
    const OfxRectI f{0, 0, 24, 10};
    const Rgba frame = test::RandomRgba(24 * 10 * 4, 11);
    OfxRun run(Depth::Byte, f);
    ASSERT_EQ(run.upStatus, kOfxStatOK);
    WriteFrame(run.source, f, frame);
    OfxControls controls{2, 60.0, 0, 1, 0.0, true, 1};
    SetParams(run.host, controls);
    run.host.param("angle").keys = {{0.0, 0.0}, {10.0, 360.0}};
    run.host.param("amount").keys = {{0.0, 60.0}, {4.0, 60.0}, {5.0, 90.0}, {6.0, 60.0}};
    Rgba first;
    for (double t : {0.0, 2.5, 4.0, 4.5, 7.0, 10.0}) {
        ASSERT_EQ(run.host.render(t, f), kOfxStatOK);
        OfxControls at = controls;
        at.angleDegrees = 36.0 * t;
        at.amountPercent =
            t > 4.0 && t < 5.0 ? 60.0 + 30.0 * (t - 4.0) : 60.0; // 4.5 is the only time between
        const Rgba got = ReadFrame(run.output, f);
        EXPECT_EQ(got, ModuleOutput(frame, 24, 10, at)) << "time " << t;
        if (t == 0.0)
            first = got;
        if (t == 10.0) {
            EXPECT_EQ(got, first);
        }
    }
}

// Below full scale the noise runs over the scaled frame: a half-scale render is the
// module's render of the half-size frame.
TEST(OfxRenderBytes, AProxyScaleRendersTheScaledFrame) {
    const OfxRectI half{0, 0, 20, 12};
    const Rgba frame = test::RandomRgba(20 * 12 * 4, 5);
    OfxRun run(Depth::Byte, half);
    ASSERT_EQ(run.upStatus, kOfxStatOK);
    run.host.connectSource(run.source, OfxRectD{0, 0, 40, 24});
    WriteFrame(run.source, half, frame);
    const OfxControls controls{0, 70.0, 3, 1, 5.0, false, 1};
    SetParams(run.host, controls);
    ASSERT_EQ(run.host.render(0.0, half, {0.5, 0.5}), kOfxStatOK);
    EXPECT_EQ(ReadFrame(run.output, half), ModuleOutput(frame, 20, 12, controls));
}

// A host forms the canonical region of definition from its pixels, the pixel aspect
// ratio and the scale, and the plug-in's way back to pixels may land a rounding error
// past the last one (340 x 64/45 x 45/64 = 340.00000000000006, as MLT hands a PAL
// 16:9 frame 340 pixels wide). The frame is still the host's pixels: a frame one
// pixel wider or taller has other noise in every row.
struct InexactRegion {
    const char* name;
    int width, height;         // the pixels rendered
    int fullWidth, fullHeight; // the frame's pixels at scale 1
    double par;                // along x
    double scale;              // width / fullWidth, as a host divides it
};

void PrintTo(const InexactRegion& region, std::ostream* os) {
    *os << region.name;
}

const InexactRegion kInexactRegions[] = {
    {"Par64Over45", 340, 6, 340, 6, 64.0 / 45.0, 1.0},
    {"Par12Over11", 15, 4, 15, 4, 12.0 / 11.0, 1.0},
    {"Par16Over15", 125, 3, 125, 3, 16.0 / 15.0, 1.0},
    {"ScaleSevenOfTwentyFive", 7, 7, 25, 25, 1.0, 7.0 / 25.0},
};

class OfxInexactRegions : public ::testing::TestWithParam<InexactRegion> {};

TEST_P(OfxInexactRegions, KeepTheHostsPixels) {
    const InexactRegion& r = GetParam();
    const OfxRectI f{0, 0, r.width, r.height};
    const Rgba frame = test::RandomRgba(std::size_t(r.width) * r.height * 4, 21);
    OfxRun run(Depth::Byte, f);
    ASSERT_EQ(run.upStatus, kOfxStatOK);
    run.host.connectSource(run.source, OfxRectD{0, 0, r.fullWidth * r.par, double(r.fullHeight)},
                           kOfxImageUnPreMultiplied, r.par);
    WriteFrame(run.source, f, frame);
    const OfxControls controls{1, 60.0, 3, 0, 30.0, false, 1};
    SetParams(run.host, controls);
    ASSERT_EQ(run.host.render(0.0, f, {r.scale, r.scale}), kOfxStatOK);
    EXPECT_EQ(ReadFrame(run.output, f), ModuleOutput(frame, r.width, r.height, controls));
}

INSTANTIATE_TEST_SUITE_P(Regions, OfxInexactRegions, ::testing::ValuesIn(kInexactRegions),
                         [](const auto& info) { return std::string(info.param.name); });

// The source image's own region of definition, in pixels, is the frame, whatever the
// clip's says: below full scale one host gives the clip's in the scaled frame's pixels
// (here 40x20 at scale 1/2, which read as canonical would make a 20x10 frame), and a
// host that gives an empty one is not heard.
TEST(OfxRenderBytes, TheSourceImagesOwnRegionIsTheFrame) {
    const OfxRectI f{0, 0, 40, 20};
    const Rgba frame = test::RandomRgba(40 * 20 * 4, 33);
    const OfxControls controls{3, 55.0, 2, 2, 75.0, true, 2};
    const struct {
        const char* what;
        OfxRectI imageRod;
        OfxRectD clipRod;
        double scale;
    } cases[] = {
        {"clip's in scaled pixels", f, {0, 0, 40, 20}, 0.5},
        {"clip's right, image's empty", {0, 0, 0, 0}, {0, 0, 80, 40}, 0.5},
    };
    for (const auto& c : cases) {
        OfxRun run(Depth::Byte, f);
        ASSERT_EQ(run.upStatus, kOfxStatOK);
        run.host.connectSource(run.source, c.clipRod);
        run.host.setSourceImageRegion(c.imageRod);
        WriteFrame(run.source, f, frame);
        SetParams(run.host, controls);
        ASSERT_EQ(run.host.render(0.0, f, {c.scale, c.scale}), kOfxStatOK) << c.what;
        EXPECT_TRUE(ReadFrame(run.output, f) == ModuleOutput(frame, 40, 20, controls)) << c.what;
    }
}

// A window reaching past the region of definition: the frame gets the module's
// bytes, the rest transparent black.
TEST(OfxRenderBytes, BeyondTheRegionOfDefinitionIsTransparentBlack) {
    const OfxRectI f{2, 3, 14, 9};
    const OfxRectI wide{0, 0, 16, 12};
    const Rgba frame = test::RandomRgba(12 * 6 * 4, 9);
    OfxRun run(Depth::Byte, wide);
    ASSERT_EQ(run.upStatus, kOfxStatOK);
    run.host.connectSource(run.source, OfxRectD{2, 3, 14, 9});
    WriteFrame(run.source, f, frame);
    const OfxControls controls{1, 40.0, 1, 1, 0.0, false, 1};
    SetParams(run.host, controls);
    ASSERT_EQ(run.host.render(0.0, wide), kOfxStatOK);
    EXPECT_EQ(ReadFrame(run.output, f), ModuleOutput(frame, 12, 6, controls));
    for (int y = wide.y1; y < wide.y2; ++y)
        for (int x = wide.x1; x < wide.x2; ++x) {
            if (x >= f.x1 && x < f.x2 && y >= f.y1 && y < f.y2)
                continue;
            const std::uint8_t* p = run.output.pixel(x, y);
            EXPECT_EQ(p[0] | p[1] | p[2] | p[3], 0) << x << "," << y;
        }
}

// A window that misses the region of definition altogether is transparent black.
TEST(OfxRenderBytes, AWindowOutsideTheRegionOfDefinitionIsTransparentBlack) {
    OfxRun run(Depth::Float, {0, 0, 20, 20});
    ASSERT_EQ(run.upStatus, kOfxStatOK);
    run.host.connectSource(run.source, OfxRectD{0, 0, 10, 10});
    SetParams(run.host, {});
    ASSERT_EQ(run.host.render(0.0, {12, 12, 20, 20}), kOfxStatOK);
    for (int y = 12; y < 20; ++y)
        for (int x = 12; x < 20; ++x)
            for (int b = 0; b < 16; ++b)
                ASSERT_EQ(run.output.pixel(x, y)[b], 0) << x << "," << y;
    EXPECT_EQ(run.output.pixel(11, 11)[0], 0xCD); // outside the window: untouched
}

} // namespace
} // namespace speklor::ofxtest
