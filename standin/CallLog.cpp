/*
 * Keeps the calls in one vector behind one mutex, held for the whole of each method; readers get
 * copies, which later recording or clearing cannot change.
 */
#include "standin/CallLog.h"

#include <utility>

namespace speklor::standin {

void CallLog::record(ServiceCall call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<ServiceCall> CallLog::all() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Matches keep their recorded order; none gives an empty vector.
std::vector<ServiceCall> CallLog::of(std::string_view service) const {
    std::lock_guard lock(mutex_);
    std::vector<ServiceCall> matching;
    for (const auto& call : calls_)
        if (call.service == service)
            matching.push_back(call);
    return matching;
}

void CallLog::clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

} // namespace speklor::standin
