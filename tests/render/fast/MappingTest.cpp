// The float forms the vector kernels use in place of the reference's double steps,
// checked against those steps: every generator state, and t + 1, t - 1 over edge and
// random floats. Also which row of the instruction-set table dispatch takes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "render/InstructionSets.h"
#include "render/Kernels.h"
#include "render/Random.h"
#include "tests/render/fast/CpuFlags.h"

namespace speklor {
namespace {

TEST(VectorMapping, EveryStateGivesTheReferenceFloat) {
    constexpr std::uint32_t kChunk = 1u << 16;
    std::vector<const InstructionSetInfo*> paths;
    for (const InstructionSetInfo* set : InstructionSets())
        if (set->mapStates != nullptr && set->supported()) paths.push_back(set);
    if (paths.empty()) GTEST_SKIP() << "no vector path runs on this machine";
    std::vector<std::uint32_t> stateChunk(kChunk);
    std::vector<float> expectedChunk(kChunk);
    std::vector<float> valueChunk(kChunk);
    std::uint32_t* states = stateChunk.data();
    float* expected = expectedChunk.data();
    float* values = valueChunk.data();
    std::vector<std::uint64_t> mismatches(paths.size(), 0);
    std::vector<std::uint32_t> firstMismatch(paths.size(), 0);
    // All of 0 .. 0x7FFFFFFF, the only states a draw maps.
    for (std::uint64_t base = 0; base <= kRandomModulus; base += kChunk) {
        for (std::uint32_t n = 0; n < kChunk; ++n) {
            states[n] = static_cast<std::uint32_t>(base + n);
            expected[n] = RandomSigned(states[n]);
        }
        for (std::size_t p = 0; p < paths.size(); ++p) {
            paths[p]->mapStates(states, values, kChunk);
            if (std::memcmp(values, expected, kChunk * sizeof(float)) == 0) continue;
            for (std::uint32_t n = 0; n < kChunk; ++n) {
                if (std::bit_cast<std::uint32_t>(values[n]) != std::bit_cast<std::uint32_t>(expected[n]) &&
                    mismatches[p]++ == 0)
                    firstMismatch[p] = states[n];
            }
        }
    }
    for (std::size_t p = 0; p < paths.size(); ++p)
        EXPECT_EQ(mismatches[p], 0u) << paths[p]->name << ": first at state " << firstMismatch[p];
}

TEST(VectorMapping, ShortRunsMapEveryLane) {
    // Counts that leave a remainder after whole vectors.
    const std::vector<std::uint32_t> states = {0, 32, 33, 0x40000000, 0x7FFFFFDF, 0x7FFFFFE0, 0x7FFFFFFF, 1, 12345};
    for (const InstructionSetInfo* set : InstructionSets()) {
        if (set->mapStates == nullptr || !set->supported()) continue;
        for (std::size_t count = 1; count <= states.size(); ++count) {
            std::vector<float> values(count + 1, 7.0f);
            set->mapStates(states.data(), values.data(), count);
            for (std::size_t n = 0; n < count; ++n) EXPECT_EQ(values[n], RandomSigned(states[n])) << set->name << " " << n;
            EXPECT_EQ(values[count], 7.0f) << set->name << ": wrote past " << count;
        }
    }
}

// t + 1 and t - 1: the reference forms them in double and rounds to float.
TEST(VectorMapping, FloatSumWithOneEqualsRoundedDoubleSum) {
    std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 2.0f, 0.5f, 1e-45f, -1e-45f, 1e-40f, 1.17549435e-38f,
                                 5.9604645e-8f, 5.96046519e-8f, 2.98023224e-8f, 1.0f - 5.9604645e-8f, 16777216.0f,
                                 16777217.0f, 33554432.0f, std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> near(-3.0f, 3.0f);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int n = 0; n < 2'000'000; ++n) values.push_back(near(random));
    for (int n = 0; n < 2'000'000; ++n) values.push_back(std::bit_cast<float>(bits(random)));
    for (const float t : values) {
        if (std::isnan(t)) continue;
        const float plus = static_cast<float>(static_cast<double>(t) + 1.0);
        const float minus = static_cast<float>(static_cast<double>(t) - 1.0);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(t + 1.0f), std::bit_cast<std::uint32_t>(plus)) << t;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(t - 1.0f), std::bit_cast<std::uint32_t>(minus)) << t;
    }
}

// Dispatch takes the last supported row, so a CPU that runs a set runs every older one.
TEST(InstructionSetTable, ReferenceFirstThenBySet) {
    const auto sets = InstructionSets();
    ASSERT_FALSE(sets.empty());
    EXPECT_STREQ(sets[0]->name, "reference");
    EXPECT_STREQ(sets[0]->cpuFeatures, "");
    std::set<std::string> names;
    for (std::size_t n = 0; n < sets.size(); ++n) {
        EXPECT_TRUE(names.insert(sets[n]->name).second) << sets[n]->name << " twice";
        EXPECT_GE(sets[n]->windowPixels, 1) << sets[n]->name;
        EXPECT_EQ(sets[n]->mapStates == nullptr, n == 0) << sets[n]->name;
        if (n > 0 && sets[n]->supported()) {
            EXPECT_TRUE(sets[n - 1]->supported()) << sets[n]->name;
        }
    }

    const InstructionSetInfo& reference = *InstructionSets()[0];
    EXPECT_EQ(KernelFor(reference, kUniformRandom), &RenderUniformRandom);
    EXPECT_EQ(KernelFor(reference, kSquaredRandom), &RenderSquaredRandom);
    EXPECT_EQ(KernelFor(reference, kUniformAnimation), &RenderUniformAnimation);
    EXPECT_EQ(KernelFor(reference, kSquaredAnimation), &RenderSquaredAnimation);
}

// What this machine is, told from outside the dispatcher: the set the test command
// expects (it runs this suite under emulated CPUs too), or else the CPU's own flags.
TEST(InstructionSetTable, DispatchTakesTheNewestSetTheMachineHas) {
    const std::optional<std::string> expected = test::ExpectedInstructionSet();
    if (!expected) GTEST_SKIP() << "this machine's CPU flags cannot be read";
    EXPECT_EQ(std::string(FastestInstructionSet().name), *expected);
}

TEST(InstructionSetTable, NoKernelForTheDividerOrUnknownTypes) {
    for (const InstructionSetInfo* set : InstructionSets()) {
        for (const std::int32_t type : {0, 3, 6, -1, INT32_MIN, INT32_MAX}) {
            EXPECT_EQ(KernelFor(*set, type), nullptr) << set->name << " " << type;
        }
    }
}

} // namespace
} // namespace speklor
