#include "frei0r/RejectedChoices.h"

namespace speklor::frei0r {

namespace {

// 64-bit FNV-1a over the index and the bytes: two different strings share a digest
// with a chance of about 2^-64, and then one of them goes unreported, nothing worse.
std::uint64_t Digest(int index, std::string_view text) noexcept {
    std::uint64_t hash = 0xCBF29CE484222325u;
    const auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 0x100000001B3u;
    };
    for (int shift = 0; shift < 32; shift += 8)
        mix(static_cast<unsigned char>(static_cast<unsigned>(index) >> shift));
    for (char c : text)
        mix(static_cast<unsigned char>(c));
    return hash;
}

} // namespace

bool RejectedChoices::firstReport(int index, std::string_view text) noexcept {
    const std::uint64_t digest = Digest(index, text);
    for (std::size_t i = 0; i < size_; ++i) {
        if (digests_[i] == digest)
            return false;
    }
    digests_[next_] = digest;
    next_ = (next_ + 1) % kKept;
    if (size_ < kKept)
        ++size_;
    return true;
}

} // namespace speklor::frei0r
