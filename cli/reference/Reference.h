// The program's reference for a system's manuals and shells, written from the same
// parser, examples and exit-status table the help prints: a manual page (troff) and a
// bash completion script. The build writes both with `speklor --reference man` and
// `speklor --reference bash-completion`, so they cannot drift from the program.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace speklor::cli {

// The choices an option takes, as the command line spells them ("wrap-back").
struct OptionChoices {
    std::string option; // "--overflow"
    std::vector<std::string> spellings;
    std::string defaultSpelling;
};

// The help's parts that are not options.
struct ReferenceTexts {
    std::string_view summary;  // one line: what the program is
    std::string_view examples; // the help's closing text: examples, patterns, choices
    std::vector<OptionChoices> choices;
};

void WriteManualPage(std::ostream& os, CLI::App& app, const ReferenceTexts& texts);
void WriteBashCompletion(std::ostream& os, CLI::App& app, const ReferenceTexts& texts);

} // namespace speklor::cli
