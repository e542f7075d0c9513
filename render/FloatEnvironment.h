// The output bytes depend on round-to-nearest and on denormals being kept. A host may
// call us with flush-to-zero, denormals-are-zero or another rounding mode set on its
// thread, so a render runs in its architecture's default floating-point environment
// and hands the host's back. Each architecture's control register has a file of its
// own; one this file does not know fails to build rather than render in whatever
// environment the host left.
#pragma once

#if defined(__x86_64__)
#include "render/x86/FloatControl.h"
#elif defined(__aarch64__)
#include "render/aarch64/FloatControl.h"
#else
#error                                                                                             \
    "no floating-point environment for this architecture: the render needs round to nearest, denormals kept"
#endif

namespace speklor {

class DefaultFloatEnvironment {
  public:
    DefaultFloatEnvironment() : saved_(ReadFloatControl()) {
        WriteFloatControl(kDefaultFloatControl);
    }
    ~DefaultFloatEnvironment() { WriteFloatControl(saved_); }
    DefaultFloatEnvironment(const DefaultFloatEnvironment&) = delete;
    DefaultFloatEnvironment& operator=(const DefaultFloatEnvironment&) = delete;

  private:
    FloatControl saved_;
};

} // namespace speklor
