// CombineAlpha and ApplyOverflow on a vector of whole pixels, lane by lane the same
// float operations in the same order as AlphaRules.h. Pixels are little-endian 32-bit
// words: alpha first in memory is the low byte, alpha last the high byte.
//
// Templates only, instantiated per instruction set (see LaneStream.h).
#pragma once

#include <cstdint>

#include "render/ImageView.h"
#include "render/NoiseSettings.h"

namespace speklor::simd {

template <class V, std::int32_t Mode>
typename V::Int CombineAlphaLanes(typename V::Int alpha, typename V::Float v,
                                  typename V::Float amount) {
    using Float = typename V::Float;
    const Float fa = V::ToFloat(alpha);
    Float r;
    if constexpr (Mode == kAlphaAdd) {
        r = V::Add(V::Mul(v, amount), fa);
    } else if constexpr (Mode == kAlphaClamp) {
        r = V::Mul(V::Add(V::Mul(v, amount), V::BroadcastFloat(1.0f)), fa);
    } else if constexpr (Mode == kAlphaScale) {
        r = V::Mul(V::Mul(fa, amount), v);
    } else {
        static_assert(Mode == kAlphaEdges);
        // 255 - a above 127, else a: the nearer distance to 0 or 255.
        const Float e = V::ToFloat(V::MinInt(alpha, V::Sub(V::Broadcast(255), alpha)));
        r = V::Add(V::Mul(V::Mul(e, amount), v), fa);
    }
    // TruncateToInt32's rule, INT32_MIN for NaN and out-of-range values included.
    return V::Truncate(r);
}

template <class V, std::int32_t Mode> typename V::Int OverflowByteLanes(typename V::Int i) {
    using Int = typename V::Int;
    if constexpr (Mode == kOverflowClip) {
        return V::MinInt(V::MaxInt(i, V::Broadcast(0)), V::Broadcast(255));
    } else if constexpr (Mode == kOverflowWrapBack) {
        // All ones where bit 8 is set: the complement's low byte there.
        const Int reflect = V::template ShiftRightArithmetic<31>(V::template ShiftLeft<23>(i));
        return V::And(V::Xor(i, reflect), V::Broadcast(0xFF));
    } else {
        static_assert(Mode == kOverflowWrap);
        return V::And(i, V::Broadcast(0xFF));
    }
}

// The output pixels: the source's colour bytes, the alpha made from the noise.
template <class V, std::int32_t Alpha, std::int32_t Overflow, AlphaPosition Position>
typename V::Int ShadePixels(typename V::Int source, typename V::Float noise,
                            typename V::Float amount) {
    using Int = typename V::Int;
    if constexpr (Position == AlphaPosition::First) {
        const Int alpha = V::And(source, V::Broadcast(0xFF));
        const Int byte =
            OverflowByteLanes<V, Overflow>(CombineAlphaLanes<V, Alpha>(alpha, noise, amount));
        return V::MergeBytes(source, V::Broadcast(0xFFFFFF00u), byte);
    } else {
        const Int alpha = V::template ShiftRightLogical<24>(source);
        const Int byte =
            OverflowByteLanes<V, Overflow>(CombineAlphaLanes<V, Alpha>(alpha, noise, amount));
        return V::MergeBytes(source, V::Broadcast(0x00FFFFFFu), V::template ShiftLeft<24>(byte));
    }
}

} // namespace speklor::simd
