// The render front's arithmetic: the NoiseSettings record that control values make,
// and the same record for a walk that starts further into the frame.
#pragma once

#include <cstdint>
#include <optional>

#include "render/NoiseControls.h"
#include "render/NoiseSettings.h"

namespace speklor {

// The record the kernels get, or nothing when the amount is 0 or less (the zero
// path, whatever the noise type).
std::optional<NoiseSettings> MakeNoiseSettings(const NoiseControls& controls);

// The settings for a walk that starts at pixel `pixel` of the frame's row-major walk:
// every seed the noise type draws from replaced by its stream's state there, as many
// draws on as the type takes over that many pixels. Seeds the type does not read are
// kept as they are.
NoiseSettings SettingsFromPixel(const NoiseSettings& settings, std::int32_t noiseType,
                                std::uint64_t pixel);

} // namespace speklor
