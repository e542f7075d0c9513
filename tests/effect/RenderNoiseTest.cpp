// The Render command's front as the dispatcher calls it: control values in, one kernel
// run or one host copy/fill out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>
#include <xmmintrin.h>

#include "effect/EffectDispatch.h"
#include "effect/ParamIndex.h"
#include "effect/RenderNoise.h"
#include "render/ReferenceKernels.h"
#include "render/RenderFront.h"
#include "tests/effect/FakeHost.h"
#include "tests/effect/ParamList.h"
#include "tests/render/TestImage.h"
#include "tests/render/WorkedExamples.h"

namespace speklor {
namespace {

using test::FakeHost;
using test::ParamList;
using test::TestImage;

// Runs the same examples through both registrations. They pass the amount in different forms, yet
// the expected alphas are the same for the two.
TEST(RenderNoise, WorkedExamplesBothRegistrations) {
    for (const bool legacy : {true, false}) {
        for (const test::WorkedExample& e : test::WorkedExamples()) {
            const std::string name = std::string(e.name) + (legacy ? ", legacy" : ", current");
            TestImage source(e.width, e.height), output(e.width, e.height, 20, true);
            source.SetAlphas(e.alphas);
            // Fills the output with a value unrelated to the source, so a pixel the kernel skipped
            // shows up as wrong alpha or colour.
            output.FillPixels(0x5C);
            ParamList params;
            params.Input(source.image()).Noise(e.noiseType).Amount(legacy, e.percent);
            params.AlphaMode(e.alphaMode).Overflow(e.overflowMode).Angle(e.angle);
            FakeHost host;
            EXPECT_EQ(RenderNoise(host.in(), params.get(), legacy, &output.image()), kNoError)
                << name;
            EXPECT_EQ(output.Alphas(), e.expected) << name;
            EXPECT_EQ(output.Colours(), source.Colours()) << name;
            // -1 means that no guard byte was touched, so the kernel stayed inside the image's
            // pixels.
            EXPECT_EQ(output.FirstWrittenGuard(), -1) << name;
            EXPECT_EQ(host.calls().copies + host.calls().fills, 0) << name;
        }
    }
}

// Covers 2 registrations, 8 noise types, 6 alpha modes, 2 amounts and 2 host results, 384 cases in
// total. The ranges go past the valid values on purpose: without an amount the noise type does not
// matter, and the alpha mode only decides between copy and fill.
TEST(RenderNoise, ZeroAmountCopiesOrFillsThroughTheHost) {
    for (const bool legacy : {true, false}) {
        for (std::int32_t type = -1; type <= 6; ++type) {
            for (std::int32_t alphaMode = 0; alphaMode <= 5; ++alphaMode) {
                // A negative amount takes the same route as zero.
                for (const double percent : {0.0, -100.0}) {
                    // The host's code must come back unchanged, so a failing copy or fill is
                    // reported as the result of the render.
                    for (const ErrorCode hostResult : {kNoError, ErrorCode{-1705}}) {
                        const std::string name = std::string(legacy ? "legacy" : "current") +
                                                 " type " + std::to_string(type) + " alpha mode " +
                                                 std::to_string(alphaMode) + " amount " +
                                                 std::to_string(percent);
                        // 4 by 3 pixels of 4 bytes make the 48 zero bytes expected after a fill.
                        TestImage source(4, 3), output(4, 3);
                        output.FillPixels(0x5C);
                        ParamList params;
                        params.Input(source.image())
                            .Noise(type)
                            .Amount(legacy, percent)
                            .AlphaMode(alphaMode);
                        params.Angle(123456).Overflow(2);
                        FakeHost host;
                        // The fake host still does its copy or fill when told to return an error,
                        // which is why the pixels are compared for both results.
                        host.calls().result = hostResult;
                        ASSERT_EQ(RenderNoise(host.in(), params.get(), legacy, &output.image()),
                                  hostResult)
                            << name;
                        // Only Scale clears the output. The other modes copy, including 0 and 5 at
                        // the ends of the range.
                        const bool fill = alphaMode == kAlphaScale;
                        EXPECT_EQ(host.calls().fills, fill ? 1 : 0) << name;
                        EXPECT_EQ(host.calls().copies, fill ? 0 : 1) << name;
                        EXPECT_TRUE(host.calls().argumentsAsExpected) << name;
                        EXPECT_EQ(host.calls().destination, &output.image()) << name;
                        if (!fill) {
                            // The source must be the layer inside parameter 0 itself, compared by
                            // address, not a copy of its record.
                            EXPECT_EQ(host.calls().source, &params[0].u.layer) << name;
                        }
                        // Only the host wrote: a copy or a fill, no kernel on top.
                        EXPECT_EQ(output.Pixels(),
                                  fill ? std::vector<std::uint8_t>(48, 0) : source.Pixels())
                            << name;
                    }
                }
            }
        }
    }
}

TEST(RenderNoise, NoiseTypesWithoutAKernelLeaveTheOutput) {
    for (const bool legacy : {true, false}) {
        // 3 lies between the types that have a kernel (1, 2, 4 and 5), and the rest lie outside
        // them. The extremes would expose a table index or a subtraction made before the range
        // check.
        for (const std::int32_t type : {3, 0, -1, 6, 1000, INT32_MIN, INT32_MAX}) {
            TestImage source(4, 3), output(4, 3);
            output.FillPixels(0x5C);
            const std::vector<std::uint8_t> before = output.block();
            ParamList params;
            // The amount is 50 so that the host's copy or fill for a zero amount cannot be taken;
            // the type alone decides here.
            params.Input(source.image()).Noise(type).Amount(legacy, 50.0);
            FakeHost host;
            EXPECT_EQ(RenderNoise(host.in(), params.get(), legacy, &output.image()), kNoError)
                << type;
            EXPECT_EQ(output.block(), before) << type;
            EXPECT_EQ(host.calls().copies + host.calls().fills, 0) << type;
        }
    }
}

TEST(RenderNoise, TinyAmountsTakeTheNoisePath) {
    // Legacy 1 is 1/65536; a current 1e-37 % is a float denormal. Both render (no host
    // call): the first moves an alpha by at most one level, the second by none.
    for (auto [legacy, percent] : {std::pair{true, 100.0 / 65536.0}, std::pair{false, 1e-37}}) {
        for (std::int32_t type : {1, 2, 4, 5}) {
            const std::string name =
                std::string(legacy ? "legacy" : "current") + " type " + std::to_string(type);
            TestImage source(8, 2), output(8, 2);
            source.SetAlphas({0, 1, 2, 127, 128, 253, 254, 255});
            ParamList params;
            params.Input(source.image()).Noise(type).Amount(legacy, percent).AlphaMode(kAlphaClamp);
            FakeHost host;
            EXPECT_EQ(RenderNoise(host.in(), params.get(), legacy, &output.image()), kNoError);
            EXPECT_EQ(host.calls().copies + host.calls().fills, 0) << name;
            EXPECT_EQ(output.Colours(), source.Colours()) << name;
            const std::vector<std::uint8_t> in = source.Alphas(), out = output.Alphas();
            for (std::size_t n = 0; n < in.size(); ++n) {
                if (legacy) {
                    // The alpha may stay or drop by one, not rise. Both sides are promoted to int,
                    // so 255 + 1 is 256 and an output that wrapped from 0 to 255 is not accepted.
                    EXPECT_TRUE(out[n] == in[n] || out[n] + 1 == in[n]) << name << " pixel " << n;
                } else {
                    EXPECT_EQ(out[n], in[n]) << name << " pixel " << n;
                }
            }
        }
    }
}

// A Render without the records it reads is not carried out: no host call, nothing
// written, and 0 as for a command without a handler.
TEST(RenderNoise, MissingRecordsAreNotRendered) {
    TestImage source(4, 2), output(4, 2);
    output.FillPixels(0x5C);
    const std::vector<std::uint8_t> untouched = output.Pixels();
    // The two negative values stand for things outside the list: -2 passes no parameter list and
    // -1 no output image. The others are the index of the entry to null.
    for (const std::int32_t missing :
         std::initializer_list<std::int32_t>{-2, -1, kParamInput, kParamNoise, kParamAmount,
                                             kParamSeedOrPhase, kParamCycleRevolutions}) {
        for (const bool legacy : {true, false}) {
            ParamList params;
            params.Input(source.image()).Noise(kUniformRandom).Amount(legacy, 50.0);
            // A copy of the pointer list, so that one entry can be nulled while the ParamList
            // stays intact.
            ParamDef* entries[kParamCount];
            for (std::int32_t n = 0; n < kParamCount; ++n)
                entries[n] = params.get()[n];
            // For -2 and -1 the copy stays complete, so in the calls further down the null InData
            // or OutData is the only thing absent.
            if (missing >= 0)
                entries[missing] = nullptr;
            FakeHost host;
            InData in = *host.in();
            OutData out{};
            ParamDef** list = missing == -2 ? nullptr : entries;
            LayerImage* to = missing == -1 ? nullptr : &output.image();
            // Goes through the dispatcher with command 11, Render, because the checks for absent
            // records are tested at that entrance and not on RenderNoise alone.
            EXPECT_EQ(EffectDispatch(11, &in, &out, list, to, legacy, nullptr), kNoError)
                << missing;
            EXPECT_EQ(host.calls().copies + host.calls().fills, 0) << missing;
            EXPECT_EQ(output.Pixels(), untouched) << missing;
            // Without InData or OutData, the same.
            EXPECT_EQ(EffectDispatch(11, nullptr, &out, entries, &output.image(), legacy, nullptr),
                      kNoError);
            EXPECT_EQ(EffectDispatch(11, &in, nullptr, entries, &output.image(), legacy, nullptr),
                      kNoError);
        }
    }
    // The full list with a null output renders nothing; with an output it renders.
    ParamList params;
    params.Input(source.image()).Noise(kUniformRandom).CurrentAmount(50.0);
    FakeHost host;
    InData in = *host.in();
    OutData out{};
    EXPECT_EQ(EffectDispatch(11, &in, &out, params.get(), &output.image(), false, nullptr),
              kNoError);
    // The counterpart to the loop: the same image does change once the records are present, so the
    // unchanged pixels above mean that nothing was rendered.
    EXPECT_NE(output.Pixels(), untouched);
}

// Holds the renderer to two promises about MXCSR: the host's setting does not affect the pixels,
// and it is back in place on return. The helper renders the same input twice, once under the given
// setting and once under the test's own, and compares the bytes.
class HostFloatEnvironment : public ::testing::Test {
  protected:
    // Renders every noise type under `mxcsr` and under the default environment.
    void ExpectSameBytes(unsigned mxcsr, double percent, std::int32_t alphaMode,
                         std::int32_t angle = 1234567) {
        for (std::int32_t type : {1, 2, 4, 5}) {
            TestImage source(64, 16);
            // 37 is odd, so n * 37 modulo 256 runs through all 256 byte values in every 256
            // pixels; the 1024 pixels hold each value four times.
            for (std::int32_t n = 0; n < 64 * 16; ++n)
                source.Pixel(n % 64, n / 64)[0] = static_cast<std::uint8_t>(n * 37);
            TestImage hostile(64, 16), plain(64, 16);
            ParamList params;
            params.Input(source.image())
                .Noise(type)
                .CurrentAmount(percent)
                .AlphaMode(alphaMode)
                .Angle(angle);
            FakeHost host;

            // The altered setting covers only the render itself. The register is read straight
            // after the call and then restored, before gtest or the second render does any
            // arithmetic.
            const unsigned before = _mm_getcsr();
            _mm_setcsr(mxcsr);
            const ErrorCode result = RenderNoise(host.in(), params.get(), false, &hostile.image());
            const unsigned after = _mm_getcsr();
            _mm_setcsr(before);

            ASSERT_EQ(RenderNoise(host.in(), params.get(), false, &plain.image()), kNoError);
            EXPECT_EQ(result, kNoError);
            EXPECT_EQ(after, mxcsr) << "the host's environment is handed back";
            // Equal bytes are not enough for the 1e-37 % amount: its noise changes no alpha, so a
            // host copy taken by mistake would look identical. Only the call count tells the two
            // apart.
            EXPECT_EQ(host.calls().copies + host.calls().fills, 0) << "type " << type;
            EXPECT_EQ(hostile.Pixels(), plain.Pixels())
                << "type " << type << " mxcsr " << std::hex << mxcsr;
        }
    }
};

// Bits of MXCSR, combined below with its default 0x1F80, which masks the floating-point exceptions
// and rounds to nearest. Keeping the masks means that a denormal or inexact result does not trap.
constexpr unsigned kFlushToZero = 0x8000;
constexpr unsigned kDenormalsAreZero = 0x0040;
constexpr unsigned kRoundUp = 0x4000;
constexpr unsigned kRoundTowardZero = 0x6000;
// The angle whose static seed is 0x7FFFFFFF, the generator's upper fixed point.
constexpr std::int32_t kSeedAllOnes = 0x7FFFFFFF - 12356987 - 11796480;

TEST_F(HostFloatEnvironment, FlushToZeroAndDenormalsAreZero) {
    // 1e-37 % is a denormal amount: with denormals read as zero it would look like no
    // amount at all and go to the host's copy.
    ExpectSameBytes(0x1F80 | kFlushToZero | kDenormalsAreZero, 1e-37, kAlphaClamp);
    // An ordinary amount as well, since the two flags could also alter small intermediate values
    // inside a kernel.
    ExpectSameBytes(0x1F80 | kFlushToZero | kDenormalsAreZero, 37.5, kAlphaAdd);
}

TEST_F(HostFloatEnvironment, OtherRoundingModes) {
    // 0x2000 is rounding down, which completes the three modes other than to nearest.
    for (unsigned rounding : {kRoundUp, kRoundTowardZero, 0x2000u}) {
        for (std::int32_t mode : {kAlphaAdd, kAlphaClamp, kAlphaScale, kAlphaEdges}) {
            ExpectSameBytes(0x1F80 | rounding, 33.3, mode);
        }
        // The static seed 0x7FFFFFFF: every draw is 1 - 2^-30, which only rounds to
        // 1.0 to nearest; alpha 0 then becomes 255 in Add at 100 %, else 254.
        ExpectSameBytes(0x1F80 | rounding, 100.0, kAlphaAdd, kSeedAllOnes);
    }
}

TEST(HostFloatEnvironmentSetup, TheEnvironmentReallyChangesResults) {
    // Guards the tests above: without the front's reset the host's environment does
    // change the outcome, so equal bytes there mean the reset happened.
    NoiseSettings settings{};
    // Filled in directly on the kernel's 0 to 255 scale, where 255 stands for 100 %, because this
    // test bypasses the front that converts percentages.
    settings.amount = 255.0f;
    settings.alphaMode = kAlphaAdd;
    settings.overflowMode = kOverflowClip;
    settings.keySeed1 = 0x7FFFFFFF;
    TestImage source(4, 1), plain(4, 1), rounded(4, 1);
    source.SetAllAlphas(0);
    // The kernel is called directly, so nothing resets the environment and the result depends on
    // the caller's MXCSR.
    ASSERT_EQ(test::RunKernel(RenderUniformRandom, settings, source, plain), 0);
    NoiseControls controls{};
    controls.noiseType = kUniformRandom;
    // 1e-39 is below the smallest normal float, about 1.18e-38. The volatile read keeps the value
    // a run-time one.
    volatile float denormal = 1e-39f;
    controls.amount = denormal;

    const unsigned before = _mm_getcsr();
    // Rounding toward zero turns a draw of 1 - 2^-30 into the largest float below 1, which is 1 -
    // 2^-24. Times 255 that stays just under 255 and ends as 254, where rounding to nearest gives
    // 1.0 and 255.
    _mm_setcsr(0x1F80 | kRoundTowardZero);
    test::RunKernel(RenderUniformRandom, settings, source, rounded);
    _mm_setcsr(0x1F80 | kDenormalsAreZero);
    // With denormals read as zero the amount compares as no amount, and no settings are made. The
    // answer is kept in a variable so that the check runs after the register is restored.
    const bool rendersUnderDaz = MakeNoiseSettings(controls).has_value();
    _mm_setcsr(before);

    EXPECT_EQ(plain.Alphas(), std::vector<std::uint8_t>(4, 255));
    EXPECT_EQ(rounded.Alphas(), std::vector<std::uint8_t>(4, 254));
    EXPECT_FALSE(rendersUnderDaz);
    // The same controls do give settings in the normal environment, so the empty result above came
    // from the flag and not from the other fields.
    EXPECT_TRUE(MakeNoiseSettings(controls).has_value());
}

} // namespace
} // namespace speklor
