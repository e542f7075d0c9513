// The Render command: turns control values into NoiseSettings and runs a kernel, or
// answers a zero Amount with one host copy or fill.
#pragma once

#include "host/Records.h"

namespace speklor {

ErrorCode RenderNoise(const InData* in, ParamDef** params, bool legacy, LayerImage* output) noexcept;

} // namespace speklor
