// The module's angle control for one frame at host time t, for a host that keeps an
// angle and a speed rather than keyframing the control itself: the angle at time 0,
// plus Speed turns per unit of host time, as the 16.16 fixed-point degree word a
// 32-bit angle control holds.
#pragma once

#include <cmath>
#include <cstdint>

#include "render/Keyframes.h"
#include "render/NoiseControls.h"

namespace speklor {

struct HostAngle {
    double turns = 0.0;   // at time 0
    double degrees = 0.0; // added to `turns`
    double speed = 0.0;   // turns per unit of host time
    double time = 0.0;
};

// x = 23592960 * (turns + speed * time) + 65536 * degrees in double, rounded to the
// nearest integer with halves away from zero; 0 when x is not finite or |x| >= 2^62.
// With cycling and revolutions >= 1, reduced modulo revolutions * 23592960 keeping its
// sign (the render core cycles no fewer turns, and renders a negative angle by its
// magnitude); otherwise taken modulo 2^32 as a signed word. With turns and speed 0,
// the word of `degrees` is the command line's (x is 65536 * degrees, one rounding):
// the same for every angle but an exact half of a 16.16 step (17 decimals or more),
// which the command line rounds to even.
inline std::int32_t AngleWord(const HostAngle& angle, bool cycle,
                              std::int32_t revolutions) noexcept {
    const double x = static_cast<double>(kWholeTurn) * (angle.turns + angle.speed * angle.time) +
                     static_cast<double>(kFixedOne) * angle.degrees;
    // 2^62 keeps llround well inside 64 bits; a larger angle has lost every bit below
    // a turn anyway.
    if (!std::isfinite(x) || std::fabs(x) >= 0x1p62)
        return 0;
    const std::int64_t word = std::llround(x);
    if (cycle && revolutions >= 1) {
        // The render core takes a negative angle by its magnitude, so the remainder
        // keeps the word's sign: |word % period| is |word| modulo the period, and a
        // typed -30 degrees renders as the command line's -30 does.
        const std::int64_t period = std::int64_t{revolutions} * kWholeTurn;
        return static_cast<std::int32_t>(word % period);
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(word)));
}

} // namespace speklor
