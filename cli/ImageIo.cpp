#include "cli/ImageIo.h"

#include <OpenImageIO/imageio.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <system_error>

#include "cli/CheckedFile.h"
#include "cli/ExitStatus.h"
#include "controls/PrintableText.h"

namespace speklor::cli {
namespace {

namespace fs = std::filesystem;

struct FreeBlock {
    void operator()(std::uint8_t* block) const { std::free(block); }
};

// How much of a name too long for the system a message shows.
constexpr std::size_t kNameShown = 60;

std::string Extension(const std::string& path) {
    return fs::path(path).extension().string();
}

} // namespace

std::string OneLine(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) return line;
        start = end + 1;
    }
    return "unknown error";
}

void CheckRowAddressing(const std::string& path, long long width, long long height) {
    constexpr long long kLimit = std::numeric_limits<std::int32_t>::max();
    if (width <= 0 || height <= 0) {
        throw CliError(kExitRender, "'" + path + "' has no pixels (" + std::to_string(width) + " x " +
                                        std::to_string(height) + ")");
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
    auto in = OIIO::ImageInput::open(path);
    if (!in) {
        OIIO::geterror();
        return {};
    }
    return {in->spec().width, in->spec().height, static_cast<int>(in->spec().format.size() * 8)};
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
        if (error == ENOENT) throw CliError(kExitUsage, "input '" + path + "' does not exist; check the path");
        if (error == EACCES) {
            throw CliError(kExitRender, "cannot read '" + path + "': " + reason + "; check the permissions of its folders");
        }
        if (error == ENAMETOOLONG) {
            // The name itself would fill the terminal.
            throw CliError(kExitUsage, "input '" + PrintablePrefix(path, kNameShown) + "' (" +
                                           std::to_string(path.size()) + " bytes): " + reason + "; check the path");
        }
        if (error == ELOOP || error == ENOTDIR) throw CliError(kExitUsage, "input '" + path + "': " + reason + "; check the path");
        throw CliError(kExitRender, "cannot read '" + path + "': " + reason);
    }
    if (S_ISDIR(st.st_mode)) throw CliError(kExitUsage, "input '" + path + "' is a folder; give an image file");
    if (!S_ISREG(st.st_mode)) {
        throw CliError(kExitUsage, "input '" + path + "' is not a regular file (a device or pipe); give an image file");
    }
}

LoadedImage ReadImage(const std::string& path) {
    CheckInputFile(path);
    // The image library says only that it could not open the file; the reason helps.
    if (::access(path.c_str(), R_OK) != 0) {
        throw CliError(kExitRender, "cannot read '" + path + "': " + std::strerror(errno) + "; check its permissions");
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

    int alpha = spec.alpha_channel;
    if (alpha >= spec.nchannels) alpha = -1;
    // The colour channels are the first three that are not alpha; one left over (grey)
    // stands for all three, and an image of alpha alone is black.
    int colour[3] = {-1, -1, -1};
    int found = 0;
    for (int c = 0; c < spec.nchannels && found < 3; ++c) {
        if (c != alpha) colour[found++] = c;
    }
    for (int i = found; i < 3 && found > 0; ++i) colour[i] = colour[found == 2 ? i - 1 : 0];
    // Only the channels up to the last one used are read: an EXR may carry many more.
    int channels = alpha + 1;
    for (int c : colour) channels = std::max(channels, c + 1);

    // calloc, not a zero-filled vector: a large block comes as fresh zero pages from
    // the system, committed only when the decoder fills them, so a tiny file whose
    // header claims a huge size costs next to nothing before it fails.
    const std::unique_ptr<std::uint8_t[], FreeBlock> file(static_cast<std::uint8_t*>(
        std::calloc(static_cast<std::size_t>(spec.width) * static_cast<std::size_t>(spec.height),
                    static_cast<std::size_t>(channels))));
    if (!file) throw std::bad_alloc();
    // Some readers (TIFF) report a strip cut short only as an error message and still
    // return success, with the missing rows left as they were.
    const bool read = in->read_image(0, 0, 0, channels, OIIO::TypeDesc::UINT8, file.get());
    const std::string problem = in->geterror();
    if (!read || !problem.empty()) {
        throw CliError(kExitRender, "cannot read '" + path + "': " + OneLine(problem) +
                                        " (the file may be truncated or corrupt)");
    }
    in->close();

    LoadedImage result;
    result.image = ArgbImage(spec.width, spec.height);
    const std::size_t count = static_cast<std::size_t>(spec.width) * static_cast<std::size_t>(spec.height);
    const std::uint8_t* src = file.get();
    std::uint8_t* dst = result.image.pixels.data();
    for (std::size_t i = 0; i < count; ++i, src += channels, dst += 4) {
        dst[0] = alpha >= 0 ? src[alpha] : 255;
        dst[1] = colour[0] >= 0 ? src[colour[0]] : 0;
        dst[2] = colour[1] >= 0 ? src[colour[1]] : 0;
        dst[3] = colour[2] >= 0 ? src[colour[2]] : 0;
    }
    result.origin = ImageOrigin{spec.x, spec.y, spec.full_x, spec.full_y, spec.full_width, spec.full_height};
    return result;
}

void CheckWritableFormat(const std::string& path, bool needsAlpha) {
    auto out = OIIO::ImageOutput::create(path);
    if (!out) {
        OIIO::geterror();  // clear it; our message says what to do
        throw CliError(kExitUsage, "cannot write '" + path + "': no image format for the extension '" +
                                       Extension(path) + "'; use .png, .tif, .exr or another format with alpha");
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
        throw CliError(kExitRender, "cannot write '" + formatPath + "': " + OneLine(OIIO::geterror()));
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
    spec.attribute("oiio:UnassociatedAlpha", 1);
    ApplyCompression(spec, out->format_name(), compression);
    std::vector<std::uint8_t> rgba(image.pixels.size());
    const std::uint8_t* src = image.pixels.data();
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i + 0] = src[i + 1];
        rgba[i + 1] = src[i + 2];
        rgba[i + 2] = src[i + 3];
        rgba[i + 3] = src[i + 0];
    }
    WriteCheckedImage(*out, formatPath, writePath, [&](const std::string& name) {
        // close() even after a failure: it releases the library's hold on the file.
        const bool written = out->open(name, spec) && out->write_image(OIIO::TypeDesc::UINT8, rgba.data());
        return out->close() && written;
    });
}

} // namespace speklor::cli
