// Reading the registrations from module files: the built module (ELF natively, PE
// under wine, same code), and the small fixtures of both formats.
#include <gtest/gtest.h>

#include "standin/RegistrationError.h"
#include "standin/RegistrationReader.h"
#include "tests/resources/ModuleFileFixture.h"
#include "tests/resources/TestFiles.h"
#include "tests/support/RegisteredVersion.h"

namespace speklor::test {
namespace {

using standin::ReadRegistrations;
using standin::RegistrationRecord;

struct ExpectedRegistration {
    std::uint16_t listId;
    bool legacy;
    const char* entryName;
    std::uint32_t globalFlags;
    const char* matchName;
};

// In the order the reader must return them, since ExpectRegistrations compares by index.
constexpr ExpectedRegistration kExpected[] = {
    {16000, true, "FilterMain", 0x00200400, "QTRX Speklor"},
    {16001, false, "main_new", 0x00000400, "QTRX Speklor2"},
};

void ExpectRegistrations(const std::vector<RegistrationRecord>& read, const std::string& source) {
    // Fatal because the loop indexes two records. It leaves only this helper, so a caller looping
    // over cases goes on with the next one.
    ASSERT_EQ(read.size(), 2u) << source;
    for (std::size_t i = 0; i < 2; ++i) {
        const RegistrationRecord& r = read[i];
        const ExpectedRegistration& e = kExpected[i];
        SCOPED_TRACE(source + ", list " + std::to_string(e.listId));
        EXPECT_EQ(r.listId, e.listId);
        EXPECT_EQ(r.legacy, e.legacy);
        EXPECT_EQ(r.displayName, "$$$/KD/Effect/Name/Speklor=Speklor");
        // The default text is the part after the "=" of the stored string.
        EXPECT_EQ(standin::DefaultText(r.displayName), "Speklor");
        EXPECT_EQ(r.category, "$$$/KD/Effect/Category/NoiseAndGrain=Noise & Grain");
        EXPECT_EQ(standin::DefaultText(r.category), "Noise & Grain");
        EXPECT_EQ(r.entryName, e.entryName);
        EXPECT_EQ(r.version, kRegisteredVersion);
        EXPECT_EQ(r.globalFlags, e.globalFlags);
        EXPECT_EQ(r.globalFlags2, 0x00000080u);
        EXPECT_EQ(r.matchName, e.matchName);
        // Compares the raw list too, so bytes that no field above covers are checked as well.
        EXPECT_EQ(r.bytes, ReadBytes(GeneratedList(e.listId))) << "differs from the generated list";
        ASSERT_EQ(r.properties.size(), 12u);
        for (const auto& p : r.properties) {
            // Alignment counts from the end of the ten-byte header, not from the start of the
            // list. For "name" at 30 the data starts at 46, and 46 - 10 = 36 is a multiple of 4.
            EXPECT_EQ((p.offset + 16 - 10) % 4, 0u)
                << standin::FourCharText(p.key) << " data not on a multiple of 4";
            EXPECT_EQ(standin::FourCharText(p.vendor), "ZQKV");
        }
        EXPECT_EQ(standin::FourCharText(r.properties[7].key), "eINF");
        // The stored length, not the four bytes the data takes up in the list.
        EXPECT_EQ(r.properties[7].length, 2u);
    }
}

TEST(RegistrationReader, ReadsBothListsFromTheBuiltModule) {
    ExpectRegistrations(ReadRegistrations(ModuleFile()), ModuleFile().string());
}

class FixtureFormats : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so both lists are read again every
    // time and no test sees another's changes.
    Bytes legacy = ReadBytes(GeneratedList(16000));
    Bytes current = ReadBytes(GeneratedList(16001));
};

TEST_F(FixtureFormats, PeResourcesInAnyLanguageAndTypeNameCase) {
    struct Case {
        const char* label;
        void (*change)(PeFixture&);
    };
    // A resource directory has a 16-byte header, so +16 is the language id of its first entry, and
    // 1031 is German. The type name starts with a 16-bit length, so +2 is its first UTF-16
    // character, the only one put in lower case.
    const Case cases[] = {
        {"as built", [](PeFixture&) {}},
        {"German only", [](PeFixture& f) { Put(f.bytes, f.tree(f.kLangDir[0]) + 16, 1031, 4); }},
        {"type name in lower case",
         [](PeFixture& f) { Put(f.bytes, f.tree(f.kName) + 2, 'p', 2); }},
    };
    for (const Case& c : cases) {
        // Each case starts from an unchanged file, as the changes overwrite bytes in place.
        PeFixture f(legacy, current);
        c.change(f);
        ExpectRegistrations(ReadRegistrations(f.bytes, "fixture.dll"), c.label);
    }
}

TEST_F(FixtureFormats, PeOfEitherWidth) {
    for (const bool plus : {false, true})
        ExpectRegistrations(
            ReadRegistrations(PeFixture(legacy, current, plus).bytes, "fixture.dll"),
            plus ? "PE32+" : "PE32");
}

TEST_F(FixtureFormats, PePrefersUsEnglishAmongSeveralLanguages) {
    // A new language directory for 16000 at the end of the resources: German first,
    // holding list 16001's bytes, then US English with the right list.
    PeFixture f(legacy, current);
    // Taken before anything is appended, so it is the offset, from the start of the resources, at
    // which the new directory begins.
    const std::uint32_t dir = std::uint32_t(f.bytes.size() - f.kRsrcFile);
    // The count of entries with numeric ids is at +14. Two 8-byte entries follow the header, at
    // +16 and +24, each a language id and then the offset of its data entry.
    Put(f.bytes, f.tree(dir) + 14, 2, 2);
    Put(f.bytes, f.tree(dir) + 16, 1031, 4);
    // A reader that simply took the first language would return list 16001's bytes for 16000 and
    // fail the comparison.
    Put(f.bytes, f.tree(dir) + 20, f.kData[1], 4);
    Put(f.bytes, f.tree(dir) + 24, 1033, 4);
    Put(f.bytes, f.tree(dir) + 28, f.kData[0], 4);
    // Measured again now that the directory has added 16 + 2 * 8 = 32 bytes. The resource
    // directory's size and the section's virtual and raw sizes must all grow, or the new part
    // would lie outside them.
    const std::uint32_t rsrcSize = std::uint32_t(f.bytes.size() - f.kRsrcFile);
    Put(f.bytes, f.kResourceDirectory + 4, rsrcSize, 4);
    Put(f.bytes, f.kSectionTable + 8, rsrcSize, 4);
    Put(f.bytes, f.kSectionTable + 16, rsrcSize, 4);
    // +20 is the offset field of the first entry under the type. Its high bit marks a
    // subdirectory; without it the offset would mean a data entry.
    Put(f.bytes, f.tree(f.kTypeDir) + 20, 0x80000000u | dir, 4);
    ExpectRegistrations(ReadRegistrations(f.bytes, "fixture.dll"), "US English second");
}

#if __has_include(<elf.h>)
TEST_F(FixtureFormats, ElfSectionsWithAndWithoutExtendedNumbering) {
    struct Case {
        const char* label;
        void (*change)(ElfFixture&);
    };
    const Case cases[] = {
        {"as built", [](ElfFixture&) {}},
        {"count in section 0",
         [](ElfFixture& f) {
             // In ELF a section count of 0 in the file header means that the real count is in
             // sh_size of section 0, here 4.
             Put(f.bytes, f.kShnum, 0, 2);
             Put(f.bytes, f.section(0) + f.kShSize, 4, 8);
         }},
        {"name table index in section 0",
         [](ElfFixture& f) {
             // 0xffff is SHN_XINDEX: the index of the section name table is then in sh_link of
             // section 0, here 1.
             Put(f.bytes, f.kShstrndx, 0xffff, 2);
             Put(f.bytes, f.section(0) + f.kShLink, 1, 4);
         }},
    };
    for (const Case& c : cases) {
        ElfFixture f(legacy, current);
        c.change(f);
        ExpectRegistrations(ReadRegistrations(f.bytes, "fixture.so"), c.label);
    }
}

TEST_F(FixtureFormats, ElfOfEitherClassAndByteOrder) {
    for (const bool elf64 : {false, true})
        for (const bool bigEndian : {false, true}) {
            // The two loops give four files, each class in each byte order, and all must yield the
            // same two registrations. The lists inside stay little-endian, as they are compared
            // with the generated ones.
            const ElfFixture f(legacy, current, elf64, bigEndian);
            ExpectRegistrations(ReadRegistrations(f.bytes, "fixture.so"),
                                std::string(elf64 ? "ELF64" : "ELF32") +
                                    (bigEndian ? " MSB" : " LSB"));
        }
}
#endif

} // namespace
} // namespace speklor::test
