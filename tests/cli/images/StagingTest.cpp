// Outputs are staged under hidden temporary names and renamed at the end: what a
// killed run leaves is cleaned up by the next run on the same machine (and only what
// a dead process of this machine left), and a rename that fails midway puts back
// every output already replaced.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/cli/ImageFixtures.h"
#include "tests/cli/ProgramRun.h"
#include "tests/cli/RefusedRun.h"
#include "tests/cli/TestFolder.h"

namespace speklor::test {
namespace {

namespace fs = std::filesystem;

using Staging = TestFolder;

std::string HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(Staging, NextRunRemovesWhatAKilledRunOfThisMachineLeft) {
    WriteFixture(at("still.png"), RandomPixels(512, 512, 4, 5));
    fs::create_directories(at("out"));
    const RunningProgram killed =
        StartProgram(folder_, {"render", "still.png", "out/f.#.png", "--frames", "1-2000",
                               "--threads", "2", "--amount", "50", "--quiet"});
    ASSERT_FALSE(WaitForStagedFile(at("out")).empty()) << "no frame was staged within 20 s";
    kill(killed.pid, SIGKILL);
    const ProgramResult r = WaitForProgram(killed);
    ASSERT_EQ(r.status, -1) << "the run ended before it was killed";

    // Only hidden files are left, and their names say which machine and process made them.
    const std::string host = HostName();
    const std::regex left("\\.f\\.[0-9]{4}\\.png\\.speklor-" +
                          std::regex_replace(host, std::regex("[.]"), "\\.") + "-" +
                          std::to_string(killed.pid) + "-[0-9]+\\.tmp");
    const std::set<std::string> leftovers = Names(at("out"));
    ASSERT_FALSE(leftovers.empty());
    for (const std::string& name : leftovers)
        EXPECT_TRUE(std::regex_match(name, left)) << name;

    // Beside them: a file of the same process on another machine of a shared folder, one
    // of a process that is still alive here (this test), and files that only look alike.
    const std::set<std::string> others = {
        ".f.0001.png.speklor-" + host + "x-" + std::to_string(killed.pid) + "-0.tmp",
        ".f.0001.png.speklor-" + host + "-" + std::to_string(getpid()) + "-0.tmp",
        ".f.0001.png.speklor-" + host + "-" + std::to_string(killed.pid) + "-0.tmp.keep",
        "f.0001.png.speklor-" + host + "-" + std::to_string(killed.pid) + "-0.tmp~",
    };
    for (const std::string& name : others)
        WriteText(at("out") / name, "not ours to remove");
    fs::create_directory(
        at("out") / (".g.0001.png.speklor-" + host + "-" + std::to_string(killed.pid) + "-9.tmp"));

    const ProgramResult next =
        run({"render", "still.png", "out/g.#.png", "--frames", "1-2", "--quiet"});
    ASSERT_EQ(next.status, 0) << next.err;
    std::set<std::string> expected = others;
    expected.insert({"g.0001.png", "g.0002.png",
                     ".g.0001.png.speklor-" + host + "-" + std::to_string(killed.pid) + "-9.tmp"});
    EXPECT_EQ(Names(at("out")), expected);
}

TEST_F(Staging, RenameFailingMidwayPutsBackEveryOutputAlreadyReplaced) {
    WriteFixture(at("still.png"), RandomPixels(512, 512, 4, 6));
    fs::create_directories(at("out"));
    // Older outputs of frames 1-30; frames 31-40 are new.
    for (int f = 1; f <= 30; ++f) {
        WriteText(at("out") /
                      ("f.00" + std::string(f < 10 ? "0" : "") + std::to_string(f) + ".png"),
                  "older frame " + std::to_string(f));
    }
    const auto before = Snapshot(at("out"));
    const RunningProgram p =
        StartProgram(folder_, {"render", "still.png", "out/f.#.png", "--frames", "1-40",
                               "--threads", "1", "--amount", "50", "--quiet"});
    ASSERT_FALSE(WaitForStagedFile(at("out")).empty()) << "no frame was staged within 20 s";
    // The last frame, renamed last, finds a folder in its way: the renames before it
    // have replaced 30 older files and made 9 new ones by then.
    kill(p.pid, SIGSTOP);
    const bool early =
        FolderChanges(before, Snapshot(at("out"))).find("changed f.") == std::string::npos &&
        !fs::exists(at("out/f.0031.png"));
    fs::create_directory(at("out/f.0040.png"));
    kill(p.pid, SIGCONT);
    const ProgramResult r = WaitForProgram(p);
    ASSERT_TRUE(early) << "the run was renaming before the folder was put in its way";

    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(
        r.err,
        "speklor render: cannot write 'out/f.0040.png': Is a directory; no output was changed\n");
    auto expected = before;
    expected["f.0040.png"] = "<folder>";
    EXPECT_EQ(FolderChanges(expected, Snapshot(at("out"))), "");

    // Out of the way again, every output is replaced and nothing kept is left over.
    fs::remove(at("out/f.0040.png"));
    const ProgramResult again = run(
        {"render", "still.png", "out/f.#.png", "--frames", "1-40", "--amount", "50", "--quiet"});
    ASSERT_EQ(again.status, 0) << again.err;
    const std::set<std::string> names = Names(at("out"));
    EXPECT_EQ(names.size(), 40u);
    EXPECT_EQ(*names.begin(), "f.0001.png");
    EXPECT_NE(ReadWholeFile(at("out/f.0001.png")), "older frame 1");
}

} // namespace
} // namespace speklor::test
