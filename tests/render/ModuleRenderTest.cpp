// Render through the built module, loaded by the stand-in host and called through
// both entry points, with the host's own image copy and fill.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "render/InstructionSets.h"
#include "render/NoiseSettings.h"
#include "render/RenderNoiseImage.h"
#include "standin/Effect.h"
#include "standin/Host.h"
#include "standin/ImageServices.h"
#include "standin/ModuleLibrary.h"
#include "tests/effect/ParamList.h"
#include "tests/render/TestImage.h"
#include "tests/render/WorkedExamples.h"
#include "tests/support/AmountPercent.h"

namespace speklor {
namespace {

using standin::Registration;
using test::ParamList;
using test::TestImage;

constexpr auto kRender = static_cast<std::uint32_t>(HostCommand::Render);

// Every test runs once per registration, with a host, module and effect of its own. The two
// registrations take the amount in different forms, which is why tests pass legacy() along with
// each percentage.
class ModuleRender : public ::testing::TestWithParam<Registration> {
  protected:
    ModuleRender() : module_(SPEKLOR_MODULE_PATH), effect_(host_, module_, GetParam()) {}

    // The host's list has a place for every declared control.
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test renders with an
        // effect that was not set up.
        ASSERT_EQ(effect_.globalSetup().code, kNoError);
        ASSERT_EQ(effect_.paramsSetup().code, kNoError);
    }

    bool legacy() const { return GetParam() == Registration::Legacy; }

    // Sends Render with these control values, the source as the input layer and
    // `output` as the output image.
    ErrorCode Render(ParamList& params, TestImage& source, TestImage& output) {
        params.Input(source.image());
        std::unique_ptr<standin::CommandRecords> records = effect_.records(kRender);
        for (std::int32_t i = 0; i < kParamCount; ++i)
            records->paramRecords[i] = params[i];
        records->output = output.image();
        // Forgets the calls of set-up and of earlier renders, so that ImageCalls() and the call
        // counts in the tests cover this render alone.
        host_.clearCalls();
        return effect_.send(kRender, *records);
    }

    std::size_t ImageCalls() const {
        return host_.calls("copyImage").size() + host_.calls("fillImage").size();
    }

