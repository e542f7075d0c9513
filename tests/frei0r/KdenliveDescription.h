// The Kdenlive description read as Kdenlive reads it: the effect's description, each
// <parameter>'s attributes, label and comment and, for lists, the choices it shows.
#pragma once

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace speklor::test {

// One parameter element of the description. A string stays empty when its child element is absent,
// so a missing label and an empty one look alike.
struct Parameter {
    std::map<std::string, std::string> attributes;
    std::string display; // <paramlistdisplay>, for lists
    std::string label;   // <name>: what the panel shows
    std::string comment; // <comment>: the parameter's help
};

// A path that cannot be opened gives an empty string, not an error.
inline std::string ReadText(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Takes only double-quoted values under names of letters and underscores. A name that appears
// twice keeps its last value, and entities such as &amp; stay as written.
inline std::map<std::string, std::string> Attributes(const std::string& text) {
    std::map<std::string, std::string> attributes;
    const std::regex attribute(R"re(([A-Za-z_]+)="([^"]*)")re");
    for (std::sregex_iterator it(text.begin(), text.end(), attribute), end; it != end; ++it) {
        attributes[(*it)[1]] = (*it)[2];
    }
    return attributes;
}

inline std::vector<Parameter> Parameters(const std::string& xml) {
    std::vector<Parameter> parameters;
    // The lazy body stops at the nearest closing tag, so each match holds one parameter, and
    // [\s\S] lets it run over line breaks, which a dot would not match.
    const std::regex element(R"(<parameter\s([^>]*)>([\s\S]*?)</parameter>)");
    const std::regex display(R"(<paramlistdisplay>([^<]*)</paramlistdisplay>)");
    const std::regex label(R"(<name>([^<]*)</name>)");
    const std::regex comment(R"(<comment>([^<]*)</comment>)");
    for (std::sregex_iterator it(xml.begin(), xml.end(), element), end; it != end; ++it) {
        Parameter p{Attributes((*it)[1]), {}, {}, {}};
        // The match results point into the searched string, so the body needs a named copy that
        // outlives them.
        const std::string body = (*it)[2];
        std::smatch shown;
        if (std::regex_search(body, shown, display))
            p.display = shown[1];
        if (std::regex_search(body, shown, label))
            p.label = shown[1];
        if (std::regex_search(body, shown, comment))
            p.comment = shown[1];
        parameters.push_back(std::move(p));
    }
    return parameters;
}

// The effect's own <description>, outside every <parameter>.
inline std::string Description(const std::string& xml) {
    const std::regex description(R"(<description>([^<]*)</description>)");
    std::smatch found;
    return std::regex_search(xml, found, description) ? std::string(found[1]) : std::string();
}

// Empty parts in the middle are kept but a trailing separator adds none: "a;;b" gives three parts,
// "a;" gives one and empty text gives none.
inline std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

} // namespace speklor::test
