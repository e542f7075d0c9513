#include "standin/ControlSet.h"

#include <cmath>
#include <cstring>

#include "effect/ParamIndex.h"
#include "standin/HostError.h"

namespace speklor::standin {

std::string DeclaredControl::name() const {
    return std::string(def.name, strnlen(def.name, sizeof def.name));
}

std::vector<std::string> DeclaredControl::choices() const {
    std::vector<std::string> entries;
    if (def.kind != ParamKind::Popup) return entries;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = secondText.find('|', start);
        entries.push_back(secondText.substr(start, bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return entries;
}

DeclaredControl& ControlSet::at(std::int32_t position) {
    if (position < 1 || static_cast<std::size_t>(position) > controls_.size())
        throw HostError("control " + std::to_string(position) + " was not declared");
    return controls_[static_cast<std::size_t>(position - 1)];
}

const DeclaredControl& ControlSet::at(std::int32_t position) const {
    return const_cast<ControlSet*>(this)->at(position);
}

bool ControlSet::complete() const noexcept { return controls_.size() == kParamCount - 1; }

namespace {
DeclaredControl& OfKind(ControlSet& set, std::int32_t position, ParamKind kind) {
    DeclaredControl& control = set.at(position);
    if (control.kind() != kind)
        throw HostError("control " + std::to_string(position) + " (" + control.name() + ") is of kind " +
                        std::to_string(static_cast<int>(control.kind())) + ", not " +
                        std::to_string(static_cast<int>(kind)));
    return control;
}
}

void ControlSet::setPopup(std::int32_t position, std::int32_t choice) {
    OfKind(*this, position, ParamKind::Popup).def.u.popup.value = choice;
}

void ControlSet::setNoise(std::int32_t choice) { setPopup(kParamNoise, choice); }
void ControlSet::setOriginalAlpha(std::int32_t choice) { setPopup(kParamOriginalAlpha, choice); }
void ControlSet::setOverflow(std::int32_t choice) { setPopup(kParamOverflow, choice); }

void ControlSet::setAmountPercent(double percent) {
    DeclaredControl& amount = at(kParamAmount);
    if (amount.kind() == ParamKind::FloatSlider) {
        amount.def.u.floatSlider.value = percent;
    } else if (amount.kind() == ParamKind::FixedSlider) {
        // 100 % is 1.0, 65536 in 16.16.
        const double fixed = std::nearbyint(percent / 100.0 * 65536.0);
        if (!(fixed >= -2147483648.0 && fixed <= 2147483647.0))
            throw HostError("amount " + std::to_string(percent) + " % does not fit a 16.16 value");
        amount.def.u.slider.value = static_cast<std::int32_t>(fixed);
    } else {
        throw HostError("control " + std::to_string(kParamAmount) + " is not a slider");
    }
}

void ControlSet::setAngle(std::int32_t fixedDegrees) {
    OfKind(*this, kParamSeedOrPhase, ParamKind::Angle).def.u.angle.value = fixedDegrees;
}

void ControlSet::setCycle(std::int32_t word) {
    OfKind(*this, kParamCycleNoise, ParamKind::Checkbox).def.u.checkbox.value = word;
}

void ControlSet::setRevolutions(std::int32_t revolutions) {
    OfKind(*this, kParamCycleRevolutions, ParamKind::IntSlider).def.u.slider.value = revolutions;
}

ParamDef ControlSet::handedRecord(std::int32_t position) const {
    const DeclaredControl& control = at(position);
    ParamDef def = control.def;
    if (def.kind == ParamKind::Popup) def.u.popup.choices = control.secondText.c_str();
    if (def.kind == ParamKind::Checkbox) def.u.checkbox.label = control.secondText.c_str();
    return def;
}

} // namespace speklor::standin
