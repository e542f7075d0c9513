#include "cli/images/StagedOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/images/TemporaryName.h"
#include "cli/status/ExitStatus.h"

namespace speklor::cli {
namespace {

namespace fs = std::filesystem;

std::string FolderOf(const std::string& path) {
    return fs::path(path).parent_path().string();
}
std::string NameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

// A rename done, and where the file it replaced is kept (empty: nothing was there).
struct Done {
    std::string final;
    std::string kept;
};

// Gives the staged file `temporary` the mode bits of the file it replaces, its owner
// and group where this user may set them (root may; others only a group of theirs),
// as writing into that file would have kept them all; throws when the mode cannot be
// set, as the new file would then be open to more people than the old one.
void TakeOver(const std::string& temporary, const std::string& final, const struct stat& old) {
    if (::chown(temporary.c_str(), old.st_uid, old.st_gid) != 0 &&
        ::chown(temporary.c_str(), static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Not a group of this user's: the new file keeps the user's own, and its mode
        // (set below, after chown, which may clear set-id bits) still guards it.
    }
    if (::chmod(temporary.c_str(), old.st_mode & 07777) != 0) {
        throw CliError(kExitRender,
                       "cannot give '" + final +
                           "' the mode of the file it replaces: " + std::strerror(errno));
    }
}

// Keeps the file at `final` under a hidden name of ours and returns that name, or
// throws. A second hard link leaves `final` in place meanwhile, so the older output
// is never missing; a filesystem without hard links gets it moved instead.
std::string Keep(const std::string& final) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string kept = TemporaryPath(FolderOf(final), NameOf(final));
        if (::link(final.c_str(), kept.c_str()) == 0)
            return kept;
        if (errno == EEXIST)
            continue;
        if ((errno == EPERM || errno == EOPNOTSUPP) && ::rename(final.c_str(), kept.c_str()) == 0)
            return kept;
        throw CliError(kExitRender, "cannot replace '" + final + "': " + std::strerror(errno));
    }
    throw CliError(kExitRender, "cannot find a free temporary name next to '" + final + "'");
}

// Puts back what the renames in `done` replaced, last first; returns the outputs that
// could not be put back.
std::vector<std::string> Undo(const std::vector<Done>& done) {
    std::vector<std::string> stuck;
    for (auto d = done.rbegin(); d != done.rend(); ++d) {
        bool ok;
        if (d->kept.empty()) {
            ok = ::unlink(d->final.c_str()) == 0 || errno == ENOENT;
        } else {
            ok = ::rename(d->kept.c_str(), d->final.c_str()) == 0;
            // rename() does nothing when both names are links to one file: the older
            // output was never moved away.
            if (ok)
                ::unlink(d->kept.c_str());
        }
        if (!ok)
            stuck.push_back(d->final);
    }
    return stuck;
}

} // namespace

StagedOutput::~StagedOutput() {
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_)
        ::unlink(e.temporary.c_str());
}

std::string StagedOutput::stage(const std::string& finalPath) {
    // A new output gets the mode a shell redirection would give it (the umask decides).
    // One that replaces a file is private while it is written, however open the file
    // it replaces, and takes that file's mode when it is committed.
    struct stat st {};
    const mode_t mode = ::stat(finalPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? 0600 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = TemporaryPath(FolderOf(finalPath), NameOf(finalPath));
        // O_EXCL: never take over a file that somebody else created.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::close(fd);
            std::lock_guard lock(mutex_);
            entries_.push_back({temporary, finalPath});
            return temporary;
        }
        if (errno != EEXIST) {
            throw CliError(kExitRender, "cannot write '" + finalPath +
                                            "': " + std::strerror(errno) +
                                            "; check that its folder exists and is writable");
        }
    }
    throw CliError(kExitRender, "cannot find a free temporary name next to '" + finalPath + "'");
}

StagedOutput::Held::~Held() {
    ::close(fd_);
}

StagedOutput::Held StagedOutput::stageHeld(const std::string& finalPath) {
    // Where /proc is missing, the name is all there is.
    static const bool viaDescriptor = ::access("/proc/self/fd", X_OK) == 0;
    std::shared_lock lock(staging_);
    if (abandoned_)
        throw CliError(kExitInterrupted, std::string(kExitInterrupted.meaning));
    const std::string temporary = stage(finalPath);
    // Without O_CREAT: opened only while the name is still ours.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throw CliError(kExitRender, "cannot write '" + finalPath + "': " + std::strerror(errno));
    return Held(viaDescriptor ? "/proc/self/fd/" + std::to_string(fd) : temporary, fd);
}

void StagedOutput::abandon() noexcept {
    std::unique_lock staging(staging_);
    abandoned_ = true;
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_)
        ::unlink(e.temporary.c_str());
    entries_.clear();
}

void StagedOutput::commit() {
    std::lock_guard lock(mutex_);
    std::vector<Done> done;
    done.reserve(entries_.size());
    try {
        for (const Entry& e : entries_) {
            Done d{e.final, ""};
            // Only a file is kept: over anything else the rename fails, and says why.
            struct stat st {};
            if (::stat(e.final.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                TakeOver(e.temporary, e.final, st);
            if (::lstat(e.final.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
                d.kept = Keep(e.final);
            if (::rename(e.temporary.c_str(), e.final.c_str()) != 0) {
                const std::string reason = std::strerror(errno);
                if (!d.kept.empty())
                    done.push_back(d); // put back, though nothing was replaced
                throw CliError(kExitRender, "cannot write '" + e.final + "': " + reason);
            }
            done.push_back(d);
        }
    } catch (const CliError& e) {
        const std::vector<std::string> stuck = Undo(done);
        if (stuck.empty())
            throw CliError(kExitRender, std::string(e.what()) + "; " + kNoOutputChanged);
        throw CliError(
            kExitRender,
            std::string(e.what()) + "; '" + stuck.front() + "'" +
                (stuck.size() > 1 ? " and " + std::to_string(stuck.size() - 1) + " more" : "") +
                " could not be put back as they were and hold the new output");
    }
    for (const Done& d : done) {
        if (!d.kept.empty())
            ::unlink(d.kept.c_str());
    }
    entries_.clear();
}

// Each frame alone is atomic: readers see the old file or the whole new one. Its data
// was flushed as it was written, and its new name reaches the disk before the next
// frame's, so a machine that goes down leaves whole frames under their names.
void StagedOutput::publish(const std::string& finalPath, std::atomic<bool>& published) {
    std::lock_guard lock(mutex_);
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& e) { return e.final == finalPath; });
    if (entry == entries_.end())
        return; // abandoned meanwhile
    struct stat old {};
    if (::stat(finalPath.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        TakeOver(entry->temporary, finalPath, old);
    if (::rename(entry->temporary.c_str(), finalPath.c_str()) != 0) {
        throw CliError(kExitRender, "cannot write '" + finalPath + "': " + std::strerror(errno));
    }
    entries_.erase(entry);
    published.store(true);
    const std::string folder = FolderOf(finalPath);
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace speklor::cli
