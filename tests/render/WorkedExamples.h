// Control values with the output alphas they must give, for each kernel: shared by the
// kernel, render-front and render-command tests and the tests through the loaded module.
#pragma once

#include <cstdint>
#include <vector>

#include "render/NoiseControls.h"

namespace speklor::test {

struct WorkedExample {
    const char* name;
    std::int32_t noiseType;
    double percent; // the Amount control, in per cent
    std::int32_t alphaMode;
    std::int32_t overflowMode;
    std::int32_t angle; // 16.16 degrees
    std::int32_t width;
    std::int32_t height;
    std::vector<std::uint8_t> alphas;   // source alphas, row-major
    std::vector<std::uint8_t> expected; // output alphas
};

inline constexpr std::int32_t kDegrees45 = 45 * 65536;

inline const std::vector<WorkedExample>& WorkedExamples() {
    static const std::vector<WorkedExample> examples = {
        {"uniform random, add, clip", 1, 100.0, 1, 1, 0, 3, 1, {255, 255, 128}, {221, 255, 55}},
        {"squared random, add, clip", 2, 100.0, 1, 1, 0, 2, 1, {255, 128}, {254, 85}},
        {"uniform random, scale, wrap", 1, 50.0, 3, 3, 0, 3, 1, {255, 255, 255}, {240, 0, 220}},
        {"uniform animation 6x1",
         4,
         50.0,
         1,
         1,
         kDegrees45,
         6,
         1,
         std::vector<std::uint8_t>(6, 128),
         {219, 21, 81, 63, 129, 122}},
        {"uniform animation 3x2",
         4,
         50.0,
         1,
         1,
         kDegrees45,
         3,
         2,
         std::vector<std::uint8_t>(6, 128),
         {219, 21, 81, 63, 129, 122}},
        {"uniform animation, -45 degrees",
         4,
         50.0,
         1,
         1,
         -kDegrees45,
         3,
         2,
         std::vector<std::uint8_t>(6, 128),
         {219, 21, 81, 63, 129, 122}},
        {"squared animation 6x1",
         5,
         50.0,
         1,
         1,
         kDegrees45,
         6,
         1,
         std::vector<std::uint8_t>(6, 128),
         {52, 138, 135, 121, 140, 91}},
        {"squared animation 3x2",
         5,
         50.0,
         1,
         1,
         kDegrees45,
         3,
         2,
         std::vector<std::uint8_t>(6, 128),
         {52, 138, 135, 121, 140, 91}},
    };
    return examples;
}

// The control values of an example, as the render core takes them: cycling off.
inline NoiseControls ControlsOf(const WorkedExample& e) {
    return {e.noiseType, CurrentAmount(e.percent), e.alphaMode, e.overflowMode, e.angle, false, 1};
}

} // namespace speklor::test
