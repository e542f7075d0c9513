/*
 * Carries the render command from its arguments to an exit status. The sequence is planned first,
 * so a bad pattern or path ends the command before the module is loaded; the controls come after
 * the session because they are resolved against what the module declares. Exceptions from these
 * steps pass straight through to the caller, so kExitOk means the render succeeded.
 */
#include <iostream>

#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/ImageIo.h"
#include "cli/ModuleSession.h"
#include "cli/Progress.h"
#include "cli/Renderer.h"
#include "cli/Sequence.h"

namespace speklor::cli {

int RunRender(const Arguments& args) {
    const SequencePlan plan = PlanSequence(args.input, args.output, args.frames, args.contactSheet);
    const ModuleSession session(ResolveModulePath(args.module), args.legacy);
    const ResolvedControls controls = ResolveControls(args.controls, session.declared());
    // Only a note: the render goes on. Notes go to stderr and the closing summary to stdout, so a
    // script can keep them apart.
    if (controls.values.amountPercent == 0.0 && !args.quiet) {
        std::cerr << "speklor: note: the amount is 0 (the module's default), so no noise is added; "
                     "give --amount PERCENT\n";
    }

    RenderSettings settings;
    settings.values = controls.values;
    settings.angle = controls.angle;
    settings.threads = args.threads;
    settings.progress = Progress::WantedFor(args.quiet);
    settings.framesPerSecond = args.framesPerSecond;
    RenderSequence(session, plan, settings);

    if (!args.quiet) {
        // Only after success: a failed render says one thing, why it failed.
        const ImageSize first = ReadImageSize(plan.jobs.front().input);
        // Only the first frame's header is read, so a sequence of mixed depths is judged by that
        // frame.
        if (first.bitsPerChannel > 8) {
            std::cerr << "speklor: note: '" << plan.jobs.front().input << "' has " << first.bitsPerChannel
                      << "-bit channels; the module renders 8 bits per channel, so the output holds 8-bit values\n";
        }
        const std::size_t n = plan.jobs.size();
        std::cout << "speklor: rendered " << n << (n == 1 ? " frame" : " frames") << " to " << args.output;
        if (!plan.contactSheet.empty()) std::cout << ", contact sheet " << plan.contactSheet;
        std::cout << "\n";
    }
    return kExitOk;
}

} // namespace speklor::cli
