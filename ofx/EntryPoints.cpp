// The binary's two exported functions: one plug-in, handed out by index.
#include "ofx/Actions.h"
#include "ofx/HostConnection.h"
#include "ofx/PluginIdentity.h"

#if defined(_WIN32)
// Exports come from Speklor.ofx.def.
#define SPEKLOR_OFX_EXPORT
#else
#define SPEKLOR_OFX_EXPORT __attribute__((visibility("default")))
#endif

namespace speklor::ofx {
namespace {

void SetHost(OfxHost* host) {
    KeepHost(host);
}

// Hosts only read the record; it is handed out as the API's non-const pointer.
constexpr OfxPlugin kPlugin{kOfxImageEffectPluginApi,
                            kOfxImageEffectPluginApiVersion,
                            kPluginIdentifier,
                            kPluginVersionMajor,
                            kPluginVersionMinor,
                            &SetHost,
                            &MainEntry};

} // namespace
} // namespace speklor::ofx

extern "C" {

SPEKLOR_OFX_EXPORT int OfxGetNumberOfPlugins(void) {
    return 1;
}

SPEKLOR_OFX_EXPORT speklor::ofx::OfxPlugin* OfxGetPlugin(int nth) {
    return nth == 0 ? const_cast<speklor::ofx::OfxPlugin*>(&speklor::ofx::kPlugin) : nullptr;
}

} // extern "C"
