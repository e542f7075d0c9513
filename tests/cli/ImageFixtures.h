// Small images written and read with OpenImageIO for the program's tests, and turned
// alpha-first for the module's own render (tests/support/ModuleRender.h) to compare with.
#pragma once

#include <OpenImageIO/imageio.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ModuleRender.h"

namespace speklor::test {

// Interleaved 8-bit pixels in the file's channel order (RGBA, RGB or Y).
struct FilePixels {
    // Rows follow one another without padding, so `bytes` holds width * height * channels values.
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> bytes;
};

// Every byte value appears, alpha from 0 to 255 included, and colour under alpha 0.
inline FilePixels RandomPixels(int width, int height, int channels, unsigned seed) {
    FilePixels p{width, height, channels,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * channels))};
    std::mt19937 rng(seed);
    for (std::size_t i = 0; i < p.bytes.size(); ++i)
        p.bytes[i] = static_cast<std::uint8_t>(rng());
    // Pixel i gets alpha i for the first 256 pixels, so pixel 200 has it in byte 803. A smaller
    // image stops early: 9 x 7 covers alpha 0 to 62. Images without four channels keep their
    // random bytes.
    for (int i = 0; i < 256 && channels == 4 && i < width * height; ++i)
        p.bytes[static_cast<std::size_t>(i) * 4 + 3] = static_cast<std::uint8_t>(i);
    return p;
}

// `format` is the depth in the file; the pixels in memory are 8-bit whatever it says. OpenImageIO
// scales between the two, so 255 is stored as 65535 in a 16-bit file.
inline void WriteFixture(const std::filesystem::path& path, const FilePixels& p,
                         OIIO::TypeDesc format = OIIO::TypeDesc::UINT8) {
    auto out = OIIO::ImageOutput::create(path.string());
    if (!out)
        throw std::runtime_error("no writer for " + path.string());
    OIIO::ImageSpec spec(p.width, p.height, p.channels, format);
    if (p.channels == 4)
        spec.alpha_channel = 3;
    // Marks the colours as not multiplied by alpha. Otherwise OpenImageIO would take them as
    // premultiplied and divide them by alpha when writing a PNG, which changes the pixels.
    spec.attribute("oiio:UnassociatedAlpha", 1);
    if (!out->open(path.string(), spec) ||
        !out->write_image(OIIO::TypeDesc::UINT8, p.bytes.data()) || !out->close()) {
        throw std::runtime_error("cannot write " + path.string() + ": " + out->geterror());
    }
}

inline FilePixels ReadFixture(const std::filesystem::path& path) {
    // The counterpart of the attribute set on writing: by default the reader multiplies colour by
    // alpha, which would turn all colour under alpha 0 into black.
    OIIO::ImageSpec config;
    config.attribute("oiio:UnassociatedAlpha", 1);
    auto in = OIIO::ImageInput::open(path.string(), &config);
    // No reader object exists after a failed open, so the message comes from the library's global
    // error; later failures are asked of the reader itself.
    if (!in)
        throw std::runtime_error("cannot read " + path.string() + ": " + OIIO::geterror());
    const OIIO::ImageSpec& spec = in->spec();
    FilePixels p{spec.width, spec.height, spec.nchannels,
                 std::vector<std::uint8_t>(
                     static_cast<std::size_t>(spec.width * spec.height * spec.nchannels))};
    if (!in->read_image(0, 0, 0, spec.nchannels, OIIO::TypeDesc::UINT8, p.bytes.data())) {
        throw std::runtime_error("cannot read " + path.string() + ": " + in->geterror());
    }
    return p;
}

// RGBA (or RGB / Y, opaque) file pixels in the module's alpha-first layout.
inline std::vector<std::uint8_t> ToArgb(const FilePixels& p) {
    // Meant for 1, 3 or 4 channels. A grey value of 90 becomes 255, 90, 90, 90, and an RGBA pixel
    // just has its alpha moved to the front.
    std::vector<std::uint8_t> argb(static_cast<std::size_t>(p.width * p.height) * 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(p.width * p.height); ++i) {
        const std::uint8_t* s = &p.bytes[i * static_cast<std::size_t>(p.channels)];
        std::uint8_t* d = &argb[i * 4];
        d[0] = p.channels == 4 ? s[3] : 255;
        d[1] = s[0];
        d[2] = p.channels >= 3 ? s[1] : s[0];
        d[3] = p.channels >= 3 ? s[2] : s[0];
    }
    return argb;
}

} // namespace speklor::test
