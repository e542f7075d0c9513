// An effect found the way a host finds it: the registrations are read from the module
// file without running it, one is chosen, the module is loaded and the entry point
// that registration names is called. After global set-up the effect must declare
// what its registration promised, or the host refuses it.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "standin/Effect.h"
#include "standin/Host.h"
#include "standin/ModuleLibrary.h"
#include "standin/RegistrationReader.h"
#include "standin/RegistrationRecord.h"

namespace speklor::standin {

class RegisteredEffect {
  public:
    // Reads the module's registrations and chooses by match name or by kind.
    RegisteredEffect(Host& host, const std::filesystem::path& modulePath,
                     std::string_view matchName);
    RegisteredEffect(Host& host, const std::filesystem::path& modulePath, Registration which);
    // Uses `registration` as read from `modulePath` (or from elsewhere, to see a
    // disagreement refused).
    RegisteredEffect(Host& host, const std::filesystem::path& modulePath,
                     RegistrationRecord registration);

    RegisteredEffect(const RegisteredEffect&) = delete;
    RegisteredEffect& operator=(const RegisteredEffect&) = delete;

    const RegistrationRecord& registration() const noexcept { return registration_; }
    const ModuleLibrary& module() const noexcept { return *module_; }
    Effect& effect() noexcept { return *effect_; }

    // GlobalSetup through the effect. When it succeeds, the version and both flag
    // words it declares are compared with eVER, eGLO and eGL2; on a difference the
    // effect is set down again and HostError says what differs. A failing set-up is
    // returned as it is.
    CommandResult globalSetup();

  private:
    RegistrationRecord registration_;
    std::unique_ptr<ModuleLibrary> module_;
    std::unique_ptr<Effect> effect_;
};

} // namespace speklor::standin
