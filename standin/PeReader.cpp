/*
 * Finds a resource in the raw bytes of a PE file. PeFile reads the headers once, keeps where the
 * sections and the resource directory lie, and turns RVAs into file bytes. ResourceTree walks that
 * directory in three fixed steps: type name, numeric id, language. Two kinds of offset meet here:
 * links inside the tree count from the tree's start, while the data entry at its end holds an RVA
 * that goes back to PeFile. An absent type or id gives nullopt; a malformed structure met on the
 * way ends in fail.
 */
#include "standin/PeReader.h"

#include <algorithm>
#include <string>

#include "standin/RegistrationFileBytes.h"

namespace speklor::standin {

namespace {

constexpr std::uint32_t kPeSignature = 0x00004550; // "PE\0\0"
constexpr std::uint16_t kPe32Magic = 0x10b;
constexpr std::uint16_t kPe32PlusMagic = 0x20b;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint32_t kSectionHeaderSize = 40;
constexpr std::uint32_t kDirectoryHeaderSize = 16;
constexpr std::uint32_t kDirectoryEntrySize = 8;
constexpr std::uint32_t kDataEntrySize = 16;
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::uint16_t kUsEnglish = 1033;

std::string Hex(std::uint64_t v) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s;
    // The loop body runs at least once, so 0 gives "0x0"; digits come lowest first and go in at
    // the front.
    do {
        s.insert(s.begin(), digits[v & 15]);
        v >>= 4;
    } while (v != 0);
    return "0x" + s;
}

class PeFile {
  public:
    explicit PeFile(const RegistrationFileBytes& bytes) : bytes_(bytes) {
        const std::uint32_t peOffset = bytes.u32(0x3c, "DOS header");
        if (bytes.u32(peOffset, "PE signature") != kPeSignature)
            bytes.fail("no PE signature at offset " + std::to_string(peOffset));
        // Positions are added up in 64 bits, so a huge 32-bit offset from the file ends up out of
        // bounds instead of wrapping to a small valid one.
        const std::uint64_t coff = std::uint64_t{peOffset} + 4;
        sectionCount_ = bytes.u16(coff + 2, "COFF header");
        const std::uint16_t optionalSize = bytes.u16(coff + 16, "COFF header");
        const std::uint64_t optional = coff + 20;
        bytes.slice(optional, optionalSize, "optional header");
        const std::uint16_t magic = bytes.u16(optional, "optional header");
        std::uint64_t countField = 0;
        if (magic == kPe32Magic)
            countField = 92;
        else if (magic == kPe32PlusMagic)
            countField = 108;
        else
            bytes.fail("unknown optional header magic " + Hex(magic));
        // Directories are 8 bytes each and follow the 4-byte count: for PE32, 92 + 4 + 16 = 112;
        // for PE32+, 108 + 4 + 16 = 128.
        const std::uint64_t directory = countField + 4 + 8 * kResourceDirectoryIndex;
        // Both the declared count and the header's real size must cover the entry; otherwise the
        // fields stay 0 and the file counts as having no resources, which is no error.
        if (bytes.u32(optional + countField, "optional header") > kResourceDirectoryIndex &&
            directory + 8 <= optionalSize) {
            resourceRva_ = bytes.u32(optional + directory, "optional header");
            resourceSize_ = bytes.u32(optional + directory + 4, "optional header");
        }
        sections_ = optional + optionalSize;
        bytes.slice(sections_, std::uint64_t{sectionCount_} * kSectionHeaderSize, "section table");
    }

    bool hasResources() const noexcept { return resourceRva_ != 0 && resourceSize_ != 0; }

    std::span<const std::uint8_t> resourceDirectory() const {
        return map(resourceRva_, resourceSize_, "resource directory");
    }

    // The file bytes behind [rva, rva + size): they must lie in the raw data of one
    // section, since anything else is not in the file.
    std::span<const std::uint8_t> map(std::uint32_t rva, std::uint32_t size,
                                      std::string_view what) const {
        for (std::uint32_t i = 0; i < sectionCount_; ++i) {
            const std::uint64_t header = sections_ + std::uint64_t{i} * kSectionHeaderSize;
            const std::uint32_t virtualSize = bytes_.u32(header + 8, "section table");
            const std::uint32_t address = bytes_.u32(header + 12, "section table");
            const std::uint32_t rawSize = bytes_.u32(header + 16, "section table");
            const std::uint32_t rawOffset = bytes_.u32(header + 20, "section table");
            // Raw data beyond virtualSize is padding, and memory beyond rawSize is not in the
            // file, so the smaller one bounds the section; with virtualSize 0 the raw size stands
            // alone.
            const std::uint32_t extent =
                virtualSize != 0 ? std::min(virtualSize, rawSize) : rawSize;
            if (rva < address || rva - address >= extent)
                continue;
            // Compares with the room left rather than adding rva and size, which could wrap:
            // extent 0x1000 and rva - address 0xf00 leave 0x100 bytes.
            if (size > extent - (rva - address))
                bytes_.fail(std::string(what) + " at RVA " + Hex(rva) + " (" +
                            std::to_string(size) + " bytes) runs past the end of its section");
            return bytes_.slice(std::uint64_t{rawOffset} + (rva - address), size, what);
        }
        bytes_.fail(std::string(what) + " at RVA " + Hex(rva) + " lies in no section of the file");
    }

  private:
    const RegistrationFileBytes& bytes_;
    std::uint16_t sectionCount_ = 0;
    std::uint64_t sections_ = 0;
    std::uint32_t resourceRva_ = 0;
    std::uint32_t resourceSize_ = 0;
};

// One level of the resource tree; offsets are relative to the directory's start.
class ResourceTree {
  public:
    explicit ResourceTree(const RegistrationFileBytes& tree) : tree_(tree) {}

