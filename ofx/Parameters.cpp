/*
 * Declares the module's controls as OpenFX parameters and turns their values back into the
 * module's own. Names, ranges, defaults and choices come from the control table, indexed by slot.
 * DescribeParameters defines the parameters; FetchParamHandles later finds them again by the same
 * names; ValuesAt reads them at one time, and ControlsFrom and PremultipliedColourFrom convert
 * what was read. Choices cross this border as option indices from 0 on the host's side and as the
 * table's values on the module's side.
 */
#include "ofx/Parameters.h"

#include <limits>
#include <new>

#include "controls/AngleDegrees.h"
#include "ofx/PropertyAccess.h"

namespace speklor::ofx {

// ControlsFrom stores angle words in a 16.16 field, so degrees must be scaled by the same unit as
// other fixed-point values.
static_assert(kAngleWordsPerDegree == kFixedOne);

namespace {

// One turn, the angle's slider: the valid range spans every 16.16 word.
constexpr double kTurnDegrees = 360.0;

// The index is not checked: `slot` must lie from 0 up to, but not including, kParamSlotCount.
const ControlSpec& Control(int slot) noexcept {
    return *kParamControls[slot];
}

// This is the module's value, not an option index; it goes through OptionOf before the host sees
// it.
std::int32_t DefaultChoice(int slot) noexcept {
    return WholeValue(Control(slot).defaultValue);
}

// The option index of the module's choice `value`, or -1.
int OptionOf(int slot, std::int32_t value) noexcept {
    // A search, not `value - 1`, because values may skip a divider. With values 1, 2 and 4, value
    // 4 is option 2 and value 3 gives -1.
    const std::span<const Choice> choices = Control(slot).choices;
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].value == value)
            return static_cast<int>(i);
    return -1;
}

// The module's value of option `index`; the default for an index past the options.
std::int32_t ValueOfOption(int slot, int index) noexcept {
    // A negative index also gets the default, so the result is a usable choice whatever the host
    // returns.
    const std::span<const Choice> choices = Control(slot).choices;
    return index >= 0 && static_cast<std::size_t>(index) < choices.size() ? choices[index].value
                                                                          : DefaultChoice(slot);
}

// The bounds are cast to T, so for an integer T they must be whole and fit it. NaN fails both
// comparisons and comes back unchanged; callers with doubles must deal with it first.
template <class T> T Clamped(T value, double low, double high) noexcept {
    return value < static_cast<T>(low)    ? static_cast<T>(low)
           : value > static_cast<T>(high) ? static_cast<T>(high)
                                          : value;
}

// `props` is usable only when this returns kOfxStatOK. The name given here is the key
// FetchParamHandles looks up, so both must take it from ParamName.
OfxStatus Define(const Suites& s, OfxParamSetHandle params, const char* type, int slot,
                 OfxPropertySetHandle& props) noexcept {
    props = nullptr;
    const OfxStatus status = s.parameter->paramDefine(params, type, ParamName(slot), &props);
    if (status != kOfxStatOK)
        return status;
    if (props == nullptr)
        return kOfxStatErrBadHandle;
    const PropertyAccess p(*s.property, props);
    p.setString(kOfxPropLabel, ParamLabel(slot));
    p.setString(kOfxParamPropScriptName, ParamName(slot));
    // The table's help texts are literals, so each ends in a NUL.
    p.setString(kOfxParamPropHint, Control(slot).help.data());
    p.setInt(kOfxParamPropAnimates, 1);
    return kOfxStatOK;
}

OfxStatus DefineChoice(const Suites& s, OfxParamSetHandle params, int slot) noexcept {
    OfxPropertySetHandle props = nullptr;
    if (const OfxStatus status = Define(s, params, kOfxParamTypeChoice, slot, props);
        status != kOfxStatOK)
        return status;
    const PropertyAccess p(*s.property, props);
    // Option texts are literals of the table, so each ends in a NUL.
    const std::span<const Choice> choices = Control(slot).choices;
    // Options are written in table order, so the host's index i is choices[i]; OptionOf and
    // ValueOfOption both rely on that.
    for (std::size_t i = 0; i < choices.size(); ++i)
        p.setString(kOfxParamPropChoiceOption, choices[i].text.data(), static_cast<int>(i));
    // The table's default must be among its choices, or OptionOf yields -1, which is no option.
    return p.setInt(kOfxParamPropDefault, OptionOf(slot, DefaultChoice(slot)));
}

// A double parameter's kind, its default and valid range from its control, and the
// range its slider shows.
void SetDouble(const PropertyAccess& p, const char* doubleType, const ControlSpec& control,
               double displayMin, double displayMax) noexcept {
    p.setString(kOfxParamPropDoubleType, doubleType);
    p.setDouble(kOfxParamPropDefault, control.defaultValue);
    p.setDouble(kOfxParamPropMin, control.valid.low);
    p.setDouble(kOfxParamPropMax, control.valid.high);
    p.setDouble(kOfxParamPropDisplayMin, displayMin);
    p.setDouble(kOfxParamPropDisplayMax, displayMax);
}

} // namespace

