// The host's side of string registration: a registered table's texts, kept as the
// host's own copies, looked up by id until the table is released.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/Codes.h"
#include "host/Services.h"

namespace speklor::standin {

class StringRegistry {
  public:
    // Reads the descriptor and its slots from `descriptor`; on success returns the
    // reference the module keeps. Throws nothing: an invalid table gives null and a
    // reason in `problem`.
    StringTableRef add(const void* descriptor, std::string& problem);
    // The display text (after the first "=") of `id`, or null for an unknown
    // reference or id. Valid until the table is released.
    const char* displayText(StringTableRef table, std::int32_t id) const;
    // The whole registered text (key, "=", display text), for tests.
    const std::string* fullText(StringTableRef table, std::int32_t id) const;
    bool release(StringTableRef table);
    std::size_t registeredCount() const;

  private:
    struct Table {
        std::vector<std::string> texts;
        std::vector<std::string> displayTexts;
    };
    const Table* find(StringTableRef table) const;

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Table>> tables_;
};

} // namespace speklor::standin
