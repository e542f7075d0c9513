// The host's message formatting: "%ld" is a 32-bit integer on every platform.
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <string>

#include "standin/MessageFormat.h"

namespace speklor::standin {
namespace {

std::string Format(std::size_t capacity, const char* format, ...) {
    std::string buffer(capacity + 8, '#');
    std::va_list args;
    va_start(args, format);
    const std::size_t length = FormatHostMessage(buffer.data(), capacity, format, args);
    va_end(args);
    EXPECT_EQ(buffer.find('\0'), length) << "NUL right after the text";
    EXPECT_EQ(buffer.substr(capacity), std::string(8, '#')) << "nothing past the capacity";
    return buffer.substr(0, length);
}

TEST(MessageFormat, Conversions) {
    // Two ints in a row: read as 64-bit, the first would swallow the second.
    EXPECT_EQ(Format(300, "v%ld.%ld", 1, 1), "v1.1");
    EXPECT_EQ(Format(300, "%ld|%ld|%ld", -1, 7, INT_MIN), "-1|7|-2147483648");
    EXPECT_EQ(Format(300, "%d and %ld", INT_MAX, 0), "2147483647 and 0");
    EXPECT_EQ(Format(300, "100%% sure"), "100% sure");
    EXPECT_EQ(Format(300, "%s %x stay"), "%s %x stay");
    EXPECT_EQ(Format(300, "ends in %"), "ends in %");
    EXPECT_EQ(Format(300, "#{cr}plain#{cr}"), "#{cr}plain#{cr}");
}

TEST(MessageFormat, StopsAtCapacity) {
    EXPECT_EQ(Format(5, "abcdefgh"), "abcd");
    EXPECT_EQ(Format(5, "ab%ld", 123456), "ab12");
    EXPECT_EQ(Format(1, "abc"), "");
    EXPECT_EQ(Format(300, std::string(400, 'z').c_str()), std::string(299, 'z'));
}

} // namespace
} // namespace speklor::standin
