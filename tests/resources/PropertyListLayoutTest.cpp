// The generated lists, byte for byte, against the registration table: header,
// twelve properties at fixed offsets, counted strings and entry names with their
// zeros, eINF counted as 2 bytes in a 4-byte slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/resources/TestFiles.h"
#include "tests/support/RegisteredVersion.h"

namespace speklor::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Narrowing to a byte keeps the low eight bits of each shift, so the lowest byte comes first
// whatever the host's own byte order: 0x00200400 becomes 00 04 20 00.
Bytes Le32(std::uint32_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}
// A four-character code as the file holds it: characters in reverse order.
Bytes Code(std::string_view c) {
    return {std::uint8_t(c[3]), std::uint8_t(c[2]), std::uint8_t(c[1]), std::uint8_t(c[0])};
}
// One length byte, the text, then zeros up to the slot. The copy is not bounded, so the slot must
// hold at least size + 1 bytes. The 34-character display name takes 35 of its 36, which leaves one
// zero.
Bytes Counted(const std::string& s, std::size_t slot) {
    Bytes b(slot, 0);
    b[0] = std::uint8_t(s.size());
    std::copy(s.begin(), s.end(), b.begin() + 1);
    return b;
}
// No length byte here: the zeros that fill the slot end the name, so the slot must be longer than
// the text. "FilterMain" gets two zeros in 12 bytes, "main_new" four. A longer name would be cut
// by resize.
Bytes Entry(const std::string& s, std::size_t slot) {
    Bytes b(s.begin(), s.end());
    b.resize(slot, 0);
    return b;
}

struct Row {
    std::uint32_t offset;
    const char* key;
    // The value written in the property's length field, kept apart from the size of the data
    // because the two can differ, as they do for eINF.
    std::uint32_t length;
    Bytes legacy; // data as stored, padding included
    Bytes current;
};

std::vector<Row> Table() {
    const auto same = [](Bytes b) { return std::pair{b, b}; };
    std::vector<Row> rows;
    // Taking the key as an array of five chars admits four-character literals plus their zero, so
    // Code can read c[0] to c[3] without a check.
    const auto add = [&](std::uint32_t offset, const char(&key)[5], std::uint32_t length,
                         std::pair<Bytes, Bytes> data) {
        rows.push_back({offset, key, length, data.first, data.second});
    };
    add(10, "kind", 4, same(Code("eFKT")));
    add(30, "name", 36, same(Counted("$$$/KD/Effect/Name/Speklor=Speklor", 36)));
    add(82, "catg", 52, same(Counted("$$$/KD/Effect/Category/NoiseAndGrain=Noise & Grain", 52)));
    add(150, "8664", 12, {Entry("FilterMain", 12), Entry("main_new", 12)});
    add(178, "ePVR", 4, same(Le32(2)));
    add(198, "eSVR", 4, same({13, 0, 9, 0}));
    add(218, "eVER", 4, same(Le32(kRegisteredVersion)));
    // The length says 2 but four bytes are stored, so the next row starts at 238 + 16 + 4 = 258.
    add(238, "eINF", 2, same({0, 0, 0, 0}));
    add(258, "eGLO", 4, {Le32(0x00200400), Le32(0x00000400)});
    add(278, "eGL2", 4, same(Le32(0x00000080)));
    add(298, "eMNA", 16, {Counted("QTRX Speklor", 16), Counted("QTRX Speklor2", 16)});
    add(330, "kdFL", 4, same(Le32(0)));
    return rows;
}

Bytes Expected(bool legacy) {
    // Ten bytes, which is why the first row of the table sits at offset 10.
    Bytes b{1, 0, 0, 0, 0, 0, 12, 0, 0, 0};
    for (const Row& row : Table()) {
        // Checks the table against itself: the bytes written so far must end where the row claims
        // to start. After "kind" that is 10 + 16 + 4 = 30, the offset of "name".
        EXPECT_EQ(b.size(), row.offset) << row.key;
        // Four 4-byte fields come before the data, so a property's data starts 16 bytes after its
        // offset.
        for (const Bytes& part : {Code("ZQKV"), Code(row.key), Le32(0), Le32(row.length),
                                  legacy ? row.legacy : row.current})
            b.insert(b.end(), part.begin(), part.end());
    }
    return b;
}

TEST(PropertyListLayout, GeneratedListsMatchTheTableByteForByte) {
    for (const bool legacy : {true, false}) {
        const std::uint16_t id = legacy ? 16000 : 16001;
        const Bytes expected = Expected(legacy);
        ASSERT_EQ(expected.size(), 350u);
        const Bytes generated = ReadBytes(GeneratedList(id));
        // Fatal on purpose: the loop below indexes both lists by the same i and would read past
        // the end of a shorter one.
        ASSERT_EQ(generated.size(), 350u) << "list " << id;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(int(generated[i]), int(expected[i])) << "list " << id << " byte " << i;
    }
}

TEST(PropertyListLayout, InfoPropertyCountsTwoBytesInAFourByteSlot) {
    const Bytes list = ReadBytes(GeneratedList(16001));
    ASSERT_EQ(list.size(), 350u);
    const std::size_t at = 238;
    // The first four bytes of the property hold the vendor code, so the key is at +4, the length
    // at +12 and the data at +16.
    EXPECT_EQ(Bytes(list.begin() + at + 4, list.begin() + at + 8), Code("eINF"));
    EXPECT_EQ(Bytes(list.begin() + at + 12, list.begin() + at + 16), Le32(2));
    EXPECT_EQ(Bytes(list.begin() + at + 16, list.begin() + at + 20), Bytes(4, 0));
    EXPECT_EQ(Bytes(list.begin() + at + 20, list.begin() + at + 24), Code("ZQKV"))
        << "next property at 258";
}

TEST(PropertyListLayout, ListsDifferOnlyInEntryNameGlobalFlagsAndMatchName) {
    const Bytes legacy = ReadBytes(GeneratedList(16000));
    const Bytes current = ReadBytes(GeneratedList(16001));
    ASSERT_EQ(legacy.size(), current.size());
    const std::vector<Row> rows = Table();
    for (std::size_t i = 0; i < legacy.size(); ++i) {
        if (legacy[i] == current[i])
            continue;
        std::size_t property = 0; // 1-based, 0 for the header
        // Rows ascend by offset, so the last one starting at or before i wins. Byte 276, the third
        // byte of the eGLO value, is past 258 but before 278 and gives property 9. A difference in
        // the header leaves 0 and fails below.
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (i >= rows[r].offset)
                property = r + 1;
        EXPECT_TRUE(property == 4 || property == 9 || property == 11)
            << "byte " << i << " differs, in property " << property;
    }
}

} // namespace
} // namespace speklor::test
