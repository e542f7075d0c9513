// The filter's parameters, in index order, and how their values become the module's
// controls. frei0r doubles are 0 to 1 by convention (GStreamer allows nothing else),
// so every double is a mapped value: Amount 1.0 is 100 %, Angle and Speed count
// turns, Cycle Revolutions 1.0 is 88 turns.
#pragma once

#include <cstdint>

#include "render/ControlValues.h"
#include "render/NoiseControls.h"

namespace speklor::frei0r {

enum FilterParam : int {
    kParamNoise = 0,
    kParamAmount = 1,
    kParamOriginalAlpha = 2,
    kParamOverflow = 3,
    kParamAngle = 4,
    kParamSpeed = 5,
    kParamCycleNoise = 6,
    kParamCycleRevolutions = 7,
};
inline constexpr int kFilterParamCount = 8;

struct FilterParamInfo {
    const char* name;
    int type; // F0R_PARAM_*
    const char* explanation;
};

// f0r_get_param_info's answers, by index.
const FilterParamInfo& ParamInfo(int index) noexcept;

// The values one instance holds, as the host set them (f0r_get_param_value hands
// them back unchanged); the choices as their popup values.
struct FilterValues {
    std::int32_t noise = kDefaultNoiseType;
    double amount = 0.5;
    std::int32_t originalAlpha = kDefaultAlphaMode;
    std::int32_t overflow = kDefaultOverflowMode;
    double angle = 0.0;
    double speed = 0.0;
    double cycleNoise = 0.0; // a frei0r bool: on from 0.5
    double cycleRevolutions = 1.0 / kMaxRevolutions;
};

// Amount in percent: 100 * value, at most the control's valid maximum; below 0 or
// NaN is 0.
double AmountPercent(double value) noexcept;
// The nearest whole number to 88 * value, from 1 to 88; NaN is 1.
std::int32_t Revolutions(double value) noexcept;
bool IsOn(double flag) noexcept;

// The controls the module renders with for a frame at host time `time`.
NoiseControls ControlsAt(const FilterValues& values, double time) noexcept;

} // namespace speklor::frei0r
