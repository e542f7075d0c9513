/*
 * Runs a host program as a child process in a temporary folder, with raw RGBA clips passed in and
 * out as whole files. RunHost prepares the environment and arguments, sends the child's output to
 * a log in that folder, waits for it to end and returns its status with the log's text. Input
 * files must be written before the run; afterwards the result is read back whole and cut into
 * frames. A host that cannot be started throws, while one that fails shows only in the returned
 * status.
 */
#include "tests/frei0r/HostProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace speklor::test {

ScratchFolder::ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "speklor-frei0r.XXXXXX").string();
    // mkdtemp fills in the X's in place, so the string must be writable and is stored only after
    // the call.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // With an error_code a failed removal cannot throw out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

HostRun RunHost(const std::vector<std::string>& argv, const ScratchFolder& folder,
                const std::vector<std::string>& environment) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        // An inherited FREI0R_PATH is dropped, or a lookup that takes the first match would find
        // it before this build's.
        if (std::strncmp(*e, "FREI0R_PATH=", 12) != 0)
            env.emplace_back(*e);
    }
    env.push_back(std::string("FREI0R_PATH=") + SPEKLOR_FREI0R_DIR);
    env.insert(env.end(), environment.begin(), environment.end());

    // The pointers borrow from argv and env, so env must be complete here: growing it later could
    // move its strings.
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const std::string log = (folder / "host.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Sharing descriptor 1 gives both streams one file offset, so neither overwrites the other in
    // the log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot run " + argv[0] + ": " + std::strerror(spawned));

    int wstatus = 0;
    // A signal can interrupt the wait, which is then simply repeated.
    while (waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed");
    }
    HostRun run;
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

void WriteFile(const std::filesystem::path& path, const Rgba& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened reads as an empty clip.
Rgba ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return Rgba(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string HostNumber(double value) {
    char text[32];
    // 17 significant digits identify any double: 0.1 becomes 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::vector<std::string> RawRgbaInput(int width, int height, int framesPerSecond,
                                      const std::string& file) {
    // ffmpeg applies options to the file that follows them, so -i comes last.
    return {"-f",       "rawvideo",
            "-pix_fmt", "rgba",
            "-s",       std::to_string(width) + "x" + std::to_string(height),
            "-r",       std::to_string(framesPerSecond),
            "-i",       file};
}

// A clip too short for the whole frame gives an empty one: of 12 bytes in frames of 4, index 2 is
// bytes 8 to 11 and index 3 is empty.
Rgba FrameOf(const Rgba& clip, std::size_t frameBytes, std::size_t index) {
    if (clip.size() < (index + 1) * frameBytes)
        return {};
    const auto begin = clip.begin() + static_cast<std::ptrdiff_t>(index * frameBytes);
    return Rgba(begin, begin + static_cast<std::ptrdiff_t>(frameBytes));
}

} // namespace speklor::test
