// Every service call, in the order the module made it. Calls may come from many
// render threads at once, so the log takes a lock.
#pragma once

#include <mutex>
#include <string_view>
#include <vector>

#include "standin/ServiceCall.h"

namespace speklor::standin {

class CallLog {
  public:
    void record(ServiceCall call);
    std::vector<ServiceCall> all() const;
    std::vector<ServiceCall> of(std::string_view service) const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::vector<ServiceCall> calls_;
};

} // namespace speklor::standin
