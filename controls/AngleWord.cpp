#include "controls/AngleWord.h"

#include <cmath>

#include "render/Keyframes.h"
#include "render/NoiseControls.h"

namespace speklor {

std::int32_t AngleWord(const HostAngle& angle, bool cycle, std::int32_t revolutions) noexcept {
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
