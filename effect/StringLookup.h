// Looking a text up in the registered table: handle -> block -> reference -> getString,
// at every use, never cached.
#pragma once

#include "effect/GlobalData.h"
#include "effect/StringTable.h"
#include "host/Records.h"

namespace speklor {

// The global block, or null when the handle or its block pointer is null.
GlobalData* GlobalBlock(Handle handle) noexcept;

// The display text of `id`; null when there is no global block or the host has none.
const char* LookUpString(const InData* in, StringId id) noexcept;

} // namespace speklor
