// The module loaded and set up as a host does it, for one registration: global
// set-up, parameter set-up, then any number of renders (from many threads at once),
// and set-down when the session ends.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cli/images/ArgbImage.h"
#include "standin/ControlSet.h"

namespace speklor::standin {
class Host;
class RegisteredEffect;
} // namespace speklor::standin

namespace speklor::cli {

// Where the program looks for Speklor.kdx without --module, in order: its own folder,
// then ../lib/speklor/ from it.
std::vector<std::filesystem::path> DefaultModulePaths();

// --module if given, else the default; throws CliError (module) when there is no file.
std::filesystem::path ResolveModulePath(const std::optional<std::string>& option);

class ModuleSession {
  public:
    // Reads the registrations from the file, picks the legacy or the current one,
    // loads the module and sets it up. Throws CliError (module) naming the file: no
    // registrations, not loadable, or a set-up command that failed (with the module's
    // own message, if any).
    ModuleSession(const std::filesystem::path& modulePath, bool legacy);
    ~ModuleSession();
    ModuleSession(const ModuleSession&) = delete;
    ModuleSession& operator=(const ModuleSession&) = delete;

    const std::filesystem::path& path() const noexcept { return path_; }

    // The controls as the module declared them at parameter set-up.
    const standin::ControlSet& declared() const noexcept { return declared_; }

    // Renders `input` with `values` (a changed copy of declared()). Thread-safe.
    // Throws CliError (render) when the module reports an error.
    ArgbImage render(const ArgbImage& input, const standin::ControlSet& values) const;

    // The name the module gives the angle control while the Noise popup is `noise`,
    // through its contextual update; empty when that update fails. It changes the
    // kept controls (the popup, the name the module pushes), never declared(), so
    // renders do not see it; calls take turns.
    std::string angleNameFor(std::int32_t noise);

  private:
    std::filesystem::path path_;
    std::unique_ptr<standin::Host> host_;
    std::unique_ptr<standin::RegisteredEffect> effect_;
    standin::ControlSet declared_;
    std::mutex contextualMutex_; // one contextual update at a time
};

} // namespace speklor::cli
