// The walk every reference kernel makes: rows top to bottom, each row left to right,
// each source pixel copied to the output as one word, then its alpha combined with
// the next noise value and brought back into a byte. The noise source is the only
// difference between the kernels; it runs on across row ends, past the frame's pixels
// beside a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/AlphaRules.h"
#include "render/NoiseSettings.h"
#include "render/SourceRow.h"
#include "render/StreamJump.h"

namespace speklor {

// `Noise` has `float Next()`, called once per pixel in walk order, and `Skip`, which
// moves it on by a PixelJump.
template <typename Noise>
std::int32_t WalkPixels(const NoiseSettings& settings, const SourceView& source,
                        const ImageView& output, std::uint32_t rowGap, Noise noise) noexcept {
    const float amount = settings.amount;
    const std::int32_t alphaMode = settings.alphaMode;
    const std::int32_t overflowMode = settings.overflowMode;

    const std::int32_t width = output.width;
    const std::int32_t height = output.height;
    if (height <= 0 || width <= 0)
        return 0;
    const std::size_t alphaByte = output.alpha == AlphaPosition::First ? 0 : kPixelBytes - 1;
    const PixelJump gap = JumpOverPixels(rowGap);

    for (std::int32_t y = 0; y < height; ++y) {
        const SourceRow in = SourceRowFor(source, y, width);
        std::uint8_t* out = RowAddress(output, y);
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = out + static_cast<std::size_t>(x) * kPixelBytes;
            const std::uint32_t word = ReadSourcePixel(in, x);
            std::memcpy(pixel, &word, sizeof word);
            std::uint8_t* alpha = pixel + alphaByte;
            ApplyOverflow(overflowMode, CombineAlpha(alphaMode, *alpha, noise.Next(), amount),
                          alpha);
        }
        if (rowGap != 0)
            noise.Skip(gap);
    }
    return 0;
}

} // namespace speklor
