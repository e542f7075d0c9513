// The Render command: reads the controls from the parameter list and has the render
// core draw the noise, or answers a zero Amount with one host copy or fill.
#pragma once

#include "host/Records.h"

namespace speklor {

// The host hands a parameter list with every entry the command reads, and an output.
ErrorCode RenderNoise(const InData* in, ParamDef** params, bool legacy,
                      LayerImage* output) noexcept;

} // namespace speklor
