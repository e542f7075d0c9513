// The module's wrappers of the host's named-suite access: a failure becomes a
// message for the user and kSuiteFailure.
#pragma once

#include <cstdint>

#include "host/Records.h"

namespace speklor {

// `suite` must be null on entry; it holds the suite's table on success.
ErrorCode AcquireSuite(InData* in, OutData* out, const char* name, std::int32_t version,
                       const char* message, const void** suite) noexcept;
ErrorCode ReleaseSuite(InData* in, OutData* out, const char* name, std::int32_t version,
                       const char* message) noexcept;

} // namespace speklor
