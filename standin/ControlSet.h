// The nine controls an effect instance declared, as a host keeps them: each
// declaration with its current value, name and UI flags, and the host's own copy of
// its choice or label text. A copy can be changed and rendered with on its own, so
// frames with different values can render at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Records.h"

namespace speklor::standin {

struct DeclaredControl {
    ParamDef def{};          // as declared, then changed by values and updateParamUi
    std::string secondText;  // a popup's choices or a checkbox's label; empty otherwise

    std::string name() const;                  // up to the NUL within the field
    ParamKind kind() const noexcept { return def.kind; }
    std::vector<std::string> choices() const;  // a popup's entries, dividers included
};

class ControlSet {
public:
    // The controls in position order: element 0 is position 1.
    std::vector<DeclaredControl>& controls() noexcept { return controls_; }
    const std::vector<DeclaredControl>& controls() const noexcept { return controls_; }
    // Position 1..9; throws HostError when it was not declared.
    DeclaredControl& at(std::int32_t position);
    const DeclaredControl& at(std::int32_t position) const;
    bool complete() const noexcept;  // all nine declared

    // Values, checked against the declared kind; HostError on a mismatch.
    void setNoise(std::int32_t choice);
    // Amount in percent: 16.16 on a fixed-point slider, a double on a float slider.
    void setAmountPercent(double percent);
    void setOriginalAlpha(std::int32_t choice);
    void setOverflow(std::int32_t choice);
    void setAngle(std::int32_t fixedDegrees);  // 16.16 degrees
    void setCycle(std::int32_t word);          // the checkbox's whole value word
    void setRevolutions(std::int32_t revolutions);

    // The parameter record at `position` as a host hands it with a command: the kept
    // declaration, its text pointer aimed at the host's own copy.
    ParamDef handedRecord(std::int32_t position) const;

private:
    void setPopup(std::int32_t position, std::int32_t choice);

    std::vector<DeclaredControl> controls_;
};

} // namespace speklor::standin
