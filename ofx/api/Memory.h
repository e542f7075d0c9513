// The memory suite: blocks of plain memory from the host's allocator, which a host
// may count against its own caches.
#pragma once

#include <cstddef>

#include "ofx/api/Core.h"

namespace speklor::ofx {

inline constexpr char kOfxMemorySuite[] = "OfxMemorySuite";
inline constexpr int kOfxMemorySuiteVersion = 1;

struct OfxMemorySuiteV1 {
    // `handle` is an effect instance the memory is for, or null.
    OfxStatus (*memoryAlloc)(void* handle, std::size_t nBytes, void** allocatedData);
    OfxStatus (*memoryFree)(void* allocatedData);
};
static_assert(sizeof(OfxMemorySuiteV1) == 2 * sizeof(void*));

} // namespace speklor::ofx
