#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "cli/frames/Chunk.h"
#include "cli/frames/FramePattern.h"
#include "cli/frames/FrameRange.h"
#include "cli/images/Compression.h"
#include "cli/images/Gif.h"
#include "cli/images/ImageIo.h"
#include "cli/images/TemporaryName.h"
#include "cli/program/Commands.h"
#include "cli/run/InputCheck.h"
#include "cli/run/Interrupt.h"
#include "cli/run/OutputNotes.h"
#include "cli/run/Progress.h"
#include "cli/run/Renderer.h"
#include "cli/run/Sequence.h"
#include "cli/run/ThreadCount.h"
#include "cli/session/ModuleSession.h"
#include "cli/session/NumberText.h"
#include "cli/status/ExitStatus.h"
#include "controls/PrintableText.h"

namespace speklor::cli {

namespace {

namespace fs = std::filesystem;

std::optional<Chunk> ChunkOption(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    const ChunkResult r = ParseChunk(*text);
    if (!r.ok())
        throw CliError(kExitUsage, "--chunk '" + *text + "': " + r.error);
    return r.chunk;
}

std::string Frames(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " frame" : " frames");
}

// "chunk 2/8 of 48 frames" when the run renders a part; empty otherwise.
std::string PartOf(const std::optional<Chunk>& chunk, const SequencePlan& plan) {
    if (!chunk)
        return "";
    return "chunk " + std::to_string(chunk->index) + "/" + std::to_string(chunk->count) + " of " +
           Frames(plan.listLength);
}

// A part of a list that each task would find for itself in the input folder: tasks
// that start while frames are still arriving would split different lists.
void RefuseChunkOfFoundFrames(const Arguments& args) {
    if (!args.chunk || args.frames)
        return;
    const FramePatternResult in = ParseFramePattern(args.input);
    if (!in.ok() || !in.pattern.isSequence)
        return;
    throw CliError(
        kExitUsage,
        "--chunk needs --frames with an input pattern, so that every part splits the same "
        "list rather than the files each finds; give the whole list, e.g. --frames 1-48 "
        "(speklor-slurm fixes it when the job is submitted)");
}

// "speklor render: chunk 5/8: frames 25-30": which frames a log's progress lines are about.
std::string ProgressLabel(const std::optional<Chunk>& chunk, const SequencePlan& plan) {
    std::string label = "speklor render: ";
    std::vector<std::int32_t> frames = plan.frames;
    if (chunk) {
        const ChunkSpan span = SpanOf(*chunk, plan.frames.size());
        frames.assign(plan.frames.begin() + static_cast<std::ptrdiff_t>(span.begin),
                      plan.frames.begin() + static_cast<std::ptrdiff_t>(span.end));
        label +=
            "chunk " + std::to_string(chunk->index) + "/" + std::to_string(chunk->count) + ": ";
    }
    label += FramesNamed(frames);
    if (plan.skipped > 0)
        label += " (" + std::to_string(plan.skipped) + " already there)";
    return label;
}

// --fps and --gif-size shape the animated GIF alone: a frame file carries no rate, so
// either given for other outputs would be ignored without a word.
void CheckGifOptions(const Arguments& args, const SequencePlan& plan) {
    if (plan.gif.empty()) {
        const std::string none =
            " is for an animated GIF output, and '" + PrintableText(args.output) + "' is none";
        if (args.framesPerSecond) {
            throw CliError(kExitUsage, "--fps" + none +
                                           ": image files carry no frame rate (give it to the "
                                           "program that plays or encodes them)");
        }
        if (args.gifSize) {
            throw CliError(kExitUsage, "--gif-size" + none + ": image files keep the input's size");
        }
        return;
    }
    if (args.framesPerSecond)
        CheckGifFrameRate(*args.framesPerSecond);
}

// Amounts that render as asked but hardly as meant.
void NoteAmount(double amountPercent) {
    if (amountPercent == 0.0) {
        std::cerr << "speklor: note: the amount is 0 (the module's default), so no noise is added; "
                     "give --amount PERCENT\n";
    } else if (amountPercent > 0.0 && amountPercent < 1.0) {
        // Hosts that take the amount as a fraction (the frei0r filter among them) would
        // read it as most of the strength; here it is hardly any.
        std::cerr << "speklor: note: the amount is " << NumberText(amountPercent)
                  << " percent, hardly any noise; for half the strength give --amount 50\n";
    }
}

// --check: what a render would do; the frame list is printed even when quiet.
void ReportCheck(const Arguments& args, const SequencePlan& plan, const std::string& part) {
    if (!args.quiet) {
        std::cout << "speklor render: check passed, nothing written: " << Frames(plan.jobs.size())
                  << (part.empty() ? "" : " (" + part + ")") << " to " << args.output;
        if (plan.skipped > 0)
            std::cout << "; " << plan.skipped << " already there";
        std::cout << "\n";
    }
    // The whole list, in --frames syntax, for a submitter to hand every task.
    std::cout << "frames: " << FrameRangeText(plan.frames) << "\n";
}

// A farm may well ask for more parts than there are frames: nothing is wrong.
void ReportNothingToRender(const SequencePlan& plan, const std::string& part) {
    std::cout << "speklor: nothing to render: ";
    if (plan.skipped == 0) {
        std::cout << part << " holds no frame\n";
    } else {
        std::cout << "the "
                  << (plan.skipped == 1 ? "output" : std::to_string(plan.skipped) + " outputs")
                  << (part.empty() ? "" : " of " + part)
                  << (plan.skipped == 1 ? " exists" : " exist") << " (--skip-existing)\n";
    }
}

RenderSettings SettingsFor(const Arguments& args, const ResolvedControls& controls,
                           const SequencePlan& plan, const std::optional<Chunk>& chunk,
                           const std::optional<OutputCompression>& compression,
                           PremultipliedColourMode premultipliedColour) {
    RenderSettings settings;
    settings.values = controls.values;
    settings.angle = controls.angle;
    settings.threads = args.threads;
    settings.progress = Progress::StyleFor(args.quiet, plan.listLength);
    settings.progressLabel = ProgressLabel(chunk, plan);
    settings.commitEachFrame = args.commitEachFrame;
    settings.framesPerSecond = args.framesPerSecond.value_or(kGifDefaultFramesPerSecond);
    settings.gifMaxSide = args.gifSize.value_or(kGifDefaultMaxSide);
    settings.compression = compression;
    settings.premultipliedColour = premultipliedColour;
    return settings;
}

// Only after success: a failed render says one thing, why it failed.
void ReportRendered(const Arguments& args, const SequencePlan& plan, const std::string& part,
                    const ClampedValues& clamped, PremultipliedColourMode premultipliedColour) {
    for (const std::string& note : OutputNotes(plan, clamped, premultipliedColour))
        std::cerr << "speklor: note: " << note << "\n";
    std::cout << "speklor: rendered " << Frames(plan.jobs.size());
    if (!part.empty())
        std::cout << " (" << part << ")";
    std::cout << " to " << PrintableText(args.output);
    if (!plan.contactSheet.empty())
        std::cout << ", contact sheet " << PrintableText(plan.contactSheet);
    if (plan.skipped > 0)
        std::cout << "; " << plan.skipped << " already there, left alone";
    std::cout << "\n";
}

} // namespace

