// Partial loads and stores for a set without masked memory operations (SSE2, NEON):
// through a buffer of a vector's words, so that no byte past the first `count` lanes
// is read or written. A set's operations type takes them by deriving from this with
// itself; the calls reach its own Load and Store once the type is complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace speklor::simd {

template <class V> struct BufferedPartials {
    static auto LoadPartial(const void* p, int count) {
        std::uint32_t words[V::kLanes] = {};
        std::memcpy(words, p, static_cast<std::size_t>(count) * sizeof words[0]);
        return V::Load(words);
    }
    template <class Int> static void StorePartial(void* p, Int v, int count) {
        std::uint32_t words[V::kLanes];
        V::Store(words, v);
        std::memcpy(p, words, static_cast<std::size_t>(count) * sizeof words[0]);
    }
};

} // namespace speklor::simd
