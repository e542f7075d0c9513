// speklor(1), in the man macros, from the parser's own commands and options.
#include <CLI/CLI.hpp>

#include <string>

#include "cli/reference/Reference.h"
#include "cli/status/ExitStatus.h"
#include "version/ProjectVersion.h"

namespace speklor::cli {
namespace {

// Text as troff prints it: backslashes and dashes escaped, and a line that would
// start with a control character (. or ') guarded.
std::string Roff(std::string_view text) {
    std::string out;
    // The text is taken to start a line wherever the caller puts it. In mid-line the guard costs
    // nothing, as troff prints \& with no width: ".png" becomes "\&.png" and reads the same.
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
        lineStart = c == '\n';
    }
    return out;
}

// CLI11 leaves an option with an empty group out of its help, and the manual leaves it out as
// well.
bool Shown(const CLI::Option* option) {
    return !option->get_group().empty();
}

// "--threads N", "-q, --quiet", "IN"
std::string OptionTerm(const CLI::Option* option) {
    // With true, CLI11 gives the positional name, which has no dashes.
    if (option->get_positional())
        return "\\fI" + Roff(option->get_name(true)) + "\\fR";
    std::string term;
    for (const std::string& s : option->get_snames())
        term += (term.empty() ? "" : ", ") + ("\\fB" + Roff("-" + s) + "\\fR");
    for (const std::string& l : option->get_lnames())
        term += (term.empty() ? "" : ", ") + ("\\fB" + Roff("--" + l) + "\\fR");
    // A flag expects at most 0 values, so it gets no value name after it.
    if (option->get_expected_max() > 0 && !option->get_type_name().empty()) {
        term += " \\fI" + Roff(option->get_type_name()) + "\\fR";
    }
    return term;
}

std::string Synopsis(CLI::App& sub) {
    std::string line = "\\fBspeklor " + Roff(sub.get_name()) + "\\fR";
    for (const CLI::Option* option : sub.get_options()) {
        if (!option->get_positional())
            continue;
        const std::string name = "\\fI" + Roff(option->get_name(true)) + "\\fR";
        // An argument that may be left out stands in brackets, a required one stands bare.
        line += " " + (option->get_required() ? name : "[" + name + "]");
    }
    return line + " [\\fIOPTION\\fR...]";
}

void WriteOptions(std::ostream& os, const CLI::App& app) {
    for (const CLI::Option* option : app.get_options()) {
        if (!Shown(option))
            continue;
        // The macro .TP takes the next line as the tag and the text after it as the indented body,
        // so the term has to stay on one line.
        os << ".TP\n" << OptionTerm(option) << "\n" << Roff(option->get_description()) << "\n";
    }
}

} // namespace

// Writes the sections in the order they appear on the page. Each piece ends with a newline before
// the next macro, because troff recognises a request only at the start of a line. Text that comes
// from the parser or from `texts` goes through Roff(), while the literal strings here carry their
// escapes already.
void WriteManualPage(std::ostream& os, CLI::App& app, const ReferenceTexts& texts) {
    os << ".\\\" Written by speklor --reference man; edit the program, not this file.\n";
    os << ".TH SPEKLOR 1 \"\" \"speklor " << kProjectVersionText << "\" \"User Commands\"\n";
    os << ".SH NAME\nspeklor \\- " << Roff(texts.summary) << "\n";

    // Without a filter CLI11 returns only the subcommands met while parsing; a filter that accepts
    // everything makes it return all that are declared.
    const std::vector<CLI::App*> commands = app.get_subcommands([](CLI::App*) { return true; });
    os << ".SH SYNOPSIS\n";
    for (CLI::App* sub : commands)
        os << Synopsis(*sub) << "\n.br\n";
    os << "\\fBspeklor\\fR [\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR]\n";

    os << ".SH DESCRIPTION\n" << Roff(app.get_description()) << "\n";
    os << ".PP\nWithout \\fB\\-\\-module\\fR the program loads \\fISpeklor.kdx\\fR from its own "
          "folder, or else "
          "from \\fI../lib/speklor/\\fR beside that folder, where it is installed.\n";

    os << ".SH OPTIONS\n";
    WriteOptions(os, app);
    for (CLI::App* sub : commands) {
        // The full stop is added here, so a subcommand's description that ended in one would print
        // two.
        os << ".SS \"speklor " << Roff(sub->get_name()) << "\"\n"
           << Roff(sub->get_description()) << ".\n";
        WriteOptions(os, *sub);
    }

    if (!texts.choices.empty()) {
        os << ".SH CHOICES\nAs the module declares them; any case, with dashes or spaces.\n";
        for (const OptionChoices& choices : texts.choices) {
            os << ".TP\n\\fB" << Roff(choices.option) << "\\fR\n";
            for (std::size_t i = 0; i < choices.spellings.size(); ++i) {
                os << (i ? ", " : "") << Roff(choices.spellings[i]);
                // The default is found by exact comparison; if it is spelled differently from the
                // entries in the list, none is marked.
                if (choices.spellings[i] == choices.defaultSpelling)
                    os << " (default)";
            }
            os << "\n";
        }
    }

    // The help's closing text: "Examples:" and its lines, then paragraphs.
    os << ".SH EXAMPLES\n.nf\n";
    // The section heading takes the place of the text's own first line, which is 10 characters
    // with its newline. A text without that line is printed whole.
    std::string_view rest = texts.examples;
    if (rest.substr(0, 10) == "Examples:\n")
        rest.remove_prefix(10);
    // The request .fi must start a line, so a newline is added when the text lacks one. An empty
    // text needs none, since .nf has just ended its own line.
    os << Roff(rest) << (rest.empty() || rest.back() == '\n' ? "" : "\n") << ".fi\n";

    os << ".SH \"EXIT STATUS\"\n";
    // Codes and meanings both come from kExitStatuses, so a status added to that table appears in
    // the manual without a change here.
    for (const ExitStatus* status : kExitStatuses)
        os << ".TP\n.B " << status->code << "\n" << Roff(status->meaning) << "\n";
    os << ".PP\nNothing is written unless the whole command succeeds.\n";

    os << ".SH FILES\n.TP\n\\fI/usr/lib/speklor/Speklor.kdx\\fR\nthe effect module, as the package "
          "installs it\n";
    os << ".SH \"SEE ALSO\"\n\\fI/usr/share/doc/speklor/README.md\\fR\n";
}

} // namespace speklor::cli
