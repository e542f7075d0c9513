#include "controls/PrintableText.h"

namespace speklor {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The length of the valid UTF-8 sequence starting at text[at], or 0 when the byte
// there starts none: no overlong forms, no surrogates, nothing beyond U+10FFFF.
std::size_t SequenceLength(std::string_view text, std::size_t at) noexcept {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < low || second > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if (next < 0x80 || next > 0xBF)
            return 0;
    }
    return length;
}

void AppendHexByte(std::string& out, const char* prefix, unsigned char byte) {
    out += prefix;
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
}

// Appends the character at text[at] as shown and returns its length in `text`.
std::size_t AppendCharacter(std::string& out, std::string_view text, std::size_t at) {
    const std::size_t length = SequenceLength(text, at);
    const auto byte = static_cast<unsigned char>(text[at]);
    if (length == 0) {
        AppendHexByte(out, "\\x", byte);
        return 1;
    }
    if (length == 1) {
        switch (byte) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                AppendHexByte(out, "\\x", byte);
            } else {
                out += static_cast<char>(byte);
            }
        }
        return 1;
    }
    // U+0080 to U+009F are controls too (0x9B starts an escape sequence on some
    // terminals); they are C2 80 to C2 9F.
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (byte == 0xC2 && second <= 0x9F) {
        AppendHexByte(out, "\\u00", second);
        return 2;
    }
    out.append(text.substr(at, length));
    return length;
}

} // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
        at += AppendCharacter(out, text, at);
    return out;
}

std::string PrintablePrefix(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < maxCharacters; ++count)
        at += AppendCharacter(out, text, at);
    if (at < text.size())
        out += "\u2026";
    return out;
}

} // namespace speklor
