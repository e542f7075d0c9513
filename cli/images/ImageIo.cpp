#include "cli/images/ImageIo.h"

#include <OpenImageIO/imageio.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/images/CheckedFile.h"
#include "cli/images/ReproducibleMetadata.h"
#include "cli/images/StagedOutput.h"
#include "cli/status/ExitStatus.h"
#include "controls/PrintableText.h"

namespace speklor::cli {
namespace {

namespace fs = std::filesystem;

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};

// How much of a name too long for the system a message shows.
constexpr std::size_t kNameShown = 60;

std::string Extension(const std::string& path) {
    return fs::path(path).extension().string();
}

// The HEIF writer encodes AV1 instead of HEVC for a name ending in .avif, or when it is
// told so: it writes only by name, and the name it is handed here is never the
// output's (/proc/self/fd/N), so it is told.
void ChooseHeifCodec(OIIO::ImageSpec& spec, const std::string& format, const std::string& path) {
    if (format == "heif" && LowerExtension(path) == ".avif")
        spec.attribute("compression", "avif");
}

// The library's JPEG 2000 writer asks its encoder for six resolution levels, which
// need 32 pixels on each side; for a smaller image it writes the header alone and
// reports success.
constexpr int kJpeg2000SmallestSide = 32;

bool FloatingPoint(const OIIO::ImageSpec& spec) {
    if (spec.format.is_floating_point())
        return true;
    for (const OIIO::TypeDesc& type : spec.channelformats)
        if (type.is_floating_point())
            return true;
    return false;
}

// Read with oiio:UnassociatedAlpha asked for, a file's readers flag the alpha they
// keep straight; alpha without that flag is premultiplied (OpenEXR always is, and so is
// WebP's colour as OpenImageIO's reader before 3.0.7 gives it, asked or not).
AlphaAssociation InputAssociation(const OIIO::ImageSpec& spec) {
    if (spec.alpha_channel < 0 || spec.alpha_channel >= spec.nchannels)
        return AlphaAssociation::None;
    return spec.get_int_attribute("oiio:UnassociatedAlpha", 0) != 0 ? AlphaAssociation::Unassociated
                                                                    : AlphaAssociation::Associated;
}

// What the output formats do with the bytes handed to them, by the library's format
// names. The writers of the unassociated formats would unpremultiply colour they are
// told is associated; TIFF flags either; the others have no flag. Formats not listed
// write the bytes as they are, unflagged.
struct FormatFacts {
    std::string_view name;
    std::string_view title;
    AlphaAssociation alpha;
    std::string_view changes; // what the writer changes, or empty
};

constexpr FormatFacts kFormatFacts[] = {
    {"tiff", "TIFF", AlphaAssociation::Either, ""},
    {"openexr", "OpenEXR", AlphaAssociation::Associated, ""},
    {"png", "PNG", AlphaAssociation::Unassociated, ""},
    {"targa", "Targa", AlphaAssociation::Unassociated, ""},
    {"jpeg2000", "JPEG 2000", AlphaAssociation::Unassociated, ""},
    {"webp", "WebP", AlphaAssociation::None,
     "keeps alpha exactly but not the colour bytes: the library's WebP writer is lossy and divides "
     "colour by "
     "alpha"},
    {"heif", "HEIF", AlphaAssociation::None,
     "holds neither alpha nor colour exactly: the library's HEIF writer is lossy"},
};

const FormatFacts* FactsOf(const std::string& format) {
    for (const FormatFacts& facts : kFormatFacts)
        if (facts.name == format)
            return &facts;
    return nullptr;
}

AlphaAssociation FormatAssociationOf(const std::string& format) {
    const FormatFacts* facts = FactsOf(format);
    return facts ? facts->alpha : AlphaAssociation::None;
}

std::string FormatTitle(const std::string& format) {
    if (const FormatFacts* facts = FactsOf(format))
        return std::string(facts->title);
    std::string upper = format;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The library's formats that make no file: null drops the pixels, and term draws them
// on the terminal, over the program's own output.
constexpr std::string_view kFileless[] = {"null", "term"};

// Float pixels are read this many bytes at a time, counted and converted to 8 bits
// block by block, so a float image costs no more memory than an 8-bit one.
constexpr std::size_t kFloatBlockBytes = 4 << 20;

} // namespace

std::string OneLine(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (!line.empty())
            return line;
        start = end + 1;
    }
    return "unknown error";
}

