// The float form the vector kernels map generator states with, checked against the
// reference's double steps for every state. Also the instruction-set table's order and
// which row dispatch takes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "render/InstructionSets.h"
#include "render/Random.h"
#include "render/ReferenceKernels.h"
#include "tests/render/fast/CpuFlags.h"

namespace speklor {
namespace {

TEST(VectorMapping, EveryStateGivesTheReferenceFloat) {
    constexpr std::uint32_t kChunk = 1u << 16;
    std::vector<const InstructionSetInfo*> paths;
    for (const InstructionSetInfo* set : InstructionSets())
        if (set->mapStates != nullptr && set->supported())
            paths.push_back(set);
    if (paths.empty())
        GTEST_SKIP() << "no vector path runs on this machine";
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
            if (std::memcmp(values, expected, kChunk * sizeof(float)) == 0)
                continue;
            for (std::uint32_t n = 0; n < kChunk; ++n) {
                if (std::bit_cast<std::uint32_t>(values[n]) !=
                        std::bit_cast<std::uint32_t>(expected[n]) &&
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
    const std::vector<std::uint32_t> states = {0,          32,         33, 0x40000000, 0x7FFFFFDF,
                                               0x7FFFFFE0, 0x7FFFFFFF, 1,  12345};
    for (const InstructionSetInfo* set : InstructionSets()) {
        if (set->mapStates == nullptr || !set->supported())
            continue;
        for (std::size_t count = 1; count <= states.size(); ++count) {
            std::vector<float> values(count + 1, 7.0f);
            set->mapStates(states.data(), values.data(), count);
            for (std::size_t n = 0; n < count; ++n)
                EXPECT_EQ(values[n], RandomSigned(states[n])) << set->name << " " << n;
            EXPECT_EQ(values[count], 7.0f) << set->name << ": wrote past " << count;
        }
    }
}

// Dispatch takes the last row the CPU supports, and the differential and golden tests
// take row 0 as the reference: so row 0 must be the plain kernels, and a CPU that runs
// a row must run every row before it. Tests and scripts find a row by its name and
// features, so those are unique and the reference asks for none.
TEST(InstructionSetTable, ReferenceFirstAndEachSetNeedsTheOnesBefore) {
    const std::span<const InstructionSetInfo* const> sets = InstructionSets();
    ASSERT_FALSE(sets.empty());
    const InstructionSetInfo& reference = *sets[0];
    EXPECT_STREQ(reference.name, "reference");
    EXPECT_STREQ(reference.cpuFeatures, "");
    EXPECT_TRUE(reference.supported());
    EXPECT_EQ(reference.mapStates, nullptr);
    std::set<std::string> names;
    for (const InstructionSetInfo* set : sets) {
        EXPECT_TRUE(names.insert(set->name).second) << set->name << " twice";
        EXPECT_GE(set->windowPixels, 1) << set->name;
    }
    EXPECT_EQ(KernelFor(reference, kUniformRandom), &RenderUniformRandom);
    EXPECT_EQ(KernelFor(reference, kSquaredRandom), &RenderSquaredRandom);
    EXPECT_EQ(KernelFor(reference, kUniformAnimation), &RenderUniformAnimation);
    EXPECT_EQ(KernelFor(reference, kSquaredAnimation), &RenderSquaredAnimation);
    for (std::size_t n = 1; n < sets.size(); ++n) {
        EXPECT_NE(sets[n]->mapStates, nullptr) << sets[n]->name;
        for (const std::int32_t type :
             {kUniformRandom, kSquaredRandom, kUniformAnimation, kSquaredAnimation})
            EXPECT_NE(KernelFor(*sets[n], type), nullptr) << sets[n]->name << " " << type;
        if (sets[n]->supported()) {
            EXPECT_TRUE(sets[n - 1]->supported())
                << sets[n]->name << " without " << sets[n - 1]->name;
        }
    }
}

// What this machine is, told from outside the dispatcher: the set the test command
// expects (it runs this suite under emulated CPUs too), or else the CPU's own flags.
TEST(InstructionSetTable, DispatchTakesTheNewestSetTheMachineHas) {
    const std::optional<std::string> expected = test::ExpectedInstructionSet();
    if (!expected)
        GTEST_SKIP() << "this machine's CPU flags cannot be read";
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
