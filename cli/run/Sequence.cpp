#include "cli/run/Sequence.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "cli/frames/FramePattern.h"
#include "cli/frames/FrameRange.h"
#include "cli/images/Gif.h"
#include "cli/images/ImageIo.h"
#include "cli/images/TemporaryName.h"
#include "cli/status/ExitStatus.h"

namespace speklor::cli {
namespace {

namespace fs = std::filesystem;

FramePattern Pattern(const char* role, const std::string& text) {
    const FramePatternResult r = ParseFramePattern(text);
    if (!r.ok())
        throw CliError(kExitUsage, std::string(role) + " " + r.error);
    return r.pattern;
}

fs::path FolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

bool IsGif(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == ".gif";
}

std::vector<std::int32_t> FindFrames(const std::string& text, const FramePattern& pattern) {
    const fs::path folder = pattern.folder.empty() ? fs::path(".") : fs::path(pattern.folder);
    const std::string named = "input folder '" + folder.string() + "' of '" + text + "'";
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT)
            throw CliError(kExitUsage, named + " does not exist");
        if (errno == ENOTDIR)
            throw CliError(kExitUsage, named + " is not a folder");
        throw CliError(kExitUsage,
                       named + ": " + std::generic_category().message(errno) + "; check the path");
    }
    if (!S_ISDIR(st.st_mode))
        throw CliError(kExitUsage, named + " is not a folder");
    std::error_code ec;
    std::vector<std::int32_t> frames;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<std::int32_t> frame =
            MatchFrame(pattern, it->path().filename().string());
        if (!frame)
            continue;
        if (frames.size() == kMaxFrames) {
            throw CliError(kExitUsage, "more than " + std::to_string(kMaxFrames) +
                                           " files match '" + text +
                                           "'; choose some with --frames");
        }
        frames.push_back(*frame);
    }
    if (ec)
        throw CliError(kExitUsage,
                       "cannot list input folder '" + folder.string() + "': " + ec.message());
    if (frames.empty()) {
        throw CliError(kExitUsage, "no file matches the input pattern '" + text + "' in '" +
                                       folder.string() + "'; # stands for four digits, @ for one");
    }
    std::sort(frames.begin(), frames.end());
    return frames;
}

void CheckFolder(const char* role, const std::string& path) {
    const fs::path folder = FolderOf(path);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        if (fs::exists(folder, ec)) {
            throw CliError(kExitUsage, std::string(role) + " folder '" + folder.string() +
                                           "' is a file, not a folder; choose another output path");
        }
        throw CliError(kExitUsage, std::string(role) + " folder '" + folder.string() +
                                       "' does not exist; create it first");
    }
    // Found now rather than after every frame has been rendered. Permission bits do
    // not tell everything (root passes them; /proc and /sys take no new files), so a
    // file is created there and removed again.
    const std::string probe = TemporaryPath(folder.string(), "speklor-probe");
    const int fd = ::access(folder.c_str(), W_OK | X_OK) == 0
                       ? ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)
                       : -1;
    if (fd < 0 && errno != EEXIST) {
        throw CliError(kExitUsage,
                       std::string(role) + " folder '" + folder.string() + "' is not writable");
    }
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
    }
}

// Nothing has this name: not even a broken link or a file the caller may not look at.
bool IsAbsent(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// Where a file is, not how its path is spelled: "./a.png", "a.png" and a symbolic
// link to it give the same key.
std::string PathKey(const std::string& path) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec)
        canonical = fs::absolute(path, ec).lexically_normal();
    return canonical.string();
}

// A hard link has a name of its own; device and inode tell that it is the same file.
std::optional<std::pair<std::uintmax_t, std::uintmax_t>> FileId(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return std::make_pair(static_cast<std::uintmax_t>(st.st_dev),
                          static_cast<std::uintmax_t>(st.st_ino));
}

} // namespace

