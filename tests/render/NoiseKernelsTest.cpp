// The four reference kernels, driven directly with NoiseSettings records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/AnimatedNoise.h"
#include "render/InstructionSets.h"
#include "render/ReferenceKernels.h"
#include "render/RenderFront.h"
#include "render/StaticNoise.h"
#include "tests/render/TestImage.h"
#include "tests/render/WorkedExamples.h"

namespace speklor {
namespace {

using test::TestImage;

struct NamedKernel {
    const char* name;
    NoiseKernel kernel;
};

constexpr NamedKernel kAllKernels[] = {
    {"UniformRandom", RenderUniformRandom},
    {"SquaredRandom", RenderSquaredRandom},
    {"UniformAnimation", RenderUniformAnimation},
    {"SquaredAnimation", RenderSquaredAnimation},
};

NoiseSettings Settings(float amount, std::int32_t alphaMode, std::int32_t overflowMode,
                       std::uint32_t keySeed1) {
    NoiseSettings s{};
    s.amount = amount;
    s.alphaMode = alphaMode;
    s.overflowMode = overflowMode;
    s.keySeed1 = keySeed1;
    s.offsetSeed = kOffsetSeed;
    return s;
}

// The record the front makes for 45 degrees, cycling off, 50 %, Add, Clip.
NoiseSettings AnimationExample() {
    NoiseSettings s = Settings(127.5f, kAlphaAdd, kOverflowClip, 11796480);
    s.keySeed0 = 5898240;
    s.keySeed2 = 17694720;
    s.keySeed3 = 23592960;
    s.phaseFraction = 0.5f;
    return s;
}

// Renders `settings` from a copy of `source` into a fresh output of the same size.
std::vector<std::uint8_t> RenderAlphas(NoiseKernel kernel, const NoiseSettings& settings,
                                       TestImage& source, TestImage& output) {
    EXPECT_EQ(test::RunKernel(kernel, settings, source, output), 0);
    return output.Alphas();
}

TEST(StaticNoise, DrawsAndSquaredProducts) {
    StaticNoise<false> uniform(Settings(0, 0, 0, 24153467));
    EXPECT_EQ(uniform.Next(), -0.129978403f);
    EXPECT_EQ(uniform.Next(), 0.00401777029f);
    EXPECT_EQ(uniform.Next(), -0.28359744f);

    StaticNoise<true> squared(Settings(0, 0, 0, 24153467));
    // The second draw times the first, one rounding; the listed value has six digits.
    const float first = squared.Next();
    EXPECT_EQ(first, 0.00401777029f * -0.129978403f);
    EXPECT_NEAR(first, -0.000522223, 5e-10);
    EXPECT_EQ(squared.Next(), -0.167861864f);
}

// The worked examples on the reference kernels, with the record the front makes for
// them, in every shape of the same pixels: the streams run on across row ends.
TEST(Kernels, WorkedExamplesInEveryShape) {
    for (const test::WorkedExample& e : test::WorkedExamples()) {
        const NoiseSettings settings = *MakeNoiseSettings(test::ControlsOf(e));
        const NoiseKernel kernel = KernelFor(*InstructionSets()[0], e.noiseType);
        const std::int32_t pixels = e.width * e.height;
        for (std::int32_t width = 1; width <= pixels; ++width) {
            if (pixels % width != 0)
                continue;
            const std::string name = std::string(e.name) + ", " + std::to_string(width) + "x" +
                                     std::to_string(pixels / width);
            TestImage source(width, pixels / width), output(width, pixels / width);
            source.SetAlphas(e.alphas);
            output.FillPixels(0x5C);
            EXPECT_EQ(RenderAlphas(kernel, settings, source, output), e.expected) << name;
            EXPECT_EQ(output.Colours(), source.Colours()) << name;
            EXPECT_EQ(output.FirstWrittenGuard(), -1) << name;
        }
    }
}

TEST(StaticKernels, StreamRunsOnAcrossRows) {
    // Same settings, widths 3 and 5: the first row agrees as far as both reach, and the
    // second row of the wider image carries on from draw 6, not draw 1.
    const NoiseSettings settings = Settings(255.0f, kAlphaAdd, kOverflowWrap, 24153467);
    for (const NamedKernel& k : {kAllKernels[0], kAllKernels[1]}) {
        TestImage source3(3, 2), output3(3, 2), source5(5, 2), output5(5, 2), wide(8, 1),
            wideOut(8, 1);
        const std::vector<std::uint8_t> narrow = RenderAlphas(k.kernel, settings, source3, output3);
        const std::vector<std::uint8_t> broad = RenderAlphas(k.kernel, settings, source5, output5);
        const std::vector<std::uint8_t> row = RenderAlphas(k.kernel, settings, wide, wideOut);
        EXPECT_EQ(std::vector<std::uint8_t>(narrow.begin(), narrow.begin() + 3),
                  std::vector<std::uint8_t>(broad.begin(), broad.begin() + 3))
            << k.name;
        EXPECT_EQ(std::vector<std::uint8_t>(broad.begin() + 5, broad.begin() + 8),
                  std::vector<std::uint8_t>(row.begin() + 5, row.begin() + 8))
            << k.name;
        EXPECT_NE(std::vector<std::uint8_t>(narrow.begin() + 3, narrow.end()),
                  std::vector<std::uint8_t>(broad.begin() + 5, broad.begin() + 8))
            << k.name;
    }
}

TEST(AnimatedNoise, WorkedExampleNoise) {
    const float uniform[] = {0.714304447f, -0.837940931f,  -0.361385047f,
                             -0.50661844f, 0.00860148668f, -0.0420100018f};
    const float squared[] = {-0.589440823f,  0.0858286619f, 0.0619730987f,
                             -0.0528087988f, 0.0980482399f, -0.28556788f};
    AnimatedNoise<false> u(AnimationExample());
    AnimatedNoise<true> s(AnimationExample());
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(u.Next(), uniform[n]) << "pixel " << n;
        EXPECT_EQ(s.Next(), squared[n]) << "pixel " << n;
    }
}

TEST(AnimatedNoise, ExactKeyframePositions) {
    // With every offset draw pinned (offset seed 0 always draws -1.0), t = phaseFraction - 1.
    // phaseFraction 1.0 puts t at exactly 0: the middle case with u = 0 gives the
    // keyframe-k value itself. phaseFraction 2.0 puts t at exactly 1: middle, u = 1.
    NoiseSettings settings = AnimationExample();
    settings.offsetSeed = 0;
    const float keyframe1 = StaticNoise<false>(settings).Next(); // first draw of keySeed1
    NoiseSettings atKey2 = settings;
    atKey2.keySeed1 = settings.keySeed2;
    const float keyframe2 = StaticNoise<false>(atKey2).Next();

    settings.phaseFraction = 1.0f;
    EXPECT_EQ(AnimatedNoise<false>(settings).Next(), keyframe1);
    settings.phaseFraction = 2.0f;
    EXPECT_EQ(AnimatedNoise<false>(settings).Next(), keyframe2);
}

TEST(Kernels, ColourBytesAlwaysEqualTheSource) {
    const NoiseSettings base = AnimationExample();
    for (const NamedKernel& k : kAllKernels) {
        for (std::int32_t alphaMode = 0; alphaMode <= 5; ++alphaMode) {
            for (std::int32_t overflowMode = 0; overflowMode <= 4; ++overflowMode) {
                NoiseSettings settings = base;
                settings.alphaMode = alphaMode;
                settings.overflowMode = overflowMode;
                TestImage source(7, 3), output(7, 3);
                output.FillPixels(0x5C);
                ASSERT_EQ(test::RunKernel(k.kernel, settings, source, output), 0);
                EXPECT_EQ(output.Colours(), source.Colours())
                    << k.name << " alphaMode " << alphaMode << " overflowMode " << overflowMode;
            }
        }
    }
}

TEST(Kernels, ModesWithoutAMeaningKeepTheSourceAlpha) {
    struct Case {
        const char* name;
        std::int32_t alphaMode;
        std::int32_t overflowMode;
    };
    const Case cases[] = {
        {"overflow 0", kAlphaAdd, 0},           {"overflow 4", kAlphaAdd, 4},
        {"overflow -1", kAlphaScale, -1},       {"alpha mode 0", 0, kOverflowClip},
        {"alpha mode 5", 5, kOverflowWrapBack}, {"alpha mode -7", -7, kOverflowWrap},
    };
    for (const NamedKernel& k : kAllKernels) {
        for (const Case& c : cases) {
            NoiseSettings settings = AnimationExample();
            settings.alphaMode = c.alphaMode;
            settings.overflowMode = c.overflowMode;
            TestImage source(9, 2), output(9, 2);
            source.SetAlphas({0, 1, 127, 128, 200, 254, 255, 3, 77});
            output.FillPixels(0x5C);
            ASSERT_EQ(test::RunKernel(k.kernel, settings, source, output), 0);
            EXPECT_EQ(output.Pixels(), source.Pixels()) << k.name << " " << c.name;
        }
    }
}

TEST(Kernels, WriteOnlyThePixels) {
    // Padding between rows and a bottom-up image: guard bytes stay, and a bottom-up
    // output gets the same pixels as a top-down one.
    const NoiseSettings settings = AnimationExample();
    for (const NamedKernel& k : kAllKernels) {
        TestImage source(5, 4, 8), topDown(5, 4, 12), sourceUp(5, 4, 4, true),
            bottomUp(5, 4, 20, true);
        ASSERT_EQ(test::RunKernel(k.kernel, settings, source, topDown), 0);
        ASSERT_EQ(test::RunKernel(k.kernel, settings, sourceUp, bottomUp), 0);
        EXPECT_EQ(topDown.FirstWrittenGuard(), -1) << k.name;
        EXPECT_EQ(bottomUp.FirstWrittenGuard(), -1) << k.name;
        EXPECT_EQ(bottomUp.Pixels(), topDown.Pixels()) << k.name;
        EXPECT_EQ(sourceUp.Pixels(), source.Pixels()) << k.name;
    }
}

TEST(Kernels, EmptyAndNegativeSizesWriteNothing) {
    const NoiseSettings settings = AnimationExample();
    for (const NamedKernel& k : kAllKernels) {
        for (auto [width, height] :
             {std::pair{0, 3}, std::pair{3, 0}, std::pair{-1, 2}, std::pair{2, -1}, std::pair{0, 0},
              std::pair{INT32_MIN, INT32_MIN}}) {
            TestImage source(3, 3), output(3, 3);
            output.FillPixels(0x5C);
            const std::vector<std::uint8_t> before = output.block();
            output.image().width = width;
            output.image().height = height;
            EXPECT_EQ(test::RunKernel(k.kernel, settings, source, output), 0);
            EXPECT_EQ(output.block(), before) << k.name << " " << width << "x" << height;
        }
    }
}

TEST(Kernels, SourceSmallerThanTheOutputReadsAsZero) {
    // The reference: a full-size source whose pixels outside the small one are zero.
    // Covered pixels keep their bytes; uncovered ones render from the zero pixel; the
    // streams run on as usual, so pixels after an uncovered stretch are unchanged too.
    struct Case {
        const char* name;
        std::int32_t sourceWidth;
        std::int32_t sourceHeight;
        bool nullData;
    };
    const Case cases[] = {
        {"narrower", 3, 4, false}, {"shorter", 6, 2, false},    {"both", 2, 1, false},
        {"empty", 0, 0, false},    {"negative", -5, -5, false}, {"no pixels", 6, 4, true},
    };
    NoiseSettings settings = AnimationExample();
    settings.alphaMode = kAlphaClamp; // leaves the zero pixel's alpha at 0
    for (const NamedKernel& k : kAllKernels) {
        for (const Case& c : cases) {
            TestImage full(6, 4);
            for (std::int32_t y = 0; y < 4; ++y)
                for (std::int32_t x = 0; x < 6; ++x)
                    if (c.nullData || x >= c.sourceWidth || y >= c.sourceHeight)
                        std::memset(full.Pixel(x, y), 0, 4);
            TestImage expected(6, 4), output(6, 4);
            ASSERT_EQ(test::RunKernel(k.kernel, settings, full, expected), 0);

            // Pixels beyond the small source's bounds hold guard-like bytes that must not leak.
            TestImage small(6, 4);
            small.FillPixels(0xEE);
            for (std::int32_t y = 0; y < 4; ++y)
                for (std::int32_t x = 0; x < 6; ++x)
                    if (!(x >= c.sourceWidth || y >= c.sourceHeight))
                        std::memcpy(small.Pixel(x, y), full.Pixel(x, y), 4);
            small.image().width = c.sourceWidth;
            small.image().height = c.sourceHeight;
            if (c.nullData)
                small.image().data = nullptr;
            ASSERT_EQ(test::RunKernel(k.kernel, settings, small, output), 0);
            EXPECT_EQ(output.Pixels(), expected.Pixels()) << k.name << " " << c.name;
            EXPECT_EQ(output.FirstWrittenGuard(), -1) << k.name << " " << c.name;
        }
    }
}

} // namespace
} // namespace speklor
