// Jumping a generator stream ahead. On the states 1 .. 2^31 - 2 one step is the
// product with 742938285 modulo 2^31 - 1, so k steps are one product with
// 742938285^k mod (2^31 - 1). This lets vector lanes hold consecutive states of one
// stream and move together. The table is data only: no code here is compiled with
// any instruction set of its own.
#pragma once

#include <array>
#include <cstdint>

#include "render/ModularArithmetic.h"
#include "render/Random.h"

namespace speklor::simd {

// Longest jump the kernels make: a window of 64 pixels of a stream drawn twice per
// pixel.
inline constexpr int kMaxJump = 128;

consteval std::array<std::uint32_t, kMaxJump + 1> MakeJumpTable() {
    std::array<std::uint32_t, kMaxJump + 1> table{};
    std::uint32_t power = 1;
    for (int k = 0; k <= kMaxJump; ++k) {
        table[k] = power;
        power = MulMod(power, kRandomMultiplier);
    }
    return table;
}

// kJump[k] = 742938285^k mod (2^31 - 1), each in 1 .. 2^31 - 2.
inline constexpr std::array<std::uint32_t, kMaxJump + 1> kJump = MakeJumpTable();

static_assert(kJump[1] == kRandomMultiplier);

} // namespace speklor::simd
