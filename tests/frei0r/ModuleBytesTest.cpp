// The plugin's frames are the module's: for each set of parameter values, the bytes
// of f0r_update equal main_new's render with the controls they map to (worked out by
// hand in the table), alpha moved from first to last.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cstdint>
#include <limits>
#include <string>

#include "tests/frei0r/FilterSettings.h"
#include "tests/support/ModuleRender.h"

namespace speklor::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row: what a host would set, the update time in seconds, and the controls the module must be
// given to render the same bytes.
struct Case {
    const char* what;
    FilterSettings values;
    double time;
    ModuleControls module;
};

const Case kCases[] = {
    {"defaults but Add and Clip",
     {"uniform random", 0.5, "add", "clip", 0, 0, 0, kOneRevolution},
     0,
     {1, 50, 1, 1, 0, false, 1}},
    {"static type at 45 degrees",
     {"squared random", 0.37, "clamp", "wrap back", 0.125, 0, 0, kOneRevolution},
     7,
     {2, 37, 2, 2, 2949120, false, 1}},
    {"speed over time",
     {"uniform animation", 1.5, "scale", "wrap", 0.125, 0.5, 0, kOneRevolution},
     0.04,
     {4, 150, 3, 3, 3420979, false, 1}},
    {"amount up to 10000 %, cycling 2 turns",
     {"squared animation", 250, "edges", "clip", 1.25, 0, 1, 2.0 / 88},
     0,
     {5, 10000, 4, 1, 29491200, true, 2}},
    {"infinite amount",
     {"uniform random", kInf, "add", "wrap", 0.3, 0, 0, kOneRevolution},
     0,
     {1, 10000, 1, 3, 7077888, false, 1}},
    {"negative amount copies",
     {"uniform random", -1, "add", "clip", 0, 0, 0, kOneRevolution},
     0,
     {1, 0, 1, 1, 0, false, 1}},
    {"NaN amount in Scale fills",
     {"squared random", kNaN, "scale", "clip", 0, 0, 0, kOneRevolution},
     0,
     {2, 0, 3, 1, 0, false, 1}},
    {"half of 88 revolutions",
     {"uniform animation", 0.5, "add", "wrap back", 100, 0, 1, 0.5},
     0,
     {4, 50, 1, 2, 283115520, true, 44}},
    {"revolutions past 1 are 88",
     {"uniform random", 0.5, "add", "wrap back", 100, 0, 1, 7},
     0,
     {1, 50, 1, 2, 283115520, true, 88}},
    {"NaN revolutions are 1, a bool is on from 0.5, a negative angle cycled keeps its sign",
     {"squared random", 0.5, "edges", "wrap", -0.25, 0, 0.5, kNaN},
     0,
     {2, 50, 4, 3, -5898240, true, 1}},
    {"a bool under 0.5 is off",
     {"uniform random", 0.5, "add", "clip", 200, 0, 0.49, kOneRevolution},
     0,
     {1, 50, 1, 1, 423624704, false, 1}},
    {"static grain that loops",
     {"squared random", 0.8, "add", "clip", 1.75, 0.5, 1, 2.0 / 88},
     0.5,
     {2, 80, 1, 1, 0, true, 2}},
    {"the same without cycling",
     {"squared random", 0.8, "add", "clip", 1.75, 0.5, 0, 2.0 / 88},
     0.5,
     {2, 80, 1, 1, 47185920, false, 2}},
    {"NaN time",
     {"uniform animation", 0.5, "add", "clip", 0.3, 1, 0, kOneRevolution},
     kNaN,
     {4, 50, 1, 1, 0, false, 1}},
    {"huge speed",
     {"squared animation", 0.5, "clamp", "clip", 0.3, 1e300, 0, kOneRevolution},
     1,
     {5, 50, 2, 1, 0, false, 1}},
};

// Builds a new instance for each call, so no parameter or state carries over from one case to the
// next.
Rgba PluginRender(const FilterSettings& v, double time, const Rgba& frame, unsigned width,
                  unsigned height) {
    PluginInstance plugin(width, height);
    SetEveryParameter(plugin, v);
    // The output starts as a fixed pattern, so bytes the plugin fails to write show up as a
    // mismatch instead of passing as zeros.
    Rgba out(frame.size(), 0xA5);
    plugin.update(time, reinterpret_cast<const std::uint32_t*>(frame.data()),
                  reinterpret_cast<std::uint32_t*>(out.data()));
    return out;
}

// Frames as hosts allocate them: 4-byte pixels on a 16-byte boundary.
Rgba Frame(unsigned width, unsigned height, std::uint64_t seed) {
    // Widening the width first makes the whole product a size_t, not a 32-bit unsigned.
    return RandomRgba(std::size_t{width} * height * 4, seed);
}

TEST(ModuleBytes, EveryMappedControl) {
    constexpr unsigned kWidth = 37, kHeight = 5;
    const Rgba frame = Frame(kWidth, kHeight, 11);
    for (const Case& c : kCases) {
        EXPECT_EQ(PluginRender(c.values, c.time, frame, kWidth, kHeight),
                  ModuleRender(frame, kWidth, kHeight, c.module))
            << c.what;
    }
}

