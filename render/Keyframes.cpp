/*
 * MakeNoiseSettings first splits a phase position into four quarter-turn seeds and a fraction,
 * then, when cycling, folds each seed on its own; the fraction stays untouched.
 */
#include "render/Keyframes.h"

#include <cmath>

namespace speklor {

Keyframes KeyframesAt(std::int32_t position) {
    // The double quotient's floor is the exact floor for every 32-bit position.
    const double quotient = static_cast<double>(position) / static_cast<double>(kQuarterTurn);
    const std::int32_t k = static_cast<std::int32_t>(std::floor(quotient));
    // Unsigned wrap cancels out for a negative k: position -1 gives k = -1 and remainder 5898239.
    const std::uint32_t base = static_cast<std::uint32_t>(k) * kQuarterTurn;
    const std::uint32_t remainder = static_cast<std::uint32_t>(position) - base;

    Keyframes keyframes{};
    keyframes.seeds[0] = base - kQuarterTurn;
    keyframes.seeds[1] = base;
    keyframes.seeds[2] = base + kQuarterTurn;
    keyframes.seeds[3] = base + kHalfTurn;
    keyframes.phaseFraction =
        static_cast<float>(static_cast<double>(remainder) / static_cast<double>(kQuarterTurn));
    return keyframes;
}

std::uint32_t CycleSeed(std::uint32_t seed, std::int32_t revolutions) {
    const std::int64_t period = std::int64_t{revolutions} * kWholeTurn;
    const std::int64_t s = static_cast<std::int32_t>(seed);
    // m takes the sign of s: over one revolution, -90 degrees is lifted to 270 and returned as
    // 360.
    std::int64_t m = s - (s / period) * period; // quotient truncated toward zero
    if (m < 0)
        m += period;
    return static_cast<std::uint32_t>(m + kQuarterTurn);
}

} // namespace speklor
