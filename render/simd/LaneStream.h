// One generator stream spread over vector lanes: lane j of chain c holds the state
// of draw number Stride * (c * lanes + j) of the current window, so a window of
// Chains * lanes pixels gets its draws side by side, and the chains give the core
// independent products to overlap instead of one serial chain.
//
// Templates only, instantiated once per instruction set with that set's operations
// type V (see the kernel files): nothing here may be a plain inline function, which
// would be compiled with whichever instruction set includes it and could then be
// shared with a baseline caller.
#pragma once

#include <array>
#include <cstdint>

#include "render/Random.h"
#include "render/StreamJump.h"
#include "render/simd/JumpAhead.h"
#include "render/simd/LaneOps.h"

namespace speklor::simd {

template <class V, int Stride, int Chains> class LaneStream {
  public:
    using Int = typename V::Int;
    static constexpr int kWindow = V::kLanes * Chains; // pixels per window
    static_assert(Stride * kWindow <= kMaxJump && Stride <= kMaxDrawsPerPixel);

    // The first lane gets the state `steps` exact 16-bit steps after `seed` (a seed
    // handed with no steps must be such a state already): only these steps are right
    // for seeds above 0x7FFFFFFF. Every state from there on lies in 0 .. 0x7FFFFFFF,
    // where the modular product is exact, the fixed points 0 and 0x7FFFFFFF included,
    // so the other lanes are that state times a power of the multiplier: independent
    // products rather than a window's worth of serial steps, which a render of a small
    // window would otherwise spend most of its time in.
    LaneStream(std::uint32_t seed, int steps) {
        std::uint32_t first = seed;
        for (int s = 0; s < steps; ++s)
            NextRandom(first);
        // 0x7FFFFFFF must stay itself: a stream sitting on that fixed point tells MulMod so.
        const bool fixed = first == kRandomModulus;
        tail_ = V::ModTailFor(fixed);
        // Lane j is kJump[Stride * j] * first, one product for all lanes: MulMod's second
        // factor is the same in every lane, so the lanes' own factors go first (none of
        // them a fixed point), and 0 comes out as 0.
        chains_[0] = fixed ? V::Broadcast(first)
                           : V::MulMod(V::Load(kLaneFactors.data()), V::Broadcast(2 * first),
                                       V::ModTailFor(false));
        const Int chainJump = V::Broadcast(2 * kJump[Stride * V::kLanes]);
        for (int c = 1; c < Chains; ++c)
            chains_[c] = V::MulMod(chains_[c - 1], chainJump, tail_);
    }

    Int State(int chain) const { return chains_[chain]; }

    // Next window: every lane moves on by a whole window of pixels. (MulMod takes twice
    // the multiplier.)
    void Advance() {
        const Int jump = V::Broadcast(2 * kJump[Stride * kWindow]);
        for (int c = 0; c < Chains; ++c)
            chains_[c] = V::MulMod(chains_[c], jump, tail_);
    }

    // Moves every lane on by a jump's pixels: from a row's first pixel to the next row's.
    void Advance(const PixelJump& pixels) {
        const Int jump = V::Broadcast(2 * pixels.factor[Stride]);
        for (int c = 0; c < Chains; ++c)
            chains_[c] = V::MulMod(chains_[c], jump, tail_);
    }

  private:
    // The factor from the first lane's draw to lane j's.
    static constexpr std::array<std::uint32_t, V::kLanes> kLaneFactors = [] {
        std::array<std::uint32_t, V::kLanes> factors{};
        for (int j = 0; j < V::kLanes; ++j)
            factors[j] = kJump[Stride * j];
        return factors;
    }();

    Int chains_[Chains];
    typename V::ModTail tail_;
};

// The noise value of each lane's state: RandomSigned done in float (MapToNoise), or
// without its final exact factor 2^-30 (MapToNoiseUnscaled). The double steps
// s * 2^-30 - 1 are exact, and so is (s - 2^30) * 2^-30; rounding the integer
// s - 2^30 to float and then scaling by 2^-30 (exact, far from the subnormals) gives
// the same float as rounding the double. The tests check every state.
template <class V> typename V::Float MapToNoiseUnscaled(typename V::Int states) {
    return V::ToFloat(V::Sub(states, V::Broadcast(kZeroDrawState)));
}

template <class V> typename V::Float MapToNoise(typename V::Int states) {
    if constexpr (ConvertsFixedPoint<V>) {
        return V::template ToFloatFixed<30>(V::Sub(states, V::Broadcast(kZeroDrawState)));
    } else {
        return V::Mul(MapToNoiseUnscaled<V>(states), V::BroadcastFloat(kDrawScale));
    }
}

} // namespace speklor::simd
