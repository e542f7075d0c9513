// The pixels of one render window, at any of the three depths, once the images are
// fetched and checked.
#pragma once

#include "ofx/FrameGeometry.h"
#include "ofx/api/Memory.h"
#include "render/NoiseControls.h"

namespace speklor::ofx {

enum class PixelDepth { Byte, Short, Float };

// What becomes of a pixel's colour: it passes through (straight, opaque, or Keep), or it
// is premultiplied colour kept under the new alpha (controls/PremultipliedColour.h).
enum class ColourRule { PassThrough, ScaleWithAlpha };

constexpr int PixelBytes(PixelDepth depth) {
    return depth == PixelDepth::Byte ? 4 : depth == PixelDepth::Short ? 8 : 16;
}

// Renders `window`, which lies inside `frame` and inside both images' bounds, from
// `source` into `output` (which may be the same memory). 8-bit alpha is the module's
// bytes; deep alpha goes through alpha levels in scratch memory from the host's memory
// suite (kOfxStatErrMemory when it has none to give). Colour follows `colour`; scaling
// 8-bit colour in place keeps the source's alpha in scratch memory too.
OfxStatus RenderPixels(const NoiseControls& controls, PixelDepth depth, ColourRule colour,
                       const ImagePixels& source, const ImagePixels& output, const OfxRectI& frame,
                       const OfxRectI& window, const OfxMemorySuiteV1& memory,
                       void* effect) noexcept;

// Transparent black over `window` (inside the output's bounds): what lies outside the
// frame.
void ClearPixels(const ImagePixels& output, const OfxRectI& window) noexcept;

} // namespace speklor::ofx
