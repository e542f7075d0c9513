// Running a real frei0r host (ffmpeg, melt, gst-launch-1.0) on files in a folder of
// its own, with FREI0R_PATH aimed at this build's speklor.so.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ModuleRender.h"

namespace speklor::test {

// A temporary folder, removed with everything in it at the end of its scope.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const noexcept { return path_; }

  private:
    std::filesystem::path path_;
};

struct HostRun {
    int status = -1;    // the exit status, or -1 when it did not exit normally
    std::string output; // stdout and stderr together
};

// Runs `argv` in `folder` with FREI0R_PATH set, plus `environment` ("NAME=value").
HostRun RunHost(const std::vector<std::string>& argv, const ScratchFolder& folder,
                const std::vector<std::string>& environment = {});

void WriteFile(const std::filesystem::path& path, const Rgba& bytes);
void WriteFile(const std::filesystem::path& path, const std::string& text);
Rgba ReadFile(const std::filesystem::path& path);

// A double as a host's command line takes it: every digit it needs to read back the
// same value.
std::string HostNumber(double value);

// ffmpeg's arguments that read `file`, a raw RGBA clip of width x height frames.
std::vector<std::string> RawRgbaInput(int width, int height, int framesPerSecond,
                                      const std::string& file);

// Frame `index` of a raw clip of frames of `frameBytes`.
Rgba FrameOf(const Rgba& clip, std::size_t frameBytes, std::size_t index);

} // namespace speklor::test
