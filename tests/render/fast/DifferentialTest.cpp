// Every vector path against the reference kernels: the same settings, source and
// starting output block, then every byte of the output block compared, guards
// included. Zero differing bytes is the only pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "render/InstructionSets.h"
#include "render/ReferenceKernels.h"
#include "render/RenderFront.h"
#include "tests/render/fast/GuardedFrame.h"

namespace speklor {
namespace {

using test::FrameShape;
using test::GuardedFrame;

constexpr std::int32_t kNoiseTypes[] = {kUniformRandom, kSquaredRandom, kUniformAnimation,
                                        kSquaredAnimation};

// Past two of the widest window any set walks, so every row ends in each remainder
// after one and after two whole windows.
std::int32_t WidestTestedRow() {
    int window = 1;
    for (const InstructionSetInfo* set : InstructionSets())
        window = std::max(window, set->windowPixels);
    return 2 * window + 17;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Amounts within the controls' range and far outside it; those near 2^31 and 2^32 make
// sums on both sides of the int32 range's ends, where a truncation that saturates (and
// a path that works from the negated sum) must still give INT32_MIN's byte.
const std::vector<float> kSpecialAmounts = {1.0f,
                                            255.0f,
                                            127.5f,
                                            0.5f,
                                            100.0f,
                                            25500.0f,
                                            1.52587890625e-05f,
                                            0.333000004f,
                                            -1.0f,
                                            -255.0f,
                                            0.0f,
                                            -0.0f,
                                            kNaN,
                                            -kNaN,
                                            kInf,
                                            -kInf,
                                            1e30f,
                                            -1e30f,
                                            3.4e38f,
                                            1e-40f,
                                            -1e-40f,
                                            1e-45f,
                                            1.17549435e-38f,
                                            2147483648.0f,
                                            8.5e6f,
                                            1e9f,
                                            2147483520.0f,
                                            -2147483648.0f,
                                            2147483904.0f,
                                            -2147483904.0f,
                                            4294967296.0f,
                                            -4294967296.0f};

const std::vector<std::uint32_t> kSpecialSeeds = {
    0,          1,          0x7FFFFFFE, 0x7FFFFFFF, 0x80000000, 0x80000001, 0xF745FFFE,
    0xF745FFFF, 0xFFFFFFFE, 0xFFFFFFFF, 24153467,   12356987,   5898240,    2159840635};

// Past the edges where the animated kernels may drop the keyframe values' power-of-two
// factor (2^-43 and 2^59) as well.
const std::vector<float> kSpecialFractions = {0.0f,
                                              -0.0f,
                                              0.5f,
                                              0.99999982f,
                                              std::nextafter(1.0f, 0.0f),
                                              1.0f,
                                              1e-45f,
                                              -1e-45f,
                                              -0.5f,
                                              1.5f,
                                              3.0f,
                                              -3.0f,
                                              kNaN,
                                              kInf,
                                              -kInf,
                                              1e30f,
                                              0x1p-43f,
                                              0x1.fffffep-44f,
                                              -0x1p-43f,
                                              0x1.fffffep58f,
                                              0x1p59f,
                                              -0x1.fffffep58f};

const std::vector<std::int32_t> kAlphaModes = {kAlphaAdd, kAlphaClamp, kAlphaScale, kAlphaEdges,
                                               0,         5,           -1,          INT32_MIN};
const std::vector<std::int32_t> kOverflowModes = {
    kOverflowClip, kOverflowWrapBack, kOverflowWrap, 0, 4, -7, INT32_MAX};

template <class T> T Pick(const std::vector<T>& values, std::mt19937& random) {
    return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
}

std::string Describe(const NoiseSettings& s) {
    std::ostringstream text;
    text.precision(9);
    text << "amount " << s.amount << ", alphaMode " << s.alphaMode << ", overflowMode "
         << s.overflowMode << ", seeds " << s.keySeed0 << ' ' << s.keySeed1 << ' ' << s.keySeed2
         << ' ' << s.keySeed3 << ' ' << s.offsetSeed << ", phaseFraction " << s.phaseFraction;
    return text.str();
}

std::string Describe(const FrameShape& f) {
    std::ostringstream text;
    text << f.width << "x" << f.height << " padding " << f.padding
         << (f.bottomUp ? " bottom-up" : "") << " offset " << f.offset
         << (f.alpha == AlphaPosition::Last ? " alpha last" : " alpha first");
    return text.str();
}

// The settings the render front makes for a random control state: angles from the
// whole 32-bit range (wrapping positions included), cycling on and off.
NoiseSettings FrontSettings(std::int32_t noiseType, std::mt19937& random) {
    NoiseControls controls{};
    controls.noiseType = noiseType;
    controls.alphaMode = Pick(kAlphaModes, random);
    controls.overflowMode = Pick(kOverflowModes, random);
    controls.amount = std::uniform_real_distribution<float>(0.001f, 2.0f)(random);
    const std::vector<std::int32_t> angles = {0,         2949120,    -2949120,   5898239,
                                              5898240,   23592960,   2135687168, INT32_MIN,
                                              INT32_MAX, -2135687168};
    controls.angle =
        std::uniform_int_distribution<int>(0, 3)(random) == 0
            ? Pick(angles, random)
            : static_cast<std::int32_t>(std::uniform_int_distribution<std::uint32_t>()(random));
    controls.cycle = std::uniform_int_distribution<int>(0, 1)(random) == 1;
    controls.revolutions = std::uniform_int_distribution<int>(-1, 88)(random);
    const std::optional<NoiseSettings> settings = MakeNoiseSettings(controls);
    return *settings; // the amount is above 0
}

// Settings no front makes: any seed in any field, any fraction, any amount.
NoiseSettings RawSettings(std::mt19937& random) {
    std::uniform_int_distribution<int> coin(0, 2);
    std::uniform_int_distribution<std::uint32_t> word;
    auto seed = [&] { return coin(random) == 0 ? Pick(kSpecialSeeds, random) : word(random); };
    NoiseSettings s{};
    s.amount = coin(random) == 0 ? Pick(kSpecialAmounts, random)
                                 : std::uniform_real_distribution<float>(-300.0f, 300.0f)(random);
    s.alphaMode = Pick(kAlphaModes, random);
    s.overflowMode = Pick(kOverflowModes, random);
    s.keySeed0 = seed();
    s.keySeed1 = seed();
    s.keySeed2 = seed();
    s.keySeed3 = seed();
    s.offsetSeed = coin(random) == 0 ? seed() : kOffsetSeed;
    s.phaseFraction = coin(random) == 0 ? Pick(kSpecialFractions, random)
                                        : std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    return s;
}

FrameShape RandomShape(std::int32_t width, std::int32_t height, std::mt19937& random) {
    std::uniform_int_distribution<int> coin(0, 1);
    FrameShape shape;
    shape.width = width;
    shape.height = height;
    shape.padding = std::uniform_int_distribution<int>(0, 2)(random) == 0
                        ? 0
                        : std::uniform_int_distribution<int>(1, 37)(random);
    shape.bottomUp = coin(random) == 1;
    shape.offset = std::uniform_int_distribution<int>(0, 31)(random);
    shape.alpha = coin(random) == 1 ? AlphaPosition::Last : AlphaPosition::First;
    return shape;
}

// A source as large as the output, or, now and then, smaller in either direction.
FrameShape SourceShapeFor(const FrameShape& output, std::mt19937& random) {
    FrameShape source = RandomShape(output.width, output.height, random);
    source.alpha = output.alpha;
    const int kind = std::uniform_int_distribution<int>(0, 5)(random);
    if (kind == 1)
        source.width = std::uniform_int_distribution<int>(0, std::max(output.width, 0))(random);
    if (kind == 2)
        source.height = std::uniform_int_distribution<int>(0, std::max(output.height, 0))(random);
    if (kind == 3)
        source.width = -source.width;
    return source;
}

// Runs the reference and each of `sets` on copies of the same output block and
// reports each set whose block differs.
void ExpectSameBytesOn(std::span<const InstructionSetInfo* const> sets, std::int32_t noiseType,
                       const NoiseSettings& settings, const FrameShape& outputShape,
                       FrameShape sourceShape, std::mt19937& random, bool nullSource = false) {
    sourceShape.alpha = outputShape.alpha;
    GuardedFrame source(sourceShape, random);
    SourceView from = source.source();
    if (nullSource)
        from.data = nullptr;
    const GuardedFrame blank(outputShape, random);

    GuardedFrame expected(blank);
    const NoiseKernel reference = KernelFor(*InstructionSets()[0], noiseType);
    ASSERT_EQ(reference(&settings, &from, &expected.view(), {}), 0);

    for (const InstructionSetInfo* set : sets) {
        if (!set->supported())
            continue; // reported by InstructionSetsOnThisCpu
        GuardedFrame actual(blank);
        const NoiseKernel kernel = KernelFor(*set, noiseType);
        ASSERT_NE(kernel, nullptr) << set->name;
        ASSERT_EQ(kernel(&settings, &from, &actual.view(), {}), 0) << set->name;
        const std::ptrdiff_t at = actual.FirstDifference(expected);
        EXPECT_EQ(at, -1) << set->name << ", noise type " << noiseType << ", output "
                          << Describe(outputShape) << ", source " << Describe(sourceShape)
                          << (nullSource ? " (no data)" : "") << ", " << Describe(settings);
        if (at != -1)
            return; // one report per case
    }
}

// The same on every fast path.
void ExpectSameBytes(std::int32_t noiseType, const NoiseSettings& settings,
                     const FrameShape& outputShape, FrameShape sourceShape, std::mt19937& random,
                     bool nullSource = false) {
    ExpectSameBytesOn(InstructionSets().subspan(1), noiseType, settings, outputShape, sourceShape,
                      random, nullSource);
}

// One line per instruction set of the table, each with a comparison of its own: a
// set this CPU cannot run is reported as skipped here, since every comparison below
// leaves it out.
class InstructionSetsOnThisCpu : public testing::TestWithParam<const InstructionSetInfo*> {};

TEST_P(InstructionSetsOnThisCpu, MatchesTheReference) {
    if (!GetParam()->supported()) {
        GTEST_SKIP() << GetParam()->name
                     << " is not supported by this CPU: its kernels were not compared";
    }
    const std::span<const InstructionSetInfo* const> set(&GetParam(), 1);
    std::mt19937 random(8);
    const std::int32_t widest = WidestTestedRow();
    for (const std::int32_t type : kNoiseTypes) {
        for (const FrameShape& shape :
             {FrameShape{1, 1, 0, false, 0}, FrameShape{widest, 3, 5, true, 3},
              FrameShape{widest, 2, 0, false, 1, AlphaPosition::Last}}) {
            ExpectSameBytesOn(set, type, FrontSettings(type, random), shape, shape, random);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, InstructionSetsOnThisCpu,
                         testing::ValuesIn(InstructionSets().subspan(1)),
                         [](const auto& info) { return std::string(info.param->name); });
// An architecture whose table holds the reference alone has no row to list.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(InstructionSetsOnThisCpu);

// The comparisons, with nothing to compare where no vector path runs.
class FastKernels : public testing::Test {
  protected:
    void SetUp() override {
        for (const InstructionSetInfo* set : InstructionSets().subspan(1))
            if (set->supported())
                return;
        GTEST_SKIP() << "no vector path runs on this machine";
    }
};

TEST_F(FastKernels, EveryWidthAndHeightWithFrontSettings) {
    std::mt19937 random(1);
    const std::int32_t widest = WidestTestedRow();
    for (std::int32_t height = 0; height <= 5; ++height) {
        for (std::int32_t width = 0; width <= widest; ++width) {
            for (const std::int32_t type : kNoiseTypes) {
                const FrameShape output = RandomShape(width, height, random);
                ExpectSameBytes(type, FrontSettings(type, random), output,
                                SourceShapeFor(output, random), random);
                if (HasFailure())
                    return;
            }
        }
    }
}

TEST_F(FastKernels, EveryWidthAndHeightWithRawSettings) {
    std::mt19937 random(2);
    const std::int32_t widest = WidestTestedRow();
    for (std::int32_t height = 0; height <= 5; ++height) {
        for (std::int32_t width = 0; width <= widest; ++width) {
            for (const std::int32_t type : kNoiseTypes) {
                const FrameShape output = RandomShape(width, height, random);
                ExpectSameBytes(type, RawSettings(random), output, SourceShapeFor(output, random),
                                random);
                if (HasFailure())
                    return;
            }
        }
    }
}

// Each special seed in every seed field at once, and each special amount and
// fraction, on every valid mode pair.
TEST_F(FastKernels, SpecialSeedsAmountsAndFractions) {
    std::mt19937 random(3);
    const FrameShape output{37, 3, 5, false, 3};
    for (const std::int32_t type : kNoiseTypes) {
        for (const std::uint32_t seed : kSpecialSeeds) {
            for (std::int32_t alpha = kAlphaAdd; alpha <= kAlphaEdges; ++alpha) {
                for (std::int32_t overflow = kOverflowClip; overflow <= kOverflowWrap; ++overflow) {
                    NoiseSettings s{Pick(kSpecialAmounts, random),
                                    alpha,
                                    overflow,
                                    seed,
                                    seed,
                                    seed,
                                    seed,
                                    seed,
                                    Pick(kSpecialFractions, random)};
                    ExpectSameBytes(type, s, output, output, random);
                }
            }
        }
        // In both alpha positions: each places the rule's byte in steps of its own.
        const FrameShape alphaLast{37, 3, 5, false, 3, AlphaPosition::Last};
        for (const float amount : kSpecialAmounts) {
            for (std::int32_t alpha = kAlphaAdd; alpha <= kAlphaEdges; ++alpha) {
                for (std::int32_t overflow = kOverflowClip; overflow <= kOverflowWrap; ++overflow) {
                    NoiseSettings s = FrontSettings(type, random);
                    s.amount = amount;
                    s.alphaMode = alpha;
                    s.overflowMode = overflow;
                    for (const FrameShape& shape : {output, alphaLast})
                        ExpectSameBytes(type, s, shape, shape, random);
                }
            }
        }
        for (const float fraction : kSpecialFractions) {
            NoiseSettings s = FrontSettings(type, random);
            s.phaseFraction = fraction;
            s.alphaMode = kAlphaAdd;
            s.overflowMode = kOverflowWrap;
            ExpectSameBytes(type, s, output, output, random);
        }
        if (HasFailure())
            return;
    }
}

// Every keyframe of short cycles, where one of the four seeds has wrapped back to the
// start of the cycle, and the same angles without cycling.
TEST_F(FastKernels, EveryKeyframeOfShortCycles) {
    std::mt19937 random(7);
    const FrameShape output{29, 3, 0, false, 0};
    for (const std::int32_t type : {kUniformAnimation, kSquaredAnimation}) {
        for (const std::int32_t revolutions : {0, 1, 2, 3}) {
            for (std::int32_t quarter = -1; quarter <= 4 * revolutions + 1; ++quarter) {
                NoiseControls controls{type,
                                       0.75f,
                                       kAlphaEdges,
                                       kOverflowWrapBack,
                                       quarter * 5898240 + 1234567,
                                       revolutions > 0,
                                       revolutions};
                ExpectSameBytes(type, *MakeNoiseSettings(controls), output, output, random);
            }
        }
    }
}

// Sources that cover none of the output, or only part of it: the rest reads as
// zero pixels while the streams run on.
TEST_F(FastKernels, SourcesSmallerThanTheOutput) {
    std::mt19937 random(4);
    const std::vector<FrameShape> sources = {
        {45, 4, 0, false, 0}, {44, 4, 0, false, 2}, {9, 4, 3, false, 0},   {8, 4, 0, false, 0},
        {1, 4, 0, true, 0},   {45, 1, 0, false, 0}, {17, 2, 4, true, 5},   {0, 4, 0, false, 0},
        {45, 0, 0, false, 0}, {-5, 4, 0, false, 0}, {45, -2, 0, false, 0}, {100, 9, 0, false, 0}};
    for (const AlphaPosition alpha : {AlphaPosition::First, AlphaPosition::Last}) {
        const FrameShape output{45, 4, 8, true, 1, alpha};
        for (const std::int32_t type : kNoiseTypes) {
            for (const FrameShape& source : sources) {
                NoiseSettings s = FrontSettings(type, random);
                s.alphaMode = kAlphaClamp;
                s.overflowMode = kOverflowWrapBack;
                ExpectSameBytes(type, s, output, source, random);
                s.overflowMode = 0; // the copying path
                ExpectSameBytes(type, s, output, source, random);
            }
            ExpectSameBytes(type, FrontSettings(type, random), output, output, random, true);
        }
    }
}

TEST_F(FastKernels, NegativeExtentsWriteNothing) {
    std::mt19937 random(5);
    for (const std::int32_t type : kNoiseTypes) {
        for (const auto& [width, height] :
             std::vector<std::pair<int, int>>{{-1, 3}, {3, -1}, {INT32_MIN, 2}, {-8, -8}}) {
            const FrameShape shape{width, height, 0, false, 0};
            ExpectSameBytes(type, FrontSettings(type, random), shape, FrameShape{8, 3, 0, false, 0},
                            random);
        }
    }
}

// Whole frames: long rows through the full-window loop, odd sizes for the
// remainders, the front's usual settings. The 16 MiB outputs with aligned rows take
// the streaming stores; the others, and misaligned ones, do not.
TEST_F(FastKernels, LargeFrames) {
    std::mt19937 random(6);
    const std::vector<FrameShape> shapes = {{1920, 1080, 0, false, 0},
                                            {1283, 517, 12, true, 7, AlphaPosition::Last},
                                            {4099, 33, 3, false, 1},
                                            {2048, 2048, 0, false, 0},
                                            {2043, 2101, 52, true, 0},
                                            {2048, 2048, 0, false, 4},
                                            {2048, 2048, 0, false, 0, AlphaPosition::Last}};
    for (const FrameShape& shape : shapes) {
        for (const std::int32_t type : kNoiseTypes) {
            ExpectSameBytes(type, FrontSettings(type, random), shape, shape, random);
        }
    }
}

// One frame large enough for the streaming stores on every build, so that the
// sanitizer builds, which leave LargeFrames to the release build, still watch that
// path's reads and writes.
TEST_F(FastKernels, OneStreamedFrame) {
    std::mt19937 random(9);
    const FrameShape shape{2048, 2048, 0, false, 0};
    ExpectSameBytes(kSquaredAnimation, FrontSettings(kSquaredAnimation, random), shape, shape,
                    random);
}

} // namespace
} // namespace speklor
