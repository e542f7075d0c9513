// Renders fixed tables of frames through the built frei0r filter and the built OpenFX
// bundle (the digest tables of tests/frei0r and tests/ofx), loaded as their hosts load them, and
// prints one FNV-1a digest a case. The same program built for AArch64 and run under qemu must print
// the same lines as this machine's build: a diff names each case whose bytes moved.
#include <cstdio>
#include <exception>
#include <string>

#include "ofxhost/PluginBinary.h"
#include "tests/frei0r/FilterDigests.h"
#include "tests/frei0r/FilterLibrary.h"
#include "tests/ofx/OfxDigests.h"

namespace speklor {
namespace {

void Frei0rDigests() {
    for (const std::string& line : test::FilterDigestLines(test::BuiltFilter()))
        std::printf("frei0r %s\n", line.c_str());
}

void OfxDigests() {
    const ofxhost::PluginBinary binary(ofxhost::BuiltBundleBinary());
    for (const std::string& line : ofxtest::OfxDigestLines(binary))
        std::printf("%s\n", line.c_str());
}

} // namespace
} // namespace speklor

int main() {
    try {
        speklor::Frei0rDigests();
        speklor::OfxDigests();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "speklor_plugin_digests: %s\n", e.what());
        return 1;
    }
    return 0;
}
