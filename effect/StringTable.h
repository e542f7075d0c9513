// The module's string table: every text shown while the module runs, in the layout
// the host reads when the table is registered.
#pragma once

#include <cstddef>
#include <cstdint>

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
inline constexpr std::int64_t kStringSlotCount = kStringCount + 1;  // with the closing slot

struct StringEntry {
    const char* text;  // null in the closing slot
    std::int64_t reserved1;  // 0; -1 in the closing slot
    std::int64_t reserved2;  // 0; -1 in the closing slot
    std::int64_t reserved3;  // 0
};

static_assert(offsetof(StringEntry, text) == 0);
static_assert(offsetof(StringEntry, reserved1) == 8);
static_assert(offsetof(StringEntry, reserved2) == 16);
static_assert(offsetof(StringEntry, reserved3) == 24);
static_assert(sizeof(StringEntry) == 32);

struct StringTableDescriptor {
    const char* tag;          // "FX"
    std::int64_t entryCount;  // slots, the closing one included
    StringEntry* entries;
    std::int64_t zero;
};

static_assert(offsetof(StringTableDescriptor, tag) == 0);
static_assert(offsetof(StringTableDescriptor, entryCount) == 8);
static_assert(offsetof(StringTableDescriptor, entries) == 16);
static_assert(offsetof(StringTableDescriptor, zero) == 24);
static_assert(sizeof(StringTableDescriptor) == 32);

inline constexpr const char* kStringTableTag = "FX";

// The descriptor handed to registerStrings. The host holds on to it (and to the
// slots) from GlobalSetup to GlobalSetdown, so it is writable data that lives as
// long as the module; the module itself never writes it.
StringTableDescriptor* ModuleStringTable() noexcept;

} // namespace speklor
