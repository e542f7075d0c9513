/*
 * Gives tests both sides of a comparison: the module's bytes for a frame, and a plug-in run on the
 * same frame. A test builds an OfxRun, writes its source, sets parameters, renders, then compares
 * ReadFrame with ModuleOutput. Both sides must get equal OfxControls.
 */
#include "tests/ofx/Reference.h"

#include <cstring>
#include <stdexcept>

#include "controls/AngleDegrees.h"

namespace speklor::ofxtest {

const PluginBinary& BuiltBundle() {
    // Constructed on the first call, then shared by every OfxRun in the process.
    static const PluginBinary binary(BuiltBundleBinary());
    return binary;
}

test::ModuleControls ModuleControlsFor(const OfxControls& c) {
    const std::optional<std::int32_t> angle = AngleWordFromDegrees(c.angleDegrees);
    if (!angle)
        throw std::invalid_argument("angle out of range");
    // Options count from 0, module values from 1: originalAlpha 3 becomes 4. Noise must be 0 to 3,
    // the table's indices.
    return {kNoiseValueOfOption[c.noise],
            c.amountPercent,
            c.originalAlpha + 1,
            c.overflow + 1,
            *angle,
            c.cycle,
            c.revolutions};
}

Rgba ModuleOutput(const Rgba& frame, int width, int height, const OfxControls& controls) {
    return test::ModuleRender(frame, width, height, ModuleControlsFor(controls));
}

void WriteFrame(TestImage& image, const OfxRectI& frame, const Rgba& topDown) {
    const int w = frame.x2 - frame.x1;
    // For rows y 7 to 29, r = 0 lands at y 29 and r = 22 at y 7.
    for (int r = 0; r < frame.y2 - frame.y1; ++r)
        for (int c = 0; c < w; ++c)
            std::memcpy(image.pixel(frame.x1 + c, frame.y2 - 1 - r),
                        &topDown[(std::size_t(r) * w + c) * 4], 4);
}

Rgba ReadFrame(const TestImage& image, const OfxRectI& frame) {
    const int w = frame.x2 - frame.x1;
    Rgba out(std::size_t(w) * (frame.y2 - frame.y1) * 4);
    for (int r = 0; r < frame.y2 - frame.y1; ++r)
        for (int c = 0; c < w; ++c)
            std::memcpy(&out[(std::size_t(r) * w + c) * 4],
                        image.pixel(frame.x1 + c, frame.y2 - 1 - r), 4);
    return out;
}

OfxRun::OfxRun(Depth depth, OfxRectI frame, RowOrder order, int padding, HostFaults faults,
               const char* context)
    : host(BuiltBundle(), std::move(faults)), source(depth, frame, order, padding),
      output(depth, frame, order, padding) {
    upStatus = host.bringUp(context);
    // A failed bring-up leaves both clips unconnected, so callers check upStatus before rendering.
    if (upStatus == ofx::kOfxStatOK) {
        host.connectSource(source);
        host.connectOutput(output);
    }
}

} // namespace speklor::ofxtest
