#include "effect/StringTable.h"

namespace speklor {

namespace {

constexpr const char kAboutText[] =
    "$$$/KD/Speklor/LStr/0000=Speklor, v%ld.%ld#{cr}#{cr}"
    "A Speklor noise effect."
    "#{cr}#{cr}Introduce noise to the alpha channel of a layer.#{cr}";

// Non-const on purpose: the host's registration takes a writable table. Nothing in
// the module writes these.
StringEntry gStringSlots[kStringSlotCount] = {
    {kAboutText, 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0001=Noise", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0002=Uniform Random|Squared Random|(-|Uniform Animation|Squared Animation", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0003=Amount", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0004=Original Alpha", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0005=Add|Clamp|Scale|Edges", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0006=Overflow", 0, 0, 0},
    {"$$$/KD/Speklor/LStr/0007=Clip|Wrap Back|Wrap", 0, 0, 0},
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
