// One loaded module for a whole test program, and a host + effect per test.
#pragma once

#include <memory>

#include "standin/Effect.h"
#include "standin/Host.h"
#include "standin/ModuleLibrary.h"
#include "tests/support/BuiltModule.h"

namespace speklor::test {

#ifdef SPEKLOR_MODULE_PATH
inline const standin::ModuleLibrary& BuiltModule() {
    static const standin::ModuleLibrary module(BuiltModulePath());
    return module;
}

// A host with `faults` and an instance of `registration` on it. The effect goes
// first on destruction, so it can set itself down through the host.
struct HostedEffect {
    explicit HostedEffect(standin::Registration registration, standin::HostFaults faults = {})
        : host(std::make_unique<standin::Host>(std::move(faults))),
          effect(std::make_unique<standin::Effect>(*host, BuiltModule(), registration)) {}

    std::unique_ptr<standin::Host> host;
    std::unique_ptr<standin::Effect> effect;
};
#endif

} // namespace speklor::test