void CheckRowAddressing(const std::string& path, long long width, long long height) {
    constexpr long long kLimit = std::numeric_limits<std::int32_t>::max();
    if (width <= 0 || height <= 0) {
        throw CliError(kExitRender, "'" + path + "' has no pixels (" + std::to_string(width) +
                                        " x " + std::to_string(height) + ")");
    }
    // The module addresses row r at data + rowBytes * r with a signed 32-bit product.
    const long long rowBytes = width * kBytesPerPixel;
    if (rowBytes > kLimit || rowBytes * (height - 1) > kLimit) {
        throw CliError(kExitRender, "'" + path + "' is " + std::to_string(width) + " x " +
                                        std::to_string(height) +
                                        " pixels, too large for the module's 32-bit row addressing "
                                        "(at most 2 GiB per image); crop or scale it down");
    }
}

ImageSize ReadImageSize(const std::string& path) {
    OIIO::ImageSpec config;
    config.attribute("oiio:UnassociatedAlpha", 1);
    auto in = OIIO::ImageInput::open(path, &config);
    if (!in) {
        OIIO::geterror();
        return {};
    }
    const OIIO::ImageSpec& spec = in->spec();
    return {spec.width, spec.height, static_cast<int>(spec.format.size() * 8), FloatingPoint(spec),
            InputAssociation(spec)};
}

std::string ChannelsText(const ImageSize& size) {
    if (!size.floatingPoint)
        return std::to_string(size.bitsPerChannel) + "-bit";
    return size.bitsPerChannel == 16 ? "half-float"
                                     : std::to_string(size.bitsPerChannel) + "-bit float";
}

AlphaAssociation FormatAssociation(const std::string& path) {
    auto out = OIIO::ImageOutput::create(path);
    if (!out) {
        OIIO::geterror();
        return AlphaAssociation::None;
    }
    return FormatAssociationOf(out->format_name());
}

std::string FormatChangeNote(const std::string& output) {
    auto out = OIIO::ImageOutput::create(output);
    if (!out) {
        OIIO::geterror();
        return "";
    }
    const FormatFacts* facts = FactsOf(out->format_name());
    if (!facts || facts->changes.empty())
        return "";
    return "'" + PrintableText(output) + "' " + std::string(facts->changes) +
           "; write .png, .tif or .exr to keep every byte";
}

std::string AssociationNote(const std::string& input, AlphaAssociation inputAlpha,
                            const std::string& output) {
    const AlphaAssociation held = FormatAssociation(output);
    if (inputAlpha == AlphaAssociation::None || held == AlphaAssociation::None ||
        held == AlphaAssociation::Either || held == inputAlpha) {
        return "";
    }
    auto out = OIIO::ImageOutput::create(output);
    const std::string format = FormatTitle(out->format_name());
    const std::string in = "'" + PrintableText(input) + "'";
    const std::string to = "'" + PrintableText(output) + "'";
    if (inputAlpha == AlphaAssociation::Associated) {
        return in + " has associated (premultiplied) alpha, and " + format +
               " holds only unassociated alpha: " + to +
               " keeps the colour bytes as they are, so other programs read its colour darker "
               "where alpha is "
               "below 1; write .tif or .exr to keep the association";
    }
    return in + " has unassociated alpha, and " + format +
           " holds only associated (premultiplied) alpha: " + to +
           " keeps the colour bytes as they are, so other programs read its colour brighter where "
           "alpha is "
           "below 1; write .tif or .png to keep the association";
}

void CheckInputFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int error = errno;
        const std::string reason = std::generic_category().message(error);
        struct stat link {};
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            std::error_code ec;
            const std::string target = fs::read_symlink(path, ec).string();
            throw CliError(kExitUsage, "input '" + path + "' is a symbolic link to '" + target +
                                           "', which does not exist; check the link");
        }
        if (error == ENOENT)
            throw CliError(kExitUsage, "input '" + path + "' does not exist; check the path");
        if (error == EACCES) {
            throw CliError(kExitRender, "cannot read '" + path + "': " + reason +
                                            "; check the permissions of its folders");
        }
        if (error == ENAMETOOLONG) {
            // The name itself would fill the terminal.
            throw CliError(kExitUsage, "input '" + PrintablePrefix(path, kNameShown) + "' (" +
                                           std::to_string(path.size()) + " bytes): " + reason +
                                           "; check the path");
        }
        if (error == ELOOP || error == ENOTDIR)
            throw CliError(kExitUsage, "input '" + path + "': " + reason + "; check the path");
        throw CliError(kExitRender, "cannot read '" + path + "': " + reason);
    }
    if (S_ISDIR(st.st_mode))
        throw CliError(kExitUsage, "input '" + path + "' is a folder; give an image file");
    if (!S_ISREG(st.st_mode)) {
        throw CliError(kExitUsage,
                       "input '" + path +
                           "' is not a regular file (a device or pipe); give an image file");
    }
}

namespace {

// The input opened for reading, once it is known to be a flat image whose rows the
// module can address.
std::unique_ptr<OIIO::ImageInput> OpenInput(const std::string& path) {
    CheckInputFile(path);
    // The image library says only that it could not open the file; the reason helps.
    if (::access(path.c_str(), R_OK) != 0) {
        throw CliError(kExitRender, "cannot read '" + path + "': " + std::strerror(errno) +
                                        "; check its permissions");
    }
    OIIO::ImageSpec config;
    config.attribute("oiio:UnassociatedAlpha", 1);
    auto in = OIIO::ImageInput::open(path, &config);
    if (!in) {
        throw CliError(kExitRender, "cannot read '" + path + "': " + OneLine(OIIO::geterror()));
    }
    const OIIO::ImageSpec& spec = in->spec();
    if (spec.deep) {
        throw CliError(kExitRender, "cannot read '" + path + "': deep images are not supported");
    }
    CheckRowAddressing(path, spec.width, spec.height);
    if (spec.depth > 1) {
        throw CliError(kExitRender, "cannot read '" + path + "': volume images are not supported");
    }
    return in;
}

// Which of the file's channels become alpha and the three colours (-1: none), and how
// many channels are read.
struct ChannelMap {
    int alpha = -1;
    int colour[3] = {-1, -1, -1};
    int channels = 0;
};

ChannelMap MapChannels(const OIIO::ImageSpec& spec) {
    ChannelMap map;
    map.alpha = spec.alpha_channel < spec.nchannels ? spec.alpha_channel : -1;
    // The colour channels are the first three that are not alpha; one left over (grey)
    // stands for all three, and an image of alpha alone is black.
    int found = 0;
    for (int c = 0; c < spec.nchannels && found < 3; ++c) {
        if (c != map.alpha)
            map.colour[found++] = c;
    }
    for (int i = found; i < 3 && found > 0; ++i)
        map.colour[i] = map.colour[found == 2 ? i - 1 : 0];
    // Only the channels up to the last one used are read: an EXR may carry many more.
    map.channels = map.alpha + 1;
    for (int c : map.colour)
        map.channels = std::max(map.channels, c + 1);
    return map;
}

// Some readers (TIFF) report a strip cut short only as an error message and still
// return success, with the missing rows left as they were.
void CheckRead(OIIO::ImageInput& in, const std::string& path, bool read) {
    const std::string problem = in.geterror();
    if (!read || !problem.empty()) {
        throw CliError(kExitRender, "cannot read '" + path + "': " + OneLine(problem) +
                                        " (the file may be truncated or corrupt)");
    }
}

// Read as float and converted as read_image converts to 8 bits (through float for
// every type), so the values are the same; on the way, what 8 bits cannot hold is
// counted.
ClampedValues ReadFloatAsEightBit(OIIO::ImageInput& in, const std::string& path,
                                  const ChannelMap& map, std::uint8_t* file) {
    const OIIO::ImageSpec& spec = in.spec();
    const int channels = map.channels;
    std::vector<char> used(static_cast<std::size_t>(channels),
                           0); // not vector<bool>: read per value
    if (map.alpha >= 0)
        used[static_cast<std::size_t>(map.alpha)] = 1;
    for (int c : map.colour)
        if (c >= 0)
            used[static_cast<std::size_t>(c)] = 1;
    const std::size_t rowValues =
        static_cast<std::size_t>(spec.width) * static_cast<std::size_t>(channels);
    int rows = static_cast<int>(std::clamp<std::size_t>(
        kFloatBlockBytes / (rowValues * sizeof(float)), 1, static_cast<std::size_t>(spec.height)));
    // A tiled file is read by whole rows of tiles.
    if (spec.tile_width > 0 && spec.tile_height > 0)
        rows = std::max(1, rows / spec.tile_height) * spec.tile_height;
    const std::unique_ptr<float[], FreeBlock> block(static_cast<float*>(
        std::calloc(rowValues * static_cast<std::size_t>(rows), sizeof(float))));
    if (!block)
        throw std::bad_alloc();
    ClampedValues clamped;
    for (int y = 0; y < spec.height; y += rows) {
        const int n = std::min(rows, spec.height - y);
        if (spec.tile_width > 0 && spec.tile_height > 0) {
            CheckRead(in, path,
                      in.read_tiles(0, 0, spec.x, spec.x + spec.width, spec.y + y, spec.y + y + n,
                                    spec.z, spec.z + 1, 0, channels, OIIO::TypeDesc::FLOAT,
                                    block.get()));
        } else {
            CheckRead(in, path,
                      in.read_scanlines(0, 0, spec.y + y, spec.y + y + n, spec.z, 0, channels,
                                        OIIO::TypeDesc::FLOAT, block.get()));
        }
        const std::size_t values = rowValues * static_cast<std::size_t>(n);
        for (std::size_t pixel = 0; pixel < values; pixel += static_cast<std::size_t>(channels)) {
            for (std::size_t c = 0; c < used.size(); ++c) {
                const float value = block[pixel + c];
                if (!used[c] || (value >= 0.0f && value <= 1.0f))
                    continue;
                if (std::isnan(value)) {
                    ++clamped.notANumber;
                } else if (value > 1.0f) {
                    ++clamped.above;
                } else {
                    ++clamped.below;
                }
            }
        }
        if (!OIIO::convert_pixel_values(OIIO::TypeDesc::FLOAT, block.get(), OIIO::TypeDesc::UINT8,
                                        file + rowValues * static_cast<std::size_t>(y),
                                        static_cast<int>(values))) {
            throw CliError(kExitRender,
                           "cannot read '" + path + "': its values cannot be converted to 8 bits");
        }
    }
    clamped.frames = clamped.total() > 0 ? 1 : 0;
    return clamped;
}

// The file's channels laid out alpha first, four bytes a pixel.
ArgbImage PackArgb(const std::uint8_t* file, int width, int height, const ChannelMap& map) {
    ArgbImage image(width, height);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::uint8_t* src = file;
    std::uint8_t* dst = image.pixels.data();
    const int alpha = map.alpha;
    const int* colour = map.colour;
    for (std::size_t i = 0; i < count; ++i, src += map.channels, dst += 4) {
        dst[0] = alpha >= 0 ? src[alpha] : 255;
        dst[1] = colour[0] >= 0 ? src[colour[0]] : 0;
        dst[2] = colour[1] >= 0 ? src[colour[1]] : 0;
        dst[3] = colour[2] >= 0 ? src[colour[2]] : 0;
    }
    return image;
}

} // namespace

