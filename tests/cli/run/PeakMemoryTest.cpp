// The memory a render holds at once, measured as the child's peak resident size:
// frames in flight stay within the budget by their own sizes, whatever the first
// frame's size, and a header that claims a huge image costs nothing before its
// pixels turn out to be missing.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/cli/ClaimedSize.h"
#include "tests/cli/ImageFixtures.h"
#include "tests/cli/ProgramRun.h"
#include "tests/cli/RefusedRun.h"
#include "tests/cli/TestFolder.h"

namespace speklor::test {
namespace {

namespace fs = std::filesystem;

using PeakMemory = TestFolder;

constexpr long kMegabyte = 1024; // in ru_maxrss's kilobytes

// The program's memory budget for one run, from the environment it inherits.
ProgramResult RunWithBudget(const fs::path& folder, const std::optional<std::string>& megabytes,
                            const std::vector<std::string>& args) {
    if (megabytes)
        setenv("SPEKLOR_MEMORY_MB", megabytes->c_str(), 1);
    const RunningProgram p = StartProgram(folder, args);
    unsetenv("SPEKLOR_MEMORY_MB");
    return WaitForProgram(p);
}

FilePixels Flat(int width, int height) {
    FilePixels p{width, height, 4,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 128)};
    return p;
}

// A 1 x 1 first frame, then frames whose headers claim 23170 x 23170 (2 GiB of RGBA,
// just within the module's row addressing) in a few hundred bytes. Each fails once its
// first rows are missing; filling a zeroed 2 GiB buffer first cost that much apiece,
// and all at once when the small frame set how many could run together.
TEST_F(PeakMemory, ClaimedSizesCostNothingBeforeTheirPixelsAreMissing) {
    WriteFixture(at("in.1.png"), RandomPixels(1, 1, 4, 1));
    for (int f = 2; f <= 5; ++f)
        WriteClaimedSizePng(at("in." + std::to_string(f) + ".png"), 23170, 23170);
    fs::create_directories(at("out"));
    const auto before = Snapshot(folder_);
    const ProgramResult r = RunWithBudget(
        folder_, std::nullopt, {"render", "in.%d.png", "out/o.#.png", "--threads", "5", "--quiet"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("cannot read 'in."), std::string::npos) << r.err;
    EXPECT_EQ(FolderChanges(before, Snapshot(folder_)), "");
    RecordProperty("peak_megabytes", static_cast<int>(r.peakKilobytes / kMegabyte));
    std::cout << "peak " << r.peakKilobytes / kMegabyte << " MiB\n";
    // One claimed frame's buffer alone would be 2 GiB.
    EXPECT_LT(r.peakKilobytes, 1024 * kMegabyte);
}

// Real frames of 3000 x 3000 cost about 144 MB each as the program counts (four images'
// worth), so a 200 MB budget holds one at a time, and 100 MB none: that one runs alone.
// Five threads after a 1 x 1 first frame must then hold no more than one thread does.
TEST_F(PeakMemory, FramesInFlightStayWithinTheBudgetByTheirOwnSizes) {
    WriteFixture(at("in.1.png"), RandomPixels(1, 1, 4, 1));
    for (int f = 2; f <= 5; ++f)
        WriteFixture(at("in." + std::to_string(f) + ".png"), Flat(3000, 3000));
    fs::create_directories(at("out"));
    auto render = [&](const std::string& threads, const std::string& budget) {
        const ProgramResult r =
            RunWithBudget(folder_, budget,
                          {"render", "in.%d.png", "out/o.#.tif", "--compression", "none",
                           "--amount", "50", "--threads", threads, "--quiet"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fs::exists(at("out/o.0005.tif")));
        std::cout << threads << " threads, budget " << budget << " MB: peak "
                  << r.peakKilobytes / kMegabyte << " MiB\n";
        return r.peakKilobytes;
    };
    const long one = render("1", "200");
    RecordProperty("one_thread_peak_megabytes", static_cast<int>(one / kMegabyte));
    for (const char* budget : {"200", "100"}) {
        SCOPED_TRACE(std::string("budget ") + budget + " MB");
        const long five = render("5", budget);
        // A second frame in flight would add some 100 MB.
        EXPECT_LT(five, one + 40 * kMegabyte) << "one thread: " << one / kMegabyte << " MiB";
    }
}

TEST_F(PeakMemory, BudgetThatIsNoSizeIsRefused) {
    WriteFixture(at("in.png"), RandomPixels(4, 4, 4, 1));
    for (const char* value : {"lots", "0", "-5", "12.5"}) {
        SCOPED_TRACE(value);
        const ProgramResult r =
            RunWithBudget(folder_, std::string(value), {"render", "in.png", "out.png", "--quiet"});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.err,
                  "speklor render: SPEKLOR_MEMORY_MB='" + std::string(value) +
                      "' is not a memory size; give a whole number of megabytes, or unset it\n");
        EXPECT_FALSE(fs::exists(at("out.png")));
    }
}

} // namespace
} // namespace speklor::test
