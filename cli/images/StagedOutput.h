// Output files are written under temporary names in their own folders and renamed
// only when the whole command has succeeded, so a failure or an interruption never
// leaves a partial file, half a sequence, or a truncated copy of an older output.
#pragma once

#include <atomic>
#include <mutex>
#include <shared_mutex>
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
    ~StagedOutput(); // removes every temporary file not committed

    // Reserves a fresh temporary name next to `finalPath` (thread-safe).
    std::string stage(const std::string& finalPath);

    // Renames every staged file to its final name. What a rename replaces is kept
    // until all of them have succeeded; when one fails, those done are undone, so the
    // folders hold what they held before, and CliError is thrown.
    void commit();

    // A staged file for an image library that opens files by name, held open here:
    // `path` reaches it through that descriptor (/proc/self/fd/N), so once abandon()
    // has removed the temporary names no late writer can make one again. Closed when
    // the Held goes, after the library is done with it (thread-safe).
    class Held {
      public:
        Held(std::string path, int fd) : path(std::move(path)), fd_(fd) {}
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held();
        const std::string path;

      private:
        int fd_;
    };
    Held stageHeld(const std::string& finalPath);

    // Renames the file staged for `finalPath` into place now, alone, once it is on disk;
    // it is then no longer this object's to commit or remove, and `published` is set.
    // Does nothing after abandon(). Throws CliError (thread-safe).
    void publish(const std::string& finalPath, std::atomic<bool>& published);

    // For an interrupt: waits for the stageHeld() calls under way, refuses later ones
    // and removes every temporary file, while writers may still be writing into them;
    // the program ends right after.
    void abandon() noexcept;

  private:
    struct Entry {
        std::string temporary;
        std::string final;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
    std::shared_mutex staging_; // shared by stageHeld(), taken whole by abandon()
    bool abandoned_ = false;
};

} // namespace speklor::cli
