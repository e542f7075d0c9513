/*
 * Copies string tables handed over by a module and serves their texts by id. add validates a
 * descriptor, builds a Table and stores it; the Table's address is the reference that the lookups
 * and release take. One mutex guards the list of tables.
 */
#include "standin/StringRegistry.h"

#include <cstring>

#include "host/StringTable.h"

namespace speklor::standin {

namespace {
// A table longer than this is taken for a stray pointer, not a string table.
constexpr std::int64_t kMaxSlots = 4096;
} // namespace

StringTableRef StringRegistry::add(const void* descriptorAddress, std::string& problem) {
    const auto* descriptor = static_cast<const StringTableDescriptor*>(descriptorAddress);
    if (descriptor == nullptr) {
        problem = "no string table descriptor";
        return nullptr;
    }
    if (descriptor->tag == nullptr || std::strcmp(descriptor->tag, kStringTableTag) != 0) {
        problem = "string table tag is not \"FX\"";
        return nullptr;
    }
    // Checked before entries is indexed, because the count decides which slot is read as the
    // closing one.
    if (descriptor->entryCount < 1 || descriptor->entryCount > kMaxSlots) {
        problem =
            "string table slot count " + std::to_string(descriptor->entryCount) + " out of range";
        return nullptr;
    }
    if (descriptor->entries == nullptr) {
        problem = "string table has no slots";
        return nullptr;
    }
    // The last slot only closes the table: a count of 3 means texts with ids 0 and 1 and a closing
    // slot 2. A count of 1 is a valid table without texts.
    const std::int64_t textCount = descriptor->entryCount - 1;
    const StringEntry& closing = descriptor->entries[textCount];
    if (!IsClosingStringEntry(closing)) {
        problem = "string table slot " + std::to_string(textCount) + " is not a closing slot";
        return nullptr;
    }
    // Built locally, so a bad slot found halfway discards the copy and registers nothing.
    auto table = std::make_unique<Table>();
    for (std::int64_t i = 0; i < textCount; ++i) {
        const char* text = descriptor->entries[i].text;
        if (text == nullptr) {
            problem = "string table slot " + std::to_string(i) + " has no text";
            return nullptr;
        }
        // The first "=" ends the key: "blur=Blur=soft" is shown as "Blur=soft".
        const char* equals = std::strchr(text, '=');
        if (equals == nullptr) {
            problem = "string table slot " + std::to_string(i) + " has no \"=\"";
            return nullptr;
        }
        table->texts.emplace_back(text);
        table->displayTexts.emplace_back(equals + 1);
    }
    // Locked only now, since the work above touches no shared state.
    std::lock_guard lock(mutex_);
    tables_.push_back(std::move(table));
    // The Table is held by unique_ptr, so its address stays the same when tables_ grows or other
    // tables are erased.
    return tables_.back().get();
}

// Callers must hold mutex_; locking it again here would deadlock. Addresses are compared without
// dereferencing `table`, so an unknown reference just gives null.
const StringRegistry::Table* StringRegistry::find(StringTableRef table) const {
    for (const auto& kept : tables_)
        if (kept.get() == table)
            return kept.get();
    return nullptr;
}

const char* StringRegistry::displayText(StringTableRef table, std::int32_t id) const {
    std::lock_guard lock(mutex_);
    const Table* kept = find(table);
    if (kept == nullptr || id < 0 || static_cast<std::size_t>(id) >= kept->displayTexts.size())
        return nullptr;
    return kept->displayTexts[static_cast<std::size_t>(id)].c_str();
}

const std::string* StringRegistry::fullText(StringTableRef table, std::int32_t id) const {
    std::lock_guard lock(mutex_);
    const Table* kept = find(table);
    if (kept == nullptr || id < 0 || static_cast<std::size_t>(id) >= kept->texts.size())
        return nullptr;
    // Points into the kept table, so it is valid only until that table is released.
    return &kept->texts[static_cast<std::size_t>(id)];
}

bool StringRegistry::release(StringTableRef table) {
    std::lock_guard lock(mutex_);
    for (auto it = tables_.begin(); it != tables_.end(); ++it) {
        if (it->get() == table) {
            // Destroys the Table and with it the texts that earlier lookups pointed to. A second
            // release of the same reference finds nothing and returns false, unless a newer table
            // has taken that address.
            tables_.erase(it);
            return true;
        }
    }
    return false;
}

std::size_t StringRegistry::registeredCount() const {
    std::lock_guard lock(mutex_);
    return tables_.size();
}

} // namespace speklor::standin
