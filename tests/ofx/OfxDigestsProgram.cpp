// speklor_ofx_digests [BINARY]: the digest table (OfxDigests.h) through the built
// bundle, or through BINARY (an installed Speklor.ofx), one line a case on stdout.
// Every build's run is diffed against the committed lines in golden/ofx-digests.txt.
#include <cstdio>
#include <exception>
#include <string>

#include "tests/ofx/OfxDigests.h"

int main(int argc, char** argv) {
    try {
        const speklor::ofxhost::PluginBinary binary(
            argc > 1 ? std::string(argv[1]) : speklor::ofxhost::BuiltBundleBinary());
        for (const std::string& line : speklor::ofxtest::OfxDigestLines(binary))
            std::printf("%s\n", line.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "speklor_ofx_digests: %s\n", e.what());
        return 1;
    }
    return 0;
}
