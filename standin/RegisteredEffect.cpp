/*
 * Ties one chosen registration to a loaded module and its effect, then holds the effect to that
 * registration. The two choosing constructors delegate to the third, which loads the module and
 * builds the effect from the stored record. globalSetup runs the effect's own set-up and checks
 * the answer against that record.
 */
#include "standin/RegisteredEffect.h"

#include <cstdio>
#include <string>

#include "standin/HostError.h"
#include "standin/RegistrationReader.h"

namespace speklor::standin {

namespace {

std::string ListName(const RegistrationRecord& r) {
    return "list " + std::to_string(r.listId);
}

} // namespace

// ChooseRegistration returns a reference into a temporary vector. The constructor delegated to
// takes its record by value, so the copy is made before that vector is gone.
RegisteredEffect::RegisteredEffect(Host& host, const std::filesystem::path& modulePath,
                                   std::string_view matchName)
    : RegisteredEffect(
          host, modulePath,
          ChooseRegistration(ReadRegistrations(modulePath), matchName, modulePath.string())) {}

RegisteredEffect::RegisteredEffect(Host& host, const std::filesystem::path& modulePath,
                                   Registration which)
    : RegisteredEffect(
          host, modulePath,
          ChooseRegistration(ReadRegistrations(modulePath), which, modulePath.string())) {}

RegisteredEffect::RegisteredEffect(Host& host, const std::filesystem::path& modulePath,
                                   RegistrationRecord registration)
    : registration_(std::move(registration)), module_(std::make_unique<ModuleLibrary>(modulePath)) {
    // Reads the members, since the parameter has been moved from. effect_ is declared after
    // module_, so it is destroyed first, while the ModuleLibrary still exists.
    effect_ = std::make_unique<Effect>(host, *module_, registration_);
}

CommandResult RegisteredEffect::globalSetup() {
    CommandResult result = effect_->globalSetup();
    if (result.code != kNoError)
        return result;
    std::string differences;
    // Collects the mismatches instead of stopping at the first, so one error lists them all,
    // joined by "; ". Registered 0x00088600 against declared 0x00088700 adds "eVER is 0x00088600
    // but GlobalSetup declares version 0x00088700".
    const auto compare = [&](const char* property, std::uint32_t registered, const char* field,
                             std::uint32_t declared) {
        if (registered == declared)
            return;
        if (!differences.empty())
            differences += "; ";
        differences += std::string(property) + " is " + HexWord(registered) +
                       " but GlobalSetup declares " + field + " " + HexWord(declared);
    };
    compare("eVER", registration_.version, "version", result.out.version);
    compare("eGLO", registration_.globalFlags, "outFlags", result.out.outFlags);
    compare("eGL2", registration_.globalFlags2, "outFlags2", result.out.outFlags2);
    if (!differences.empty()) {
        effect_->globalSetdown();
        throw HostError(module_->path().string() + ": " + ListName(registration_) +
                        " does not match the module: " + differences);
    }
    return result;
}

} // namespace speklor::standin
