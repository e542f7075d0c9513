// The host's LayerImage as the render core's view of it: alpha first, the host's
// 32-bit row distance widened.
#pragma once

#include "host/LayerImage.h"
#include "render/ImageView.h"

namespace speklor {

static_assert(kBytesPerPixel == kPixelBytes, "the host's pixels are the render core's");

inline ImageView ViewOf(const LayerImage& image) {
    return {image.data, image.rowBytes, image.width, image.height, AlphaPosition::First};
}

inline SourceView SourceViewOf(const LayerImage& image) {
    return {image.data, image.rowBytes, image.width, image.height, AlphaPosition::First};
}

} // namespace speklor
