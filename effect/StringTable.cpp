#include "effect/StringTable.h"

#include <cstddef>
#include <string_view>

#include "controls/JoinedText.h"
#include "controltable/ControlTable.h"
#include "effect/PopupChoices.h"
#include "host/PopupText.h"

namespace speklor {

namespace {

// "key=text", joined at compile time: the controls' names and the popups' choice texts
// have their one home in controltable/ControlTable.h, which every other adapter reads too.
template <const ControlSpec& kControl, std::size_t KeyLength>
constexpr auto KeyedName(const char (&key)[KeyLength]) {
    return JoinedText<KeyLength + kControl.name.size()>(key, kControl.name);
}

template <const auto& kChoices, std::size_t KeyLength>
constexpr auto KeyedChoices(const char (&key)[KeyLength]) {
    constexpr auto popup = MakePopupText<kChoices>();
    // What the popup declares as its count is what the host reads from its text.
    static_assert(PopupEntryCount(popup.text) == PopupChoiceCount(kChoices));
    return JoinedText<KeyLength + sizeof popup.text - 1>(key, popup.text);
}

// These stay at namespace scope because the slots below keep pointers into them, and the host
// holds the table until set-down.
constexpr auto kNoiseName = KeyedName<kNoiseControl>("$$$/KD/Speklor/LStr/0001=");
constexpr auto kNoiseChoiceTexts = KeyedChoices<kNoiseChoices>("$$$/KD/Speklor/LStr/0002=");
constexpr auto kAmountName = KeyedName<kAmountControl>("$$$/KD/Speklor/LStr/0003=");
constexpr auto kOriginalAlphaName = KeyedName<kOriginalAlphaControl>("$$$/KD/Speklor/LStr/0004=");
constexpr auto kOriginalAlphaChoiceTexts =
    KeyedChoices<kOriginalAlphaChoices>("$$$/KD/Speklor/LStr/0005=");
constexpr auto kOverflowName = KeyedName<kOverflowControl>("$$$/KD/Speklor/LStr/0006=");
constexpr auto kOverflowChoiceTexts = KeyedChoices<kOverflowChoices>("$$$/KD/Speklor/LStr/0007=");
// Key 0011 belongs to StrCycleNoiseLabel: the control's name is registered as the checkbox's
// label, while its name field gets the single blank of slot 10.
constexpr auto kCycleNoiseName = KeyedName<kCycleNoiseControl>("$$$/KD/Speklor/LStr/0011=");

constexpr const char kAboutText[] =
    "$$$/KD/Speklor/LStr/0000=Speklor, v%ld.%ld#{cr}#{cr}"
    "A Speklor noise effect."
    "#{cr}#{cr}Introduce noise to the alpha channel of a layer.#{cr}";

// Non-const on purpose: the host's registration takes a writable table. Nothing in
// the module writes these.
StringEntry gStringSlots[kStringSlotCount] = {
    {kAboutText, 0, 0, 0},
    {kNoiseName.text, 0, 0, 0},
    {kNoiseChoiceTexts.text, 0, 0, 0},
    {kAmountName.text, 0, 0, 0},
    {kOriginalAlphaName.text, 0, 0, 0},
    {kOriginalAlphaChoiceTexts.text, 0, 0, 0},
    {kOverflowName.text, 0, 0, 0},
    {kOverflowChoiceTexts.text, 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0008=Contextual Control", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0009=Noise Options (Animation)", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0010= ", 0, 0, 0},
    {kCycleNoiseName.text, 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0012=Cycle (in Revolutions)", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0013=Failed to acquire suite.", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0014=Random Seed", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0015=Noise Phase", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0016=Failed to release suite.", 0, 0, 0},
    kClosingStringEntry,
};

// The count includes the closing slot: 17 texts and 1 make 18. The array's size is fixed by the
// same constant, so a forgotten slot would still compile, leaving a zeroed entry at the end.
StringTableDescriptor gStringTable = {kStringTableTag, kStringSlotCount, gStringSlots, 0};

} // namespace

StringTableDescriptor* ModuleStringTable() noexcept {
    return &gStringTable;
}

} // namespace speklor
