#include "render/RenderFront.h"

#include "effect/ParamIndex.h"
#include "render/Keyframes.h"

namespace speklor {

float LegacyAmount(std::int32_t value) {
    return static_cast<float>(static_cast<double>(value) * (1.0 / 65536.0));
}

float CurrentAmount(double value) { return static_cast<float>(value / 100.0); }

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

std::optional<NoiseSettings> MakeNoiseSettings(const NoiseControls& controls) {
    // A NaN amount is not "0 or less": it renders, and every alpha then follows the
    // truncation rule for NaN.
    if (controls.amount <= 0.0f) return std::nullopt;

    NoiseSettings settings{};
    settings.alphaMode = controls.alphaMode;
    settings.overflowMode = controls.overflowMode;
    // Add counts the amount in alpha levels; the other modes keep the fraction.
    settings.amount = controls.alphaMode == kAlphaAdd
                          ? static_cast<float>(static_cast<double>(controls.amount) * 255.0)
                          : controls.amount;

    const std::int32_t position = PhasePosition(controls.angle);
    Keyframes keyframes = KeyframesAt(position);
    if (controls.cycle && controls.revolutions > 0) {
        for (std::uint32_t& seed : keyframes.seeds) seed = CycleSeed(seed, controls.revolutions);
    }
    settings.keySeed0 = keyframes.seeds[0];
    settings.keySeed1 = keyframes.seeds[1];
    settings.keySeed2 = keyframes.seeds[2];
    settings.keySeed3 = keyframes.seeds[3];
    settings.phaseFraction = keyframes.phaseFraction;
    settings.offsetSeed = kOffsetSeed;

    // The static types start from a seed of their own for every angle magnitude.
    if (controls.noiseType < kNoiseDivider) {
        settings.keySeed1 = static_cast<std::uint32_t>(position) + kStaticSeedOffset;
    }
    return settings;
}

} // namespace speklor
