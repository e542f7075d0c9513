// Progress on stderr. On a terminal, a bar (frames done / total, frames per second, time
// left) redrawn in place. Elsewhere (a farm's log file, a pipe) a line at most every
// few seconds and one at the end, naming the frames the run renders, so a log shows
// how far a task got; nothing for a run of one frame, whose log needs no more than its
// messages.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace speklor::cli {

class Progress {
  public:
    enum class Style { None, Bar, Log };

    // How often the Log style writes a line at most.
    static constexpr std::chrono::milliseconds kLogInterval{5000};

    // `label` starts each line of the Log style: "speklor render: chunk 5/8: frames 25-30".
    Progress(int total, Style style, std::string label = "",
             std::chrono::milliseconds interval = kLogInterval);
    ~Progress(); // ends the bar's line

    void frameDone(); // thread-safe

    // The Log style's closing line, once every frame is done.
    void finish();

    // Ends the bar's line and draws no more, for a message that ends the program
    // without destructors while frames may still finish (thread-safe).
    void stop();

    // Whether a bar would be shown for `quiet` on this stderr.
    static bool WantedFor(bool quiet);
    // The style for `quiet` on this stderr, for a run of `frames` frames.
    static Style StyleFor(bool quiet, std::size_t frames);

  private:
    void draw(bool final);
    void logLine(bool final);

    std::mutex mutex_;
    int total_;
    int done_ = 0;
    Style style_;
    std::string label_;
    std::chrono::milliseconds interval_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};

} // namespace speklor::cli
