// The output bytes depend on round-to-nearest and on denormals being kept. A host may
// call us with flush-to-zero, denormals-are-zero or another rounding mode set on its
// thread, so a render runs in the default SSE environment and hands the host's back.
#pragma once

#include <xmmintrin.h>

namespace speklor {

// Round to nearest, no flush, no denormals-are-zero, every exception masked.
inline constexpr unsigned kDefaultMxcsr = 0x1F80;

class DefaultFloatEnvironment {
public:
    DefaultFloatEnvironment() : saved_(_mm_getcsr()) { _mm_setcsr(kDefaultMxcsr); }
    ~DefaultFloatEnvironment() { _mm_setcsr(saved_); }
    DefaultFloatEnvironment(const DefaultFloatEnvironment&) = delete;
    DefaultFloatEnvironment& operator=(const DefaultFloatEnvironment&) = delete;

private:
    unsigned saved_;
};

} // namespace speklor