// Stops at the first failure, leaving the earlier parameters defined. The types chosen here must
// agree with the ParamValues fields that ValuesAt fills: int for choices, the boolean and the
// integer, double for the amount and angle.
OfxStatus DescribeParameters(const Suites& s, OfxParamSetHandle params) noexcept {
    OfxPropertySetHandle props = nullptr;
    OfxStatus status = DefineChoice(s, params, kNoiseSlot);
    if (status != kOfxStatOK)
        return status;

    if ((status = Define(s, params, kOfxParamTypeDouble, kAmountSlot, props)) != kOfxStatOK)
        return status;
    {
        const ControlSpec& amount = Control(kAmountSlot);
        SetDouble(PropertyAccess(*s.property, props), kOfxParamDoubleTypePlain, amount,
                  amount.slider.low, amount.slider.high);
    }

    if ((status = DefineChoice(s, params, kOriginalAlphaSlot)) != kOfxStatOK)
        return status;
    if ((status = DefineChoice(s, params, kOverflowSlot)) != kOfxStatOK)
        return status;

    if ((status = Define(s, params, kOfxParamTypeDouble, kAngleSlot, props)) != kOfxStatOK)
        return status;
    SetDouble(PropertyAccess(*s.property, props), kOfxParamDoubleTypeAngle, Control(kAngleSlot),
              0.0, kTurnDegrees);

    if ((status = Define(s, params, kOfxParamTypeBoolean, kCycleNoiseSlot, props)) != kOfxStatOK)
        return status;
    PropertyAccess(*s.property, props)
        .setInt(kOfxParamPropDefault, WholeValue(Control(kCycleNoiseSlot).defaultValue));

    if ((status = Define(s, params, kOfxParamTypeInteger, kRevolutionsSlot, props)) != kOfxStatOK)
        return status;
    {
        const ControlSpec& revolutions = Control(kRevolutionsSlot);
        const PropertyAccess p(*s.property, props);
        p.setInt(kOfxParamPropDefault, WholeValue(revolutions.defaultValue));
        p.setInt(kOfxParamPropMin, WholeValue(revolutions.valid.low));
        p.setInt(kOfxParamPropMax, WholeValue(revolutions.valid.high));
        p.setInt(kOfxParamPropDisplayMin, WholeValue(revolutions.slider.low));
        p.setInt(kOfxParamPropDisplayMax, WholeValue(revolutions.slider.high));
    }

    return DefineChoice(s, params, kPremultipliedColourSlot);
}

OfxStatus FetchParamHandles(const Suites& s, OfxParamSetHandle params,
                            ParamHandles& handles) noexcept {
    for (int slot = 0; slot < kParamSlotCount; ++slot) {
        // Cleared first, so that a host reporting success without writing a handle is caught
        // below.
        handles.at[slot] = nullptr;
        const OfxStatus status =
            s.parameter->paramGetHandle(params, ParamName(slot), &handles.at[slot], nullptr);
        if (status != kOfxStatOK)
            return status;
        if (handles.at[slot] == nullptr)
            return kOfxStatErrBadHandle;
    }
    return kOfxStatOK;
}

// paramGetValueAtTime is variadic, so the compiler does not check the pointers: a field of the
// wrong type would be overwritten wrongly without a warning. The chain ends at the first failure,
// leaving `v` partly filled; use it only when this returns true.
bool ValuesAt(const Suites& s, const ParamHandles& h, OfxTime time, ParamValues& v) noexcept {
    const auto get = s.parameter->paramGetValueAtTime;
    return get(h.at[kNoiseSlot], time, &v.noise) == kOfxStatOK &&
           get(h.at[kAmountSlot], time, &v.amountPercent) == kOfxStatOK &&
           get(h.at[kOriginalAlphaSlot], time, &v.originalAlpha) == kOfxStatOK &&
           get(h.at[kOverflowSlot], time, &v.overflow) == kOfxStatOK &&
           get(h.at[kAngleSlot], time, &v.angleDegrees) == kOfxStatOK &&
           get(h.at[kCycleNoiseSlot], time, &v.cycleNoise) == kOfxStatOK &&
           get(h.at[kRevolutionsSlot], time, &v.revolutions) == kOfxStatOK &&
           get(h.at[kPremultipliedColourSlot], time, &v.premultipliedColour) == kOfxStatOK;
}

NoiseControls ControlsFrom(const ParamValues& v) noexcept {
    NoiseControls c{};
    c.noiseType = ValueOfOption(kNoiseSlot, v.noise);
    c.alphaMode = ValueOfOption(kOriginalAlphaSlot, v.originalAlpha);
    c.overflowMode = ValueOfOption(kOverflowSlot, v.overflow);
    // The comparison with the low bound comes first because it is false for NaN, which Clamped
    // would let through. With a range of 0 to 100, 150 gives 100, while -5 and NaN give 0.
    const ValueRange amount = Control(kAmountSlot).valid;
    c.amount = CurrentAmount(v.amountPercent > amount.low
                                 ? Clamped(v.amountPercent, amount.low, amount.high)
                                 : amount.low); // NaN too
    // 90 degrees is the word 90 * 65536 = 5898240. Where no word is returned, the angle goes to
    // the end of the range on its own side, and NaN, being neither above nor below 0, becomes 0.
    if (const std::optional<std::int32_t> word = AngleWordFromDegrees(v.angleDegrees)) {
        c.angle = *word;
    } else {
        c.angle = v.angleDegrees > 0.0   ? std::numeric_limits<std::int32_t>::max()
                  : v.angleDegrees < 0.0 ? std::numeric_limits<std::int32_t>::min()
                                         : 0;
    }
    c.cycle = v.cycleNoise != 0;
    const ValueRange revolutions = Control(kRevolutionsSlot).valid;
    c.revolutions = Clamped(v.revolutions, revolutions.low, revolutions.high);
    return c;
}

// The cast needs the enumerators to equal the values in the table's choice list; change the two
// together.
PremultipliedColourMode PremultipliedColourFrom(const ParamValues& v) noexcept {
    return static_cast<PremultipliedColourMode>(
        ValueOfOption(kPremultipliedColourSlot, v.premultipliedColour));
}

} // namespace speklor::ofx
