#include "effect/StringTable.h"

#include <cstddef>

#include "render/ControlValues.h"

namespace speklor {

namespace {

// "key=text", joined at compile time: the popups' choice texts have their one home in
// render/ControlValues.h, which other adapters read too.
template <std::size_t KeyLength, std::size_t TextLength>
struct KeyedText {
    char text[KeyLength + TextLength - 1] = {};

    constexpr KeyedText(const char (&key)[KeyLength], const char (&value)[TextLength]) {
        for (std::size_t i = 0; i + 1 < KeyLength; ++i) text[i] = key[i];
        for (std::size_t i = 0; i < TextLength; ++i) text[KeyLength - 1 + i] = value[i];
    }
};

constexpr KeyedText kNoiseChoices{"$$$/KD/Speklor/LStr/0002=", kNoiseChoiceTexts};
constexpr KeyedText kOriginalAlphaChoices{"$$$/KD/Speklor/LStr/0005=", kOriginalAlphaChoiceTexts};
constexpr KeyedText kOverflowChoices{"$$$/KD/Speklor/LStr/0007=", kOverflowChoiceTexts};

constexpr const char kAboutText[] =
    "$$$/KD/Speklor/LStr/0000=Speklor, v%ld.%ld#{cr}#{cr}"
    "A Speklor noise effect."
    "#{cr}#{cr}Introduce noise to the alpha channel of a layer.#{cr}";

// Non-const on purpose: the host's registration takes a writable table. Nothing in
// the module writes these.
StringEntry gStringSlots[kStringSlotCount] = {
    {kAboutText, 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0001=Noise", 0, 0, 0},
    {kNoiseChoices.text, 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0003=Amount", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0004=Original Alpha", 0, 0, 0},
    {kOriginalAlphaChoices.text, 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0006=Overflow", 0, 0, 0},
    {kOverflowChoices.text, 0, 0, 0},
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
