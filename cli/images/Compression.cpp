#include "cli/images/Compression.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "cli/status/ExitStatus.h"

namespace speklor::cli {
namespace {

struct Method {
    std::string_view format; // OpenImageIO's format name
    std::string_view name;
    int minLevel = 0; // both 0: takes no level
    int maxLevel = 0;
    // Measured: 8-bit values do not come back as written (EXR keeps them as half
    // floats, which b44 and dwa compress with loss; dwa spares alpha).
    bool lossy = false;
};

// The writers' own lists, less what cannot hold four 8-bit channels (TIFF's jpeg and
// ccitt modes). PNG always deflates: its level is the one choice it has.
constexpr int kDwaMaxLevel = 100000;
constexpr Method kMethods[] = {
    {"png", "zip", 0, 9},
    {"tiff", "none"},
    {"tiff", "lzw"},
    {"tiff", "zip", 1, 9},
    {"tiff", "packbits"},
    {"openexr", "none"},
    {"openexr", "rle"},
    {"openexr", "zip", 1, 9},
    {"openexr", "zips", 1, 9},
    {"openexr", "piz"},
    {"openexr", "pxr24"},
    {"openexr", "b44", 0, 0, true},
    {"openexr", "b44a", 0, 0, true},
    {"openexr", "dwaa", 1, kDwaMaxLevel, true},
    {"openexr", "dwab", 1, kDwaMaxLevel, true},
    {"targa", "none"},
    {"targa", "rle"},
};

// Where the writer's own default is a slow deflate: with noisy alpha, level 1 wrote a
// 1920x1080 frame several times faster for a file a few percent larger (measured with
// bench/output-compression; the table is in the README).
constexpr std::string_view kDefaults[][2] = {
    {"png", "zip:1"},
    {"tiff", "zip:1"},
};

std::string Spelling(const Method& c) {
    std::string text(c.name);
    if (c.maxLevel > 0)
        text += "[:" + std::to_string(c.minLevel) + "-" + std::to_string(c.maxLevel) + "]";
    return text;
}

std::string ChoicesOf(std::string_view format) {
    std::string list;
    for (const Method& c : kMethods) {
        if (c.format != format)
            continue;
        if (!list.empty())
            list += ", ";
        list += Spelling(c);
    }
    return list;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    return lower;
}

// Digits only, within [min, max]; nothing else around them.
std::optional<int> Level(std::string_view digits, int min, int max) {
    if (digits.empty() || digits.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

std::string FormatOf(const std::string& path) {
    std::string format;
    if (auto out = OIIO::ImageOutput::create(path))
        format = out->format_name();
    OIIO::geterror();
    return format;
}

// `text` in `format`; `path` names the output in the message.
OutputCompression Parse(const std::string& text, const std::string& format,
                        const std::string& path) {
    const std::string option = "--compression '" + text + "': ";
    const std::string choices = ChoicesOf(format);
    if (choices.empty()) {
        throw CliError(kExitUsage, option + "the " + format + " format of '" + path +
                                       "' offers no choice of compression; leave the option out");
    }
    const std::size_t colon = text.find(':');
    const std::string name = Lower(std::string_view(text).substr(0, colon));
    for (const Method& c : kMethods) {
        if (c.format != format || c.name != name)
            continue;
        OutputCompression result{format, name, std::nullopt, c.lossy};
        if (colon == std::string::npos)
            return result;
        if (c.maxLevel == 0)
            throw CliError(kExitUsage, option + name + " takes no level; give it as " + name);
        result.level = Level(std::string_view(text).substr(colon + 1), c.minLevel, c.maxLevel);
        if (!result.level) {
            throw CliError(kExitUsage, option + "the level of " + name + " in " + format +
                                           " is a whole number from " + std::to_string(c.minLevel) +
                                           " to " + std::to_string(c.maxLevel));
        }
        return result;
    }
    throw CliError(kExitUsage, option + "the " + format + " format takes " + choices);
}

} // namespace

OutputCompression CheckCompression(const std::string& text, const std::string& outputPath) {
    return Parse(text, FormatOf(outputPath), outputPath);
}

void ApplyCompression(OIIO::ImageSpec& spec, const std::string& format,
                      const OutputCompression* chosen) {
    std::optional<OutputCompression> fallback;
    if (!chosen) {
        for (const auto& [of, text] : kDefaults) {
            if (of == format)
                fallback = Parse(std::string(text), format, "");
        }
        if (!fallback)
            return;
        chosen = &*fallback;
    }
    const std::string text =
        chosen->name + (chosen->level ? ":" + std::to_string(*chosen->level) : "");
    spec.attribute("compression", text);
    // The PNG writer reads its level from an attribute of its own.
    if (chosen->format == "png" && chosen->level)
        spec.attribute("png:compressionLevel", *chosen->level);
}

} // namespace speklor::cli
