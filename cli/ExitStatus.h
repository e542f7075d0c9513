// The program's exit statuses and the error that carries one to main.
#pragma once

#include <stdexcept>
#include <string>

namespace speklor::cli {

enum ExitStatus : int {
    kExitOk = 0,
    kExitRender = 1,  // an image could not be read, rendered or written
    kExitUsage = 2,   // the command line asks for something impossible
    kExitModule = 3,  // the module file is missing, not a module, or failed to set up
    kExitInterrupted = 130,
};

// One line for the user: what went wrong, naming the file or option, and what to do.
class CliError : public std::runtime_error {
public:
    CliError(ExitStatus status, const std::string& message)
        : std::runtime_error(message), status_(status) {}
    ExitStatus status() const { return status_; }

private:
    ExitStatus status_;
};

} // namespace speklor::cli
