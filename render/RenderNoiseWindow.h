// The render core's entry for a window of a frame, as hosts that render tiles ask
// for: the window's bytes are the whole frame's bytes at the window's pixels, however
// the frame is cut up and in whatever order the pieces are rendered.
#pragma once

#include <cstdint>

#include "render/ImageView.h"
#include "render/InstructionSets.h"
#include "render/NoiseControls.h"
#include "render/RenderOutcome.h"

namespace speklor {

// Where a window lies in its frame: the window's pixels are the frame's pixels
// [x, x + w) x [y, y + h), rows counted from the frame's top as the noise counts them,
// w and h being the output view's width and height.
struct FrameWindow {
    std::int32_t x = 0, y = 0;
    std::int32_t frameWidth = 0, frameHeight = 0;
};

// Writes exactly the bytes that RenderNoiseImage on the whole frame writes at the
// window's pixels. `source` and `output` cover the window only. A window that does not
// lie inside the frame (x or y negative, x + w or y + h past the frame, a frame size
// below 0) writes nothing and answers WindowOutsideFrame; an empty one (w or h 0 or
// less) inside the frame writes nothing and answers as RenderNoiseImage does. Otherwise
// as RenderNoiseImage: the newest set the CPU supports, or `set`.
RenderOutcome RenderNoiseWindow(const NoiseControls& controls, const SourceView& source,
                                const ImageView& output, const FrameWindow& window) noexcept;
RenderOutcome RenderNoiseWindow(const NoiseControls& controls, const SourceView& source,
                                const ImageView& output, const FrameWindow& window,
                                const InstructionSetInfo& set) noexcept;

} // namespace speklor
