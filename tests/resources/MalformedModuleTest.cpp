// Module files come from outside: every malformed one is refused with an error that
// names the file and what is wrong, never read out of bounds, never sized from a
// count it holds.
#include <gtest/gtest.h>

#include <functional>

#include "standin/RegistrationError.h"
#include "standin/RegistrationReader.h"
#include "tests/resources/ModuleFileFixture.h"
#include "tests/resources/TestFiles.h"

namespace speklor::test {
namespace {

using standin::RegistrationError;

// The message of the RegistrationError that reading `bytes` throws, or a note that
// it threw none.
std::string ReadError(const Bytes& bytes, const char* name) {
    // Each outcome becomes a string, so the callers check a refusal and the lack of one in the
    // same way, by comparing text.
    try {
        standin::ReadRegistrations(bytes, name);
    } catch (const RegistrationError& e) {
        return e.what();
    } catch (const std::exception& e) {
        // Neither this text nor the one for no error can begin with the file name and a colon, so
        // a wrong exception type or a file that is accepted fails every prefix check made on the
        // result.
        return std::string("(not a RegistrationError: ") + e.what() + ")";
    }
    return "(no error)";
}

// GoogleTest builds a new object for each test, so both lists are read afresh and no test sees
// bytes that another one changed. The offsets and sizes written out in the cases below rest on
// these lists being 350 bytes long with 12 properties each.
class MalformedModule : public ::testing::Test {
  protected:
    Bytes legacy = ReadBytes(GeneratedList(16000));
    Bytes current = ReadBytes(GeneratedList(16001));

