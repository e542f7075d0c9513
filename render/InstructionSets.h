// The one table of instruction sets: each row names a set, says which CPU features it
// needs and whether this CPU (and its OS) can run it, and holds its four kernels.
// Dispatch takes the last row the CPU supports, chosen once as the library loads; the
// differential tests, the benchmarks and the test scripts (through
// tests/render/PrintInstructionSets.cpp) walk every row.
// The table holds the rows of the architecture it is built for: the reference on
// every one, then that architecture's sets. A new set is one file of kernels
// (render/simd/<architecture>/NoiseKernels<Set>.cpp) and one row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "render/NoiseSettings.h"

namespace speklor {

struct NoiseKernels {
    NoiseKernel uniformRandom;
    NoiseKernel squaredRandom;
    NoiseKernel uniformAnimation;
    NoiseKernel squaredAnimation;
};

struct InstructionSetInfo {
    // "reference", "sse2", "avx2", ...: also the namespace of the set's code (speklor::
    // <name>), by which the baseline check tells that code from the rest.
    const char* name;
    // The CPU features the set's code uses, space-separated, by the names Linux lists
    // in /proc/cpuinfo (which the emulators' CPU options take as well): what tests and
    // scripts tell a machine's set by. Empty for the reference.
    const char* cpuFeatures;
    bool (*supported)() noexcept; // asked of the CPU and OS afresh on every call
    NoiseKernels kernels;
    // The float noise value of each state, the way the kernels map them (for the
    // exhaustive mapping test); null for the reference, which maps with RandomSigned.
    void (*mapStates)(const std::uint32_t* states, float* values, std::size_t count) noexcept;
    // Pixels in the widest window the set's kernels walk at once (1 for the reference):
    // rows of every width up to past two windows take every remainder path.
    int windowPixels;
};

// Every set, the plain reference kernels first, then from the oldest set to the newest.
std::span<const InstructionSetInfo* const> InstructionSets() noexcept;

// The newest set the CPU supports (at worst the reference), as chosen when the
// library was loaded.
const InstructionSetInfo& FastestInstructionSet() noexcept;

// The set's kernel for a noise type; null for a type without one (the divider, or any
// value outside 1..5).
NoiseKernel KernelFor(const InstructionSetInfo& set, std::int32_t noiseType) noexcept;

} // namespace speklor
