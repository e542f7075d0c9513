/*
 * Writes a frame sequence as one GIF through OpenImageIO, each frame being a subimage of the same
 * file. CheckAnimatedGif lets a caller fail with a usage error before any frames exist, while
 * WriteAnimatedGif reports its own failures as render errors. The pixels lose their alpha byte on
 * the way, so frames must be opaque beforehand.
 */
#include "cli/Gif.h"

#include <OpenImageIO/imageio.h>

#include "cli/CheckedFile.h"
#include "cli/ExitStatus.h"

namespace speklor::cli {

bool CanWriteAnimatedGif() {
    auto out = OIIO::ImageOutput::create("gif");
    if (!out) {
        // Fetching the error clears it, so it can't turn up in a later, unrelated message.
        OIIO::geterror();
        return false;
    }
    return out->supports("multiimage") && out->supports("appendsubimage");
}

void CheckAnimatedGif(const std::string& path) {
    if (!CanWriteAnimatedGif()) {
        throw CliError(kExitUsage, "cannot write '" + path +
                                       "': the installed OpenImageIO cannot write animated GIF; "
                                       "write frames with # in the name and use --contact-sheet FILE.png to see them");
    }
}

void WriteAnimatedGif(const std::string& finalPath, const std::string& writePath,
                      const std::vector<ArgbImage>& frames, int framesPerSecond) {
    auto fail = [&](const std::string& why) {
        throw CliError(kExitRender, "cannot write '" + finalPath + "': " + why);
    };
    // Must come before frames.front() below, which is undefined on an empty vector.
    if (frames.empty()) fail("no frames");
    auto out = OIIO::ImageOutput::create("gif");
    if (!out) fail("the installed OpenImageIO cannot write GIF");
    OIIO::ImageSpec spec(frames.front().width, frames.front().height, 3, OIIO::TypeDesc::UINT8);
    spec.attribute("FramesPerSecond", OIIO::TypeRational, std::vector<int>{framesPerSecond, 1}.data());
    spec.attribute("oiio:LoopCount", 0);  // forever
    spec.attribute("gif:LoopCount", 0);
    std::vector<OIIO::ImageSpec> specs(frames.size(), spec);
    std::vector<std::uint8_t> rgb;
    WriteCheckedImage(*out, finalPath, writePath, [&](const std::string& name) {
        // The first open announces all subimages at once and starts the first; the loop opens the
        // others by appending.
        bool written = out->open(name, static_cast<int>(specs.size()), specs.data());
        for (std::size_t i = 0; written && i < frames.size(); ++i) {
            const ArgbImage& f = frames[i];
            if (i > 0 && !out->open(name, spec, OIIO::ImageOutput::AppendSubimage)) break;
            // Four bytes in, three out: a frame of 2 pixels shrinks from 8 bytes to 6.
            rgb.resize(f.pixels.size() / 4 * 3);
            for (std::size_t p = 0, q = 0; p < f.pixels.size(); p += 4, q += 3) {
                rgb[q] = f.pixels[p + 1];
                rgb[q + 1] = f.pixels[p + 2];
                rgb[q + 2] = f.pixels[p + 3];
            }
            written = out->write_image(OIIO::TypeDesc::UINT8, rgb.data());
            // close() stands first so that it runs even when the last write failed, and its own
            // failure counts too.
            if (i + 1 == frames.size()) return out->close() && written;
        }
        // Reached when an open or an earlier write failed; the file is still closed before failure
        // is returned.
        out->close();
        return false;
    });
}

} // namespace speklor::cli
