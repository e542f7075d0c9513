// What the tests compare with: the module's own render (main_new through the stand-in
// host, tests/support/ModuleRender.h) of the same frame, and the plumbing between a
// top-down RGBA frame and the y-up images of the OpenFX host.
#pragma once

#include <cstdint>
#include <vector>

#include "ofxhost/TestHost.h"
#include "tests/ofx/OfxParams.h"
#include "tests/support/ModuleRender.h"

namespace speklor::ofxtest {

using namespace ofxhost;
using test::Rgba;

// The module's popup value of each Noise option: the module's list has a divider
// between the random and the animated types, which OpenFX choices do not.
inline constexpr std::int32_t kNoiseValueOfOption[] = {1, 2, 4, 5};

test::ModuleControls ModuleControlsFor(const OfxControls& controls);

// The module's output for a top-down RGBA frame.
Rgba ModuleOutput(const Rgba& frame, int width, int height, const OfxControls& controls);

// A top-down frame into an 8-bit image at `frame` (pixel (x, y) is the frame's column
// x - frame.x1 of row frame.y2 - 1 - y), and back.
void WriteFrame(TestImage& image, const OfxRectI& frame, const Rgba& topDown);
Rgba ReadFrame(const TestImage& image, const OfxRectI& frame);

// The host loaded with the built bundle, brought up in `context`, the source and
// output connected to images of `depth` over `frame`.
struct OfxRun {
    explicit OfxRun(Depth depth, OfxRectI frame, RowOrder order = RowOrder::BottomUp,
                    int padding = 0, HostFaults faults = {},
                    const char* context = ofx::kOfxImageEffectContextFilter);
    TestHost host;
    TestImage source;
    TestImage output;
    OfxStatus upStatus;
};

const PluginBinary& BuiltBundle();

} // namespace speklor::ofxtest
