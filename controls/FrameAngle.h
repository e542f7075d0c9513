// The angle word of frame `index` of `count` in a sequence that runs from `from`
// towards `to`, `to` itself excluded, so that 0:360 loops without a repeated frame:
// from + (to - from) * index / count, rounded to the nearest with halves away from
// zero. Exact in 64 bits, so the same frame gets the same angle whatever renders it:
// `speklor render --angle A:B` and the Python module's frame_angles share it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace speklor {

constexpr std::int32_t FrameAngleWord(std::int32_t from, std::int32_t to, std::size_t index,
                                      std::size_t count) noexcept {
    if (count == 0)
        return from;
    const std::int64_t span = static_cast<std::int64_t>(to) - from;
    const std::int64_t num = span * static_cast<std::int64_t>(index);
    const std::int64_t den = static_cast<std::int64_t>(count);
    const std::int64_t step = (num >= 0 ? num + den / 2 : num - den / 2) / den;
    return static_cast<std::int32_t>(from + step);
}

static_assert(FrameAngleWord(0, 360, 1, 4) == 90);
static_assert(FrameAngleWord(0, -3, 1, 2) == -2); // -1.5 rounds away from zero

} // namespace speklor
