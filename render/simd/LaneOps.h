// What an instruction set's operations type provides to the vector kernels. Each
// instruction set writes one such type in its own file (NoiseKernels<Set>.cpp), with
// its compiler target switched on; the kernel text is written once against this.
//
// Masks have a type of their own: a set with mask registers keeps them there, one
// without holds all-ones lanes in a vector.
#pragma once

#include <concepts>
#include <cstdint>

#include "render/ImageView.h"

namespace speklor::simd {

template <class V>
concept LaneOps = requires(typename V::Int i, typename V::Float f, typename V::Mask m,
                           typename V::ModTail tail, const void* from, void* to, std::uint32_t word,
                           float value, int count, bool flag) {
    { V::kLanes } -> std::convertible_to<int>;

    // Memory. Partial forms touch only the first `count` (1 .. kLanes - 1) lanes'
    // bytes; streaming stores want vector-aligned addresses and a fence at the end.
    { V::Load(from) } -> std::same_as<typename V::Int>;
    { V::LoadPartial(from, count) } -> std::same_as<typename V::Int>;
    V::Store(to, i);
    V::StorePartial(to, i, count);
    V::StoreStreaming(to, i);
    V::FenceStores();

    // 32-bit integer lanes.
    { V::Broadcast(word) } -> std::same_as<typename V::Int>;
    { V::Add(i, i) } -> std::same_as<typename V::Int>;
    { V::Sub(i, i) } -> std::same_as<typename V::Int>;
    { V::And(i, i) } -> std::same_as<typename V::Int>;
    { V::Xor(i, i) } -> std::same_as<typename V::Int>;
    // (a AND keep) OR b, for a b without a bit inside `keep`, whose bytes are each all ones
    // or all zeros: a pixel's kept bytes with new ones put in beside them.
    { V::MergeBytes(i, i, i) } -> std::same_as<typename V::Int>;
    { V::MinInt(i, i) } -> std::same_as<typename V::Int>; // signed
    { V::MaxInt(i, i) } -> std::same_as<typename V::Int>; // signed
    { V::template ShiftLeft<1>(i) } -> std::same_as<typename V::Int>;
    { V::template ShiftRightLogical<1>(i) } -> std::same_as<typename V::Int>;
    { V::template ShiftRightArithmetic<1>(i) } -> std::same_as<typename V::Int>;

    // The generator's arithmetic modulo 2^31 - 1 (see the AVX2 file for MulMod's terms).
    // MulMod(s, 2m, tail) is s * m mod (2^31 - 1) for s in 0 .. 2^31 - 2 and m in
    // 0 .. 2^31 - 2, the same m in every lane (a set may read it from one lane of a
    // pair). ModTail is what its last step needs to know of a stream: a stream that sits
    // on the fixed point 2^31 - 1 passes ModTailFor(true) and stays there, every other
    // ModTailFor(false). A set whose last step keeps both fixed points by itself makes it
    // an empty type.
    { V::ModTailFor(flag) } -> std::same_as<typename V::ModTail>;
    { V::MulMod(i, i, tail) } -> std::same_as<typename V::Int>;
    { V::AddMod(i, i) } -> std::same_as<typename V::Int>;
    {
        V::AddModWhere(m, i, i)
        } -> std::same_as<typename V::Int>; // AddMod where set, else the first

    // 32-bit float lanes, each operation one rounding to nearest.
    { V::BroadcastFloat(value) } -> std::same_as<typename V::Float>;
    { V::ToFloat(i) } -> std::same_as<typename V::Float>;
    { V::Truncate(f) } -> std::same_as<typename V::Int>;  // TruncateToInt32, lane by lane
    { V::FloatBits(f) } -> std::same_as<typename V::Int>; // the same bits as integer lanes
    { V::Add(f, f) } -> std::same_as<typename V::Float>;
    { V::Sub(f, f) } -> std::same_as<typename V::Float>;
    { V::Mul(f, f) } -> std::same_as<typename V::Float>;
    // a * b + c. One rounding where the set fuses it, two where it does not: callers
    // use it only where a * b is exact, so both give the same float.
    { V::MulAddExactProduct(f, f, f) } -> std::same_as<typename V::Float>;
    // t + 1 where `up`, t - 1 where `down` (never both), t elsewhere: a keyframe
    // position moved into the unit interval of its case. A set may form the last as
    // t + 0, which is t for every t but -0.
    { V::AddOrSubtractOne(m, m, f) } -> std::same_as<typename V::Float>;

    // Signed comparison and selection by mask.
    { V::Greater(i, i) } -> std::same_as<typename V::Mask>;
    { V::SelectInt(m, i, i) } -> std::same_as<typename V::Int>;
};

// A set whose conversion takes a fixed-point number in one step: ToFloatFixed<Bits>(i)
// is i * 2^-Bits rounded once, which is ToFloat(i) scaled exactly (for the draws' and
// positions' scales, far from the subnormals). The noise values then cost no more than
// their raw integers.
template <class V>
concept ConvertsFixedPoint = LaneOps<V> && requires(typename V::Int i) {
    { V::template ToFloatFixed<30>(i) } -> std::same_as<typename V::Float>;
};

// A set that shades a pixel's alpha in steps of its own (VectorAlphaRules.h): the alpha
// as a float, straight from the pixels; whether the overflow rule wants the combined
// alpha negated (kNegatedFor, then combined with the negated amount); and the pixels with
// the rule's byte in place, from that float, in place of TruncateToInt32, the rule and
// MergeBytes.
template <class V>
concept PlacesAlpha = LaneOps<V> && requires(typename V::Int i, typename V::Float f) {
    { V::template AlphaFloat<AlphaPosition::First>(i) } -> std::same_as<typename V::Float>;
    { V::template kNegatedFor<1> } -> std::convertible_to<bool>;
    { V::template PlaceAlpha<1, AlphaPosition::First>(i, f) } -> std::same_as<typename V::Int>;
};

} // namespace speklor::simd
