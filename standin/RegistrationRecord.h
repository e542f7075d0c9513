// One registration as a host reads it from a module's property list, before loading
// the module.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/PropertyListFormat.h"

namespace speklor::standin {

// Which of the two lists: legacy (16000) or current (16001).
enum class Registration { Legacy, Current };

struct RegistrationProperty {
    std::uint32_t vendor = 0;
    std::uint32_t key = 0;
    std::uint32_t id = 0;
    std::uint32_t length = 0;       // as stored: padding after it is not counted
    std::uint32_t offset = 0;       // of the property within the list
    std::vector<std::uint8_t> data; // `length` bytes
};

struct RegistrationRecord {
    std::uint16_t listId = 0;
    bool legacy = false;     // list 16000 is served with legacy set
    std::string displayName; // "key=default text", as the list holds it
    std::string category;    // same form
    std::string entryName;
    std::uint32_t version = 0;      // eVER
    std::uint32_t globalFlags = 0;  // eGLO
    std::uint32_t globalFlags2 = 0; // eGL2
    std::string matchName;          // eMNA
    std::vector<RegistrationProperty> properties;
    std::vector<std::uint8_t> bytes; // the whole list
};

// The text after the first "=" of a "key=default text" string (all of it when there
// is no "=").
std::string_view DefaultText(std::string_view keyed) noexcept;

// The four characters of a four-character code, first character first.
std::string FourCharText(std::uint32_t code);

// A version or flag word as shown to people: "0x00088600".
std::string HexWord(std::uint32_t word);

// Parses the property list `list` with id `listId` from the module `fileName`. Throws
// RegistrationError naming the file and the list when the list is malformed: a header
// or property running past the end, a count that does not match the properties, bytes
// left over, a missing or repeated property this host needs, a value of the wrong size.
RegistrationRecord ParseRegistration(std::span<const std::uint8_t> list, std::uint16_t listId,
                                     std::string_view fileName);

} // namespace speklor::standin
