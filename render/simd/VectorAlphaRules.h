// CombineAlpha and ApplyOverflow on a vector of whole pixels, lane by lane the same
// float operations in the same order as AlphaRules.h. Pixels are little-endian 32-bit
// words: alpha first in memory is the low byte, alpha last the high byte.
//
// Templates only, instantiated per instruction set (see LaneStream.h).
#pragma once

#include <cstdint>

#include "render/ImageView.h"
#include "render/NoiseSettings.h"
#include "render/simd/LaneOps.h"

namespace speklor::simd {

// a + b, or a - b for the negated sum (a template, not a lambda: a lambda would not
// carry the set's target).
template <class V, bool Negated>
typename V::Float PlusTerm(typename V::Float a, typename V::Float b) {
    if constexpr (Negated) {
        return V::Sub(a, b);
    } else {
        return V::Add(a, b);
    }
}

// r of CombineAlpha, from the alpha as an integer and as a float; or, Negated and
// handed the negated amount, -r: the same steps with each added term subtracted, which
// round to the negated floats, as rounding to nearest is symmetric.
template <class V, std::int32_t Mode, bool Negated = false>
typename V::Float CombineAlphaFloat(typename V::Int alpha, typename V::Float fa,
                                    typename V::Float v, typename V::Float amount) {
    using Float = typename V::Float;
    if constexpr (Mode == kAlphaAdd) {
        return PlusTerm<V, Negated>(V::Mul(v, amount), fa);
    } else if constexpr (Mode == kAlphaClamp) {
        return V::Mul(PlusTerm<V, Negated>(V::Mul(v, amount), V::BroadcastFloat(1.0f)), fa);
    } else if constexpr (Mode == kAlphaScale) {
        return V::Mul(V::Mul(fa, amount), v);
    } else {
        static_assert(Mode == kAlphaEdges);
        // 255 - a above 127, else a: the nearer distance to 0 or 255.
        const Float e = V::ToFloat(V::MinInt(alpha, V::Sub(V::Broadcast(255), alpha)));
        return PlusTerm<V, Negated>(V::Mul(V::Mul(e, amount), v), fa);
    }
}

template <class V, std::int32_t Mode>
typename V::Int CombineAlphaLanes(typename V::Int alpha, typename V::Float v,
                                  typename V::Float amount) {
    // TruncateToInt32's rule, INT32_MIN for NaN and out-of-range values included.
    return V::Truncate(CombineAlphaFloat<V, Mode>(alpha, V::ToFloat(alpha), v, amount));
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

// The amount in every lane, and negated for the sets that combine the negated alpha
// (PlacesAlpha): made once per walk, not per window.
template <class V> struct ShadeAmount {
    explicit ShadeAmount(float amount)
        : plus(V::BroadcastFloat(amount)), minus(V::BroadcastFloat(-amount)) {}
    typename V::Float plus;
    typename V::Float minus;
};

// The output pixels: the source's colour bytes, the alpha made from the noise.
template <class V, std::int32_t Alpha, std::int32_t Overflow, AlphaPosition Position>
typename V::Int ShadePixels(typename V::Int source, typename V::Float noise,
                            const ShadeAmount<V>& amount) {
    using Int = typename V::Int;
    const Int alpha = Position == AlphaPosition::First ? V::And(source, V::Broadcast(0xFF))
                                                       : V::template ShiftRightLogical<24>(source);
    if constexpr (PlacesAlpha<V>) {
        constexpr bool negated = V::template kNegatedFor<Overflow>;
        const typename V::Float r =
            CombineAlphaFloat<V, Alpha, negated>(alpha, V::template AlphaFloat<Position>(source),
                                                 noise, negated ? amount.minus : amount.plus);
        return V::template PlaceAlpha<Overflow, Position>(source, r);
    } else if constexpr (Position == AlphaPosition::First) {
        const Int byte =
            OverflowByteLanes<V, Overflow>(CombineAlphaLanes<V, Alpha>(alpha, noise, amount.plus));
        return V::MergeBytes(source, V::Broadcast(0xFFFFFF00u), byte);
    } else {
        const Int byte =
            OverflowByteLanes<V, Overflow>(CombineAlphaLanes<V, Alpha>(alpha, noise, amount.plus));
        return V::MergeBytes(source, V::Broadcast(0x00FFFFFFu), V::template ShiftLeft<24>(byte));
    }
}

} // namespace speklor::simd
