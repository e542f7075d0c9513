#include "effect/RenderNoise.h"

#include "controltable/NothingToAdd.h"
#include "effect/LayerView.h"
#include "effect/ParamIndex.h"
#include "effect/ReadNoiseControls.h"
#include "render/FloatEnvironment.h"
#include "render/RenderNoiseImage.h"

namespace speklor {

ErrorCode RenderNoise(const InData* in, ParamDef** params, bool legacy,
                      LayerImage* output) noexcept {
    // The Amount's conversion rounds too, so it runs in the render's floating-point
    // state rather than the host thread's; the host's state comes back on return.
    const DefaultFloatEnvironment environment;
    const NoiseControls controls = ReadNoiseControls(params, legacy);
    LayerImage* source = &params[kParamInput]->u.layer;

    switch (RenderNoiseImage(controls, SourceViewOf(*source), ViewOf(*output))) {
    case RenderOutcome::Rendered:
    case RenderOutcome::WindowOutsideFrame: // never for a whole frame, which is its own window
        return kNoError;
    case RenderOutcome::NothingToAdd:
        break;
    }
    // Nothing to add: the host fills or copies, as controltable/NothingToAdd.h says.
    switch (OutputWithoutNoise(controls.alphaMode)) {
    case WithoutNoise::FillWithZero:
        return in->utils->fillImage(in->effectRef, nullptr, nullptr, output);
    case WithoutNoise::CopySource:
        break;
    }
    return in->utils->copyImage(in->effectRef, source, output, nullptr, nullptr);
}

} // namespace speklor
