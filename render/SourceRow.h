// Where a kernel reads the source pixels of one output row. A host may hand a source
// smaller than the output (or one without pixels): positions outside it read as the
// zero pixel, while the kernels still draw from every stream exactly as usual, so
// each covered pixel keeps its bytes whatever the source's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/ImageView.h"

namespace speklor {

struct SourceRow {
    const std::uint8_t* pixels; // the source row, null when no column is covered
    std::int32_t covered;       // columns 0 .. covered - 1 lie inside the source
};

// Row y (0 <= y) of `source` as seen by an output `width` pixels wide. The row's
// address is formed only for rows inside the source.
inline SourceRow SourceRowFor(const SourceView& source, std::int32_t y, std::int32_t width) {
    if (source.data == nullptr || y >= source.height || source.width <= 0 || width <= 0)
        return {nullptr, 0};
    return {RowAddress(source, y), width < source.width ? width : source.width};
}

// Source pixel x of the row as one 32-bit word, byte order kept.
inline std::uint32_t ReadSourcePixel(const SourceRow& row, std::int32_t x) {
    std::uint32_t word = 0;
    if (x < row.covered)
        std::memcpy(&word, row.pixels + static_cast<std::size_t>(x) * kPixelBytes, sizeof word);
    return word;
}

// Pixels x .. x + count - 1 of the row into `into`, those outside the source as the
// zero pixel: for the vector kernels' windows that do not lie wholly inside the source
// row (out of line, so baseline code).
void CopySourcePixels(const SourceRow& row, std::int32_t x, std::int32_t count,
                      std::uint8_t* into) noexcept;

} // namespace speklor
