// Animated GIF of a rendered sequence. GIF keeps only on/off transparency, which
// would hide the noise, so each frame is shown over the checkerboard instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/images/ArgbImage.h"

namespace speklor::cli {

// A GIF's frame delays are whole hundredths of a second, and browsers and ffmpeg play
// a delay below 2 as 10: 50 frames a second is the most any viewer shows as asked.
inline constexpr int kGifMostFramesPerSecond = 50;
inline constexpr int kGifDefaultFramesPerSecond = 24;
// GIF frames are scaled down to at most this many pixels a side unless asked
// otherwise: viewers prefer small frames, and every frame is held until the end.
inline constexpr int kGifDefaultMaxSide = 640;

// True when the installed OpenImageIO can write animated GIF files.
bool CanWriteAnimatedGif();

// Checks up front: throws CliError (usage) naming `path` and pointing at
// --contact-sheet when GIF cannot be written here.
void CheckAnimatedGif(const std::string& path);

// Throws CliError (usage), one line saying why, for a rate no viewer plays as asked.
void CheckGifFrameRate(int framesPerSecond);

// Each frame's delay in hundredths of a second: frame i ends at the hundredth nearest
// to (i + 1) / rate seconds, so the delays add up to the rate over the loop
// (24 a second: 4, 4, 5, 4, 4, 4, ...; 48 frames last 2.00 s) and each is within a
// hundredth of 100 / rate.
std::vector<int> GifFrameDelays(std::size_t frames, int framesPerSecond);

// Sets the delay of every frame of the GIF file in `bytes`, walking its blocks.
// False, with `bytes` unchanged, unless they are a whole GIF whose images number
// `delays.size()`, each with its Graphic Control Extension before it.
bool SetGifFrameDelays(std::vector<std::uint8_t>& bytes, const std::vector<int>& delays);

// Writes `frames` (already opaque, all the same size) to `writePath`, looping forever
// at `framesPerSecond` (checked by CheckGifFrameRate). Throws CliError naming `finalPath`.
void WriteAnimatedGif(const std::string& finalPath, const std::string& writePath,
                      const std::vector<ArgbImage>& frames, int framesPerSecond);

} // namespace speklor::cli
