// Smallest module files that carry two registration lists: an ELF file with
// the two sections and a PE file with a PIPL resource tree. Each records where its
// fields are, so a test can break one at a time.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace speklor::test {

using Bytes = std::vector<std::uint8_t>;

inline void Put(Bytes& b, std::size_t at, std::uint64_t v, unsigned width) {
    if (b.size() < at + width)
        b.resize(at + width, 0);
    for (unsigned i = 0; i < width; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}
inline void PutBytes(Bytes& b, std::size_t at, const Bytes& data) {
    if (b.size() < at + data.size())
        b.resize(at + data.size(), 0);
    std::memcpy(b.data() + at, data.data(), data.size());
}

// An ELF file (64-bit little-endian unless asked otherwise): header, section names,
// the two lists, then the section header table (null, .shstrtab, .pipl.16000,
// .pipl.16001) at the very end, so that every truncation cuts something needed.
struct ElfFixture {
    bool is64, bigEndian;
    // Field positions of the class in use.
    std::size_t kShoff, kShentsize, kShnum, kShstrndx, kShName = 0, kShType = 4, kShOffset, kShSize,
                                                       kShLink;
    std::size_t headerSize, entrySize, wordSize;
    Bytes bytes;
    std::size_t sectionTable = 0;
    std::size_t names = 0;
    std::size_t lists[2] = {};

    std::size_t section(std::size_t index) const { return sectionTable + entrySize * index; }

    void put(std::size_t at, std::uint64_t v, unsigned width) {
        if (!bigEndian)
            return Put(bytes, at, v, width);
        for (unsigned i = 0; i < width; ++i)
            Put(bytes, at + i, std::uint8_t(v >> (8 * (width - 1 - i))), 1);
    }

    ElfFixture(const Bytes& legacy, const Bytes& current, bool elf64 = true, bool msb = false)
        : is64(elf64), bigEndian(msb), kShoff(elf64 ? 0x28 : 0x20), kShentsize(elf64 ? 0x3a : 0x2e),
          kShnum(elf64 ? 0x3c : 0x30), kShstrndx(elf64 ? 0x3e : 0x32),
          kShOffset(elf64 ? 0x18 : 0x10), kShSize(elf64 ? 0x20 : 0x14),
          kShLink(elf64 ? 0x28 : 0x18), headerSize(elf64 ? 64 : 52), entrySize(elf64 ? 64 : 40),
          wordSize(elf64 ? 8 : 4) {
        const std::string strtab = std::string("\0.shstrtab\0.pipl.16000\0.pipl.16001\0", 35);
        names = headerSize;
        PutBytes(bytes, names, Bytes(strtab.begin(), strtab.end()));
        lists[0] = names + strtab.size();
        PutBytes(bytes, lists[0], legacy);
        lists[1] = lists[0] + legacy.size();
        PutBytes(bytes, lists[1], current);
        sectionTable = (lists[1] + current.size() + 7) & ~std::size_t{7};
        PutBytes(bytes, 0,
                 {0x7f, 'E', 'L', 'F', std::uint8_t(elf64 ? 2 : 1), std::uint8_t(msb ? 2 : 1), 1});
        put(0x10, 3, 2); // ET_DYN
        put(0x12, elf64 ? 62 : 3, 2);
        put(0x14, 1, 4);
        put(kShoff, sectionTable, unsigned(wordSize));
        put(kShoff + wordSize + 4, headerSize, 2); // e_ehsize follows e_flags
        put(kShentsize, entrySize, 2);
        put(kShnum, 4, 2);
        put(kShstrndx, 1, 2);
        Put(bytes, section(4) - 1, 0, 1); // the table's full extent
        struct S {
            std::uint32_t name, type;
            std::size_t offset, size;
        };
        const S sections[] = {{0, 0, 0, 0},
                              {1, 3, names, strtab.size()},
                              {11, 1, lists[0], legacy.size()},
                              {23, 1, lists[1], current.size()}};
        for (std::size_t i = 0; i < 4; ++i) {
            put(section(i) + kShName, sections[i].name, 4);
            put(section(i) + kShType, sections[i].type, 4);
            put(section(i) + kShOffset, sections[i].offset, unsigned(wordSize));
            put(section(i) + kShSize, sections[i].size, unsigned(wordSize));
        }
    }
};

// A PE file (PE32+ unless asked otherwise): DOS header, PE signature, COFF and optional headers,
// one section .rsrc whose raw data ends the file: the resource tree PIPL → 16000, 16001 → 1033, the
// type name, two data entries and the two lists last.
struct PeFixture {
    static constexpr std::uint32_t kPeOffset = 64, kCoff = 68, kOptional = 88;
    static constexpr std::uint32_t kRsrcFile = 512, kRsrcRva = 0x1000;
    bool plus; // PE32+ (64-bit) rather than PE32
    std::uint32_t kOptionalSize, kDirectoryCount, kResourceDirectory, kSectionTable;
    // Offsets within the resource tree.
    static constexpr std::uint32_t kRoot = 0, kTypeDir = 24, kLangDir[2] = {56, 80}, kName = 104,
                                   kData[2] = {120, 136}, kLists = 152;
    Bytes bytes;

    std::size_t tree(std::uint32_t offset) const { return kRsrcFile + offset; }

    PeFixture(const Bytes& legacy, const Bytes& current, bool pe32plus = true)
        : plus(pe32plus), kOptionalSize(pe32plus ? 240 : 224),
          kDirectoryCount(kOptional + (pe32plus ? 108 : 92)),
          kResourceDirectory(kDirectoryCount + 4 + 16), kSectionTable(kOptional + kOptionalSize) {
        PutBytes(bytes, 0, {'M', 'Z'});
        Put(bytes, 0x3c, kPeOffset, 4);
        PutBytes(bytes, kPeOffset, {'P', 'E', 0, 0});
        Put(bytes, kCoff, pe32plus ? 0x8664 : 0x14c, 2);
        Put(bytes, kCoff + 2, 1, 2); // one section
        Put(bytes, kCoff + 16, kOptionalSize, 2);
        Put(bytes, kOptional, pe32plus ? 0x20b : 0x10b, 2);
        Put(bytes, kDirectoryCount, 16, 4);
        const std::uint32_t rsrcSize = kLists + std::uint32_t(legacy.size() + current.size());
        Put(bytes, kResourceDirectory, kRsrcRva, 4);
        Put(bytes, kResourceDirectory + 4, rsrcSize, 4);
        PutBytes(bytes, kSectionTable, {'.', 'r', 's', 'r', 'c', 0, 0, 0});
        Put(bytes, kSectionTable + 8, rsrcSize, 4);
        Put(bytes, kSectionTable + 12, kRsrcRva, 4);
        Put(bytes, kSectionTable + 16, rsrcSize, 4);
        Put(bytes, kSectionTable + 20, kRsrcFile, 4);

        Put(bytes, tree(kRoot) + 12, 1, 2); // one named type
        Put(bytes, tree(kRoot) + 16, 0x80000000u | kName, 4);
        Put(bytes, tree(kRoot) + 20, 0x80000000u | kTypeDir, 4);
        Put(bytes, tree(kTypeDir) + 14, 2, 2); // two ids
        for (std::uint32_t i = 0; i < 2; ++i) {
            Put(bytes, tree(kTypeDir) + 16 + 8 * i, 16000 + i, 4);
            Put(bytes, tree(kTypeDir) + 20 + 8 * i, 0x80000000u | kLangDir[i], 4);
            Put(bytes, tree(kLangDir[i]) + 14, 1, 2);
            Put(bytes, tree(kLangDir[i]) + 16, 1033, 4);
            Put(bytes, tree(kLangDir[i]) + 20, kData[i], 4);
        }
        Put(bytes, tree(kName), 4, 2);
        for (std::uint32_t i = 0; i < 4; ++i)
            Put(bytes, tree(kName) + 2 + 2 * i, std::uint8_t("PIPL"[i]), 2);
        const std::uint32_t listAt[2] = {kLists, kLists + std::uint32_t(legacy.size())};
        const Bytes* lists[2] = {&legacy, &current};
        for (std::uint32_t i = 0; i < 2; ++i) {
            Put(bytes, tree(kData[i]), kRsrcRva + listAt[i], 4);
            Put(bytes, tree(kData[i]) + 4, lists[i]->size(), 4);
            Put(bytes, tree(kData[i]) + 8, 1252, 4);
            PutBytes(bytes, tree(listAt[i]), *lists[i]);
        }
    }
};

} // namespace speklor::test
