#include "cli/Interrupt.h"

#include <atomic>
#include <csignal>

namespace speklor::cli {
namespace {

std::atomic<bool> gInterrupted{false};

extern "C" void OnInterrupt(int signal) {
    gInterrupted.store(true);
    std::signal(signal, SIG_DFL);  // the next one ends the program
}

} // namespace

void CatchInterrupts() {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    std::signal(SIGHUP, OnInterrupt);  // the terminal went away
}

bool Interrupted() noexcept { return gInterrupted.load(); }

} // namespace speklor::cli
