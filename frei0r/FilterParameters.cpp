/*
 * Holds the table that describes the filter's parameters to a frei0r host and turns the raw values
 * the host set into the controls the renderer takes. The table is built at compile time, and each
 * row ties a name, type and explanation to the FilterValues member it reads and writes, so
 * FilterInstance can set and get through a row without knowing the parameter. Values stay stored
 * as the host gave them; scaling, rounding and clamping happen in ControlsAt, which
 * FilterInstance::update calls for each frame it renders.
 */
#include "frei0r/FilterParameters.h"

#include <cmath>
#include <string_view>

#include "frei0r/Explanations.h"
#include "frei0r/Frei0rHeader.h"

#include "controltable/AngleWord.h"

namespace speklor::frei0r {

namespace {

// Index for index with the choice arrays: FilterInstance finds a value's position among the row's
// choices and takes the spelling at that position. Hosts receive pointers into these arrays, hence
// the static storage.
inline constexpr auto kNoiseSpellings = LowerCase(kNoiseChoices);
inline constexpr auto kOriginalAlphaSpellings = LowerCase(kOriginalAlphaChoices);
inline constexpr auto kOverflowSpellings = LowerCase(kOverflowChoices);

// f0r_get_param_info hands the name out as a C string: the table's names are literals.
constexpr const char* NameOf(const ControlSpec& control) {
    // Looks one character past the view, where a literal has its NUL. The table below is
    // constexpr, so reaching the throw stops the compilation.
    return control.name.data()[control.name.size()] == '\0'
               ? control.name.data()
               : throw "a control name that is not NUL-terminated";
}

// The explanations: the table's help, then the frei0r value's own terms.
constexpr auto kNoiseExplanation = ExplainedChoice<kNoiseControl, kNoiseChoices>();
constexpr auto kAmountExplanation =
    Explained<kAmountControl>("As a number, 1 is 100 %; up to 100 (10000 %) where the host "
                              "allows it.");
constexpr auto kOriginalAlphaExplanation =
    ExplainedChoice<kOriginalAlphaControl, kOriginalAlphaChoices>();
constexpr auto kOverflowExplanation = ExplainedChoice<kOverflowControl, kOverflowChoices>();
constexpr auto kAngleExplanation =
    Explained<kAngleControl>("Here at time 0, in turns: 1 is 360 degrees.");
constexpr auto kSpeedExplanation =
    Explained<kSpeedControl>("The seconds are the host's unit of time: ffmpeg's is the "
                             "millisecond.");
constexpr auto kCycleNoiseExplanation = Explained<kCycleNoiseControl>("On from 0.5.");
constexpr auto kCycleRevolutionsExplanation =
    Explained<kCycleRevolutionsControl>("88 times the value, rounded, 1 to 88.");
// Not a control of its own: the Angle in the degrees a person typed.
constexpr char kAngleDegreesExplanation[] =
    "Degrees added to Angle, exact as typed: with Angle and Speed 0, the noise of speklor "
    "render --angle with the same number.";

// Leaves the number member null; a non-null choice member is what makes FilterInstance treat the
// host's value as a string. The spellings must come from the same array as control.choices.
constexpr FilterParam Choosing(const ControlSpec& control, std::int32_t FilterValues::*value,
                               std::span<const ChoiceSpelling> spellings, const char* explanation) {
    return {NameOf(control), F0R_PARAM_STRING, explanation, value, control.choices, spellings};
}

// The null choice member sends set and get down the double path, which serves F0R_PARAM_BOOL too,
// since frei0r passes a bool as a double.
constexpr FilterParam Number(const char* name, int type, double FilterValues::*value,
                             const char* explanation) {
    return {name, type, explanation, nullptr, {}, {}, value};
}

// A row's position is the parameter index the host uses, so moving a row means changing its kParam
// constant as well.
constexpr FilterParam kParams[kFilterParamCount] = {
    Choosing(kNoiseControl, &FilterValues::noise, kNoiseSpellings, kNoiseExplanation.text),
    Number(NameOf(kAmountControl), F0R_PARAM_DOUBLE, &FilterValues::amount,
           kAmountExplanation.text),
    Choosing(kOriginalAlphaControl, &FilterValues::originalAlpha, kOriginalAlphaSpellings,
             kOriginalAlphaExplanation.text),
    Choosing(kOverflowControl, &FilterValues::overflow, kOverflowSpellings,
             kOverflowExplanation.text),
    Number(NameOf(kAngleControl), F0R_PARAM_DOUBLE, &FilterValues::angle, kAngleExplanation.text),
    Number(NameOf(kSpeedControl), F0R_PARAM_DOUBLE, &FilterValues::speed, kSpeedExplanation.text),
    Number(NameOf(kCycleNoiseControl), F0R_PARAM_BOOL, &FilterValues::cycleNoise,
           kCycleNoiseExplanation.text),
    Number(NameOf(kCycleRevolutionsControl), F0R_PARAM_DOUBLE, &FilterValues::cycleRevolutions,
           kCycleRevolutionsExplanation.text),
    Number(kAngleDegreesName, F0R_PARAM_DOUBLE, &FilterValues::angleDegrees,
           kAngleDegreesExplanation),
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

// Does not check the index; callers must have kept it within 0 to kFilterParamCount - 1.
const FilterParam& Param(int index) noexcept {
    return kParams[index];
}

double AmountPercent(double value) noexcept {
    const double percent = 100.0 * value;
    // Negated so that NaN, which fails every comparison, ends at the low limit too. A value of
    // 0.25 gives 25 percent.
    if (!(percent > kAmountControl.valid.low))
        return kAmountControl.valid.low;
    return percent < kAmountControl.valid.high ? percent : kAmountControl.valid.high;
}

std::int32_t Revolutions(double value) noexcept {
    const ValueRange& range = kCycleRevolutionsControl.valid;
    // Rounded before it is clamped: with a range of 1 to 88, 0.3 gives 26.4 and so 26, while 0
    // rounds to 0 and is raised to 1.
    const double n = std::round(range.high * value);
    if (!(n > range.low))
        return WholeValue(range.low);
    // The cast is reached only by numbers inside the range, so a huge or infinite input cannot
    // overflow it.
    return n < range.high ? static_cast<std::int32_t>(n) : WholeValue(range.high);
}

bool IsOn(double flag) noexcept {
    // NaN counts as off.
    return flag >= 0.5;
}

NoiseControls ControlsAt(const FilterValues& values, double time) noexcept {
    NoiseControls controls{};
    // The three choices pass unchecked, since FilterInstance::set stores only values that
    // ChoiceValue matched.
    controls.noiseType = values.noise;
    controls.amount = CurrentAmount(AmountPercent(values.amount));
    controls.alphaMode = values.originalAlpha;
    controls.overflowMode = values.overflow;
    controls.cycle = IsOn(values.cycleNoise);
    controls.revolutions = Revolutions(values.cycleRevolutions);
    // Time goes in unscaled, in whatever unit the host counts, so speed is per that unit.
    const HostAngle angle{values.angle, values.angleDegrees, values.speed, time};
    // Needs cycle and revolutions, so both are filled in above first.
    controls.angle = AngleWord(angle, controls.cycle, controls.revolutions);
    return controls;
}

} // namespace speklor::frei0r
