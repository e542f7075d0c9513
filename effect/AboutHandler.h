#pragma once

#include "host/Records.h"

namespace speklor {

// Formats the About text into OutData::message. Never sets ShowMessage.
void AboutHandler(InData* in, OutData* out) noexcept;

} // namespace speklor
