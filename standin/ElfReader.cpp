/*
 * Looks up one section by name in the raw bytes of an ELF file. FindElfSection checks the
 * identification bytes, picks a field layout for the file's class and a reader for its byte order,
 * then proves that the section header table lies within the file before it walks the entries and
 * compares names. The result is a view and not a copy, so the file's bytes must outlive it.
 */
#include "standin/ElfReader.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "standin/RegistrationFileBytes.h"

namespace speklor::standin {

namespace {
// Spelled out here because HasElfMagic is also built where <elf.h> does not exist.
constexpr unsigned char kElfMagic[] = {0x7f, 'E', 'L', 'F'};
} // namespace

// The size is tested first, so a short or empty file is never read past its end.
bool HasElfMagic(std::span<const std::uint8_t> file) noexcept {
    return file.size() >= sizeof kElfMagic &&
           std::memcmp(file.data(), kElfMagic, sizeof kElfMagic) == 0;
}

} // namespace speklor::standin

#if __has_include(<elf.h>)
#include <elf.h>

namespace speklor::standin {

namespace {

// Field positions of the one class in use, so both classes share one walk.
struct ElfLayout {
    // Byte offsets of header fields, except headerSize, sectionSize and addressWidth, which are
    // sizes in bytes. The table offset, for example, sits at 32 in the 32-bit header and at 40 in
    // the 64-bit one.
    unsigned headerSize, shoff, shentsize, shnum, shstrndx, addressWidth;
    unsigned sectionSize, shName, shType, shOffset, shSize, shLink;
};

// The values are matched to ElfLayout's members by order alone. All are unsigned, so a swapped
// pair would still compile.
constexpr ElfLayout kElf32{sizeof(Elf32_Ehdr),
                           offsetof(Elf32_Ehdr, e_shoff),
                           offsetof(Elf32_Ehdr, e_shentsize),
                           offsetof(Elf32_Ehdr, e_shnum),
                           offsetof(Elf32_Ehdr, e_shstrndx),
                           4,
                           sizeof(Elf32_Shdr),
                           offsetof(Elf32_Shdr, sh_name),
                           offsetof(Elf32_Shdr, sh_type),
                           offsetof(Elf32_Shdr, sh_offset),
                           offsetof(Elf32_Shdr, sh_size),
                           offsetof(Elf32_Shdr, sh_link)};
// Same order as kElf32; offsets and sizes are 8 bytes wide here.
constexpr ElfLayout kElf64{sizeof(Elf64_Ehdr),
                           offsetof(Elf64_Ehdr, e_shoff),
                           offsetof(Elf64_Ehdr, e_shentsize),
                           offsetof(Elf64_Ehdr, e_shnum),
                           offsetof(Elf64_Ehdr, e_shstrndx),
                           8,
                           sizeof(Elf64_Shdr),
                           offsetof(Elf64_Shdr, sh_name),
                           offsetof(Elf64_Shdr, sh_type),
                           offsetof(Elf64_Shdr, sh_offset),
                           offsetof(Elf64_Shdr, sh_size),
                           offsetof(Elf64_Shdr, sh_link)};

// Offset and size are widened to 64 bits so that one type serves both classes.
struct Section {
    std::uint32_t name, type, link;
    std::uint64_t offset, size;
};

// Holds references only: the reader and the layout must outlive it.
class ElfFile {
  public:
    ElfFile(const RegistrationFileBytes& bytes, const ElfLayout& layout)
        : bytes_(bytes), layout_(layout) {}

    Section section(std::uint64_t shoff, std::uint64_t entsize, std::uint64_t index) const {
        // With the table at 1000 and entries of 64 bytes, section 3 starts at 1192.
        const std::uint64_t at = shoff + index * entsize; // bounded by the table check
        const std::string what = "section header " + std::to_string(index);
        return {bytes_.u32(at + layout_.shName, what), bytes_.u32(at + layout_.shType, what),
                bytes_.u32(at + layout_.shLink, what),
                bytes_.read(at + layout_.shOffset, layout_.addressWidth, what),
                bytes_.read(at + layout_.shSize, layout_.addressWidth, what)};
    }

    std::span<const std::uint8_t> contents(const Section& s, std::string_view what) const {
        // A SHT_NOBITS section takes no space in the file, so its offset and size do not describe
        // bytes that could be returned.
        if (s.type == SHT_NOBITS)
            bytes_.fail(std::string(what) + " has no contents in the file");
        return bytes_.slice(s.offset, s.size, what);
    }

