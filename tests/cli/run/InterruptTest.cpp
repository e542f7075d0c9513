// Signals as a user sends them to a render with 4K frames in flight: the first stops
// it at once, without finishing those frames, and any further one ends in the same
// cleanup: the interrupted status and message, no temporary file, the older outputs
// as they were.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/ImageFixtures.h"
#include "tests/cli/ProgramRun.h"
#include "tests/cli/RefusedRun.h"
#include "tests/cli/TestFolder.h"

namespace speklor::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using Interrupt = TestFolder;

// Whether the program has ended, leaving it to be waited for.
bool Ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Waits until the program ends or `until`; returns when it ended, if it did.
std::optional<Clock::time_point> EndBefore(pid_t pid, Clock::time_point until) {
    while (Clock::now() < until) {
        if (Ended(pid))
            return Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

TEST_F(Interrupt, EverySignalEndsInTheSameCleanupPromptly) {
    WriteFixture(at("still.png"), RandomPixels(3840, 2160, 4, 7));
    fs::create_directories(at("out"));
    for (int f = 1; f <= 9; ++f)
        WriteText(at("out") / ("f.000" + std::to_string(f) + ".png"), "older frame");
    const auto before = Snapshot(at("out"));

    const struct {
        const char* name;
        std::vector<int> signals;
        bool together; // all arriving at once, else 0.3 s apart as a user presses Ctrl-C again
    } cases[] = {
        {"two Ctrl-C 0.3 s apart", {SIGINT, SIGINT}, false},
        {"SIGTERM and SIGHUP arriving together", {SIGTERM, SIGHUP}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunningProgram p =
            StartProgram(folder_, {"render", "still.png", "out/f.#.png", "--frames", "1-500",
                                   "--threads", "4", "--amount", "50", "--quiet"});
        ASSERT_FALSE(WaitForStagedFile(at("out")).empty()) << "no frame was written within 20 s";
        // Held stopped, it takes them all when it goes on.
        if (c.together)
            kill(p.pid, SIGSTOP);
        Clock::time_point first{};
        std::optional<Clock::time_point> ended;
        for (std::size_t i = 0; i < c.signals.size(); ++i) {
            // The program may be gone by then: a child not yet waited for keeps its id.
            kill(p.pid, c.signals[i]);
            if (i == 0)
                first = Clock::now();
            if (!c.together && !ended)
                ended = EndBefore(p.pid, Clock::now() + std::chrono::milliseconds(300));
        }
        if (c.together) {
            kill(p.pid, SIGCONT);
            first = Clock::now();
        }
        if (!ended)
            ended = EndBefore(p.pid, Clock::now() + std::chrono::seconds(20));
        const double seconds =
            std::chrono::duration<double>(ended.value_or(Clock::now()) - first).count();
        const ProgramResult r = WaitForProgram(p);
        std::cout << c.name << ": ended " << seconds << " s after the first signal\n";
        EXPECT_EQ(r.status, 130) << r.err;
        EXPECT_EQ(r.err, "speklor render: interrupted; no output was written\n");
        EXPECT_EQ(FolderChanges(before, Snapshot(at("out"))), "");
        // A bound far above what it takes, not a measure of speed: the frames in
        // flight are not finished first, and a 4K frame takes longer than this.
        EXPECT_LT(seconds, 2.0);
    }
}

} // namespace
} // namespace speklor::test