LoadedImage ReadImage(const std::string& path) {
    const std::unique_ptr<OIIO::ImageInput> in = OpenInput(path);
    const OIIO::ImageSpec& spec = in->spec();
    const ChannelMap map = MapChannels(spec);
    // calloc, not a zero-filled vector: a large block comes as fresh zero pages from
    // the system, committed only when the decoder fills them, so a tiny file whose
    // header claims a huge size costs next to nothing before it fails.
    const std::unique_ptr<std::uint8_t[], FreeBlock> file(static_cast<std::uint8_t*>(
        std::calloc(static_cast<std::size_t>(spec.width) * static_cast<std::size_t>(spec.height),
                    static_cast<std::size_t>(map.channels))));
    if (!file)
        throw std::bad_alloc();
    LoadedImage result;
    if (!FloatingPoint(spec)) {
        CheckRead(*in, path,
                  in->read_image(0, 0, 0, map.channels, OIIO::TypeDesc::UINT8, file.get()));
    } else {
        result.clamped = ReadFloatAsEightBit(*in, path, map, file.get());
    }
    in->close();
    result.image = PackArgb(file.get(), spec.width, spec.height, map);
    result.origin =
        ImageOrigin{spec.x,          spec.y,           spec.full_x,           spec.full_y,
                    spec.full_width, spec.full_height, InputAssociation(spec)};
    return result;
}

