/*
 * Gives each output a temporary file next to its target. stage() creates an empty file, records it
 * with its final name and returns the path for the caller to fill; commit() renames the recorded
 * files in staging order, and the destructor deletes those still recorded. The mutex guards that
 * list, so several threads can stage at once.
 */
#include "cli/StagedOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/ExitStatus.h"

namespace speklor::cli {

namespace fs = std::filesystem;

StagedOutput::~StagedOutput() {
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_) {
        // The error code keeps remove() from throwing out of a destructor.
        std::error_code ec;
        fs::remove(e.temporary, ec);
    }
}

std::string StagedOutput::stage(const std::string& finalPath) {
    // Shared by all StagedOutput objects in the process, so two threads draw different numbers;
    // the process id separates concurrent runs. In process 1234 the first name for out.png is
    // .out.png.speklor-1234-0.tmp.
    static std::atomic<unsigned> counter{0};
    const fs::path target(finalPath);
    const fs::path folder = target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A leading dot keeps the name out of the way of sequence listings.
        const std::string name = "." + target.filename().string() + ".speklor-" + std::to_string(getpid()) +
                                 "-" + std::to_string(counter++) + ".tmp";
        const std::string temporary = (folder / name).string();
        // O_EXCL: never take over a file that somebody else created.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            std::lock_guard lock(mutex_);
            entries_.push_back({temporary, finalPath});
            return temporary;
        }
        // A taken name just moves on to the next number; another error would only repeat.
        if (errno != EEXIST) {
            throw CliError(kExitRender, "cannot write '" + finalPath + "': " + std::strerror(errno) +
                                            "; check that its folder exists and is writable");
        }
    }
    throw CliError(kExitRender, "cannot find a free temporary name next to '" + finalPath + "'");
}

void StagedOutput::commit() {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::error_code ec;
        fs::rename(entries_[i].temporary, entries_[i].final, ec);
        if (ec) {
            const std::string failed = entries_[i].final;
            entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(i));
            throw CliError(kExitRender, "cannot write '" + failed + "': " + ec.message());
        }
    }
    // With the list empty, the destructor has nothing left to delete.
    entries_.clear();
}

} // namespace speklor::cli
