// The Render action: the controls at the render's time, the two images, and the
// window's pixels. Nothing is written until both images are fetched and checked, so
// a refused render leaves the output as the host handed it.
#include <cstring>
#include <optional>
#include <string_view>

#include "ofx/Actions.h"
#include "ofx/FrameGeometry.h"
#include "ofx/Instance.h"
#include "ofx/PropertyAccess.h"
#include "ofx/RenderPixels.h"
#include "render/FloatEnvironment.h"

namespace speklor::ofx {

namespace {

// An image fetched from a clip, released when it goes.
class FetchedImage {
  public:
    FetchedImage(const Suites& s, OfxImageClipHandle clip, OfxTime time) noexcept : suites_(s) {
        if (s.effect->clipGetImage(clip, time, nullptr, &handle_) != kOfxStatOK)
            handle_ = nullptr;
    }
    ~FetchedImage() {
        if (handle_ != nullptr)
            suites_.effect->clipReleaseImage(handle_);
    }
    FetchedImage(const FetchedImage&) = delete;
    FetchedImage& operator=(const FetchedImage&) = delete;

    OfxPropertySetHandle handle() const noexcept { return handle_; }

  private:
    const Suites& suites_;
    OfxPropertySetHandle handle_ = nullptr;
};

bool DepthOf(std::string_view name, PixelDepth& depth) noexcept {
    if (name == kOfxBitDepthByte)
        depth = PixelDepth::Byte;
    else if (name == kOfxBitDepthShort)
        depth = PixelDepth::Short;
    else if (name == kOfxBitDepthFloat)
        depth = PixelDepth::Float;
    else
        return false;
    return true;
}

// The image's pixels and depth; false for anything but RGBA at one of our depths with
// rows long enough for its bounds.
bool Describe(const Suites& s, OfxPropertySetHandle image, ImagePixels& pixels,
              PixelDepth& depth) noexcept {
    const PropertyAccess p(*s.property, image);
    if (p.getString(kOfxImageEffectPropComponents) != kOfxImageComponentRGBA)
        return false;
    if (!DepthOf(p.getString(kOfxImageEffectPropPixelDepth), depth))
        return false;
    int bounds[4] = {};
    if (!p.getInts(kOfxImagePropBounds, 4, bounds))
        return false;
    pixels.bounds = {bounds[0], bounds[1], bounds[2], bounds[3]};
    pixels.data = p.getPointer(kOfxImagePropData);
    pixels.rowBytes = p.getInt(kOfxImagePropRowBytes, 0);
    pixels.pixelBytes = PixelBytes(depth);
    if (IsEmpty(pixels.bounds))
        return true;
    const std::int64_t width = std::int64_t{pixels.bounds.x2} - pixels.bounds.x1;
    const std::int64_t rowBytes =
        pixels.rowBytes < 0 ? -std::int64_t{pixels.rowBytes} : pixels.rowBytes;
    return pixels.data != nullptr && rowBytes >= width * pixels.pixelBytes;
}

// The image's own region of definition, where it gives a non-empty one.
std::optional<OfxRectI> ImageRegionOfDefinition(const Suites& s,
                                                OfxPropertySetHandle image) noexcept {
    int r[4] = {};
    if (!PropertyAccess(*s.property, image).getInts(kOfxImagePropRegionOfDefinition, 4, r))
        return std::nullopt;
    const OfxRectI rect{r[0], r[1], r[2], r[3]};
    if (IsEmpty(rect))
        return std::nullopt;
    return rect;
}

// The frame: the source's region of definition in pixels at the render scale. A source
// image that gives its own gives it in those pixels already, rounded by the host: that
// is the frame, with no arithmetic of ours between. (One host at least gives the
// clip's in the scaled frame's pixels below full scale, where the clip's alone would
// shrink the frame once more.) Otherwise it is the clip's, from canonical coordinates.
bool FrameOf(const Suites& s, const Instance& instance, OfxPropertySetHandle sourceImage,
             OfxTime time, const OfxPointD& scale, OfxRectI& frame) noexcept {
    OfxRectD rod{};
    if (s.effect->clipGetRegionOfDefinition(instance.source, time, &rod) != kOfxStatOK)
        return false;
    if (const std::optional<OfxRectI> own = ImageRegionOfDefinition(s, sourceImage)) {
        frame = *own;
        return true;
    }
    double par = 1.0;
    OfxPropertySetHandle clip = nullptr;
    if (s.effect->clipGetPropertySet(instance.source, &clip) == kOfxStatOK && clip != nullptr)
        par = PropertyAccess(*s.property, clip).getDouble(kOfxImagePropPixelAspectRatio, 1.0);
    frame = PixelRect(rod, scale, par);
    return true;
}

// Whether the source's colour is premultiplied: as its image says, else as its clip
// does. Opaque and straight sources, and a host that says nothing, are not.
bool PremultipliedSource(const Suites& s, const Instance& instance,
                         OfxPropertySetHandle sourceImage) noexcept {
    std::string_view state =
        PropertyAccess(*s.property, sourceImage).getString(kOfxImageEffectPropPreMultiplication);
    if (state.empty()) {
        OfxPropertySetHandle clip = nullptr;
        if (s.effect->clipGetPropertySet(instance.source, &clip) == kOfxStatOK && clip != nullptr)
            state =
                PropertyAccess(*s.property, clip).getString(kOfxImageEffectPropPreMultiplication);
    }
    return state == kOfxImagePreMultiplied;
}

// What the host asks for: the time, the window to render, and the render scale.
struct RenderRequest {
    OfxTime time = 0.0;
    OfxRectI window{};
    OfxPointD scale{};
};

bool ReadRequest(const Suites& s, OfxPropertySetHandle inArgs, RenderRequest& request) noexcept {
    const PropertyAccess args(*s.property, inArgs);
    request.time = args.getDouble(kOfxPropTime, 0.0);
    int window[4] = {};
    if (!args.getInts(kOfxImageEffectPropRenderWindow, 4, window))
        return false;
    request.window = {window[0], window[1], window[2], window[3]};
    request.scale = {args.getDouble(kOfxImageEffectPropRenderScale, 1.0, 0),
                     args.getDouble(kOfxImageEffectPropRenderScale, 1.0, 1)};
    return true;
}

// Where the render writes: the window within the output's own pixels, and the part
// of it inside the frame, which the source must cover. Anything but OK is reported.
OfxStatus PlaceWindow(const Suites& s, OfxImageEffectHandle effect, const RenderRequest& request,
                      const OfxRectI& frame, const ImagePixels& in, const ImagePixels& out,
                      OfxRectI& window, OfxRectI& inside) noexcept {
    // The noise counts pixels over the whole frame, in the core's 32-bit sizes.
    if (!FitsImageView(static_cast<std::uint64_t>(std::int64_t{frame.x2} - frame.x1),
                       static_cast<std::uint64_t>(std::int64_t{frame.y2} - frame.y1))) {
        ReportError(s, effect, "speklor: the region of definition is too large to render");
        return kOfxStatErrImageFormat;
    }
    // Only the output's own pixels are written; of those, the frame's get noise and
    // the rest are transparent black, as everything outside a region of definition is.
    window = Intersection(request.window, out.bounds);
    inside = Intersection(window, frame);
    if (!Contains(in.bounds, inside)) {
        ReportError(s, effect, "speklor: the source image does not cover the window to render");
        return kOfxStatErrImageFormat;
    }
    return kOfxStatOK;
}

// The controls round on their way from the host's values, so they are formed in the
// render's floating-point state, not the host thread's.
NoiseControls ControlsInRenderState(const ParamValues& values) noexcept {
    const DefaultFloatEnvironment environment;
    return ControlsFrom(values);
}

// The bands of the window outside the frame: below, above, left and right of it.
void ClearAround(const ImagePixels& out, const OfxRectI& window, const OfxRectI& inside) noexcept {
    ClearPixels(out, {window.x1, window.y1, window.x2, inside.y1});
    ClearPixels(out, {window.x1, inside.y2, window.x2, window.y2});
    ClearPixels(out, {window.x1, inside.y1, inside.x1, inside.y2});
    ClearPixels(out, {inside.x2, inside.y1, window.x2, inside.y2});
}

} // namespace

OfxStatus Render(const Suites& s, OfxImageEffectHandle effect,
                 OfxPropertySetHandle inArgs) noexcept {
    const Instance* instance = InstanceOf(s, effect);
    if (instance == nullptr)
        return kOfxStatErrBadHandle;
    RenderRequest request;
    if (!ReadRequest(s, inArgs, request))
        return kOfxStatFailed;
    ParamValues values{};
    if (!ValuesAt(s, instance->params, request.time, values))
        return kOfxStatFailed;

    const FetchedImage output(s, instance->output, request.time);
    if (output.handle() == nullptr)
        return kOfxStatFailed;
    const FetchedImage source(s, instance->source, request.time);
    if (source.handle() == nullptr)
        return kOfxStatFailed;
    ImagePixels out{}, in{};
    PixelDepth outDepth{}, inDepth{};
    if (!Describe(s, output.handle(), out, outDepth) ||
        !Describe(s, source.handle(), in, inDepth) || outDepth != inDepth) {
        ReportError(s, effect,
                    "speklor: the images are not RGBA of one depth (8-bit, 16-bit or float)");
        return kOfxStatErrImageFormat;
    }
    OfxRectI frame{};
    if (!FrameOf(s, *instance, source.handle(), request.time, request.scale, frame))
        return kOfxStatFailed;
    OfxRectI window{}, inside{};
    if (const OfxStatus placed = PlaceWindow(s, effect, request, frame, in, out, window, inside);
        placed != kOfxStatOK)
        return placed;

    const NoiseControls controls = ControlsInRenderState(values);
    if (IsEmpty(inside)) {
        ClearPixels(out, window);
        return kOfxStatOK;
    }
    const ColourRule colour = PremultipliedSource(s, *instance, source.handle()) &&
                                      PremultipliedColourFrom(values) == kScaleWithAlpha
                                  ? ColourRule::ScaleWithAlpha
                                  : ColourRule::PassThrough;
    const OfxStatus status =
        RenderPixels(controls, inDepth, colour, in, out, frame, inside, *s.memory, effect);
    if (status != kOfxStatOK)
        return status;
    ClearAround(out, window, inside);
    return kOfxStatOK;
}

} // namespace speklor::ofx
