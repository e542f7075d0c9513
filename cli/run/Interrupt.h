// Ctrl-C, SIGTERM and SIGHUP stop a render so that the staged outputs are removed
// instead of being left half-written. Every signal is caught, the second as the first:
// while a render watches (InterruptWatch), it abandons the frames in flight at once,
// removes its temporary files and ends the program. Elsewhere nothing is staged: a
// first signal is only noted (a render about to start stops before it begins), and a
// second ends the program at once.
#pragma once

#include <string>
#include <string_view>

namespace speklor::cli {

inline constexpr std::string_view kInterruptedMessage = "interrupted; no output was written";

void CatchInterrupts();
bool Interrupted() noexcept;

// While one exists, a signal only sets Interrupted(): its owner cleans up and ends
// the program.
class InterruptWatch {
  public:
    InterruptWatch() noexcept;
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;
};

// Says "speklor COMMAND: interrupted; ..." and ends the program with the interrupted
// status at once, without waiting for other threads or running destructors: what
// they hold is abandoned, and the caller has removed whatever they were writing.
[[noreturn]] void ExitInterrupted(const std::string& command) noexcept;
// The same with `what` in place of kInterruptedMessage, for a run that has put some
// outputs in place already.
[[noreturn]] void ExitInterrupted(const std::string& command, const std::string& what) noexcept;

} // namespace speklor::cli
