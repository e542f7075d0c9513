// The module's two exported entry points: one per registration, differing only in
// the `legacy` flag they hand the dispatcher.
#include "effect/EffectDispatch.h"

#if defined(_WIN32)
// Exports come from the .def file, which also fixes their ordinals.
#define SPEKLOR_EXPORT
#else
#define SPEKLOR_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

SPEKLOR_EXPORT speklor::ErrorCode FilterMain(std::uint32_t command, speklor::InData* in,
                                             speklor::OutData* out, speklor::ParamDef** params,
                                             speklor::LayerImage* output, void* extra) {
    return speklor::EffectDispatch(command, in, out, params, output, true, extra);
}

SPEKLOR_EXPORT speklor::ErrorCode main_new(std::uint32_t command, speklor::InData* in,
                                           speklor::OutData* out, speklor::ParamDef** params,
                                           speklor::LayerImage* output, void* extra) {
    return speklor::EffectDispatch(command, in, out, params, output, false, extra);
}

} // extern "C"
