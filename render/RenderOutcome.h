// What a render did, for the host to finish the frame by.
#pragma once

namespace speklor {

enum class RenderOutcome {
    // The noise type's kernel wrote every output pixel; for a type without a kernel
    // (the divider, or any value outside 1..5) nothing was written.
    Rendered,
    // The Amount is 0 or less: no noise to add, nothing written. The caller copies
    // the source to the output, or fills the output when the alpha mode is Scale
    // (where a zero Amount sets every alpha to 0).
    NothingToAdd,
    // A window that does not lie inside its frame (or a frame of negative size): its
    // pixels have no place in the frame's noise, so nothing was written. Never the
    // answer for a whole frame.
    WindowOutsideFrame,
};

} // namespace speklor
