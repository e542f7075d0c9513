/*
 * Picks the one name a mistyped word most likely meant, or none. A single dash and letter is
 * settled on its own, by the long options that start with that letter. Any other word is measured
 * against the names of its own kind by edit distance, with the leading dashes taken off both
 * sides. A name within the allowed distance wins over one that the word merely begins.
 */
#include "cli/program/Suggestion.h"

#include <algorithm>
#include <cstddef>

namespace speklor::cli {
namespace {

std::string_view WithoutDashes(std::string_view name) {
    while (!name.empty() && name.front() == '-')
        name.remove_prefix(1);
    return name;
}

// Edits (insert, delete, replace, or swap two neighbours) from `a` to `b`.
std::size_t Distance(std::string_view a, std::string_view b) {
    const std::size_t columns = b.size() + 1;
    // Entry (i, j) is the cost of turning the first i characters of `a` into the first j of `b`;
    // row 0 and column 0 stand for the empty beginnings.
    std::vector<std::size_t> d((a.size() + 1) * columns);
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& {
        return d[i * columns + j];
    };
    for (std::size_t i = 0; i <= a.size(); ++i)
        at(i, 0) = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        at(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            // A swap builds on the entry two rows and two columns back. For "ab" and "ba" the
            // plain edits give 2 at (2, 2); at(0, 0) + 1 lowers it to 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(a.size(), b.size());
}

bool IsLong(std::string_view name) {
    return name.size() > 2 && name.substr(0, 2) == "--";
}
bool IsShort(std::string_view name) {
    return name.size() == 2 && name[0] == '-' && name[1] != '-';
}

} // namespace

std::optional<std::string> ClosestName(std::string_view typed,
                                       const std::vector<std::string>& names) {
    // Command names are compared with command names, options with options.
    const bool option = !typed.empty() && typed.front() == '-';
    std::vector<const std::string*> candidates;
    if (IsShort(typed)) {
        for (const std::string& name : names) {
            if (IsLong(name) && name[2] == typed[1])
                candidates.push_back(&name);
        }
        // Two long options with the same first letter leave nothing to choose by, so neither is
        // offered.
        if (candidates.size() == 1)
            return *candidates.front();
        return std::nullopt;
    }
    for (const std::string& name : names) {
        if ((!name.empty() && name.front() == '-') == option && !IsShort(name))
            candidates.push_back(&name);
    }
    const std::string_view word = WithoutDashes(typed);
    // An empty word would count as the beginning of every candidate.
    if (word.empty())
        return std::nullopt;
    // Dashes do not count towards the length: "--nois" has four letters, so one edit is allowed,
    // which reaches "--noise".
    const std::size_t allowed = word.size() < 5 ? 1 : 2;
    const std::string* best = nullptr;
    // One past the limit, so the strict comparison below turns down names too far off and keeps
    // the first of several equally close ones.
    std::size_t bestDistance = allowed + 1;
    std::size_t beginning = 0;
    const std::string* begun = nullptr;
    for (const std::string* name : candidates) {
        const std::string_view candidate = WithoutDashes(*name);
        const std::size_t distance = Distance(word, candidate);
        if (distance < bestDistance) {
            best = name;
            bestDistance = distance;
        }
        // For "--thr", "--threads" is four edits away and too far, but it can still be offered
        // here if no other candidate begins with "thr".
        if (candidate.size() > word.size() && candidate.substr(0, word.size()) == word) {
            ++beginning;
            begun = name;
        }
    }
    if (best != nullptr)
        return *best;
    if (beginning == 1)
        return *begun;
    return std::nullopt;
}

} // namespace speklor::cli
