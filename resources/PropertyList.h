// Encoding of a registration property list, evaluated at compile time so the byte
// layout of both lists is checked before anything is written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/PropertyListFormat.h"

namespace speklor {

enum class PropertyData {
    FourCharCode,  // `text`, four characters
    CountedString, // `text`: count byte, characters, zeros up to a multiple of 4, all counted
    EntryName,     // `text`: characters, NUL, zeros up to a multiple of 4, all counted
    Word32,        // `value`
    TwoWords16,    // `value` then `second`, 16 bits each
    Word16,        // `value`, 16 bits; the length says 2, padding fills the rest
};

struct Property {
    std::string_view key;
    PropertyData data;
    std::string_view text{};
    std::uint32_t value = 0;
    std::uint16_t second = 0;
};

// Room for one list; a list that does not fit marks itself as failed instead of
// writing past the end, so a static_assert catches it.
struct PropertyListBytes {
    std::array<std::uint8_t, 1024> bytes{};
    std::size_t size = 0;
    bool failed = false;

    constexpr void Put8(std::uint32_t v) {
        if (size == bytes.size()) {
            failed = true;
            return;
        }
        bytes[size++] = static_cast<std::uint8_t>(v);
    }
    constexpr void Put16(std::uint32_t v) {
        Put8(v);
        Put8(v >> 8);
    }
    constexpr void Put32(std::uint32_t v) {
        Put16(v);
        Put16(v >> 16);
    }
    constexpr void PutZeros(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            Put8(0);
    }
    constexpr void Put32At(std::size_t at, std::uint32_t v) {
        for (std::size_t i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
};

constexpr std::size_t PadTo4(std::size_t n) {
    return (n + 3) & ~std::size_t{3};
}

template <std::size_t N>
constexpr PropertyListBytes EncodePropertyList(const std::array<Property, N>& properties) {
    PropertyListBytes out;
    out.Put16(kPropertyListVersion);
    out.Put32(0); // reserved
    out.Put32(static_cast<std::uint32_t>(N));
    if (out.size != kPropertyListHeaderBytes)
        out.failed = true;
    for (const Property& p : properties) {
        const std::size_t propertyAt = out.size;
        out.Put32(FourCharCode(kRegistrationVendor));
        out.Put32(FourCharCode(p.key));
        out.Put32(0); // id
        const std::size_t lengthAt = out.size;
        out.Put32(0); // length, filled in below
        const std::size_t dataAt = out.size;
        if (lengthAt != propertyAt + kPropertyLengthOffset ||
            dataAt != propertyAt + kPropertyHeaderBytes)
            out.failed = true;
        std::size_t length = 0;
        switch (p.data) {
        case PropertyData::FourCharCode:
            if (p.text.size() != 4)
                out.failed = true;
            out.Put32(FourCharCode(p.text));
            length = 4;
            break;
        case PropertyData::CountedString:
            if (p.text.size() > 255)
                out.failed = true;
            out.Put8(static_cast<std::uint32_t>(p.text.size()));
            for (char c : p.text)
                out.Put8(static_cast<std::uint8_t>(c));
            length = PadTo4(1 + p.text.size());
            break;
        case PropertyData::EntryName:
            for (char c : p.text)
                out.Put8(static_cast<std::uint8_t>(c));
            out.Put8(0);
            length = PadTo4(p.text.size() + 1);
            break;
        case PropertyData::Word32:
            out.Put32(p.value);
            length = 4;
            break;
        case PropertyData::TwoWords16:
            out.Put16(p.value);
            out.Put16(p.second);
            length = 4;
            break;
        case PropertyData::Word16:
            out.Put16(p.value);
            length = 2;
            break;
        }
        // Strings fill their counted length with zeros; the padding after the
        // counted length brings the next property onto a multiple of 4.
        out.PutZeros(dataAt + length - out.size);
        out.PutZeros(PadTo4(length) - length);
        if (!out.failed)
            out.Put32At(lengthAt, static_cast<std::uint32_t>(length));
    }
    return out;
}

} // namespace speklor
