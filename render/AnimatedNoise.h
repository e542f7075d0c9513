// The noise sequence of the animated types: per pixel, the polyline through four
// keyframe values (keyframes k-1 .. k+2 placed at -1, 0, 1, 2), read at the pixel's
// position t = offset draw + phaseFraction. Pixels take values in row-major order.
#pragma once

#include <cstdint>

#include "render/NoiseSettings.h"
#include "render/Random.h"
#include "render/StreamJump.h"

namespace speklor {

template <bool Squared> class AnimatedNoise {
  public:
    // Draws per pixel of each keyframe stream; the offset stream takes one.
    static constexpr int kKeyframeDrawsPerPixel = Squared ? 2 : 1;

    explicit AnimatedNoise(const NoiseSettings& settings)
        : phaseFraction_(settings.phaseFraction),
          offset_(settings.offsetSeed), key_{settings.keySeed0, settings.keySeed1,
                                             settings.keySeed2, settings.keySeed3} {}

    // The next pixel's noise.
    float Next() {
        const float t = Draw(offset_) + phaseFraction_;
        // Every stream gives one keyframe value per pixel whatever the case; the streams
        // are independent, so the order they are stepped in does not matter.
        const float value0 = KeyframeValue(key_[0]);
        const float value1 = KeyframeValue(key_[1]);
        const float value2 = KeyframeValue(key_[2]);
        const float value3 = KeyframeValue(key_[3]);

        float a, b, u;
        if (t < 0.0f) {
            a = value0;
            b = value1;
            u = static_cast<float>(static_cast<double>(t) + 1.0);
        } else if (t > 1.0f) {
            a = value2;
            b = value3;
            u = static_cast<float>(static_cast<double>(t) - 1.0);
        } else {
            a = value1;
            b = value2;
            u = t;
        }
        // Difference, product, sum: three roundings, never a fused multiply-add.
        float noise = b - a;
        noise = noise * u;
        noise = noise + a;
        return noise;
    }

    // Moves on over pixels outside the window, after at least one Next.
    void Skip(const PixelJump& jump) {
        offset_ = JumpState(offset_, jump.factor[1]);
        for (std::uint32_t& state : key_)
            state = JumpState(state, jump.factor[kKeyframeDrawsPerPixel]);
    }

  private:
    // A draw, or the product of two consecutive draws.
    static float KeyframeValue(std::uint32_t& state) {
        const float first = Draw(state);
        if constexpr (Squared) {
            const float second = Draw(state);
            return first * second;
        } else {
            return first;
        }
    }

    float phaseFraction_;
    std::uint32_t offset_;
    std::uint32_t key_[4];
};

} // namespace speklor
