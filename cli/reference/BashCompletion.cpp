// A bash completion function for speklor, from the parser's own commands and options:
// commands first, then each command's options, the module's choices after a choice
// option, file names where a value or an argument is a file.
#include <CLI/CLI.hpp>

#include <string>

#include "cli/reference/Reference.h"

namespace speklor::cli {
namespace {

// A word for `compgen -W`, single-quoted as the shell reads it.
std::string Quoted(std::string_view word) {
    std::string out = "'";
    for (const char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Words(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& w : words)
        joined += (joined.empty() ? "" : " ") + w;
    return Quoted(joined);
}

std::vector<std::string> OptionNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_group().empty() || option->get_positional())
            continue;
        for (const std::string& l : option->get_lnames())
            names.push_back("--" + l);
        for (const std::string& s : option->get_snames())
            names.push_back("-" + s);
    }
    return names;
}

std::string Alternatives(const CLI::Option* option) {
    std::string pattern;
    for (const std::string& l : option->get_lnames())
        pattern += (pattern.empty() ? "" : "|") + ("--" + l);
    for (const std::string& s : option->get_snames())
        pattern += (pattern.empty() ? "" : "|") + ("-" + s);
    return pattern;
}

// What follows an option that takes a value, or an argument: a file, a folder, one
// of the module's choices, or something to type (nothing offered).
std::string ValueCompletion(const CLI::Option* option, const ReferenceTexts& texts) {
    for (const OptionChoices& choices : texts.choices) {
        for (const std::string& l : option->get_lnames()) {
            if ("--" + l == choices.option)
                return "COMPREPLY=($(compgen -W " + Words(choices.spellings) + " -- \"$cur\"))";
        }
    }
    const std::string type = option->get_type_name();
    if (type == "FILE")
        return "_filedir";
    if (type == "DIR")
        return "_filedir -d";
    return ":";
}

} // namespace

void WriteBashCompletion(std::ostream& os, CLI::App& app, const ReferenceTexts& texts) {
    const std::vector<CLI::App*> commands = app.get_subcommands([](CLI::App*) { return true; });
    std::vector<std::string> top;
    std::string commandPattern;
    for (CLI::App* sub : commands) {
        top.push_back(sub->get_name());
        commandPattern += (commandPattern.empty() ? "" : "|") + sub->get_name();
    }
    for (const std::string& name : OptionNames(app))
        top.push_back(name);

    os << "# bash completion for speklor, written by speklor --reference bash-completion.\n"
       << "_speklor() {\n"
       << "    local cur prev words cword\n"
       << "    _init_completion || return\n"
       << "    local command='' i\n"
       << "    for ((i = 1; i < cword; i++)); do\n"
       << "        case ${words[i]} in\n"
       << "        " << commandPattern << ") command=${words[i]}; break ;;\n"
       << "        esac\n"
       << "    done\n"
       << "    case $command in\n"
       << "    '')\n"
       << "        COMPREPLY=($(compgen -W " << Words(top) << " -- \"$cur\"))\n"
       << "        ;;\n";
    for (CLI::App* sub : commands) {
        os << "    " << sub->get_name() << ")\n"
           << "        case $prev in\n";
        const CLI::Option* argument = nullptr;
        for (const CLI::Option* option : sub->get_options()) {
            if (option->get_group().empty())
                continue;
            if (option->get_positional()) {
                if (!argument)
                    argument = option;
                continue;
            }
            if (option->get_expected_max() == 0)
                continue; // a flag takes no value
            os << "        " << Alternatives(option) << ") " << ValueCompletion(option, texts)
               << "; return ;;\n";
        }
        os << "        esac\n"
           << "        if [[ $cur == -* ]]; then\n"
           << "            COMPREPLY=($(compgen -W " << Words(OptionNames(*sub))
           << " -- \"$cur\"))\n";
        if (argument)
            os << "        else\n            " << ValueCompletion(argument, texts) << "\n";
        os << "        fi\n"
           << "        ;;\n";
    }
    os << "    esac\n"
       << "} &&\n"
       << "    complete -F _speklor speklor\n";
}

} // namespace speklor::cli
