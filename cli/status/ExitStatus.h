// The program's exit statuses, each with what it means (the help lists them from here),
// and the error that carries one to main.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace speklor::cli {

struct ExitStatus {
    int code;
    std::string_view meaning;

    constexpr operator int() const noexcept { return code; }
};

inline constexpr ExitStatus kExitOk{0, "success"};
inline constexpr ExitStatus kExitRender{1, "an image could not be read, rendered or written "
                                           "(corrupt, truncated, too large for the module's "
                                           "32-bit row addressing, disk full)"};
inline constexpr ExitStatus kExitUsage{2, "bad command line: unknown option, control or value, "
                                          "missing input, no matching frame, missing or "
                                          "read-only output folder, output file that cannot be "
                                          "written or is no regular file, output same as "
                                          "input, output format without alpha"};
inline constexpr ExitStatus kExitModule{
    3, "the module file is missing, is not a module, or failed to set up"};
inline constexpr ExitStatus kExitInterrupted{
    130, "interrupted; nothing written (with --commit frame the finished frames stay)"};

// Every status the program exits with, in the order the help and the README list them.
inline constexpr const ExitStatus* kExitStatuses[] = {&kExitOk, &kExitRender, &kExitUsage,
                                                      &kExitModule, &kExitInterrupted};

// One line for the user: what went wrong, naming the file or option, and what to do.
// main prints it after "speklor <command>: ", the command being the one it runs,
// unless the error names another: a bad command line speaks for the subcommand it
// got to, or for the program alone ("").
class CliError : public std::runtime_error {
  public:
    CliError(const ExitStatus& status, const std::string& message)
        : std::runtime_error(message), status_(status.code) {}
    CliError(const ExitStatus& status, const std::string& message, std::string command)
        : std::runtime_error(message), status_(status.code), command_(std::move(command)) {}

    int status() const noexcept { return status_; }
    const std::optional<std::string>& command() const noexcept { return command_; }

  private:
    int status_;
    std::optional<std::string> command_;
};

} // namespace speklor::cli
