#include "effect/SetupParameters.h"

#include <cstring>
#include <iterator>

#include "controltable/ControlTable.h"
#include "effect/BoundedCopy.h"
#include "effect/ModuleIdentity.h"
#include "effect/ParamIndex.h"
#include "effect/PopupChoices.h"
#include "effect/StringLookup.h"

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

    void name(StringId id) noexcept {
        CopyBounded(in_, def_.name, kParamNameSize, LookUpString(in_, id));
    }
    const char* text(StringId id) noexcept { return LookUpString(in_, id); }
    ErrorCode add() noexcept { return in_->addParam(in_->effectRef, kAppendParam, &def_); }

  private:
    InData* in_;
    ParamDef def_{};
};

// A whole-number slider's value and limits from its control, each turned into the
// slider's units by `convert`; the text buffers start empty.
template <typename Convert>
void FillSlider(SliderValue& s, const ControlSpec& control, Convert convert) {
    s.value = convert(control.defaultValue);
    s.textBuffer1[0] = '\0';
    s.textBuffer2[0] = '\0';
    s.validMin = convert(control.valid.low);
    s.validMax = convert(control.valid.high);
    s.sliderMin = convert(control.slider.low);
    s.sliderMax = convert(control.slider.high);
    s.defaultValue = convert(control.defaultValue);
}

void Popup(Declarer& d, std::int32_t id, StringId name, const ControlSpec& control,
           StringId choices) {
    ParamDef& def = d.def();
    def.id = id;
    def.kind = ParamKind::Popup;
    d.name(name);
    const std::int32_t value = WholeValue(control.defaultValue);
    def.u.popup.value = value;
    def.u.popup.choiceCount = PopupChoiceCount(control.choices);
    def.u.popup.defaultChoice = static_cast<std::int16_t>(value);
    def.u.popup.choices = d.text(choices);
}

void DeclareAmount(Declarer& d, bool legacy) {
    ParamDef& def = d.def();
    def.id = kParamAmount;
    d.name(StrAmountName);
    if (legacy) {
        def.kind = ParamKind::FixedSlider;
        SliderValue& s = def.u.slider;
        // The same limits as the current registration's, as fractions.
        const auto fixed = [](double percent) {
            return static_cast<std::int32_t>(percent / 100.0 * kParamFixedOne);
        };
        FillSlider(s, kAmountControl, fixed);
        s.precision = 1;
        s.displayFlags = 1;
    } else {
        def.kind = ParamKind::FloatSlider;
        FloatSliderValue& s = def.u.floatSlider;
        s.value = kAmountControl.defaultValue;
        s.validMin = static_cast<float>(kAmountControl.valid.low);
        s.validMax = static_cast<float>(kAmountControl.valid.high);
        s.sliderMin = static_cast<float>(kAmountControl.slider.low);
        s.sliderMax = static_cast<float>(kAmountControl.slider.high);
        s.defaultValue = static_cast<float>(kAmountControl.defaultValue);
        s.precision = 1;
        s.displayFlags = 1;
    }
}

void DeclareNoise(Declarer& d, bool) {
    d.def().flags = kParamFlagNotifyOnChange;
    Popup(d, kParamNoise, StrNoiseName, kNoiseControl, StrNoiseChoices);
}

void DeclareOriginalAlpha(Declarer& d, bool) {
    Popup(d, kParamOriginalAlpha, StrOriginalAlphaName, kOriginalAlphaControl,
          StrOriginalAlphaChoices);
}

void DeclareOverflow(Declarer& d, bool) {
    Popup(d, kParamOverflow, StrOverflowName, kOverflowControl, StrOverflowChoices);
}

void DeclareAngle(Declarer& d, bool) {
    ParamDef& def = d.def();
    def.id = kParamSeedOrPhase;
    def.kind = ParamKind::Angle;
    d.name(StrContextualControlName);
    def.u.angle.value = static_cast<std::int32_t>(kAngleControl.defaultValue * kParamFixedOne);
    def.u.angle.defaultValue = def.u.angle.value;
}

void DeclareGroupStart(Declarer& d, bool) {
    ParamDef& def = d.def();
    def.id = kParamAnimGroupStart;
    def.kind = ParamKind::GroupStart;
    def.flags = kParamFlagGroupStart;
    d.name(StrAnimGroupName);
}

void DeclareCycleNoise(Declarer& d, bool) {
    ParamDef& def = d.def();
    def.id = kParamCycleNoise;
    def.kind = ParamKind::Checkbox;
    def.flags = kParamFlagNotifyOnChange;
    d.name(StrCycleNoiseName);
    def.u.checkbox.value = WholeValue(kCycleNoiseControl.defaultValue);
    def.u.checkbox.defaultValue = def.u.checkbox.value;
    def.u.checkbox.label = d.text(StrCycleNoiseLabel);
}

// The flags stay as the checkbox left them.
void DeclareCycleRevolutions(Declarer& d, bool) {
    ParamDef& def = d.def();
    def.id = kParamCycleRevolutions;
    def.kind = ParamKind::IntSlider;
    d.name(StrCycleRevolutionsName);
    FillSlider(def.u.slider, kCycleRevolutionsControl, WholeValue);
}

// The name and flags stay as the slider left them.
void DeclareGroupEnd(Declarer& d, bool) {
    ParamDef& def = d.def();
    def.id = kParamAnimGroupEnd;
    def.kind = ParamKind::GroupEnd;
}

// What a declaration starts from: a cleared record, or whatever the declaration before
// it left there (flags, name, the rest of the value union), which the host receives
// with it and which is part of the registration as hosts have always seen it.
enum class Record { Cleared, CarriedOver };

struct Declaration {
    Record record;
    void (*declare)(Declarer&, bool legacy);
};

// In the order the host numbers the controls.
constexpr Declaration kDeclarations[] = {
    {Record::Cleared, DeclareNoise},
    {Record::Cleared, DeclareAmount},
    {Record::CarriedOver, DeclareOriginalAlpha},
    {Record::CarriedOver, DeclareOverflow},
    {Record::CarriedOver, DeclareAngle},
    {Record::CarriedOver, DeclareGroupStart},
    {Record::Cleared, DeclareCycleNoise},
    {Record::CarriedOver, DeclareCycleRevolutions},
    {Record::CarriedOver, DeclareGroupEnd},
};
static_assert(std::size(kDeclarations) + 1 == kParamCount,
              "the input layer and one declaration a control");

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
    for (const Declaration& declaration : kDeclarations) {
        if (declaration.record == Record::Cleared)
            d.clear();
        declaration.declare(d, legacy);
        if (const ErrorCode result = d.add(); result != kNoError)
            return result;
    }
    out->paramCount = kParamCount;
    return kNoError;
}

} // namespace speklor
