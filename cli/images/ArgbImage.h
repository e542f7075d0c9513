// An image in the module's layout: 8 bits per channel, alpha first, rows packed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/LayerImage.h"

namespace speklor::cli {

struct ArgbImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes: A, R, G, B

    ArgbImage() = default;
    ArgbImage(std::int32_t w, std::int32_t h)
        : width(w), height(h),
          pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {}

    std::int32_t rowBytes() const { return width * kBytesPerPixel; }
    std::uint8_t* pixel(std::int32_t x, std::int32_t y) {
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) *
                                   4;
    }
    const std::uint8_t* pixel(std::int32_t x, std::int32_t y) const {
        return const_cast<ArgbImage*>(this)->pixel(x, y);
    }
};

} // namespace speklor::cli
