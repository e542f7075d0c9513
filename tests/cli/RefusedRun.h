// A command the program must refuse: the exit status, one line on stderr naming the
// file or option, nothing on stdout, and the folder exactly as it was (no partial
// output, no temporary file, inputs and older outputs untouched).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/cli/ProgramRun.h"

namespace speklor::test {

// Every file under `folder` with its bytes, folders marked as such.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        files[name] =
            entry.is_regular_file() ? ReadWholeFile(entry.path()) : std::string("<folder>");
    }
    return files;
}

// The names of the files added, removed or changed between two snapshots.
inline std::string FolderChanges(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::string changes;
    for (const auto& [name, bytes] : before) {
        const auto now = after.find(name);
        if (now == after.end())
            changes += "removed " + name + "; ";
        else if (now->second != bytes)
            changes += "changed " + name + "; ";
    }
    for (const auto& [name, bytes] : after) {
        if (!before.count(name))
            changes += "added " + name + "; ";
    }
    return changes;
}

struct BadCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> setUp;
    std::vector<std::string> args;
    int status;
    const char* message;
};

// Runs `c.args` in `folder`, already holding what the case needs, as `user` if given,
// and checks the refusal; returns the run for further checks.
inline ProgramResult ExpectRefused(const std::filesystem::path& folder, const BadCase& c,
                                   const std::optional<PlainUser>& user = std::nullopt) {
    const auto before = Snapshot(folder);
    const ProgramResult r = RunProgram(folder, c.args, user);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << "stderr: " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "stderr: " << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(FolderChanges(before, Snapshot(folder)), "") << "the folder changed";
    return r;
}

// `folder` gone, whatever the case before locked in it. Links are not followed: one
// may point at a device.
inline void RemoveCaseFolder(const std::filesystem::path& folder) {
    if (!std::filesystem::exists(folder))
        return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_symlink())
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all);
    }
    std::filesystem::remove_all(folder);
}

// A table of refused runs, each in `folder` made afresh and set up by its case. With
// `user`, the program runs as that plain user, who owns the folder and everything in
// it but the files named in `othersFiles`. `after`, when given, looks at the folder
// once more after each case.
inline void ExpectEachRefused(const std::filesystem::path& folder,
                              const std::vector<BadCase>& cases,
                              const std::optional<PlainUser>& user = std::nullopt,
                              const std::set<std::string>& othersFiles = {},
                              const std::function<void(const std::filesystem::path&)>& after = {}) {
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveCaseFolder(folder);
        std::filesystem::create_directories(folder);
        if (c.setUp)
            c.setUp(folder);
        if (user) {
            ASSERT_EQ(chown(folder.c_str(), user->uid, user->gid), 0);
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
                if (!othersFiles.count(entry.path().filename().string())) {
                    ASSERT_EQ(lchown(entry.path().c_str(), user->uid, user->gid), 0)
                        << entry.path();
                }
            }
        }
        ExpectRefused(folder, c, user);
        if (after)
            after(folder);
    }
    RemoveCaseFolder(folder);
}

} // namespace speklor::test
