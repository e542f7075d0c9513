// The command line: subcommands render, info and demo, with their options.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/reference/Reference.h"
#include "cli/session/Controls.h"

namespace speklor::cli {

enum class Command { Render, Info, Demo };

struct Arguments {
    Command command = Command::Render;

    // Shared by every subcommand.
    std::optional<std::string> module; // --module; default: next to the program
    unsigned threads = 0;              // 0: the CPUs the program may run on
    bool quiet = false;

    // render
    std::string input;
    std::string output;
    std::optional<std::string> frames;
    std::optional<std::string> contactSheet;
    std::optional<std::string> chunk; // K/N: only the K-th of N parts of the frames
    bool skipExisting = false;
    bool commitEachFrame = false; // --commit frame: each frame renamed into place once whole
    bool check = false;           // --check: every check of a render, nothing written
    std::optional<std::string> compression; // NAME[:LEVEL] of the output frames
    ControlRequest controls;
    std::optional<std::string> premultipliedColour; // as typed; checked with the controls
    bool legacy = false;
    std::optional<int>
        framesPerSecond;        // of a GIF output; kGifDefaultFramesPerSecond when not given
    std::optional<int> gifSize; // the most pixels a side of a GIF's frames

    // demo
    std::string demoFolder = "speklor-demo";
};

// The choices of the module (--module, or the one next to the program), as it
// declares them, for the help text; one line saying why when it cannot be loaded.
void PrintDeclaredChoices(std::ostream& os, const std::optional<std::string>& module);

// The same choices as the command line spells them; throws CliError (module) when the
// module cannot be loaded. `moduleName`, when given, receives the module's file name.
std::vector<OptionChoices> DeclaredChoices(const std::optional<std::string>& module,
                                           std::string* moduleName = nullptr);

// Parses the command line. Returns nothing when it printed what was asked for
// (--help) and the program should end successfully; throws CliError (usage) with
// a one-line message otherwise.
std::optional<Arguments> ParseArguments(int argc, const char* const* argv);

} // namespace speklor::cli
