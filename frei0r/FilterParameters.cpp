#include "frei0r/FilterParameters.h"

#include <cmath>
#include <string_view>

#include "frei0r/Frei0rHeader.h"

#include "controltable/AngleWord.h"

namespace speklor::frei0r {

namespace {

inline constexpr auto kNoiseSpellings = LowerCase(kNoiseChoices);
inline constexpr auto kOriginalAlphaSpellings = LowerCase(kOriginalAlphaChoices);
inline constexpr auto kOverflowSpellings = LowerCase(kOverflowChoices);

// f0r_get_param_info hands the name out as a C string: the table's names are literals.
constexpr const char* NameOf(const ControlSpec& control) {
    return control.name.data()[control.name.size()] == '\0'
               ? control.name.data()
               : throw "a control name that is not NUL-terminated";
}

constexpr FilterParam Choosing(const ControlSpec& control, std::int32_t FilterValues::*value,
                               std::span<const ChoiceSpelling> spellings, const char* explanation) {
    return {NameOf(control), F0R_PARAM_STRING, explanation, value, control.choices, spellings};
}

constexpr FilterParam Number(const char* name, int type, double FilterValues::*value,
                             const char* explanation) {
    return {name, type, explanation, nullptr, {}, {}, value};
}

constexpr FilterParam kParams[kFilterParamCount] = {
    Choosing(kNoiseControl, &FilterValues::noise, kNoiseSpellings,
             "uniform random or squared random (a fixed pattern per Angle), uniform animation or "
             "squared animation (moves with Angle); any case, dashes or spaces"),
    Number(NameOf(kAmountControl), F0R_PARAM_DOUBLE, &FilterValues::amount,
           "strength: 1 is 100 %; above 1 up to 100 (10000 %) where the host allows it"),
    Choosing(kOriginalAlphaControl, &FilterValues::originalAlpha, kOriginalAlphaSpellings,
             "how noise meets alpha: add, clamp, scale or edges"),
    Choosing(kOverflowControl, &FilterValues::overflow, kOverflowSpellings,
             "alpha beyond 0-255: clip, wrap back or wrap"),
    Number(NameOf(kAngleControl), F0R_PARAM_DOUBLE, &FilterValues::angle,
           "Random Seed or Noise Phase at time 0, in turns (1 is 360 degrees)"),
    Number("Speed", F0R_PARAM_DOUBLE, &FilterValues::speed,
           "turns added per unit of host time: seconds in MLT and GStreamer, milliseconds in "
           "ffmpeg"),
    Number(NameOf(kCycleNoiseControl), F0R_PARAM_BOOL, &FilterValues::cycleNoise,
           "repeat the noise every Cycle Revolutions turns"),
    Number(NameOf(kCycleRevolutionsControl), F0R_PARAM_DOUBLE, &FilterValues::cycleRevolutions,
           "turns in one cycle: 88 times the value, rounded, 1 to 88"),
    Number("Angle Degrees", F0R_PARAM_DOUBLE, &FilterValues::angleDegrees,
           "degrees added to Angle, exact as typed: with Angle and Speed 0, the noise of "
           "speklor render --angle with the same number"),
};

// The rows stand at their indices.
static_assert(kParams[kParamNoise].choice == &FilterValues::noise);
static_assert(kParams[kParamAmount].number == &FilterValues::amount);
static_assert(kParams[kParamOriginalAlpha].choice == &FilterValues::originalAlpha);
static_assert(kParams[kParamOverflow].choice == &FilterValues::overflow);
static_assert(kParams[kParamAngle].number == &FilterValues::angle);
static_assert(kParams[kParamSpeed].number == &FilterValues::speed);
static_assert(kParams[kParamCycleNoise].number == &FilterValues::cycleNoise);
static_assert(kParams[kParamCycleRevolutions].number == &FilterValues::cycleRevolutions);
static_assert(kParams[kParamAngleDegrees].number == &FilterValues::angleDegrees);

} // namespace

const FilterParam& Param(int index) noexcept {
    return kParams[index];
}

double AmountPercent(double value) noexcept {
    const double percent = 100.0 * value;
    if (!(percent > kAmountControl.valid.low))
        return kAmountControl.valid.low;
    return percent < kAmountControl.valid.high ? percent : kAmountControl.valid.high;
}

std::int32_t Revolutions(double value) noexcept {
    const ValueRange& range = kCycleRevolutionsControl.valid;
    const double n = std::round(range.high * value);
    if (!(n > range.low))
        return WholeValue(range.low);
    return n < range.high ? static_cast<std::int32_t>(n) : WholeValue(range.high);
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
    const HostAngle angle{values.angle, values.angleDegrees, values.speed, time};
    controls.angle = AngleWord(angle, controls.cycle, controls.revolutions);
    return controls;
}

} // namespace speklor::frei0r