int RunRender(const Arguments& args) {
    // Until the frames start, only headers are read: no thread of the library's is worth it.
    LimitLibraryThreads(0);
    RefuseChunkOfFoundFrames(args);
    FrameSelection selection;
    selection.chunk = ChunkOption(args.chunk);
    selection.skipExisting = args.skipExisting;
    const SequencePlan plan =
        PlanSequence(args.input, args.output, args.frames, args.contactSheet, selection);
    CheckGifOptions(args, plan);
    std::optional<OutputCompression> compression;
    if (args.compression)
        compression = CheckCompression(*args.compression, args.output);
    const ModuleSession session(ResolveModulePath(args.module), args.legacy);
    const ResolvedControls controls = ResolveControls(args.controls, session.declared());
    const PremultipliedColourMode premultipliedColour =
        ChoosePremultipliedColour(args.premultipliedColour);
    if (!args.quiet)
        NoteAmount(controls.values.amountPercent);

    const std::string part = PartOf(selection.chunk, plan);
    if (args.check) {
        CheckInputsReadable(plan);
        ReportCheck(args, plan, part);
        return kExitOk;
    }

    // A run killed on this machine left its temporary files; they go now, before any
    // new ones are made. Every frame of a pattern lies in one folder.
    RemoveDeadLeftovers(fs::path(args.output).parent_path().string());
    if (args.contactSheet)
        RemoveDeadLeftovers(fs::path(*args.contactSheet).parent_path().string());

    if (plan.jobs.empty()) {
        if (!args.quiet)
            ReportNothingToRender(plan, part);
        return kExitOk;
    }

    if (compression && compression->lossy && !args.quiet) {
        std::cerr << "speklor: note: " << compression->name << " compression loses detail: the "
                  << compression->format << " files will not hold the rendered values exactly\n";
    }
    const ClampedValues clamped = RenderSequence(
        session, plan,
        SettingsFor(args, controls, plan, selection.chunk, compression, premultipliedColour));
    // Every output is in place: a signal from now on changes nothing, least of all the
    // status that says the run succeeded.
    const InterruptWatch finished;
    if (!args.quiet)
        ReportRendered(args, plan, part, clamped, premultipliedColour);
    return kExitOk;
}

} // namespace speklor::cli
