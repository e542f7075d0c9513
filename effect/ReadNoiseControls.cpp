#include "effect/ReadNoiseControls.h"

#include "effect/ParamIndex.h"

namespace speklor {

// The angle and the legacy Amount go from the host's records to the render core as
// they are: both count 16.16 alike.
static_assert(kParamFixedOne == kFixedOne);

// The Amount's unit is the registration's: a 16.16 fixed-point slider in the legacy
// one, a percentage in the current one.
NoiseControls ReadNoiseControls(ParamDef* const* params, bool legacy) {
    NoiseControls controls{};
    controls.noiseType = params[kParamNoise]->u.popup.value;
    controls.amount = legacy ? LegacyAmount(params[kParamAmount]->u.slider.value)
                             : CurrentAmount(params[kParamAmount]->u.floatSlider.value);
    controls.alphaMode = params[kParamOriginalAlpha]->u.popup.value;
    controls.overflowMode = params[kParamOverflow]->u.popup.value;
    controls.angle = params[kParamSeedOrPhase]->u.angle.value;
    controls.cycle = (params[kParamCycleNoise]->u.checkbox.value & 0xFF) != 0;
    controls.revolutions = params[kParamCycleRevolutions]->u.slider.value;
    return controls;
}

} // namespace speklor
