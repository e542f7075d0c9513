#pragma once

#include "host/Records.h"

namespace speklor {

// Formats the About text into OutData::message. Never sets ShowMessage. A missing
// text, or one whose conversions are not met by the version's two integers, writes
// nothing.
void AboutHandler(InData* in, OutData* out) noexcept;

} // namespace speklor
