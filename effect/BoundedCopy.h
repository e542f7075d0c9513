// Hands a text to the host's copyString so that it never runs past the destination:
// a text that does not fit is handed as a truncated copy, a missing one as "".
#pragma once

#include <cstddef>

#include "host/Records.h"

namespace speklor {

// `capacity` counts the NUL; it is at most kMessageCapacity.
void CopyBounded(const InData* in, char* destination, std::size_t capacity,
                 const char* text) noexcept;

} // namespace speklor
