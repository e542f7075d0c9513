#include "render/simd/KeyframeProgression.h"

#include "render/ModularArithmetic.h"
#include "render/Random.h"

namespace speklor::simd {

namespace {

// Whether f follows from f[0] by steps of d, restarting at most once at d.
std::optional<KeyframeProgression> Fits(const std::uint32_t (&f)[4], std::uint32_t d) {
    KeyframeProgression progression{f[0], d, 0};
    for (int i = 1; i < 4; ++i) {
        if (f[i] == AddMod(f[i - 1], d))
            continue;
        if (f[i] == d && progression.restart == 0) {
            progression.restart = i;
            continue;
        }
        return std::nullopt;
    }
    return progression;
}

} // namespace

std::optional<KeyframeProgression> FindKeyframeProgression(const NoiseSettings& settings) noexcept {
    const std::uint32_t seeds[4] = {settings.keySeed0, settings.keySeed1, settings.keySeed2,
                                    settings.keySeed3};
    std::uint32_t f[4];
    for (int i = 0; i < 4; ++i) {
        f[i] = seeds[i];
        NextRandom(f[i]);
        // 0x7FFFFFFF is a fixed point of its own, not the 0 it is congruent to.
        if (f[i] == kRandomModulus)
            return std::nullopt;
    }
    // d is one of the steps between neighbours; a restart can hide at most one.
    for (int i = 1; i < 4; ++i) {
        if (auto progression = Fits(f, SubMod(f[i], f[i - 1])))
            return progression;
    }
    return std::nullopt;
}

} // namespace speklor::simd
