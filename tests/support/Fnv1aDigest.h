// FNV-1a, 64 bits, over rendered bytes: the digests that builds on different machines
// print and diff.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace speklor::test {

class Fnv1aDigest {
  public:
    void add(const void* data, std::size_t count) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t n = 0; n < count; ++n) {
            hash_ ^= bytes[n];
            hash_ *= 0x100000001B3u;
        }
    }
    unsigned long long value() const { return hash_; }
    // Sixteen lower-case hex digits.
    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", value());
        return text;
    }

  private:
    std::uint64_t hash_ = 0xCBF29CE484222325u;
};

} // namespace speklor::test
