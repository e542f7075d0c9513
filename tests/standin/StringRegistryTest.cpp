// Registration reads the descriptor and its slots from memory and refuses a
// malformed table with a reason.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/StringTable.h"
#include "standin/StringRegistry.h"

namespace speklor::standin {
namespace {

// A two-text table the test can spoil one field at a time.
struct SmallTable {
    // The last slot closes the table: it has no text and is marked by its -1 words.
    StringEntry slots[3] = {
        {"$$$/T/0000=First", 0, 0, 0},
        {"$$$/T/0001=a=b", 0, 0, 0},
        {nullptr, -1, -1, 0},
    };
    // The count of 3 includes the closing slot. The descriptor points at this object's own slots,
    // so a copied SmallTable would still describe the original's; the tests build each one in
    // place.
    StringTableDescriptor descriptor{"FX", 3, slots, 0};
};

TEST(StringRegistry, KeepsCopiesOfTheDisplayTexts) {
    StringRegistry registry;
    std::string problem;
    // Declared outside the block because it must outlast the table it was made from.
    StringTableRef reference;
    {
        SmallTable table;
        reference = registry.add(&table.descriptor, problem);
        ASSERT_NE(reference, nullptr) << problem;
    }
    // The table's memory is gone; the host's copies are not.
    EXPECT_STREQ(registry.displayText(reference, 0), "First");
    EXPECT_STREQ(registry.displayText(reference, 1), "a=b") << "split at the first '='";
    // The full text keeps the key and every '=', while the display text starts after the first
    // one.
    EXPECT_EQ(*registry.fullText(reference, 1), "$$$/T/0001=a=b");
    // Index 2 is the closing slot, which counts as an entry in the descriptor but has no text to
    // give.
    EXPECT_EQ(registry.displayText(reference, 2), nullptr);
    EXPECT_EQ(registry.displayText(reference, -1), nullptr);
    EXPECT_EQ(registry.displayText(nullptr, 0), nullptr);

    EXPECT_TRUE(registry.release(reference));
    EXPECT_EQ(registry.displayText(reference, 0), nullptr);
    // A reference is good for one release; after that both lookup and release refuse it.
    EXPECT_FALSE(registry.release(reference));
    EXPECT_EQ(registry.registeredCount(), 0u);
}

TEST(StringRegistry, RefusesMalformedTables) {
    struct Case {
        const char* what;
        std::function<void(SmallTable&)> spoil;
        const char* reason;
    };
    // Each case changes one field of a valid table, so the reason must come from that field. With
    // a count of 2, slot 1 is taken for the closing one, and it has a text. The absurd count must
    // be refused before the slots are walked, as only three exist.
    const Case cases[] = {
        {"wrong tag", [](SmallTable& t) { t.descriptor.tag = "FY"; }, "tag"},
        {"no tag", [](SmallTable& t) { t.descriptor.tag = nullptr; }, "tag"},
        {"no slots", [](SmallTable& t) { t.descriptor.entryCount = 0; }, "count"},
        {"absurd count", [](SmallTable& t) { t.descriptor.entryCount = 1LL << 40; }, "count"},
        {"no slot array", [](SmallTable& t) { t.descriptor.entries = nullptr; }, "no slots"},
        {"count misses the closing slot", [](SmallTable& t) { t.descriptor.entryCount = 2; },
         "closing"},
        {"closing slot with a text", [](SmallTable& t) { t.slots[2].text = "x=y"; }, "closing"},
        {"closing slot words", [](SmallTable& t) { t.slots[2].reserved2 = 0; }, "closing"},
        {"missing text", [](SmallTable& t) { t.slots[1].text = nullptr; }, "no text"},
        {"no equals sign", [](SmallTable& t) { t.slots[0].text = "plain"; }, "\"=\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new table and registry for each case keep one case's damage out of the next and let
        // the zero count show that a refused table leaves nothing behind.
        SmallTable table;
        c.spoil(table);
        StringRegistry registry;
        std::string problem;
        EXPECT_EQ(registry.add(&table.descriptor, problem), nullptr);
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        EXPECT_EQ(registry.registeredCount(), 0u);
    }
    StringRegistry registry;
    std::string problem;
    EXPECT_EQ(registry.add(nullptr, problem), nullptr);
}

TEST(StringRegistry, TablesAreIndependent) {
    StringRegistry registry;
    std::string problem;
    SmallTable first;
    SmallTable second;
    // Only one display text differs, which is enough to tell whose table a lookup reads.
    second.slots[0].text = "k=Second";
    StringTableRef a = registry.add(&first.descriptor, problem);
    StringTableRef b = registry.add(&second.descriptor, problem);
    ASSERT_NE(a, b);
    EXPECT_STREQ(registry.displayText(a, 0), "First");
    EXPECT_STREQ(registry.displayText(b, 0), "Second");
    // Releasing one table must leave the other's reference and texts usable.
    EXPECT_TRUE(registry.release(a));
    EXPECT_STREQ(registry.displayText(b, 0), "Second");
}

} // namespace
} // namespace speklor::standin
