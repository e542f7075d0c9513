// The host's image copy and fill, as copyImage and fillImage perform them.
#pragma once

#include <cstdint>

#include "host/Codes.h"
#include "host/LayerImage.h"

namespace speklor::standin {

// fillImage with no colour fills with this: every byte 0 (transparent black).
inline constexpr std::uint8_t kDefaultFillColour[4] = {0, 0, 0, 0};

// Result of an image service given no image, no pixels, or images of different sizes.
inline constexpr ErrorCode kImageRejected = 6;

// Copies every pixel of `source` into `destination` of the same size.
ErrorCode CopyLayerImage(const LayerImage* source, LayerImage* destination);
// Fills every pixel of `destination` with `colour` (four bytes, alpha first).
ErrorCode FillLayerImage(LayerImage* destination, const std::uint8_t colour[4]);

} // namespace speklor::standin
