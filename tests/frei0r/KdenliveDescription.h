// The Kdenlive description read as Kdenlive reads it: each <parameter>'s attributes
// and, for lists, the choices it shows.
#pragma once

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace speklor::test {

struct Parameter {
    std::map<std::string, std::string> attributes;
    std::string display; // <paramlistdisplay>, for lists
    std::string label;   // <name>: what the panel shows
};

// A file that cannot be opened gives an empty string.
inline std::string ReadText(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Takes only double-quoted values and leaves XML entities as written; a repeated name keeps its
// last value.
inline std::map<std::string, std::string> Attributes(const std::string& text) {
    std::map<std::string, std::string> attributes;
    const std::regex attribute(R"re(([A-Za-z_]+)="([^"]*)")re");
    for (std::sregex_iterator it(text.begin(), text.end(), attribute), end; it != end; ++it) {
        attributes[(*it)[1]] = (*it)[2];
    }
    return attributes;
}

// Keeps the order of the document, which callers rely on when they index the result.
inline std::vector<Parameter> Parameters(const std::string& xml) {
    std::vector<Parameter> parameters;
    // The \s after the tag name rules out longer names that start the same, and the lazy body
    // stops at the first closing tag.
    const std::regex element(R"(<parameter\s([^>]*)>([\s\S]*?)</parameter>)");
    const std::regex display(R"(<paramlistdisplay>([^<]*)</paramlistdisplay>)");
    const std::regex label(R"(<name>([^<]*)</name>)");
    for (std::sregex_iterator it(xml.begin(), xml.end(), element), end; it != end; ++it) {
        Parameter p{Attributes((*it)[1]), {}, {}};
        // The match results hold iterators into the searched string, so the body needs a named
        // copy that outlives them.
        const std::string body = (*it)[2];
        std::smatch shown;
        if (std::regex_search(body, shown, display))
            p.display = shown[1];
        if (std::regex_search(body, shown, label))
            p.label = shown[1];
        parameters.push_back(std::move(p));
    }
    return parameters;
}

// Empty parts in the middle are kept but a trailing one is not: "a;;b;" gives "a", "" and "b", and
// empty text gives no parts.
inline std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

} // namespace speklor::test
