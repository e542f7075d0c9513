// The four noise sequences in vector form: a window of pixels at a time, each lane
// the noise of one pixel, with the same draws and the same float operations in the
// same order as the plain sequences (StaticNoise.h, AnimatedNoise.h).
//
// Templates only, instantiated per instruction set (see LaneStream.h).
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "render/NoiseSettings.h"
#include "render/Random.h"
#include "render/StreamJump.h"
#include "render/simd/KeyframeCases.h"
#include "render/simd/KeyframeProgression.h"
#include "render/simd/LaneStream.h"

namespace speklor::simd {

// One draw per pixel from keySeed1.
template <class V, int Chains> class UniformRandomLanes {
  public:
    using Float = typename V::Float;
    static constexpr int kWindow = V::kLanes * Chains;
    static constexpr int kChains = Chains;

    // The draw without its exact factor 2^-30 (see RawValue).
    static constexpr float kRawScale = kDrawScale;

    explicit UniformRandomLanes(const NoiseSettings& settings) : stream_(settings.keySeed1, 1) {}

    Float Value(int chain) const { return MapToNoise<V>(stream_.State(chain)); }
    // Value = RawValue * kRawScale exactly, so v * amount = RawValue * (amount *
    // kRawScale) whenever that last product is exact: the same real product, rounded once.
    Float RawValue(int chain) const { return MapToNoiseUnscaled<V>(stream_.State(chain)); }
    void Advance() { stream_.Advance(); }
    void Advance(const PixelJump& jump) { stream_.Advance(jump); }

  private:
    LaneStream<V, 1, Chains> stream_;
};

// Two draws per pixel from keySeed1: v = d2 * d1.
template <class V, int Chains> class SquaredRandomLanes {
  public:
    using Float = typename V::Float;
    static constexpr int kWindow = V::kLanes * Chains;
    static constexpr int kChains = Chains;

    explicit SquaredRandomLanes(const NoiseSettings& settings)
        : first_(settings.keySeed1, 1), second_(settings.keySeed1, 2) {}

    static constexpr float kRawScale = kDrawScale * kDrawScale;

    Float Value(int chain) const {
        return V::Mul(MapToNoise<V>(second_.State(chain)), MapToNoise<V>(first_.State(chain)));
    }
    // The product of the unscaled draws, integers of at most 2^30 each, is at least 1
    // or 0, so scaling it by 2^-60 is exact and gives Value.
    Float RawValue(int chain) const {
        return V::Mul(MapToNoiseUnscaled<V>(second_.State(chain)),
                      MapToNoiseUnscaled<V>(first_.State(chain)));
    }
    void Advance() {
        first_.Advance();
        second_.Advance();
    }
    void Advance(const PixelJump& jump) {
        first_.Advance(jump);
        second_.Advance(jump);
    }

  private:
    LaneStream<V, 2, Chains> first_;  // draws 1, 3, 5, ...
    LaneStream<V, 2, Chains> second_; // draws 2, 4, 6, ...
};

// The states of the four keyframe streams for one draw of each per pixel, stream by
// stream. `steps` exact steps from the seeds give the first lane (1 for the first
// draw of a pixel, 2 for the second of Squared).
template <class V, int Stride, int Chains> class IndependentKeyframes {
  public:
    using Int = typename V::Int;

    // Seeded from the settings' four keyframe seeds.
    IndependentKeyframes(const NoiseSettings& s, int steps)
        : streams_{Stream(s.keySeed0, steps), Stream(s.keySeed1, steps), Stream(s.keySeed2, steps),
                   Stream(s.keySeed3, steps)} {}

    void States(int chain, Int (&states)[4]) const {
        for (int k = 0; k < 4; ++k)
            states[k] = streams_[k].State(chain);
    }
    void Advance() {
        for (Stream& stream : streams_)
            stream.Advance();
    }
    void Advance(const PixelJump& jump) {
        for (Stream& stream : streams_)
            stream.Advance(jump);
    }

  private:
    using Stream = LaneStream<V, Stride, Chains>;
    std::array<Stream, 4> streams_;
};

// A pixel's position t and its keyframe case, from its offset state: the case from
// the integer draw against the bounds (KeyframeCases.h), so the choice of keyframe
// states never waits for t.
template <class V> class KeyframeCase {
  public:
    using Int = typename V::Int;
    using Float = typename V::Float;
    using Mask = typename V::Mask;

    explicit KeyframeCase(float phaseFraction)
        : KeyframeCase(phaseFraction, FindKeyframeCaseBounds(phaseFraction)) {}

    struct Position {
        Mask early; // t < 0
        Mask late;  // t > 1
        Float u;    // t + 1, t - 1 or t
    };

    Position Of(Int offsetState) const {
        const Int o = V::Sub(offsetState, V::Broadcast(kZeroDrawState));
        // (s - 2^30) * 2^-30 is exact, so the fused form rounds the sum alone, as the
        // reference rounds o + phaseFraction; a fixed-point conversion makes the same
        // exact product.
        Float t;
        if constexpr (ConvertsFixedPoint<V>) {
            t = V::Add(V::template ToFloatFixed<30>(o), phaseFraction_);
        } else {
            t = V::MulAddExactProduct(V::ToFloat(o), V::BroadcastFloat(kDrawScale), phaseFraction_);
        }
        const Mask early = V::Greater(earlyEnd_, o);
        const Mask late = V::Greater(o, lateStartLess1_);
        // t = 0 and t = 1 (and NaN) take the middle case. t + 1 and t - 1 are done in
        // double by the reference; the double sum of two floats rounded to float is the
        // float sum (53 >= 2 * 24 + 2 bits), so float is exact here. t is never -0:
        // the draw is never -0.
        return {early, late, V::AddOrSubtractOne(early, late, t)};
    }

  private:
    KeyframeCase(float phaseFraction, KeyframeCaseBounds bounds)
        : phaseFraction_(V::BroadcastFloat(phaseFraction)),
          earlyEnd_(V::Broadcast(static_cast<std::uint32_t>(bounds.earlyEnd))),
          lateStartLess1_(V::Broadcast(static_cast<std::uint32_t>(bounds.lateStart - 1))) {}

    Float phaseFraction_;
    Int earlyEnd_;
    Int lateStartLess1_;
};

// The polyline through four keyframe values at -1, 0, 1, 2, read at t = offset draw
// + phaseFraction. A keyframe value is one draw of its stream, or (Squared) the
// product of two consecutive draws. Every stream advances by one value per pixel
// whatever the case, so the lanes never depend on one another. The four keyframe
// streams run stream by stream (IndependentKeyframes); seeds that step evenly take
// ProgressionAnimationLanes instead.
template <class V, bool Squared, int Chains> class AnimationLanes {
  public:
    using Int = typename V::Int;
    using Float = typename V::Float;
    using Mask = typename V::Mask;
    static constexpr int kWindow = V::kLanes * Chains;
    static constexpr int kChains = Chains;

    explicit AnimationLanes(const NoiseSettings& settings)
        : case_(settings.phaseFraction), offset_(settings.offsetSeed, 1), first_(settings, 1),
          second_(SecondDraws(settings)) {}

    Float Value(int chain) const {
        const auto [early, late, u] = case_.Of(offset_.State(chain));

        // The states are chosen before they are mapped, so only the two keyframe
        // values used are formed: (a, b) is streams (0, 1), (2, 3) or (1, 2).
        Int states[4];
        first_.States(chain, states);
        Float a = MapToNoise<V>(Choose(states, 0, early, late));
        Float b = MapToNoise<V>(Choose(states, 1, early, late));
        if constexpr (Squared) {
            second_.States(chain, states);
            a = V::Mul(a, MapToNoise<V>(Choose(states, 0, early, late)));
            b = V::Mul(b, MapToNoise<V>(Choose(states, 1, early, late)));
        }
        // Difference, product, sum: three roundings, never fused.
        return V::Add(V::Mul(V::Sub(b, a), u), a);
    }

    void Advance() {
        offset_.Advance();
        first_.Advance();
        if constexpr (Squared)
            second_.Advance();
    }
    void Advance(const PixelJump& jump) {
        offset_.Advance(jump);
        first_.Advance(jump);
        if constexpr (Squared)
            second_.Advance(jump);
    }

  private:
    static constexpr int kStride = Squared ? 2 : 1;
    using Draws = IndependentKeyframes<V, kStride, Chains>;
    struct NoDraws {};
    using SecondDraws_ = std::conditional_t<Squared, Draws, NoDraws>;

    static SecondDraws_ SecondDraws(const NoiseSettings& settings) {
        if constexpr (Squared) {
            return Draws(settings, 2);
        } else {
            return NoDraws{};
        }
    }

    // Stream `from` + 0 (early), + 2 (late) or + 1 (middle), lane by lane.
    static Int Choose(const Int (&states)[4], int from, Mask early, Mask late) {
        return V::SelectInt(early, states[from],
                            V::SelectInt(late, states[from + 2], states[from + 1]));
    }

    KeyframeCase<V> case_;
    LaneStream<V, 1, Chains> offset_;
    Draws first_;         // each keyframe stream's draws 1, 3, 5, ... (Squared), or every draw
    SecondDraws_ second_; // draws 2, 4, 6, ... (Squared only)
};

// The polyline of AnimationLanes from keyframe seeds that step evenly
// (KeyframeProgression.h): the first states of streams 0 .. 3 are f0, f0 + d, f0 + 2d,
// f0 + 3d (mod 2^31 - 1), or the stream of d itself from a restart on. Every stream
// then stays that sum of f0's and d's streams, so three streams (offset, f0, d) hold
// all five. Each pixel's case is known from its offset draw before any keyframe
// state is formed, so only the two states the pixel reads are made: a is f0 plus d
// once for every case past early, b is a plus d. Squared takes each keyframe's
// second draw from its first, one product with the multiplier, for a and b alone.
template <class V, bool Squared, int Chains, bool Restarts> class ProgressionAnimationLanes {
  public:
    using Int = typename V::Int;
    using Float = typename V::Float;
    using Mask = typename V::Mask;
    static constexpr int kWindow = V::kLanes * Chains;
    static constexpr int kChains = Chains;

    // Only for a progression whose restart is 0 exactly when !Restarts.
    ProgressionAnimationLanes(const NoiseSettings& settings, const KeyframeProgression& progression)
        : case_(settings.phaseFraction), offset_(settings.offsetSeed, 1),
          first_(progression.first, 0), increment_(progression.increment, 0),
          restart_(progression.restart),
          rawValuesExact_(PhaseKeepsRawExact(settings.phaseFraction)) {}

    // The keyframe values without their exact factor 2^-30 (Uniform) or 2^-60 (Squared,
    // a product of two draws): RawValue = Value / kRawScale.
    static constexpr float kRawScale = Squared ? kDrawScale * kDrawScale : kDrawScale;

    Float Value(int chain) const { return Noise<false>(chain); }
    Float RawValue(int chain) const { return Noise<true>(chain); }

    // Whether RawValue is Value / kRawScale exactly, for every pixel. The keyframe
    // values are multiples of 2^-60 (of 2^-30 for Uniform), and so are their nonzero
    // differences, at least 2^-60 apart; a phaseFraction of 0, or between 2^-43 and
    // 2^59, makes every u 0 or a multiple of 2^-66 below 2^60. Then no product or sum
    // of the interpolation is subnormal without the factor, nor overflows with it, so
    // each rounds the same real number scaled by a power of two. NaN and infinities
    // stay what they are either way.
    bool RawValuesExact() const { return rawValuesExact_; }

    void Advance() {
        offset_.Advance();
        first_.Advance();
        increment_.Advance();
    }
    void Advance(const PixelJump& jump) {
        offset_.Advance(jump);
        first_.Advance(jump);
        increment_.Advance(jump);
    }

  private:
    // The states of streams j and j + 1, where j is 0 (early), 1 (middle) or 2 (late).
    void KeyframeStates(int chain, Mask early, Mask late, Int& a, Int& b) const {
        const Int first = first_.State(chain);
        const Int increment = increment_.State(chain);
        if constexpr (!Restarts) {
            a = V::SelectInt(early, first, V::AddMod(first, increment));
            a = V::AddModWhere(late, a, increment);
            b = V::AddMod(a, increment);
        } else {
            Int states[4];
            states[0] = first;
            for (int k = 1; k < 4; ++k)
                states[k] = k == restart_ ? increment : V::AddMod(states[k - 1], increment);
            a = V::SelectInt(early, states[0], V::SelectInt(late, states[2], states[1]));
            b = V::SelectInt(early, states[1], V::SelectInt(late, states[3], states[2]));
        }
    }

    template <bool Raw> Float Noise(int chain) const {
        const auto [early, late, u] = case_.Of(offset_.State(chain));

        Int a, b;
        KeyframeStates(chain, early, late, a, b);
        Float valueA = Map<Raw>(a);
        Float valueB = Map<Raw>(b);
        if constexpr (Squared) {
            const Int multiplier = V::Broadcast(2 * kRandomMultiplier);
            const typename V::ModTail tail = V::ModTailFor(false); // a and b are below 2^31 - 1
            valueA = V::Mul(valueA, Map<Raw>(V::MulMod(a, multiplier, tail)));
            valueB = V::Mul(valueB, Map<Raw>(V::MulMod(b, multiplier, tail)));
        }
        // Difference, product, sum: three roundings, never fused.
        return V::Add(V::Mul(V::Sub(valueB, valueA), u), valueA);
    }

    template <bool Raw> static Float Map(Int states) {
        if constexpr (Raw) {
            return MapToNoiseUnscaled<V>(states);
        } else {
            return MapToNoise<V>(states);
        }
    }

    static bool PhaseKeepsRawExact(float f) {
        const float magnitude = f < 0.0f ? -f : f;
        // 0, NaN and the infinities keep it as they are.
        if (!(magnitude > 0.0f) || magnitude == std::numeric_limits<float>::infinity())
            return true;
        return magnitude >= 0x1p-43f && magnitude < 0x1p59f;
    }

    // Squared reads each keyframe stream twice a pixel: these streams hold its odd draws.
    static constexpr int kStride = Squared ? 2 : 1;

    KeyframeCase<V> case_;
    LaneStream<V, 1, Chains> offset_;
    LaneStream<V, kStride, Chains> first_;     // stream 0
    LaneStream<V, kStride, Chains> increment_; // the stream of d
    int restart_;
    bool rawValuesExact_;
};

} // namespace speklor::simd
