// Positions of the parameter list the host hands with Render and the control updates.
#pragma once

#include <cstdint>

namespace speklor {

enum ParamIndex : std::int32_t {
    kParamInput = 0,
    kParamNoise = 1,
    kParamAmount = 2,
    kParamOriginalAlpha = 3,
    kParamOverflow = 4,
    kParamSeedOrPhase = 5,
    kParamAnimGroupStart = 6,
    kParamCycleNoise = 7,
    kParamCycleRevolutions = 8,
    kParamAnimGroupEnd = 9,
};

inline constexpr std::int32_t kParamCount = 10; // the input layer and nine controls

} // namespace speklor
