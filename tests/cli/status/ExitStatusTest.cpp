// The README's table of exit statuses is the program's own, row for row: the help
// prints the same table, so the two cannot say different things.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/status/ExitStatus.h"

namespace speklor::cli {
namespace {

// The rows "| code | meaning |" of the README's table headed "| status | meaning |".
std::vector<std::pair<int, std::string>> ReadmeRows() {
    std::ifstream readme(SPEKLOR_README);
    std::vector<std::pair<int, std::string>> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(readme, line)) {
        const std::size_t bar = line.find('|');
        if (!inTable) {
            inTable = bar != std::string::npos && line.substr(bar) == "| status | meaning |";
            continue;
        }
        if (bar == std::string::npos)
            break;
        const std::string row = line.substr(bar);
        if (row.rfind("|---", 0) == 0)
            continue;
        const std::size_t second = row.find(" | ");
        if (row.size() < 4 || second == std::string::npos || row.substr(row.size() - 2) != " |")
            break;
        rows.emplace_back(std::stoi(row.substr(2, second - 2)),
                          row.substr(second + 3, row.size() - second - 5));
    }
    return rows;
}

TEST(ExitStatus, ReadmeListsTheProgramsStatuses) {
    std::vector<std::pair<int, std::string>> program;
    for (const ExitStatus* status : kExitStatuses)
        program.emplace_back(status->code, std::string(status->meaning));
    EXPECT_EQ(ReadmeRows(), program);
}

} // namespace
} // namespace speklor::cli
