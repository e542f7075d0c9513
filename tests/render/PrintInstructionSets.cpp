// The table of instruction sets as text, for the scripts and test commands that need
// its facts: one row a line, in the table's order, as
//   name window-pixels cpu-feature...
// (the reference has no features). Whether this CPU runs a row is not printed: that
// is for the dispatcher to say, and for the tests to check.
#include <cstdio>

#include "render/InstructionSets.h"

int main() {
    for (const speklor::InstructionSetInfo* set : speklor::InstructionSets()) {
        std::printf("%s %d%s%s\n", set->name, set->windowPixels,
                    *set->cpuFeatures != '\0' ? " " : "", set->cpuFeatures);
    }
    return std::ferror(stdout) != 0 || std::fflush(stdout) != 0;
}
