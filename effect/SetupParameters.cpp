#include "effect/SetupParameters.h"

#include <cstring>

#include "effect/BoundedCopy.h"
#include "effect/ModuleIdentity.h"
#include "effect/ParamIndex.h"
#include "effect/StringLookup.h"
#include "render/ControlValues.h"

namespace speklor {

namespace {

// The nine declarations share one record, cleared only where a declaration says so;
// what one leaves behind is part of what the host receives with the next.
class Declarer {
public:
    explicit Declarer(InData* in) noexcept : in_(in) {}

    ParamDef& clear() noexcept {
        std::memset(&def_, 0, sizeof def_);
        return def_;
    }
    ParamDef& def() noexcept { return def_; }

    void name(StringId id) noexcept { CopyBounded(in_, def_.name, kParamNameSize, LookUpString(in_, id)); }
    const char* text(StringId id) noexcept { return LookUpString(in_, id); }
    ErrorCode add() noexcept { return in_->addParam(in_->effectRef, kAppendParam, &def_); }

private:
    InData* in_;
    ParamDef def_{};
};

void Popup(Declarer& d, std::int32_t id, StringId name, std::int32_t value, std::int16_t count, StringId choices) {
    ParamDef& def = d.def();
    def.id = id;
    def.kind = ParamKind::Popup;
    d.name(name);
    def.u.popup.value = value;
    def.u.popup.choiceCount = count;
    def.u.popup.defaultChoice = static_cast<std::int16_t>(value);
    def.u.popup.choices = d.text(choices);
}

void Amount(Declarer& d, bool legacy) {
    ParamDef& def = d.def();
    def.id = kParamAmount;
    d.name(StrAmountName);
    if (legacy) {
        def.kind = ParamKind::FixedSlider;
        SliderValue& s = def.u.slider;
        s.value = 0;
        s.textBuffer1[0] = '\0';
        s.textBuffer2[0] = '\0';
        s.validMin = 0;
        // The same limits as the current registration's, as fractions.
        s.validMax = static_cast<std::int32_t>(kAmountValidMaxPercent / 100.0 * kParamFixedOne);
        s.sliderMin = 0;
        s.sliderMax = static_cast<std::int32_t>(kAmountSliderMaxPercent / 100.0 * kParamFixedOne);
        s.defaultValue = 0;
        s.precision = 1;
        s.displayFlags = 1;
    } else {
        def.kind = ParamKind::FloatSlider;
        FloatSliderValue& s = def.u.floatSlider;
        s.value = 0.0;
        s.validMin = 0.0f;
        s.validMax = static_cast<float>(kAmountValidMaxPercent);
        s.sliderMin = 0.0f;
        s.sliderMax = static_cast<float>(kAmountSliderMaxPercent);
        s.defaultValue = 0.0f;
        s.precision = 1;
        s.displayFlags = 1;
    }
}

} // namespace

ErrorCode SetupParameters(InData* in, OutData* out, bool legacy) noexcept {
    // Without a global block there is no table to name the controls from. Declaring
    // nameless controls, or answering 0, would hide the failure.
    if (GlobalBlock(in->globalData) == nullptr) {
        out->outFlags |= kOutFlagShowMessage;
        CopyBounded(in, out->message, kMessageCapacity, kNotInitializedText);
        return kSuiteFailure;
    }

    Declarer d(in);
    ErrorCode result = kNoError;

    d.clear().flags = kParamFlagNotifyOnChange;
    Popup(d, kParamNoise, StrNoiseName, kDefaultNoiseType, ChoiceCount(kNoiseChoiceTexts), StrNoiseChoices);
    if ((result = d.add()) != kNoError) return result;

    d.clear();
    Amount(d, legacy);
    if ((result = d.add()) != kNoError) return result;

    Popup(d, kParamOriginalAlpha, StrOriginalAlphaName, kDefaultAlphaMode, ChoiceCount(kOriginalAlphaChoiceTexts),
          StrOriginalAlphaChoices);
    if ((result = d.add()) != kNoError) return result;

    Popup(d, kParamOverflow, StrOverflowName, kDefaultOverflowMode, ChoiceCount(kOverflowChoiceTexts),
          StrOverflowChoices);
    if ((result = d.add()) != kNoError) return result;

    {
        ParamDef& def = d.def();
        def.id = kParamSeedOrPhase;
        def.kind = ParamKind::Angle;
        d.name(StrContextualControlName);
        def.u.angle.value = 0;
        def.u.angle.defaultValue = 0;
        if ((result = d.add()) != kNoError) return result;
    }
    {
        ParamDef& def = d.def();
        def.id = kParamAnimGroupStart;
        def.kind = ParamKind::GroupStart;
        def.flags = kParamFlagGroupStart;
        d.name(StrAnimGroupName);
        if ((result = d.add()) != kNoError) return result;
    }
    {
        ParamDef& def = d.clear();
        def.id = kParamCycleNoise;
        def.kind = ParamKind::Checkbox;
        def.flags = kParamFlagNotifyOnChange;
        d.name(StrCycleNoiseName);
        def.u.checkbox.value = 0;
        def.u.checkbox.defaultValue = 0;
        def.u.checkbox.label = d.text(StrCycleNoiseLabel);
        if ((result = d.add()) != kNoError) return result;
    }
    {
        // flags stays as the checkbox left it.
        ParamDef& def = d.def();
        def.id = kParamCycleRevolutions;
        def.kind = ParamKind::IntSlider;
        d.name(StrCycleRevolutionsName);
        SliderValue& s = def.u.slider;
        s.value = 1;
        s.textBuffer1[0] = '\0';
        s.textBuffer2[0] = '\0';
        s.validMin = kMinRevolutions;
        s.validMax = kMaxRevolutions;
        s.sliderMin = 1;
        s.sliderMax = 30;
        s.defaultValue = 1;
        if ((result = d.add()) != kNoError) return result;
    }
    {
        // Name and flags stay as the slider left them.
        ParamDef& def = d.def();
        def.id = kParamAnimGroupEnd;
        def.kind = ParamKind::GroupEnd;
        if ((result = d.add()) != kNoError) return result;
    }

    out->paramCount = kParamCount;
    return kNoError;
}

} // namespace speklor
