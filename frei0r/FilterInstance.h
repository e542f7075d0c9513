// One filter instance: the frame size it was built for, the parameter values the
// host set, and the bad choice strings it has lately reported. f0r_update only
// reads it, so a host may run updates on one instance at once.
//
// What the hosts do with it, as measured (ffmpeg 5.1, MLT 7.12, GStreamer 1.22) and
// pinned by tests/frei0r/{Ffmpeg,Melt,Gstreamer}Test.cpp:
// - time: ffmpeg hands milliseconds, MLT and GStreamer seconds; Speed is per unit.
// - rows: frei0r has no stride; ffmpeg pads rows to 64 bytes, so only widths that
//   are a multiple of 16 reach us tight. MLT and GStreamer hand every width tight.
// - MLT calls f0r_update several times per frame and sets every parameter before
//   each call, so a bad string is reported once per instance, not per call (as long
//   as it is among the last RejectedChoices::kKept bad strings).
// - MLT with the filter's `threads` property builds the instance one slice high and
//   updates it once per slice, concurrently, each slice as a whole frame.
// - GStreamer builds 640x480 instances at registration to read the defaults, and
//   offers the doubles with the range 0 to 1 only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frei0r/FilterParameters.h"
#include "frei0r/RejectedChoices.h"

namespace speklor::frei0r {

class FilterInstance {
  public:
    // A frame the render core cannot address is refused here, with one line on
    // stderr; updates then copy the input through.
    FilterInstance(std::uint32_t width, std::uint32_t height);

    // `param` points at the frei0r value of parameter `index` (a double, or a char*
    // for the strings). An unknown choice keeps the previous one and is reported on
    // stderr in one line, with at most kShownCharacters of it, escaped; once per
    // instance and string while it is among the last few reported.
    void set(int index, const void* param);
    void get(int index, void* param) const noexcept;

    void update(double time, const std::uint32_t* in, std::uint32_t* out) const noexcept;

    const RejectedChoices& rejected() const noexcept { return rejected_; }

    static constexpr std::size_t kShownCharacters = 40;

  private:
    void setChoice(int index, const char* typed, std::int32_t& value);
    void copyThrough(const std::uint32_t* in, std::uint32_t* out) const noexcept;

    std::uint32_t width_;
    std::uint32_t height_;
    bool renders_;
    FilterValues values_;
    RejectedChoices rejected_;
};

} // namespace speklor::frei0r
