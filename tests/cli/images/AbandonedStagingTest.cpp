// An interrupt removes the staged files while writers may still be opening theirs by
// name: what a writer opens after the removal must not bring a temporary file back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/images/StagedOutput.h"
#include "cli/status/ExitStatus.h"

namespace speklor::cli {
namespace {

namespace fs = std::filesystem;

TEST(AbandonedStaging, LateWritersMakeNoFileAndNothingIsStagedAfterwards) {
    const fs::path folder =
        fs::temp_directory_path() / ("speklor-abandoned-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        StagedOutput staged;
        const StagedOutput::Held opened = staged.stageHeld((folder / "a.png").string());
        const StagedOutput::Held late = staged.stageHeld((folder / "b.png").string());
        // One writer opened its file before the interrupt, the other only after it,
        // as an image library does: by name, creating and truncating.
        std::FILE* before = std::fopen(opened.path.c_str(), "wb");
        ASSERT_NE(before, nullptr);
        staged.abandon();
        std::FILE* after = std::fopen(late.path.c_str(), "wb");
        for (std::FILE* f : {before, after}) {
            if (f == nullptr)
                continue; // refused is as good as written into nothing
            std::fputs("pixels", f);
            std::fclose(f);
        }
        EXPECT_TRUE(fs::is_empty(folder));
        try {
            staged.stageHeld((folder / "c.png").string());
            ADD_FAILURE() << "a file was staged after the interrupt";
        } catch (const CliError& e) {
            EXPECT_EQ(e.status(), kExitInterrupted.code);
        }
        EXPECT_TRUE(fs::is_empty(folder));
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace speklor::cli
