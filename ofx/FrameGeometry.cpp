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

} // namespace

OfxRectI PixelRect(const OfxRectD& canonical, const OfxPointD& scale, double par) noexcept {
    const double sx = scale.x / (par > 0.0 ? par : 1.0);
    const double sy = scale.y;
    OfxRectI r{ToInt(std::floor(canonical.x1 * sx)), ToInt(std::floor(canonical.y1 * sy)),
               ToInt(std::ceil(canonical.x2 * sx)), ToInt(std::ceil(canonical.y2 * sy))};
    const bool nan = canonical.x1 != canonical.x1 || canonical.y1 != canonical.y1 ||
                     canonical.x2 != canonical.x2 || canonical.y2 != canonical.y2 || sx != sx ||
                     sy != sy;
    if (nan || IsEmpty(r))
        return {0, 0, 0, 0};
    return r;
}

} // namespace speklor::ofx
