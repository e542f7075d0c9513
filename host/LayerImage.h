// An 8-bit, four-channel image as the host lays it out: alpha first, then three colour bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace speklor {

struct LayerImage {
    std::uint8_t hostHead[24]; // host fields, never read by the module
    std::uint8_t* data;        // first byte of row 0
    std::int32_t rowBytes;     // distance from one row to the next, may be negative
    std::int32_t width;        // pixels per row
    std::int32_t height;       // rows
    std::uint8_t hostTail[20]; // host fields, never read by the module
};

static_assert(offsetof(LayerImage, data) == 24);
static_assert(offsetof(LayerImage, rowBytes) == 32);
static_assert(offsetof(LayerImage, width) == 36);
static_assert(offsetof(LayerImage, height) == 40);
static_assert(sizeof(LayerImage) == 64);

inline constexpr int kBytesPerPixel = 4;

// Address of row `row`. The host defines it as data + rowBytes * row in 32-bit
// arithmetic; the product is formed in 64 bits here, which gives the same address
// wherever the 32-bit product fits and is never undefined.
inline std::uint8_t* RowAddress(const LayerImage& image, std::int32_t row) {
    return image.data +
           static_cast<std::ptrdiff_t>(static_cast<std::int64_t>(image.rowBytes) * row);
}

} // namespace speklor