    struct Entry {
        std::uint32_t name, target;
        bool named() const noexcept { return (name & kHighBit) != 0; }
        bool directory() const noexcept { return (target & kHighBit) != 0; }
        std::uint32_t offset() const noexcept { return target & ~kHighBit; }
    };

    // Calls `visit` for each entry of the directory at `offset` until it returns true.
    template <typename Visit>
    std::optional<Entry> find(std::uint32_t offset, std::string_view what, Visit visit) const {
        const std::uint32_t named = tree_.u16(std::uint64_t{offset} + 12, what);
        const std::uint32_t ids = tree_.u16(std::uint64_t{offset} + 14, what);
        const std::uint64_t first = std::uint64_t{offset} + kDirectoryHeaderSize;
        // Checks the whole entry list before the first visit, so a count too large for the tree
        // fails even if an early entry would match.
        tree_.slice(first, std::uint64_t{named + ids} * kDirectoryEntrySize,
                    std::string(what) + " entries");
        for (std::uint32_t i = 0; i < named + ids; ++i) {
            const std::uint64_t at = first + std::uint64_t{i} * kDirectoryEntrySize;
            const Entry e{tree_.u32(at, what), tree_.u32(at + 4, what)};
            if (visit(e))
                return e;
        }
        return std::nullopt;
    }

    // The name is a 16-bit length, then that many 16-bit characters. It is bounds-checked before
    // the lengths are compared, so a broken name fails rather than just not matching.
    bool nameEquals(const Entry& e, std::string_view name) const {
        const std::uint64_t at = e.name & ~kHighBit;
        const std::uint16_t length = tree_.u16(at, "resource name");
        tree_.slice(at + 2, std::uint64_t{length} * 2, "resource name");
        if (length != name.size())
            return false;
        for (std::uint16_t i = 0; i < length; ++i) {
            const std::uint16_t c = tree_.u16(at + 2 + 2 * std::uint64_t{i}, "resource name");
            const auto upper = [](std::uint32_t ch) {
                return ch >= 'a' && ch <= 'z' ? ch - 32 : ch;
            };
            // The cast keeps a byte above 0x7f from being sign-extended to a large value.
            if (upper(c) != upper(static_cast<std::uint8_t>(name[i])))
                return false;
        }
        return true;
    }

    // Guards the next find: a data entry's offset read as a directory would yield meaningless
    // entries.
    void expectDirectory(const Entry& e, std::string_view what) const {
        if (!e.directory())
            tree_.fail(std::string(what) + " is a data entry, expected a directory");
    }

    const RegistrationFileBytes& bytes() const noexcept { return tree_; }

  private:
    const RegistrationFileBytes& tree_;
};

} // namespace

bool HasPeMagic(std::span<const std::uint8_t> file) noexcept {
    return file.size() >= 2 && file[0] == 'M' && file[1] == 'Z';
}

std::optional<std::span<const std::uint8_t>> FindPeResource(std::span<const std::uint8_t> file,
                                                            std::string_view typeName,
                                                            std::uint16_t id,
                                                            std::string_view fileName) {
    const RegistrationFileBytes bytes(file, fileName);
    if (!HasPeMagic(file)) {
        if (file.size() < 2)
            bytes.fail("truncated: " + std::to_string(file.size()) + " bytes, no DOS header");
        bytes.fail("not a PE file (wrong magic)");
    }
    const PeFile pe(bytes);
    if (!pe.hasResources())
        return std::nullopt;
    // A second reader over the directory alone, so that tree offsets count from its start and are
    // bounded by its end.
    const RegistrationFileBytes treeBytes(pe.resourceDirectory(), fileName);
    const ResourceTree tree(treeBytes);

    const std::string typeWhat = "resource type " + std::string(typeName);
    // Only named entries are compared, since in the others the name field holds a number, not an
    // offset to text.
    const auto type = tree.find(0, "resource type directory", [&](const ResourceTree::Entry& e) {
        return e.named() && tree.nameEquals(e, typeName);
    });
    if (!type)
        return std::nullopt;
    tree.expectDirectory(*type, typeWhat);

    const std::string idWhat = typeWhat + " id " + std::to_string(id);
    const auto entry =
        tree.find(type->offset(), typeWhat + " directory",
                  [&](const ResourceTree::Entry& e) { return !e.named() && e.name == id; });
    if (!entry)
        return std::nullopt;
    tree.expectDirectory(*entry, idWhat);

    std::optional<ResourceTree::Entry> chosen;
    // The visitor keeps its result in chosen, so find's own is ignored. With languages 1031 and
    // 1033, 1031 is taken first, then replaced and the search stops; with 1031 alone it stays.
    tree.find(entry->offset(), idWhat + " language directory", [&](const ResourceTree::Entry& e) {
        if (!chosen)
            chosen = e;
        if (!e.named() && e.name == kUsEnglish) {
            chosen = e;
            return true;
        }
        return false;
    });
    if (!chosen)
        treeBytes.fail(idWhat + " has no language entry");
    if (chosen->directory())
        treeBytes.fail(idWhat + " language entry is a directory, expected data");
    // The data entry starts with RVA and size; the RVA counts from the image base, so it needs
    // map, not an offset into the tree.
    const std::uint32_t dataEntry = chosen->offset();
    const std::uint32_t rva = treeBytes.u32(dataEntry, idWhat + " data entry");
    const std::uint32_t size = treeBytes.u32(std::uint64_t{dataEntry} + 4, idWhat + " data entry");
    treeBytes.slice(dataEntry, kDataEntrySize, idWhat + " data entry");
    return pe.map(rva, size, idWhat + " data");
}

} // namespace speklor::standin