namespace {

// Step 1: the whole frame list: --frames, or the frames an input pattern finds, or
// frame 1 alone for a still rendered to one file.
std::vector<std::int32_t> FrameList(const std::string& input, const FramePattern& in,
                                    const std::string& output, const FramePattern& out, bool gif,
                                    const std::optional<std::string>& frameList) {
    std::vector<std::int32_t> frames;
    if (frameList) {
        FrameRangeResult r = ParseFrameRange(*frameList);
        if (!r.ok())
            throw CliError(kExitUsage, "--frames '" + *frameList + "': " + r.error);
        frames = std::move(r.frames);
    } else if (in.isSequence) {
        frames = FindFrames(input, in);
    } else if (out.isSequence || gif) {
        throw CliError(kExitUsage, "a still input rendered to '" + output +
                                       "' needs a frame list: add --frames, e.g. --frames 1-48");
    } else {
        frames = {1};
    }
    if (!out.isSequence && !gif && frames.size() > 1) {
        throw CliError(kExitUsage,
                       "output '" + output + "' is one file but " + std::to_string(frames.size()) +
                           " frames are to be rendered; put # in its name, or end it in .gif");
    }
    return frames;
}

// Step 2: a contact sheet and a GIF hold every frame of the list, which a part of it
// cannot give.
void RefusePartialPreviews(const FrameSelection& selection, const std::string& output, bool gif,
                           const std::optional<std::string>& contactSheet) {
    const char* partial = selection.chunk          ? "--chunk"
                          : selection.skipExisting ? "--skip-existing"
                                                   : nullptr;
    if (partial && gif) {
        throw CliError(kExitUsage,
                       std::string(partial) + " renders only some frames, but the animated GIF '" +
                           output + "' needs every frame; write frames with # in the output name");
    }
    if (partial && contactSheet) {
        throw CliError(kExitUsage, std::string(partial) +
                                       " renders only some frames, but the contact sheet '" +
                                       *contactSheet +
                                       "' needs every frame; make it in a run without " + partial);
    }
}

// Step 3: this run's frames, each with its input and output, those left alone by
// --skip-existing counted instead; refuses inputs that are missing or unusable.
void PlanJobs(SequencePlan& plan, const std::string& input, const FramePattern& in,
              const FramePattern& out, const std::optional<std::string>& frameList,
              const FrameSelection& selection) {
    const std::vector<std::int32_t>& frames = plan.frames;
    const bool gif = !plan.gif.empty();
    const ChunkSpan span =
        selection.chunk ? SpanOf(*selection.chunk, frames.size()) : ChunkSpan{0, frames.size()};
    plan.jobs.reserve(span.end - span.begin);
    std::error_code ec;
    if (plan.stillInput)
        CheckInputFile(input);
    std::size_t missing = 0;
    std::string firstMissing; // the first input frame that is not there at all
    std::string
        firstUnusable; // the first one there but no image file: a broken link, a loop, a folder
    for (std::size_t place = span.begin; place < span.end; ++place) {
        FrameJob job;
        job.frame = frames[place];
        job.place = place;
        if (!gif)
            job.output = FramePath(out, job.frame);
        // Left alone: its input is not even looked at.
        if (selection.skipExisting && fs::is_regular_file(job.output, ec)) {
            ++plan.skipped;
            continue;
        }
        job.input = FramePath(in, job.frame);
        if (!plan.stillInput && !fs::is_regular_file(job.input, ec)) {
            if (!IsAbsent(job.input)) {
                if (firstUnusable.empty())
                    firstUnusable = job.input;
            } else if (missing++ == 0) {
                firstMissing = job.input;
            }
        }
        plan.jobs.push_back(std::move(job));
    }
    // A name that is there, even one the pattern found, says what is wrong with it.
    if (!firstUnusable.empty())
        CheckInputFile(firstUnusable);
    // Without --frames the frames are those the pattern found, so one missing now has
    // gone since.
    const std::string check = frameList ? "; check --frames" : "";
    if (missing > 0 && missing == plan.jobs.size()) {
        throw CliError(kExitUsage, "no file matches the input pattern '" + input + "'" +
                                       (frameList ? " for --frames '" + *frameList + "'" : ""));
    }
    if (missing > 0) {
        throw CliError(
            kExitUsage,
            "input frame '" + firstMissing + "' does not exist" +
                (missing > 1 ? " (" + std::to_string(missing - 1) + " more missing)" : "") + check);
    }
}

// Step 4: the output folders and formats, before any work is done.
void CheckOutputFolders(const SequencePlan& plan, const FramePattern& out) {
    const bool gif = !plan.gif.empty();
    const std::string firstOutput = gif ? plan.gif : FramePath(out, plan.frames.front());
    CheckFolder("output", firstOutput);
    if (gif) {
        CheckAnimatedGif(plan.gif);
    } else {
        CheckWritableFormat(firstOutput);
    }
    if (!plan.contactSheet.empty()) {
        CheckFolder("--contact-sheet", plan.contactSheet);
        CheckWritableFormat(plan.contactSheet, false);
    }
}

// Step 5: every output named once, none of them an input, whatever the spelling of
// the paths, and none that a shell redirection would refuse to replace.
class OutputClaims {
  public:
    // Every input of the list counts, not only this part's: another part may be
    // reading it meanwhile.
    OutputClaims(const SequencePlan& plan, const FramePattern& in) {
        for (std::int32_t f : plan.frames) {
            const std::string path = FramePath(in, f);
            inputKeys_.insert(PathKey(path));
            if (auto id = FileId(path))
                inputIds_.insert(*id);
            if (plan.stillInput)
                break;
        }
    }

