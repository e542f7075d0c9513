/*
 * Both conversions work in double and narrow to float as the last step.
 */
#include "render/NoiseControls.h"

namespace speklor {

float LegacyAmount(std::int32_t value) {
    return static_cast<float>(static_cast<double>(value) * (1.0 / kFixedOne));
}

float CurrentAmount(double percent) {
    return static_cast<float>(percent / 100.0);
}

} // namespace speklor
