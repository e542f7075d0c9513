// "did you mean": the name a mistyped command or option most likely stands for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace speklor::cli {

// Among `names` ("render", "--noise", "-q"), the one `typed` is closest to, when it
// is close enough to be a slip: within one edit for a short name, two for a longer
// one (a swap of neighbours counts as one), or the only name `typed` begins. A single
// dash and letter ("-v") stands for the only long option beginning with that letter.
std::optional<std::string> ClosestName(std::string_view typed,
                                       const std::vector<std::string>& names);

} // namespace speklor::cli