    // The order of these members matters: effect_ is built from the two above it and is destroyed
    // before them.
    standin::Host host_;
    standin::ModuleLibrary module_;
    standin::Effect effect_;
};

TEST_P(ModuleRender, WorkedExamples) {
    for (const test::WorkedExample& e : test::WorkedExamples()) {
        TestImage source(e.width, e.height), output(e.width, e.height, 8, true);
        source.SetAlphas(e.alphas);
        // A known fill, so that a pixel the render skips keeps 0x5C instead of passing by chance.
        output.FillPixels(0x5C);
        ParamList params;
        params.Noise(e.noiseType)
            .Amount(legacy(), e.percent)
            .AlphaMode(e.alphaMode)
            .Overflow(e.overflowMode);
        params.Angle(e.angle);
        EXPECT_EQ(Render(params, source, output), kNoError) << e.name;
        EXPECT_EQ(output.Alphas(), e.expected) << e.name;
        EXPECT_EQ(output.Colours(), source.Colours()) << e.name;
        EXPECT_EQ(output.FirstWrittenGuard(), -1) << e.name;
        // No host copy or fill may take part: the pixels have to come from the module's own
        // kernels.
        EXPECT_EQ(ImageCalls(), 0u) << e.name;
    }
}

TEST_P(ModuleRender, CyclingRepeatsAfterTheRevolutions) {
    // With 2 revolutions, 45 and 765 degrees are the same phase; without cycling they
    // are not.
    for (std::int32_t type : {4, 5}) {
        // Indexed by cycling off or on, then by the angle without or with two extra turns.
        std::vector<std::uint8_t> alphas[2][2];
        for (int cycle = 0; cycle < 2; ++cycle) {
            for (int turn = 0; turn < 2; ++turn) {
                TestImage source(16, 4), output(16, 4);
                ParamList params;
                params.Noise(type).Amount(legacy(), 50.0).Cycle(cycle).Revolutions(2);
                // Angles are in 1/65536 degree. The second turn adds 720 degrees, exactly the 2
                // revolutions set above, so it closes one whole cycle.
                params.Angle((45 + 720 * turn) * 65536);
                ASSERT_EQ(Render(params, source, output), kNoError);
                alphas[cycle][turn] = output.Alphas();
            }
        }
        EXPECT_EQ(alphas[1][0], alphas[1][1]) << "type " << type;
        EXPECT_NE(alphas[0][0], alphas[0][1]) << "type " << type;
        EXPECT_NE(alphas[0][0], alphas[1][0]) << "type " << type << ": cycling moves every seed";
    }
}

TEST_P(ModuleRender, ZeroAmountIsTheHostsCopyOrFill) {
    // The divider (3) and the unknown type 0 belong here as well: a zero amount is dealt with
    // before the noise type matters, so even these copy or fill.
    for (std::int32_t type : {1, 2, 3, 4, 5, 0}) {
        for (std::int32_t alphaMode : {1, 2, 3, 4}) {
            const std::string name =
                "type " + std::to_string(type) + " alpha mode " + std::to_string(alphaMode);
            TestImage source(5, 3), output(5, 3, 8);
            output.FillPixels(0x5C);
            ParamList params;
            params.Noise(type).Amount(legacy(), 0.0).AlphaMode(alphaMode).Angle(1000000);
            EXPECT_EQ(Render(params, source, output), kNoError) << name;
            // Scale multiplies the noise by the amount and the alpha, so a zero amount makes every
            // alpha 0 and the source is not needed. The other modes leave the alpha as it was,
            // which a plain copy achieves.
            const bool fill = alphaMode == kAlphaScale;
            EXPECT_EQ(host_.calls("fillImage").size(), fill ? 1u : 0u) << name;
            EXPECT_EQ(host_.calls("copyImage").size(), fill ? 0u : 1u) << name;
            // 60 bytes are 5 * 3 pixels of 4 channels.
            EXPECT_EQ(output.Pixels(),
                      fill ? std::vector<std::uint8_t>(60, standin::kDefaultFillColour[0])
                           : source.Pixels())
                << name;
            EXPECT_EQ(output.FirstWrittenGuard(), -1) << name;
        }
    }
}

TEST_P(ModuleRender, ZeroPathReturnsTheHostsRefusal) {
    // The stand-in host refuses to copy between images of different sizes.
    TestImage source(5, 3), output(4, 3);
    ParamList params;
    params.Noise(1).Amount(legacy(), 0.0).AlphaMode(kAlphaAdd);
    // The host's own error code must reach the caller unchanged, and the count below shows that
    // the copy was tried once, with no second attempt.
    EXPECT_EQ(Render(params, source, output), standin::kImageRejected);
    EXPECT_EQ(host_.calls("copyImage").size(), 1u);
}

TEST_P(ModuleRender, DividerAndUnknownTypesLeaveTheOutput) {
    for (std::int32_t type : {3, 0, 6, -1}) {
        TestImage source(5, 3), output(5, 3);
        output.FillPixels(0x5C);
        const std::vector<std::uint8_t> before = output.block();
        ParamList params;
        // The amount must not be zero here, or the render would take the copy or fill path even
        // for these types.
        params.Noise(type).Amount(legacy(), 100.0);
        EXPECT_EQ(Render(params, source, output), kNoError) << type;
        EXPECT_EQ(output.block(), before) << type;
        EXPECT_EQ(ImageCalls(), 0u) << type;
    }
}

TEST_P(ModuleRender, SourceSmallerThanTheOutputReadsAsZero) {
    // Whatever kernel the module picks: outside the source every pixel reads as zero,
    // and the covered pixels keep the bytes a full-size render gives them.
    for (std::int32_t type : {1, 2, 4, 5}) {
        // The sizes cut off both columns and rows, rows only, columns only, and finally the whole
        // source.
        for (auto [width, height] :
             {std::pair{13, 5}, std::pair{40, 2}, std::pair{3, 7}, std::pair{0, 0}}) {
            const std::string name = "type " + std::to_string(type) + " source " +
                                     std::to_string(width) + "x" + std::to_string(height);
            TestImage padded(40, 7), small(40, 7), expected(40, 7), output(40, 7);
            // Pixels beyond the declared size hold 0xEE, not zero, so a kernel that reads past the
            // edge gives different bytes from the padded render.
            small.FillPixels(0xEE);
            for (std::int32_t y = 0; y < 7; ++y) {
                for (std::int32_t x = 0; x < 40; ++x) {
                    if (x < width && y < height)
                        std::memcpy(small.Pixel(x, y), padded.Pixel(x, y), 4);
                    else
                        std::memset(padded.Pixel(x, y), 0, 4);
                }
            }
            // Only the declared size shrinks. The buffer and its row step stay those of a 40 x 7
            // image, so the covered pixels are still found at the same places.
            small.image().width = width;
            small.image().height = height;
            ParamList params;
            params.Noise(type)
                .Amount(legacy(), 75.0)
                .AlphaMode(kAlphaEdges)
                .Overflow(kOverflowWrapBack)
                .Angle(7777777);
            ASSERT_EQ(Render(params, padded, expected), kNoError) << name;
            ASSERT_EQ(Render(params, small, output), kNoError) << name;
            // Both renders go through the module with the same controls, so the only difference is
            // whether the zeros outside are stored in the source or supplied by the render.
            EXPECT_EQ(output.Pixels(), expected.Pixels()) << name;
        }
    }
}

// Whatever instruction set the module takes on this CPU (the test command runs this
// suite under emulated CPUs as well), its bytes are the plain kernels': every noise
// type and mode pair, on a frame wide enough for every set's full windows and
// remainders, with padded bottom-up rows.
TEST_P(ModuleRender, EveryModeGivesThePlainKernelsBytes) {
    // The first entry serves as the reference that the module's own choice of instruction set is
    // measured against.
    const InstructionSetInfo& reference = *InstructionSets()[0];
    for (std::int32_t type : {1, 2, 4, 5}) {
        for (std::int32_t alphaMode : {1, 2, 3, 4}) {
            for (std::int32_t overflow : {1, 2, 3}) {
                const std::string name = "type " + std::to_string(type) + " alpha " +
                                         std::to_string(alphaMode) + " overflow " +
                                         std::to_string(overflow);
                TestImage source(211, 5), output(211, 5, 36, true), expected(211, 5, 36, true);
                // 71 is odd, so any 256 consecutive pixels take every alpha value once; the 1055
                // pixels cover the full range at least four times.
                for (std::int32_t n = 0; n < 211 * 5; ++n)
                    source.Pixel(n % 211, n / 211)[0] = static_cast<std::uint8_t>(n * 71);
                ParamList params;
                params.Noise(type)
                    .Amount(legacy(), 62.5)
                    .AlphaMode(alphaMode)
                    .Overflow(overflow)
                    .Angle(-3333333);
                // Cycling is on for type 5 only, so the two animated types cover both the cycling
                // and the plain seeds.
                params.Cycle(type == 5).Revolutions(3);
                ASSERT_EQ(Render(params, source, output), kNoError) << name;

                // The same settings again, written by hand for the direct call; they must be kept
                // in step with the list above. For the legacy form, 40960 is 0.625 * 65536, the
                // same 62.5 percent.
                const NoiseControls controls{
                    type,      legacy() ? LegacyAmount(40960) : CurrentAmount(62.5),
                    alphaMode, overflow,
                    -3333333,  type == 5,
                    3};
                ASSERT_EQ(RenderNoiseImage(controls, source.source(), expected.view(), reference),
                          RenderOutcome::Rendered);
                // Compares the whole blocks, not just the pixels. That works because both images
                // were made with the same size, padding and row order.
                EXPECT_EQ(output.block(), expected.block()) << name;
            }
        }
    }
}

TEST_P(ModuleRender, DeclaredControlsDriveTheRender) {
    // The whole host sequence: set-up, the controls as declared, values set through them.
    ASSERT_TRUE(effect_.controls().complete());
    for (const test::WorkedExample& e : test::WorkedExamples()) {
        TestImage source(e.width, e.height), output(e.width, e.height);
        source.SetAlphas(e.alphas);
        effect_.setPopup(kParamNoise, e.noiseType);
        test::SetAmountPercent(effect_, e.percent);
        effect_.setPopup(kParamOriginalAlpha, e.alphaMode);
        effect_.setPopup(kParamOverflow, e.overflowMode);
        effect_.setAngle(kParamSeedOrPhase, e.angle);
        // One effect serves all the examples, so each pass sets every control it relies on instead
        // of counting on what the pass before left.
        effect_.setCheckbox(kParamCycleNoise, 0);
        EXPECT_EQ(effect_.render(source.image(), output.image()), kNoError) << e.name;
        EXPECT_EQ(output.Alphas(), e.expected) << e.name;
        EXPECT_EQ(output.Colours(), source.Colours()) << e.name;
    }
}

INSTANTIATE_TEST_SUITE_P(BothRegistrations, ModuleRender,
                         ::testing::Values(Registration::Legacy, Registration::Current),
                         [](const auto& info) {
                             // The text becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores, and it must differ for each
                             // value.
                             return info.param == Registration::Legacy ? "Legacy" : "Current";
                         });

} // namespace
} // namespace speklor
