// One filter instance: the frame size it was built for, the parameter values the
// host set, and the bad choice strings it has already reported. f0r_update only
// reads it, so a host may run updates on one instance at once (MLT does, one call per
// slice, when the filter's `threads` property is set).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frei0r/FilterParameters.h"

namespace speklor::frei0r {

class FilterInstance {
  public:
    // A frame the render core cannot address is refused here, with one line on
    // stderr; updates then copy the input through.
    FilterInstance(std::uint32_t width, std::uint32_t height);

    // `param` points at the frei0r value of parameter `index` (a double, or a char*
    // for the strings). An unknown choice keeps the previous one and is reported on
    // stderr once per instance and string.
    void set(int index, const void* param);
    void get(int index, void* param) const noexcept;

    void update(double time, const std::uint32_t* in, std::uint32_t* out) const noexcept;

  private:
    void setChoice(int index, const char* typed, std::int32_t& value);
    void copyThrough(const std::uint32_t* in, std::uint32_t* out) const noexcept;

    std::uint32_t width_;
    std::uint32_t height_;
    bool renders_;
    FilterValues values_;
    std::vector<std::string> reported_; // "<index>:<string>" of every bad string reported
};

} // namespace speklor::frei0r
