// Which instruction set the machine running the tests should get, read apart from the
// dispatcher: SPEKLOR_EXPECTED_INSTRUCTION_SET when the test command sets it (as it
// does under an emulated CPU), or else the newest row of the table whose CPU features
// the machine's feature line of /proc/cpuinfo lists ("flags" on x86, "Features" on
// ARM). The table gives only the names to look for; whether a row is supported is the
// dispatcher's answer under test.
#pragma once

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "render/InstructionSets.h"

namespace speklor::test {

inline std::optional<std::string> ExpectedInstructionSet() {
    if (const char* named = std::getenv("SPEKLOR_EXPECTED_INSTRUCTION_SET"))
        return std::string(named);
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) != 0 && line.rfind("Features", 0) != 0)
            continue;
        std::set<std::string> features;
        std::istringstream words(line.substr(line.find(':') + 1));
        for (std::string word; words >> word;)
            features.insert(word);
        const auto sets = InstructionSets();
        for (std::size_t n = sets.size(); n-- > 1;) {
            std::istringstream needs(sets[n]->cpuFeatures);
            bool all = true;
            for (std::string feature; needs >> feature;)
                all = all && features.count(feature) != 0;
            if (all)
                return std::string(sets[n]->name);
        }
        return std::string(sets[0]->name); // the reference, which every machine runs
    }
    return std::nullopt;
}

} // namespace speklor::test
