// The four noise sequences in vector form: a window of pixels at a time, each lane
// the noise of one pixel, with the same draws and the same float operations in the
// same order as the plain sequences (StaticNoise.h, AnimatedNoise.h).
//
// Templates only, instantiated per instruction set (see LaneStream.h).
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "render/NoiseSettings.h"
#include "render/Random.h"
#include "render/simd/KeyframeProgression.h"
#include "render/simd/LaneStream.h"

namespace speklor::simd {

// One draw per pixel from keySeed1.
template <class V, int Chains>
class UniformRandomLanes {
public:
    using Float = typename V::Float;
    static constexpr int kWindow = V::kLanes * Chains;
    static constexpr int kChains = Chains;

    // The draw without its exact factor 2^-30 (see RawValue).
    static constexpr float kRawScale = 0x1p-30f;

    explicit UniformRandomLanes(const NoiseSettings& settings) : stream_(settings.keySeed1, 1) {}

    Float Value(int chain) const { return MapToNoise<V>(stream_.State(chain)); }
    // Value = RawValue * kRawScale exactly, so v * amount = RawValue * (amount *
    // kRawScale) whenever that last product is exact: the same real product, rounded once.
    Float RawValue(int chain) const { return MapToNoiseUnscaled<V>(stream_.State(chain)); }
    void Advance() { stream_.Advance(); }
    void Advance(int pixels) { stream_.Advance(pixels); }

private:
    LaneStream<V, 1, Chains> stream_;
};

// Two draws per pixel from keySeed1: v = d2 * d1.
template <class V, int Chains>
class SquaredRandomLanes {
public:
    using Float = typename V::Float;
    static constexpr int kWindow = V::kLanes * Chains;
    static constexpr int kChains = Chains;

    explicit SquaredRandomLanes(const NoiseSettings& settings)
        : first_(settings.keySeed1, 1), second_(settings.keySeed1, 2) {}

    static constexpr float kRawScale = 0x1p-60f;

    Float Value(int chain) const {
        return V::Mul(MapToNoise<V>(second_.State(chain)), MapToNoise<V>(first_.State(chain)));
    }
    // The product of the unscaled draws, integers of at most 2^30 each, is at least 1
    // or 0, so scaling it by 2^-60 is exact and gives Value.
    Float RawValue(int chain) const {
        return V::Mul(MapToNoiseUnscaled<V>(second_.State(chain)), MapToNoiseUnscaled<V>(first_.State(chain)));
    }
    void Advance() {
        first_.Advance();
        second_.Advance();
    }
    void Advance(int pixels) {
        first_.Advance(pixels);
        second_.Advance(pixels);
    }

private:
    LaneStream<V, 2, Chains> first_;   // draws 1, 3, 5, ...
    LaneStream<V, 2, Chains> second_;  // draws 2, 4, 6, ...
};

// The states of the four keyframe streams for one draw of each per pixel, stream by
// stream. `steps` exact steps from the seeds give the first lane (1 for the first
// draw of a pixel, 2 for the second of Squared).
template <class V, int Stride, int Chains>
class IndependentKeyframes {
public:
    using Int = typename V::Int;

    // Seeded from the settings' four keyframe seeds.
    IndependentKeyframes(const NoiseSettings& s, int steps)
        : streams_{Stream(s.keySeed0, steps), Stream(s.keySeed1, steps), Stream(s.keySeed2, steps),
                   Stream(s.keySeed3, steps)} {}

    void States(int chain, Int (&states)[4]) const {
        for (int k = 0; k < 4; ++k) states[k] = streams_[k].State(chain);
    }
    void Advance() {
        for (Stream& stream : streams_) stream.Advance();
    }
    void Advance(int pixels) {
        for (Stream& stream : streams_) stream.Advance(pixels);
    }

private:
    using Stream = LaneStream<V, Stride, Chains>;
    std::array<Stream, 4> streams_;
};

// The same states from keyframe seeds that step evenly (KeyframeProgression.h):
// stream 0 and the increment's stream, each further stream one modular addition
// (or, at a restart, the increment's stream itself).
template <class V, int Stride, int Chains>
class ProgressionKeyframes {
public:
    using Int = typename V::Int;

