// Which kernel renders a noise type. The fastest path the CPU supports is chosen on
// every call (no module-level state); tests and benchmarks can force the reference.
#pragma once

#include <cstdint>

#include "render/NoiseSettings.h"

namespace speklor {

enum class KernelPath {
    Fastest,    // vector code where the CPU has it, else the reference
    Reference,  // the plain scalar kernels
};

// Null for a noise type without a kernel (the divider, or any value outside 1..5).
NoiseKernel SelectNoiseKernel(std::int32_t noiseType, KernelPath path = KernelPath::Fastest) noexcept;

} // namespace speklor
