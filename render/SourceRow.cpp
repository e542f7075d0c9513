/*
 * Copies the part of a pixel run that its source row covers and zeroes the rest, so exactly
 * `count` pixels are written.
 */
#include "render/SourceRow.h"

namespace speklor {

void CopySourcePixels(const SourceRow& row, std::int32_t x, std::int32_t count,
                      std::uint8_t* into) noexcept {
    const std::int32_t inside = row.covered - x;
    std::int32_t copied = 0;
    // With covered 10, x 8 and count 4, two pixels are copied and two zeroed. A null row has
    // covered 0, so for x >= 0 its pointer stays unused.
    if (inside > 0) {
        copied = inside < count ? inside : count;
        std::memcpy(into, row.pixels + static_cast<std::size_t>(x) * kPixelBytes,
                    static_cast<std::size_t>(copied) * kPixelBytes);
    }
    std::memset(into + static_cast<std::size_t>(copied) * kPixelBytes, 0,
                static_cast<std::size_t>(count - copied) * kPixelBytes);
}

} // namespace speklor
