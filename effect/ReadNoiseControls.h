// The control values of a Render command, read from the host's parameter list.
#pragma once

#include "host/ParamDef.h"
#include "render/NoiseControls.h"

namespace speklor {

// The list holds every entry the render reads (positions 1 to 8).
NoiseControls ReadNoiseControls(ParamDef* const* params, bool legacy);

} // namespace speklor
