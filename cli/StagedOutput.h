// Output files are written under temporary names in their own folders and renamed
// only when the whole command has succeeded, so a failure or an interruption never
// leaves a partial file, half a sequence, or a truncated copy of an older output.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace speklor::cli {

// What every failure before or during the commit ends with: the folders are as they were.
inline constexpr const char* kNoOutputChanged = "no output was changed";

class StagedOutput {
public:
    StagedOutput() = default;
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;
    ~StagedOutput();  // removes every temporary file not committed

    // Reserves a fresh temporary name next to `finalPath` (thread-safe).
    std::string stage(const std::string& finalPath);

    // Renames every staged file to its final name. What a rename replaces is kept
    // until all of them have succeeded; when one fails, those done are undone, so the
    // folders hold what they held before, and CliError is thrown.
    void commit();

private:
    struct Entry {
        std::string temporary;
        std::string final;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace speklor::cli
