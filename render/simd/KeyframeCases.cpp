#include "render/simd/KeyframeCases.h"

#include <cmath>

namespace speklor::simd {

namespace {

// The position as the kernels form it, in the default floating-point state.
float Position(std::int32_t offset, float phaseFraction) {
    return static_cast<float>(offset) * kDrawScale + phaseFraction;
}

// The first offset at which `holds` (false, then true, as the offset grows) is true,
// or kPastLastOffset where it never is. The search gallops out from `hint`, where the
// bound lies up to the float rounding of the draw (a few dozen offsets), then halves
// what is left: a dozen tests instead of thirty-one, which a render of a small window
// would otherwise spend much of its time on. Any hint gives the same answer.
template <class Predicate> std::int32_t FirstOffsetWhere(Predicate holds, double hint) {
    std::int64_t below = kFirstOffset; // the answer is at or above this
    std::int64_t above = kPastLastOffset;
    // NaN and far hints start from an end.
    const std::int64_t start =
        hint >= static_cast<double>(kFirstOffset) && hint < static_cast<double>(kPastLastOffset)
            ? static_cast<std::int64_t>(hint)
            : (hint >= 0 ? kPastLastOffset - 1 : kFirstOffset);
    if (holds(static_cast<std::int32_t>(start))) {
        above = start;
        for (std::int64_t step = 1; above - step >= below; step *= 2) {
            if (!holds(static_cast<std::int32_t>(above - step))) {
                below = above - step + 1;
                break;
            }
            above -= step;
        }
    } else {
        below = start + 1;
        for (std::int64_t step = 1; below + step - 1 < above; step *= 2) {
            if (holds(static_cast<std::int32_t>(below + step - 1))) {
                above = below + step - 1;
                break;
            }
            below += step;
        }
    }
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
    // Without rounding, t < 0 below o = -f * 2^30 and t > 1 above (1 - f) * 2^30.
    const double f = phaseFraction;
    return {FirstOffsetWhere([&](std::int32_t o) { return !(Position(o, phaseFraction) < 0.0f); },
                             std::ceil(-f * 0x1p30)),
            FirstOffsetWhere([&](std::int32_t o) { return Position(o, phaseFraction) > 1.0f; },
                             std::floor((1.0 - f) * 0x1p30) + 1.0)};
}

} // namespace speklor::simd
