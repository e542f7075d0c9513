// Every kernel path this CPU can run, by name, for tests that compare them.
#pragma once

#include <cstdint>
#include <vector>

#include "render/NoiseSettings.h"

namespace speklor::test {

struct KernelPathUnderTest {
    const char* name;
    NoiseKernel (*select)(std::int32_t noiseType);
    void (*mapStates)(const std::uint32_t* states, float* values, std::size_t count);
};

// SSE2 always, AVX2 where the CPU has it, and what SelectNoiseKernel picks.
std::vector<KernelPathUnderTest> FastPaths();

} // namespace speklor::test
