// What a host writes when the render core has no noise to add (an Amount of 0 or
// less): the source as it is, or, for Scale, which would have made every alpha 0, an
// output filled with 0.
#pragma once

#include <cstdint>

#include "render/NoiseSettings.h"

namespace speklor {

enum class WithoutNoise {
    CopySource,
    FillWithZero,
};

constexpr WithoutNoise OutputWithoutNoise(std::int32_t alphaMode) noexcept {
    return alphaMode == kAlphaScale ? WithoutNoise::FillWithZero : WithoutNoise::CopySource;
}

} // namespace speklor
