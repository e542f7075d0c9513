// The size of the largest cache one thread's data passes through, which decides how a
// kernel stores its output (VectorKernels.h). Asked of the CPU on every call: nothing
// is kept.
#pragma once

#include <cstdint>

namespace speklor::simd {

// From the CPU's cache descriptions (CPUID leaf 4, or 0x8000001D where the CPU lists
// its caches there instead); kAssumedLastLevelCacheBytes when it describes none.
std::int64_t LastLevelCacheBytes() noexcept;

inline constexpr std::int64_t kAssumedLastLevelCacheBytes = std::int64_t{32} << 20;

} // namespace speklor::simd
