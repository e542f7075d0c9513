// The registered table as the host reads it: all texts, their keys and display texts.
#include <gtest/gtest.h>

#include <string>

#include "effect/GlobalData.h"
#include "effect/StringTable.h"
#include "tests/support/ModuleFixture.h"

namespace speklor {
namespace {

using test::HostedEffect;

TEST(StringTable, HoldsEveryTextUnderItsKey) {
    const char* const displayTexts[kStringCount] = {
        "Speklor, v%ld.%ld#{cr}#{cr}A Speklor noise effect.#{cr}#{cr}"
        "Introduce noise to the alpha channel of a layer.#{cr}",
        "Noise",
        "Uniform Random|Squared Random|(-|Uniform Animation|Squared Animation",
        "Amount",
        "Original Alpha",
        "Add|Clamp|Scale|Edges",
        "Overflow",
        "Clip|Wrap Back|Wrap",
        "Contextual Control",
        "Noise Options (Animation)",
        " ",
        "Cycle Noise",
        "Cycle (in Revolutions)",
        "Failed to acquire suite.",
        "Random Seed",
        "Noise Phase",
        "Failed to release suite.",
    };
    HostedEffect e(standin::Registration::Current);
    ASSERT_EQ(e.effect->globalSetup().code, kNoError);
    const auto* block = static_cast<const GlobalData*>(*e.effect->globalHandle());
    for (std::int32_t id = 0; id < kStringCount; ++id) {
        char key[32];
        std::snprintf(key, sizeof key, "$$$/KD/Speklor/LStr/%04d=", id);
        const std::string* text = e.host->strings().fullText(block->stringTableRef, id);
        ASSERT_NE(text, nullptr) << "id " << id;
        EXPECT_EQ(*text, std::string(key) + displayTexts[id]) << "id " << id;
    }
    EXPECT_EQ(e.host->strings().fullText(block->stringTableRef, kStringCount), nullptr);
}

// Read from the loaded module's memory, where registerStrings found it.
TEST(StringTable, DescriptorAndClosingSlotHaveTheirFixedValues) {
    HostedEffect e(standin::Registration::Legacy);
    ASSERT_EQ(e.effect->globalSetup().code, kNoError);
    const auto registered = e.host->calls("registerStrings");
    ASSERT_EQ(registered.size(), 1u);
    const auto* table = static_cast<const StringTableDescriptor*>(registered[0].pointer);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tag, nullptr);
    EXPECT_STREQ(table->tag, "FX");
    EXPECT_EQ(table->entryCount, 18);
    EXPECT_EQ(table->zero, 0);
    for (int slot = 0; slot < 17; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_NE(table->entries[slot].text, nullptr);
        EXPECT_EQ(table->entries[slot].reserved1, 0);
        EXPECT_EQ(table->entries[slot].reserved2, 0);
        EXPECT_EQ(table->entries[slot].reserved3, 0);
    }
    EXPECT_EQ(table->entries[17].text, nullptr);
    EXPECT_EQ(table->entries[17].reserved1, -1);
    EXPECT_EQ(table->entries[17].reserved2, -1);
    EXPECT_EQ(table->entries[17].reserved3, 0);
}

} // namespace
} // namespace speklor
