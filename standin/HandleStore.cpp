/*
 * Hands out zeroed blocks behind double pointers and keeps them in a map keyed by handle, so a
 * foreign or repeated handle is recognised by lookup, without reading through it.
 */
#include "standin/HandleStore.h"

namespace speklor::standin {

namespace {
constexpr std::uint64_t kMaxHandleSize = std::uint64_t{1} << 30;
}

Handle HandleStore::allocate(std::uint64_t size) {
    if (size > kMaxHandleSize)
        return nullptr;
    auto slot = std::make_unique<Slot>();
    // Never a zero-length vector: the block pointer must be usable and distinct.
    slot->bytes.assign(size == 0 ? 1 : static_cast<std::size_t>(size), 0);
    slot->block = slot->bytes.data();
    // Stays valid because the slot lives on the heap; only its owning pointer moves into the map.
    Handle handle = &slot->block;
    std::lock_guard lock(mutex_);
    slots_.emplace(handle, std::move(slot));
    return handle;
}

bool HandleStore::dispose(Handle handle) {
    std::lock_guard lock(mutex_);
    return slots_.erase(handle) == 1;
}

bool HandleStore::owns(Handle handle) const {
    std::lock_guard lock(mutex_);
    return slots_.count(handle) == 1;
}

std::size_t HandleStore::liveCount() const {
    std::lock_guard lock(mutex_);
    return slots_.size();
}

} // namespace speklor::standin
