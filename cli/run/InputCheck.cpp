/*
 * Opens the planned inputs in job order and throws at the first one that cannot be used, so later
 * inputs stay unchecked after a failure.
 */
#include "cli/run/InputCheck.h"

#include <OpenImageIO/imageio.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "cli/images/ImageIo.h"
#include "cli/status/ExitStatus.h"

namespace speklor::cli {
namespace {

void CheckReadable(const std::string& path) {
    CheckInputFile(path);
    // Asked before the image library is, so that a missing permission is reported as such.
    if (::access(path.c_str(), R_OK) != 0) {
        throw CliError(kExitRender, "cannot read '" + path + "': " + std::strerror(errno) +
                                        "; check its permissions");
    }
    auto in = OIIO::ImageInput::open(path);
    if (!in) {
        // Only the first line of the library's message is kept; without a newline, find() gives
        // npos and substr() keeps it all.
        std::string reason = OIIO::geterror();
        reason = reason.substr(0, reason.find('\n'));
        throw CliError(kExitRender,
                       "cannot read '" + path + "': " + (reason.empty() ? "not an image" : reason));
    }
    CheckRowAddressing(path, in->spec().width, in->spec().height);
}

} // namespace

void CheckInputsReadable(const SequencePlan& plan) {
    for (const FrameJob& job : plan.jobs) {
        CheckReadable(job.input);
        if (plan.stillInput)
            return; // one file for every frame
    }
}

} // namespace speklor::cli
