// Global set-up and set-down: the string table's registration and the global handle.
#pragma once

#include "host/Records.h"

namespace speklor {

ErrorCode GlobalSetupHandler(InData* in, OutData* out, bool legacy) noexcept;
void GlobalSetdownHandler(InData* in, OutData* out) noexcept;

} // namespace speklor
