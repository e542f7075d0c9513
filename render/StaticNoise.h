// The noise sequence of the static types: one stream from keySeed1, spent pixel by
// pixel in row-major order across the whole frame and never restarted per row.
#pragma once

#include <cstdint>

#include "render/NoiseSettings.h"
#include "render/Random.h"
#include "render/StreamJump.h"

namespace speklor {

template <bool Squared> class StaticNoise {
  public:
    static constexpr int kDrawsPerPixel = Squared ? 2 : 1;

    explicit StaticNoise(const NoiseSettings& settings) : state_(settings.keySeed1) {}

    // The next pixel's noise: a draw, or the second of two draws times the first.
    float Next() {
        const float d1 = Draw(state_);
        if constexpr (Squared) {
            const float d2 = Draw(state_);
            return d2 * d1;
        } else {
            return d1;
        }
    }

    // Moves on over pixels outside the window, after at least one Next.
    void Skip(const PixelJump& jump) { state_ = JumpState(state_, jump.factor[kDrawsPerPixel]); }

  private:
    std::uint32_t state_;
};

} // namespace speklor
