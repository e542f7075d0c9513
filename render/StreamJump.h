// Moving a generator stream on by many draws at once, for renders of a window of a
// frame: each stream must reach a window row's first pixel in the state the whole
// frame's walk has there. On the states 1 .. 2^31 - 2 a step is the product with
// 742938285 modulo 2^31 - 1, so k steps are one product with 742938285^k, formed from
// a table in one product per hexadecimal digit of k; the fixed points 0 and 2^31 - 1 stay where
// they are. Only a first step, from a seed (which may lie above 0x7FFFFFFF), needs the exact 16-bit
// steps of NextRandom.
//
// Out-of-line functions only, built without any instruction set of their own: the
// vector kernels call them as they are.
#pragma once

#include <cstdint>

namespace speklor {

// The most draws any stream takes per pixel (Squared's two).
inline constexpr int kMaxDrawsPerPixel = 2;

// 742938285^draws mod (2^31 - 1), in 1 .. 2^31 - 2.
std::uint32_t JumpFactor(std::uint64_t draws) noexcept;

// A state that has taken at least one step (0 .. 2^31 - 1), moved on by the draws of
// `factor` (a JumpFactor).
std::uint32_t JumpState(std::uint32_t state, std::uint32_t factor) noexcept;

// The state of a stream from `seed` after `draws` steps.
std::uint32_t StateAfterDraws(std::uint32_t seed, std::uint64_t draws) noexcept;

// The same for many seeds and one count: the factor is formed once.
class SeedJump {
  public:
    explicit SeedJump(std::uint64_t draws) noexcept;
    std::uint32_t From(std::uint32_t seed) const noexcept;

  private:
    std::uint64_t draws_;
    std::uint32_t factor_; // for the draws after the first, exact, step
};

// The factors that move a stream on by a number of pixels: factor[d] for a stream
// drawn d times a pixel (1 .. kMaxDrawsPerPixel).
struct PixelJump {
    std::uint32_t factor[kMaxDrawsPerPixel + 1];
};

PixelJump JumpOverPixels(std::uint64_t pixels) noexcept;

// The factors that move a stream back by a number of pixels, to the state it had that
// many pixels earlier: the inverse of JumpOverPixels, since the multiplier's powers
// repeat with a period dividing 2^31 - 2. The fixed points stay where they are.
PixelJump JumpBackOverPixels(std::uint64_t pixels) noexcept;

} // namespace speklor
