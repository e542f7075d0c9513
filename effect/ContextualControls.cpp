#include "effect/ContextualControls.h"

namespace speklor {

void UpdateContextualControls(InData*, OutData*, ParamDef**) noexcept {}  // placeholder

} // namespace speklor
