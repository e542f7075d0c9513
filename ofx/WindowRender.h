// INTERIM, until the core's window render (render/RenderNoiseWindow.h) is merged:
// the same declaration, rendering a window only when it is the whole frame. The
// plug-in calls RenderNoiseWindow and nothing else of the core; merging replaces this
// file's body with that header.
#pragma once

#include <cstdint>

#include "render/RenderNoiseImage.h"

namespace speklor {

struct FrameWindow {
    std::int32_t x = 0, y = 0;
    std::int32_t frameWidth = 0, frameHeight = 0;
};

inline RenderOutcome RenderNoiseWindow(const NoiseControls& controls, const SourceView& source,
                                       const ImageView& output, const FrameWindow& window) noexcept {
    if (window.x == 0 && window.y == 0 && window.frameWidth == output.width && window.frameHeight == output.height)
        return RenderNoiseImage(controls, source, output);
    return RenderOutcome::Rendered;  // a tile: not yet rendered
}

} // namespace speklor
