// Runs as a render farm depends on them: the same bytes from every run and machine, a
// task that keeps to the CPUs it was given, --check that finds what a task would fail
// on without writing anything, --commit frame that keeps the finished frames of a task
// that fails or is stopped, and logs that say how far a task got.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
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

using FarmRun = TestFolder;

// The animated angle makes every frame depend on its place in the whole list.
const std::vector<std::string> kControls{"--noise", "squared-animation", "--amount",
                                         "60",      "--angle",           "0:360"};

std::vector<std::string> Render(const std::string& in, const std::string& out,
                                std::vector<std::string> more) {
    std::vector<std::string> args{"render", in, out};
    args.insert(args.end(), kControls.begin(), kControls.end());
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

void Plates(const fs::path& folder, int frames, const std::string& ext, int width = 33,
            int height = 21) {
    for (int f = 1; f <= frames; ++f) {
        WriteFixture(folder / ("p.000" + std::to_string(f) + "." + ext),
                     RandomPixels(width, height, 4, static_cast<unsigned>(f)));
    }
}

TEST_F(FarmRun, EveryFormatIsTheSameBytesEveryRunAndEveryChunk) {
    WriteFixture(at("still.png"), RandomPixels(40, 30, 4, 5));
    for (const char* ext : {"png", "tif", "exr", "tga"}) {
        SCOPED_TRACE(ext);
        const std::string out = std::string("o.#.") + ext;
        for (const char* folder : {"first", "second", "farm"})
            fs::create_directories(at(folder));
        ASSERT_EQ(run(Render("still.png", "first/" + out, {"--frames", "1-4"})).status, 0);
        // A time stamp in the header changes at least once a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        ASSERT_EQ(run(Render("still.png", "second/" + out, {"--frames", "1-4"})).status, 0);
        for (const char* chunk : {"1/2", "2/2"}) {
            const ProgramResult r =
                run(Render("still.png", "farm/" + out, {"--frames", "1-4", "--chunk", chunk}));
            ASSERT_EQ(r.status, 0) << r.err;
        }
        const auto first = Snapshot(at("first"));
        ASSERT_EQ(first.size(), 4u);
        EXPECT_EQ(FolderChanges(first, Snapshot(at("second"))), "");
        EXPECT_EQ(FolderChanges(first, Snapshot(at("farm"))), "");
        for (const char* folder : {"first", "second", "farm"})
            fs::remove_all(at(folder));
    }
}

// The image library's own threads count against --threads: one thread is one CPU's
// worth of time, while an EXR or TIFF sequence is read and written. Without --threads
// the CPUs the program may run on decide, as a farm's task plugin or taskset sets them.
TEST_F(FarmRun, OneThreadUsesOneCpu) {
    const struct {
        const char* ext;
        bool pinned; // run on one CPU, without --threads
    } cases[] = {{"exr", false}, {"tif", false}, {"exr", true}};
    for (const auto& c : cases) {
        const std::string ext = c.ext;
        SCOPED_TRACE(ext + (c.pinned ? " on one CPU" : " with --threads 1"));
        if (!fs::exists(at(ext))) {
            fs::create_directories(at(ext));
            Plates(at(ext), 8, ext, 1024, 1024);
        }
        std::vector<std::string> more{"--frames", "1-8", "--compression", "zip"};
        if (!c.pinned)
            more.insert(more.end(), {"--threads", "1"});
        // The child inherits the mask of the thread that starts it.
        cpu_set_t all;
        ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
        if (c.pinned) {
            cpu_set_t one;
            CPU_ZERO(&one);
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
                if (CPU_ISSET(cpu, &all)) {
                    CPU_SET(cpu, &one);
                    break;
                }
            }
            ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        }
        const auto start = Clock::now();
        const RunningProgram p =
            StartProgram(folder_, Render(ext + "/p.#." + ext, ext + "/o.#." + ext, more));
        ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
        // On a loaded machine extra threads may get little time, so they are counted too:
        // every thread that ran at all (libraries may start idle ones of their own).
        std::map<std::string, long> ticks; // by thread id
        for (siginfo_t info{};
             waitid(P_PID, static_cast<id_t>(p.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
             info.si_pid != p.pid;) {
            std::error_code ec;
            for (fs::directory_iterator it("/proc/" + std::to_string(p.pid) + "/task", ec), end;
                 !ec && it != end; it.increment(ec)) {
                // After the name in parentheses: state, then 10 fields, then utime and stime.
                const std::string stat = ReadWholeFile(it->path() / "stat");
                std::istringstream fields(stat.substr(stat.rfind(')') + 1));
                std::string field;
                long user = 0, system = 0;
                for (int i = 0; i < 11 && fields >> field; ++i) {
                }
                if (fields >> user >> system) {
                    long& seen = ticks[it->path().filename().string()];
                    seen = std::max(seen, user + system);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const auto busy = static_cast<std::size_t>(
            std::count_if(ticks.begin(), ticks.end(), [](const auto& t) { return t.second > 0; }));
        const ProgramResult r = WaitForProgram(p);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        ASSERT_EQ(r.status, 0) << r.err;
        std::cout << ext << ": " << r.cpuSeconds << " s of CPU in " << wall << " s; " << busy
                  << " of " << ticks.size() << " threads ran\n";
        EXPECT_LE(r.cpuSeconds, 1.2 * wall);
        // The frame's thread and the one that planned the run and watches for Ctrl-C.
        EXPECT_LE(busy, 2u);
    }
}

TEST_F(FarmRun, CheckWritesNothingAndPrintsTheWholeList) {
    for (int f : {1, 2, 3, 7, 9}) {
        WriteFixture(at("p." + std::to_string(f) + ".png"),
                     RandomPixels(9, 7, 4, static_cast<unsigned>(f)));
    }
    fs::create_directories(at("out"));
    WriteText(at("out/o.0002.png"), "an older frame");
    const auto before = Snapshot(folder_);
    const ProgramResult r = run(Render("p.%d.png", "out/o.#.png", {"--check", "--skip-existing"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.out,
        "speklor render: check passed, nothing written: 4 frames to out/o.#.png; 1 already there\n"
        "frames: 1-3,7,9\n");
    EXPECT_EQ(FolderChanges(before, Snapshot(folder_)), "");
    // Fixed as --frames, the list is the one each part then splits.
    const ProgramResult part = run(
        Render("p.%d.png", "out/o.#.png", {"--check", "--frames", "1-3,7,9", "--chunk", "2/2"}));
    ASSERT_EQ(part.status, 0) << part.err;
    EXPECT_NE(part.out.find("2 frames (chunk 2/2 of 5 frames)"), std::string::npos) << part.out;
}

TEST_F(FarmRun, CommitFrameKeepsTheFinishedFramesOfAFailedRun) {
    Plates(folder_, 6, "png");
    fs::create_directories(at("whole"));
    ASSERT_EQ(run(Render("p.#.png", "whole/o.#.png", {})).status, 0);
    const auto whole = Snapshot(at("whole"));
    ASSERT_EQ(whole.size(), 6u);
    const std::string good = ReadWholeFile(at("p.0005.png"));
    WriteText(at("p.0005.png"), good.substr(0, 200));

    fs::create_directories(at("all"));
    const ProgramResult all = run(Render("p.#.png", "all/o.#.png", {"--threads", "1"}));
    EXPECT_EQ(all.status, 1);
    EXPECT_NE(all.err.find("cannot read 'p.0005.png'"), std::string::npos) << all.err;
    EXPECT_NE(all.err.find("; frames 1-6 not written\n"), std::string::npos) << all.err;
    EXPECT_TRUE(fs::is_empty(at("all")));

    // One thread takes the frames in order: 1 to 4 are whole and in place.
    fs::create_directories(at("frame"));
    const ProgramResult frame =
        run(Render("p.#.png", "frame/o.#.png", {"--threads", "1", "--commit", "frame"}));
    EXPECT_EQ(frame.status, 1);
    EXPECT_NE(frame.err.find("; frames 5-6 not written\n"), std::string::npos) << frame.err;
    auto firstFour = whole;
    firstFour.erase("o.0005.png");
    firstFour.erase("o.0006.png");
    EXPECT_EQ(FolderChanges(firstFour, Snapshot(at("frame"))), "");

    // The rerun renders the rest only, and the whole equals one clean run.
    WriteText(at("p.0005.png"), good);
    const ProgramResult rest = run(Render(
        "p.#.png", "frame/o.#.png", {"--frames", "1-6", "--commit", "frame", "--skip-existing"}));
    ASSERT_EQ(rest.status, 0) << rest.err;
    EXPECT_NE(rest.out.find("rendered 2 frames to frame/o.#.png; 4 already there"),
              std::string::npos)
        << rest.out;
    EXPECT_EQ(FolderChanges(whole, Snapshot(at("frame"))), "");
}

TEST_F(FarmRun, InterruptWithCommitFrameKeepsTheFinishedFramesWhole) {
    WriteFixture(at("still.png"), RandomPixels(512, 512, 4, 3));
    fs::create_directories(at("out"));
    const RunningProgram p = StartProgram(
        folder_, Render("still.png", "out/o.#.png",
                        {"--frames", "1-5000", "--threads", "2", "--commit", "frame"}));
    // Waits (at most 20 s) until two frames are in place.
    auto inPlace = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(at("out")))
            names.push_back(entry.path().filename().string());
        return names;
    };
    auto finished = [&] {
        std::size_t n = 0;
        for (const std::string& name : inPlace())
            n += name[0] != '.';
        return n;
    };
    for (int wait = 0; wait < 20000 && finished() < 2; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(p.pid, SIGINT);
    const ProgramResult r = WaitForProgram(p);
    EXPECT_EQ(r.status, 130) << r.err;
    const std::vector<std::string> kept = inPlace();
    for (const std::string& name : kept)
        EXPECT_NE(name[0], '.') << "a temporary file is left: " << name;
    ASSERT_GE(kept.size(), 2u);
    EXPECT_NE(r.err.find("speklor render: interrupted; frames "), std::string::npos) << r.err;
    EXPECT_NE(
        r.err.find(" not written, the " + std::to_string(kept.size()) + " finished are in place\n"),
        std::string::npos)
        << r.err;
    // Each is whole: the bytes a render of that frame alone, at its place, writes.
    fs::create_directories(at("alone"));
    for (std::size_t i = 0; i < 2; ++i) {
        const int frame = std::stoi(kept[i].substr(2, 4));
        const ProgramResult alone =
            run(Render("still.png", "alone/o.#.png",
                       {"--frames", "1-5000", "--chunk", std::to_string(frame) + "/5000"}));
        ASSERT_EQ(alone.status, 0) << alone.err;
        EXPECT_EQ(ReadWholeFile(at("out") / kept[i]), ReadWholeFile(at("alone") / kept[i]))
            << kept[i];
    }
}

// A log is no terminal: it gets lines, not a bar, naming the frames of the task.
TEST_F(FarmRun, LogSaysWhichFramesAndHowFar) {
    Plates(folder_, 6, "png");
    fs::create_directories(at("out"));
    const ProgramResult r =
        run(Render("p.#.png", "out/o.#.png", {"--frames", "1-6", "--chunk", "2/3"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.rfind("speklor render: chunk 2/3: frames 3-4: 2 of 2 done in ", 0), 0u)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    const ProgramResult quiet =
        run(Render("p.#.png", "out/o.#.png", {"--frames", "1-6", "--quiet"}));
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
}

} // namespace
} // namespace speklor::test
