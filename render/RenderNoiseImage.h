// The render core's one entry: control values and two views in, the output's pixels
// out. Hosts call this and nothing else of render/ to render.
#pragma once

#include "render/ImageView.h"
#include "render/InstructionSets.h"
#include "render/NoiseControls.h"

namespace speklor {

enum class RenderOutcome {
    // The noise type's kernel wrote every output pixel; for a type without a kernel
    // (the divider, or any value outside 1..5) nothing was written.
    Rendered,
    // The Amount is 0 or less: no noise to add, nothing written. The caller copies
    // the source to the output, or fills the output when the alpha mode is Scale
    // (where a zero Amount sets every alpha to 0).
    NothingToAdd,
};

// Renders on the newest instruction set the CPU supports, or on `set`. The source is
// read in the output's alpha position. Runs in the default floating-point state and
// hands the caller's back; starts no thread and keeps nothing.
RenderOutcome RenderNoiseImage(const NoiseControls& controls, const SourceView& source,
                               const ImageView& output) noexcept;
RenderOutcome RenderNoiseImage(const NoiseControls& controls, const SourceView& source, const ImageView& output,
                               const InstructionSetInfo& set) noexcept;

} // namespace speklor
