// The module's angle control for one frame at host time t, for a host that keeps an
// angle and a speed rather than keyframing the control itself: Angle turns at time 0,
// plus Speed turns per unit of host time, as the 16.16 fixed-point degree word a
// 32-bit angle control holds.
#pragma once

#include <cstdint>

namespace speklor {

// x = 23592960 * (angle + speed * time) in double, rounded to the nearest integer
// with halves away from zero; 0 when x is not finite or |x| >= 2^62. With cycling and
// revolutions >= 1, reduced into 0 .. revolutions * 23592960 - 1 (the render core
// cycles no fewer turns either); otherwise taken modulo 2^32 as a signed word.
std::int32_t AngleWord(double angle, double speed, double time, bool cycle,
                       std::int32_t revolutions) noexcept;

} // namespace speklor
