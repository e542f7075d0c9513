/*
 * Admits frames by the bytes they ask for. reserve() waits until they fit, and the Reservation it
 * returns gives them back through release() when destroyed, which wakes the waiters. One mutex
 * guards the used bytes, the number of frames in flight and the closed mark. What keep() adds is
 * never given back.
 */
#include "cli/run/MemoryBudget.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "cli/status/ExitStatus.h"

namespace speklor::cli {
namespace {

constexpr const char* kVariable = "SPEKLOR_MEMORY_MB";
constexpr long long kMegabyte = 1024 * 1024;
// Without a figure for the memory, a budget that lets a few 4K frames run at once.
constexpr long long kUnknownMemoryBytes = 2048 * kMegabyte;

long long HalfOfPhysicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return kUnknownMemoryBytes;
    // Widened before multiplying, since the product may not fit a 32-bit long.
    return static_cast<long long>(pages) * pageSize / 2;
}

} // namespace

MemoryBudget MemoryBudget::ForThisMachine() {
    const char* text = std::getenv(kVariable);
    if (text == nullptr || *text == '\0')
        return MemoryBudget(HalfOfPhysicalMemory());
    const std::string value(text);
    long long megabytes = 0;
    // Twelve digits keep the product in range: 999999999999 * 1048576 is about 1.05e18, and a long
    // long holds about 9.2e18.
    bool whole = value.size() <= 12;
    for (char c : value) {
        whole = whole && c >= '0' && c <= '9';
        if (whole)
            megabytes = megabytes * 10 + (c - '0');
    }
    if (!whole || megabytes == 0) {
        throw CliError(kExitUsage,
                       std::string(kVariable) + "='" + value +
                           "' is not a memory size; give a whole number of megabytes, or unset it");
    }
    return MemoryBudget(megabytes * kMegabyte);
}

MemoryBudget::Reservation MemoryBudget::reserve(long long bytes) {
    std::unique_lock lock(mutex_);
    // Kept bytes alone may fill the budget; the test for no frames in flight then lets frames
    // through one at a time instead of waiting for ever.
    freed_.wait(lock, [&] { return closed_ || inFlight_ == 0 || used_ + bytes <= bytes_; });
    if (closed_)
        return {};
    used_ += bytes;
    ++inFlight_;
    return Reservation(this, bytes);
}

void MemoryBudget::keep(long long bytes) {
    std::lock_guard lock(mutex_);
    used_ += bytes;
}

void MemoryBudget::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    freed_.notify_all();
}

void MemoryBudget::release(long long bytes) {
    {
        std::lock_guard lock(mutex_);
        used_ -= bytes;
        --inFlight_;
    }
    // All waiters are woken because they ask for different sizes: a single one might still not fit
    // where another would.
    freed_.notify_all();
}

// A reservation that was moved from or refused holds a null pointer and returns nothing. Any other
// needs its budget to be still alive here.
MemoryBudget::Reservation::~Reservation() {
    if (budget_ != nullptr)
        budget_->release(bytes_);
}

} // namespace speklor::cli