    void claim(const std::string& role, const std::string& path) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            throw CliError(kExitUsage, role + " '" + path + "' is a folder; give a file name");
        }
        const std::string key = PathKey(path);
        const auto id = FileId(path);
        if (inputKeys_.count(key) || (id && inputIds_.count(*id))) {
            throw CliError(kExitUsage,
                           role + " '" + path + "' is an input file; choose another output name");
        }
        // What is there already is refused where a shell redirection would be: a file
        // this user may not write (access() decides as the kernel would, so root may),
        // and, as for inputs, a pipe or device, whose reader would wait for ever for an
        // image that went to a new file of the same name instead.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) {
                throw CliError(kExitUsage,
                               role + " '" + path +
                                   "' is not a regular file (a device or pipe); give a file name");
            }
            if (::access(path.c_str(), W_OK) != 0) {
                throw CliError(kExitUsage, role + " '" + path +
                                               "' is not writable: " + std::strerror(errno) +
                                               "; change its permissions or choose another name");
            }
        }
        if (!outputKeys_.insert(key).second) {
            throw CliError(kExitUsage,
                           role + " '" + path + "' would be written twice; choose another name");
        }
    }

  private:
    std::set<std::string> inputKeys_;
    std::set<std::pair<std::uintmax_t, std::uintmax_t>> inputIds_;
    std::set<std::string> outputKeys_;
};

} // namespace

SequencePlan PlanSequence(const std::string& input, const std::string& output,
                          const std::optional<std::string>& frameList,
                          const std::optional<std::string>& contactSheet,
                          const FrameSelection& selection) {
    const FramePattern in = Pattern("input", input);
    const FramePattern out = Pattern("output", output);
    SequencePlan plan;
    const bool gif = !out.isSequence && IsGif(output);
    if (gif)
        plan.gif = output;
    if (contactSheet) {
        if (Pattern("--contact-sheet", *contactSheet).isSequence) {
            throw CliError(kExitUsage, "--contact-sheet '" + *contactSheet +
                                           "' is one image; take the # out of its name");
        }
        plan.contactSheet = *contactSheet;
    }

    plan.frames = FrameList(input, in, output, out, gif, frameList);
    RefusePartialPreviews(selection, output, gif, contactSheet);
    plan.stillInput = !in.isSequence;
    plan.listLength = plan.frames.size();
    PlanJobs(plan, input, in, out, frameList, selection);
    CheckOutputFolders(plan, out);

    OutputClaims claims(plan, in);
    for (const FrameJob& job : plan.jobs) {
        if (!job.output.empty())
            claims.claim("output", job.output);
    }
    if (gif)
        claims.claim("output", plan.gif);
    if (!plan.contactSheet.empty())
        claims.claim("--contact-sheet", plan.contactSheet);
    return plan;
}

} // namespace speklor::cli
