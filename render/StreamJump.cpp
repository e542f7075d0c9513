#include "render/StreamJump.h"

#include "render/Random.h"

namespace speklor {

namespace {

std::uint32_t MulMod(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::uint32_t>(std::uint64_t{a} * b % kRandomModulus);
}

} // namespace

std::uint32_t JumpFactor(std::uint64_t draws) noexcept {
    std::uint32_t result = 1;
    std::uint32_t power = kRandomMultiplier;
    for (; draws != 0; draws >>= 1) {
        if (draws & 1) result = MulMod(result, power);
        power = MulMod(power, power);
    }
    return result;
}

std::uint32_t JumpState(std::uint32_t state, std::uint32_t factor) noexcept {
    // 2^31 - 1 is a fixed point of its own, not the 0 it is congruent to.
    return state == kRandomModulus ? state : MulMod(state, factor);
}

std::uint32_t StateAfterDraws(std::uint32_t seed, std::uint64_t draws) noexcept {
    if (draws == 0) return seed;
    NextRandom(seed);
    return JumpState(seed, JumpFactor(draws - 1));
}

PixelJump JumpOverPixels(std::uint64_t pixels) noexcept {
    PixelJump jump{};
    for (int draws = 1; draws <= kMaxDrawsPerPixel; ++draws) jump.factor[draws] = JumpFactor(draws * pixels);
    return jump;
}

} // namespace speklor
