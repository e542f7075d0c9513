// speklor_frei0r_digests [FILTER]: the built filter, or FILTER (an installed
// speklor.dll, say), over the digest table (FilterDigests.h), one line a case on
// stdout. Each build's run is diffed against the committed lines in
// golden/filter-digests.txt, so every platform's filter renders the same bytes.
#include <cstdio>
#include <exception>
#include <string>

#include "tests/frei0r/FilterDigests.h"

int main(int argc, char** argv) {
    try {
        const auto print = [](speklor::test::FilterLibrary& filter) {
            for (const std::string& line : speklor::test::FilterDigestLines(filter))
                std::printf("%s\n", line.c_str());
        };
        if (argc > 1) {
            speklor::test::FilterLibrary filter(argv[1]);
            print(filter);
        } else {
            print(speklor::test::BuiltFilter());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "speklor_frei0r_digests: %s\n", e.what());
        return 1;
    }
    return 0;
}
