// Render farms compare, cache and de-duplicate frames by checksum, so a frame must be
// the same bytes whenever and wherever it is written. The image library stamps TIFF and
// OpenEXR files with the time of writing unless told otherwise; nothing else it writes
// for our frames (PNG, TIFF, OpenEXR, Targa) depends on the time or the machine.
#pragma once

#include <OpenImageIO/imageio.h>

namespace speklor::cli {

// Takes out of `spec`, before the file is opened, whatever would differ between two
// writes of the same pixels.
void DropVaryingMetadata(OIIO::ImageSpec& spec);

} // namespace speklor::cli
