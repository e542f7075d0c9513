// Image files written so that no failure goes unseen. Some of OpenImageIO's writers
// report success from write_image() and close() while their file was cut short by a
// full disk: PNG notes it only in its error state, and GIF, SGI and FITS not at all.
// So the library writes through a proxy of ours, which sees every byte handed over
// and every failed write, and the file is made durable and its size checked before it
// may replace anything.
#pragma once

#include <OpenImageIO/filesystem.h>
#include <OpenImageIO/imageio.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace speklor::cli {

// A file written through OpenImageIO's IO proxy interface, noting the first failure.
class CheckedFile final : public OIIO::Filesystem::IOProxy {
  public:
    // Opens `path` (already created by the staging) for writing, emptied; throws
    // CliError naming `finalPath` when it cannot.
    CheckedFile(const std::string& path, const std::string& finalPath);
    ~CheckedFile() override;
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    const char* proxytype() const override { return "checked"; }
    void close() override {} // finish() closes, once it has checked
    bool seek(int64_t offset) override;
    size_t read(void* buf, size_t size) override;
    size_t write(const void* buf, size_t size) override;
    size_t pread(void* buf, size_t size, int64_t offset) override;
    size_t pwrite(const void* buf, size_t size, int64_t offset) override;
    size_t size() const override;

    // Flushes the file to the disk, checks that it holds every byte written and closes
    // it; returns the first failure of all that and of every write, or "" for none.
    std::string finish();

  private:
    void fail(int error);

    int fd_ = -1;
    std::int64_t extent_ = 0; // one past the last byte written
    std::string failure_;
    mutable std::mutex mutex_;
};

// Writes one image file: `write` opens `out` on the name it is given, writes every
// subimage and closes it, returning false on a failure. The bytes reach `writePath`
// through a CheckedFile (through memory first for writers that take no proxy).
// Any failure, the library's own included, throws CliError (render) naming
// `finalPath`, saying that no output was changed: the staged file is not committed.
void WriteCheckedImage(OIIO::ImageOutput& out, const std::string& finalPath,
                       const std::string& writePath,
                       const std::function<bool(const std::string& name)>& write);

// Writes `bytes`, an image file made in memory, to `writePath` through a CheckedFile.
// Throws CliError (render) naming `finalPath`, as WriteCheckedImage does.
void WriteCheckedBytes(const std::string& finalPath, const std::string& writePath,
                       const std::vector<std::uint8_t>& bytes);

} // namespace speklor::cli
