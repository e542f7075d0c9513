#include "cli/images/ReproducibleMetadata.h"

namespace speklor::cli {

void DropVaryingMetadata(OIIO::ImageSpec& spec) {
    // Without a DateTime the TIFF and OpenEXR writers put in the current time; an empty
    // one they leave out (OpenEXR keeps an empty capDate), and no other writer adds one.
    spec.attribute("DateTime", "");
}

} // namespace speklor::cli
