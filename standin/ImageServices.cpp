/*
 * Copies and fills images row by row, after one shared check that an image is usable; a refused
 * call returns kImageRejected before any pixel is written.
 */
#include "standin/ImageServices.h"

#include <cstring>

namespace speklor::standin {

namespace {
// Negative sizes are refused; an image with no area passes even without data.
bool HasPixels(const LayerImage& image) {
    return image.width >= 0 && image.height >= 0 &&
           (image.data != nullptr || image.width == 0 || image.height == 0);
}
} // namespace

ErrorCode CopyLayerImage(const LayerImage* source, LayerImage* destination) {
    if (source == nullptr || destination == nullptr || !HasPixels(*source) ||
        !HasPixels(*destination) || source->width != destination->width ||
        source->height != destination->height)
        return kImageRejected;
    const std::size_t rowLength = static_cast<std::size_t>(source->width) * kBytesPerPixel;
    // Each image gives its own row address; memmove keeps a row correct when source and
    // destination share memory.
    for (std::int32_t y = 0; y < source->height; ++y)
        std::memmove(RowAddress(*destination, y), RowAddress(*source, y), rowLength);
    return kNoError;
}

ErrorCode FillLayerImage(LayerImage* destination, const std::uint8_t colour[4]) {
    // A null colour is refused, not replaced by kDefaultFillColour.
    if (destination == nullptr || colour == nullptr || !HasPixels(*destination))
        return kImageRejected;
    for (std::int32_t y = 0; y < destination->height; ++y) {
        std::uint8_t* pixel = RowAddress(*destination, y);
        for (std::int32_t x = 0; x < destination->width; ++x, pixel += kBytesPerPixel)
            std::memcpy(pixel, colour, kBytesPerPixel);
    }
    return kNoError;
}

} // namespace speklor::standin
