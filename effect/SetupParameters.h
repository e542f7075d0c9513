#pragma once

#include "host/Records.h"

namespace speklor {

// Declares the nine controls; 0, or the first non-zero result of addParam.
ErrorCode SetupParameters(InData* in, OutData* out, bool legacy) noexcept;

} // namespace speklor
