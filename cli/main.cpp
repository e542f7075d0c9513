// speklor: renders image files and frame sequences through the Speklor module.
#include <exception>
#include <iostream>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/Interrupt.h"

int main(int argc, char** argv) {
    using namespace speklor::cli;
    // Stays empty until the switch picks a subcommand, so a failure before that is reported as
    // "speklor: ..." and a later one as, say, "speklor render: ...".
    const char* command = "";
    try {
        const std::optional<Arguments> args = ParseArguments(argc, argv);
        if (!args) return kExitOk;
        CatchInterrupts();
        switch (args->command) {
        case Command::Render: command = " render"; return RunRender(*args);
        case Command::Info: command = " info"; return RunInfo(*args);
        case Command::Demo: command = " demo"; return RunDemo(*args);
        }
        // Reached only when the command is none of the three above, since each case returns.
        return kExitUsage;
    } catch (const CliError& e) {
        const std::string message = e.what();
        // A message that already begins with the program's name is printed as it is, or the name
        // would appear twice.
        if (message.rfind("speklor", 0) == 0) {
            std::cerr << message << "\n";
        } else {
            std::cerr << "speklor" << command << ": " << message << "\n";
        }
        return e.status();
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to stand before the general
        // one.
        std::cerr << "speklor" << command << ": out of memory; try fewer --threads or smaller images\n";
        return kExitRender;
    } catch (const std::exception& e) {
        std::cerr << "speklor" << command << ": " << e.what() << "\n";
        return kExitRender;
    }
}
