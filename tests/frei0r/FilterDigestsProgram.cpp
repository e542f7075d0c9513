// speklor_frei0r_digests: the built filter over the digest table (FilterDigests.h), one
// line a case on stdout. Each build's run is diffed against the committed lines in
// golden/filter-digests.txt, so every platform's filter renders the same bytes.
#include <cstdio>
#include <exception>
#include <string>

#include "tests/frei0r/FilterDigests.h"

int main() {
    try {
        for (const std::string& line :
             speklor::test::FilterDigestLines(speklor::test::BuiltFilter()))
            std::printf("%s\n", line.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "speklor_frei0r_digests: %s\n", e.what());
        return 1;
    }
    return 0;
}
