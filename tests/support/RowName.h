// A table row's description as a GoogleTest name, so that each row of a parameterised
// table is a test of its own: ctest runs the rows of a slow table side by side, and a
// failure names its row. GoogleTest refuses two rows of one name when the suite is
// listed, so a table cannot lose a row to a duplicate without notice.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace speklor::test {

// Letters and digits kept, every run of anything else one underscore between words:
// "output is the input, spelled otherwise" -> output_is_the_input_spelled_otherwise.
inline std::string RowName(std::string_view description) {
    std::string name;
    bool gap = false;
    for (const char c : description) {
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!word) {
            gap = true;
            continue;
        }
        if (gap && !name.empty())
            name += '_';
        name += c;
        gap = false;
    }
    return name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P over rows that carry a `name`.
struct RowNamed {
    template <class Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return RowName(info.param.name);
    }
};

} // namespace speklor::test
