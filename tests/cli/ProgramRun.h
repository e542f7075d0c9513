// Runs the built speklor program in a folder and captures what it says.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace speklor::test {

struct ProgramResult {
    int status = -1;        // exit status, or -1 when it did not exit normally
    long peakKilobytes = 0; // the most memory it held at once (ru_maxrss)
    double cpuSeconds = 0;  // user and system time of all its threads
    std::string out;
    std::string err;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct RunningProgram {
    pid_t pid = -1;
    std::filesystem::path outFile;
    std::filesystem::path errFile;
};

// A user without privileges, for runs whose point is the permission bits: root
// passes them all, so as root such a run drops to this user. The build tree may sit
// under a folder only its owner can enter (root's home is 0700), so the user runs a
// copy of the program, with the module it loads beside it, from a folder of its own.
struct PlainUser {
    uid_t uid;
    gid_t gid;
    // The program, with the module beside it, where this user can reach it: the build
    // folder may lie under a home folder closed to others.
    std::filesystem::path program;
};

// The program and its module copied into a folder of this process's own that anyone
// may enter and run from; removed when the process ends.
inline std::filesystem::path ReachableProgram() {
    namespace fs = std::filesystem;
    struct Copy {
        fs::path folder =
            fs::temp_directory_path() / ("speklor-program-" + std::to_string(getpid()));
        Copy() {
            fs::remove_all(folder);
            fs::create_directories(folder);
            fs::copy_file(SPEKLOR_PROGRAM_PATH, folder / "speklor");
            fs::copy_file(SPEKLOR_MODULE_PATH, folder / fs::path(SPEKLOR_MODULE_PATH).filename());
            const fs::perms open = fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec;
            for (const fs::path& p :
                 {folder, folder / "speklor", folder / fs::path(SPEKLOR_MODULE_PATH).filename()})
                fs::permissions(p, open);
        }
        ~Copy() {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    };
    static const Copy copy;
    return copy.folder / "speklor";
}

// "nobody" as root, nothing to change otherwise.
inline std::optional<PlainUser> PlainUserForPermissions() {
    if (geteuid() != 0)
        return std::nullopt;
    const passwd* nobody = getpwnam("nobody");
    return nobody != nullptr ? PlainUser{nobody->pw_uid, nobody->pw_gid, ReachableProgram()}
                             : PlainUser{65534, 65534, ReachableProgram()};
}

// In the forked child: names the step that failed and why, on the run's stderr, and
// ends the child with `status`.
[[noreturn]] inline void ChildFails(const char* step, const char* subject, int status) {
    const char* reason = std::strerror(errno);
    for (const char* part : {"test run: ", step, " ", subject, ": ", reason, "\n"}) {
        if (write(2, part, std::strlen(part)) < 0)
            break;
    }
    _exit(status);
}

// Starts the program with `args` after its name, in `folder`, stdin from /dev/null;
// as `user` when one is given (the output files are opened before it drops); a copy
// of the program at `program` when one is given.
inline RunningProgram
StartProgram(const std::filesystem::path& folder, const std::vector<std::string>& args,
             const std::optional<PlainUser>& user = std::nullopt,
             const std::optional<std::filesystem::path>& program = std::nullopt) {
    RunningProgram p;
    p.outFile = folder.parent_path() / (folder.filename().string() + ".stdout");
    p.errFile = folder.parent_path() / (folder.filename().string() + ".stderr");
    std::vector<std::string> argv0{program ? program->string()
                                   : user  ? user->program.string()
                                           : std::string(SPEKLOR_PROGRAM_PATH)};
    argv0.insert(argv0.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv0)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    p.pid = fork();
    if (p.pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(p.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Appending: a test may add lines of its own through the program's stderr.
        const int err = open(p.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
        if (in < 0 || out < 0 || err < 0)
            ChildFails("cannot open the output files beside", folder.c_str(), 127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (chdir(folder.c_str()) != 0)
            ChildFails("cannot enter", folder.c_str(), 127);
        if (user &&
            (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0)) {
            ChildFails("cannot drop to the plain user before running", argv[0], 126);
        }
        execv(argv[0], argv.data());
        ChildFails("cannot run", argv[0], 127);
    }
    return p;
}

inline ProgramResult WaitForProgram(const RunningProgram& p) {
    ProgramResult result;
    int wstatus = 0;
    rusage usage{};
    if (p.pid > 0 && wait4(p.pid, &wstatus, 0, &usage) == p.pid) {
        if (WIFEXITED(wstatus))
            result.status = WEXITSTATUS(wstatus);
        result.peakKilobytes = usage.ru_maxrss;
        result.cpuSeconds =
            static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    result.out = ReadWholeFile(p.outFile);
    result.err = ReadWholeFile(p.errFile);
    std::filesystem::remove(p.outFile);
    std::filesystem::remove(p.errFile);
    return result;
}

// Waits (at most 20 s) for a running program's first file in `folder` whose name
// begins with `prefix`: a frame staged under its hidden name begins ".f." (".f.0001.png."
// for frame 1 of f.#.png). Its path, or empty when none showed.
inline std::filesystem::path WaitForStagedFile(const std::filesystem::path& folder,
                                               std::string_view prefix = ".f.") {
    for (int wait = 0; wait < 20000; ++wait) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                return entry.path();
        }
        usleep(1000);
    }
    return {};
}

inline ProgramResult RunProgram(const std::filesystem::path& folder,
                                const std::vector<std::string>& args,
                                const std::optional<PlainUser>& user = std::nullopt) {
    return WaitForProgram(StartProgram(folder, args, user));
}

} // namespace speklor::test
