// The render core's controls every benchmark measures with: Add, Clip, Amount 50 %,
// angle 45 degrees, no cycling (the plug-in benchmarks set their hosts' controls to
// the same values).
#pragma once

#include <cstdint>

#include "render/NoiseControls.h"
#include "render/NoiseSettings.h"

namespace speklor::bench {

inline NoiseControls CoreControls(std::int32_t noiseType) {
    NoiseControls controls{};
    controls.noiseType = noiseType;
    controls.amount = 0.5f;
    controls.alphaMode = kAlphaAdd;
    controls.overflowMode = kOverflowClip;
    controls.angle = 45 * kFixedOne;
    controls.cycle = false;
    controls.revolutions = 1;
    return controls;
}

} // namespace speklor::bench
