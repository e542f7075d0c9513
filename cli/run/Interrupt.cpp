/*
 * Notes signals in a flag that other code reads through Interrupted(), and leaves the ending to
 * that code while an InterruptWatch lives. The handler shares two atomics with the rest: the flag,
 * which is never cleared, and the number of live watches.
 */
#include "cli/run/Interrupt.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

#include "cli/status/ExitStatus.h"

namespace speklor::cli {
namespace {

std::atomic<bool> gInterrupted{false};
std::atomic<int> gWatches{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the handler may only touch lock-free atomics");

// write() may take only part of the text, so the rest goes out in further calls. An error drops
// what is left.
void Say(std::string_view text) noexcept {
    while (!text.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
        if (n <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Only async-signal-safe calls here. The handler stays installed: a default action
// would end the program with its temporary files still there.
extern "C" void OnInterrupt(int) {
    // Setting the flag and learning its old value is one step, so of two signals handled at the
    // same moment only one counts as the first.
    const bool again = gInterrupted.exchange(true);
    if (again && gWatches.load() == 0) {
        Say("speklor: interrupted\n");
        ::_exit(kExitInterrupted.code);
    }
}

} // namespace

void CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // the other threads' reads and writes go on undisturbed
    // SIGHUP: the terminal went away.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

bool Interrupted() noexcept {
    return gInterrupted.load();
}

InterruptWatch::InterruptWatch() noexcept {
    // A count, not a flag, so that watches may overlap: the handler can end the program only after
    // the last has gone.
    gWatches.fetch_add(1);
}
InterruptWatch::~InterruptWatch() {
    gWatches.fetch_sub(1);
}

void ExitInterrupted(const std::string& command) noexcept {
    std::string what;
    // Building the string may throw, and an exception leaving a noexcept function would call
    // std::terminate. `what` then stays empty and the short message is used.
    try {
        what = std::string(kInterruptedMessage);
    } catch (...) {
    }
    ExitInterrupted(command, what);
}

void ExitInterrupted(const std::string& command, const std::string& what) noexcept {
    std::string line;
    try {
        if (!what.empty())
            line =
                "speklor" + (command.empty() ? std::string() : " " + command) + ": " + what + "\n";
    } catch (...) {
        line.clear();
    }
    // The fixed text needs no allocation, so something can be said even when memory has run out.
    Say(line.empty() ? std::string_view("speklor: interrupted\n") : std::string_view(line));
    ::_exit(kExitInterrupted.code);
}

} // namespace speklor::cli
