// Arithmetic modulo the generator's prime 2^31 - 1, on plain integers: the one form
// that stream jumps, the vector kernels' jump table and the keyframe progressions
// all build on. (Each instruction set's lane form is its own, in its operations type.)
//
// Constant expressions, so that the vector kernels' tables are built at compile time
// and no copy of these is compiled with any instruction set of its own.
#pragma once

#include <cstdint>

#include "render/Random.h"

namespace speklor {

// a * b mod (2^31 - 1) for a, b below 2^31: the modulus is 2^31 - 1, so the product's
// bits above 31 fold back onto its low 31 bits.
constexpr std::uint32_t MulMod(std::uint32_t a, std::uint32_t b) {
    const std::uint64_t product = std::uint64_t{a} * b;
    std::uint64_t folded = (product & kRandomModulus) + (product >> 31); // below 2^32
    folded = (folded & kRandomModulus) + (folded >> 31);                 // at most 2^31
    return static_cast<std::uint32_t>(folded >= kRandomModulus ? folded - kRandomModulus : folded);
}

// a + b mod (2^31 - 1) for a, b in 0 .. 2^31 - 2.
constexpr std::uint32_t AddMod(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t sum = a + b; // below 2^32
    return sum >= kRandomModulus ? sum - kRandomModulus : sum;
}

// a - b mod (2^31 - 1) for a, b in 0 .. 2^31 - 2.
constexpr std::uint32_t SubMod(std::uint32_t a, std::uint32_t b) {
    return a >= b ? a - b : a + kRandomModulus - b;
}

} // namespace speklor
