// A disk that fills up while an output is written: the run fails and says so, and no
// output is changed, in every format, for frames, the animated GIF and the contact
// sheet, whether or not an older output is there. Some image writers report success
// over a cut-off file, so only a disk that really fills shows it: a small tmpfs,
// mounted in a mount namespace of this test's own so that it goes with the test.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/ImageFixtures.h"
#include "tests/cli/ProgramRun.h"
#include "tests/cli/RefusedRun.h"
#include "tests/cli/TestFolder.h"

namespace speklor::test {
namespace {

namespace fs = std::filesystem;

// Free space left on the disk: less than any output below takes (noise does not
// compress, so each is over 240 KiB), more than the folders and names need.
constexpr long long kLeftFree = 100 * 1024;

struct Case {
    std::string name;
    std::vector<std::string> older; // outputs in disk/out before the run
    std::vector<std::string> args;  // after "render in.png"
    std::string output;             // the one the error names
};

class FullDisk : public TestFolder {
  protected:
    void SetUp() override {
        TestFolder::SetUp();
        ASSERT_EQ(geteuid(), 0u) << "mounting a small filesystem needs root";
        // Private mounts vanish with this process, however it ends. A process that
        // already runs threads cannot have them; it mounts where all can see, and
        // TearDown unmounts.
        if (unshare(CLONE_NEWNS) == 0) {
            ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0)
                << std::strerror(errno);
        }
        fs::create_directory(disk());
        ASSERT_EQ(mount("tmpfs", disk().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8m"), 0)
            << std::strerror(errno);
        mounted_ = true;
        WriteFixture(at("in.png"), RandomPixels(256, 256, 4, 18));
    }
    void TearDown() override {
        if (mounted_)
            umount2(disk().c_str(), MNT_DETACH);
        TestFolder::TearDown();
    }

    fs::path disk() const { return at("disk"); }

    // Empties the disk, puts `older` outputs in disk/out, and fills it up.
    void Prepare(const std::vector<std::string>& older) {
        for (const auto& entry : fs::directory_iterator(disk()))
            fs::remove_all(entry.path());
        fs::remove_all(at("frames"));
        fs::create_directories(disk() / "out");
        fs::create_directories(at("frames"));
        for (const std::string& name : older)
            WriteText(disk() / "out" / name, "older " + name);
        struct statvfs vfs {};
        ASSERT_EQ(statvfs(disk().c_str(), &vfs), 0);
        const long long free =
            static_cast<long long>(vfs.f_bavail) * static_cast<long long>(vfs.f_frsize);
        const int fd = open((disk() / "filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(posix_fallocate(fd, 0, free - kLeftFree), 0);
        close(fd);
        ASSERT_EQ(statvfs(disk().c_str(), &vfs), 0);
        const long long left =
            static_cast<long long>(vfs.f_bavail) * static_cast<long long>(vfs.f_frsize);
        ASSERT_GT(left, kLeftFree / 2);
        ASSERT_LE(left, kLeftFree);
    }

    // Each case on a disk prepared afresh: refused, and nothing on it changed.
    void RunAll(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (c.older.empty() ? "" : ", over an older output"));
            Prepare(c.older);
            std::vector<std::string> args{"render", "in.png"};
            args.insert(args.end(), c.args.begin(), c.args.end());
            args.insert(args.end(), {"--amount", "50", "--threads", "1", "--quiet"});
            const std::string message =
                "cannot write '" + c.output + "': No space left on device; no output was changed";
            ExpectRefused(folder_, {c.name.c_str(), nullptr, args, 1, message.c_str()});
        }
    }

    bool mounted_ = false;
};

// The formats most asked for, with and without an older output, and more formats with
// alpha over an older one (JPEG 2000, whose writer reports success whatever its
// encoder says); SGI and FITS are written through memory, their writers
// taking no proxy.
TEST_F(FullDisk, EveryFormatFailsAndChangesNoOutput) {
    std::vector<Case> cases;
    for (const char* ext : {"png", "tif", "exr", "tga"}) {
        const std::string path = std::string("disk/out/o.") + ext;
        cases.push_back({ext, {}, {path}, path});
    }
    for (const char* ext :
         {"png", "tif", "exr", "tga", "bmp", "webp", "dpx", "jp2", "sgi", "fits"}) {
        const std::string name = std::string("o.") + ext;
        cases.push_back({ext, {name}, {"disk/out/" + name}, "disk/out/" + name});
    }
    RunAll(cases);
}

TEST_F(FullDisk, FramesGifAndContactSheetFailAndChangeNoOutput) {
    RunAll({
        {"frames, the first two older",
         {"f.0001.png", "f.0002.png"},
         {"disk/out/f.#.png", "--frames", "1-3"},
         "disk/out/f.0001.png"},
        {"animated GIF", {}, {"disk/out/a.gif", "--frames", "1-4"}, "disk/out/a.gif"},
        {"animated GIF", {"a.gif"}, {"disk/out/a.gif", "--frames", "1-4"}, "disk/out/a.gif"},
        // The frames fit on another disk, and are not written either.
        {"contact sheet",
         {},
         {"frames/f.#.png", "--frames", "1-4", "--contact-sheet", "disk/out/s.png"},
         "disk/out/s.png"},
        {"contact sheet",
         {"s.png"},
         {"frames/f.#.png", "--frames", "1-4", "--contact-sheet", "disk/out/s.png"},
         "disk/out/s.png"},
    });
}

} // namespace
} // namespace speklor::test
