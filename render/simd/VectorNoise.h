// The four noise sequences in vector form: a window of pixels at a time, each lane
// the noise of one pixel, with the same draws and the same float operations in the
// same order as the plain sequences (StaticNoise.h, AnimatedNoise.h).
//
// Templates only, instantiated per instruction set (see LaneStream.h).
#pragma once

#include <cstdint>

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

// A keyframe stream's value per pixel: one draw, or the product of two.
template <class V, bool Squared, int Chains>
class KeyframeLanes;

template <class V, int Chains>
class KeyframeLanes<V, false, Chains> {
public:
    explicit KeyframeLanes(std::uint32_t seed) : stream_(seed, 1) {}
    typename V::Float Value(int chain) const { return MapToNoise<V>(stream_.State(chain)); }
    void Advance() { stream_.Advance(); }
    void Advance(int pixels) { stream_.Advance(pixels); }

private:
    LaneStream<V, 1, Chains> stream_;
};

template <class V, int Chains>
class KeyframeLanes<V, true, Chains> {
public:
    explicit KeyframeLanes(std::uint32_t seed) : first_(seed, 1), second_(seed, 2) {}
    typename V::Float Value(int chain) const {
        return V::Mul(MapToNoise<V>(first_.State(chain)), MapToNoise<V>(second_.State(chain)));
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
    LaneStream<V, 2, Chains> first_;
    LaneStream<V, 2, Chains> second_;
};

// The polyline through four keyframe values at -1, 0, 1, 2, read at t = offset draw
// + phaseFraction. Every stream advances by one value per pixel whatever the case,
// so the lanes never depend on one another.
template <class V, bool Squared, int Chains>
class AnimationLanes {
public:
    using Float = typename V::Float;
    static constexpr int kWindow = V::kLanes * Chains;
    static constexpr int kChains = Chains;

    explicit AnimationLanes(const NoiseSettings& settings)
        : phaseFraction_(V::BroadcastFloat(settings.phaseFraction)),
          offset_(settings.offsetSeed, 1),
          key0_(settings.keySeed0), key1_(settings.keySeed1), key2_(settings.keySeed2), key3_(settings.keySeed3) {}

    Float Value(int chain) const {
        const Float t = V::Add(MapToNoise<V>(offset_.State(chain)), phaseFraction_);
        const Float v0 = key0_.Value(chain);
        const Float v1 = key1_.Value(chain);
        const Float v2 = key2_.Value(chain);
        const Float v3 = key3_.Value(chain);

        // Strict tests, so t = 0 and t = 1 (and NaN) take the middle case. t + 1 and
        // t - 1 are done in double by the reference; the double sum of two floats
        // rounded to float is the float sum (53 >= 2 * 24 + 2 bits), so float is exact here.
        const Float one = V::BroadcastFloat(1.0f);
        const Float early = V::Less(t, V::BroadcastFloat(0.0f));
        const Float late = V::Greater(t, one);
        const Float a = V::Select(early, v0, V::Select(late, v2, v1));
        const Float b = V::Select(early, v1, V::Select(late, v3, v2));
        const Float u = V::Select(early, V::Add(t, one), V::Select(late, V::Sub(t, one), t));
        // Difference, product, sum: three roundings, never fused.
        return V::Add(V::Mul(V::Sub(b, a), u), a);
    }

    void Advance() {
        offset_.Advance();
        key0_.Advance();
        key1_.Advance();
        key2_.Advance();
        key3_.Advance();
    }
    void Advance(int pixels) {
        offset_.Advance(pixels);
        key0_.Advance(pixels);
        key1_.Advance(pixels);
        key2_.Advance(pixels);
        key3_.Advance(pixels);
    }

private:
    Float phaseFraction_;
    LaneStream<V, 1, Chains> offset_;
    KeyframeLanes<V, Squared, Chains> key0_, key1_, key2_, key3_;
};

} // namespace speklor::simd
