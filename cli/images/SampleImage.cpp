/*
 * Draws a picture from arithmetic alone, reading no input. For each pixel MakeSampleImage takes
 * distance and angle from the centre, gets a colour from Hue, and uses SmoothStep both to pale
 * that colour and to shape the alpha; ToByte then packs the floats into bytes, alpha first.
 */
#include "cli/images/SampleImage.h"

#include <algorithm>
#include <cmath>

namespace speklor::cli {
namespace {

// The edges must differ, as their difference is the divisor. Halfway between them t is 0.5 and the
// result 0.25 * 2 = 0.5.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Hue in turns to a fully saturated colour.
void Hue(float h, float& r, float& g, float& b) {
    // Taking off the floor wraps negative turns, which atan2 gives for half the circle: -0.25
    // becomes 0.75, six is 4.5, and the colour is (0.5, 0, 1).
    const float six = (h - std::floor(h)) * 6.0f;
    r = std::clamp(std::fabs(six - 3.0f) - 1.0f, 0.0f, 1.0f);
    g = std::clamp(2.0f - std::fabs(six - 2.0f), 0.0f, 1.0f);
    b = std::clamp(2.0f - std::fabs(six - 4.0f), 0.0f, 1.0f);
}

} // namespace

ArgbImage MakeSampleImage(int width, int height) {
    ArgbImage image(width, height);
    const float cx = 0.5f * static_cast<float>(width);
    const float cy = 0.5f * static_cast<float>(height);
    const float radius = 0.5f * static_cast<float>(std::min(width, height));
    constexpr float kPi = 3.14159265f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / radius;
            const float dy = (static_cast<float>(y) + 0.5f - cy) / radius;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float angle = std::atan2(dy, dx) / (2.0f * kPi);
            float r, g, b;
            Hue(angle + 0.25f * d, r, g, b);
            // Towards the centre the colours go paler.
            const float pale = 0.6f * (1.0f - SmoothStep(0.0f, 0.55f, d));
            r += (1.0f - r) * pale;
            g += (1.0f - g) * pale;
            b += (1.0f - b) * pale;
            // Opaque disc fading out over a wide soft edge, then a faint ring.
            const float disc = 1.0f - SmoothStep(0.45f, 0.75f, d);
            // The ring peaks at alpha 0.45 where d is 0.87 and is gone 0.06 to either side; the
            // disc ends at 0.75, so a transparent gap lies between.
            const float ring = 0.45f * (1.0f - SmoothStep(0.0f, 0.06f, std::fabs(d - 0.87f)));
            const float alpha = std::max(disc, ring);
            std::uint8_t* p = image.pixel(x, y);
            p[0] = ToByte(alpha);
            p[1] = ToByte(r);
            p[2] = ToByte(g);
            p[3] = ToByte(b);
        }
    }
    return image;
}

} // namespace speklor::cli
