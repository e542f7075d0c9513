#include "render/RenderFront.h"

#include "render/AnimatedNoise.h"
#include "render/Keyframes.h"
#include "render/StaticNoise.h"
#include "render/StreamJump.h"

namespace speklor {

std::optional<NoiseSettings> MakeNoiseSettings(const NoiseControls& controls) {
    // A NaN amount is not "0 or less": it renders, and every alpha then follows the
    // truncation rule for NaN.
    if (controls.amount <= 0.0f)
        return std::nullopt;

    NoiseSettings settings{};
    settings.alphaMode = controls.alphaMode;
    settings.overflowMode = controls.overflowMode;
    // Add counts the amount in alpha levels; the other modes keep the fraction.
    settings.amount = controls.alphaMode == kAlphaAdd
                          ? static_cast<float>(static_cast<double>(controls.amount) * 255.0)
                          : controls.amount;

    const std::int32_t position = PhasePosition(controls.angle);
    Keyframes keyframes = KeyframesAt(position);
    if (controls.cycle && controls.revolutions > 0) {
        for (std::uint32_t& seed : keyframes.seeds)
            seed = CycleSeed(seed, controls.revolutions);
    }
    settings.keySeed0 = keyframes.seeds[0];
    settings.keySeed1 = keyframes.seeds[1];
    settings.keySeed2 = keyframes.seeds[2];
    settings.keySeed3 = keyframes.seeds[3];
    settings.phaseFraction = keyframes.phaseFraction;
    settings.offsetSeed = kOffsetSeed;

    // The static types start from a seed of their own for every angle magnitude: the
    // phase position moved on by the offset stream's seed.
    if (IsStaticNoiseType(controls.noiseType)) {
        settings.keySeed1 = static_cast<std::uint32_t>(position) + kOffsetSeed;
    }
    return settings;
}

NoiseSettings SettingsFromPixel(const NoiseSettings& settings, std::int32_t noiseType,
                                std::uint64_t pixel) {
    NoiseSettings moved = settings;
    if (pixel == 0)
        return moved;
    // The draws per pixel are the plain sequences' own, which every kernel follows.
    auto moveKeyframes = [&](std::uint64_t drawsPerPixel) {
        const SeedJump keyframes(drawsPerPixel * pixel);
        for (std::uint32_t* seed :
             {&moved.keySeed0, &moved.keySeed1, &moved.keySeed2, &moved.keySeed3})
            *seed = keyframes.From(*seed);
        moved.offsetSeed = StateAfterDraws(moved.offsetSeed, pixel);
    };
    switch (noiseType) {
    case kUniformRandom:
        moved.keySeed1 =
            StateAfterDraws(settings.keySeed1, StaticNoise<false>::kDrawsPerPixel * pixel);
        break;
    case kSquaredRandom:
        moved.keySeed1 =
            StateAfterDraws(settings.keySeed1, StaticNoise<true>::kDrawsPerPixel * pixel);
        break;
    case kUniformAnimation:
        moveKeyframes(AnimatedNoise<false>::kKeyframeDrawsPerPixel);
        break;
    case kSquaredAnimation:
        moveKeyframes(AnimatedNoise<true>::kKeyframeDrawsPerPixel);
        break;
    default:
        break; // no kernel, no streams
    }
    return moved;
}

} // namespace speklor
