// speklor: renders image files and frame sequences through the Speklor module.
#include <exception>
#include <iostream>
#include <string>

#include "cli/program/Arguments.h"
#include "cli/program/Commands.h"
#include "cli/run/Interrupt.h"
#include "cli/status/ExitStatus.h"
#include "controls/PrintableText.h"

int main(int argc, char** argv) {
    using namespace speklor::cli;
    std::string command; // the subcommand running, once the command line is read
    const auto speaker = [&](const std::string& who) {
        return "speklor" + (who.empty() ? "" : " " + who) + ": ";
    };
    try {
        const std::optional<Arguments> args = ParseArguments(argc, argv);
        if (!args)
            return kExitOk;
        CatchInterrupts();
        switch (args->command) {
        case Command::Render:
            command = "render";
            return RunRender(*args);
        case Command::Info:
            command = "info";
            return RunInfo(*args);
        case Command::Demo:
            command = "demo";
            return RunDemo(*args);
        }
        return kExitUsage;
    } catch (const CliError& e) {
        // Messages quote file names and values as given, which may hold anything.
        std::cerr << speaker(e.command().value_or(command)) << speklor::PrintableText(e.what())
                  << "\n";
        return e.status();
    } catch (const std::bad_alloc&) {
        std::cerr << speaker(command) << "out of memory; try fewer --threads or smaller images\n";
        return kExitRender;
    } catch (const std::exception& e) {
        std::cerr << speaker(command) << speklor::PrintableText(e.what()) << "\n";
        return kExitRender;
    }
}
