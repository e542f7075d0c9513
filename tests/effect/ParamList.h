// The parameter list the host hands with Render: the input layer at position 0 and
// the nine controls after it, with setters for the values the render front reads.
#pragma once

#include <cstdint>

#include "effect/ParamIndex.h"
#include "host/ParamDef.h"

namespace speklor::test {

// Owns an array of parameter records together with the table of pointers to them that a render
// call takes. The setters write the union member belonging to their control and return the list,
// so calls can be chained. Tests fill it, pass get() to the code under test, and may change values
// between calls, because the table points at the live records.
class ParamList {
  public:
    ParamList() {
        for (std::int32_t i = 0; i < kParamCount; ++i) {
            pointers_[i] = &defs_[i];
            defs_[i].id = i;
        }
        // The amount gets no kind here: it depends on the registration and is set together with
        // the value.
        defs_[kParamNoise].kind = ParamKind::Popup;
        defs_[kParamOriginalAlpha].kind = ParamKind::Popup;
        defs_[kParamOverflow].kind = ParamKind::Popup;
        defs_[kParamSeedOrPhase].kind = ParamKind::Angle;
        defs_[kParamCycleNoise].kind = ParamKind::Checkbox;
        defs_[kParamCycleRevolutions].kind = ParamKind::IntSlider;
        defs_[kParamAnimGroupStart].kind = ParamKind::GroupStart;
        defs_[kParamAnimGroupEnd].kind = ParamKind::GroupEnd;
        // Popup choices count from 1, so the zeroed records would hold no valid choice. The angle
        // and the checkbox stay 0, and the amount has to be set by the test.
        Noise(1).AlphaMode(1).Overflow(1).Revolutions(1);
    }
    // A copied pointer table would still point into the records of the list it came from.
    ParamList(const ParamList&) = delete;
    ParamList& operator=(const ParamList&) = delete;

    ParamDef** get() { return pointers_; }
    ParamDef& operator[](std::int32_t index) { return defs_[index]; }

    ParamList& Input(const LayerImage& image) {
        defs_[kParamInput].u.layer = image;
        return *this;
    }
    ParamList& Noise(std::int32_t type) {
        defs_[kParamNoise].u.popup.value = type;
        return *this;
    }
    // Works in units of 1/65536, so 32768 is one half. Kind and value change together because both
    // amount setters share one record; the last call wins.
    ParamList& LegacyAmount(std::int32_t fixed) {
        defs_[kParamAmount].kind = ParamKind::FixedSlider;
        defs_[kParamAmount].u.slider.value = fixed;
        return *this;
    }
    ParamList& CurrentAmount(double percent) {
        defs_[kParamAmount].kind = ParamKind::FloatSlider;
        defs_[kParamAmount].u.floatSlider.value = percent;
        return *this;
    }
    // 100 % in either registration's unit.
    ParamList& Amount(bool legacy, double percent) {
        // 50 % becomes 32768. The cast drops the fraction: 33.3 % is 21823.488 and is stored as
        // 21823.
        return legacy ? LegacyAmount(static_cast<std::int32_t>(percent * 65536.0 / 100.0))
                      : CurrentAmount(percent);
    }
    ParamList& AlphaMode(std::int32_t mode) {
        defs_[kParamOriginalAlpha].u.popup.value = mode;
        return *this;
    }
    ParamList& Overflow(std::int32_t mode) {
        defs_[kParamOverflow].u.popup.value = mode;
        return *this;
    }
    ParamList& Angle(std::int32_t fixedDegrees) {
        defs_[kParamSeedOrPhase].u.angle.value = fixedDegrees;
        return *this;
    }
    // Takes the raw integer rather than a bool, so that tests can store values such as 0x100.
    ParamList& Cycle(std::int32_t value) {
        defs_[kParamCycleNoise].u.checkbox.value = value;
        return *this;
    }
    ParamList& Revolutions(std::int32_t n) {
        defs_[kParamCycleRevolutions].u.slider.value = n;
        return *this;
    }

  private:
    ParamDef defs_[kParamCount]{};
    ParamDef* pointers_[kParamCount];
};

} // namespace speklor::test
