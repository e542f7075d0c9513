// Keyframe seeds that step evenly. The front makes seeds that are whole multiples of
// a quarter turn, consecutive ones a quarter turn apart (or, with cycling, wrapped
// back to the first quarter turn). Their first states f0 .. f3 then step by one
// increment d modulo 2^31 - 1, and since a stream's state after n more steps is its
// first state times 742938285^n, every keyframe stream is the stream of f0 plus a
// whole number of times the stream of d: two streams and additions in place of four
// streams. Settings that do not fit are rendered stream by stream.
#pragma once

#include <cstdint>
#include <optional>

#include "render/NoiseSettings.h"

namespace speklor::simd {

struct KeyframeProgression {
    std::uint32_t first;     // f0, the first state of keyframe stream 0
    std::uint32_t increment; // d
    int restart;             // 1 .. 3: stream `restart` is the stream of d itself; 0: none
};

// Exact for every input: it only answers when f_i = f_(i-1) + d (mod 2^31 - 1) for
// each i, or f_i = d for one i, with every f_i and d in 0 .. 2^31 - 2.
std::optional<KeyframeProgression> FindKeyframeProgression(const NoiseSettings& settings) noexcept;

} // namespace speklor::simd
