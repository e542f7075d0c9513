#include "render/StreamJump.h"

#include <array>

#include "render/ModularArithmetic.h"
#include "render/Random.h"

namespace speklor {

namespace {

// kNibblePowers[i][d] = 742938285^(d * 16^i) mod (2^31 - 1): a power is then one product
// per nonzero hexadecimal digit of its exponent, at most 16, with no squarings.
constexpr int kDigits = 16;
using NibblePowers = std::array<std::array<std::uint32_t, 16>, kDigits>;

consteval NibblePowers MakeNibblePowers() {
    NibblePowers table{};
    std::uint32_t base = kRandomMultiplier; // 742938285^(16^i)
    for (int i = 0; i < kDigits; ++i) {
        table[i][0] = 1;
        for (int d = 1; d < 16; ++d)
            table[i][d] = MulMod(table[i][d - 1], base);
        base = MulMod(table[i][15], base);
    }
    return table;
}

constexpr NibblePowers kNibblePowers = MakeNibblePowers();

} // namespace

std::uint32_t JumpFactor(std::uint64_t draws) noexcept {
    std::uint32_t result = 1;
    for (int i = 0; draws != 0; ++i, draws >>= 4) {
        if (const unsigned digit = draws & 15)
            result = MulMod(result, kNibblePowers[i][digit]);
    }
    return result;
}

std::uint32_t JumpState(std::uint32_t state, std::uint32_t factor) noexcept {
    // 2^31 - 1 is a fixed point of its own, not the 0 it is congruent to.
    return state == kRandomModulus ? state : MulMod(state, factor);
}

SeedJump::SeedJump(std::uint64_t draws) noexcept
    : draws_(draws), factor_(draws > 0 ? JumpFactor(draws - 1) : 1) {}

std::uint32_t SeedJump::From(std::uint32_t seed) const noexcept {
    if (draws_ == 0)
        return seed;
    NextRandom(seed); // exact for every seed, those above 0x7FFFFFFF too
    return JumpState(seed, factor_);
}

std::uint32_t StateAfterDraws(std::uint32_t seed, std::uint64_t draws) noexcept {
    return SeedJump(draws).From(seed);
}

PixelJump JumpOverPixels(std::uint64_t pixels) noexcept {
    static_assert(kMaxDrawsPerPixel == 2);
    PixelJump jump{};
    jump.factor[1] = JumpFactor(pixels);
    jump.factor[2] = MulMod(jump.factor[1], jump.factor[1]);
    return jump;
}

PixelJump JumpBackOverPixels(std::uint64_t pixels) noexcept {
    // 742938285^(2^31 - 2) = 1 modulo the prime 2^31 - 1, so going back k draws is going
    // on by 2^31 - 2 - (k mod 2^31 - 2).
    constexpr std::uint64_t kPeriod = kRandomModulus - 1;
    return JumpOverPixels(kPeriod - pixels % kPeriod);
}

} // namespace speklor
