/*
 * Counts finished frames and redraws one terminal line in place. frameDone, stop and the
 * destructor share the counters and flags under mutex_, and drawn_ records whether a bar line is
 * still waiting for its newline.
 */
#include "cli/Progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>


namespace speklor::cli {

Progress::Progress(int total, bool enabled)
    : total_(total), enabled_(enabled && total > 0), start_(std::chrono::steady_clock::now()) {}

Progress::~Progress() {
    std::lock_guard lock(mutex_);
    if (drawn_) std::fputc('\n', stderr);
}

void Progress::stop() {
    std::lock_guard lock(mutex_);
    if (drawn_) std::fputc('\n', stderr);
    // Keeps the destructor from ending the line twice; with enabled_ off, later frameDone calls
    // only count.
    drawn_ = false;
    enabled_ = false;
}

bool Progress::WantedFor(bool quiet) { return !quiet && ::isatty(STDERR_FILENO) == 1; }

void Progress::frameDone() {
    std::lock_guard lock(mutex_);
    ++done_;
    if (!enabled_) return;
    // The first and the last frame are drawn regardless of the interval, so the bar can finish
    // full.
    const auto now = std::chrono::steady_clock::now();
    // A terminal redrawn more than ten times a second only flickers.
    if (done_ < total_ && drawn_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
    lastDraw_ = now;
    draw(done_ == total_);
}

// The caller must hold mutex_.
void Progress::draw(bool) {
    constexpr int kBarWidth = 30;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double fps = seconds > 0 ? done_ / seconds : 0.0;
    // Rounds down, so 12 of 48 fills 7 cells. Relies on done_ not exceeding total_.
    const int filled = total_ > 0 ? done_ * kBarWidth / total_ : kBarWidth;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), '-');
    char left[32] = "--:--";
    if (fps > 0) {
        // 36 frames left at 8 fps is 4.5 seconds, shown as 0:05.
        const long remaining = static_cast<long>((total_ - done_) / fps + 0.5);
        std::snprintf(left, sizeof left, "%ld:%02ld", remaining / 60, remaining % 60);
    }
    std::fprintf(stderr, "\r[%s] %d/%d frames  %.1f fps  %s left ", bar.c_str(), done_, total_, fps, left);
    std::fflush(stderr);
    drawn_ = true;
}

} // namespace speklor::cli
