#include "controls/PremultipliedColour.h"

#include <array>

namespace speklor {

namespace {

// c * a' / a to the nearest, halves up: floor((2 c a' + a) / 2a).
template <class Channel> Channel ScaledInteger(Channel colour, Channel alpha, Channel newAlpha) {
    if (newAlpha == alpha)
        return colour;
    if (alpha == 0)
        return colour < newAlpha ? colour : newAlpha;
    const std::uint64_t twice = 2 * std::uint64_t{colour} * newAlpha + alpha;
    const std::uint64_t scaled = twice / (2 * std::uint64_t{alpha});
    return scaled < newAlpha ? static_cast<Channel>(scaled) : newAlpha;
}

// A row divides by the same few alphas millions of times: floor(n / 2a) is
// (n * ceil(2^32 / 2a)) >> 32 for every n below 2^17, since the multiplier's excess
// over 2^32 / 2a, times n, stays below 2^32 / 2a. 8-bit numerators are below 2^17.
constexpr std::array<std::uint32_t, 256> kHalfReciprocals = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint64_t a = 1; a < 256; ++a)
        table[a] = static_cast<std::uint32_t>(((std::uint64_t{1} << 32) + 2 * a - 1) / (2 * a));
    return table;
}();

inline std::uint8_t ScaledByte(std::uint8_t colour, std::uint8_t alpha, std::uint8_t newAlpha) {
    if (alpha == 0)
        return colour < newAlpha ? colour : newAlpha;
    const std::uint64_t twice = 2u * std::uint32_t{colour} * newAlpha + alpha;
    const std::uint32_t scaled =
        static_cast<std::uint32_t>((twice * kHalfReciprocals[alpha]) >> 32);
    return scaled < newAlpha ? static_cast<std::uint8_t>(scaled) : newAlpha;
}

} // namespace

std::uint8_t ColourUnderNewAlpha(std::uint8_t colour, std::uint8_t alpha,
                                 std::uint8_t newAlpha) noexcept {
    return ScaledInteger(colour, alpha, newAlpha);
}

std::uint16_t ColourUnderNewAlpha(std::uint16_t colour, std::uint16_t alpha,
                                  std::uint16_t newAlpha) noexcept {
    return ScaledInteger(colour, alpha, newAlpha);
}

float ColourUnderNewAlpha(float colour, float alpha, float newAlpha) noexcept {
    if (newAlpha == alpha || !(alpha > 0.0f))
        return colour;
    const float scaled = colour * (newAlpha / alpha);
    return colour <= alpha && scaled > newAlpha ? newAlpha : scaled;
}

void ScaleColourWithAlpha(std::uint8_t* pixels, int alphaByte, const std::uint8_t* before,
                          std::ptrdiff_t beforeStep, std::int32_t width) noexcept {
    const int firstColour = alphaByte == 0 ? 1 : 0;
    for (std::int32_t x = 0; x < width; ++x, pixels += 4, before += beforeStep) {
        const std::uint8_t was = *before;
        const std::uint8_t now = pixels[alphaByte];
        if (now == was)
            continue;
        for (int c = firstColour; c < firstColour + 3; ++c)
            pixels[c] = ScaledByte(pixels[c], was, now);
    }
}

} // namespace speklor
