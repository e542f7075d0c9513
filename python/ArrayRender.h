// An image as numpy holds it, for the render core: any strides, three depths, alpha
// first or last. Nothing here knows Python, so the work runs without the interpreter's
// lock.
#pragma once

#include <cstdint>

#include "render/ImageView.h"
#include "render/NoiseControls.h"

namespace speklor::python {

enum class Depth { Byte, Short, Float };

constexpr std::int64_t ChannelBytes(Depth depth) {
    return depth == Depth::Byte ? 1 : depth == Depth::Short ? 2 : 4;
}

// height x width x 4 channels; strides in bytes (row, pixel, channel), any sign.
struct ArrayImage {
    std::uint8_t* data;
    std::int64_t height;
    std::int64_t width;
    std::int64_t strides[3];
    Depth depth;
};

// Renders `source` into `output`, the same shape and depth, which may be the same
// memory or overlap it. 8-bit alpha is the module's bytes; 16-bit and float alpha go
// to the nearest 8-bit level and back, colour passing by its bits, or scaled with the
// new alpha when `premultiplied` (controls/PremultipliedColour.h). Throws
// std::bad_alloc when the scratch memory is not there, before writing anything.
void RenderArray(const NoiseControls& controls, AlphaPosition alpha, bool premultiplied,
                 const ArrayImage& source, const ArrayImage& output);

} // namespace speklor::python