TEST(ModuleBytes, EverySmallSizeAndEveryNoiseType) {
    // The order matters: the index into this list is turned into the module's noise number below.
    const char* noises[] = {"uniform random", "squared random", "uniform animation",
                            "squared animation"};
    for (unsigned width : {1u, 2u, 3u, 7u, 8u, 9u, 17u}) {
        for (unsigned height : {1u, 2u, 5u}) {
            // Every height is under 31, so each size gets a seed of its own.
            const Rgba frame = Frame(width, height, width * 31 + height);
            for (int n = 0; n < 4; ++n) {
                const FilterSettings v{noises[n], 0.9, "add", "wrap back",
                                       0.2,       0,   0,     kOneRevolution};
                // The module's noise numbers skip 3: indexes 0 and 1 become 1 and 2, while 2 and 3
                // become 4 and 5. The angle is 0.2 * 23592960 = 4718592.
                const ModuleControls m{n < 2 ? n + 1 : n + 2, 90, 1, 2, 4718592, false, 1};
                EXPECT_EQ(PluginRender(v, 0, frame, width, height),
                          ModuleRender(frame, width, height, m))
                    << noises[n] << " " << width << "x" << height;
            }
        }
    }
}

// Input and output are one buffer here, so the plugin must not read a pixel after overwriting it
// with something else. The untouched frame stays as the reference for the module's render.
TEST(ModuleBytes, InPlaceFramesRenderTheSame) {
    constexpr unsigned kWidth = 29, kHeight = 3;
    const Rgba frame = Frame(kWidth, kHeight, 5);
    for (const char* alpha : {"edges", "scale"}) {
        for (double amount : {0.6, 0.0}) {
            // Only the first three parameters are set. The rest keep the plugin's defaults, which
            // the expected controls spell out: Wrap Back (2), angle 0, no cycling and one
            // revolution.
            PluginInstance plugin(kWidth, kHeight);
            plugin.set(0, "uniform animation");
            plugin.set(1, amount);
            plugin.set(2, alpha);
            Rgba pixels = frame;
            auto* words = reinterpret_cast<std::uint32_t*>(pixels.data());
            plugin.update(0, words, words);
            // The first letter tells the two alpha modes apart: "edges" is 4 and "scale" is 3.
            const ModuleControls m{4, amount * 100, alpha[0] == 'e' ? 4 : 3, 2, 0, false, 1};
            EXPECT_EQ(pixels, ModuleRender(frame, kWidth, kHeight, m)) << alpha << " " << amount;
        }
    }
}

TEST(ModuleBytes, TheHostThreadsFloatingPointStateChangesNothing) {
    // Rounding toward zero, flush-to-zero and denormals-are-zero on the host's thread:
    // Amount 0.37 and the angle 23592960 * 0.185 = 4364697.6 round the same as ever.
    constexpr unsigned kWidth = 23, kHeight = 3;
    const Rgba frame = Frame(kWidth, kHeight, 9);
    // At 0.12 s the angle is 0.125 + 0.5 * 0.12 = 0.185 turns. Cutting 4364697.6 toward zero would
    // give 4364697, so the expected 4364698 shows whether the host's rounding mode leaked into the
    // result.
    const FilterSettings v{"squared animation", 0.37, "edges", "wrap", 0.125, 0.5, 0,
                           kOneRevolution};
    const unsigned saved = _mm_getcsr();
    const unsigned hostile = (saved & ~0x6000u) | 0x6000u | 0x8040u; // toward zero, FTZ, DAZ
    _mm_setcsr(hostile);
    // Creating the instance, setting its parameters and updating it all run under the altered
    // state.
    const Rgba out = PluginRender(v, 0.12, frame, kWidth, kHeight);
    // Read before the restore below, because this is the state the plugin hands back to its host.
    // The comparison covers the whole register, so exception flags newly left raised would fail it
    // too.
    const unsigned after = _mm_getcsr();
    // Restored before the checks, so that the module's reference render and the rest of the test
    // program run with the usual rounding.
    _mm_setcsr(saved);
    EXPECT_EQ(after, hostile);
    EXPECT_EQ(out, ModuleRender(frame, kWidth, kHeight, {5, 37, 4, 3, 4364698, false, 1}));
}

// With a zero width or height there are no pixels to touch, whether the pointers are valid or
// null.
TEST(ModuleBytes, EmptyFramesAndNullFramesAreLeftAlone) {
    for (auto [width, height] : {std::pair{0u, 5u}, std::pair{5u, 0u}, std::pair{0u, 0u}}) {
        PluginInstance plugin(width, height);
        // Serves as both input and output, so a stray write to the first pixel would change its
        // value.
        std::uint32_t guard = 0x12345678;
        plugin.update(0, &guard, &guard);
        plugin.update(0, nullptr, nullptr);
        EXPECT_EQ(guard, 0x12345678u);
    }
    // A frame that does have pixels, but nowhere to write them. There is no value to compare: the
    // test passes if the call returns.
    PluginInstance plugin(4, 1);
    std::uint32_t in[4] = {1, 2, 3, 4};
    plugin.update(0, in, nullptr);
}

} // namespace
} // namespace speklor::test
