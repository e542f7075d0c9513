// The progress lines a farm's log gets: whole lines, at most one an interval, naming the
// frames and how far the run got, and one at the end.
#include "cli/run/Progress.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace speklor::cli {
namespace {

using namespace std::chrono_literals;

// What `write` puts on stderr.
template <typename Write> std::string Stderr(Write write) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("speklor-progress-" + std::to_string(getpid()));
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
    write();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    std::filesystem::remove(file);
    return text.str();
}

TEST(Progress, LogLinesNameTheFramesAndHowFar) {
    const std::string text = Stderr([] {
        Progress progress(3, Progress::Style::Log, "speklor render: chunk 5/8: frames 25-27", 0ms);
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(2ms);
            progress.frameDone();
        }
        progress.finish();
    });
    // One line for each frame but the last, whose line is the closing one.
    const std::string head = "speklor render: chunk 5/8: frames 25-27: ";
    std::size_t at = 0;
    for (const char* done : {"1 of 3 done, ", "2 of 3 done, ", "3 of 3 done in "}) {
        ASSERT_EQ(text.compare(at, head.size() + std::strlen(done), head + done), 0) << text;
        at = text.find('\n', at) + 1;
    }
    EXPECT_EQ(at, text.size()) << text;
    EXPECT_NE(text.find(" fps, 0:00 left\n"), std::string::npos) << text;
}

TEST(Progress, LogLinesWaitForTheirInterval) {
    const std::string text = Stderr([] {
        Progress progress(50, Progress::Style::Log, "label", std::chrono::hours(1));
        for (int i = 0; i < 50; ++i)
            progress.frameDone();
        progress.finish();
    });
    EXPECT_EQ(text.rfind("label: 50 of 50 done in ", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // Nothing at all without a style, the end included.
    EXPECT_EQ(Stderr([] {
                  Progress progress(2, Progress::Style::None, "label", 0ms);
                  progress.frameDone();
                  progress.frameDone();
                  progress.finish();
              }),
              "");
}

} // namespace
} // namespace speklor::cli
