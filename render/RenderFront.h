// The render front's arithmetic, kept apart from the host calls: the control values
// as read, and the NoiseSettings record they make.
#pragma once

#include <cstdint>
#include <optional>

#include "host/ParamDef.h"
#include "render/NoiseSettings.h"

namespace speklor {

struct NoiseControls {
    std::int32_t noiseType;     // a NoiseType, or any other value
    float amount;               // the Amount as a fraction, before the Add factor
    std::int32_t alphaMode;     // an AlphaMode
    std::int32_t overflowMode;  // an OverflowMode
    std::int32_t angle;         // 16.16 fixed-point degrees
    bool cycle;                 // the checkbox's low byte is non-zero
    std::int32_t revolutions;   // whole turns of one cycle
};

// The Amount by registration: the legacy slider is 16.16 fixed point, the current one
// a percentage. Both give 1.0 at 100 %.
float LegacyAmount(std::int32_t value);
float CurrentAmount(double value);

NoiseControls ReadNoiseControls(ParamDef* const* params, bool legacy);

// The record the kernels get, or nothing when the amount is 0 or less (the zero
// path, whatever the noise type).
std::optional<NoiseSettings> MakeNoiseSettings(const NoiseControls& controls);

} // namespace speklor
