#include "render/simd/KeyframeCases.h"

namespace speklor::simd {

namespace {

// The position as the kernels form it, in the default floating-point state.
float Position(std::int32_t offset, float phaseFraction) {
    return static_cast<float>(offset) * kDrawScale + phaseFraction;
}

// The first offset at which `holds` (false, then true, as the offset grows) is true,
// or kPastLastOffset where it never is.
template <class Predicate>
std::int32_t FirstOffsetWhere(Predicate holds) {
    std::int64_t below = kFirstOffset;  // the answer is at or above this
    std::int64_t above = kPastLastOffset;
    while (below < above) {
        const std::int64_t middle = below + (above - below) / 2;
        if (holds(static_cast<std::int32_t>(middle))) {
            above = middle;
        } else {
            below = middle + 1;
        }
    }
    return static_cast<std::int32_t>(below);
}

} // namespace

KeyframeCaseBounds FindKeyframeCaseBounds(float phaseFraction) noexcept {
    return {FirstOffsetWhere([&](std::int32_t o) { return !(Position(o, phaseFraction) < 0.0f); }),
            FirstOffsetWhere([&](std::int32_t o) { return Position(o, phaseFraction) > 1.0f; })};
}

} // namespace speklor::simd
