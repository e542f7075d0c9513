#include "effect/EffectDispatch.h"

#include <initializer_list>

#include "effect/AboutHandler.h"
#include "effect/ContextualControls.h"
#include "effect/GlobalSetup.h"
#include "effect/ParamIndex.h"
#include "effect/RenderNoise.h"
#include "effect/SetupParameters.h"

namespace speklor {

namespace {

// Null records, one rule for every command: the host hands InData and OutData with
// each one, and the parameter list with Render and the control updates. A command
// reached without a record it reads (or with a null entry where it reads the list) is
// not carried out and answers 0, like a command without a handler. The global block is
// another matter: before set-up and after set-down it is missing by rights, and the
// commands that need it check for it themselves.
bool HasEntries(ParamDef* const* params, std::initializer_list<ParamIndex> read) {
    if (params == nullptr)
        return false;
    for (const ParamIndex index : read)
        if (params[index] == nullptr)
            return false;
    return true;
}

bool HasRecords(HostCommand command, const InData* in, const OutData* out, ParamDef* const* params,
                const LayerImage* output) {
    if (in == nullptr || out == nullptr)
        return false;
    switch (command) {
    case HostCommand::Render:
        return output != nullptr &&
               HasEntries(params, {kParamInput, kParamNoise, kParamAmount, kParamOriginalAlpha,
                                   kParamOverflow, kParamSeedOrPhase, kParamCycleNoise,
                                   kParamCycleRevolutions});
    case HostCommand::ControlChanged:
    case HostCommand::ControlsRefresh:
        return HasEntries(
            params, {kParamNoise, kParamSeedOrPhase, kParamCycleNoise, kParamCycleRevolutions});
    default:
        return true;
    }
}

} // namespace

ErrorCode EffectDispatch(std::uint32_t command, InData* in, OutData* out, ParamDef** params,
                         LayerImage* output, bool legacy,
                         void* /*extra: the host's, never read*/) noexcept {
    if (command > kLastHostCommand)
        return kNoError; // touches no record
    if (!HasRecords(static_cast<HostCommand>(command), in, out, params, output))
        return kNoError;
    switch (static_cast<HostCommand>(command)) {
    case HostCommand::About:
        AboutHandler(in, out);
        return kNoError;
    case HostCommand::GlobalSetup:
        return GlobalSetupHandler(in, out, legacy);
    case HostCommand::GlobalSetdown:
        GlobalSetdownHandler(in, out);
        return kNoError;
    case HostCommand::ParamsSetup:
        return SetupParameters(in, out, legacy);
    case HostCommand::Render:
        return RenderNoise(in, params, legacy, output);
    case HostCommand::ControlChanged:
    case HostCommand::ControlsRefresh:
        UpdateContextualControls(in, out, params);
        return kNoError;
    }
    return kNoError; // codes without a handler
}

} // namespace speklor
