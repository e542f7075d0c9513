// The Amount in percent, on either registration's slider: the current one's float
// slider holds the percent, the legacy one's 16.16 slider 1.0 for 100 %.
#pragma once

#include <cmath>
#include <cstdint>

#include "effect/ParamIndex.h"
#include "standin/ControlSet.h"
#include "standin/Effect.h"

namespace speklor::test {

inline std::int32_t FixedAmount(double percent) {
    return static_cast<std::int32_t>(std::nearbyint(percent / 100.0 * 65536.0));
}

inline void SetAmountPercent(standin::ControlSet& values, double percent) {
    if (values.at(kParamAmount).kind() == ParamKind::FixedSlider) {
        values.setSlider(kParamAmount, FixedAmount(percent));
    } else {
        values.setFloatSlider(kParamAmount, percent);
    }
}

inline void SetAmountPercent(standin::Effect& effect, double percent) {
    if (effect.control(kParamAmount).kind() == ParamKind::FixedSlider) {
        effect.setSlider(kParamAmount, FixedAmount(percent));
    } else {
        effect.setFloatSlider(kParamAmount, percent);
    }
}

} // namespace speklor::test
