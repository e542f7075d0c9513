// The choice strings an instance has lately reported as unknown, so that a host that
// sets the same bad string before every frame (MLT does) gets one line, not one per
// frame. Only a digest of the last few is kept: a host may send any number of
// strings of any length, and memory and time per string stay the same.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace speklor::frei0r {

class RejectedChoices {
  public:
    // More than an instance has string parameters, so that a bad value in each of
    // them, set again and again, is reported once.
    static constexpr std::size_t kKept = 16;

    // True when `text` for parameter `index` is not among the last kKept strings
    // recorded, which it then joins (in place of the oldest).
    bool firstReport(int index, std::string_view text) noexcept;

    // How many strings are remembered: at most kKept.
    std::size_t size() const noexcept { return size_; }

  private:
    std::array<std::uint64_t, kKept> digests_{};
    std::size_t size_ = 0;
    std::size_t next_ = 0; // where the next string is recorded
};

} // namespace speklor::frei0r
