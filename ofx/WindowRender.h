// The core's render of a window of a frame, which the plug-in calls for every render.
// Until render/ has it, an interim stand-in renders whole frames only, and the
// plug-in tells hosts it takes no tiles (kCoreRendersWindows).
#pragma once

#if __has_include("render/RenderNoiseWindow.h")
#include "render/RenderNoiseWindow.h"

namespace speklor::ofx {
inline constexpr bool kCoreRendersWindows = true;
} // namespace speklor::ofx

#else
#include <cstdint>

#include "render/RenderNoiseImage.h"

namespace speklor {

struct FrameWindow {
    std::int32_t x = 0, y = 0;
    std::int32_t frameWidth = 0, frameHeight = 0;
};

// Whole frames only: a host that was told "no tiles" sends nothing else.
inline RenderOutcome RenderNoiseWindow(const NoiseControls& controls, const SourceView& source,
                                       const ImageView& output,
                                       const FrameWindow& window) noexcept {
    if (window.x == 0 && window.y == 0 && window.frameWidth == output.width &&
        window.frameHeight == output.height)
        return RenderNoiseImage(controls, source, output);
    return RenderOutcome::Rendered;
}

} // namespace speklor

namespace speklor::ofx {
inline constexpr bool kCoreRendersWindows = false;
} // namespace speklor::ofx
#endif
