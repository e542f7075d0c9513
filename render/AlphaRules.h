// The per-pixel rules every kernel ends with: combine the alpha with the noise, then
// bring the result back into one byte.
#pragma once

#include <cstdint>

#include "render/NoiseSettings.h"

namespace speklor {

// Float to int32, truncating toward zero. NaN and every value outside the int32 range
// (-2^31 .. 2^31 - 1 after truncation) give INT32_MIN, -2^31: one answer for every
// input, so all paths agree on amounts beyond the control's limits too. This is the
// rule, whatever a CPU's own conversion does with such inputs: a vector path whose
// truncating conversion gives something else there (saturation to INT32_MAX, 0 for
// NaN) corrects its lanes to INT32_MIN.
constexpr std::int32_t TruncateToInt32(float r) {
    if (r >= -2147483648.0f && r < 2147483648.0f)
        return static_cast<std::int32_t>(r);
    return INT32_MIN;
}

// Every operation is one 32-bit float rounding, in the written order. An alphaMode
// outside Add..Edges (the popup never sends one) leaves the alpha as it was.
constexpr std::int32_t CombineAlpha(std::int32_t alphaMode, std::uint8_t a, float v, float amount) {
    const float fa = static_cast<float>(a);
    float r;
    switch (alphaMode) {
    case kAlphaAdd:
        r = v * amount;
        r = r + fa;
        break;
    case kAlphaClamp:
        r = v * amount;
        r = r + 1.0f;
        r = r * fa;
        break;
    case kAlphaScale:
        r = fa * amount;
        r = r * v;
        break;
    case kAlphaEdges: {
        const float e = static_cast<float>((a & 0x80) ? 255 - a : a);
        r = e * amount;
        r = r * v;
        r = r + fa;
        break;
    }
    default:
        return a;
    }
    return TruncateToInt32(r);
}

// The byte an overflow mode makes of i; false for a mode outside Clip..Wrap, whose
// pixels keep the alpha copied from the source.
constexpr bool OverflowByte(std::int32_t overflowMode, std::int32_t i, std::uint8_t& byte) {
    const std::uint32_t u = static_cast<std::uint32_t>(i);
    switch (overflowMode) {
    case kOverflowClip:
        byte = static_cast<std::uint8_t>(i > 255 ? 255 : (i < 0 ? 0 : i));
        return true;
    case kOverflowWrapBack:
        byte = static_cast<std::uint8_t>((u & 0x100) ? ~u : u);
        return true;
    case kOverflowWrap:
        byte = static_cast<std::uint8_t>(u);
        return true;
    default:
        return false;
    }
}

// Writes the alpha byte at `alpha`, or leaves it.
constexpr void ApplyOverflow(std::int32_t overflowMode, std::int32_t i, std::uint8_t* alpha) {
    std::uint8_t byte = 0;
    if (OverflowByte(overflowMode, i, byte))
        *alpha = byte;
}

} // namespace speklor
