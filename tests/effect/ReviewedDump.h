// A dump of what the host received, held to a reviewed text file in golden/: each line
// that differs is named with its number. The file's own comment lines ("#") say what
// it holds and are kept when it is written again; SPEKLOR_REGENERATE_DUMPS=1 writes it
// from the module, after a review of why it moved.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace speklor::test {

inline void ExpectReviewedDump(const std::string& name, const std::vector<std::string>& got) {
    const std::string path = std::string(SPEKLOR_DUMP_FOLDER) + "/" + name;
    std::vector<std::string> header, reviewed;
    {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            (line.starts_with("#") ? header : reviewed).push_back(line);
    }
    const char* regenerate = std::getenv("SPEKLOR_REGENERATE_DUMPS");
    if (regenerate != nullptr && *regenerate != '\0') {
        std::ofstream out(path, std::ios::trunc);
        for (const std::string& line : header)
            out << line << '\n';
        for (const std::string& line : got)
            out << line << '\n';
        ASSERT_TRUE(out.good()) << "cannot write " << path;
        GTEST_SKIP() << "wrote " << path;
    }
    ASSERT_FALSE(reviewed.empty()) << "no lines in " << path;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < std::max(got.size(), reviewed.size()); ++i) {
        const std::string* want = i < reviewed.size() ? &reviewed[i] : nullptr;
        const std::string* have = i < got.size() ? &got[i] : nullptr;
        if (want != nullptr && have != nullptr && *want == *have)
            continue;
        // The first few are enough to see what moved; a shifted dump differs throughout.
        if (++differing <= 12)
            ADD_FAILURE() << path << ":" << header.size() + i + 1 << ": the module gives\n  "
                          << (have != nullptr ? *have : "(nothing)")
                          << "\nthe reviewed file has\n  "
                          << (want != nullptr ? *want : "(nothing)");
    }
    EXPECT_EQ(differing, 0u) << "lines differ from " << path
                             << "; regenerate with SPEKLOR_REGENERATE_DUMPS=1 once reviewed";
}

} // namespace speklor::test
