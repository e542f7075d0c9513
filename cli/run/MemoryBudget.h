// How much memory the frames in flight may hold together. Each frame reserves what its
// own size costs before it is read, and waits while that does not fit beside the frames
// already in flight, so a small first frame lifts no limit for the large ones after it.
#pragma once

#include <condition_variable>
#include <mutex>

namespace speklor::cli {

class MemoryBudget {
  public:
    explicit MemoryBudget(long long bytes) : bytes_(bytes) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // Half of the physical memory, or SPEKLOR_MEMORY_MB megabytes when that is set (a
    // machine shared with other jobs); throws CliError (usage) for a value that is no
    // whole number of megabytes.
    static MemoryBudget ForThisMachine();

    // What one frame reserved; gives it back when it goes. False when the budget was
    // closed before the frame could start.
    class Reservation {
      public:
        Reservation() = default;
        Reservation(Reservation&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) {
            other.budget_ = nullptr;
        }
        Reservation& operator=(Reservation&&) = delete;
        ~Reservation();
        explicit operator bool() const { return budget_ != nullptr; }

      private:
        friend class MemoryBudget;
        Reservation(MemoryBudget* budget, long long bytes) : budget_(budget), bytes_(bytes) {}
        MemoryBudget* budget_ = nullptr;
        long long bytes_ = 0;
    };

    // Waits until `bytes` fit beside the frames in flight; a frame larger than the
    // whole budget starts alone, once nothing else is in flight (thread-safe).
    Reservation reserve(long long bytes);

    // Memory held until the end of the run (previews of finished frames, a still input
    // shared by every frame): later frames must fit beside it.
    void keep(long long bytes);

    // Wakes every frame still waiting, which then does not start (after a failure).
    void close();

    long long bytes() const { return bytes_; }

  private:
    void release(long long bytes);

    const long long bytes_;
    std::mutex mutex_;
    std::condition_variable freed_;
    long long used_ = 0;
    int inFlight_ = 0;
    bool closed_ = false;
};

} // namespace speklor::cli
