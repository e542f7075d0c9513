// The AArch64 floating-point control register (FPCR), which scalar and vector float
// operations alike obey.
#pragma once

#include <cstdint>

namespace speklor {

using FloatControl = std::uint64_t;

// Round to nearest (RMode 0), no flush to zero (FZ, FZ16), no default NaN (DN), IEEE
// half precision (AHP), no alternate handling (AH), no trap enabled: all zero.
inline constexpr FloatControl kDefaultFloatControl = 0;

inline FloatControl ReadFloatControl() {
    FloatControl control;
    __asm__ volatile("mrs %0, fpcr" : "=r"(control) : : "memory");
    return control;
}
inline void WriteFloatControl(FloatControl control) {
    __asm__ volatile("msr fpcr, %0" : : "r"(control) : "memory");
}

} // namespace speklor
