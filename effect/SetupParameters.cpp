#include "effect/SetupParameters.h"

namespace speklor {

ErrorCode SetupParameters(InData*, OutData*, bool) noexcept { return kNoError; }  // placeholder

} // namespace speklor
