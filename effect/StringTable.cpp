#include "effect/StringTable.h"

#include <cstddef>

#include "controls/ControlTable.h"
#include "effect/PopupChoices.h"
#include "host/PopupText.h"

namespace speklor {

namespace {

// "key=text", joined at compile time: the popups' choice texts have their one home in
// controls/ControlTable.h, which every other adapter reads too.
template <std::size_t KeyLength, std::size_t TextLength>
struct KeyedText {
    char text[KeyLength + TextLength - 1] = {};

    constexpr KeyedText(const char (&key)[KeyLength], const char (&value)[TextLength]) {
        for (std::size_t i = 0; i + 1 < KeyLength; ++i) text[i] = key[i];
        for (std::size_t i = 0; i < TextLength; ++i) text[KeyLength - 1 + i] = value[i];
    }
};

constexpr auto kNoisePopup = MakePopupText<kNoiseChoices>();
constexpr auto kOriginalAlphaPopup = MakePopupText<kOriginalAlphaChoices>();
constexpr auto kOverflowPopup = MakePopupText<kOverflowChoices>();
// What the popups declare as their counts is what the host reads from their texts.
static_assert(PopupEntryCount(kNoisePopup.text) == PopupChoiceCount(kNoiseChoices));
static_assert(PopupEntryCount(kOriginalAlphaPopup.text) == PopupChoiceCount(kOriginalAlphaChoices));
static_assert(PopupEntryCount(kOverflowPopup.text) == PopupChoiceCount(kOverflowChoices));

constexpr KeyedText kNoiseChoiceKeyed{"$$$/KD/Speklor/LStr/0002=", kNoisePopup.text};
constexpr KeyedText kOriginalAlphaChoiceKeyed{"$$$/KD/Speklor/LStr/0005=",
                                              kOriginalAlphaPopup.text};
constexpr KeyedText kOverflowChoiceKeyed{"$$$/KD/Speklor/LStr/0007=", kOverflowPopup.text};

constexpr const char kAboutText[] =
    "$$$/KD/Speklor/LStr/0000=Speklor, v%ld.%ld#{cr}#{cr}"
    "A Speklor noise effect."
    "#{cr}#{cr}Introduce noise to the alpha channel of a layer.#{cr}";

// Non-const on purpose: the host's registration takes a writable table. Nothing in
// the module writes these.
StringEntry gStringSlots[kStringSlotCount] = {
    {kAboutText, 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0001=Noise", 0, 0, 0},
    {kNoiseChoiceKeyed.text, 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0003=Amount", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0004=Original Alpha", 0, 0, 0},
    {kOriginalAlphaChoiceKeyed.text, 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0006=Overflow", 0, 0, 0},
    {kOverflowChoiceKeyed.text, 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0008=Contextual Control", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0009=Noise Options (Animation)", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0010= ", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0011=Cycle Noise", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0012=Cycle (in Revolutions)", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0013=Failed to acquire suite.", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0014=Random Seed", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0015=Noise Phase", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0016=Failed to release suite.", 0, 0, 0},
    kClosingStringEntry,
};

StringTableDescriptor gStringTable = {kStringTableTag, kStringSlotCount, gStringSlots, 0};

} // namespace

StringTableDescriptor* ModuleStringTable() noexcept { return &gStringTable; }

} // namespace speklor
