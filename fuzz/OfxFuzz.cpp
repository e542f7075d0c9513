// Fuzzes the OpenFX plug-in through our stand-in host as a host drives it: any frame
// and image geometry (bounds anywhere, rows either way, padding, images cut to the
// window or not, a window reaching past the frame), any depth, render scale and time,
// any parameter values (NaN, infinities, past every range), Premultiplied Colour and
// the source's premultiplication among them, whole renders and tiles.
// The plug-in is linked in. Images are exact-size heap blocks, so AddressSanitizer
// catches a read or write outside them; the padding of every output row must stay as
// it was, every image fetched must be released and every block of memory freed.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <fuzzer/FuzzedDataProvider.h>

#include "ofxhost/TestHost.h"

extern "C" int OfxGetNumberOfPlugins(void);
extern "C" speklor::ofx::OfxPlugin* OfxGetPlugin(int nth);

namespace {

using namespace speklor::ofx;
using namespace speklor::ofxhost;

constexpr double kSpecial[] = {
    0.0,
    -0.0,
    0.5,
    1.0,
    -1.0,
    45.0,
    360.0,
    100.0,
    10000.0,
    1e300,
    -1e300,
    5e-324,
    0x1p40,
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
};

double Number(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return input.PickValueInArray(kSpecial);
    case 1:
        return input.ConsumeFloatingPointInRange<double>(-1000.0, 1000.0);
    default: {
        const std::uint64_t bits = input.ConsumeIntegral<std::uint64_t>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    }
}

OfxRectI Rect(FuzzedDataProvider& input, int span) {
    const int x1 = input.ConsumeIntegralInRange(-span, span);
    const int y1 = input.ConsumeIntegralInRange(-span, span);
    return {x1, y1, x1 + input.ConsumeIntegralInRange(0, span),
            y1 + input.ConsumeIntegralInRange(0, span)};
}

constexpr int kSpan = 12;

void Trap(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    static const PluginBinary binary(OfxGetNumberOfPlugins, OfxGetPlugin);
    TestHost host(binary);
    if (host.bringUp(input.ConsumeBool() ? kOfxImageEffectContextFilter
                                         : kOfxImageEffectContextGeneral) != kOfxStatOK)
        std::abort();

    const Depth depth = input.PickValueInArray({Depth::Byte, Depth::Short, Depth::Float});
    const RowOrder order = input.ConsumeBool() ? RowOrder::BottomUp : RowOrder::TopDown;
    const int padding = input.ConsumeIntegralInRange(0, 3) * 4;
    // Small images: every path of the plug-in shows on a dozen pixels a side, and an
    // hour then runs millions of inputs.
    TestImage source(depth, Rect(input, kSpan), order, padding);
    TestImage output(depth, input.ConsumeBool() ? source.bounds() : Rect(input, kSpan), order,
                     padding);
    input.ConsumeData(source.storage().data(), source.storage().size());
    const OfxRectD rod = input.ConsumeBool()
                             ? OfxRectD{double(source.bounds().x1), double(source.bounds().y1),
                                        double(source.bounds().x2), double(source.bounds().y2)}
                             : OfxRectD{Number(input), Number(input), Number(input), Number(input)};
    host.connectSource(
        source, rod,
        input.PickValueInArray({kOfxImageOpaque, kOfxImagePreMultiplied, kOfxImageUnPreMultiplied}),
        input.ConsumeBool() ? 1.0 : Number(input));
    host.connectOutput(output);
    host.cropImagesToWindow(input.ConsumeBool());
    if (input.ConsumeBool()) {
        const int x1 = input.ConsumeIntegral<int>(), y1 = input.ConsumeIntegral<int>();
        host.setSourceImageRegion(
            {x1, y1, input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>()});
    }

    for (const char* name : {"amount", "angle"}) {
        Param& p = host.param(name);
        p.keys = {{Number(input), Number(input)}};
        if (input.ConsumeBool())
            p.keys[Number(input)] = Number(input);
    }
    for (const char* name : {"noise", "original_alpha", "overflow", "cycle_noise",
                             "cycle_revolutions", "premultiplied_colour"})
        host.param(name).keys = {{0.0, double(input.ConsumeIntegralInRange(-3, 100))}};

    PropertySet prefs;
    host.clipPreferences(prefs);
    const OfxPointD scale = input.ConsumeBool()
                                ? OfxPointD{1, 1}
                                : OfxPointD{input.PickValueInArray({0.5, 0.25, 0.3, 2.0}),
                                            input.PickValueInArray({0.5, 0.25, 0.3, 2.0})};
    OfxRectD region{};
    host.regionOfDefinition(0.0, scale, region);
    host.regionsOfInterest(0.0, scale, region, region);
    host.beginSequence(0, 1, scale);

    const std::vector<std::uint8_t> before = output.storage();
    for (int renders = input.ConsumeIntegralInRange(1, 3); renders > 0; --renders) {
        const OfxRectI window =
            input.ConsumeBool() ? output.bounds() : Rect(input, kSpan + kSpan / 2);
        const double time = Number(input);
        if (input.ConsumeBool()) {
            host.render(time, window, scale);
        } else {
            // Each tile is a whole Render action: at most four a side, on this thread.
            const int across = input.ConsumeIntegralInRange(1, 4);
            const int down = input.ConsumeIntegralInRange(1, 4);
            const auto side = [](int length, int parts) {
                return length <= 0 ? 1 : (length + parts - 1) / parts;
            };
            host.renderTiles(time, window, side(window.x2 - window.x1, across),
                             side(window.y2 - window.y1, down), 0, scale);
        }
        Trap(host.imagesHeld() == 0);
        Trap(host.memoryBlocksHeld() == 0);
    }
    host.endSequence(0, 1, scale);

    // Nothing lands in the padding at the end of the output's rows.
    const std::size_t row = std::size_t(output.width()) * output.pixelBytes();
    const std::size_t stride = row + std::size_t(padding);
    for (int r = 0; r < output.height(); ++r)
        for (std::size_t b = row; b < stride; ++b)
            Trap(output.storage()[r * stride + b] == before[r * stride + b]);
    Trap(output.storage().back() == before.back());
    return 0;
}
