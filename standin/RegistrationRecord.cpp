/*
 * Decodes one property list into a RegistrationRecord and formats codes and words for messages.
 * ParseRegistration first has ListParser split the whole list into properties, then looks up each
 * needed key and converts its data by the kind of value expected. A failure at any step throws, so
 * a returned record has had all its needed fields read.
 */
#include "standin/RegistrationRecord.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "standin/RegistrationFileBytes.h"

namespace speklor::standin {

namespace {

// Lookups skip properties of other vendors, even when the key is the same; those stay in the
// record's property vector.
constexpr std::uint32_t kVendor = FourCharCode(kRegistrationVendor);

// Holds views of the list and the file name, so it must not outlive either. Multi-byte fields are
// read little-endian, the default of RegistrationFileBytes.
class ListParser {
  public:
    ListParser(std::span<const std::uint8_t> list, std::uint16_t listId, std::string_view fileName)
        : bytes_(list, fileName), prefix_("list " + std::to_string(listId) + ": ") {}

    // Adds the list id to the message. The bounds checks below run before the reads for this
    // reason: an error raised by bytes_ itself would name the file but not the list.
    [[noreturn]] void fail(const std::string& what) const { bytes_.fail(prefix_ + what); }

    std::vector<RegistrationProperty> properties() const {
        if (bytes_.size() < kPropertyListHeaderBytes)
            fail("truncated: header needs " + std::to_string(kPropertyListHeaderBytes) +
                 " bytes, the list has " + std::to_string(bytes_.size()));
        const std::uint16_t version = bytes_.u16(0, "header");
        if (version != kPropertyListVersion)
            fail("unsupported list version " + std::to_string(version));
        const std::uint32_t count = bytes_.u32(kPropertyCountOffset, "header");
        // Each property takes at least its header, so a count beyond that is a lie and
        // must not size anything.
        if (count > (bytes_.size() - kPropertyListHeaderBytes) / kPropertyHeaderBytes)
            fail("property count " + std::to_string(count) + " does not fit in " +
                 std::to_string(bytes_.size()) + " bytes");

        std::vector<RegistrationProperty> out;
        out.reserve(count);
        // Offsets advance by 16 plus the padded length, so every property's data lies
        // on a multiple of 4 from the first property; the list start is 2 bytes off.
        std::uint64_t at = kPropertyListHeaderBytes;
        // at is the offset of the current property's header and does not pass the end of the list,
        // since header and padded data are both checked before it advances.
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string what = "property " + std::to_string(i + 1);
            if (!bytes_.contains(at, kPropertyHeaderBytes))
                fail("truncated: " + what + " of " + std::to_string(count) + " starts at offset " +
                     std::to_string(at) + ", past the end of " + std::to_string(bytes_.size()) +
                     " bytes");
            RegistrationProperty p;
            p.offset = static_cast<std::uint32_t>(at);
            p.vendor = bytes_.u32(at, what);
            p.key = bytes_.u32(at + kPropertyKeyOffset, what);
            p.id = bytes_.u32(at + kPropertyIdOffset, what);
            p.length = bytes_.u32(at + kPropertyLengthOffset, what);
            // Rounds up to a multiple of 4: length 5 gives 8, so the next property starts 16 + 8 =
            // 24 bytes on. The sum needs 64 bits, because 0xFFFFFFFF + 3 would wrap to 2 in 32
            // bits, round down to 0 and pass the bounds check.
            const std::uint64_t padded = (std::uint64_t{p.length} + 3) & ~std::uint64_t{3};
            // The padding must be present too, even after the last property.
            if (!bytes_.contains(at + kPropertyHeaderBytes, padded))
                fail(what + " (" + FourCharText(p.key) + ") at offset " + std::to_string(at) +
                     " has length " + std::to_string(p.length) + ", past the end of " +
                     std::to_string(bytes_.size()) + " bytes");
            // Copies the stored length without padding, so data.size() equals length; word()
            // relies on that when it indexes four bytes.
            const auto data = bytes_.slice(at + kPropertyHeaderBytes, p.length, what);
            p.data.assign(data.begin(), data.end());
            out.push_back(std::move(p));
            at += kPropertyHeaderBytes + padded;
        }
        // The count and the list size must agree exactly. A count of 0 with nothing after the
        // header passes here and fails later, when the first key is looked up.
        if (at != bytes_.size())
            fail(std::to_string(bytes_.size() - at) + " bytes left over after " +
                 std::to_string(count) + " properties");
        return out;
    }

