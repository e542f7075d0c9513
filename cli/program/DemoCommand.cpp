/*
 * Renders a generated sample picture into a numbered PNG sequence, a contact sheet and, where GIF
 * writing is available, an animated GIF, all in the demo folder. The settings are fixed, but they
 * go through the same resolving, planning and rendering calls as a render from the command line.
 * The order matters: module and controls are settled first, then the folder is made, then the
 * sample is written, since the plan takes that file as its input.
 */
#include <filesystem>
#include <iostream>

#include "cli/images/Gif.h"
#include "cli/images/ImageIo.h"
#include "cli/images/SampleImage.h"
#include "cli/images/StagedOutput.h"
#include "cli/program/Commands.h"
#include "cli/run/Progress.h"
#include "cli/run/Renderer.h"
#include "cli/run/Sequence.h"
#include "cli/session/ModuleSession.h"
#include "cli/status/ExitStatus.h"
#include "controls/PrintableText.h"

namespace speklor::cli {
namespace {

namespace fs = std::filesystem;

// One revolution of the phase over 48 frames, the end excluded: frame 49 would be
// frame 1 again, so the GIF loops without a jump.
constexpr const char* kDemoFrames = "1-48";

} // namespace

int RunDemo(const Arguments& args) {
    const fs::path folder(args.demoFolder);
    const std::string sample = (folder / "sample.png").string();
    const std::string frames = (folder / "frames" / "speklor.#.png").string();
    const std::string sheet = (folder / "contact-sheet.png").string();
    const std::string gif = (folder / "speklor.gif").string();

    // Everything that can be refused is refused before the sample is written.
    const ModuleSession session(ResolveModulePath(args.module), false);
    ControlRequest request;
    request.set(kNoiseOption, "uniform animation");
    request.set(kAmountOption, "100");
    request.set(kOriginalAlphaOption, "edges");
    request.set(kOverflowOption, "clip");
    request.set(kAngleOption, "0:360");
    request.set(kCycleOption, "1");
    const ResolvedControls controls = ResolveControls(request, session.declared());
    const bool withGif = CanWriteAnimatedGif();
    // Creating the inner frames folder also creates the demo folder above it, where the sample
    // goes. Folders that already exist set no error, so the demo can be repeated.
    std::error_code ec;
    fs::create_directories(folder / "frames", ec);
    if (ec) {
        throw CliError(kExitUsage, "cannot create the demo folder '" +
                                       (folder / "frames").string() + "': " + ec.message());
    }
    {
        // The commit is reached only if WriteImage returns without throwing, and the block ends
        // the staging object before the sample is used as an input.
        StagedOutput staged;
        WriteImage(sample, staged.stage(sample), MakeSampleImage());
        staged.commit();
    }

    SequencePlan plan = PlanSequence(sample, frames, std::string(kDemoFrames), sheet);
    if (withGif)
        plan.gif = gif;
    RenderSettings settings;
    settings.values = controls.values;
    settings.angle = controls.angle;
    settings.threads = args.threads;
    settings.progress =
        Progress::WantedFor(args.quiet) ? Progress::Style::Bar : Progress::Style::None;
    settings.command = "demo";
    RenderSequence(session, plan, settings);

    // Reading the front and back of the job list needs at least one job; the plan asks for 1-48
    // with no chunk and no skipping.
    std::cout << "speklor demo: uniform animation, amount 100 %, original alpha edges, one "
                 "seamless revolution\n"
              << "  sample         " << PrintableText(sample) << "\n"
              << "  " << plan.jobs.size() << " frames      "
              << PrintableText(plan.jobs.front().output) << " to "
              << PrintableText(fs::path(plan.jobs.back().output).filename().string()) << "\n"
              << "  contact sheet  " << PrintableText(sheet) << "\n";
    if (withGif) {
        std::cout << "  animated GIF   " << PrintableText(gif) << "\n";
    } else {
        std::cout << "  animated GIF   not written: the installed OpenImageIO cannot write GIF; "
                     "look at the contact sheet\n";
    }
    return kExitOk;
}

} // namespace speklor::cli
