// The module's own block behind the global handle: the host allocates it at the size
// the module asks for and hands it back on every call, but never reads it.
#pragma once

#include <cstddef>

#include "host/Services.h"

namespace speklor {

struct GlobalData {
    StringTableRef stringTableRef; // 0
};

// What global set-up asks the host's newHandle for.
static_assert(offsetof(GlobalData, stringTableRef) == 0);
static_assert(sizeof(GlobalData) == 8);

} // namespace speklor
