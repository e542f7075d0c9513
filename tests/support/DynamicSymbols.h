// The defined dynamic symbols of a built binary, as the toolchain's nm lists them: the
// check that a plug-in exports its entry points and nothing else.
#pragma once

#ifndef _WIN32
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

namespace speklor::test {

struct SymbolListing {
    int status = -1;    // nm's exit status; -1 when it could not be started
    std::string output; // what nm printed, for failure messages
    std::set<std::string> names;
};

#ifdef SPEKLOR_NM
inline SymbolListing DefinedDynamicSymbols(const std::filesystem::path& binary) {
    SymbolListing listing;
    const std::string command = "'" SPEKLOR_NM "' -D --defined-only '" + binary.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return listing;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        listing.output += buffer;
    listing.status = pclose(pipe);

    // Lines are "address type name"; every defined dynamic symbol counts.
    std::istringstream lines(listing.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name)
            listing.names.insert(name);
    }
    return listing;
}
#endif

} // namespace speklor::test
#endif
