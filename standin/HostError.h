// What the stand-in host throws when a module cannot be used or the host is misused.
// Never thrown through the module: only from the host's own calls.
#pragma once

#include <stdexcept>
#include <string>

namespace speklor::standin {

class HostError : public std::runtime_error {
  public:
    explicit HostError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace speklor::standin
