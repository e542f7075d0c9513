// Which keyframe case a pixel takes, from its offset draw alone. A pixel's position
// is t = o * 2^-30 + phaseFraction, with o = s - 2^30 the offset state's integer
// draw (-2^30 .. 2^30 - 1), rounded once: the product is exact. t never decreases as
// o grows, so t < 0 holds exactly below one offset and t > 1 exactly from another,
// and the vector kernels can choose a pixel's keyframes with integer comparisons of
// o, which need not wait for t to be formed. No code here is built with any
// instruction set of its own.
#pragma once

#include <cstdint>

#include "render/Random.h"

namespace speklor::simd {

// The offset draws o = s - kZeroDrawState run from kFirstOffset to kPastLastOffset - 1.
inline constexpr std::int32_t kFirstOffset = -static_cast<std::int32_t>(kZeroDrawState);
inline constexpr std::int32_t kPastLastOffset = static_cast<std::int32_t>(kZeroDrawState);

struct KeyframeCaseBounds {
    std::int32_t earlyEnd;  // t < 0 exactly for o < earlyEnd
    std::int32_t lateStart; // t > 1 exactly for o >= lateStart
};

// Exact for every phaseFraction: NaN gives no early and no late offsets, as the
// comparisons of t do. A bound of kPastLastOffset means that no offset reaches the case.
KeyframeCaseBounds FindKeyframeCaseBounds(float phaseFraction) noexcept;

} // namespace speklor::simd
