// The render front's arithmetic: the NoiseSettings record that control values make.
#pragma once

#include <cstdint>
#include <optional>

#include "render/NoiseControls.h"
#include "render/NoiseSettings.h"

namespace speklor {

// The record the kernels get, or nothing when the amount is 0 or less (the zero
// path, whatever the noise type).
std::optional<NoiseSettings> MakeNoiseSettings(const NoiseControls& controls);

} // namespace speklor
