#include "effect/EffectDispatch.h"

#include "effect/AboutHandler.h"
#include "effect/ContextualControls.h"
#include "effect/GlobalSetup.h"
#include "effect/RenderNoise.h"
#include "effect/SetupParameters.h"

namespace speklor {

ErrorCode EffectDispatch(std::uint32_t command, InData* in, OutData* out, ParamDef** params,
                         LayerImage* output, bool legacy, void* /*extra: the host's, never read*/) noexcept {
    if (command > kLastHostCommand) return kNoError;  // touches no record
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
    return kNoError;  // codes without a handler
}

} // namespace speklor
