// The render core's entry for a whole frame: control values and two views in, the
// output's pixels out. Hosts call this, or RenderNoiseWindow for a window of a frame,
// and nothing else of render/ to render.
#pragma once

#include "render/ImageView.h"
#include "render/InstructionSets.h"
#include "render/NoiseControls.h"
#include "render/RenderOutcome.h"

namespace speklor {

// Renders on the newest instruction set the CPU supports, or on `set`. The source is
// read in the output's alpha position. Runs in the default floating-point state and
// hands the caller's back; starts no thread and keeps nothing. The output is the
// whole frame (the window at 0, 0 of the output's own size), so the answer is
// Rendered or NothingToAdd.
RenderOutcome RenderNoiseImage(const NoiseControls& controls, const SourceView& source,
                               const ImageView& output) noexcept;
RenderOutcome RenderNoiseImage(const NoiseControls& controls, const SourceView& source,
                               const ImageView& output, const InstructionSetInfo& set) noexcept;

} // namespace speklor
