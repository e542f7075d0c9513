/*
 * Converts between frame numbers and file names through one pattern. ParseFramePattern splits a
 * path into folder, prefix, number width and suffix; FramePath puts a frame into that shape, and
 * MatchFrame reads it back from a bare file name. MatchFrame accepts only the padding that
 * FramePath would write, so two files cannot stand for the same frame.
 */
#include "cli/frames/FramePattern.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace speklor::cli {

FramePatternResult ParseFramePattern(std::string_view path) noexcept {
    FramePatternResult result;
    FramePattern& p = result.pattern;
    // A path without a slash gets an empty folder; one ending in a slash leaves no name and is
    // refused.
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    p.folder = std::string(path.substr(0, nameStart));
    const std::string_view name = path.substr(nameStart);
    if (name.empty()) {
        result.error = "'" + std::string(path) + "' names a folder, not a file";
        return result;
    }

    // Plain characters go wherever part points: to the prefix until a number field is met, to the
    // suffix from then on. A second field is an error, so shot#_v@.png is refused.
    std::string* part = &p.prefix;
    auto startField = [&](int width) -> bool {
        if (p.isSequence) {
            result.error = "'" + std::string(name) +
                           "' has more than one frame number; use one run of # or @, or one %0Nd";
            return false;
        }
        p.isSequence = true;
        p.width = width;
        part = &p.suffix;
        return true;
    };

    for (std::size_t i = 0; i < name.size();) {
        const char c = name[i];
        if (c == '#' || c == '@') {
            int width = 0;
            // A whole run of # and @ is one field whose widths add up: #@ gives 5 digits, ####
            // gives 16, and ##### is refused at 20.
            while (i < name.size() && (name[i] == '#' || name[i] == '@')) {
                width += name[i] == '#' ? 4 : 1;
                ++i;
                if (width > kMaxFrameWidth) {
                    result.error = "frame number field in '" + std::string(name) +
                                   "' is wider than " + std::to_string(kMaxFrameWidth) + " digits";
                    return result;
                }
            }
            if (!startField(width))
                return result;
            continue;
        }
        if (c != '%') {
            part->push_back(c);
            ++i;
            continue;
        }
        // printf style: "%%", "%d", "%0Nd" (and "%Nd", which pads with zeros too,
        // since a file name with spaces for padding is never what anyone wants).
        std::size_t j = i + 1;
        if (j < name.size() && name[j] == '%') {
            part->push_back('%');
            i = j + 1;
            continue;
        }
        int width = 0;
        while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j]))) {
            width = width * 10 + (name[j] - '0');
            // Checked at each digit, so a long run of digits cannot overflow width.
            if (width > kMaxFrameWidth) {
                result.error = "frame number field in '" + std::string(name) + "' is wider than " +
                               std::to_string(kMaxFrameWidth) + " digits";
                return result;
            }
            ++j;
        }
        if (j >= name.size() || name[j] != 'd') {
            result.error = "'" + std::string(name) +
                           "' has a '%' that is not %d, %0Nd or %%; write %% for a plain %";
            return result;
        }
        // %d and %0d arrive here with width 0 and become width 1, which adds no padding.
        if (!startField(width == 0 ? 1 : width))
            return result;
        i = j + 1;
    }
    return result;
}

std::string FramePath(const FramePattern& pattern, std::int32_t frame) {
    if (!pattern.isSequence)
        return pattern.folder + pattern.prefix;
    // The width is a minimum: with width 4, frame 7 gives 0007 and frame 12345 keeps all five
    // digits. A negative frame is written as 0.
    std::string digits = std::to_string(frame < 0 ? 0 : frame);
    if (static_cast<int>(digits.size()) < pattern.width) {
        digits.insert(0, static_cast<std::size_t>(pattern.width) - digits.size(), '0');
    }
    return pattern.folder + pattern.prefix + digits + pattern.suffix;
}

std::optional<std::int32_t> MatchFrame(const FramePattern& pattern,
                                       std::string_view fileName) noexcept {
    if (!pattern.isSequence)
        return std::nullopt;
    const std::size_t fixed = pattern.prefix.size() + pattern.suffix.size();
    // At least one character must be left for the number. This also keeps prefix and suffix from
    // overlapping and the substr calls below in range.
    if (fileName.size() <= fixed)
        return std::nullopt;
    if (fileName.substr(0, pattern.prefix.size()) != pattern.prefix)
        return std::nullopt;
    if (fileName.substr(fileName.size() - pattern.suffix.size()) != pattern.suffix)
        return std::nullopt;
    const std::string_view digits = fileName.substr(pattern.prefix.size(), fileName.size() - fixed);
    // Padding may be wider than any frame number needs; the value itself stays in 32 bits.
    if (digits.size() > std::max<std::size_t>(10, static_cast<std::size_t>(pattern.width)))
        return std::nullopt;
    // A parsed pattern is at most 16 digits wide, so no more than 16 digits get this far and 64
    // bits hold the value.
    std::int64_t value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > INT32_MAX)
        return std::nullopt;
    // Only the canonical spelling: with width 4, "0007" is frame 7 but "07" and
    // "00007" are other files.
    const std::size_t canonical = std::max<std::size_t>(std::to_string(value).size(),
                                                        static_cast<std::size_t>(pattern.width));
    // With width 4, 12345 passes because the value itself needs five digits; with width 1, 07
    // fails because 7 needs only one.
    if (digits.size() != canonical)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace speklor::cli
