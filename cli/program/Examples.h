// The example command lines, shown by --help and, line for line, in the Examples of
// docs/command-line.md (a test compares the two, runs each line, and holds the front
// page's few to this list). Each one
// adds visible noise, and those that write several frames animate it.
#pragma once

#include <string_view>

namespace speklor::cli {

inline constexpr std::string_view kExamples[] = {
    "speklor render in.png out.png --noise uniform-random --amount 50 --angle 45",
    "speklor render plate.#.exr out.#.exr --noise \"squared animation\" --amount 30 "
    "--original-alpha edges --angle 0:360 --cycle 1",
    "speklor render plate.#.tif out.#.tif --noise uniform-animation --amount 40 "
    "--angle 0:360 --cycle 1",
    "speklor render still.png loop.gif --frames 1-48 --noise uniform-animation --amount 60 "
    "--angle 0:360 --cycle 1",
    "speklor render still.png grain.%04d.png --frames 1-24x2 --contact-sheet sheet.png "
    "--amount 50 --angle 0:720",
    "speklor info",
    "speklor demo",
    "speklor --version",
};

} // namespace speklor::cli
