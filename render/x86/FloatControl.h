// The SSE control register (MXCSR), which every float operation of x86-64 code obeys,
// the reference's scalar code included: the x87 unit is never used for float.
#pragma once

#include <xmmintrin.h>

namespace speklor {

using FloatControl = unsigned;

// Round to nearest, no flush to zero, no denormals-are-zero, every exception masked.
inline constexpr FloatControl kDefaultFloatControl = 0x1F80;

inline FloatControl ReadFloatControl() {
    return _mm_getcsr();
}
inline void WriteFloatControl(FloatControl control) {
    _mm_setcsr(control);
}

} // namespace speklor
