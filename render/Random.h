// The noise generator: a Lehmer generator modulo 2^31 - 1 with multiplier 742938285,
// stepped with 32-bit integer operations on the two 16-bit halves of the state.
//
// The six steps below are the definition for every 32-bit seed. A 64-bit modular
// product agrees with them only on 1 .. 2^31 - 2; seeds above 0x7FFFFFFF (which only
// a first step can meet) and the fixed points 0 and 0x7FFFFFFF need these steps.
#pragma once

#include <cstdint>

namespace speklor {

inline constexpr std::uint32_t kRandomModulus = 0x7FFFFFFF;
inline constexpr std::uint32_t kRandomMultiplier = 742938285; // 22672 * 2^15 + 22189

constexpr void NextRandom(std::uint32_t& state) {
    const std::uint32_t lo = state & 0xFFFF;
    const std::uint32_t hi = state >> 16;
    const std::uint32_t p = 22672u * lo + 44378u * hi; // may wrap for seeds >= 0xF745FFFF
    std::uint32_t t = 22672u * hi + 22189u * lo + (p >> 16);
    if (t & 0x80000000u)
        t += 0x80000001u; // t -= 2^31 - 1
    t += (p & 0xFFFF) << 15;
    if (t & 0x80000000u)
        t += 0x80000001u;
    state = t;
}

// A state s maps to s * 2^-30 - 1, which is (s - kZeroDrawState) * kDrawScale: the
// state 2^30 is the draw 0.0, and 0 .. 2^31 - 1 span -1.0 .. +1.0.
inline constexpr std::uint32_t kZeroDrawState = 0x40000000;
inline constexpr float kDrawScale = 0x1p-30f; // exact in float and in double

// Maps a state to a noise value in -1.0 .. +1.0 (both ends reachable). The double
// steps are exact; the only rounding is the final one to float.
constexpr float RandomSigned(std::uint32_t state) {
    const double d = static_cast<double>(state) * double{kDrawScale} - 1.0;
    return static_cast<float>(d);
}

// One draw: step the stream, then map the new state. The seed itself is never mapped.
constexpr float Draw(std::uint32_t& state) {
    NextRandom(state);
    return RandomSigned(state);
}

} // namespace speklor
