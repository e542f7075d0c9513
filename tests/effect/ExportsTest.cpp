// The module's dynamic symbol table holds exactly the two entry points.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/BuiltModule.h"

namespace speklor {
namespace {

#ifndef _WIN32
TEST(Exports, ExactlyTheTwoEntryPoints) {
    const std::string command =
        "'" SPEKLOR_NM "' -D --defined-only '" + test::BuiltModulePath().string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    ASSERT_EQ(pclose(pipe), 0) << output;

    // Lines are "address type name"; every defined dynamic symbol counts.
    std::set<std::string> symbols;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name)
            symbols.insert(name);
    }
    EXPECT_EQ(symbols, (std::set<std::string>{"FilterMain", "main_new"})) << output;
}
#else
TEST(Exports, ExactlyTheTwoEntryPoints) {
    GTEST_SKIP() << "PE exports are checked by the resource tests";
}
#endif

} // namespace
} // namespace speklor
