// The host's handles: a handle points at a host-owned pointer to a zeroed block.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "host/Services.h"

namespace speklor::standin {

class HandleStore {
  public:
    HandleStore() = default;
    HandleStore(const HandleStore&) = delete;
    HandleStore& operator=(const HandleStore&) = delete;

    // Null when `size` is beyond what the host hands out.
    Handle allocate(std::uint64_t size);
    // False for a handle this store did not hand out (or already disposed of).
    bool dispose(Handle handle);
    bool owns(Handle handle) const;
    std::size_t liveCount() const;

  private:
    struct Slot {
        void* block = nullptr; // the handle points here
        std::vector<std::uint8_t> bytes;
    };

    mutable std::mutex mutex_;
    std::map<Handle, std::unique_ptr<Slot>> slots_;
};

} // namespace speklor::standin
