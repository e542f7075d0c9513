#include "ofx/Parameters.h"

#include <limits>
#include <new>

#include "controls/AngleDegrees.h"
#include "ofx/ChoiceOptions.h"
#include "ofx/PropertyAccess.h"
#include "render/ControlValues.h"

namespace speklor::ofx {

static_assert(kAngleWordsPerDegree == kFixedOne);

namespace {

// The smallest and largest angle the word holds, in degrees.
constexpr double kMinDegrees = std::numeric_limits<std::int32_t>::min() / kAngleWordsPerDegree;
constexpr double kMaxDegrees = std::numeric_limits<std::int32_t>::max() / kAngleWordsPerDegree;

const char* ChoiceTexts(int slot) noexcept {
    switch (slot) {
    case kNoiseSlot:
        return kNoiseChoiceTexts;
    case kOriginalAlphaSlot:
        return kOriginalAlphaChoiceTexts;
    default:
        return kOverflowChoiceTexts;
    }
}

std::int32_t DefaultChoice(int slot) noexcept {
    switch (slot) {
    case kNoiseSlot:
        return kDefaultNoiseType;
    case kOriginalAlphaSlot:
        return kDefaultAlphaMode;
    default:
        return kDefaultOverflowMode;
    }
}

OfxStatus Define(const Suites& s, OfxParamSetHandle params, const char* type, int slot,
                 OfxPropertySetHandle& props) noexcept {
    props = nullptr;
    const OfxStatus status = s.parameter->paramDefine(params, type, kParamNames[slot], &props);
    if (status != kOfxStatOK)
        return status;
    if (props == nullptr)
        return kOfxStatErrBadHandle;
    const PropertyAccess p(*s.property, props);
    p.setString(kOfxPropLabel, kParamNames[slot]);
    p.setString(kOfxParamPropScriptName, kParamNames[slot]);
    p.setInt(kOfxParamPropAnimates, 1);
    return kOfxStatOK;
}

OfxStatus DefineChoice(const Suites& s, OfxParamSetHandle params, int slot) {
    OfxPropertySetHandle props = nullptr;
    if (const OfxStatus status = Define(s, params, kOfxParamTypeChoice, slot, props);
        status != kOfxStatOK)
        return status;
    const PropertyAccess p(*s.property, props);
    const std::vector<ChoiceOption> options = ChoiceOptions(ChoiceTexts(slot));
    for (std::size_t i = 0; i < options.size(); ++i)
        p.setString(kOfxParamPropChoiceOption, options[i].text.c_str(), static_cast<int>(i));
    return p.setInt(kOfxParamPropDefault, OptionOfValue(ChoiceTexts(slot), DefaultChoice(slot)));
}

std::int32_t ChoiceValue(int slot, int index) {
    const std::int32_t value = ValueOfOption(ChoiceTexts(slot), index);
    return value != 0 ? value : DefaultChoice(slot);
}

} // namespace

OfxStatus DescribeParameters(const Suites& s, OfxParamSetHandle params) noexcept {
    try {
        OfxPropertySetHandle props = nullptr;
        OfxStatus status = DefineChoice(s, params, kNoiseSlot);
        if (status != kOfxStatOK)
            return status;

        if ((status = Define(s, params, kOfxParamTypeDouble, kAmountSlot, props)) != kOfxStatOK)
            return status;
        {
            const PropertyAccess p(*s.property, props);
            p.setString(kOfxParamPropDoubleType, kOfxParamDoubleTypePlain);
            p.setDouble(kOfxParamPropDefault, 0.0); // the module's default: no noise
            p.setDouble(kOfxParamPropMin, 0.0);
            p.setDouble(kOfxParamPropMax, kAmountValidMaxPercent);
            p.setDouble(kOfxParamPropDisplayMin, 0.0);
            p.setDouble(kOfxParamPropDisplayMax, kAmountSliderMaxPercent);
            p.setString(kOfxParamPropHint, "strength in percent");
        }

        if ((status = DefineChoice(s, params, kOriginalAlphaSlot)) != kOfxStatOK)
            return status;
        if ((status = DefineChoice(s, params, kOverflowSlot)) != kOfxStatOK)
            return status;

        if ((status = Define(s, params, kOfxParamTypeDouble, kAngleSlot, props)) != kOfxStatOK)
            return status;
        {
            const PropertyAccess p(*s.property, props);
            p.setString(kOfxParamPropDoubleType, kOfxParamDoubleTypeAngle);
            p.setDouble(kOfxParamPropDefault, 0.0);
            p.setDouble(kOfxParamPropMin, kMinDegrees);
            p.setDouble(kOfxParamPropMax, kMaxDegrees);
            p.setDouble(kOfxParamPropDisplayMin, 0.0);
            p.setDouble(kOfxParamPropDisplayMax, 360.0);
            p.setString(kOfxParamPropHint,
                        "degrees: the Random Seed of the random types, the Noise Phase of the "
                        "animated ones; "
                        "keyframe it from 0 to 360 with Cycle Noise on for a loop");
        }

        if ((status = Define(s, params, kOfxParamTypeBoolean, kCycleNoiseSlot, props)) !=
            kOfxStatOK)
            return status;
        PropertyAccess(*s.property, props).setInt(kOfxParamPropDefault, 0);

        if ((status = Define(s, params, kOfxParamTypeInteger, kRevolutionsSlot, props)) !=
            kOfxStatOK)
            return status;
        {
            const PropertyAccess p(*s.property, props);
            p.setInt(kOfxParamPropDefault, kMinRevolutions);
            p.setInt(kOfxParamPropMin, kMinRevolutions);
            p.setInt(kOfxParamPropMax, kMaxRevolutions);
            p.setInt(kOfxParamPropDisplayMin, kMinRevolutions);
            p.setInt(kOfxParamPropDisplayMax, kMaxRevolutions);
            p.setString(kOfxParamPropHint, "whole turns of the Angle in one cycle of the noise");
        }
        return kOfxStatOK;
    } catch (const std::bad_alloc&) {
        return kOfxStatErrMemory;
    }
}

OfxStatus FetchParamHandles(const Suites& s, OfxParamSetHandle params,
                            ParamHandles& handles) noexcept {
    for (int slot = 0; slot < kParamSlotCount; ++slot) {
        handles.at[slot] = nullptr;
        const OfxStatus status =
            s.parameter->paramGetHandle(params, kParamNames[slot], &handles.at[slot], nullptr);
        if (status != kOfxStatOK)
            return status;
        if (handles.at[slot] == nullptr)
            return kOfxStatErrBadHandle;
    }
    return kOfxStatOK;
}

bool ValuesAt(const Suites& s, const ParamHandles& h, OfxTime time, ParamValues& v) noexcept {
    const auto get = s.parameter->paramGetValueAtTime;
    return get(h.at[kNoiseSlot], time, &v.noise) == kOfxStatOK &&
           get(h.at[kAmountSlot], time, &v.amountPercent) == kOfxStatOK &&
           get(h.at[kOriginalAlphaSlot], time, &v.originalAlpha) == kOfxStatOK &&
           get(h.at[kOverflowSlot], time, &v.overflow) == kOfxStatOK &&
           get(h.at[kAngleSlot], time, &v.angleDegrees) == kOfxStatOK &&
           get(h.at[kCycleNoiseSlot], time, &v.cycleNoise) == kOfxStatOK &&
           get(h.at[kRevolutionsSlot], time, &v.revolutions) == kOfxStatOK;
}

NoiseControls ControlsFrom(const ParamValues& v) noexcept {
    NoiseControls c{};
    // The option lists are a few short strings; a host too short of memory for them
    // has failed long before.
    try {
        c.noiseType = ChoiceValue(kNoiseSlot, v.noise);
        c.alphaMode = ChoiceValue(kOriginalAlphaSlot, v.originalAlpha);
        c.overflowMode = ChoiceValue(kOverflowSlot, v.overflow);
    } catch (...) {
        c.noiseType = kDefaultNoiseType;
        c.alphaMode = kDefaultAlphaMode;
        c.overflowMode = kDefaultOverflowMode;
    }
    const double percent = !(v.amountPercent > 0.0)                   ? 0.0
                           : v.amountPercent < kAmountValidMaxPercent ? v.amountPercent
                                                                      : kAmountValidMaxPercent;
    c.amount = CurrentAmount(percent);
    if (const std::optional<std::int32_t> word = AngleWordFromDegrees(v.angleDegrees)) {
        c.angle = *word;
    } else {
        c.angle = v.angleDegrees > 0.0   ? std::numeric_limits<std::int32_t>::max()
                  : v.angleDegrees < 0.0 ? std::numeric_limits<std::int32_t>::min()
                                         : 0;
    }
    c.cycle = v.cycleNoise != 0;
    c.revolutions = v.revolutions < kMinRevolutions   ? kMinRevolutions
                    : v.revolutions > kMaxRevolutions ? kMaxRevolutions
                                                      : v.revolutions;
    return c;
}

} // namespace speklor::ofx
