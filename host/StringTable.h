// The string table as the host reads it when a module registers one: a descriptor
// pointing at contiguous slots, the last slot closing the table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace speklor {

struct StringEntry {
    const char* text;       // "key=default text"; null in the closing slot
    std::int64_t reserved1; // 0; -1 in the closing slot
    std::int64_t reserved2; // 0; -1 in the closing slot
    std::int64_t reserved3; // 0
};

static_assert(offsetof(StringEntry, text) == 0);
static_assert(offsetof(StringEntry, reserved1) == 8);
static_assert(offsetof(StringEntry, reserved2) == 16);
static_assert(offsetof(StringEntry, reserved3) == 24);
static_assert(sizeof(StringEntry) == 32);

// The slot after the last text.
inline constexpr StringEntry kClosingStringEntry = {nullptr, -1, -1, 0};

inline constexpr bool IsClosingStringEntry(const StringEntry& entry) noexcept {
    return entry.text == nullptr && entry.reserved1 == -1 && entry.reserved2 == -1;
}

struct StringTableDescriptor {
    const char* tag;         // kStringTableTag
    std::int64_t entryCount; // slots, the closing one included
    StringEntry* entries;
    std::int64_t zero;
};

static_assert(offsetof(StringTableDescriptor, tag) == 0);
static_assert(offsetof(StringTableDescriptor, entryCount) == 8);
static_assert(offsetof(StringTableDescriptor, entries) == 16);
static_assert(offsetof(StringTableDescriptor, zero) == 24);
static_assert(sizeof(StringTableDescriptor) == 32);

inline constexpr const char* kStringTableTag = "FX";

} // namespace speklor
