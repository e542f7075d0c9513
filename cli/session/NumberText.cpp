/*
 * Formats a double through a fresh stream; 1234567 becomes "1.23457e+06".
 */
#include "cli/session/NumberText.h"

#include <sstream>

namespace speklor::cli {

std::string NumberText(double value) {
    std::ostringstream s;
    s << value;
    return s.str();
}

} // namespace speklor::cli
