// The registered table as the host reads it: every text under its key, and the
// descriptor the module hands over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect/GlobalData.h"
#include "effect/StringTable.h"
#include "tests/effect/ReviewedDump.h"
#include "tests/support/ModuleFixture.h"

namespace speklor {
namespace {

using test::HostedEffect;

// Every text under its key, reviewed in golden/strings.txt, and nothing past the last.
TEST(StringTable, TextsMatchTheReviewedDump) {
    HostedEffect e(standin::Registration::Current);
    ASSERT_EQ(e.effect->globalSetup().code, kNoError);
    const auto* block = static_cast<const GlobalData*>(*e.effect->globalHandle());
    std::vector<std::string> lines;
    for (std::int32_t id = 0; id < kStringCount; ++id) {
        const std::string* text = e.host->strings().fullText(block->stringTableRef, id);
        ASSERT_NE(text, nullptr) << "id " << id;
        lines.push_back(std::to_string(id).append(" \"").append(*text).append("\""));
    }
    EXPECT_EQ(e.host->strings().fullText(block->stringTableRef, kStringCount), nullptr);
    test::ExpectReviewedDump("strings.txt", lines);
}

// Read from the loaded module's memory, where registerStrings found it.
TEST(StringTable, DescriptorAndClosingSlotHaveTheirFixedValues) {
    HostedEffect e(standin::Registration::Legacy);
    ASSERT_EQ(e.effect->globalSetup().code, kNoError);
    const auto registered = e.host->calls("registerStrings");
    // One registration is required before registered[0] is read; a second call would fail here
    // too.
    ASSERT_EQ(registered.size(), 1u);
    const auto* table = static_cast<const StringTableDescriptor*>(registered[0].pointer);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tag, nullptr);
    EXPECT_STREQ(table->tag, "FX");
    // The count includes the closing slot: 17 texts in slots 0 to 16, then slot 17.
    EXPECT_EQ(table->entryCount, 18);
    EXPECT_EQ(table->zero, 0);
    for (int slot = 0; slot < 17; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_NE(table->entries[slot].text, nullptr);
        EXPECT_EQ(table->entries[slot].reserved1, 0);
        EXPECT_EQ(table->entries[slot].reserved2, 0);
        EXPECT_EQ(table->entries[slot].reserved3, 0);
    }
    // The closing slot differs from a text slot by its null text and by -1 in the first two
    // reserved fields; the third stays 0 as everywhere else.
    EXPECT_EQ(table->entries[17].text, nullptr);
    EXPECT_EQ(table->entries[17].reserved1, -1);
    EXPECT_EQ(table->entries[17].reserved2, -1);
    EXPECT_EQ(table->entries[17].reserved3, 0);
}

} // namespace
} // namespace speklor
