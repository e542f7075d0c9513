// The module's controls as every adapter presents them, in the module's own words and
// in the order the module declares them: names, kinds, choices, ranges and defaults.
// A choice's value is the one the render core gives meaning to. How a host spells a
// list of choices, or what else it shows, is the adapter's.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "controls/ChoiceNames.h"
#include "controls/PremultipliedColour.h"
#include "render/NoiseControls.h"
#include "render/NoiseSettings.h"

namespace speklor {

// The static types first, then the animated ones; kNoiseDivider, between them, is no
// choice.
inline constexpr Choice kNoiseChoices[] = {
    {"Uniform Random", kUniformRandom},
    {"Squared Random", kSquaredRandom},
    {"Uniform Animation", kUniformAnimation},
    {"Squared Animation", kSquaredAnimation},
};
inline constexpr Choice kOriginalAlphaChoices[] = {
    {"Add", kAlphaAdd},
    {"Clamp", kAlphaClamp},
    {"Scale", kAlphaScale},
    {"Edges", kAlphaEdges},
};
inline constexpr Choice kOverflowChoices[] = {
    {"Clip", kOverflowClip},
    {"Wrap Back", kOverflowWrapBack},
    {"Wrap", kOverflowWrap},
};

enum class ControlKind {
    Choice,  // one of `choices`, by value
    Percent, // the Amount: 100 is the full strength
    Angle,   // degrees, held as a 16.16 word
    Switch,  // off (0) or on (1)
    Whole,   // a whole number
};

struct ValueRange {
    double low;
    double high;
};

struct ControlSpec {
    std::string_view name; // what a panel shows; a literal, so name.data() is a C string too
    // What a script, a saved project or a command line calls it: lower-case words
    // joined by underscores, so that every host takes it as an identifier as it is
    // (hosts that key saved projects by it must never see it change).
    std::string_view identifier;
    ControlKind kind;
    double defaultValue; // a choice's value, percent, degrees, 0 or 1, or a whole number
    ValueRange valid;    // what the control accepts
    ValueRange slider;   // what a slider shows of it; the same as `valid` without one
    std::span<const Choice> choices = {};
};

constexpr ValueRange ChoiceRange(std::span<const Choice> choices) {
    return {static_cast<double>(choices.front().value), static_cast<double>(choices.back().value)};
}

// Every 16.16 word, in degrees: -32768 to just below 32768.
inline constexpr ValueRange kAngleRange{
    static_cast<double>(std::numeric_limits<std::int32_t>::min()) / kFixedOne,
    static_cast<double>(std::numeric_limits<std::int32_t>::max()) / kFixedOne};

// A choice control: its range runs over the values, dividers included.
constexpr ControlSpec ChoiceControl(std::string_view name, std::string_view identifier,
                                    std::int32_t defaultChoice, std::span<const Choice> choices) {
    const ValueRange values = ChoiceRange(choices);
    return {name,   identifier, ControlKind::Choice, static_cast<double>(defaultChoice), values,
            values, choices};
}

inline constexpr ControlSpec kNoiseControl =
    ChoiceControl("Noise", "noise", kUniformRandom, kNoiseChoices);
inline constexpr ControlSpec kAmountControl{"Amount", "amount",       ControlKind::Percent,
                                            0.0,      {0.0, 10000.0}, {0.0, 100.0}};
inline constexpr ControlSpec kOriginalAlphaControl =
    ChoiceControl("Original Alpha", "original_alpha", kAlphaClamp, kOriginalAlphaChoices);
inline constexpr ControlSpec kOverflowControl =
    ChoiceControl("Overflow", "overflow", kOverflowWrapBack, kOverflowChoices);
// The Random Seed of the static types, the Noise Phase of the animated ones.
inline constexpr ControlSpec kAngleControl{"Angle", "angle",     ControlKind::Angle,
                                           0.0,     kAngleRange, kAngleRange};
inline constexpr ControlSpec kCycleNoiseControl{"Cycle Noise", "cycle_noise", ControlKind::Switch,
                                                0.0,           {0.0, 1.0},    {0.0, 1.0}};
// Whole turns of one noise cycle.
inline constexpr ControlSpec kCycleRevolutionsControl{
    "Cycle Revolutions", "cycle_revolutions", ControlKind::Whole, 1.0, {1.0, 88.0}, {1.0, 30.0}};

inline constexpr const ControlSpec* kControls[] = {
    &kNoiseControl, &kAmountControl,     &kOriginalAlphaControl,    &kOverflowControl,
    &kAngleControl, &kCycleNoiseControl, &kCycleRevolutionsControl,
};

// Not the module's: what hosts that know premultiplied images do with their colour
// where the noise moves alpha (controls/PremultipliedColour.h). Straight and opaque
// images are the module's bytes under either choice.
inline constexpr ControlSpec kPremultipliedColourControl =
    ChoiceControl("Premultiplied Colour", "premultiplied_colour", kDefaultPremultipliedColour,
                  kPremultipliedColourChoices);

// A default or limit of a choice or whole-number control, as the integer it is.
constexpr std::int32_t WholeValue(double value) {
    return static_cast<std::int32_t>(value);
}

// The values the render core gives meaning to are the ones the texts name.
static_assert(ChoiceValue(kNoiseChoices, "Uniform Random") == kUniformRandom);
static_assert(ChoiceValue(kNoiseChoices, "squared-animation") == kSquaredAnimation);
static_assert(ChoiceValue(kOriginalAlphaChoices, "Edges") == kAlphaEdges);
static_assert(ChoiceValue(kOverflowChoices, "Wrap") == kOverflowWrap);
static_assert(!IsStaticNoiseType(kUniformAnimation) && IsStaticNoiseType(kSquaredRandom));

} // namespace speklor
