#include "effect/AboutHandler.h"

namespace speklor {

void AboutHandler(InData*, OutData*) noexcept {}  // placeholder

} // namespace speklor
