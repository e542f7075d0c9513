#include "render/RenderNoise.h"

#include "effect/ParamIndex.h"
#include "render/FloatEnvironment.h"
#include "render/KernelSelect.h"
#include "render/RenderFront.h"

namespace speklor {

ErrorCode RenderNoise(const InData* in, ParamDef** params, bool legacy, LayerImage* output) noexcept {
    const DefaultFloatEnvironment environment;

    const NoiseControls controls = ReadNoiseControls(params, legacy);
    LayerImage* source = &params[kParamInput]->u.layer;

    const std::optional<NoiseSettings> settings = MakeNoiseSettings(controls);
    if (!settings) {
        // Nothing to add: Scale would zero every alpha, so the host fills; every other
        // mode would leave the image as it is, so the host copies.
        if (controls.alphaMode == kAlphaScale) return in->utils->fillImage(in->effectRef, nullptr, nullptr, output);
        return in->utils->copyImage(in->effectRef, source, output, nullptr, nullptr);
    }

    const NoiseKernel kernel = SelectNoiseKernel(controls.noiseType);
    if (kernel == nullptr) return kNoError;  // the divider: the output stays as handed over
    return kernel(&*settings, source, output);
}

} // namespace speklor
