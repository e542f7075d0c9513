#include "effect/GlobalSetup.h"

namespace speklor {

// Placeholder until global set-up lands.
ErrorCode GlobalSetupHandler(InData*, OutData*, bool) noexcept { return kNoError; }
void GlobalSetdownHandler(InData*, OutData*) noexcept {}

} // namespace speklor
