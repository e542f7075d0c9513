/*
 * Turns the command line into an Arguments value, or prints the text that was asked for and
 * returns nothing. The Add functions declare subcommands and options to CLI11, bound by reference
 * to one Arguments and one TypedControls, which must both stay in place until the parse is over.
 * Parse lets CLI11 fill those variables and sorts its exceptions: requests for help, version or
 * reference go to standard output, and errors become one-line CliErrors with the usage status.
 * ParseArguments then records which subcommand was met and hands over the control options that
 * were typed.
 */
#include "cli/program/Arguments.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <iostream>
#include <iterator>
#include <utility>
#include <vector>

#include "cli/images/Gif.h"
#include "cli/program/Examples.h"
#include "cli/program/Suggestion.h"
#include "cli/session/ControlOptions.h"
#include "cli/status/ExitStatus.h"
#include "version/ProjectVersion.h"

namespace speklor::cli {
namespace {

constexpr const char* kDescription =
    "Renders image files and frame sequences through the Speklor effect module, which adds\n"
    "noise to the alpha channel: colour bytes pass through untouched.";

constexpr const char* kFooterNotes = R"(
Frame patterns: # is four digits, @ one digit (@@@ three), %04d and %d as in printf.
Frame lists: 1-48, 1-48x2 (every second frame), 1,5,10-20.
Choices are the module's own texts, in any case, with dashes or spaces: see speklor info.
)";

// The help's closing text: the examples, then the notes on patterns and choices.
std::string Footer() {
    // The notes begin with a line break of their own, from the start of the raw literal, which
    // leaves an empty line between them and the last example.
    std::string footer = "Examples:\n";
    for (const std::string_view example : kExamples)
        footer += "  " + std::string(example) + "\n";
    return footer + kFooterNotes;
}

// Thrown although nothing failed: it leaves CLI11's parse straight from the option's callback,
// before a subcommand is demanded, and carries the kind to the handler in Parse that writes the
// text.
struct ReferenceRequest {
    std::string kind;
};

void PrintExitStatuses(std::ostream& os) {
    os << "Exit status:\n";
    for (const ExitStatus* status : kExitStatuses) {
        const std::string code = std::to_string(status->code);
        // Pads the code to five columns so that the meanings line up: a one-digit code gets four
        // spaces, a three-digit one two. The subtraction is unsigned, so a code may not be longer
        // than five characters.
        os << "  " << code << std::string(5 - code.size(), ' ') << status->meaning << "\n";
    }
    os << "Nothing is written unless the whole command succeeds (with --commit frame the finished "
          "frames stay).\n";
}

// CLI11's own messages may end in a second line pointing at --help; ours is one line.
std::string FirstLine(const std::string& text) {
    const std::size_t nl = text.find('\n');
    return nl == std::string::npos ? text : text.substr(0, nl);
}

// The first word of the command line that `reached` (the program, or the subcommand
// parsed) did not take as an option, a value or a command, when it is a mistyped
// option or, before any subcommand, a mistyped command: named, with the name it
// most likely stands for. CLI11 lists every word left over, in no useful order, or
// only says that a subcommand is required.
std::optional<std::string> UnknownWord(int argc, const char* const* argv, const CLI::App& reached,
                                       CLI::App& app) {
    const std::vector<std::string> left = reached.remaining();
    // Cuts off a value joined with '=', so "--frame=1-48" is compared as "--frame"; without an '='
    // find() gives npos and the whole word stays. Both argv and the leftovers go through it, or
    // they would not match.
    const auto name = [](std::string_view word) {
        return std::string(word.substr(0, word.find('=')));
    };
    const auto leftOver = [&](const std::string& word) {
        for (const std::string& l : left)
            if (name(l) == word)
                return true;
        return false;
    };
    const bool top = &reached == &app;
    for (int i = 1; i < argc; ++i) {
        const std::string word = name(argv[i]);
        // A dash before a digit, as in "-5", counts as a value and not as an option, and so does a
        // dash alone. The cast is needed because isdigit is undefined for negative char values.
        const bool option = word.size() > 1 && word.front() == '-' &&
                            !std::isdigit(static_cast<unsigned char>(word[1]));
        // Going through argv rather than the leftovers finds the first wrong word in the order
        // typed. A plain word left over after a subcommand is a surplus argument, not a mistyped
        // command, so it is skipped and CLI11's own message serves.
        if ((!option && !top) || word.empty() || !leftOver(word))
            continue;
        std::vector<std::string> names;
        for (const CLI::Option* o : reached.get_options()) {
            // CLI11 stores names without their dashes; they are put back because the word being
            // compared still has them.
            for (const std::string& n : o->get_lnames())
                names.push_back("--" + n);
            for (const std::string& n : o->get_snames())
                names.push_back("-" + n);
        }
        if (top) {
            // The filter that accepts everything asks for the declared subcommands. Without a
            // filter CLI11 returns the parsed ones, and at the top level there are none.
            for (const CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
                names.push_back(sub->get_name());
        }
        const std::string kind = option ? "option" : "command";
        const std::string help = "speklor" + (top ? "" : " " + reached.get_name()) + " --help";
        if (const std::optional<std::string> meant = ClosestName(word, names)) {
            return "unknown " + kind + " '" + word + "'; did you mean " + *meant + "?";
        }
        return "unknown " + kind + " '" + word + "'; see " + help;
    }
    return std::nullopt;
}

// Called once for each subcommand with the same Arguments. That works because a command line may
// hold only one subcommand, so the fields are written from one set of options.
void AddShared(CLI::App& sub, Arguments& args) {
    sub.add_option("--module", args.module,
                   "the module file (default: Speklor.kdx next to this program, or in "
                   "../lib/speklor/ from it)")
        ->type_name("FILE");
    sub.add_option(
           "--threads", args.threads,
           "frames rendered at once (default: the CPUs the program may run on, its affinity mask)")
        ->check(CLI::Range(1u, 4096u))
        ->type_name("N");
    sub.add_flag("--quiet,-q", args.quiet, "no progress bar and no notes");
}

// Hidden: the build writes the manual page and the shell completion with it.
void AddReferenceOption(CLI::App& app) {
    // The empty group name at the end of the chain is what keeps the option out of the help.
    app.add_option_function<std::string>(
           "--reference",
           [](const std::string& kind) {
               if (kind != "man" && kind != "bash-completion") {
                   throw CliError(kExitUsage,
                                  "--reference takes man or bash-completion, not '" + kind + "'",
                                  "");
               }
               throw ReferenceRequest{kind};
           },
           "write the manual page or the bash completion")
        ->group("");
}

// The control options as typed, each beside the declaration it is read against once
// the module is loaded.
struct TypedControls {
    // The CLI::Option objects belong to the CLI::App, so these pointers are good only as long as
    // it lives. Entry i goes with texts[i].
    std::vector<std::pair<const ControlOption*, CLI::Option*>> options;
    // Sized in full from the start: CLI11 keeps references to the single strings, and growing the
    // vector later would leave them dangling.
    std::vector<std::string> texts = std::vector<std::string>(std::size(kControlOptions));
};

CLI::App* AddRenderCommand(CLI::App& app, Arguments& args, TypedControls& typed) {
    CLI::App* render = app.add_subcommand("render", "render IN to OUT through the module");
    render->add_option("IN", args.input, "input image, or a frame pattern such as plate.#.exr")
        ->required()
        ->type_name("FILE");
    render
        ->add_option(
            "OUT", args.output,
            "output image, frame pattern, or .gif for one animated GIF; format from the extension")
        ->required()
        ->type_name("FILE");
    render
        ->add_option("--frames", args.frames,
                     "frames to render: 1-48, 1-48x2, 1,5,10-20 (default: every "
                     "input frame found)")
        ->type_name("LIST");
    render
        ->add_option("--chunk", args.chunk,
                     "render only the K-th of N equal parts of the frames, for a render "
                     "farm; the parts together give exactly the frames of one run (with "
                     "an input pattern, give the list with --frames)")
        ->type_name("K/N");
    render->add_flag("--skip-existing", args.skipExisting,
                     "leave alone every frame whose output file exists and render the rest");
    // The check admits only "all" and "frame", so comparing with "frame" settles it. The callback
    // runs only when the option is typed; otherwise commitEachFrame keeps its initial value.
    render
        ->add_option_function<std::string>(
            "--commit",
            [&args](const std::string& mode) { args.commitEachFrame = mode == "frame"; },
            "when outputs take their names: all, the default, once every output is done, so a "
            "failure "
            "leaves nothing; frame as soon as each frame is whole, so a failure keeps the finished "
            "frames")
        ->check(CLI::IsMember({"all", "frame"}).description(""))
        ->type_name("all|frame");
    render->add_flag(
        "--check", args.check,
        "make every check of the render (options, module, inputs, output folders, frame list), "
        "print the frame list and write nothing");
    render
        ->add_option(
            "--compression", args.compression,
            "compression of the output frames in OpenImageIO's spellings: zip:1, lzw, piz, "
            "dwaa:45, "
            "none, ...; checked against the output format (default: zip:1 for PNG and TIFF, the "
            "format's own otherwise)")
        ->type_name("NAME[:LEVEL]");
    // The choices are the module's: listed below the options from its declarations.
    for (std::size_t i = 0; i < std::size(kControlOptions); ++i) {
        // The text is bound as typed, with no check here, since the choices are not known before
        // the module is loaded.
        const ControlOption& option = *kControlOptions[i];
        CLI::Option* added =
            render->add_option(std::string(option.name), typed.texts[i], std::string(option.help))
                ->type_name(std::string(option.typeName));
        // Appended in the order of kControlOptions, skipping none, which keeps the index the same
        // as in typed.texts; ParseArguments relies on that.
        typed.options.emplace_back(&option, added);
    }
    render
        ->add_option(kPremultipliedColourOption, args.premultipliedColour,
                     "what becomes of the colour of an input with associated (premultiplied) "
                     "alpha, as OpenEXR's always is, where the noise moves alpha: scale-with-alpha "
                     "(the default) keeps the colour it stands for, keep passes the bytes through; "
                     "straight and opaque inputs pass their colour through either way")
        ->type_name("CHOICE");
    render->add_flag("--legacy", args.legacy,
                     "use the legacy registration (16.16 fixed-point Amount)");
    render
        ->add_option("--contact-sheet", args.contactSheet,
                     "also write every frame on one image, alpha over a checkerboard")
        ->type_name("FILE");
    // Checked once the output is known: both say nothing to frame files.
    render
        ->add_option("--fps", args.framesPerSecond,
                     "frame rate of a GIF output, 1 to " + std::to_string(kGifMostFramesPerSecond) +
                         " (default " + std::to_string(kGifDefaultFramesPerSecond) + ")")
        ->type_name("N");
    render
        ->add_option(
            "--gif-size", args.gifSize,
            "the most pixels a side of a GIF output's frames, which are shrunk by a whole factor "
            "to fit (default " +
                std::to_string(kGifDefaultMaxSide) + ")")
        ->check(CLI::Range(8, 65535))
        ->type_name("N");
    AddShared(*render, args);
    return render;
}

CLI::App* AddInfoCommand(CLI::App& app, Arguments& args) {
    CLI::App* info =
        app.add_subcommand("info", "print the module's registrations and declared controls");
    AddShared(*info, args);
    return info;
}

// Returns no pointer, unlike the other two: one subcommand is required, so demo is what was typed
// when neither render nor info was parsed.
void AddDemoCommand(CLI::App& app, Arguments& args) {
    CLI::App* demo = app.add_subcommand(
        "demo", "render a built-in sample as a seamless loop: frames, contact sheet and GIF");
    demo->add_option("DIR", args.demoFolder, "where to write (default ./speklor-demo)")
        ->type_name("DIR");
    AddShared(*demo, args);
}

// Parses the command line into the options' variables; false when it asked for
// something to be printed instead (help, version, reference), printed by now.
bool Parse(int argc, const char* const* argv, CLI::App& app, const CLI::App& render,
           const Arguments& args) {
    // CLI11's requests for help and version derive from ParseError, so their handlers must come
    // before the one for ParseError, or asking for help would end as a usage error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // app.help() shows the help of the subcommand asked about. The options are
        // read by now, --module among them.
        std::cout << app.help();
        // Only render has the control options whose choices the module declares. args is the
        // object the options write to, so a module path typed before the help was raised is seen
        // here.
        if (render.parsed())
            PrintDeclaredChoices(std::cout, args.module);
        std::cout << "\n" << Footer() << "\n";
        PrintExitStatuses(std::cout);
        return false;
    } catch (const ReferenceRequest& request) {
        const std::string footer = Footer();
        // The choices are asked for with no module path; args.module is not consulted.
        const ReferenceTexts texts{kProjectSummary, footer, DeclaredChoices(std::nullopt)};
        (request.kind == "man" ? WriteManualPage : WriteBashCompletion)(std::cout, app, texts);
        return false;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return false;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return false;
    } catch (const CLI::ParseError& e) {
        std::string where;
        CLI::App* reached = &app;
        // Without a filter this gives the parsed subcommands, at most one here. If there is none,
        // `reached` stays the program itself and the hint names its own help.
        for (CLI::App* sub : app.get_subcommands()) {
            where = sub->get_name();
            reached = sub;
        }
        const std::string help = "speklor" + (where.empty() ? "" : " " + where) + " --help";
        // A stray word is the better explanation and goes first. When there is none, as with
        // "speklor render a.png" where OUT is missing, the first line of CLI11's message is used
        // with "; see speklor render --help" after it.
        throw CliError(
            kExitUsage,
            UnknownWord(argc, argv, *reached, app).value_or(FirstLine(e.what()) + "; see " + help),
            where);
    }
    return true;
}

} // namespace

