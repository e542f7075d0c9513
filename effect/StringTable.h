// The module's string table: every text shown while the module runs, by id. The
// layout of the table is the host's (host/StringTable.h).
#pragma once

#include <cstdint>

#include "host/StringTable.h"

namespace speklor {

enum StringId : std::int32_t {
    StrAbout = 0,
    StrNoiseName = 1,
    StrNoiseChoices = 2,
    StrAmountName = 3,
    StrOriginalAlphaName = 4,
    StrOriginalAlphaChoices = 5,
    StrOverflowName = 6,
    StrOverflowChoices = 7,
    StrContextualControlName = 8,
    StrAnimGroupName = 9,
    StrCycleNoiseName = 10,
    StrCycleNoiseLabel = 11,
    StrCycleRevolutionsName = 12,
    StrAcquireSuiteFailed = 13,
    StrRandomSeedName = 14,
    StrNoisePhaseName = 15,
    StrReleaseSuiteFailed = 16,
};

inline constexpr std::int32_t kStringCount = 17;
inline constexpr std::int64_t kStringSlotCount = kStringCount + 1; // with the closing slot

// The descriptor handed to registerStrings. The host holds on to it (and to the
// slots) from GlobalSetup to GlobalSetdown, so it is writable data that lives as
// long as the module; the module itself never writes it.
StringTableDescriptor* ModuleStringTable() noexcept;

} // namespace speklor
