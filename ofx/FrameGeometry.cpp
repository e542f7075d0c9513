#include "ofx/FrameGeometry.h"

#include <cmath>

namespace speklor::ofx {

namespace {

int ToInt(double v) noexcept {
    if (!(v > -2147483648.0))
        return v != v ? 0 : INT32_MIN;
    if (!(v < 2147483647.0))
        return INT32_MAX;
    return static_cast<int>(v);
}

// A host's canonical rectangle is its pixels times the pixel aspect ratio (over the
// scale), and taking them back lands a few ulps off the whole pixel: 340 pixels at
// 64/45 are 483.5555555555556 canonical and come back as 340.00000000000006. Such a
// value is that pixel, not the next one out: within 2^-40 of its size (thousands of
// ulps, and at most 1/512 of a pixel anywhere in the int range).
double WholeIfNear(double v) noexcept {
    const double whole = std::round(v);
    return std::fabs(v - whole) <= 0x1p-40 * std::fmax(1.0, std::fabs(v)) ? whole : v;
}

} // namespace

OfxRectI PixelRect(const OfxRectD& canonical, const OfxPointD& scale, double par) noexcept {
    const double sx = scale.x / (par > 0.0 ? par : 1.0);
    const double sy = scale.y;
    OfxRectI r{ToInt(std::floor(WholeIfNear(canonical.x1 * sx))),
               ToInt(std::floor(WholeIfNear(canonical.y1 * sy))),
               ToInt(std::ceil(WholeIfNear(canonical.x2 * sx))),
               ToInt(std::ceil(WholeIfNear(canonical.y2 * sy)))};
    const bool nan = canonical.x1 != canonical.x1 || canonical.y1 != canonical.y1 ||
                     canonical.x2 != canonical.x2 || canonical.y2 != canonical.y2 || sx != sx ||
                     sy != sy;
    if (nan || IsEmpty(r))
        return {0, 0, 0, 0};
    return r;
}

} // namespace speklor::ofx
