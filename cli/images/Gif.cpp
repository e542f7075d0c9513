#include "cli/images/Gif.h"

#include <OpenImageIO/filesystem.h>
#include <OpenImageIO/imageio.h>

#include <string>

#include "cli/images/CheckedFile.h"
#include "cli/images/ImageIo.h"
#include "cli/images/StagedOutput.h"
#include "cli/status/ExitStatus.h"

namespace speklor::cli {
namespace {

// The blocks of a GIF file that matter here.
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kGraphicControl = 0xF9;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::size_t kHeaderBytes = 6; // "GIF89a"
constexpr std::size_t kScreenDescriptorBytes = 7;
constexpr std::size_t kImageDescriptorBytes = 9; // after its separator
constexpr std::size_t kGraphicControlBytes = 4;  // packed fields, delay, transparent index

// The bytes of a colour table that a packed-fields byte announces, or 0.
std::size_t ColourTableBytes(std::uint8_t packed) {
    return (packed & 0x80) != 0 ? 3u << ((packed & 0x07) + 1) : 0;
}

// Where the delay of each image's Graphic Control Extension lies in `bytes`; empty
// when they are no whole GIF or an image has none.
std::vector<std::size_t> DelayOffsets(const std::vector<std::uint8_t>& bytes) {
    const std::size_t size = bytes.size();
    std::vector<std::size_t> delays;
    if (size < kHeaderBytes + kScreenDescriptorBytes || bytes[0] != 'G' || bytes[1] != 'I' ||
        bytes[2] != 'F') {
        return {};
    }
    std::size_t at =
        kHeaderBytes + kScreenDescriptorBytes + ColourTableBytes(bytes[kHeaderBytes + 4]);
    // Skips a chain of data sub-blocks, each led by its length, up to the empty one.
    const auto skipSubBlocks = [&] {
        while (at < size && bytes[at] != 0)
            at += 1 + bytes[at];
        if (at >= size)
            return false;
        ++at;
        return true;
    };
    std::size_t pending = 0; // the delay offset of the extension not yet used, or 0
    while (at < size) {
        const std::uint8_t block = bytes[at++];
        if (block == kTrailer)
            return at == size ? delays : std::vector<std::size_t>{};
        if (block == kExtension) {
            if (at >= size)
                return {};
            const std::uint8_t label = bytes[at++];
            if (label == kGraphicControl) {
                if (at + 1 + kGraphicControlBytes > size || bytes[at] != kGraphicControlBytes)
                    return {};
                pending = at + 2;
            }
            if (!skipSubBlocks())
                return {};
        } else if (block == kImage) {
            if (pending == 0 || at + kImageDescriptorBytes + 1 > size)
                return {};
            delays.push_back(pending);
            pending = 0;
            at += kImageDescriptorBytes + ColourTableBytes(bytes[at + kImageDescriptorBytes - 1]);
            ++at; // the smallest LZW code size
            if (at > size || !skipSubBlocks())
                return {};
        } else {
            return {};
        }
    }
    return {}; // no trailer
}

} // namespace

bool CanWriteAnimatedGif() {
    auto out = OIIO::ImageOutput::create("gif");
    if (!out) {
        OIIO::geterror();
        return false;
    }
    return out->supports("multiimage") && out->supports("appendsubimage") &&
           out->supports("ioproxy");
}

void CheckAnimatedGif(const std::string& path) {
    if (!CanWriteAnimatedGif()) {
        throw CliError(
            kExitUsage,
            "cannot write '" + path +
                "': the installed OpenImageIO cannot write animated GIF; "
                "write frames with # in the name and use --contact-sheet FILE.png to see them");
    }
}

void CheckGifFrameRate(int framesPerSecond) {
    if (framesPerSecond < 1 || framesPerSecond > kGifMostFramesPerSecond) {
        throw CliError(kExitUsage, "--fps " + std::to_string(framesPerSecond) +
                                       ": a GIF plays 1 to " +
                                       std::to_string(kGifMostFramesPerSecond) +
                                       " frames a second (its delays are whole hundredths "
                                       "of a second, and viewers play one below 2 as 10)");
    }
}

std::vector<int> GifFrameDelays(std::size_t frames, int framesPerSecond) {
    std::vector<int> delays(frames);
    const long long rate = framesPerSecond;
    // The end of frame i in hundredths, rounded to the nearest, halves up.
    const auto end = [&](long long i) { return (200 * i + rate) / (2 * rate); };
    for (std::size_t i = 0; i < frames; ++i) {
        delays[i] =
            static_cast<int>(end(static_cast<long long>(i) + 1) - end(static_cast<long long>(i)));
    }
    return delays;
}

bool SetGifFrameDelays(std::vector<std::uint8_t>& bytes, const std::vector<int>& delays) {
    const std::vector<std::size_t> offsets = DelayOffsets(bytes);
    if (offsets.empty() || offsets.size() != delays.size())
        return false;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        bytes[offsets[i]] = static_cast<std::uint8_t>(delays[i] & 0xFF);
        bytes[offsets[i] + 1] = static_cast<std::uint8_t>((delays[i] >> 8) & 0xFF);
    }
    return true;
}

