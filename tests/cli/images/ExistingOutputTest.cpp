// What is already where an output goes. A file that is replaced keeps its mode, owner
// and group, as writing into it would have; a new file gets the mode the umask gives;
// and what a shell redirection would refuse is refused before any work: a file the
// user may not write, and a pipe or device, whose reader would wait for ever.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/cli/ImageFixtures.h"
#include "tests/cli/ProgramRun.h"
#include "tests/cli/RefusedRun.h"
#include "tests/cli/TestFolder.h"

namespace speklor::test {
namespace {

namespace fs = std::filesystem;

using ExistingOutput = TestFolder;

struct Owned {
    mode_t mode;
    uid_t uid;
    gid_t gid;
};

Owned OwnerOf(const fs::path& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return {0, 0, 0};
    return {static_cast<mode_t>(st.st_mode & 07777), st.st_uid, st.st_gid};
}

std::string Describe(const Owned& o) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(o.mode));
    return std::string(mode) + " " + std::to_string(o.uid) + ":" + std::to_string(o.gid);
}

// Root may give the new file any owner; a plain user only a group of their own, as
// writing into the file would have kept them all.
TEST_F(ExistingOutput, ReplacedFileKeepsItsModeOwnerAndGroup) {
    const std::optional<PlainUser> user = PlainUserForPermissions();
    ASSERT_TRUE(user) << "giving files other owners needs root; the test runs as root";
    const uid_t u = user->uid;
    const gid_t g = user->gid;
    WriteFixture(at("in.png"), RandomPixels(16, 16, 4, 21));
    ASSERT_EQ(chown(folder_.c_str(), u, g), 0);
    const struct {
        Owned before;
        bool plain; // run as the plain user
        Owned after;
    } cases[] = {
        {{0600, 0, 0}, false, {0600, 0, 0}}, // private
        {{0640, 0, g}, false, {0640, 0, g}}, // shared with a group
        {{0444, 0, 0}, false, {0444, 0, 0}}, // read-only, which root may still write
        {{0664, u, g}, false, {0664, u, g}}, // another user's
        {{0755, 0, 0}, false, {0755, 0, 0}}, // executable bits too
        {{0640, u, g}, true, {0640, u, g}},  // the plain user's own
        {{0666, u, 0}, true, {0666, u, g}},  // in a group not theirs: their own instead
        {{0666, 0, 0}, true, {0666, u, g}},  // root's, which they may write
    };
    // A frame renamed into place on its own (--commit frame) takes them over as well.
    for (const char* commit : {"all", "frame"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(Describe(c.before) + (c.plain ? " as a plain user" : " as root") +
                         ", --commit " + commit);
            fs::remove(at("out.png"));
            WriteText(at("out.png"), "older output");
            ASSERT_EQ(chown(at("out.png").c_str(), c.before.uid, c.before.gid), 0);
            ASSERT_EQ(chmod(at("out.png").c_str(), c.before.mode), 0);
            const ProgramResult r = RunProgram(
                folder_,
                {"render", "in.png", "out.png", "--amount", "5", "--quiet", "--commit", commit},
                c.plain ? user : std::nullopt);
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_NE(ReadWholeFile(at("out.png")), "older output");
            EXPECT_EQ(Describe(OwnerOf(at("out.png"))), Describe(c.after));
        }
    }
}

// While it is written, the new file is private, however open the file it replaces:
// its bytes are not there for others to read before the mode is settled.
TEST_F(ExistingOutput, StagedFileIsPrivateUntilItTakesTheModeOfTheOneItReplaces) {
    WriteFixture(at("in.png"), RandomPixels(512, 512, 4, 25));
    WriteText(at("f.0001.png"), "older frame");
    ASSERT_EQ(chmod(at("f.0001.png").c_str(), 0644), 0);
    const RunningProgram p =
        StartProgram(folder_, {"render", "in.png", "f.#.png", "--frames", "1-2000", "--threads",
                               "1", "--amount", "50", "--quiet"});
    // Frame 1 is staged first; the run is stopped while it renders the others.
    const fs::path staged = WaitForStagedFile(folder_, ".f.0001.png.");
    const mode_t mode = OwnerOf(staged).mode;
    kill(p.pid, SIGKILL);
    WaitForProgram(p);
    ASSERT_FALSE(staged.empty()) << "frame 1 was not staged within 20 s";
    EXPECT_EQ(mode, 0600u);
}

// As `echo > new.png` would: 0666 less the umask.
TEST_F(ExistingOutput, NewFileGetsTheModeTheUmaskGives) {
    WriteFixture(at("in.png"), RandomPixels(16, 16, 4, 22));
    const struct {
        mode_t umask;
        mode_t mode;
    } cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {002, 0664}};
    const mode_t saved = umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.umask);
        fs::remove(at("new.png"));
        fs::remove(at("sheet.png"));
        umask(c.umask);
        const ProgramResult r = run({"render", "in.png", "new.png", "--amount", "5", "--quiet",
                                     "--contact-sheet", "sheet.png"});
        umask(022);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(OwnerOf(at("new.png")).mode, c.mode);
        EXPECT_EQ(OwnerOf(at("sheet.png")).mode, c.mode);
    }
    umask(saved);
}

