// speklor.so as binutils read it: it exports exactly the frei0r entry points and
// needs nothing beyond the C and C++ runtimes (and, in sanitizer builds, theirs).
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace speklor::test {
namespace {

// Runs nm and readelf on the built plugin through a shell and checks what they print. ToolOutput
// collects a command's output with its error text mixed in and records a test failure if the exit
// status is not 0. The two tests then pick the symbol names and the needed libraries out of that
// text.
std::string ToolOutput(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return "popen failed";
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << command << "\n" << output;
    return output;
}

TEST(PluginFile, ExportsExactlyTheFrei0rEntryPoints) {
    const std::string output =
        ToolOutput(std::string("nm -D --defined-only '") + SPEKLOR_FREI0R_PATH + "'");
    std::set<std::string> symbols;
    std::istringstream lines(output);
    std::string address, type, name;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        // A line with fewer than three fields adds nothing, so the text "popen failed" leaves the
        // set empty and the comparison below fails.
        if (fields >> address >> type >> name)
            symbols.insert(name);
    }
    EXPECT_EQ(symbols, (std::set<std::string>{"f0r_construct", "f0r_deinit", "f0r_destruct",
                                              "f0r_get_param_info", "f0r_get_param_value",
                                              "f0r_get_plugin_info", "f0r_init",
                                              "f0r_set_param_value", "f0r_update"}))
        << output;
}

TEST(PluginFile, NeedsOnlyTheRuntimes) {
    const std::string output = ToolOutput(std::string("readelf -dW '") + SPEKLOR_FREI0R_PATH + "'");
    const std::regex needed(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    // regex_match has to cover the whole name: libasan.so.8 passes, libc.so.60 does not.
    const std::regex allowed(
        R"(lib(c\.so\.6|m\.so\.6|stdc\+\+\.so\.6|gcc_s\.so\.1|(a|ub|t)san\.so\.\d+))");
    int count = 0;
    for (std::sregex_iterator it(output.begin(), output.end(), needed), end; it != end;
         ++it, ++count) {
        EXPECT_TRUE(std::regex_match((*it)[1].str(), allowed)) << (*it)[1];
    }
    // Without this check, output that has no NEEDED line would skip the loop and pass.
    EXPECT_GT(count, 0) << output;
}

} // namespace
} // namespace speklor::test
