// The host's registration property lists: where a module file keeps them, their ids,
// the list and property headers and the four-character codes. The module's lists are
// written with these and our host reads them with these, so the two cannot disagree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace speklor {

// The two lists a module carries: the legacy registration and the current one.
inline constexpr std::uint16_t kLegacyRegistrationList = 16000;
inline constexpr std::uint16_t kCurrentRegistrationList = 16001;

// Where a module file keeps a list: a Windows resource of this named type and the
// list's id, or an ELF section named this prefix followed by the id in decimal.
inline constexpr std::string_view kPropertyListResourceType = "PIPL";
inline constexpr std::string_view kPropertyListSectionPrefix = ".pipl.";

// A four-character code is a 32-bit word whose most significant byte is the first
// character (a shorter code is padded with spaces); stored little-endian, its
// characters lie in the file in reverse order.
constexpr std::uint32_t FourCharCode(std::string_view code) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = i < code.size() ? code[i] : ' ';
        word = (word << 8) | static_cast<std::uint8_t>(c);
    }
    return word;
}

// Every property's vendor; the host ignores properties of any other.
inline constexpr std::string_view kRegistrationVendor = "ZQKV";

// List header: 16-bit list version, 32 reserved bits, 32-bit property count.
inline constexpr std::uint16_t kPropertyListVersion = 1;
inline constexpr std::size_t kPropertyCountOffset = 6;
inline constexpr std::size_t kPropertyListHeaderBytes = 10;

// Property header: vendor, key, id (0), data length; each 32 bits. The data follows,
// padded with zeros to a multiple of 4 that the length does not count.
inline constexpr std::size_t kPropertyKeyOffset = 4;
inline constexpr std::size_t kPropertyIdOffset = 8;
inline constexpr std::size_t kPropertyLengthOffset = 12;
inline constexpr std::size_t kPropertyHeaderBytes = 16;

} // namespace speklor
