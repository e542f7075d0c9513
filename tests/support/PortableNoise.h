// Test input that is the same bytes on every machine and compiler: no library
// generator, whose sequence is its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace speklor::test {

inline std::vector<std::uint8_t> PortableNoise(std::size_t count, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(count);
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::uint8_t& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

} // namespace speklor::test
