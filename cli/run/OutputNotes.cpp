/*
 * Collects the sentences that tell a user where the output departs from what the input held:
 * rounding to 8 bits, clamped values, the handling of alpha and changes of format. The facts about
 * the images come from the first job's files and stand for the whole run, while the clamping
 * counts are handed in. Each check adds its note separately, so the result is empty when none
 * applies.
 */
#include "cli/run/OutputNotes.h"

#include "controls/PrintableText.h"

namespace speklor::cli {
namespace {

std::string Frames(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " frame" : " frames");
}

// "1 NaN value read as 0", "2 NaN values read as 0".
std::string Count(long long n, const std::string& noun, const std::string& rest) {
    // The plural s goes on the noun, so anything that follows the noun belongs in `rest`.
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s") + " " + rest;
}

} // namespace

std::vector<std::string> OutputNotes(const SequencePlan& plan, const ClampedValues& clamped,
                                     PremultipliedColourMode colour) {
    std::vector<std::string> notes;
    // The plan must hold at least one job: front() on an empty vector is undefined.
    const std::string& input = plan.jobs.front().input;
    const std::string& output = plan.jobs.front().output; // empty for a GIF alone
    const ImageSize in = ReadImageSize(input);
    const std::string named = "'" + PrintableText(input) + "'";
    if (in.bitsPerChannel > 8 || in.floatingPoint) {
        std::string note =
            named + " has " + ChannelsText(in) + " channels; the module works in 8 bits, so ";
        note += output.empty() ? "the GIF shows" : "'" + PrintableText(output) + "' holds";
        note += " its values rounded to 8 bits";
        if (!output.empty()) {
            const ImageSize out = ReadImageSize(output);
            // A 16-bit file made from 8-bit results still has at most 256 different levels in a
            // channel, which its depth alone would not show.
            if (out.bitsPerChannel > 8)
                note += " (256 levels, stored as " + ChannelsText(out) + ")";
        }
        notes.push_back(note);
    }
    if (clamped.total() > 0) {
        std::vector<std::string> parts;
        if (clamped.above > 0)
            parts.push_back(Count(clamped.above, "HDR value", "above 1 clamped to 1"));
        if (clamped.below > 0)
            parts.push_back(Count(clamped.below, "value", "below 0 clamped to 0"));
        if (clamped.notANumber > 0)
            parts.push_back(Count(clamped.notANumber, "NaN value", "read as 0"));
        std::string note;
        // Three parts are joined with ", " and then " and "; two parts with " and " alone.
        for (std::size_t i = 0; i < parts.size(); ++i)
            note += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
        // A still input serves every job but is one file, so it counts as one frame and is named.
        // With 24 separate inputs, 3 of them clamped, the note says "in 3 of 24 frames".
        const std::size_t frames = plan.stillInput ? 1 : plan.jobs.size();
        note += frames == 1 ? " in " + named
                            : " in " + std::to_string(clamped.frames) + " of " + Frames(frames);
        notes.push_back(note + ": 8 bits hold 0 to 1 only");
    }
    // (Keep was asked for by name, and says what it does.)
    if (in.alpha == AlphaAssociation::Associated && colour == kScaleWithAlpha) {
        notes.push_back(named +
                        " has associated (premultiplied) alpha: its colour was scaled with the new "
                        "alpha, so that it stands for the same colour (--premultiplied-colour keep "
                        "passes the colour bytes through)");
    }
    if (!output.empty()) {
        // An empty answer adds no note. A GIF alone has no output file to compare with the input,
        // so both questions are skipped for it.
        if (std::string note = AssociationNote(input, in.alpha, output); !note.empty())
            notes.push_back(note);
        if (std::string note = FormatChangeNote(output); !note.empty())
            notes.push_back(note);
    }
    return notes;
}

} // namespace speklor::cli
