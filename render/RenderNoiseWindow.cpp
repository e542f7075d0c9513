/*
 * Renders a window so that its pixels get the noise they would have in the whole frame. The window
 * is checked first, then the controls become settings, whose seeds are moved on to the window's
 * first pixel before the kernel runs.
 */
#include "render/RenderNoiseWindow.h"

#include <optional>

#include "render/FloatEnvironment.h"
#include "render/RenderFront.h"

namespace speklor {

namespace {

bool InsideFrame(const ImageView& output, const FrameWindow& window) {
    // Widened to 64 bits so that x + width below cannot overflow; a negative size counts as empty.
    const std::int64_t width = output.width > 0 ? output.width : 0;
    const std::int64_t height = output.height > 0 ? output.height : 0;
    return window.frameWidth >= 0 && window.frameHeight >= 0 && window.x >= 0 && window.y >= 0 &&
           window.x + width <= window.frameWidth && window.y + height <= window.frameHeight;
}

} // namespace

RenderOutcome RenderNoiseWindow(const NoiseControls& controls, const SourceView& source,
                                const ImageView& output, const FrameWindow& window,
                                const InstructionSetInfo& set) noexcept {
    if (!InsideFrame(output, window))
        return RenderOutcome::WindowOutsideFrame;
    // Must come before MakeNoiseSettings, which rounds the amount to float, and lasts until the
    // kernel has returned.
    const DefaultFloatEnvironment environment;

    const std::optional<NoiseSettings> settings = MakeNoiseSettings(controls);
    if (!settings)
        return RenderOutcome::NothingToAdd;

    const NoiseKernel kernel = KernelFor(set, controls.noiseType);
    if (kernel == nullptr || output.width <= 0 || output.height <= 0)
        return RenderOutcome::Rendered;
    // The noise counts the frame's pixels row by row from its top-left: the window's
    // first pixel is number y * W + x, and each of its rows ends W - w pixels before
    // the next one starts.
    const std::uint64_t first =
        std::uint64_t(window.y) * std::uint64_t(window.frameWidth) + std::uint64_t(window.x);
    // In a frame 100 wide, a 30-wide window at x = 10, y = 2 starts 210 pixels in, with a row gap
    // of 70.
    const NoiseSettings start = SettingsFromPixel(*settings, controls.noiseType, first);
    WindowWalk walk;
    // InsideFrame has ensured that this difference is not negative.
    walk.rowGap = static_cast<std::uint32_t>(window.frameWidth - output.width);
    walk.framePixels = std::int64_t{window.frameWidth} * window.frameHeight;
    kernel(&start, &source, &output, walk);
    return RenderOutcome::Rendered;
}

RenderOutcome RenderNoiseWindow(const NoiseControls& controls, const SourceView& source,
                                const ImageView& output, const FrameWindow& window) noexcept {
    return RenderNoiseWindow(controls, source, output, window, FastestInstructionSet());
}

} // namespace speklor
