// The render core's own picture of an image: where its pixels are and how they are
// laid out. Every host turns its frame record into one of these; nothing below this
// line knows any host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace speklor {

// Every pixel is four bytes: alpha and three colour bytes.
inline constexpr int kPixelBytes = 4;

// Where the alpha byte sits among a pixel's four bytes; the three colour bytes keep
// their order. The compositing host puts it first (A, c, c, c); frei0r puts it last
// (R, G, B, A).
enum class AlphaPosition : std::uint8_t { First, Last };

template <class Byte> struct BasicImageView {
    Byte* data;            // first byte of row 0
    std::int64_t rowBytes; // distance from one row to the next, may be negative
    std::int32_t width;    // pixels per row
    std::int32_t height;   // rows
    AlphaPosition alpha;
};

using ImageView = BasicImageView<std::uint8_t>;        // an output: written
using SourceView = BasicImageView<const std::uint8_t>; // a source: only read

// Address of row `row` (0 <= row < height).
template <class Byte> Byte* RowAddress(const BasicImageView<Byte>& image, std::int32_t row) {
    return image.data + static_cast<std::ptrdiff_t>(image.rowBytes * row);
}

// Whether a frame of width x height pixels, rows packed, can be described by a view:
// both counts fit its 32-bit fields and every byte offset fits a pointer difference.
constexpr bool FitsImageView(std::uint64_t width, std::uint64_t height) {
    constexpr std::uint64_t kMaxCount =
        static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    constexpr std::uint64_t kMaxBytes =
        static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max());
    if (width > kMaxCount || height > kMaxCount)
        return false;
    return height == 0 || width * kPixelBytes <= kMaxBytes / height;
}

} // namespace speklor
