#include "cli/session/ModuleSession.h"

#include <unistd.h>

#include <climits>
#include <vector>

#include "cli/session/ControlOptions.h"
#include "cli/status/ExitStatus.h"
#include "standin/Effect.h"
#include "standin/Host.h"
#include "standin/HostError.h"
#include "standin/ModuleLibrary.h"
#include "standin/RegisteredEffect.h"

namespace speklor::cli {

namespace fs = std::filesystem;

std::vector<fs::path> DefaultModulePaths() {
    std::error_code ec;
    // The link names the running program itself, so the search doesn't depend on the working
    // directory. If it can't be read, the bare file name is tried, which does.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {fs::path("Speklor.kdx")};
    // Beside the program in a build folder; in <prefix>/lib/speklor/ once installed,
    // wherever the prefix is.
    const fs::path folder = self.parent_path();
    // For a program in /usr/bin the second path is /usr/lib/speklor/Speklor.kdx. The order
    // matters: ResolveModulePath() takes the first that exists.
    return {folder / "Speklor.kdx", folder.parent_path() / "lib" / "speklor" / "Speklor.kdx"};
}

// A path given by option is the only one tried, with no falling back to the default places. The
// path returned exists and is a regular file.
fs::path ResolveModulePath(const std::optional<std::string>& option) {
    std::error_code ec;
    fs::path path;
    if (option) {
        path = *option;
    } else {
        const std::vector<fs::path> candidates = DefaultModulePaths();
        // Stays the choice when no candidate exists, so that the checks below have a path to
        // report on.
        path = candidates.front();
        for (const fs::path& candidate : candidates) {
            if (fs::exists(candidate, ec)) {
                path = candidate;
                break;
            }
        }
        // Names both places only when the file is plainly absent. If the lookup itself failed,
        // `ec` is set and the next check reports its reason instead.
        if (!fs::exists(path, ec) && !ec && candidates.size() > 1) {
            throw CliError(kExitModule, "no module: neither '" + candidates[0].string() +
                                            "' nor '" + candidates[1].string() +
                                            "' exists; give --module PATH");
        }
    }
    if (!fs::exists(path, ec)) {
        // Not "does not exist" for a loop of links, a name too long or a folder that
        // may not be searched.
        if (ec)
            throw CliError(kExitModule,
                           "module '" + path.string() + "': " + ec.message() + "; check --module");
        if (option) {
            throw CliError(kExitModule,
                           "module '" + path.string() + "' does not exist; check --module");
        }
        throw CliError(kExitModule,
                       "module '" + path.string() + "' does not exist; give --module PATH");
    }
    // Links are followed, so a link to a module file is accepted, while a folder is refused.
    if (!fs::is_regular_file(path, ec)) {
        throw CliError(kExitModule, "module '" + path.string() +
                                        "' is not a file; give --module the Speklor.kdx file");
    }
    return path;
}

namespace {

[[noreturn]] void SetupFailed(const fs::path& path, const char* command,
                              const standin::CommandResult& result) {
    std::string text = "module '" + path.string() + "': " + command + " failed with code " +
                       std::to_string(result.code);
    // The module's own words are added only when the result says they are to be shown and there
    // are some.
    if (result.showsMessage() && !result.message().empty())
        text += " (\"" + result.message() + "\")";
    throw CliError(kExitModule, text);
}

} // namespace

// The host is made first because the effect is built on a reference to it. Each set-up step must
// succeed before the next runs, and the controls are read only after parameter set-up, which is
// what declares them.
ModuleSession::ModuleSession(const fs::path& modulePath, bool legacy) : path_(modulePath) {
    try {
        host_ = std::make_unique<standin::Host>();
        effect_ = std::make_unique<standin::RegisteredEffect>(
            *host_, modulePath,
            legacy ? standin::Registration::Legacy : standin::Registration::Current);
        const standin::CommandResult setup = effect_->globalSetup();
        if (setup.code != kNoError)
            SetupFailed(path_, "global set-up", setup);
        const standin::CommandResult params = effect_->effect().paramsSetup();
        if (params.code != kNoError)
            SetupFailed(path_, "parameter set-up", params);
        declared_ = effect_->effect().controls();
        if (!declared_.complete()) {
            throw CliError(kExitModule,
                           "module '" + path_.string() + "' declared " +
                               std::to_string(declared_.controls().size()) +
                               " controls instead of nine; is it the right module file?");
        }
    } catch (const standin::HostError& e) {
        throw CliError(kExitModule, std::string(e.what()) + "; give --module the Speklor.kdx file");
    }
}

ModuleSession::~ModuleSession() {
    // The effect sets the module down and must go before the host it calls.
    effect_.reset();
}

// Asks the module what it calls the angle control under noise type `noise`: sets the popup, has
// the module refresh its controls, then reads the name back. The popup isn't put back afterwards,
// so each call has to set its own noise. Any failure gives an empty string.
std::string ModuleSession::angleNameFor(std::int32_t noise) {
    const std::optional<std::int32_t> noisePosition = declared_.positionOf(kNoiseOption.controlId);
    const std::optional<std::int32_t> anglePosition = declared_.positionOf(kAngleOption.controlId);
    if (!noisePosition || !anglePosition)
        return {};
    // Setting, refreshing and reading must stay together under the lock, or a second caller's
    // noise could slip in between and its name be returned here.
    const std::lock_guard lock(contextualMutex_);
    try {
        standin::Effect& effect = effect_->effect();
        effect.setPopup(*noisePosition, noise);
        if (effect.controlsRefresh().code != kNoError)
            return {};
        return effect.control(*anglePosition).name();
    } catch (const standin::HostError&) {
        return {};
    }
}

// Renders into a new image of the input's size. The control values come in as an argument, so
// frames with different angles need no change to the session.
ArgbImage ModuleSession::render(const ArgbImage& input, const standin::ControlSet& values) const {
    ArgbImage output(input.width, input.height);
    LayerImage source{};
    // The layers own no pixels; they point into `input` and `output`, which outlive the call. The
    // cast is needed because a layer's pointer isn't const, though the source is there to be read.
    source.data = const_cast<std::uint8_t*>(input.pixels.data());
    source.rowBytes = input.rowBytes();
    source.width = input.width;
    source.height = input.height;
    LayerImage destination{};
    destination.data = output.pixels.data();
    destination.rowBytes = output.rowBytes();
    destination.width = output.width;
    destination.height = output.height;
    ErrorCode code = kNoError;
    try {
        code = effect_->effect().render(source, destination, values);
    } catch (const standin::HostError& e) {
        throw CliError(kExitRender, "module '" + path_.string() + "': render failed: " + e.what());
    }
    // A render can fail in two ways, by a thrown HostError or by a returned code; both end as a
    // render error, and `output` is then dropped.
    if (code != kNoError) {
        throw CliError(kExitRender, "module '" + path_.string() + "': render failed with code " +
                                        std::to_string(code));
    }
    return output;
}

} // namespace speklor::cli