std::string LowerExtension(const std::string& path) {
    std::string ext = Extension(path);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

void CheckWritableFormat(const std::string& path, bool needsAlpha) {
    auto out = OIIO::ImageOutput::create(path);
    if (!out) {
        OIIO::geterror(); // clear it; our message says what to do
        throw CliError(kExitUsage, "cannot write '" + path +
                                       "': no image format for the extension '" + Extension(path) +
                                       "'; use .png, .tif, .exr or another format with alpha");
    }
    const std::string_view format = out->format_name();
    if (std::find(std::begin(kFileless), std::end(kFileless), format) != std::end(kFileless)) {
        throw CliError(kExitUsage, "cannot write '" + path + "': the " + std::string(format) +
                                       " format writes no image file; use .png, .tif, .exr "
                                       "or another format with alpha");
    }
    if (needsAlpha && !out->supports("alpha")) {
        throw CliError(kExitUsage, "cannot write '" + path + "': the " + out->format_name() +
                                       " format has no alpha channel, so the noise would be lost; "
                                       "use .png, .tif or .exr");
    }
}

void WriteImage(const std::string& formatPath, const std::string& writePath, const ArgbImage& image,
                const ImageOrigin* origin, const OutputCompression* compression) {
    auto out = OIIO::ImageOutput::create(formatPath);
    if (!out) {
        throw CliError(kExitRender,
                       "cannot write '" + formatPath + "': " + OneLine(OIIO::geterror()));
    }
    if (out->format_name() == std::string_view("jpeg2000") &&
        std::min(image.width, image.height) < kJpeg2000SmallestSide) {
        throw CliError(kExitRender,
                       "cannot write '" + formatPath + "': the image is " +
                           std::to_string(image.width) + " x " + std::to_string(image.height) +
                           " pixels, and the library's JPEG 2000 writer needs at least " +
                           std::to_string(kJpeg2000SmallestSide) + " on each side; " +
                           kNoOutputChanged);
    }
    OIIO::ImageSpec spec(image.width, image.height, 4, OIIO::TypeDesc::UINT8);
    spec.channelnames = {"R", "G", "B", "A"};
    spec.alpha_channel = 3;
    if (origin && origin->fullWidth > 0 && origin->fullHeight > 0 && out->supports("origin")) {
        spec.x = origin->x;
        spec.y = origin->y;
        spec.full_x = origin->fullX;
        spec.full_y = origin->fullY;
        spec.full_width = origin->fullWidth;
        spec.full_height = origin->fullHeight;
    }
    // Colour bytes as they are, flagged with the input's association where the format
    // can say it; where it cannot, the program's note says so.
    const bool associated = origin && origin->alpha == AlphaAssociation::Associated &&
                            FormatAssociationOf(out->format_name()) == AlphaAssociation::Either;
    if (!associated)
        spec.attribute("oiio:UnassociatedAlpha", 1);
    ApplyCompression(spec, out->format_name(), compression);
    ChooseHeifCodec(spec, out->format_name(), formatPath);
    DropVaryingMetadata(spec);
    // The library's HEIF writer copies each row by the stride of its own plane, which
    // is padded beyond the row (164 bytes became 256 for AV1): its copy of the last row
    // reads past the pixels. So the buffer carries a row and a page to spare, zeros
    // that only ever land in the plane's padding.
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> rgba(image.pixels.size() + rowBytes + 4096);
    const std::uint8_t* src = image.pixels.data();
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        rgba[i + 0] = src[i + 1];
        rgba[i + 1] = src[i + 2];
        rgba[i + 2] = src[i + 3];
        rgba[i + 3] = src[i + 0];
    }
    WriteCheckedImage(*out, formatPath, writePath, [&](const std::string& name) {
        // close() even after a failure: it releases the library's hold on the file.
        const bool written =
            out->open(name, spec) && out->write_image(OIIO::TypeDesc::UINT8, rgba.data());
        return out->close() && written;
    });
}

} // namespace speklor::cli
