// Text from outside as it reaches a terminal: what passes, what is escaped, and how
// a long text is cut.
#include <gtest/gtest.h>

#include <string>

#include "controls/PrintableText.h"

namespace speklor::test {
namespace {

using namespace std::string_literals;

TEST(PrintableText, TextPassesAndControlsAndBrokenUtf8AreEscaped) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain", "plate.0001.exr", "plate.0001.exr"},
        {"empty", "", ""},
        {"backslash and quotes stay", R"(a\b 'c' "d")", R"(a\b 'c' "d")"},
        {"accents, CJK, emoji", "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x8E\x9E",
         "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x8E\x9E"},
        {"line breaks and tab", "a\nb\r\tc", R"(a\nb\r\tc)"},
        {"terminal escape", "\x1B[31mred\x1B[0m", R"(\x1B[31mred\x1B[0m)"},
        {"NUL, bell, DEL", "a\0b\x07\x7F"s, R"(a\x00b\x07\x7F)"},
        {"C1 control CSI",
         "a\xC2\x9B"
         "2J",
         R"(a\u009B2J)"},
        {"U+00A0 is no control",
         "a\xC2\xA0"
         "b",
         "a\xC2\xA0"
         "b"},
        {"lone continuation byte", "a\x80z", R"(a\x80z)"},
        {"Latin-1 byte", "caf\xE9", R"(caf\xE9)"},
        {"overlong slash", "\xC0\xAF", R"(\xC0\xAF)"},
        {"overlong three bytes", "\xE0\x80\xAF", R"(\xE0\x80\xAF)"},
        {"surrogate", "\xED\xA0\x80", R"(\xED\xA0\x80)"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", R"(\xF4\x90\x80\x80)"},
        {"cut sequence at the end", "ab\xE6\x97", R"(ab\xE6\x97)"},
        {"cut sequence before ASCII", "\xE6\x97z", R"(\xE6\x97z)"},
        {"0xFF", "\xFF\xFE", R"(\xFF\xFE)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintableText(c.text), c.shown) << c.name;
        // What comes out is shown as it is.
        EXPECT_EQ(PrintableText(c.shown), c.shown) << c.name;
    }
}

TEST(PrintableText, APrefixCountsCharactersAndMarksWhatIsLeftOut) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string shown;
    };
    const Case cases[] = {
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 6, "abcdef\xE2\x80\xA6"},
        {"", 0, ""},
        {"a", 0, "\xE2\x80\xA6"},
        // A multi-byte character and an escaped byte count as one each.
        {"\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5", 2, "\xE6\x97\xA5\xE6\x97\xA5\xE2\x80\xA6"},
        {"\n\n\n", 2,
         R"(\n\n)"
         "\xE2\x80\xA6"},
        {"\xFF\xFF", 2, R"(\xFF\xFF)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintablePrefix(c.text, c.max), c.shown) << c.text;

    // However long the text, the prefix stays within its bound.
    const std::string huge(1 << 20, '\x01');
    EXPECT_EQ(PrintablePrefix(huge, 40).size(), 40u * 4 + 3);
    EXPECT_EQ(PrintablePrefix(std::string(1 << 20, '\xC2'), 40).size(), 40u * 4 + 3);
}

} // namespace
} // namespace speklor::test