std::optional<Arguments> ParseArguments(int argc, const char* const* argv) {
    Arguments args;
    CLI::App app(kDescription, "speklor");
    app.set_version_flag("--version", std::string("speklor ") + kProjectVersionText);
    AddReferenceOption(app);
    // Exactly one subcommand: the choice between the three commands below and the shared option
    // variables both depend on it.
    app.require_subcommand(1, 1);
    app.get_formatter()->column_width(34);
    TypedControls typed;
    const CLI::App* render = AddRenderCommand(app, args, typed);
    const CLI::App* info = AddInfoCommand(app, args);
    AddDemoCommand(app, args);
    if (!Parse(argc, argv, app, *render, args))
        return std::nullopt;

    if (render->parsed()) {
        args.command = Command::Render;
        for (std::size_t i = 0; i < typed.options.size(); ++i) {
            // The option converts to true when it was given on the command line, which is not the
            // same as its text being non-empty. Controls that were not typed are never set, so
            // they remain distinguishable from typed ones.
            if (*typed.options[i].second)
                args.controls.set(*typed.options[i].first, typed.texts[i]);
        }
    } else if (info->parsed()) {
        args.command = Command::Info;
    } else {
        args.command = Command::Demo;
    }
    return args;
}

} // namespace speklor::cli
