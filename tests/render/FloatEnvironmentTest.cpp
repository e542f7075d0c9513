// The render's floating-point environment on the architecture it is built for: flush
// to zero and rounding toward zero, left set by a host's thread, give way to the
// default for the render and come back after it, for every instruction set's kernels.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/FloatEnvironment.h"
#include "render/InstructionSets.h"
#include "render/RenderFront.h"
#include "render/RenderNoiseImage.h"
#include "tests/render/TestImage.h"

namespace speklor {
namespace {

// Flush to zero (and, on x86, denormals-are-zero) with rounding toward zero, in each
// architecture's own control register.
#if defined(__x86_64__)
constexpr FloatControl kHostile = 0x1F80 | 0x8000 | 0x0040 | 0x6000;
#elif defined(__aarch64__)
constexpr FloatControl kHostile = FloatControl{1} << 24 | FloatControl{3} << 22;
#endif

// Through volatile, so the compiler folds nothing and every operation runs under the
// environment of the moment.
float Product(float a, float b) {
    volatile float x = a;
    volatile float y = b;
    return x * y;
}
float Quotient(float a, float b) {
    volatile float x = a;
    volatile float y = b;
    return x / y;
}

// 1e-20 squared is subnormal; 1/3 rounds up to nearest, down toward zero.
void ExpectDefaultArithmetic() {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Product(1e-20f, 1e-20f)), 0x000116C2u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Quotient(1.0f, 3.0f)), 0x3EAAAAABu);
}

TEST(DefaultFloatEnvironment, HostSettingsGiveWayAndComeBack) {
    const FloatControl before = ReadFloatControl();
    WriteFloatControl(kHostile);
    // The host's settings do change results here.
    const float flushed = Product(1e-20f, 1e-20f);
    const float truncated = Quotient(1.0f, 3.0f);
    const FloatControl entry = ReadFloatControl(); // the host's, with whatever flags those raised
    {
        const DefaultFloatEnvironment environment;
        ExpectDefaultArithmetic();
    }
    const FloatControl after = ReadFloatControl();
    WriteFloatControl(before);
    EXPECT_EQ(flushed, 0.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(truncated), 0x3EAAAAAAu);
    EXPECT_EQ(after, entry);
}

TEST(DefaultFloatEnvironment, NestedEnvironmentsRestoreInTurn) {
    const FloatControl before = ReadFloatControl();
    {
        const DefaultFloatEnvironment outer;
        WriteFloatControl(kHostile);
        {
            const DefaultFloatEnvironment inner;
            ExpectDefaultArithmetic();
        }
        EXPECT_EQ(ReadFloatControl(), kHostile);
    }
    EXPECT_EQ(ReadFloatControl(), before);
    WriteFloatControl(before);
}

// Amounts that round apart toward zero, a subnormal one that flushing would lose, and
// the angle whose static seed is 0x7FFFFFFF, the generator's upper fixed point: its
// draws are 1 - 2^-30, which rounds to 1.0 only to nearest.
struct HostileCase {
    const char* name;
    float amount;
    std::int32_t angle;
};
constexpr std::int32_t kSeedAllOnes = 0x7FFFFFFF - 12356987 - 11796480;
constexpr HostileCase kHostileCases[] = {{"a third", 0.333f, 1234567},
                                         {"subnormal", 1e-39f, 1234567},
                                         {"upper fixed point", 1.0f, kSeedAllOnes}};

// The frame's bytes under `control`, through the render's entry or straight from the
// set's kernel, which leaves the environment as it finds it.
std::vector<std::uint8_t> Render(const InstructionSetInfo& set, const NoiseControls& controls,
                                 FloatControl control, bool throughEntry) {
    test::TestImage source(37, 5), output(37, 5);
    for (std::int32_t n = 0; n < 37 * 5; ++n)
        source.Pixel(n % 37, n / 37)[0] = static_cast<std::uint8_t>(n * 37);
    const std::optional<NoiseSettings> settings = MakeNoiseSettings(controls);
    const SourceView from = source.source();
    const ImageView to = output.view();
    const FloatControl before = ReadFloatControl();
    WriteFloatControl(control);
    if (throughEntry) {
        RenderNoiseImage(controls, from, to, set);
    } else if (settings) {
        KernelFor(set, controls.noiseType)(&*settings, &from, &to, WindowWalk{0, 37 * 5});
    }
    WriteFloatControl(before);
    return output.Pixels();
}

TEST(DefaultFloatEnvironment, EverySetRendersItsBytesUnderTheHostsSettings) {
    for (const InstructionSetInfo* set : InstructionSets()) {
        if (!set->supported())
            continue;
        bool reachesKernels = false;
        for (const HostileCase& c : kHostileCases) {
            for (const std::int32_t type :
                 {kUniformRandom, kSquaredRandom, kUniformAnimation, kSquaredAnimation}) {
                for (const std::int32_t mode : {kAlphaAdd, kAlphaClamp, kAlphaScale, kAlphaEdges}) {
                    const NoiseControls controls{type,    c.amount, mode, kOverflowClip,
                                                 c.angle, false,    1};
                    const std::vector<std::uint8_t> plain =
                        Render(*set, controls, kDefaultFloatControl, true);
                    EXPECT_EQ(Render(*set, controls, kHostile, true), plain)
                        << set->name << ", " << c.name << ", type " << type << ", mode " << mode;
                    reachesKernels =
                        reachesKernels || Render(*set, controls, kHostile, false) != plain;
                }
            }
        }
        // Else equal bytes above would not show that the entry set the default.
        EXPECT_TRUE(reachesKernels) << set->name << ": the host's settings change nothing";
    }
}

} // namespace
} // namespace speklor
