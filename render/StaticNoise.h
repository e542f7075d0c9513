// The noise sequence of the static types: one stream from keySeed1, spent pixel by
// pixel in row-major order across the whole output and never restarted per row.
#pragma once

#include <cstdint>

#include "render/NoiseSettings.h"
#include "render/Random.h"

namespace speklor {

template <bool Squared>
class StaticNoise {
public:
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

private:
    std::uint32_t state_;
};

} // namespace speklor
