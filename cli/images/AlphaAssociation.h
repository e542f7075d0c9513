// How a file's colour relates to its alpha.
#pragma once

namespace speklor::cli {

enum class AlphaAssociation {
    None,         // no alpha channel (an input), or a format with no such flag (an output)
    Unassociated, // straight colour
    Associated,   // premultiplied colour
    Either,       // an output format flagged with the input's (TIFF)
};

} // namespace speklor::cli
