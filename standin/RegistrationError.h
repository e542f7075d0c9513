// Thrown when a module file's registrations cannot be read: the text names the file
// and what is wrong with it.
#pragma once

#include <string>
#include <string_view>

#include "standin/HostError.h"

namespace speklor::standin {

class RegistrationError : public HostError {
  public:
    RegistrationError(std::string_view file, std::string_view what)
        : HostError(std::string(file) + ": " + std::string(what)) {}
};

} // namespace speklor::standin
