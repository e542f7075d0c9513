// Runs that render part of a sequence, as a render farm uses them: chunks of the frame
// list whose outputs join into exactly one whole run's, and --skip-existing, which
// leaves finished frames alone so that a re-queued task redoes only what is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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

using PartialRun = TestFolder;

// What changed between two folders' files, named; empty when they hold the same bytes.
std::string Differences(const fs::path& got, const std::map<std::string, std::string>& want) {
    return FolderChanges(want, Snapshot(got));
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The animated angle makes every frame depend on its place in the whole list.
const std::vector<std::string> kControls{
    "--noise", "uniform-animation", "--amount", "70",        "--angle",
    "0:360",   "--cycle",           "1",        "--threads", "3"};

std::vector<std::string> Render(const std::string& in, const std::string& out,
                                std::vector<std::string> more) {
    std::vector<std::string> args{"render", in, out};
    args.insert(args.end(), kControls.begin(), kControls.end());
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST_F(PartialRun, ChunksJoinIntoOneRunsOutputByteForByte) {
    WriteFixture(at("still.png"), RandomPixels(29, 17, 4, 21));
    // Seven frames found from an input pattern, with gaps in the numbering.
    for (int f : {2, 3, 5, 8, 13, 21, 34}) {
        WriteFixture(at("plate." + std::to_string(f) + ".png"),
                     RandomPixels(29, 17, 4, static_cast<unsigned>(f)));
    }
    const struct {
        const char* name;
        std::string input;
        std::vector<std::string> frames;
        std::vector<std::size_t> partCounts;
        // For 3 parts, the frames each part writes: the first (7 mod 3) parts are longer.
        std::vector<std::set<std::string>> thirds;
    } lists[] = {
        {"still input, every second frame",
         "still.png",
         {"--frames", "1-13x2"},
         {2, 3, 10},
         {{"o.0001.png", "o.0003.png", "o.0005.png"},
          {"o.0007.png", "o.0009.png"},
          {"o.0011.png", "o.0013.png"}}},
        {"frames of an input pattern, with gaps",
         "plate.%d.png",
         {"--frames", "2,3,5,8,13,21,34"},
         {3},
         {{"o.0002.png", "o.0003.png", "o.0005.png"},
          {"o.0008.png", "o.0013.png"},
          {"o.0021.png", "o.0034.png"}}},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        fs::remove_all(at("whole"));
        fs::create_directories(at("whole"));
        const ProgramResult whole = run(Render(list.input, "whole/o.#.png", list.frames));
        ASSERT_EQ(whole.status, 0) << whole.err;
        const auto expected = Snapshot(at("whole"));
        ASSERT_EQ(expected.size(), 7u);

        for (std::size_t parts : list.partCounts) {
            SCOPED_TRACE(std::to_string(parts) + " parts");
            fs::remove_all(at("parts"));
            fs::create_directories(at("parts"));
            for (std::size_t k = 1; k <= parts; ++k) {
                const std::set<std::string> before = Names(at("parts"));
                std::vector<std::string> more = list.frames;
                more.insert(more.end(),
                            {"--chunk", std::to_string(k) + "/" + std::to_string(parts)});
                const ProgramResult r = run(Render(list.input, "parts/o.#.png", more));
                ASSERT_EQ(r.status, 0) << k << "/" << parts << ": " << r.err;
                std::set<std::string> added;
                for (const std::string& name : Names(at("parts"))) {
                    if (!before.count(name))
                        added.insert(name);
                }
                if (parts == 3) {
                    EXPECT_EQ(added, list.thirds[k - 1]) << "part " << k;
                }
                if (parts == 10) {
                    EXPECT_EQ(added.size(), k <= 7 ? 1u : 0u) << "part " << k;
                }
                if (k > 7) {
                    EXPECT_NE(
                        r.out.find("chunk " + std::to_string(k) + "/10 of 7 frames holds no frame"),
                        std::string::npos)
                        << r.out;
                }
            }
            EXPECT_EQ(Differences(at("parts"), expected), "");
        }
    }
}

TEST_F(PartialRun, SkipExistingLeavesFinishedFramesAloneAndRendersTheRest) {
    for (int f = 1; f <= 6; ++f) {
        WriteFixture(at("in." + std::to_string(f) + ".png"),
                     RandomPixels(29, 17, 4, static_cast<unsigned>(f)));
    }
    fs::create_directories(at("out"));
    ASSERT_EQ(run(Render("in.%d.png", "out/o.#.png", {})).status, 0);
    const auto whole = Snapshot(at("out"));
    ASSERT_EQ(whole.size(), 6u);

    // A task that died after frames 1, 3 and 5 (and 5 is not even an image): those are
    // neither read nor rewritten, and the input of a frame left alone is not looked at.
    // The list is given, as the input pattern would no longer find frame 3.
    fs::remove(at("out/o.0002.png"));
    fs::remove(at("out/o.0004.png"));
    fs::remove(at("out/o.0006.png"));
    WriteText(at("out/o.0005.png"), "written by somebody else");
    fs::remove(at("in.3.png"));
    const auto kept = fs::last_write_time(at("out/o.0001.png"));
    const ProgramResult r =
        run(Render("in.%d.png", "out/o.#.png", {"--frames", "1-6", "--skip-existing"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("rendered 3 frames to out/o.#.png; 3 already there, left alone"),
              std::string::npos)
        << r.out;
    auto expected = whole;
    expected["o.0005.png"] = "written by somebody else";
    EXPECT_EQ(Differences(at("out"), expected), "");
    EXPECT_EQ(fs::last_write_time(at("out/o.0001.png")), kept);

    // A chunk re-queued on a farm: its missing frame is redone at its place in the whole
    // list, and a run with nothing left to do succeeds.
    fs::remove(at("out/o.0006.png"));
    const ProgramResult chunk = run(Render(
        "in.%d.png", "out/o.#.png", {"--frames", "1-6", "--skip-existing", "--chunk", "2/2"}));
    ASSERT_EQ(chunk.status, 0) << chunk.err;
    EXPECT_EQ(Differences(at("out"), expected), "");
    const ProgramResult again = run(Render(
        "in.%d.png", "out/o.#.png", {"--frames", "1-6", "--skip-existing", "--chunk", "2/2"}));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("the 3 outputs of chunk 2/2 of 6 frames exist"), std::string::npos)
        << again.out;
}

} // namespace
} // namespace speklor::test
