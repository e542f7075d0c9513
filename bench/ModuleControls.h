// The module set up in a stand-in host with the benchmarks' settings (Add, Clip, Amount
// 50 %, angle 45 degrees: bench/CoreControls.h), for the benchmarks that compare a
// plug-in with it.
#pragma once

#include <cstdint>
#include <optional>

#include "effect/ParamIndex.h"
#include "host/Codes.h"
#include "host/LayerImage.h"
#include "standin/Effect.h"

namespace speklor::bench {

// The control values to render with; none when the module did not set up.
inline std::optional<standin::ControlSet> ModuleControls(standin::Effect& effect,
                                                         std::int32_t noiseType) {
    if (effect.globalSetup().code != kNoError || effect.paramsSetup().code != kNoError)
        return std::nullopt;
    standin::ControlSet values = effect.controls();
    values.setPopup(kParamNoise, noiseType);
    values.setFloatSlider(kParamAmount, 50.0);
    values.setPopup(kParamOriginalAlpha, 1);
    values.setPopup(kParamOverflow, 1);
    values.setAngle(kParamSeedOrPhase, 45 * 65536);
    return values;
}

// A tightly packed width x height layer over `pixels`, as the module's host hands it.
inline LayerImage ModuleLayer(std::uint8_t* pixels, std::int32_t width, std::int32_t height) {
    LayerImage layer{};
    layer.data = pixels;
    layer.rowBytes = width * 4;
    layer.width = width;
    layer.height = height;
    return layer;
}

} // namespace speklor::bench
