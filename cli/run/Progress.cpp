/*
 * Counts finished frames and reports them on stderr, as a bar redrawn in place or as whole log
 * lines. Workers call frameDone(), which holds mutex_ while it raises the count and decides
 * whether enough time has passed to write; draw() and logLine() take no lock themselves and rely
 * on the caller's. After stop(), frames are still counted but nothing more is written.
 */
#include "cli/run/Progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

namespace speklor::cli {
namespace {

// "1:05" from seconds.
std::string MinutesAndSeconds(double seconds) {
    // Rounded before the split, so 59.6 seconds gives 60 and prints "1:00", never "0:60".
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace

// A total of zero or less turns output off. lastDraw_ begins at the start time, so the first log
// line waits a full interval.
Progress::Progress(int total, Style style, std::string label, std::chrono::milliseconds interval)
    : total_(total), style_(total > 0 ? style : Style::None), label_(std::move(label)),
      interval_(interval), start_(std::chrono::steady_clock::now()), lastDraw_(start_) {}

Progress::~Progress() {
    std::lock_guard lock(mutex_);
    if (drawn_)
        std::fputc('\n', stderr);
}

void Progress::stop() {
    std::lock_guard lock(mutex_);
    if (drawn_)
        std::fputc('\n', stderr);
    // Cleared so that the destructor does not end the same line twice.
    drawn_ = false;
    style_ = Style::None;
}

bool Progress::WantedFor(bool quiet) {
    return !quiet && ::isatty(STDERR_FILENO) == 1;
}

Progress::Style Progress::StyleFor(bool quiet, std::size_t frames) {
    if (quiet)
        return Style::None;
    if (::isatty(STDERR_FILENO) == 1)
        return Style::Bar;
    return frames > 1 ? Style::Log : Style::None;
}

void Progress::frameDone() {
    std::lock_guard lock(mutex_);
    ++done_;
    const auto now = std::chrono::steady_clock::now();
    if (style_ == Style::Bar) {
        // A terminal redrawn more than ten times a second only flickers.
        if (done_ < total_ && drawn_ && now - lastDraw_ < std::chrono::milliseconds(100))
            return;
        lastDraw_ = now;
        draw(done_ == total_);
    } else if (style_ == Style::Log && done_ < total_ && now - lastDraw_ >= interval_) {
        // The last frame does not get here: its count is left to finish(), which would otherwise
        // repeat it.
        lastDraw_ = now;
        logLine(false);
    }
}

void Progress::finish() {
    std::lock_guard lock(mutex_);
    if (style_ == Style::Log)
        logLine(true);
}

void Progress::draw(bool) {
    constexpr int kBarWidth = 30;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double fps = seconds > 0 ? done_ / seconds : 0.0;
    // Integer division rounds down, so 7 of 20 fills 10 of 30 cells and the bar is full only at
    // the end.
    const int filled = total_ > 0 ? done_ * kBarWidth / total_ : kBarWidth;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), '-');
    // With 10 of 40 frames done in 5 seconds, 2 fps leaves 30 / 2 = 15 seconds, "0:15".
    const std::string left = fps > 0 ? MinutesAndSeconds((total_ - done_) / fps) : "--:--";
    std::fprintf(stderr, "\r[%s] %d/%d frames  %.1f fps  %s left ", bar.c_str(), done_, total_, fps,
                 left.c_str());
    std::fflush(stderr);
    drawn_ = true;
}

// Whole lines, each written at once, so a log shared by several writers stays readable.
void Progress::logLine(bool final) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::string line =
        label_ + ": " + std::to_string(done_) + " of " + std::to_string(total_) + " done";
    if (final) {
        char took[32];
        std::snprintf(took, sizeof took, " in %.1f s", seconds);
        line += took;
    } else if (done_ > 0 && seconds > 0) {
        const double fps = done_ / seconds;
        char rate[32];
        std::snprintf(rate, sizeof rate, ", %.2f fps, ", fps);
        line += rate + MinutesAndSeconds((total_ - done_) / fps) + " left";
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace speklor::cli
