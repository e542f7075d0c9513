#include "cli/images/ContactSheet.h"

#include <algorithm>
#include <cmath>

namespace speklor::cli {
namespace {

constexpr int kCheckerSize = 8;
constexpr int kGutter = 4;
constexpr std::uint8_t kLight = 204, kDark = 153, kGutterGrey = 48;

// One colour channel over the background `bg`, rounded to the nearest: straight colour
// is c·a + bg·(1 − a), associated colour already holds its c·a, so c + bg·(1 − a).
// Associated colour above its alpha (which a render that lowers alpha leaves) is
// brighter than white over a light square: it shows as white.
unsigned Over(unsigned colour, unsigned alpha, unsigned bg, bool associated) {
    const unsigned covered = associated ? colour * 255 : colour * alpha;
    return std::min((covered + bg * (255 - alpha) + 127) / 255, 255u);
}

} // namespace

ArgbImage OverCheckerboard(const ArgbImage& frame, AlphaAssociation alpha, int maxSide) {
    const bool associated = alpha == AlphaAssociation::Associated;
    int factor = 1;
    if (maxSide > 0) {
        while ((frame.width + factor - 1) / factor > maxSide ||
               (frame.height + factor - 1) / factor > maxSide) {
            ++factor;
        }
    }
    const int w = (frame.width + factor - 1) / factor;
    const int h = (frame.height + factor - 1) / factor;
    ArgbImage out(w, h);
    for (int ty = 0; ty < h; ++ty) {
        for (int tx = 0; tx < w; ++tx) {
            unsigned sum[3] = {0, 0, 0};
            unsigned n = 0;
            for (int y = ty * factor; y < std::min(frame.height, (ty + 1) * factor); ++y) {
                for (int x = tx * factor; x < std::min(frame.width, (tx + 1) * factor); ++x) {
                    const std::uint8_t* p = frame.pixel(x, y);
                    // The checker belongs to the tile, so it stays crisp when shrunk.
                    const unsigned bg =
                        ((tx / kCheckerSize + ty / kCheckerSize) % 2) ? kDark : kLight;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += Over(p[c + 1], p[0], bg, associated);
                    ++n;
                }
            }
            std::uint8_t* q = out.pixel(tx, ty);
            q[0] = 255;
            for (int c = 0; c < 3; ++c)
                q[c + 1] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

ArgbImage LayOutSheet(const std::vector<ArgbImage>& tiles, int columns) {
    if (tiles.empty())
        return {};
    const int count = static_cast<int>(tiles.size());
    if (columns <= 0)
        columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    columns = std::min(columns, count);
    const int rows = (count + columns - 1) / columns;
    int cellW = 0, cellH = 0;
    for (const ArgbImage& t : tiles) {
        cellW = std::max(cellW, t.width);
        cellH = std::max(cellH, t.height);
    }
    ArgbImage sheet(kGutter + columns * (cellW + kGutter), kGutter + rows * (cellH + kGutter));
    for (std::size_t i = 0; i < sheet.pixels.size(); i += 4) {
        sheet.pixels[i] = 255;
        sheet.pixels[i + 1] = sheet.pixels[i + 2] = sheet.pixels[i + 3] = kGutterGrey;
    }
    for (int i = 0; i < count; ++i) {
        const ArgbImage& t = tiles[static_cast<std::size_t>(i)];
        const int ox = kGutter + (i % columns) * (cellW + kGutter);
        const int oy = kGutter + (i / columns) * (cellH + kGutter);
        for (int y = 0; y < t.height; ++y) {
            std::copy_n(t.pixel(0, y), static_cast<std::size_t>(t.width) * 4,
                        sheet.pixel(ox, oy + y));
        }
    }
    return sheet;
}

} // namespace speklor::cli