    // Scans to the end even after a match, so that a duplicate is noticed. Only keys that are
    // looked up must be unique. The result refers into `properties`, which must stay unchanged
    // while it is used.
    const RegistrationProperty& find(const std::vector<RegistrationProperty>& properties,
                                     std::uint32_t key) const {
        const RegistrationProperty* found = nullptr;
        for (const auto& p : properties) {
            if (p.vendor != kVendor || p.key != key)
                continue;
            if (found)
                fail("more than one " + FourCharText(key) + " property");
            found = &p;
        }
        if (!found)
            fail("no " + FourCharText(key) + " property");
        return *found;
    }

    std::uint32_t word(const RegistrationProperty& p) const {
        if (p.length != 4)
            fail(FourCharText(p.key) + " has length " + std::to_string(p.length) + ", expected 4");
        // Least significant byte first: 00 86 08 00 gives 0x00088600. Each byte is widened to
        // unsigned before shifting, so a top byte of 0x80 or more does not reach a sign bit.
        return std::uint32_t{p.data[0]} | std::uint32_t{p.data[1]} << 8 |
               std::uint32_t{p.data[2]} << 16 | std::uint32_t{p.data[3]} << 24;
    }

    // The first byte is the character count and the text follows it: 04 "Blur" 00 00 00 gives
    // "Blur", with the bytes beyond the count ignored. A count of 0 gives an empty string and is
    // accepted.
    std::string countedString(const RegistrationProperty& p) const {
        if (p.data.empty())
            fail(FourCharText(p.key) + " is empty, expected a counted string");
        const std::size_t n = p.data[0];
        if (n + 1 > p.data.size())
            fail(FourCharText(p.key) + " counts " + std::to_string(n) + " characters in " +
                 std::to_string(p.data.size()) + " bytes");
        return std::string(p.data.begin() + 1, p.data.begin() + 1 + static_cast<std::ptrdiff_t>(n));
    }

    // Takes the bytes before the first NUL and ignores what follows it. Without a NUL inside the
    // property's data the name is refused, not cut at the end.
    std::string entryName(const RegistrationProperty& p) const {
        const auto end = std::find(p.data.begin(), p.data.end(), std::uint8_t{0});
        if (end == p.data.end())
            fail("entry name is not NUL-terminated");
        if (end == p.data.begin())
            fail("entry name is empty");
        return std::string(p.data.begin(), end);
    }

  private:
    RegistrationFileBytes bytes_;
    std::string prefix_;
};

} // namespace

// Splits at the first "=" only, so "key=A=B" gives "A=B" and "key=" gives an empty view. The
// result points into the characters of `keyed`.
std::string_view DefaultText(std::string_view keyed) noexcept {
    const auto eq = keyed.find('=');
    return eq == std::string_view::npos ? keyed : keyed.substr(eq + 1);
}

std::string FourCharText(std::uint32_t code) {
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) {
        // Takes the highest byte first: 0x65564552 gives "eVER". Bytes outside printable ASCII
        // become "?", since keys come from the file and end up in error messages; 0x00564552 gives
        // "?VER".
        const auto c = static_cast<unsigned char>(code >> (24 - 8 * i));
        s[static_cast<std::size_t>(i)] = c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    return s;
}

std::string HexWord(std::uint32_t word) {
    // Room for "0x", eight digits and the closing NUL.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(word));
    return text;
}

RegistrationRecord ParseRegistration(std::span<const std::uint8_t> list, std::uint16_t listId,
                                     std::string_view fileName) {
    const ListParser parser(list, listId, fileName);
    RegistrationRecord r;
    r.listId = listId;
    r.legacy = listId == kLegacyRegistrationList;
    // Filled before the lookups, which return references into this vector.
    r.properties = parser.properties();
    r.displayName = parser.countedString(parser.find(r.properties, FourCharCode("name")));
    r.category = parser.countedString(parser.find(r.properties, FourCharCode("catg")));
    r.entryName = parser.entryName(parser.find(r.properties, FourCharCode("8664")));
    r.version = parser.word(parser.find(r.properties, FourCharCode("eVER")));
    r.globalFlags = parser.word(parser.find(r.properties, FourCharCode("eGLO")));
    r.globalFlags2 = parser.word(parser.find(r.properties, FourCharCode("eGL2")));
    r.matchName = parser.countedString(parser.find(r.properties, FourCharCode("eMNA")));
    r.bytes.assign(list.begin(), list.end());
    return r;
}

} // namespace speklor::standin
