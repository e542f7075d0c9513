// Reading and writing image files with OpenImageIO, converted to and from the module's
// layout. Colour bytes pass through as they are in the file: the image library must
// neither premultiply nor unpremultiply. So alpha is read unassociated, and the output
// is flagged with the input's association where its format can say so (TIFF); OpenEXR
// holds only associated alpha and PNG, Targa and JPEG 2000 only unassociated alpha, and
// AssociationNote says when the output's differs from the input's.
#pragma once

#include <string>

#include "cli/images/AlphaAssociation.h"
#include "cli/images/ArgbImage.h"
#include "cli/images/Compression.h"

namespace speklor::cli {

// What of the input file the output keeps besides the pixels.
struct ImageOrigin {
    int x = 0, y = 0; // data window origin (EXR and TIFF may move it)
    int fullX = 0, fullY = 0, fullWidth = 0, fullHeight = 0;
    AlphaAssociation alpha = AlphaAssociation::None;
};

// Float values that 8 bits cannot hold, counted as they were read.
struct ClampedValues {
    long long above = 0;      // above 1, made 1
    long long below = 0;      // below 0, made 0
    long long notANumber = 0; // NaN, made 0
    long long frames = 0;     // images that held any of them

    long long total() const { return above + below + notANumber; }
    ClampedValues& operator+=(const ClampedValues& other) {
        above += other.above;
        below += other.below;
        notANumber += other.notANumber;
        frames += other.frames;
        return *this;
    }
};

struct LoadedImage {
    ArgbImage image;
    ImageOrigin origin;
    ClampedValues clamped; // of the colour and alpha channels read
};

// OpenImageIO's messages may run over several lines, the first being the reason and
// the others the same said again by each layer; the user gets the first.
std::string OneLine(const std::string& text);

// Refuses, as a usage error naming `path` and the reason (a broken symbolic link and
// its target, a loop of links, a name too long), an input that is not an existing
// regular file: a folder is no image, and a device or a pipe would be read for ever
// or wait for a writer that never comes. A folder on its path that may not be
// searched, or a failing disk, is a read error.
void CheckInputFile(const std::string& path);

// Reads the first image of `path` (checked as CheckInputFile does): any channel count (grey, grey +
// alpha, RGB, RGBA, more), any bit depth, converted to 8 bits; no alpha channel gives an opaque
// image. Float values outside 0 to 1 are clamped and NaN reads as 0, each counted. Throws CliError:
// a missing file is a usage error, anything else a render error.
LoadedImage ReadImage(const std::string& path);

struct ImageSize {
    long long width = 0;
    long long height = 0;
    int bitsPerChannel = 0; // of the file's pixels; the module works in 8
    bool floatingPoint = false;
    AlphaAssociation alpha = AlphaAssociation::None;
};

// The size of the first image of `path` from its header, or 0 x 0 when it cannot be
// read (reading the pixels later says why).
ImageSize ReadImageSize(const std::string& path);

// How a file's channels are stored, for people: "8-bit", "16-bit", "half-float",
// "32-bit float".
std::string ChannelsText(const ImageSize& size);

// The association of alpha that files of `path`'s format hold (by its extension).
AlphaAssociation FormatAssociation(const std::string& path);

// A note, or "" for none, when the writer of `output`'s format changes the bytes it is
// given (lossy formats whose writers offer no exact choice).
std::string FormatChangeNote(const std::string& output);

// A note, or "" for none, when `output` holds another association of alpha than
// `input` (whose header says it has `inputAlpha`): its colour bytes are those of the
// input all the same, so other programs read them differently.
std::string AssociationNote(const std::string& input, AlphaAssociation inputAlpha,
                            const std::string& output);

// Refuses, before any work, a width and height whose rows the module cannot address
// with its signed 32-bit row offsets.
void CheckRowAddressing(const std::string& path, long long width, long long height);

// The extension of `path` with its dot, in lower case ("" for none): as OpenImageIO
// chooses a writer by it, whatever its case, but its writers compare it as it is.
std::string LowerExtension(const std::string& path);

// Makes sure `path` can be written in the format its extension names, one that keeps
// alpha when `needsAlpha`, so nothing is rendered only to fail or lose the noise.
void CheckWritableFormat(const std::string& path, bool needsAlpha = true);

// Writes `image` as RGBA to `writePath` in the format that `formatPath`'s extension
// names (the two differ while writing under a temporary name or a /proc/self/fd name),
// AVIF and JPEG 2000's two kinds included, compressed as `compression` says, or by
// default as ApplyCompression chooses.
void WriteImage(const std::string& formatPath, const std::string& writePath, const ArgbImage& image,
                const ImageOrigin* origin = nullptr,
                const OutputCompression* compression = nullptr);

} // namespace speklor::cli