  private:
    const RegistrationFileBytes& bytes_;
    const ElfLayout& layout_;
};

} // namespace

std::optional<std::span<const std::uint8_t>> FindElfSection(std::span<const std::uint8_t> file,
                                                            std::string_view name,
                                                            std::string_view fileName) {
    // The byte order is not known yet, so only single bytes are read through this reader.
    const RegistrationFileBytes ident(file, fileName);
    if (!HasElfMagic(file)) {
        // Fewer than four bytes cannot hold the magic and are reported as truncated, not as a
        // wrong magic.
        if (file.size() < SELFMAG)
            ident.fail("truncated: " + std::to_string(file.size()) + " bytes, no ELF header");
        ident.fail("not an ELF file (wrong magic)");
    }
    const std::uint8_t elfClass = ident.u8(EI_CLASS, "ELF identification");
    const std::uint8_t byteOrder = ident.u8(EI_DATA, "ELF identification");
    // Both values are checked before use, because the choices below take anything but 64-bit as
    // 32-bit and anything but MSB as little-endian.
    if (elfClass != ELFCLASS32 && elfClass != ELFCLASS64)
        ident.fail("unknown ELF class " + std::to_string(elfClass));
    if (byteOrder != ELFDATA2LSB && byteOrder != ELFDATA2MSB)
        ident.fail("unknown ELF byte order " + std::to_string(byteOrder));

    const ElfLayout& layout = elfClass == ELFCLASS64 ? kElf64 : kElf32;
    const RegistrationFileBytes bytes(file, fileName, byteOrder == ELFDATA2MSB);
    // Called for its bounds check alone; the result is not needed.
    bytes.slice(0, layout.headerSize, "ELF header");
    const std::uint64_t shoff = bytes.read(layout.shoff, layout.addressWidth, "ELF header");
    const std::uint64_t entsize = bytes.u16(layout.shentsize, "ELF header");
    std::uint64_t count = bytes.u16(layout.shnum, "ELF header");
    std::uint64_t strndx = bytes.u16(layout.shstrndx, "ELF header");
    // Not an error: the answer is the same as for a name that is not found.
    if (shoff == 0)
        return std::nullopt; // no section headers at all
    // Larger entries are fine, as the walk steps by entsize. Smaller ones would make fields run
    // into the next entry, and a size of 0 would be a divisor below.
    if (entsize < layout.sectionSize)
        bytes.fail("section header size " + std::to_string(entsize) + " is smaller than " +
                   std::to_string(layout.sectionSize));

    const ElfFile elf(bytes, layout);
    // The first entry must fit before section 0 is read. This also keeps shoff within the file, so
    // the subtraction below cannot wrap.
    bytes.slice(shoff, entsize, "section header table");
    // Extended numbering: counts that do not fit the header live in section 0.
    if (count == 0 || strndx == SHN_XINDEX) {
        const Section first = elf.section(shoff, entsize, 0);
        // A count of 0 means the real one is in section 0's size, and SHN_XINDEX means the real
        // index is in its link.
        if (count == 0)
            count = first.size;
        if (strndx == SHN_XINDEX)
            strndx = first.link;
    }
    // Divides instead of multiplying, so a huge count cannot overflow. In a file of 1000 bytes
    // with the table at 872 and entries of 64, two fit and a count of 3 fails.
    if (count > (bytes.size() - shoff) / entsize)
        bytes.fail("truncated: section header table of " + std::to_string(count) +
                   " entries at offset " + std::to_string(shoff) + " runs past the end of " +
                   std::to_string(bytes.size()) + " bytes");
    if (strndx == SHN_UNDEF)
        bytes.fail("no section name table");
    if (strndx >= count)
        bytes.fail("section name table index " + std::to_string(strndx) + " is out of range (" +
                   std::to_string(count) + " sections)");
    const auto names = elf.contents(elf.section(shoff, entsize, strndx), "section name table");

    std::optional<std::span<const std::uint8_t>> found;
    // Goes on after a match so that a second section of the same name is noticed.
    for (std::uint64_t i = 0; i < count; ++i) {
        const Section s = elf.section(shoff, entsize, i);
        // Also keeps the subtraction in the memchr length from wrapping.
        if (s.name >= names.size())
            bytes.fail("name of section " + std::to_string(i) +
                       " lies outside the section name table");
        const auto* start = names.data() + s.name;
        // The search stops at the end of the name table. A name may start inside a longer one:
        // ".text" can share the tail of ".rela.text".
        const auto* end =
            static_cast<const std::uint8_t*>(std::memchr(start, 0, names.size() - s.name));
        if (end == nullptr)
            bytes.fail("name of section " + std::to_string(i) + " is not terminated");
        const std::string_view sectionName(reinterpret_cast<const char*>(start),
                                           static_cast<std::size_t>(end - start));
        if (sectionName != name)
            continue;
        if (found)
            bytes.fail("more than one section " + std::string(name));
        // Only the matching section's contents are checked against the file; those of other
        // sections may be anything.
        found = elf.contents(s, "section " + std::string(name));
    }
    return found;
}

} // namespace speklor::standin

#else

namespace speklor::standin {

// Without the system's ELF definitions (the Windows build) only PE modules are read.
std::optional<std::span<const std::uint8_t>>
FindElfSection(std::span<const std::uint8_t>, std::string_view, std::string_view fileName) {
    throw RegistrationError(fileName, "ELF modules cannot be read on this platform");
}

} // namespace speklor::standin

#endif
