// The module's angle control for one frame at host time t, for a host that keeps an
// angle and a speed rather than keyframing the control itself: the angle at time 0,
// plus Speed turns per unit of host time, as the 16.16 fixed-point degree word a
// 32-bit angle control holds.
#pragma once

#include <cstdint>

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
std::int32_t AngleWord(const HostAngle& angle, bool cycle, std::int32_t revolutions) noexcept;

} // namespace speklor
