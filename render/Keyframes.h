// How the angle control becomes a chain of keyframe seeds a quarter turn apart, the
// fraction between two keyframes, and the repeat of that chain when cycling is on.
// Angles are 16.16 fixed-point degrees; all word arithmetic wraps modulo 2^32.
#pragma once

#include <cstdint>

#include "render/NoiseControls.h"

namespace speklor {

inline constexpr std::uint32_t kQuarterTurn = 90 * kFixedOne; // 5898240
inline constexpr std::uint32_t kHalfTurn = 2 * kQuarterTurn;
inline constexpr std::uint32_t kWholeTurn = 4 * kQuarterTurn;

// The phase position a: the angle's magnitude plus half a turn, as a signed word.
// The magnitude of INT32_MIN is 2^31; magnitudes from 2135687168 on wrap a negative.
constexpr std::int32_t PhasePosition(std::int32_t angle) {
    const std::uint32_t word = static_cast<std::uint32_t>(angle);
    const std::uint32_t magnitude = angle < 0 ? 0u - word : word;
    return static_cast<std::int32_t>(magnitude + kHalfTurn);
}

struct Keyframes {
    std::uint32_t seeds[4]; // keyframes k - 1, k, k + 1, k + 2
    float phaseFraction;    // from keyframe k towards k + 1, 0 <= f < 1
};

// Keyframe k is the one at or below the position (floor of the quotient).
Keyframes KeyframesAt(std::int32_t position);

// A keyframe seed reduced into a cycle of `revolutions` whole turns (> 0), plus a
// quarter turn so no seed is 0. The period is formed in 64 bits: for 1..91
// revolutions it is the 32-bit period exactly, and above that (where a 32-bit period
// would overflow or reach 0) the same rule simply continues.
std::uint32_t CycleSeed(std::uint32_t seed, std::int32_t revolutions);

} // namespace speklor
