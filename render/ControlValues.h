// What the module's controls offer, in the module's own words: the choice texts of
// the three popups, the defaults and the limits. The module declares its controls
// from these, and an adapter to another host (which has no popups of its own) takes
// choices by these texts. Values count from 1 in the order of the texts.
#pragma once

#include <cstdint>

#include "render/NoiseSettings.h"

namespace speklor {

// "|" between entries. The Noise popup draws a line between the static and the
// animated types: that entry takes the value kNoiseDivider but is no choice.
inline constexpr char kNoiseChoiceTexts[] =
    "Uniform Random|Squared Random|(-|Uniform Animation|Squared Animation";
inline constexpr char kOriginalAlphaChoiceTexts[] = "Add|Clamp|Scale|Edges";
inline constexpr char kOverflowChoiceTexts[] = "Clip|Wrap Back|Wrap";
inline constexpr char kChoiceDivider[] = "(-";

// Entries of a choice list, dividers included: what a popup declares as its count.
constexpr std::int16_t ChoiceCount(const char* texts) {
    std::int16_t count = 1;
    for (; *texts != '\0'; ++texts)
        if (*texts == '|') ++count;
    return count;
}
// The texts and the values they stand for end together.
static_assert(ChoiceCount(kNoiseChoiceTexts) == kSquaredAnimation);
static_assert(ChoiceCount(kOriginalAlphaChoiceTexts) == kAlphaEdges);
static_assert(ChoiceCount(kOverflowChoiceTexts) == kOverflowWrap);

inline constexpr std::int32_t kDefaultNoiseType = kUniformRandom;
inline constexpr std::int32_t kDefaultAlphaMode = kAlphaClamp;
inline constexpr std::int32_t kDefaultOverflowMode = kOverflowWrapBack;

// The current registration's Amount, in percent: what the control accepts, and what
// its slider shows.
inline constexpr double kAmountValidMaxPercent = 10000.0;
inline constexpr double kAmountSliderMaxPercent = 100.0;

// Whole turns of one noise cycle.
inline constexpr std::int32_t kMinRevolutions = 1;
inline constexpr std::int32_t kMaxRevolutions = 88;

} // namespace speklor
