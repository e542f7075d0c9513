// Fits the seed/phase control's name to the noise type and enables the cycle
// control with its checkbox, through the host's parameter-utilities suite.
#pragma once

#include "host/Records.h"

namespace speklor {

void UpdateContextualControls(InData* in, OutData* out, ParamDef** params) noexcept;

} // namespace speklor
