#include "render/RenderNoiseImage.h"

#include "render/RenderNoiseWindow.h"

namespace speklor {

RenderOutcome RenderNoiseImage(const NoiseControls& controls, const SourceView& source,
                               const ImageView& output, const InstructionSetInfo& set) noexcept {
    // An output of negative width or height is an empty frame, which holds itself.
    FrameWindow whole;
    whole.frameWidth = output.width > 0 ? output.width : 0;
    whole.frameHeight = output.height > 0 ? output.height : 0;
    return RenderNoiseWindow(controls, source, output, whole, set);
}

RenderOutcome RenderNoiseImage(const NoiseControls& controls, const SourceView& source,
                               const ImageView& output) noexcept {
    return RenderNoiseImage(controls, source, output, FastestInstructionSet());
}

} // namespace speklor
