// Every parameter of the filter in its index order, as a host sets them: the choices as
// text, everything else as doubles, and the one setter that puts them into an instance.
#pragma once

#include "frei0r/FilterParameters.h"
#include "tests/frei0r/FilterLibrary.h"

namespace speklor::test {

inline constexpr double kOneRevolution = 1.0 / 88; // Cycle Revolutions' default

struct FilterSettings {
    const char* noise;
    double amount;
    const char* originalAlpha;
    const char* overflow;
    double angle = 0;
    double speed = 0;
    double cycleNoise = 0;
    double cycleRevolutions = kOneRevolution;
    double angleDegrees = 0;
};

inline void SetEveryParameter(PluginInstance& instance, const FilterSettings& s) {
    instance.set(frei0r::kParamNoise, s.noise);
    instance.set(frei0r::kParamAmount, s.amount);
    instance.set(frei0r::kParamOriginalAlpha, s.originalAlpha);
    instance.set(frei0r::kParamOverflow, s.overflow);
    instance.set(frei0r::kParamAngle, s.angle);
    instance.set(frei0r::kParamSpeed, s.speed);
    instance.set(frei0r::kParamCycleNoise, s.cycleNoise);
    instance.set(frei0r::kParamCycleRevolutions, s.cycleRevolutions);
    instance.set(frei0r::kParamAngleDegrees, s.angleDegrees);
}

} // namespace speklor::test