// A plain user, as a shell redirection would be, may not replace a file that is not
// theirs to write; root may.
TEST_F(ExistingOutput, FileTheUserMayNotWriteIsRefused) {
    std::optional<PlainUser> user = PlainUserForPermissions();
    ASSERT_TRUE(user) << "the refusal needs a plain user; the test runs as root";
    const auto withInput = [](std::function<void(const fs::path&)> more) {
        return [more](const fs::path& d) {
            WriteFixture(d / "in.png", RandomPixels(16, 16, 4, 23));
            more(d);
        };
    };
    const auto older = [](const std::string& name, fs::perms perms) {
        return [name, perms](const fs::path& d) {
            WriteText(d / name, "older " + name);
            fs::permissions(d / name, perms);
        };
    };
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const std::vector<BadCase> cases = {
        {"read-only file",
         withInput(older("ro.png", readOnly)),
         {"render", "in.png", "ro.png", "--amount", "5"},
         2,
         "output 'ro.png' is not writable: Permission denied"},
        {"read-only frame",
         withInput(older("f.0002.png", readOnly)),
         {"render", "in.png", "f.#.png", "--frames", "1-3", "--amount", "5"},
         2,
         "output 'f.0002.png' is not writable: Permission denied"},
        {"read-only GIF",
         withInput(older("a.gif", readOnly)),
         {"render", "in.png", "a.gif", "--frames", "1-2", "--amount", "5"},
         2,
         "output 'a.gif' is not writable"},
        {"read-only contact sheet",
         withInput(older("s.png", readOnly)),
         {"render", "in.png", "f.#.png", "--frames", "1-2", "--amount", "5", "--contact-sheet",
          "s.png"},
         2,
         "--contact-sheet 's.png' is not writable"},
        {"another user's file",
         withInput([&](const fs::path& d) {
             older("root.png", fs::perms::owner_read | fs::perms::owner_write | readOnly)(d);
             ASSERT_EQ(chown((d / "root.png").c_str(), 0, 0), 0);
         }),
         {"render", "in.png", "root.png", "--amount", "5"},
         2,
         "output 'root.png' is not writable"},
    };
    ExpectEachRefused(folder_, cases, user, {"root.png"});

    // Root passes permission bits, and replaces the read-only file, which stays read-only.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    WriteFixture(at("in.png"), RandomPixels(16, 16, 4, 23));
    older("ro.png", readOnly)(folder_);
    const ProgramResult asRoot = run({"render", "in.png", "ro.png", "--amount", "5", "--quiet"});
    ASSERT_EQ(asRoot.status, 0) << asRoot.err;
    EXPECT_NE(ReadWholeFile(at("ro.png")), "older ro.png");
    EXPECT_EQ(OwnerOf(at("ro.png")).mode, 0444u);
}

// A pipe's reader would wait for ever, a device would be replaced by a file.
TEST_F(ExistingOutput, PipeDeviceOrSocketIsRefused) {
    const auto withInput = [](std::function<void(const fs::path&)> more) {
        return [more](const fs::path& d) {
            WriteFixture(d / "in.png", RandomPixels(16, 16, 4, 24));
            more(d);
        };
    };
    const auto pipe = [](const std::string& name) {
        return [name](const fs::path& d) { ASSERT_EQ(mkfifo((d / name).c_str(), 0644), 0); };
    };
    const std::vector<BadCase> cases = {
        {"pipe",
         withInput(pipe("p.png")),
         {"render", "in.png", "p.png", "--amount", "5"},
         2,
         "output 'p.png' is not a regular file (a device or pipe)"},
        {"pipe as a frame",
         withInput(pipe("f.0003.png")),
         {"render", "in.png", "f.#.png", "--frames", "1-4", "--amount", "5"},
         2,
         "output 'f.0003.png' is not a regular file (a device or pipe)"},
        {"pipe as the GIF",
         withInput(pipe("a.gif")),
         {"render", "in.png", "a.gif", "--frames", "1-2", "--amount", "5"},
         2,
         "output 'a.gif' is not a regular file (a device or pipe)"},
        {"pipe as the contact sheet",
         withInput(pipe("s.png")),
         {"render", "in.png", "f.#.png", "--frames", "1-2", "--amount", "5", "--contact-sheet",
          "s.png"},
         2,
         "--contact-sheet 's.png' is not a regular file (a device or pipe)"},
        {"link to a device",
         withInput([](const fs::path& d) { fs::create_symlink("/dev/null", d / "null.png"); }),
         {"render", "in.png", "null.png", "--amount", "5"},
         2,
         "output 'null.png' is not a regular file (a device or pipe)"},
        {"socket",
         withInput([](const fs::path& d) {
             const int s = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = (d / "s.png").string();
             ASSERT_LT(path.size(), sizeof address.sun_path);
             std::strcpy(address.sun_path, path.c_str());
             ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(s);
         }),
         {"render", "in.png", "s.png", "--amount", "5"},
         2,
         "output 's.png' is not a regular file"},
    };
    ExpectEachRefused(folder_, cases, std::nullopt, {}, [](const fs::path& d) {
        for (const auto& entry : fs::directory_iterator(d)) {
            if (entry.path().filename() != "in.png") {
                EXPECT_FALSE(entry.is_regular_file()) << entry.path() << " became a file";
            }
        }
    });
}

} // namespace
} // namespace speklor::test
