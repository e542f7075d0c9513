// The effect's parameters: what Describe declares and how their values at a render's
// time become the module's controls. Every parameter can be animated; Render reads
// each at its own time.
//
//   Noise              choice of the module's noise types
//   Amount             double, percent: slider and valid range as the module's
//   Original Alpha     choice
//   Overflow           choice
//   Angle              double of the angle kind, degrees: the Random Seed, or the
//                      Noise Phase of the animated types
//   Cycle Noise        boolean
//   Cycle Revolutions  integer, whole turns of one cycle
//   Premultiplied Colour  choice: what becomes of premultiplied colour where alpha
//                      moves (not the module's; straight images are its bytes either way)
//
// Each is named by its identifier (original_alpha), which scripts and saved projects
// use, and labelled with the module's name for it ("Original Alpha").
#pragma once

#include <cstdint>

#include <iterator>

#include "controltable/ControlTable.h"
#include "ofx/Suites.h"
#include "render/NoiseControls.h"

namespace speklor::ofx {

enum ParamSlot : int {
    kNoiseSlot,
    kAmountSlot,
    kOriginalAlphaSlot,
    kOverflowSlot,
    kAngleSlot,
    kCycleNoiseSlot,
    kRevolutionsSlot,
    kPremultipliedColourSlot,
    kParamSlotCount,
};

// The controls' table (controltable/ControlTable.h) holds the names, kinds, ranges and
// defaults: the module's controls in the slots' order, then ours.
inline constexpr const ControlSpec* kParamControls[] = {
    &kNoiseControl, &kAmountControl,     &kOriginalAlphaControl,    &kOverflowControl,
    &kAngleControl, &kCycleNoiseControl, &kCycleRevolutionsControl, &kPremultipliedColourControl,
};
static_assert(std::size(kParamControls) == kParamSlotCount);
static_assert(std::size(kControls) == kPremultipliedColourSlot);

// What saved projects and scripts refer to.
constexpr const char* ParamName(int slot) {
    return kParamControls[slot]->identifier.data();
}
// What a panel shows.
constexpr const char* ParamLabel(int slot) {
    return kParamControls[slot]->name.data();
}

OfxStatus DescribeParameters(const Suites& suites, OfxParamSetHandle params) noexcept;

struct ParamHandles {
    OfxParamHandle at[kParamSlotCount];
};
OfxStatus FetchParamHandles(const Suites& suites, OfxParamSetHandle params,
                            ParamHandles& handles) noexcept;

// The values as the host holds them: choices as option indices from 0 (OpenFX
// choices count from 0 and know no dividers, so Noise's options skip the module's
// divider), the boolean as 0 or 1.
struct ParamValues {
    int noise;
    double amountPercent;
    int originalAlpha;
    int overflow;
    double angleDegrees;
    int cycleNoise;
    int revolutions;
    int premultipliedColour;
};
// False when the host answers no value for one of them.
bool ValuesAt(const Suites& suites, const ParamHandles& handles, OfxTime time,
              ParamValues& values) noexcept;

// The controls for values that may lie outside the declared ranges (a host need not
// enforce them): a choice index past the options takes the default, the Amount is
// clamped into its valid range (NaN as 0), the angle word saturates (NaN as 0) and
// the revolutions are clamped. Call in the default floating-point state.
NoiseControls ControlsFrom(const ParamValues& values) noexcept;

// The Premultiplied Colour choice's value; an index past the options takes the default.
PremultipliedColourMode PremultipliedColourFrom(const ParamValues& values) noexcept;

} // namespace speklor::ofx
