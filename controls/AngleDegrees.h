// Degrees as the angle control's word: what `speklor render --angle` makes of a typed
// number, and what a compositing host's angle parameter in degrees becomes, so that
// the same number gives the same bytes everywhere. Host-neutral and apart from the
// render core, as the command line may not include the core.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace speklor {

// 16.16 fixed point: one degree is 65536 in the word.
inline constexpr double kAngleWordsPerDegree = 65536.0;

// The nearest word to `degrees`, halves to even; empty when it does not fit a signed
// 32-bit word (about -32768 to 32767.99998 degrees) or is not a number. Call it in the
// default floating-point state, as the rounding follows the thread's mode.
inline std::optional<std::int32_t> AngleWordFromDegrees(double degrees) noexcept {
    const double word = std::nearbyint(degrees * kAngleWordsPerDegree);
    if (!(word >= -2147483648.0 && word <= 2147483647.0))
        return std::nullopt;
    return static_cast<std::int32_t>(word);
}

} // namespace speklor
