/*
 * Finds declared controls by position, counted from 1, changes their values and builds the records
 * to hand out. Each setter passes through one check of position and kind before it touches the
 * value union, so a wrong call throws HostError instead of writing through the wrong member.
 */
#include "standin/ControlSet.h"

#include <cstring>
#include <initializer_list>

#include "host/PopupText.h"
#include "standin/HostError.h"

namespace speklor::standin {

std::string DeclaredControl::name() const {
    // The length is bounded by the array, since a name that fills it has no terminating NUL.
    return std::string(def.name, strnlen(def.name, sizeof def.name));
}

std::vector<std::string> DeclaredControl::choices() const {
    std::vector<std::string> entries;
    if (def.kind != ParamKind::Popup)
        return entries;
    const std::int32_t count = PopupEntryCount(secondText);
    for (std::int32_t value = 1; value <= count; ++value)
        entries.emplace_back(PopupEntry(secondText, value));
    return entries;
}

DeclaredControl& ControlSet::at(std::int32_t position) {
    // Testing for less than 1 first keeps negative positions out of the unsigned cast. With three
    // controls, 1 to 3 pass, while 0 and 4 throw.
    if (position < 1 || static_cast<std::size_t>(position) > controls_.size())
        throw HostError("control " + std::to_string(position) + " was not declared");
    return controls_[static_cast<std::size_t>(position - 1)];
}

const DeclaredControl& ControlSet::at(std::int32_t position) const {
    return const_cast<ControlSet*>(this)->at(position);
}

// If several controls share an id, the lowest position is returned.
std::optional<std::int32_t> ControlSet::positionOf(std::int32_t id) const noexcept {
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].def.id == id)
            return static_cast<std::int32_t>(i + 1);
    return std::nullopt;
}

bool ControlSet::complete() const noexcept {
    // The list length counts one entry more than the controls held here: a length of 12 needs 11
    // controls. Requiring more than 1 keeps an empty set with length 1 from passing as complete.
    return listLength_ > 1 && controls_.size() + 1 == static_cast<std::size_t>(listLength_);
}

namespace {
DeclaredControl& OfKind(ControlSet& set, std::int32_t position,
                        std::initializer_list<ParamKind> kinds) {
    DeclaredControl& control = set.at(position);
    for (ParamKind kind : kinds)
        if (control.kind() == kind)
            return control;
    // No accepted kind matched; the message names only the first of them.
    throw HostError("control " + std::to_string(position) + " (" + control.name() +
                    ") is of kind " + std::to_string(static_cast<int>(control.kind())) + ", not " +
                    std::to_string(static_cast<int>(*kinds.begin())));
}
} // namespace

void ControlSet::setPopup(std::int32_t position, std::int32_t choice) {
    OfKind(*this, position, {ParamKind::Popup}).def.u.popup.value = choice;
}

void ControlSet::setSlider(std::int32_t position, std::int32_t value) {
    OfKind(*this, position, {ParamKind::IntSlider, ParamKind::FixedSlider}).def.u.slider.value =
        value;
}

void ControlSet::setFloatSlider(std::int32_t position, double value) {
    OfKind(*this, position, {ParamKind::FloatSlider}).def.u.floatSlider.value = value;
}

void ControlSet::setAngle(std::int32_t position, std::int32_t fixedDegrees) {
    OfKind(*this, position, {ParamKind::Angle}).def.u.angle.value = fixedDegrees;
}

void ControlSet::setCheckbox(std::int32_t position, std::int32_t word) {
    OfKind(*this, position, {ParamKind::Checkbox}).def.u.checkbox.value = word;
}

ParamDef ControlSet::handedRecord(std::int32_t position) const {
    const DeclaredControl& control = at(position);
    // The copy's text pointers for popups and checkboxes are aimed at this control's own
    // secondText, so they hold only while that string stays alive and unchanged.
    ParamDef def = control.def;
    if (def.kind == ParamKind::Popup)
        def.u.popup.choices = control.secondText.c_str();
    if (def.kind == ParamKind::Checkbox)
        def.u.checkbox.label = control.secondText.c_str();
    return def;
}

} // namespace speklor::standin
