// The control values a render is made from, as plain numbers: each host reads its own
// records or parameters into this.
#pragma once

#include <cstdint>

namespace speklor {

// 1.0 in the 16.16 fixed point of the angle (a degree) and of the legacy Amount (100 %).
inline constexpr std::int32_t kFixedOne = 65536;

struct NoiseControls {
    std::int32_t noiseType;    // a NoiseType, or any other value
    float amount;              // the Amount as a fraction, before the Add factor
    std::int32_t alphaMode;    // an AlphaMode
    std::int32_t overflowMode; // an OverflowMode
    std::int32_t angle;        // 16.16 fixed-point degrees
    bool cycle;                // Cycle Noise on
    std::int32_t revolutions;  // whole turns of one cycle
};

// The Amount by how a control holds it: a 16.16 fixed-point slider, or a percentage.
// Both give 1.0 at 100 %. Like every conversion of a host's value that rounds, call
// them in the default floating-point state (DefaultFloatEnvironment), whatever the
// host's thread has set.
float LegacyAmount(std::int32_t value);
float CurrentAmount(double percent);

} // namespace speklor
