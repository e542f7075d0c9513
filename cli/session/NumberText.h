// How the program writes a number for people, in messages and in speklor info: the
// stream's default form (six significant digits, no trailing zeros), so 100 is "100"
// and 0.5 is "0.5".
#pragma once

#include <string>

namespace speklor::cli {

std::string NumberText(double value);

} // namespace speklor::cli