    // The progression holds first states, one exact step in already.
    ProgressionKeyframes(const KeyframeProgression& p, int steps)
        : first_(p.first, steps - 1), increment_(p.increment, steps - 1), restart_(p.restart) {}

    void States(int chain, Int (&states)[4]) const {
        const Int increment = increment_.State(chain);
        states[0] = first_.State(chain);
        for (int k = 1; k < 4; ++k) states[k] = k == restart_ ? increment : V::AddMod(states[k - 1], increment);
    }
    void Advance() {
        first_.Advance();
        increment_.Advance();
    }
    void Advance(int pixels) {
        first_.Advance(pixels);
        increment_.Advance(pixels);
    }

private:
    using Stream = LaneStream<V, Stride, Chains>;

    Stream first_;
    Stream increment_;
    int restart_;
};

// The polyline through four keyframe values at -1, 0, 1, 2, read at t = offset draw
// + phaseFraction. A keyframe value is one draw of its stream, or (Squared) the
// product of two consecutive draws. Every stream advances by one value per pixel
// whatever the case, so the lanes never depend on one another. `keyframes` is what
// the Keyframes streams are seeded from: the settings themselves, or their progression.
template <class V, bool Squared, int Chains, template <class, int, int> class Keyframes>
class AnimationLanes {
public:
    using Int = typename V::Int;
    using Float = typename V::Float;
    using Mask = typename V::Mask;
    static constexpr int kWindow = V::kLanes * Chains;
    static constexpr int kChains = Chains;

    template <class KeyframeSeeds>
    AnimationLanes(const NoiseSettings& settings, const KeyframeSeeds& keyframes)
        : phaseFraction_(V::BroadcastFloat(settings.phaseFraction)),
          offset_(settings.offsetSeed, 1),
          first_(keyframes, 1),
          second_(SecondDraws(keyframes)) {}

    Float Value(int chain) const {
        const Float t = V::Add(MapToNoise<V>(offset_.State(chain)), phaseFraction_);

        // Strict tests, so t = 0 and t = 1 (and NaN) take the middle case. t + 1 and
        // t - 1 are done in double by the reference; the double sum of two floats
        // rounded to float is the float sum (53 >= 2 * 24 + 2 bits), so float is exact here.
        const Float one = V::BroadcastFloat(1.0f);
        const Mask early = V::Less(t, V::BroadcastFloat(0.0f));
        const Mask late = V::Greater(t, one);
        const Float u = V::Select(early, V::Add(t, one), V::Select(late, V::Sub(t, one), t));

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
        if constexpr (Squared) second_.Advance();
    }
    void Advance(int pixels) {
        offset_.Advance(pixels);
        first_.Advance(pixels);
        if constexpr (Squared) second_.Advance(pixels);
    }

private:
    static constexpr int kStride = Squared ? 2 : 1;
    using Draws = Keyframes<V, kStride, Chains>;
    struct NoDraws {};
    using SecondDraws_ = std::conditional_t<Squared, Draws, NoDraws>;

    template <class KeyframeSeeds>
    static SecondDraws_ SecondDraws(const KeyframeSeeds& keyframes) {
        if constexpr (Squared) {
            return Draws(keyframes, 2);
        } else {
            return NoDraws{};
        }
    }

    // Stream `from` + 0 (early), + 2 (late) or + 1 (middle), lane by lane.
    static Int Choose(const Int (&states)[4], int from, Mask early, Mask late) {
        return V::SelectInt(early, states[from], V::SelectInt(late, states[from + 2], states[from + 1]));
    }

    Float phaseFraction_;
    LaneStream<V, 1, Chains> offset_;
    Draws first_;           // each keyframe stream's draws 1, 3, 5, ... (Squared), or every draw
    SecondDraws_ second_;   // draws 2, 4, 6, ... (Squared only)
};

} // namespace speklor::simd
