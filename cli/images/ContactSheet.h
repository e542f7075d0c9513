// Pictures a person can look at: alpha shown over a checkerboard, and many frames
// laid out on one sheet.
#pragma once

#include <vector>

#include "cli/images/AlphaAssociation.h"
#include "cli/images/ArgbImage.h"

namespace speklor::cli {

// The frame composited over a grey checkerboard (opaque result), its colour taken as
// `alpha` says (associated colour is already multiplied by alpha; anything else is
// straight), shrunk by a whole factor so that neither side exceeds `maxSide` (box
// filter); 0 keeps the size.
ArgbImage OverCheckerboard(const ArgbImage& frame, AlphaAssociation alpha, int maxSide = 0);

// The tiles in rows, `columns` per row (0 picks a near-square layout), with a thin
// gutter; tiles of different sizes take the largest cell.
ArgbImage LayOutSheet(const std::vector<ArgbImage>& tiles, int columns = 0);

} // namespace speklor::cli