void WriteAnimatedGif(const std::string& finalPath, const std::string& writePath,
                      const std::vector<ArgbImage>& frames, int framesPerSecond) {
    auto fail = [&](const std::string& why) {
        throw CliError(kExitRender,
                       "cannot write '" + finalPath + "': " + why + "; " + kNoOutputChanged);
    };
    if (frames.empty())
        fail("no frames");
    // Before the writer, which outlives it: its destructor may still write a frame.
    OIIO::Filesystem::IOVecOutput memory;
    auto out = OIIO::ImageOutput::create("gif");
    if (!out)
        fail("the installed OpenImageIO cannot write GIF");
    // The library's writer gives every frame the one delay 100 / rate, cut to whole
    // hundredths (24 a second plays at 25), so it writes into memory, where each
    // frame's own delay is set before the file is written.
    OIIO::ImageSpec spec(frames.front().width, frames.front().height, 3, OIIO::TypeDesc::UINT8);
    spec.attribute("FramesPerSecond", OIIO::TypeRational,
                   std::vector<int>{framesPerSecond, 1}.data());
    spec.attribute("oiio:LoopCount", 0); // forever
    spec.attribute("gif:LoopCount", 0);
    std::vector<OIIO::ImageSpec> specs(frames.size(), spec);
    out->set_ioproxy(&memory);
    std::vector<std::uint8_t> rgb;
    bool written = out->open(finalPath, static_cast<int>(specs.size()), specs.data());
    for (std::size_t i = 0; written && i < frames.size(); ++i) {
        const ArgbImage& f = frames[i];
        if (i > 0 && !out->open(finalPath, spec, OIIO::ImageOutput::AppendSubimage)) {
            written = false;
            break;
        }
        rgb.resize(f.pixels.size() / 4 * 3);
        for (std::size_t p = 0, q = 0; p < f.pixels.size(); p += 4, q += 3) {
            rgb[q] = f.pixels[p + 1];
            rgb[q + 1] = f.pixels[p + 2];
            rgb[q + 2] = f.pixels[p + 3];
        }
        written = out->write_image(OIIO::TypeDesc::UINT8, rgb.data());
    }
    // close() even after a failure: it releases the library's hold on the proxy.
    written = out->close() && written;
    out->set_ioproxy(nullptr);
    if (!written) {
        const std::string message = out->geterror();
        fail(OneLine(message.empty() ? OIIO::geterror() : message));
    }
    std::vector<std::uint8_t>& bytes = memory.buffer();
    if (!SetGifFrameDelays(bytes, GifFrameDelays(frames.size(), framesPerSecond))) {
        fail("the image library wrote no GIF of " + std::to_string(frames.size()) + " frames");
    }
    WriteCheckedBytes(finalPath, writePath, bytes);
}

} // namespace speklor::cli
