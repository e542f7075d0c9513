#include "cli/images/CheckedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "cli/images/ImageIo.h"
#include "cli/images/StagedOutput.h"
#include "cli/status/ExitStatus.h"

namespace speklor::cli {

CheckedFile::CheckedFile(const std::string& path, const std::string& finalPath)
    : IOProxy(path, IOProxy::Write) {
    // Read and write: a writer may read back what it wrote (TIFF directories).
    fd_ = ::open(path.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) {
        throw CliError(kExitRender, "cannot write '" + finalPath + "': " + std::strerror(errno) +
                                        "; " + kNoOutputChanged);
    }
}

CheckedFile::~CheckedFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

void CheckedFile::fail(int error) {
    std::lock_guard lock(mutex_);
    if (failure_.empty())
        failure_ = std::strerror(error);
}

bool CheckedFile::seek(int64_t offset) {
    if (offset < 0)
        return false;
    m_pos = offset;
    return true;
}

size_t CheckedFile::read(void* buf, size_t size) {
    const size_t got = pread(buf, size, m_pos);
    m_pos += static_cast<int64_t>(got);
    return got;
}

size_t CheckedFile::write(const void* buf, size_t size) {
    const size_t put = pwrite(buf, size, m_pos);
    m_pos += static_cast<int64_t>(put);
    return put;
}

size_t CheckedFile::pread(void* buf, size_t size, int64_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, static_cast<char*>(buf) + done, size - done,
                                  offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

size_t CheckedFile::pwrite(const void* buf, size_t size, int64_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd_, static_cast<const char*>(buf) + done, size - done,
                                   offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that makes no progress without saying why is a full disk too.
            fail(n < 0 ? errno : ENOSPC);
            break;
        }
        done += static_cast<size_t>(n);
    }
    std::lock_guard lock(mutex_);
    extent_ = std::max(extent_, offset + static_cast<std::int64_t>(done));
    return done;
}

size_t CheckedFile::size() const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(extent_);
}

std::string CheckedFile::finish() {
    // Some filesystems (NFS, and any that allocates late) report a full disk only
    // when the data is flushed or the file closed.
    if (::fsync(fd_) != 0)
        fail(errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        fail(errno);
    } else {
        std::lock_guard lock(mutex_);
        // Some writers give up without a word (JPEG 2000 under a name whose extension it
        // does not know).
        if (failure_.empty() && extent_ == 0)
            failure_ = "the image library wrote nothing";
        if (failure_.empty() && st.st_size != extent_) {
            failure_ = "the file holds " + std::to_string(st.st_size) + " of " +
                       std::to_string(extent_) + " bytes";
        }
    }
    if (::close(fd_) != 0)
        fail(errno);
    fd_ = -1;
    std::lock_guard lock(mutex_);
    return failure_;
}

void WriteCheckedImage(OIIO::ImageOutput& out, const std::string& finalPath,
                       const std::string& writePath,
                       const std::function<bool(const std::string& name)>& write) {
    auto fail = [&](const std::string& why) {
        throw CliError(kExitRender,
                       "cannot write '" + finalPath + "': " + why + "; " + kNoOutputChanged);
    };
    auto libraryMessage = [&] {
        const std::string message = out.geterror();
        return OneLine(message.empty() ? OIIO::geterror() : message);
    };

    CheckedFile file(writePath, finalPath);
    if (out.supports("ioproxy")) {
        out.set_ioproxy(&file);
        // Through a proxy the name is only a label, never opened, but a writer may still
        // read the format from its extension (JPEG 2000 tells .jp2 from .j2k by it, and
        // writes nothing for any other): it ends in the output's own.
        const bool wrote = write(writePath + LowerExtension(finalPath));
        // `out` outlives the proxy, and its destructor closes it once more.
        out.set_ioproxy(nullptr);
        // The proxy has seen every byte, and has the system's reason for the first write
        // that failed. What the library notes while it reports success is not always a
        // failure (TIFF always notes an Exif directory it could not add), so only what
        // it reports as one counts, but for the JPEG 2000 writer, which reports success
        // whatever its encoder said.
        const bool noteFails = out.format_name() == std::string_view("jpeg2000");
        std::string why = file.finish();
        if (why.empty() && (!wrote || (noteFails && out.has_error())))
            why = libraryMessage();
        if (!why.empty())
            fail(why);
        return;
    }

    // The other writers take only a name: they write into memory under its /proc
    // name, which is then copied into the file through the proxy.
    const int memory = ::memfd_create("speklor-output", MFD_CLOEXEC);
    if (memory < 0) {
        // Without memory files the library writes the file itself, and only what it
        // reports can be checked.
        const bool wrote = write(writePath);
        if (!wrote || out.has_error())
            fail(libraryMessage() + " (is the disk full?)");
        return;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{memory};
    const bool wrote = write("/proc/self/fd/" + std::to_string(memory));
    if (!wrote || out.has_error())
        fail(libraryMessage());
    std::vector<char> chunk(1 << 20);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(memory, chunk.data(), chunk.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(std::strerror(errno));
        if (n <= 0)
            break;
        if (file.pwrite(chunk.data(), static_cast<size_t>(n), at) != static_cast<size_t>(n))
            break;
        at += n;
    }
    if (const std::string why = file.finish(); !why.empty())
        fail(why);
}

void WriteCheckedBytes(const std::string& finalPath, const std::string& writePath,
                       const std::vector<std::uint8_t>& bytes) {
    CheckedFile file(writePath, finalPath);
    file.pwrite(bytes.data(), bytes.size(), 0);
    if (const std::string why = file.finish(); !why.empty()) {
        throw CliError(kExitRender,
                       "cannot write '" + finalPath + "': " + why + "; " + kNoOutputChanged);
    }
}

} // namespace speklor::cli
