// The controls an effect instance declared, as a host keeps them: each declaration
// with its current value, name and UI flags, and the host's own copy of its choice or
// label text. A copy can be changed and rendered with on its own, so frames with
// different values can render at once.
//
// The host knows a control only by what the module declared: its position (the
// order of the addParam calls, after the input layer at position 0), its id and its
// kind. It reads no module header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/Records.h"

namespace speklor::standin {

struct DeclaredControl {
    ParamDef def{};         // as declared, then changed by values and updateParamUi
    std::string secondText; // a popup's choices or a checkbox's label; empty otherwise

    std::string name() const; // up to the NUL within the field
    ParamKind kind() const noexcept { return def.kind; }
    std::vector<std::string> choices() const; // a popup's entries, dividers included
};

class ControlSet {
  public:
    // The controls in position order: element 0 is position 1.
    std::vector<DeclaredControl>& controls() noexcept { return controls_; }
    const std::vector<DeclaredControl>& controls() const noexcept { return controls_; }
    // Position 1.. of the declared controls; throws HostError when it was not declared.
    DeclaredControl& at(std::int32_t position);
    const DeclaredControl& at(std::int32_t position) const;
    // The position of the control declared with `id`, if one was.
    std::optional<std::int32_t> positionOf(std::int32_t id) const noexcept;

    // The length of the parameter list, input layer included, as the module reported
    // it at the end of a successful parameter set-up (OutData.paramCount); 0 before.
    std::int32_t listLength() const noexcept { return listLength_; }
    void setListLength(std::int32_t length) noexcept { listLength_ = length; }
    // Parameter set-up succeeded and declared a control for every position it reported.
    bool complete() const noexcept;

    // Values, checked against the declared kind; HostError on a mismatch.
    void setPopup(std::int32_t position, std::int32_t choice); // from 1
    void setSlider(std::int32_t position,
                   std::int32_t value); // IntSlider, or 16.16 on a FixedSlider
    void setFloatSlider(std::int32_t position, double value);
    void setAngle(std::int32_t position, std::int32_t fixedDegrees); // 16.16 degrees
    void setCheckbox(std::int32_t position, std::int32_t word);      // the whole value word

    // The parameter record at `position` as a host hands it with a command: the kept
    // declaration, its text pointer aimed at the host's own copy.
    ParamDef handedRecord(std::int32_t position) const;

  private:
    std::vector<DeclaredControl> controls_;
    std::int32_t listLength_ = 0;
};

} // namespace speklor::standin
