#include "frei0r/FilterParameters.h"

#include <cmath>

#include "frei0r/Frei0rHeader.h"

#include "frei0r/AngleWord.h"

namespace speklor::frei0r {

namespace {

constexpr FilterParamInfo kParams[kFilterParamCount] = {
    {"Noise", F0R_PARAM_STRING,
     "uniform random or squared random (a fixed pattern per Angle), uniform animation or squared "
     "animation "
     "(moves with Angle); any case, dashes or spaces"},
    {"Amount", F0R_PARAM_DOUBLE,
     "strength: 1 is 100 %; above 1 up to 100 (10000 %) where the host allows it"},
    {"Original Alpha", F0R_PARAM_STRING, "how noise meets alpha: add, clamp, scale or edges"},
    {"Overflow", F0R_PARAM_STRING, "alpha beyond 0-255: clip, wrap back or wrap"},
    {"Angle", F0R_PARAM_DOUBLE,
     "Random Seed or Noise Phase at time 0, in turns (1 is 360 degrees)"},
    {"Speed", F0R_PARAM_DOUBLE,
     "turns added per unit of host time: seconds in MLT and GStreamer, milliseconds in ffmpeg"},
    {"Cycle Noise", F0R_PARAM_BOOL, "repeat the noise every Cycle Revolutions turns"},
    {"Cycle Revolutions", F0R_PARAM_DOUBLE,
     "turns in one cycle: 88 times the value, rounded, 1 to 88"},
};

} // namespace

const FilterParamInfo& ParamInfo(int index) noexcept {
    return kParams[index];
}

double AmountPercent(double value) noexcept {
    const double percent = 100.0 * value;
    if (!(percent > 0.0))
        return 0.0;
    return percent < kAmountValidMaxPercent ? percent : kAmountValidMaxPercent;
}

std::int32_t Revolutions(double value) noexcept {
    const double n = std::round(kMaxRevolutions * value);
    if (!(n > kMinRevolutions))
        return kMinRevolutions;
    return n < kMaxRevolutions ? static_cast<std::int32_t>(n) : kMaxRevolutions;
}

bool IsOn(double flag) noexcept {
    return flag >= 0.5;
}

NoiseControls ControlsAt(const FilterValues& values, double time) noexcept {
    NoiseControls controls{};
    controls.noiseType = values.noise;
    controls.amount = CurrentAmount(AmountPercent(values.amount));
    controls.alphaMode = values.originalAlpha;
    controls.overflowMode = values.overflow;
    controls.cycle = IsOn(values.cycleNoise);
    controls.revolutions = Revolutions(values.cycleRevolutions);
    controls.angle =
        AngleWord(values.angle, values.speed, time, controls.cycle, controls.revolutions);
    return controls;
}

} // namespace speklor::frei0r
