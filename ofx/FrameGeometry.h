// Where a render window lies in the module's frame, and how an OpenFX image's rows are
// walked in the module's order.
//
// OpenFX images are y-up: the data pointer addresses the bottom-left pixel of the
// bounds and row y + 1 follows row y at rowBytes (which may be negative). The module
// counts its noise from the frame's top-left, row 0 at the top. The frame is the
// effect's region of definition in pixels at the render scale, [x1, x2) x [y1, y2);
// so the pixel (x, y) of an image is the module's column x - x1 of row y2 - 1 - y,
// wherever the image's bounds start and whichever way its rows run in memory. A whole
// frame stored as OpenFX stores it is the module's output with its rows reversed.
#pragma once

#include <cstdint>

#include "ofx/api/Core.h"
#include "render/RenderNoiseWindow.h"

namespace speklor::ofx {

constexpr bool IsEmpty(const OfxRectI& r) {
    return r.x2 <= r.x1 || r.y2 <= r.y1;
}

constexpr OfxRectI Intersection(const OfxRectI& a, const OfxRectI& b) {
    return {a.x1 > b.x1 ? a.x1 : b.x1, a.y1 > b.y1 ? a.y1 : b.y1, a.x2 < b.x2 ? a.x2 : b.x2,
            a.y2 < b.y2 ? a.y2 : b.y2};
}

constexpr bool Contains(const OfxRectI& outer, const OfxRectI& inner) {
    return IsEmpty(inner) || (outer.x1 <= inner.x1 && outer.y1 <= inner.y1 &&
                              inner.x2 <= outer.x2 && inner.y2 <= outer.y2);
}

// The pixels a canonical rectangle covers at `scale`, with the pixel aspect ratio
// `par` along x: rounded outwards (a value a rounding error off a whole pixel is that
// pixel), limited to the int range; empty for NaN.
OfxRectI PixelRect(const OfxRectD& canonical, const OfxPointD& scale, double par) noexcept;

// `window` (inside `frame`, whose sizes fit 32 bits) in the module's top-down order.
constexpr FrameWindow WindowInFrame(const OfxRectI& frame, const OfxRectI& window) {
    FrameWindow w;
    w.x = window.x1 - frame.x1;
    w.y = frame.y2 - window.y2;
    w.frameWidth = frame.x2 - frame.x1;
    w.frameHeight = frame.y2 - frame.y1;
    return w;
}

// An image's pixels as the host handed them.
struct ImagePixels {
    void* data; // the pixel (bounds.x1, bounds.y1)
    OfxRectI bounds;
    int rowBytes;   // from row y to row y + 1
    int pixelBytes; // 4, 8 or 16
};

// The window's rows from its top: the address of its top-left pixel and the distance
// from one row to the one below it.
struct TopDownRows {
    std::uint8_t* top;
    std::int64_t step;
};

// The i-th row (from 0) of `height` rows in memory order: the caches prefetch
// ascending addresses, and most hosts store rows bottom-up.
constexpr std::int32_t MemoryOrderRow(const TopDownRows& rows, std::int32_t height,
                                      std::int32_t i) {
    return rows.step < 0 ? height - 1 - i : i;
}

// `window` must lie inside the image's bounds.
inline TopDownRows RowsOf(const ImagePixels& image, const OfxRectI& window) noexcept {
    const std::int64_t row = std::int64_t{window.y2} - 1 - image.bounds.y1;
    const std::int64_t column = std::int64_t{window.x1} - image.bounds.x1;
    return {static_cast<std::uint8_t*>(image.data) + row * image.rowBytes +
                column * image.pixelBytes,
            -std::int64_t{image.rowBytes}};
}

} // namespace speklor::ofx
