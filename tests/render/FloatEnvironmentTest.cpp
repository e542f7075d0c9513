// The render's floating-point environment on the architecture it is built for: flush
// to zero and rounding toward zero, left set by a host's thread, give way to the
// default for the render and come back after it.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "render/FloatEnvironment.h"

namespace speklor {
namespace {

// Flush to zero (and, on x86, denormals-are-zero) with rounding toward zero, in each
// architecture's own control register.
#if defined(__x86_64__)
constexpr FloatControl kHostile = 0x1F80 | 0x8000 | 0x0040 | 0x6000;
#elif defined(__aarch64__)
constexpr FloatControl kHostile = FloatControl{1} << 24 | FloatControl{3} << 22;
#endif

// Through volatile, so the compiler folds nothing and every operation runs under the
// environment of the moment.
float Product(float a, float b) {
    volatile float x = a;
    volatile float y = b;
    return x * y;
}
float Quotient(float a, float b) {
    volatile float x = a;
    volatile float y = b;
    return x / y;
}

// 1e-20 squared is subnormal; 1/3 rounds up to nearest, down toward zero.
void ExpectDefaultArithmetic() {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Product(1e-20f, 1e-20f)), 0x000116C2u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Quotient(1.0f, 3.0f)), 0x3EAAAAABu);
}

TEST(DefaultFloatEnvironment, HostSettingsGiveWayAndComeBack) {
    const FloatControl before = ReadFloatControl();
    WriteFloatControl(kHostile);
    // The host's settings do change results here.
    const float flushed = Product(1e-20f, 1e-20f);
    const float truncated = Quotient(1.0f, 3.0f);
    const FloatControl entry = ReadFloatControl(); // the host's, with whatever flags those raised
    {
        const DefaultFloatEnvironment environment;
        ExpectDefaultArithmetic();
    }
    const FloatControl after = ReadFloatControl();
    WriteFloatControl(before);
    EXPECT_EQ(flushed, 0.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(truncated), 0x3EAAAAAAu);
    EXPECT_EQ(after, entry);
}

TEST(DefaultFloatEnvironment, NestedEnvironmentsRestoreInTurn) {
    const FloatControl before = ReadFloatControl();
    {
        const DefaultFloatEnvironment outer;
        WriteFloatControl(kHostile);
        {
            const DefaultFloatEnvironment inner;
            ExpectDefaultArithmetic();
        }
        EXPECT_EQ(ReadFloatControl(), kHostile);
    }
    EXPECT_EQ(ReadFloatControl(), before);
    WriteFloatControl(before);
}

} // namespace
} // namespace speklor
