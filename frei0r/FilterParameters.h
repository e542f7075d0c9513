// The filter's parameters, in index order, and how their values become the module's
// controls. frei0r doubles are 0 to 1 by convention (GStreamer allows nothing else),
// so every double is a mapped value: Amount 1.0 is 100 %, Angle and Speed count
// turns, Cycle Revolutions 1.0 is 88 turns. Angle Degrees, last so that the
// positions of the others stay, is for hosts that store what a person typed in
// degrees as decimal text (Kdenlive keeps 6 significant digits): a turn's fraction
// of a typed angle (30 degrees is 0.0833333 turns) would lose its last bits there.
#pragma once

#include <cstdint>
#include <span>

#include "controltable/ControlTable.h"
#include "frei0r/ChoiceSpellings.h"
#include "render/NoiseControls.h"

namespace speklor::frei0r {

enum FilterParamIndex : int {
    kParamNoise = 0,
    kParamAmount = 1,
    kParamOriginalAlpha = 2,
    kParamOverflow = 3,
    kParamAngle = 4,
    kParamSpeed = 5,
    kParamCycleNoise = 6,
    kParamCycleRevolutions = 7,
    kParamAngleDegrees = 8,
};
inline constexpr int kFilterParamCount = 9;

// The one parameter that is no control of the table: the Angle in degrees, which the
// editors' panels show as their Angle.
inline constexpr char kAngleDegreesName[] = "Angle Degrees";

// A new filter's Amount: half strength rather than the module's 0, so that the filter
// shows where it is added (a filter that does nothing when added looks broken). The
// editors' panels start there too: tests hold them against the built filter.
inline constexpr double kNewFilterAmount = 0.5;

// The default revolutions as the frei0r double. A constant, so that the division is done at
// compile time, not in the host thread's floating-point state when an instance is built.
inline constexpr double kDefaultRevolutionsValue =
    kCycleRevolutionsControl.defaultValue / kCycleRevolutionsControl.valid.high;

// The values one instance holds, as the host set them (f0r_get_param_value hands
// them back unchanged); the choices as their values.
struct FilterValues {
    std::int32_t noise = WholeValue(kNoiseControl.defaultValue);
    double amount = kNewFilterAmount;
    std::int32_t originalAlpha = WholeValue(kOriginalAlphaControl.defaultValue);
    std::int32_t overflow = WholeValue(kOverflowControl.defaultValue);
    double angle = kAngleControl.defaultValue;
    double speed = kSpeedControl.defaultValue;
    double cycleNoise = kCycleNoiseControl.defaultValue; // a frei0r bool: on from 0.5
    double cycleRevolutions = kDefaultRevolutionsValue;
    double angleDegrees = 0.0;
};

// One parameter: what f0r_get_param_info answers, and the value it sets and gets.
// A string parameter is a choice, held by its value; every other one is a double.
struct FilterParam {
    const char* name;
    int type; // F0R_PARAM_*
    const char* explanation;
    std::int32_t FilterValues::*choice = nullptr;
    std::span<const Choice> choices = {};
    std::span<const ChoiceSpelling> spellings = {}; // one per choice, in their order
    double FilterValues::*number = nullptr;
};

// The row for `index`, 0 to kFilterParamCount - 1.
const FilterParam& Param(int index) noexcept;

// Amount in percent: 100 * value, at most the control's valid maximum; below 0 or
// NaN is 0.
double AmountPercent(double value) noexcept;
// The nearest whole number to 88 * value, from 1 to 88; NaN is 1.
std::int32_t Revolutions(double value) noexcept;
bool IsOn(double flag) noexcept;

// The controls the module renders with for a frame at host time `time`.
NoiseControls ControlsAt(const FilterValues& values, double time) noexcept;

} // namespace speklor::frei0r
