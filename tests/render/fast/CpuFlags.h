// Which instruction set the machine running the tests should get, read apart from the
// dispatcher: SPEKLOR_EXPECTED_INSTRUCTION_SET when the test command sets it (as it
// does under an emulated CPU), or else the flags line of /proc/cpuinfo.
#pragma once

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace speklor::test {

inline std::optional<std::string> ExpectedInstructionSet() {
    if (const char* named = std::getenv("SPEKLOR_EXPECTED_INSTRUCTION_SET")) return std::string(named);
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) != 0) continue;
        std::set<std::string> flags;
        std::istringstream words(line.substr(line.find(':') + 1));
        for (std::string word; words >> word;) flags.insert(word);
        // Newest first: the flags each set's kernels need.
        const std::vector<std::pair<std::string, std::vector<std::string>>> sets = {
            {"avx512", {"avx512f"}},
            {"avx2", {"avx2"}},
        };
        for (const auto& [name, needs] : sets) {
            bool all = true;
            for (const std::string& flag : needs) all = all && flags.count(flag) != 0;
            if (all) return name;
        }
        return "sse2";
    }
    return std::nullopt;
}

} // namespace speklor::test
