// A progress bar on stderr (frames done / total, frames per second, time left), shown
// only when stderr is a terminal, so logs and pipes get nothing but real messages.
#pragma once

#include <chrono>
#include <mutex>

namespace speklor::cli {

class Progress {
public:
    Progress(int total, bool enabled);
    ~Progress();  // ends the bar's line

    void frameDone();  // thread-safe

    // Ends the bar's line and draws no more, for a message that ends the program
    // without destructors while frames may still finish (thread-safe).
    void stop();

    // Whether a bar would be shown for `quiet` on this stderr.
    static bool WantedFor(bool quiet);

private:
    void draw(bool final);

    std::mutex mutex_;
    int total_;
    int done_ = 0;
    bool enabled_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};

} // namespace speklor::cli
