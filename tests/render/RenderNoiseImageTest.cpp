// The render core's entry: the zero path is reported, not acted on; a type without a
// kernel writes nothing; alpha last gives the same noise as alpha first, on every
// instruction set this CPU runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "render/InstructionSets.h"
#include "render/RenderNoiseImage.h"
#include "tests/render/TestImage.h"
#include "tests/render/WorkedExamples.h"

namespace speklor {
namespace {

using test::TestImage;

// Calls RenderNoiseImage with whole control records and checks both the outcome and the output
// bytes. The amount is judged before the type, so even type 77 reports NothingToAdd when the
// amount is 0 or less; with a positive amount, a type without a kernel reports Rendered.
// Alpha-last frames then go through each supported instruction set and must give the worked
// examples' alphas.
TEST(RenderNoiseImage, NoAmountIsNothingToAddAndWritesNothing) {
    for (const std::int32_t type : {1, 2, 3, 4, 5, 0, 77}) {
        for (const float amount : {0.0f, -0.0f, -1.0f}) {
            for (const std::int32_t alphaMode : {kAlphaAdd, kAlphaScale}) {
                TestImage source(5, 2), output(5, 2);
                // The fill differs from a plain copy of the source too, so the test also shows
                // that the source is not copied through: on NothingToAdd the output is left to the
                // caller.
                output.FillPixels(0x5C);
                const NoiseControls controls{type, amount, alphaMode, kOverflowClip, 0, false, 1};
                EXPECT_EQ(RenderNoiseImage(controls, source.source(), output.view()),
                          RenderOutcome::NothingToAdd)
                    << type << " " << amount;
                EXPECT_EQ(output.Pixels(), std::vector<std::uint8_t>(5 * 2 * 4, 0x5C));
            }
        }
    }
}

TEST(RenderNoiseImage, TypesWithoutAKernelRenderNothing) {
    for (const std::int32_t type : {3, 0, 6, -1, INT32_MIN}) {
        TestImage source(5, 2), output(5, 2);
        output.FillPixels(0x5C);
        const NoiseControls controls{type, 0.5f, kAlphaAdd, kOverflowClip, 0, false, 1};
        // Rendered therefore does not promise that the output holds an image; here it still holds
        // what it held before the call.
        EXPECT_EQ(RenderNoiseImage(controls, source.source(), output.view()),
                  RenderOutcome::Rendered)
            << type;
        EXPECT_EQ(output.Pixels(), std::vector<std::uint8_t>(5 * 2 * 4, 0x5C)) << type;
    }
}

// Alpha-last frames built from the same pixels, rows packed as frei0r hosts hand them.
struct AlphaLastFrame {
    // The size is widened before multiplying, so the byte count is not formed in 32 bits.
    explicit AlphaLastFrame(const TestImage& alphaFirst, std::int32_t width, std::int32_t height)
        : width(width), height(height), bytes(static_cast<std::size_t>(width) * height * 4) {
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                // Reading through Pixel leaves the image's own row layout behind. The bytes 10,
                // 20, 30, 40 become 20, 30, 40, 10: the colours keep their order and alpha moves
                // to the end.
                const std::uint8_t* from = alphaFirst.Pixel(x, y);
                std::uint8_t* to = &bytes[(static_cast<std::size_t>(y) * width + x) * 4];
                to[0] = from[1];
                to[1] = from[2];
                to[2] = from[3];
                to[3] = from[0];
            }
        }
    }
    SourceView source() const {
        // The view points into bytes, so the frame must outlive it and bytes must not be resized
        // meanwhile.
        return {bytes.data(), std::int64_t{width} * 4, width, height, AlphaPosition::Last};
    }
    ImageView view() {
        return {bytes.data(), std::int64_t{width} * 4, width, height, AlphaPosition::Last};
    }
    std::vector<std::uint8_t> Alphas() const {
        std::vector<std::uint8_t> alphas;
        for (std::size_t n = 3; n < bytes.size(); n += 4)
            alphas.push_back(bytes[n]);
        return alphas;
    }
    std::vector<std::uint8_t> Colours() const {
        std::vector<std::uint8_t> colours;
        for (std::size_t n = 0; n < bytes.size(); ++n)
            if (n % 4 != 3)
                colours.push_back(bytes[n]);
        return colours;
    }

    std::int32_t width;
    std::int32_t height;
    std::vector<std::uint8_t> bytes;
};

TEST(RenderNoiseImage, AlphaLastWorkedExamplesOnEverySet) {
    for (const InstructionSetInfo* set : InstructionSets()) {
        // Running a set the CPU lacks would stop the whole test program with an illegal
        // instruction.
        if (!set->supported())
            continue;
        for (const test::WorkedExample& e : test::WorkedExamples()) {
            TestImage first(e.width, e.height);
            first.SetAlphas(e.alphas);
            const AlphaLastFrame source(first, e.width, e.height);
            // Built from the same image only to get the right size; the fill below wipes its
            // pixels, so matching colours must have been written by the render.
            AlphaLastFrame output(first, e.width, e.height);
            std::memset(output.bytes.data(), 0x5C, output.bytes.size());
            ASSERT_EQ(RenderNoiseImage(test::ControlsOf(e), source.source(), output.view(), *set),
                      RenderOutcome::Rendered);
            // The expected alphas are those of the alpha-first kernels, so byte order must not
            // shift the random streams.
            EXPECT_EQ(output.Alphas(), e.expected) << set->name << ": " << e.name;
            EXPECT_EQ(output.Colours(), source.Colours()) << set->name << ": " << e.name;
        }
    }
}

} // namespace
} // namespace speklor
