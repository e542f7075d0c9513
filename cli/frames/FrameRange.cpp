/*
 * Reads frame lists such as 1-48x2,60 and writes them back in short form. Parsing takes two
 * passes: the first turns each comma-separated item into a Span and counts its frames, the second
 * expands the spans, so a bad or oversized list fails while the result still holds no frames. The
 * finished list is sorted and free of duplicates. FrameRangeText goes the other way, and
 * FramesNamed shortens its text for messages.
 */
#include "cli/frames/FrameRange.h"

#include <algorithm>
#include <cctype>

namespace speklor::cli {
namespace {

// An inclusive range. ParseSpan leaves first <= last and step >= 1; ParseFrameRange divides by the
// step and relies on it to end its loop.
struct Span {
    std::int64_t first;
    std::int64_t last;
    std::int64_t step;
};

class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    void skipSpaces() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
    }
    bool atEnd() const { return pos_ >= text_.size(); }
    // The end reads as a NUL, so callers can compare the next character without testing for the
    // end first.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    void advance() { ++pos_; }
    std::size_t position() const { return pos_; }

    // Reads a decimal number; false when there is none or it exceeds the limit.
    bool number(std::int64_t& value, std::string& error, const char* what) {
        // Spaces are skipped on both sides of a number, so 1 - 10 x 2 reads like 1-10x2.
        skipSpaces();
        if (atEnd() || !std::isdigit(static_cast<unsigned char>(peek()))) {
            error = std::string("expected ") + what + describePosition();
            return false;
        }
        value = 0;
        while (!atEnd() && std::isdigit(static_cast<unsigned char>(peek()))) {
            value = value * 10 + (peek() - '0');
            // Stops at the first digit that passes the limit, so a long run of digits cannot
            // overflow value.
            if (value > kMaxFrameNumber) {
                error = std::string(what) + " too large (at most " +
                        std::to_string(kMaxFrameNumber) + ")";
                return false;
            }
            advance();
        }
        skipSpaces();
        return true;
    }

    std::string describePosition() const {
        if (atEnd())
            return " at the end";
        return " at '" + std::string(text_.substr(pos_, 8)) + "'";
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool ParseSpan(Scanner& in, Span& span, std::string& error) {
    in.skipSpaces();
    if (in.peek() == '-') {
        error = "frame numbers start at 0 (negative frames are not supported)";
        return false;
    }
    if (!in.number(span.first, error, "a frame number"))
        return false;
    // A single frame is a range of one. A step is looked for only after a last frame, so 5x2 stops
    // at the x and ParseFrameRange refuses it.
    span.last = span.first;
    span.step = 1;
    if (in.peek() != '-')
        return true;
    in.advance();
    if (!in.number(span.last, error, "the last frame of a range"))
        return false;
    if (span.last < span.first) {
        error = "range " + std::to_string(span.first) + "-" + std::to_string(span.last) +
                " runs backwards; write the lower frame first";
        return false;
    }
    if (in.peek() != 'x' && in.peek() != 'X')
        return true;
    in.advance();
    if (!in.number(span.step, error, "a step after 'x'"))
        return false;
    if (span.step == 0) {
        error = "a step of 0 never advances; use 1 or more";
        return false;
    }
    return true;
}

} // namespace

FrameRangeResult ParseFrameRange(std::string_view text) noexcept {
    FrameRangeResult result;
    std::vector<Span> spans;
    std::size_t total = 0;
    Scanner in(text);
    in.skipSpaces();
    if (in.atEnd()) {
        result.error = "empty frame list";
        return result;
    }
    while (true) {
        Span span{};
        if (!ParseSpan(in, span, result.error))
            return result;
        // Counted before anything is allocated, so "0-999999999" costs nothing.
        const std::int64_t count = (span.last - span.first) / span.step + 1;
        // 1-48x2 counts 47 / 2 + 1 = 24 frames, the last being 47. Overlaps count twice towards
        // the limit: 1-5,3 adds up to 6, although 5 frames remain in the end.
        total += static_cast<std::size_t>(count);
        if (total > kMaxFrames) {
            result.error = "more than " + std::to_string(kMaxFrames) + " frames in one list";
            return result;
        }
        spans.push_back(span);
        if (in.atEnd())
            break;
        if (in.peek() != ',') {
            result.error = "unexpected character" + in.describePosition() +
                           "; write frames like 1-48, 1-48x2 or 1,5,10-20";
            return result;
        }
        // After a comma the loop expects another item, so a list ending in a comma is an error.
        in.advance();
    }
    result.frames.reserve(total);
    for (const Span& span : spans) {
        for (std::int64_t f = span.first; f <= span.last; f += span.step) {
            result.frames.push_back(static_cast<std::int32_t>(f));
        }
    }
    std::sort(result.frames.begin(), result.frames.end());
    // unique() drops only equal neighbours, so it needs the sort before it.
    result.frames.erase(std::unique(result.frames.begin(), result.frames.end()),
                        result.frames.end());
    return result;
}

// Expects ascending frames and takes the longest run it can from the left: 1,3,5,6 becomes
// 1-5x2,6, while 5,8 stays two items.
std::string FrameRangeText(const std::vector<std::int32_t>& frames) {
    std::string text;
    for (std::size_t i = 0; i < frames.size();) {
        if (!text.empty())
            text += ',';
        text += std::to_string(frames[i]);
        // Three frames make a run of any step; two only a run of 1.
        std::size_t last = i;
        const std::int64_t step =
            i + 1 < frames.size() ? std::int64_t{frames[i + 1]} - frames[i] : 0;
        if (i + 2 < frames.size() && std::int64_t{frames[i + 2]} - frames[i + 1] == step) {
            while (last + 1 < frames.size() &&
                   std::int64_t{frames[last + 1]} - frames[last] == step)
                ++last;
        } else if (step == 1) {
            last = i + 1;
        }
        if (last > i) {
            text += '-' + std::to_string(frames[last]);
            if (step != 1)
                text += 'x' + std::to_string(step);
        }
        i = last + 1;
    }
    return text;
}

std::string FramesNamed(const std::vector<std::int32_t>& frames, std::size_t most) {
    std::string text = FrameRangeText(frames);
    if (text.size() > most) {
        // Cuts at the last comma within the limit, so whole items remain: 1,5,10-20 with most at 5
        // becomes 1,5,... (13 frames). The added ending is not counted in the limit.
        const std::size_t comma = text.rfind(',', most);
        text = text.substr(0, comma == std::string::npos ? most : comma) + ",... (" +
               std::to_string(frames.size()) + " frames)";
    }
    return (frames.size() == 1 ? "frame " : "frames ") + text;
}

} // namespace speklor::cli
