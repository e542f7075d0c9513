// --compression NAME[:LEVEL]: the compression of the output files in OpenImageIO's own
// spellings ("zip:1", "none", "piz", "dwaa:45"), checked against what the output's file
// format takes, since the image library quietly writes its default for a name it does
// not know.
#pragma once

#include <optional>
#include <string>

#include <OpenImageIO/imageio.h>

namespace speklor::cli {

struct OutputCompression {
    std::string format; // OpenImageIO's name of the file format: "png", "tiff", "openexr", ...
    std::string name;   // "zip"
    std::optional<int> level; // 1 in "zip:1"
    bool lossy = false;       // the 8-bit values read back differ from those written
};

// Throws CliError (usage) naming what the format of `outputPath` takes.
OutputCompression CheckCompression(const std::string& text, const std::string& outputPath);

// Sets the attributes that ask the writer of `format` for `chosen`, or without a choice
// for our default where the writer's own is slow for noisy alpha (PNG, TIFF: zip:1).
void ApplyCompression(OIIO::ImageSpec& spec, const std::string& format,
                      const OutputCompression* chosen);

} // namespace speklor::cli
