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
#include "render/simd/LaneStream.h"

namespace speklor::simd {

// One draw per pixel from keySeed1.
template <class V, int Chains>
class UniformRandomLanes {
public:
    using Float = typename V::Float;
    static constexpr int kWindow = V::kLanes * Chains;
    static constexpr int kChains = Chains;

    explicit UniformRandomLanes(const NoiseSettings& settings) : stream_(settings.keySeed1, 1) {}

    Float Value(int chain) const { return MapToNoise<V>(stream_.State(chain)); }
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

    Float Value(int chain) const {
        return V::Mul(MapToNoise<V>(second_.State(chain)), MapToNoise<V>(first_.State(chain)));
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

// The polyline through four keyframe values at -1, 0, 1, 2, read at t = offset draw
// + phaseFraction. A keyframe value is one draw of its stream, or (Squared) the
// product of two consecutive draws. Every stream advances by one value per pixel
// whatever the case, so the lanes never depend on one another.
template <class V, bool Squared, int Chains>
class AnimationLanes {
public:
    using Int = typename V::Int;
    using Float = typename V::Float;
    static constexpr int kWindow = V::kLanes * Chains;
    static constexpr int kChains = Chains;

    explicit AnimationLanes(const NoiseSettings& settings)
        : phaseFraction_(V::BroadcastFloat(settings.phaseFraction)),
          offset_(settings.offsetSeed, 1),
          first_{Stream(settings.keySeed0, 1), Stream(settings.keySeed1, 1), Stream(settings.keySeed2, 1),
                 Stream(settings.keySeed3, 1)},
          second_(SecondDraws(settings)) {}

    Float Value(int chain) const {
        const Float t = V::Add(MapToNoise<V>(offset_.State(chain)), phaseFraction_);

        // Strict tests, so t = 0 and t = 1 (and NaN) take the middle case. t + 1 and
        // t - 1 are done in double by the reference; the double sum of two floats
        // rounded to float is the float sum (53 >= 2 * 24 + 2 bits), so float is exact here.
        const Float one = V::BroadcastFloat(1.0f);
        const Float early = V::Less(t, V::BroadcastFloat(0.0f));
        const Float late = V::Greater(t, one);
        const Float u = V::Select(early, V::Add(t, one), V::Select(late, V::Sub(t, one), t));

        // The states are chosen before they are mapped, so only the two keyframe
        // values used are formed: (a, b) is streams (0, 1), (2, 3) or (1, 2).
        Float a = MapToNoise<V>(Choose(first_, 0, early, late, chain));
        Float b = MapToNoise<V>(Choose(first_, 1, early, late, chain));
        if constexpr (Squared) {
            a = V::Mul(a, MapToNoise<V>(Choose(second_, 0, early, late, chain)));
            b = V::Mul(b, MapToNoise<V>(Choose(second_, 1, early, late, chain)));
        }
        // Difference, product, sum: three roundings, never fused.
        return V::Add(V::Mul(V::Sub(b, a), u), a);
    }

    void Advance() {
        offset_.Advance();
        for (int k = 0; k < 4; ++k) first_[k].Advance();
        if constexpr (Squared)
            for (int k = 0; k < 4; ++k) second_[k].Advance();
    }
    void Advance(int pixels) {
        offset_.Advance(pixels);
        for (int k = 0; k < 4; ++k) first_[k].Advance(pixels);
        if constexpr (Squared)
            for (int k = 0; k < 4; ++k) second_[k].Advance(pixels);
    }

private:
    static constexpr int kStride = Squared ? 2 : 1;
    using Stream = LaneStream<V, kStride, Chains>;
    using Streams = std::array<Stream, 4>;
    struct NoStreams {};
    using SecondStreams = std::conditional_t<Squared, Streams, NoStreams>;

    static SecondStreams SecondDraws(const NoiseSettings& s) {
        if constexpr (Squared) {
            return Streams{Stream(s.keySeed0, 2), Stream(s.keySeed1, 2), Stream(s.keySeed2, 2), Stream(s.keySeed3, 2)};
        } else {
            return NoStreams{};
        }
    }

    // Stream `from` + 0 (early), + 2 (late) or + 1 (middle) of `streams`, lane by lane.
    static Int Choose(const Streams& streams, int from, Float early, Float late, int chain) {
        const Int late_or_middle = V::SelectInt(late, streams[from + 2].State(chain), streams[from + 1].State(chain));
        return V::SelectInt(early, streams[from].State(chain), late_or_middle);
    }

    Float phaseFraction_;
    LaneStream<V, 1, Chains> offset_;
    Streams first_;         // each keyframe stream's draws 1, 3, 5, ... (Squared), or every draw
    SecondStreams second_;  // draws 2, 4, 6, ... (Squared only)
};

} // namespace speklor::simd