    // Runs one case: builds a sound file, lets `change` damage it, reads it, and checks the
    // message in two steps. `label` only serves to name the case when a check fails.
    template <typename Fixture>
    void Check(const char* name, const char* label, const std::function<void(Fixture&)>& change,
               const std::string& expected) {
        // A new file for every case, since changes made to a shared one would pile up and an
        // earlier fault could hide the one under test.
        Fixture f(legacy, current);
        change(f);
        const std::string error = ReadError(f.bytes, name);
        // rfind with start position 0 can match only at the very beginning, so this means "starts
        // with the file name and a colon".
        EXPECT_EQ(error.rfind(std::string(name) + ": ", 0), 0u) << label << ": " << error;
        // A substring is enough here: several expected texts stop before an offset or a total that
        // depends on the fixture's layout.
        EXPECT_NE(error.find(expected), std::string::npos)
            << label << "\n  expected: " << expected << "\n  got:      " << error;
    }
};

// Raw bytes without a fixture, compared with the whole message. One byte, or three bytes of the
// ELF magic, are too short to be told apart, while the two bytes MZ already select the PE path, so
// the error moves on to the 4-byte field at offset 60 (0x3c) that holds the PE header's position.
TEST_F(MalformedModule, NotAModuleFile) {
    const struct {
        Bytes bytes;
        const char* expected;
    } cases[] = {
        {{}, "m.kdx: truncated: 0 bytes, not a module file"},
        {{'M'}, "m.kdx: truncated: 1 bytes, not a module file"},
        {{0x7f, 'E', 'L'}, "m.kdx: truncated: 3 bytes, not a module file"},
        {{'#', '!', '/', 'b', 'i', 'n'}, "m.kdx: not a module file (neither ELF nor PE magic)"},
        {{'M', 'Z'},
         "m.kdx: truncated: DOS header at offset 60 (4 bytes) runs past the end of 2 bytes"},
#if __has_include(<elf.h>)
        {{0x7f, 'E', 'L', 'F'},
         "m.kdx: truncated: ELF identification at offset 4 (1 bytes) runs past the end of 4 bytes"},
#endif
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadError(c.bytes, "m.kdx"), c.expected);
}

TEST_F(MalformedModule, EveryTruncationIsRefused) {
    // Both fixtures end in something the reader needs, so no prefix may pass.
    const auto check = [](const Bytes& whole, const char* name) {
        // Runs from the empty file to one byte short of the whole; the full size is left out
        // because that file is valid.
        for (std::size_t size = 0; size < whole.size(); ++size) {
            // A vector of exactly `size` bytes, not a view into `whole`, so a read past the cut
            // cannot quietly land on the rest of the valid file.
            const Bytes part(whole.begin(), whole.begin() + std::ptrdiff_t(size));
            const std::string error = ReadError(part, name);
            // ASSERT returns from the lambda only: the first size that fails ends the run for this
            // file instead of reporting hundreds more, and the other format is still checked.
            ASSERT_EQ(error.rfind(std::string(name) + ": ", 0), 0u) << size << " bytes: " << error;
        }
    };
    // The section claims 852 bytes from offset 512 and the file ends right there, at 1364, so even
    // one missing byte leaves the section data short.
    check(PeFixture(legacy, current).bytes, "t.dll");
#if __has_include(<elf.h>)
    // The lists end at 799 and the section header table follows at 800, rounded up to a multiple
    // of 8. Its four entries of 64 bytes end the file at 1056, so any cut shortens the table.
    check(ElfFixture(legacy, current).bytes, "t.so");
#endif
}

// Each case changes a field or two of a sound PE32+ file, going roughly from the headers through
// the resource tree down to the lists. Offsets in messages about the tree count from the start of
// the tree, not of the file.
TEST_F(MalformedModule, PeHeadersAndResourceTree) {
    using F = PeFixture;
    // 152 bytes of tree plus two lists of 350 give 852, the size the fixture writes for both the
    // section and its resource directory. One more is the smallest size that must be refused.
    const std::uint32_t size = F::kLists + 700;
    const struct {
        const char* label;
        std::function<void(F&)> change;
        // The numbers follow from the damaged field: 65535 sections of 40 bytes are 2621400, and
        // 65535 entries of 8 bytes are 524280. A name of 65535 UTF-16 units is 131070 bytes,
        // starting at 106 after the 2-byte length at 104. The top bit of an entry marks a name or
        // directory and is masked off, so 0x8000ff00 gives offset 65280. The second list lies at
        // 0x1000 + 152 + 350 = 0x11f6.
        std::string expected;
    } cases[] = {
        {"PE header offset past the end", [](F& f) { Put(f.bytes, 0x3c, 0x7ffffff0, 4); },
         "truncated: PE signature at offset 2147483632 (4 bytes) runs past the end of"},
        {"wrong PE signature", [](F& f) { f.bytes[F::kPeOffset + 1] = 'X'; },
         "no PE signature at offset 64"},
        {"unknown optional header", [](F& f) { Put(f.bytes, F::kOptional, 0x30b, 2); },
         "unknown optional header magic 0x30b"},
        {"optional header past the end", [](F& f) { Put(f.bytes, F::kCoff + 16, 0xffff, 2); },
         "truncated: optional header at offset 88 (65535 bytes)"},
        {"huge section count", [](F& f) { Put(f.bytes, F::kCoff + 2, 0xffff, 2); },
         "truncated: section table at offset 328 (2621400 bytes)"},
        {"no resource directory", [](F& f) { Put(f.bytes, f.kResourceDirectory + 4, 0, 4); },
         "missing registration list 16000"},
        {"too few data directories", [](F& f) { Put(f.bytes, f.kDirectoryCount, 2, 4); },
         "missing registration list 16000"},
        {"resources in no section", [](F& f) { Put(f.bytes, f.kResourceDirectory, 0x9000, 4); },
         "resource directory at RVA 0x9000 lies in no section of the file"},
        {"resources longer than their section",
         [size](F& f) { Put(f.bytes, f.kResourceDirectory + 4, size + 1, 4); },
         "resource directory at RVA 0x1000 (" + std::to_string(size + 1) +
             " bytes) runs past the end of its section"},
        {"section data outside the file",
         [](F& f) { Put(f.bytes, f.kSectionTable + 20, 0xfffff000, 4); },
         "truncated: resource directory at offset 4294963200"},
        {"huge entry count", [](F& f) { Put(f.bytes, f.tree(F::kRoot) + 12, 0xffff, 2); },
         "truncated: resource type directory entries at offset 16 (524280 bytes)"},
        {"type name outside the tree",
         [](F& f) { Put(f.bytes, f.tree(F::kRoot) + 16, 0x8000ff00, 4); },
         "truncated: resource name at offset 65280"},
        {"type name longer than the tree", [](F& f) { Put(f.bytes, f.tree(F::kName), 0xffff, 2); },
         "truncated: resource name at offset 106 (131070 bytes)"},
        {"no PIPL type", [](F& f) { Put(f.bytes, f.tree(F::kName) + 8, 'X', 2); },
         "missing registration list 16000"},
        {"type is a data entry", [](F& f) { Put(f.bytes, f.tree(F::kRoot) + 20, F::kData[0], 4); },
         "resource type PIPL is a data entry, expected a directory"},
        {"type directory outside the tree",
         [](F& f) { Put(f.bytes, f.tree(F::kRoot) + 20, 0x80000000u | 0x7fff0000u, 4); },
         "truncated: resource type PIPL directory at offset 2147418124"},
        {"directory looping back to the root",
         [](F& f) { Put(f.bytes, f.tree(F::kRoot) + 20, 0x80000000u, 4); },
         "missing registration list 16000"},
        {"id 16001 missing", [](F& f) { Put(f.bytes, f.tree(F::kTypeDir) + 24, 16002, 4); },
         "missing registration list 16001"},
        {"id entry is data", [](F& f) { Put(f.bytes, f.tree(F::kTypeDir) + 20, F::kData[0], 4); },
         "resource type PIPL id 16000 is a data entry, expected a directory"},
        {"no language", [](F& f) { Put(f.bytes, f.tree(F::kLangDir[1]) + 14, 0, 2); },
         "resource type PIPL id 16001 has no language entry"},
        {"language entry is a directory",
         [](F& f) { Put(f.bytes, f.tree(F::kLangDir[0]) + 20, 0x80000000u | F::kRoot, 4); },
         "resource type PIPL id 16000 language entry is a directory, expected data"},
        {"data entry outside the tree",
         [](F& f) { Put(f.bytes, f.tree(F::kLangDir[0]) + 20, 0x7ffffff0, 4); },
         "truncated: resource type PIPL id 16000 data entry at offset 2147483632"},
        {"list in no section", [](F& f) { Put(f.bytes, f.tree(F::kData[1]), 0x20, 4); },
         "resource type PIPL id 16001 data at RVA 0x20 lies in no section of the file"},
        {"list longer than its section",
         [](F& f) { Put(f.bytes, f.tree(F::kData[1]) + 4, 0xffffffff, 4); },
         "resource type PIPL id 16001 data at RVA 0x11f6 (4294967295 bytes) runs past the end of "
         "its section"},
        {"list too short", [](F& f) { Put(f.bytes, f.tree(F::kData[0]) + 4, 340, 4); },
         "list 16000: truncated: property 12 of 12 starts at offset 330, past the end of 340 "
         "bytes"},
        {"list too long", [](F& f) { Put(f.bytes, f.tree(F::kData[0]) + 4, 360, 4); },
         "list 16000: 10 bytes left over after 12 properties"},
    };
    for (const auto& c : cases)
        Check<F>("bad.dll", c.label, c.change, c.expected);
}

#if __has_include(<elf.h>)
// The fixture is 64-bit little-endian here, which is why the plain little-endian Put fits. The
// big-endian case flips only the order byte: the table offset 800, stored as 20 03 and six zeros,
// then reads as a huge number and must be refused.
TEST_F(MalformedModule, ElfHeadersAndSections) {
    using F = ElfFixture;
    const struct {
        const char* label;
        std::function<void(F&)> change;
        // In the name table .pipl.16000 starts at 11 and .pipl.16001 at 23. Giving section 3 the
        // name offset 11 therefore makes a duplicate, and changing byte 33, the last digit, makes
        // 16001 vanish. A table cut to 30 bytes still holds the first name with its NUL at 22, but
        // ends inside the second.
        std::string expected;
    } cases[] = {
        {"unknown class", [](F& f) { f.bytes[4] = 3; }, "unknown ELF class 3"},
        {"unknown byte order", [](F& f) { f.bytes[5] = 0; }, "unknown ELF byte order 0"},
        {"big-endian header", [](F& f) { f.bytes[5] = 2; },
         "truncated: section header table at offset"},
        {"no section headers", [](F& f) { Put(f.bytes, f.kShoff, 0, 8); },
         "missing registration list 16000"},
        {"section headers past the end", [](F& f) { Put(f.bytes, f.kShoff, 1ull << 40, 8); },
         "truncated: section header table at offset 1099511627776 (64 bytes)"},
        {"short section header", [](F& f) { Put(f.bytes, f.kShentsize, 32, 2); },
         "section header size 32 is smaller than 64"},
        {"huge section count", [](F& f) { Put(f.bytes, f.kShnum, 0xfeff, 2); },
         "truncated: section header table of 65279 entries"},
        {"huge extended section count",
         [](F& f) {
             // In ELF a zero count in the header means that the real one stands in the size field
             // of section 0, so both writes are needed to reach that path.
             Put(f.bytes, f.kShnum, 0, 2);
             Put(f.bytes, f.section(0) + f.kShSize, 1ull << 40, 8);
         },
         "truncated: section header table of 1099511627776 entries"},
        {"name table index out of range", [](F& f) { Put(f.bytes, f.kShstrndx, 9, 2); },
         "section name table index 9 is out of range (4 sections)"},
        {"extended name table index out of range",
         [](F& f) {
             Put(f.bytes, f.kShstrndx, 0xffff, 2);
             // The header value 0xffff sends the reader to the link field of section 0 for the
             // real index. 70000 does not fit in 16 bits, so the message also shows that the wide
             // field was read whole.
             Put(f.bytes, f.section(0) + f.kShLink, 70000, 4);
         },
         "section name table index 70000 is out of range (4 sections)"},
        {"no name table", [](F& f) { Put(f.bytes, f.kShstrndx, 0, 2); }, "no section name table"},
        {"name table outside the file",
         [](F& f) { Put(f.bytes, f.section(1) + f.kShOffset, ~0ull, 8); },
         "truncated: section name table at offset 18446744073709551615"},
        {"name outside the name table",
         [](F& f) { Put(f.bytes, f.section(2) + f.kShName, 1000, 4); },
         "name of section 2 lies outside the section name table"},
        {"name not terminated", [](F& f) { Put(f.bytes, f.section(1) + f.kShSize, 30, 8); },
         "name of section 3 is not terminated"},
        {"list outside the file",
         [](F& f) { Put(f.bytes, f.section(2) + f.kShOffset, 1ull << 40, 8); },
         "truncated: section .pipl.16000 at offset 1099511627776 (350 bytes)"},
        {"list longer than the file",
         [](F& f) { Put(f.bytes, f.section(3) + f.kShSize, ~0ull, 8); },
         "truncated: section .pipl.16001 at offset"},
        {"list without contents", [](F& f) { Put(f.bytes, f.section(2) + f.kShType, 8, 4); },
         "section .pipl.16000 has no contents in the file"},
        {"list missing", [](F& f) { f.bytes[f.names + 33] = '2'; },
         "missing registration list 16001"},
        {"list twice", [](F& f) { Put(f.bytes, f.section(3) + f.kShName, 11, 4); },
         "more than one section .pipl.16000"},
        {"list of the wrong size", [](F& f) { Put(f.bytes, f.section(3) + f.kShSize, 349, 8); },
         "list 16001: property 12 (kdFL) at offset 330 has length 4, past the end of 349 bytes"},
    };
    for (const auto& c : cases)
        Check<F>("bad.so", c.label, c.change, c.expected);
}
#endif

// A list has a 10-byte header with the property count at 6. Each property then has a 16-byte
// header, with the vendor at +0, the key at +4 and the data length at +12, followed by its data.
// Keys are stored last character first, so the byte at +4 is the O of eGLO.
TEST_F(MalformedModule, PropertyLists) {
    // Each case breaks list 16001 (position `at`), carried in a PE fixture so the
    // file name reaches the message.
    const auto put32 = [](std::size_t at, std::uint32_t v) {
        // Captures by value, because the returned function runs long after `at` and `v` are gone.
        return [=](Bytes& list) { Put(list, at, v, 4); };
    };
    const struct {
        const char* label;
        std::function<void(Bytes&)> change;
        // The property at 298 has 16 bytes of data and ends at 330. With length 24 it ends at 298
        // + 16 + 24 = 338, where only 12 bytes remain for a 16-byte header. A list cut to 348
        // keeps the last header, 330 to 346, but only two of its four data bytes.
        std::string expected;
    } cases[] = {
        {"header cut", [](Bytes& l) { l.resize(5); },
         "list 16001: truncated: header needs 10 bytes, the list has 5"},
        {"list version", [](Bytes& l) { Put(l, 0, 2, 2); },
         "list 16001: unsupported list version 2"},
        {"huge property count", put32(6, 0xffffffff),
         "list 16001: property count 4294967295 does not fit in 350 bytes"},
        {"one property too many", put32(6, 13),
         "list 16001: truncated: property 13 of 13 starts at offset 350, past the end of 350 "
         "bytes"},
        {"one property too few", put32(6, 11),
         "list 16001: 20 bytes left over after 11 properties"},
        {"empty list with bytes", put32(6, 0),
         "list 16001: 340 bytes left over after 0 properties"},
        {"huge length", put32(30 + 12, 0xffffffff),
         "list 16001: property 2 (name) at offset 30 has length 4294967295, past the end of 350 "
         "bytes"},
        {"length that shifts the rest", put32(298 + 12, 24),
         "list 16001: truncated: property 12 of 12 starts at offset 338, past the end of 350 "
         "bytes"},
        {"last property cut", [](Bytes& l) { l.resize(348); },
         "list 16001: property 12 (kdFL) at offset 330 has length 4, past the end of 348 bytes"},
        {"word of the wrong size", put32(258 + 12, 2), "list 16001: eGLO has length 2, expected 4"},
        {"counted string too long", [](Bytes& l) { l[30 + 16] = 200; },
         "list 16001: name counts 200 characters in 36 bytes"},
        {"empty counted string slot",
         [](Bytes& l) {
             // eMNA's 16 bytes become an empty property; the freed 16 bytes are kept
             // as a property of another vendor so the lengths still add up.
             Put(l, 298 + 12, 0, 4);
             // The 16 freed bytes, 314 to 330, are exactly one property header: vendor, key, an
             // untouched word at 322, and the length at 326.
             Put(l, 314, 0x41424344, 4);
             Put(l, 318, 0x45464748, 4);
             // With length zero the new property ends at 330, where the last one still begins.
             Put(l, 326, 0, 4);
             // The count must rise from 12 to 13, or the 20 bytes of the last property would be
             // left over.
             Put(l, 6, 13, 4);
         },
         "list 16001: eMNA is empty, expected a counted string"},
        {"entry name without NUL",
         [](Bytes& l) { std::fill(l.begin() + 166, l.begin() + 178, 'x'); },
         "list 16001: entry name is not NUL-terminated"},
        {"empty entry name", [](Bytes& l) { l[166] = 0; }, "list 16001: entry name is empty"},
        {"missing flags", [](Bytes& l) { l[258 + 4] = 'X'; }, "list 16001: no eGLO property"},
        {"repeated flags", [](Bytes& l) { l[278 + 4] = 'O'; },
         "list 16001: more than one eGLO property"},
        {"other vendor's version", [](Bytes& l) { l[218] = 'X'; }, "list 16001: no eVER property"},
    };
    for (const auto& c : cases) {
        // A copy, so that `current` stays sound for the next case.
        Bytes broken = current;
        c.change(broken);
        // The fixture takes its sizes from the list it is given, so a shortened list still sits in
        // a consistent PE file and only the list itself is wrong. List 16000 stays valid, which is
        // why every message names 16001.
        PeFixture f(legacy, broken);
        const std::string error = ReadError(f.bytes, "list.dll");
        // The whole message must match, unlike in Check, as nothing in these texts depends on the
        // file around the list.
        EXPECT_EQ(error, "list.dll: " + c.expected) << c.label;
    }
}

} // namespace
} // namespace speklor::test
