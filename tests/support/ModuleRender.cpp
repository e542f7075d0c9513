#include "tests/support/ModuleRender.h"

#include <stdexcept>

#include "effect/ParamIndex.h"
#include "tests/support/AmountPercent.h"
#include "tests/support/ModuleFixture.h"

namespace speklor::test {

namespace {

standin::Effect& SetUp(standin::Registration registration) {
    const auto setUp = [](standin::Registration r) {
        HostedEffect h(r);
        if (h.effect->globalSetup().code != kNoError || h.effect->paramsSetup().code != kNoError) {
            throw std::runtime_error("the module did not set up");
        }
        return h;
    };
    if (registration == standin::Registration::Legacy) {
        static HostedEffect legacy = setUp(standin::Registration::Legacy);
        return *legacy.effect;
    }
    static HostedEffect current = setUp(standin::Registration::Current);
    return *current.effect;
}

} // namespace

Argb ModuleRenderArgb(const Argb& frame, int width, int height, const ModuleControls& controls,
                      standin::Registration registration) {
    const std::size_t bytes = std::size_t(width) * height * 4;
    if (frame.size() < bytes)
        throw std::invalid_argument("frame smaller than its size");
    Argb source(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(bytes));
    Argb output(bytes);
    LayerImage in{};
    in.data = source.data();
    in.rowBytes = width * 4;
    in.width = width;
    in.height = height;
    LayerImage out = in;
    out.data = output.data();

    standin::Effect& effect = SetUp(registration);
    standin::ControlSet values = effect.controls();
    values.setPopup(kParamNoise, controls.noise);
    SetAmountPercent(values, controls.amountPercent);
    values.setPopup(kParamOriginalAlpha, controls.originalAlpha);
    values.setPopup(kParamOverflow, controls.overflow);
    values.setAngle(kParamSeedOrPhase, controls.angle);
    values.setCheckbox(kParamCycleNoise, controls.cycle ? 1 : 0);
    values.setSlider(kParamCycleRevolutions, controls.revolutions);
    if (effect.render(in, out, values) != kNoError)
        throw std::runtime_error("the module's render failed");
    return output;
}

Rgba ModuleRender(const Rgba& frame, int width, int height, const ModuleControls& controls) {
    const std::size_t bytes = std::size_t(width) * height * 4;
    if (frame.size() < bytes)
        throw std::invalid_argument("frame smaller than its size");
    Argb argb(bytes);
    for (std::size_t i = 0; i < bytes; i += 4) {
        argb[i] = frame[i + 3];
        argb[i + 1] = frame[i];
        argb[i + 2] = frame[i + 1];
        argb[i + 3] = frame[i + 2];
    }
    const Argb output = ModuleRenderArgb(argb, width, height, controls);
    Rgba rgba(bytes);
    for (std::size_t i = 0; i < bytes; i += 4) {
        rgba[i] = output[i + 1];
        rgba[i + 1] = output[i + 2];
        rgba[i + 2] = output[i + 3];
        rgba[i + 3] = output[i];
    }
    return rgba;
}

Rgba RandomRgba(std::size_t bytes, std::uint64_t seed) {
    Rgba data(bytes);
    std::uint64_t state = seed * 0x9E3779B97F4A7C15u + 1;
    for (std::size_t i = 0; i < bytes; i += 8) {
        // splitmix64
        std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        z ^= z >> 31;
        // Each word is spent low byte first, whatever the machine's byte order, and the last may
        // be cut short: 10 bytes take 8 from the first word and 2 from the second.
        for (std::size_t k = 0; k < 8 && i + k < bytes; ++k)
            data[i + k] = static_cast<std::uint8_t>(z >> (8 * k));
    }
    return data;
}

} // namespace speklor::test
