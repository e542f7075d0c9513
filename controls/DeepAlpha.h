// 16-bit and float images: the module works on 8-bit alpha levels, so a deep alpha
// is taken to its nearest level, the module's rule applied to the level, and the
// result written back as the level's exact deep value. Colour is never touched here.
// On the standard library alone: the OpenFX plug-in and the Python module share it.
#pragma once

#include <cmath>
#include <cstdint>

namespace speklor {

// 0 to 65535 to the nearest of 0 to 255 (65535 / 255 = 257 is odd, so no value lies
// halfway between two levels).
constexpr std::uint8_t AlphaLevel(std::uint16_t alpha) {
    return static_cast<std::uint8_t>((alpha + 128u) / 257u);
}

// Clamped to 0 to 1 first, NaN as 0, then the nearest level. (No float lies halfway:
// that would be an odd multiple of 1/510.)
inline std::uint8_t AlphaLevel(float alpha) noexcept {
    if (!(alpha > 0.0f))
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return static_cast<std::uint8_t>(std::floor(static_cast<double>(alpha) * 255.0 + 0.5));
}

constexpr std::uint16_t ShortFromLevel(std::uint8_t level) {
    return static_cast<std::uint16_t>(level * 257u);
}

constexpr float FloatFromLevel(std::uint8_t level) {
    return static_cast<float>(level) / 255.0f;
}

} // namespace speklor
