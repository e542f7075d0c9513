/*
 * Drives a plug-in through its actions and answers the suite calls it makes in return. Suites are
 * tables of plain functions and captureless lambdas that turn opaque handles back into the objects
 * they point at; actions go out through action() to the plug-in's mainEntry. Descriptions move by
 * copying: describeInContext starts an effect from the descriptor's properties, the plug-in
 * defines clips and parameters on it, and createInstance clones the result. load must come first
 * because it sets plugin_, and clips are connected only once an instance exists. During a render,
 * image fetches reach getImage on the rendering thread, while counters, messages and the tile
 * queue are atomic or locked because several threads may render.
 */
#include "ofxhost/TestHost.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "ofx/api/Memory.h"
#include "ofx/api/Message.h"
#include "ofx/api/MultiThread.h"

namespace speklor::ofxhost {

using namespace ofx;

namespace {

// The window the calling thread renders, for images cropped to it.
thread_local OfxRectI tWindow{};
// Set by multiThread at the start of each thread it spawns, so a thread started any other way
// reads false here and 0 for the index.
thread_local bool tSpawned = false;
thread_local unsigned tIndex = 0;

// A handle is the address of the object itself. The cast checks nothing, so callers test for null
// first and must pass the handle kind that matches.
Effect* E(OfxImageEffectHandle h) {
    return reinterpret_cast<Effect*>(h);
}
Clip* C(OfxImageClipHandle h) {
    return reinterpret_cast<Clip*>(h);
}
ParamSet* PS(OfxParamSetHandle h) {
    return reinterpret_cast<ParamSet*>(h);
}
Param* PA(OfxParamHandle h) {
    return reinterpret_cast<Param*>(h);
}

// What every suite's GetPropertySet answers: the set of the object behind a handle.
template <typename Object, typename Handle>
OfxStatus PropertiesOf(Handle h, OfxPropertySetHandle* props) {
    if (h == nullptr || props == nullptr)
        return kOfxStatErrBadHandle;
    *props = reinterpret_cast<Object*>(h)->props.handle();
    return kOfxStatOK;
}

// What GetHandle answers for a clip or a parameter: the object named `name` in `objects`
// and, when asked, its property set.
template <typename Handle, typename Objects>
OfxStatus HandleByName(const Objects& objects, const char* name, Handle* handle,
                       OfxPropertySetHandle* props) {
    if (name == nullptr || handle == nullptr)
        return kOfxStatErrBadHandle;
    // The maps compare with std::less<>, so a string_view is looked up without building a
    // std::string.
    const auto it = objects.find(std::string_view(name));
    if (it == objects.end())
        return kOfxStatErrUnknown;
    *handle = reinterpret_cast<Handle>(it->second.get());
    if (props)
        *props = it->second->props.handle();
    return kOfxStatOK;
}

// Decides two things that must agree: GetValue writes these types through an int pointer, and
// Param::at holds their value between keyframes instead of blending it.
bool IsIntegral(const std::string& type) {
    return type == kOfxParamTypeInteger || type == kOfxParamTypeBoolean ||
           type == kOfxParamTypeChoice;
}

// Replaces everything `to` held, owner included, so properties particular to the new effect must
// be set after this call. The owner is null on both sides for effects, so no pointer back to the
// source remains.
void CopyProps(const PropertySet& from, PropertySet& to) {
    to = from;
}

OfxStatus ClipDefine(OfxImageEffectHandle h, const char* name, OfxPropertySetHandle* props) {
    if (h == nullptr || name == nullptr)
        return kOfxStatErrBadHandle;
    Effect* e = E(h);
    // operator[] adds an empty pointer for a new name, so a filled slot means that the name is
    // already defined.
    auto& slot = e->clips[name];
    if (slot)
        return kOfxStatErrExists;
    slot = std::make_unique<Clip>();
    // clipGetImage receives nothing but the clip handle and reaches the host through this pointer.
    slot->host = e->host;
    slot->name = name;
    slot->props.setString(kOfxPropName, 0, name);
    // The handle points into the heap-allocated Clip, so it stays valid as more clips are added to
    // the map.
    if (props)
        *props = slot->props.handle();
    return kOfxStatOK;
}

OfxStatus ClipGetHandle(OfxImageEffectHandle h, const char* name, OfxImageClipHandle* clip,
                        OfxPropertySetHandle* props) {
    // HandleByName tests the other pointers, but the effect is dereferenced here to reach its
    // clips, so it has to be tested first.
    if (h == nullptr)
        return kOfxStatErrBadHandle;
    return HandleByName(E(h)->clips, name, clip, props);
}

// Entries are matched to the suite's members by position, so their order must follow the struct's
// declaration.
const OfxImageEffectSuiteV1 kImageEffectSuite{
    PropertiesOf<Effect, OfxImageEffectHandle>,
    [](OfxImageEffectHandle h, OfxParamSetHandle* params) {
        if (h == nullptr || params == nullptr)
            return kOfxStatErrBadHandle;
        *params = reinterpret_cast<OfxParamSetHandle>(&E(h)->params);
        return kOfxStatOK;
    },
    ClipDefine,
    ClipGetHandle,
    PropertiesOf<Clip, OfxImageClipHandle>,
    [](OfxImageClipHandle clip, OfxTime, const OfxRectD*, OfxPropertySetHandle* image) {
        if (clip == nullptr || image == nullptr)
            return kOfxStatErrBadHandle;
        // Written by getImage only when it succeeds; on a failure the plug-in gets a null image
        // along with the status. The requested time and region are ignored, since a clip has one
        // image at all times.
        PropertySet* set = nullptr;
        const OfxStatus status = C(clip)->host->getImage(*C(clip), set);
        *image = status == kOfxStatOK ? set->handle() : nullptr;
        return status;
    },
    [](OfxPropertySetHandle image) {
        if (image == nullptr)
            return kOfxStatErrBadHandle;
        // getImage made the host the owner of the set, which is how the release finds its way back
        // without an effect handle. Only a set from clipGetImage may be passed, as an effect's or
        // clip's own set has a null owner.
        auto* set = PropertySet::From(image);
        return static_cast<TestHost*>(set->owner())->releaseImage(set);
    },
    [](OfxImageClipHandle clip, OfxTime, OfxRectD* bounds) {
        if (clip == nullptr || bounds == nullptr)
            return kOfxStatErrBadHandle;
        *bounds = C(clip)->rod;
        return kOfxStatOK;
    },
    [](OfxImageEffectHandle) { return 0; },
    [](OfxImageEffectHandle, std::size_t, OfxImageMemoryHandle*) { return kOfxStatErrUnsupported; },
    [](OfxImageMemoryHandle) { return kOfxStatErrUnsupported; },
    [](OfxImageMemoryHandle, void**) { return kOfxStatErrUnsupported; },
    [](OfxImageMemoryHandle) { return kOfxStatErrUnsupported; },
};

// Takes one pointer from the variadic arguments, whose type must match the parameter: int* for
// integers, booleans and choices, double* for doubles. The value is computed as a double in either
// case, so a choice keyed at 2.0 is written as the int 2.
OfxStatus GetValue(Param* p, OfxTime time, va_list args) {
    if (p == nullptr)
        return kOfxStatErrBadHandle;
    const double v = p->at(time);
    if (IsIntegral(p->type)) {
        *va_arg(args, int*) = static_cast<int>(v);
    } else if (p->type == kOfxParamTypeDouble) {
        *va_arg(args, double*) = v;
    } else {
        // Returns before any argument is read, so the caller's variable keeps its value.
        return kOfxStatErrUnsupported;
    }
    return kOfxStatOK;
}

OfxStatus ParamGetValue(OfxParamHandle h, ...) {
    va_list args;
    va_start(args, h);
    const OfxStatus status = GetValue(PA(h), 0.0, args);
    // va_end must run in the function that called va_start, so the status is kept until after it.
    va_end(args);
    return status;
}

OfxStatus ParamGetValueAtTime(OfxParamHandle h, OfxTime time, ...) {
    va_list args;
    va_start(args, time);
    const OfxStatus status = GetValue(PA(h), time, args);
    va_end(args);
    return status;
}

// The suite's variadic entries differ in their fixed parameters, and a function pointer must match
// them exactly; hence one stub for each signature, with UnsupportedAtTime filling two entries.
OfxStatus Unsupported(OfxParamHandle, ...) {
    return kOfxStatErrUnsupported;
}
OfxStatus UnsupportedAtTime(OfxParamHandle, OfxTime, ...) {
    return kOfxStatErrUnsupported;
}
OfxStatus UnsupportedIntegral(OfxParamHandle, OfxTime, OfxTime, ...) {
    return kOfxStatErrUnsupported;
}

const OfxParameterSuiteV1 kParameterSuite{
    [](OfxParamSetHandle set, const char* type, const char* name, OfxPropertySetHandle* props) {
        if (set == nullptr || type == nullptr || name == nullptr)
            return kOfxStatErrBadHandle;
        // As in ClipDefine, an empty slot is a new name and a filled one a duplicate.
        auto& slot = PS(set)->params[name];
        if (slot)
            return kOfxStatErrExists;
        slot = std::make_unique<Param>();
        // This string later selects the pointer type in GetValue and the interpolation in
        // Param::at.
        slot->type = type;
        slot->props.setString(kOfxParamPropType, 0, type);
        slot->props.setString(kOfxPropName, 0, name);
        // The map sorts by name, so the order of definition has to be recorded separately;
        // createInstance walks this list.
        PS(set)->order.push_back(name);
        if (props)
            *props = slot->props.handle();
        return kOfxStatOK;
    },
    [](OfxParamSetHandle set, const char* name, OfxParamHandle* param,
       OfxPropertySetHandle* props) {
        if (set == nullptr)
            return kOfxStatErrBadHandle;
        return HandleByName(PS(set)->params, name, param, props);
    },
    PropertiesOf<ParamSet, OfxParamSetHandle>,
    PropertiesOf<Param, OfxParamHandle>,
    ParamGetValue,
    ParamGetValueAtTime,
    UnsupportedAtTime,
    UnsupportedIntegral,
    Unsupported,
    UnsupportedAtTime,
    [](OfxParamHandle, unsigned int*) { return kOfxStatErrUnsupported; },
    [](OfxParamHandle, unsigned int, OfxTime*) { return kOfxStatErrUnsupported; },
    [](OfxParamHandle, OfxTime, int, int*) { return kOfxStatErrUnsupported; },
    [](OfxParamHandle, OfxTime) { return kOfxStatErrUnsupported; },
    [](OfxParamHandle) { return kOfxStatErrUnsupported; },
    [](OfxParamHandle, OfxParamHandle, OfxTime, const OfxRangeD*) {
        return kOfxStatErrUnsupported;
    },
    [](OfxParamSetHandle, const char*) { return kOfxStatOK; },
    [](OfxParamSetHandle) { return kOfxStatOK; },
};

// Blocks carry their host in front, so that memoryFree can count them.
struct alignas(16) BlockHead {
    // Null for a block allocated without an effect; such a block is left out of the count both
    // when allocated and when freed. With 8-byte pointers the alignment pads the head to 16 bytes.
    TestHost* host;
};

const OfxMemorySuiteV1 kMemorySuite{
    [](void* handle, std::size_t bytes, void** data) {
        if (data == nullptr)
            return kOfxStatErrBadHandle;
        Effect* effect = static_cast<Effect*>(handle);
        // One allocation holds head and data. With a 16-byte head, a request for 100 bytes
        // allocates 116 and hands out the address 16 bytes in, which keeps malloc's alignment up
        // to 16.
        auto* head = static_cast<BlockHead*>(std::malloc(sizeof(BlockHead) + bytes));
        if (head == nullptr)
            return kOfxStatErrMemory;
        head->host = effect != nullptr ? effect->host : nullptr;
        if (head->host)
            head->host->noteMemory(1);
        *data = head + 1;
        return kOfxStatOK;
    },
    [](void* data) {
        if (data == nullptr)
            return kOfxStatErrBadHandle;
        // Steps back over the head that memoryAlloc put before the data, so the pointer must be
        // exactly the one handed out there.
        BlockHead* head = static_cast<BlockHead*>(data) - 1;
        if (head->host)
            head->host->noteMemory(-1);
        std::free(head);
        return kOfxStatOK;
    },
};

const OfxMultiThreadSuiteV1 kMultiThreadSuite{
    [](OfxThreadFunctionV1* func, unsigned int n, void* arg) {
        if (func == nullptr)
            return kOfxStatErrBadHandle;
        // Starts new threads on each call and keeps none. With n of 0 func is not called and the
        // answer is still kOfxStatOK.
        std::vector<std::thread> threads;
        for (unsigned i = 0; i < n; ++i)
            threads.emplace_back([=] {
                // Set before func runs, so that the suite's index and is-spawned queries answer
                // correctly from inside it. They need no reset because the thread ends with func.
                tSpawned = true;
                tIndex = i;
                func(i, n, arg);
            });
        // Joining before the return lets callers pass an `arg` on their own stack, as renderTiles
        // does with its job.
        for (std::thread& t : threads)
            t.join();
        return kOfxStatOK;
    },
    [](unsigned int* n) {
        *n = std::thread::hardware_concurrency();
        return kOfxStatOK;
    },
    [](unsigned int* index) {
        *index = tIndex;
        return kOfxStatOK;
    },
    [] { return tSpawned ? 1 : 0; },
    [](OfxMutexHandle* mutex, int) {
        *mutex = reinterpret_cast<OfxMutexHandle>(new std::recursive_mutex);
        return kOfxStatOK;
    },
    [](OfxMutexHandle mutex) {
        delete reinterpret_cast<std::recursive_mutex*>(mutex);
        return kOfxStatOK;
    },
    [](OfxMutexHandle mutex) {
        // The mutex is recursive, so a thread that holds it may lock it again, and each lock needs
        // its own unlock.
        reinterpret_cast<std::recursive_mutex*>(mutex)->lock();
        return kOfxStatOK;
    },
    [](OfxMutexHandle mutex) {
        reinterpret_cast<std::recursive_mutex*>(mutex)->unlock();
        return kOfxStatOK;
    },
    [](OfxMutexHandle mutex) {
        return reinterpret_cast<std::recursive_mutex*>(mutex)->try_lock() ? kOfxStatOK
                                                                          : kOfxStatFailed;
    },
};

// Formats like printf and stores the result as "type: text", so type "T" with format "%d tiles"
// and 3 becomes "T: 3 tiles". The message id is ignored.
OfxStatus Message(void* handle, const char* type, const char*, const char* format, ...) {
    Effect* effect = static_cast<Effect*>(handle);
    if (effect == nullptr || format == nullptr)
        return kOfxStatErrBadHandle;
    char text[1024];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts longer text to 1023 characters and a terminating null.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    effect->host->addMessage(std::string(type != nullptr ? type : "") + ": " + text);
    return kOfxStatOK;
}

const OfxMessageSuiteV1 kMessageSuite{Message};

// OfxHost takes a plain function pointer, so the TestHost is recovered as the owner of the host's
// property set. The null checks here matter because fetchSuite uses the name unchecked.
const void* FetchSuite(OfxPropertySetHandle host, const char* name, int version) {
    if (host == nullptr || name == nullptr)
        return nullptr;
    return static_cast<const TestHost*>(PropertySet::From(host)->owner())
        ->fetchSuite(name, version);
}

} // namespace

const OfxImageEffectSuiteV1& ImageEffectSuite() {
    return kImageEffectSuite;
}
const OfxParameterSuiteV1& ParameterSuite() {
    return kParameterSuite;
}

// Without keys the answer is the described default. With keys, times outside their range take the
// nearest key's value. For a double with keys 0 -> 0 and 10 -> 5, time 4 gives f = 0.4 and the
// answer 2.0, while an integer holds 0 until time 10.
double Param::at(double time) const {
    if (keys.empty()) {
        double d = 0.0;
        int i = 0;
        // A default set as an int makes getDouble fail with a type error, and the second query
        // then finds it. A parameter with neither kind of default, such as a string, answers 0.
        if (props.getDouble(kOfxParamPropDefault, 0, &d) == kOfxStatOK)
            return d;
        if (props.getInt(kOfxParamPropDefault, 0, &i) == kOfxStatOK)
            return i;
        return 0.0;
    }
    // The first key later than `time`, so a key exactly at `time` becomes `before` and gives its
    // own value.
    auto after = keys.upper_bound(time);
    if (after == keys.begin())
        return after->second;
    auto before = std::prev(after);
    if (after == keys.end() || IsIntegral(type))
        return before->second;
    // Map keys are distinct, so the divisor is above zero.
    const double f = (time - before->first) / (after->first - before->first);
    return before->second + f * (after->second - before->second);
}

// The binary is kept by reference and must outlive the host, whose destructor may still send
// actions to it. Passing `this` as owner of hostProps_ is what lets FetchSuite find this object.
TestHost::TestHost(const PluginBinary& binary, HostFaults faults)
    : binary_(binary), faults_(std::move(faults)), hostProps_(this) {
    hostProps_.setString(kOfxPropName, 0, "org.speklor.TestHost");
    hostProps_.setString(kOfxPropLabel, 0, "Speklor test host");
    hostProps_.setInt(kOfxImageEffectPropSupportsTiles, 0, 1);
    hostProps_.setInt(kOfxImageEffectPropSupportsMultiResolution, 0, 1);
    host_.host = hostProps_.handle();
    host_.fetchSuite = FetchSuite;
    descriptor_.host = this;
    descriptor_.props.setString(kOfxPropType, 0, "OfxTypeImageEffect");
}

// The instance goes first, since a plug-in must still be loaded to handle DestroyInstance.
TestHost::~TestHost() {
    if (instance_)
        destroyInstance();
    if (loaded_)
        unload();
}

// A suite listed in missingSuites is refused whatever the version, and only version 1 is offered.
// Unknown names answer null too.
const void* TestHost::fetchSuite(const char* name, int version) const {
    if (faults_.missingSuites.count(name) != 0 || version != 1)
        return nullptr;
    // Comparing through a string_view compares characters; the plug-in's name strings have other
    // addresses than the constants here.
    const std::string_view n(name);
    if (n == kOfxPropertySuite)
        return &PropertySuite();
    if (n == kOfxImageEffectSuite)
        return &kImageEffectSuite;
    if (n == kOfxParameterSuite)
        return &kParameterSuite;
    if (n == kOfxMemorySuite)
        return &kMemorySuite;
    if (n == kOfxMultiThreadSuite)
        return &kMultiThreadSuite;
    if (n == kOfxMessageSuite)
        return &kMessageSuite;
    return nullptr;
}

// Needs plugin_, so load must have got as far as the plug-in. Absent argument sets are passed as
// null handles, and `handle` is the address of an Effect, or null for Load and Unload.
OfxStatus TestHost::action(const char* name, const void* handle, PropertySet* in,
                           PropertySet* out) {
    return plugin_->mainEntry(name, handle, in ? in->handle() : nullptr,
                              out ? out->handle() : nullptr);
}

OfxStatus TestHost::load() {
    if (faults_.exportsSetHost && binary_.setHost != nullptr) {
        if (const OfxStatus status = binary_.setHost(&host_); status != kOfxStatOK)
            return status;
    }
    if (binary_.getNumberOfPlugins() < 1)
        return kOfxStatFailed;
    plugin_ = binary_.getPlugin(0);
    if (plugin_ == nullptr)
        return kOfxStatFailed;
    // Comes before the Load action so that the plug-in can already fetch suites while handling it.
    plugin_->setHost(&host_);
    const OfxStatus status = action(kOfxActionLoad, nullptr, nullptr, nullptr);
    // kOfxStatReplyDefault means the plug-in did not object to loading, so it too makes an Unload
    // due.
    loaded_ = status == kOfxStatOK || status == kOfxStatReplyDefault;
    return status;
}

OfxStatus TestHost::describe() {
    return action(kOfxActionDescribe, &descriptor_, nullptr, nullptr);
}

// Each call starts a new effect and frees the previous one, along with the clips and parameters
// defined on it. Only properties are carried over from the descriptor.
OfxStatus TestHost::describeInContext(const char* context) {
    context_ = std::make_unique<Effect>();
    context_->host = this;
    CopyProps(descriptor_.props, context_->props);
    context_->props.setString(kOfxImageEffectPropContext, 0, context);
    PropertySet in;
    in.setString(kOfxImageEffectPropContext, 0, context);
    return action(kOfxImageEffectActionDescribeInContext, context_.get(), &in, nullptr);
}

// Needs a preceding describeInContext. Clips and parameters are deep copies, so what a test
// connects or keys on the instance leaves the context's description unchanged.
OfxStatus TestHost::createInstance() {
    if (!context_)
        return kOfxStatErrBadHandle;
    instance_ = std::make_unique<Effect>();
    instance_->host = this;
    CopyProps(context_->props, instance_->props);
    instance_->props.setString(kOfxPropType, 0, "OfxTypeImageEffectInstance");
    for (const auto& [name, clip] : context_->clips) {
        auto copy = std::make_unique<Clip>(*clip);
        // Clips start out unconnected; connectSource and connectOutput set this to 1.
        copy->props.setInt(kOfxImageClipPropConnected, 0, 0);
        instance_->clips.emplace(name, std::move(copy));
    }
    // Follows the order of definition rather than the map's alphabetical one, so the instance's
    // own list comes out the same.
    for (const std::string& name : context_->params.order) {
        auto copy = std::make_unique<Param>(*context_->params.params.at(name));
        instance_->params.params.emplace(name, std::move(copy));
        instance_->params.order.push_back(name);
    }
    return action(kOfxActionCreateInstance, instance_.get(), nullptr, nullptr);
}

// Goes on only after kOfxStatOK; any other answer, kOfxStatReplyDefault included, ends the
// sequence and is returned.
OfxStatus TestHost::bringUp(const char* context) {
    OfxStatus status = load();
    if (status != kOfxStatOK)
        return status;
    if ((status = describe()) != kOfxStatOK)
        return status;
    if ((status = describeInContext(context)) != kOfxStatOK)
        return status;
    return createInstance();
}

OfxStatus TestHost::destroyInstance() {
    const OfxStatus status = action(kOfxActionDestroyInstance, instance_.get(), nullptr, nullptr);
    // Freed after the action, because the plug-in still uses the handle during it, and freed
    // whatever the status.
    instance_.reset();
    return status;
}

OfxStatus TestHost::unload() {
    // Cleared before the action and whatever it answers, so the destructor does not send a second
    // Unload.
    loaded_ = false;
    return action(kOfxActionUnload, nullptr, nullptr, nullptr);
}

// The reference points into the instance and is valid until the instance is destroyed or created
// anew.
Param& TestHost::param(const std::string& name) {
    if (!instance_)
        throw std::logic_error("no instance");
    const auto it = instance_->params.params.find(name);
    if (it == instance_->params.params.end())
        throw std::out_of_range("no parameter " + name);
    return *it->second;
}

void TestHost::connectSource(TestImage& image, const char* premultiplication,
                             double pixelAspectRatio) {
    // Takes the pixel edges over as they are: an image with bounds 0, 0, 64, 32 gets the region 0,
    // 0, 64, 32. The pixel aspect ratio is passed on without changing it.
    const OfxRectI& b = image.bounds();
    connectSource(image, OfxRectD{double(b.x1), double(b.y1), double(b.x2), double(b.y2)},
                  premultiplication, pixelAspectRatio);
}

void TestHost::setSourceImageRegion(const OfxRectI& pixels) {
    // at() throws std::out_of_range when the plug-in defined no Source clip, and the instance must
    // exist. Only images fetched after this call carry the region.
    instance_->clips.at(kOfxImageEffectSimpleSourceClipName)->imageRod = pixels;
}

void TestHost::connectSource(TestImage& image, const OfxRectD& rod, const char* premultiplication,
                             double pixelAspectRatio) {
    Clip& clip = *instance_->clips.at(kOfxImageEffectSimpleSourceClipName);
    // The image is borrowed, so it must outlive the renders that fetch it.
    clip.image = &image;
    clip.rod = rod;
    clip.props.setInt(kOfxImageClipPropConnected, 0, 1);
    clip.props.setString(kOfxImageEffectPropPixelDepth, 0, DepthName(image.depth()));
    clip.props.setString(kOfxImageEffectPropComponents, 0, kOfxImageComponentRGBA);
    clip.props.setString(kOfxImageEffectPropPreMultiplication, 0, premultiplication);
    clip.props.setDouble(kOfxImagePropPixelAspectRatio, 0, pixelAspectRatio);
}

// Sets no premultiplication, so getImage reports the output as unpremultiplied unless the clip's
// properties say otherwise.
void TestHost::connectOutput(TestImage& image) {
    Clip& clip = *instance_->clips.at(kOfxImageEffectOutputClipName);
    clip.image = &image;
    clip.props.setInt(kOfxImageClipPropConnected, 0, 1);
    clip.props.setString(kOfxImageEffectPropPixelDepth, 0, DepthName(image.depth()));
    clip.props.setString(kOfxImageEffectPropComponents, 0, kOfxImageComponentRGBA);
}

// Builds a new property set describing the clip's pixels without copying them. For the faults, any
// clip not named Source counts as output. A clip with no connected image fails as well.
OfxStatus TestHost::getImage(Clip& clip, PropertySet*& image) {
    const bool source = clip.name == kOfxImageEffectSimpleSourceClipName;
    if ((source && faults_.failSourceFetch) || (!source && faults_.failOutputFetch) ||
        clip.image == nullptr)
        return kOfxStatFailed;
    TestImage& pixels = *clip.image;
    OfxRectI bounds = pixels.bounds();
    // Uses the window of the calling thread, so a plug-in has to fetch on the thread that received
    // the render action. Bounds 0, 0, 64, 64 and window 32, 0, 96, 16 give 32, 0, 64, 16.
    if (crop_) {
        bounds = {std::max(bounds.x1, tWindow.x1), std::max(bounds.y1, tWindow.y1),
                  std::min(bounds.x2, tWindow.x2), std::min(bounds.y2, tWindow.y2)};
        // Without overlap the intersection would have a negative width: bounds 0 .. 64 and window
        // 80 .. 96 give x1 = 80 and x2 = 64. Raising x2 to 80 makes it empty instead.
        if (bounds.x2 < bounds.x1)
            bounds.x2 = bounds.x1;
        if (bounds.y2 < bounds.y1)
            bounds.y2 = bounds.y1;
    }
    // Held by the plug-in until releaseImage deletes it; the owner is what clipReleaseImage uses
    // to get back here.
    auto* set = new PropertySet(this);
    // Points at the pixel at the lower corner of the reported bounds, so it moves along with the
    // crop.
    set->setPointer(kOfxImagePropData, 0, pixels.pixel(bounds.x1, bounds.y1));
    const int b[4] = {bounds.x1, bounds.y1, bounds.x2, bounds.y2};
    for (int i = 0; i < 4; ++i)
        set->setInt(kOfxImagePropBounds, i, b[i]);
    if (clip.imageRod) {
        const int r[4] = {clip.imageRod->x1, clip.imageRod->y1, clip.imageRod->x2,
                          clip.imageRod->y2};
        for (int i = 0; i < 4; ++i)
            set->setInt(kOfxImagePropRegionOfDefinition, i, r[i]);
    }
    // The stride of the whole image, even when cropped, since the rows still lie in the full
    // buffer.
    set->setInt(kOfxImagePropRowBytes, 0, pixels.rowBytes());
    set->setString(kOfxImageEffectPropPixelDepth, 0, DepthName(pixels.depth()));
    set->setString(kOfxImageEffectPropComponents, 0, kOfxImageComponentRGBA);
    // The temporary string behind c_str() lives until the end of this statement, long enough for
    // the call.
    set->setString(kOfxImageEffectPropPreMultiplication, 0,
                   clip.props.string(kOfxImageEffectPropPreMultiplication).empty()
                       ? kOfxImageUnPreMultiplied
                       : clip.props.string(kOfxImageEffectPropPreMultiplication).c_str());
    // Counted only once the image is certain to be handed out, so that each successful fetch pairs
    // with one release.
    ++imagesHeld_;
    image = set;
    return kOfxStatOK;
}

// Deletes the description only; the pixels belong to the test's image. Each set may be released
// once.
OfxStatus TestHost::releaseImage(PropertySet* image) {
    --imagesHeld_;
    delete image;
    return kOfxStatOK;
}

void TestHost::addMessage(std::string text) {
    // Plug-ins may report from several render threads at once.
    const std::lock_guard<std::mutex> guard(lock_);
    messages_.push_back(std::move(text));
}

std::vector<std::string> TestHost::messages() const {
    const std::lock_guard<std::mutex> guard(lock_);
    // The copy is made under the lock, so the caller can read it while messages are still
    // arriving.
    return messages_;
}

OfxStatus TestHost::clipPreferences(PropertySet& out) {
    return action(kOfxImageEffectActionGetClipPreferences, instance_.get(), nullptr, &out);
}

// An edge the plug-in did not set comes back as NAN, which a test can tell from a real 0. The rod
// is written whatever the status.
OfxStatus TestHost::regionOfDefinition(double time, OfxPointD scale, OfxRectD& rod) {
    PropertySet in, out;
    in.setDouble(kOfxPropTime, 0, time);
    in.setDouble(kOfxImageEffectPropRenderScale, 0, scale.x);
    in.setDouble(kOfxImageEffectPropRenderScale, 1, scale.y);
    const OfxStatus status =
        action(kOfxImageEffectActionGetRegionOfDefinition, instance_.get(), &in, &out);
    rod = {out.number(kOfxImageEffectPropRegionOfDefinition, NAN, 0),
           out.number(kOfxImageEffectPropRegionOfDefinition, NAN, 1),
           out.number(kOfxImageEffectPropRegionOfDefinition, NAN, 2),
           out.number(kOfxImageEffectPropRegionOfDefinition, NAN, 3)};
    return status;
}

OfxStatus TestHost::regionsOfInterest(double time, OfxPointD scale, const OfxRectD& region,
                                      OfxRectD& sourceRegion) {
    PropertySet in, out;
    in.setDouble(kOfxPropTime, 0, time);
    in.setDouble(kOfxImageEffectPropRenderScale, 0, scale.x);
    in.setDouble(kOfxImageEffectPropRenderScale, 1, scale.y);
    const double r[4] = {region.x1, region.y1, region.x2, region.y2};
    for (int i = 0; i < 4; ++i)
        in.setDouble(kOfxImageEffectPropRegionOfInterest, i, r[i]);
    // The plug-in answers per clip, under a property named by the prefix followed by the clip's
    // name; only the Source clip's region is read here, and edges left unset become NAN.
    const std::string name =
        std::string(kClipRegionOfInterestPrefix) + kOfxImageEffectSimpleSourceClipName;
    const OfxStatus status =
        action(kOfxImageEffectActionGetRegionsOfInterest, instance_.get(), &in, &out);
    sourceRegion = {out.number(name, NAN, 0), out.number(name, NAN, 1), out.number(name, NAN, 2),
                    out.number(name, NAN, 3)};
    return status;
}

// Both ends of a sequence describe it with the same arguments: a frame step of 1 and not
// interactive.
OfxStatus TestHost::sequenceAction(const char* name, double first, double last, OfxPointD scale) {
    PropertySet in;
    in.setDouble("OfxImageEffectPropFrameRange", 0, first);
    in.setDouble("OfxImageEffectPropFrameRange", 1, last);
    in.setDouble("OfxImageEffectPropFrameStep", 0, 1.0);
    in.setInt("OfxPropIsInteractive", 0, 0);
    in.setDouble(kOfxImageEffectPropRenderScale, 0, scale.x);
    in.setDouble(kOfxImageEffectPropRenderScale, 1, scale.y);
    return action(name, instance_.get(), &in, nullptr);
}

OfxStatus TestHost::beginSequence(double first, double last, OfxPointD scale) {
    return sequenceAction(kOfxImageEffectActionBeginSequenceRender, first, last, scale);
}

OfxStatus TestHost::endSequence(double first, double last, OfxPointD scale) {
    return sequenceAction(kOfxImageEffectActionEndSequenceRender, first, last, scale);
}

OfxStatus TestHost::renderWith(double time, const OfxRectI& window, OfxPointD scale) {
    // Must precede the action, as getImage reads it when the plug-in fetches. Being thread-local,
    // it lets tiles rendered at the same time crop to their own windows.
    tWindow = window;
    PropertySet in;
    in.setDouble(kOfxPropTime, 0, time);
    in.setString("OfxImageEffectPropFieldToRender", 0, "OfxFieldNone");
    const int w[4] = {window.x1, window.y1, window.x2, window.y2};
    for (int i = 0; i < 4; ++i)
        in.setInt(kOfxImageEffectPropRenderWindow, i, w[i]);
    in.setDouble(kOfxImageEffectPropRenderScale, 0, scale.x);
    in.setDouble(kOfxImageEffectPropRenderScale, 1, scale.y);
    return action(kOfxImageEffectActionRender, instance_.get(), &in, nullptr);
}

OfxStatus TestHost::render(double time, const OfxRectI& window, OfxPointD scale) {
    return renderWith(time, window, scale);
}

namespace {

// Shared by the threads of one renderTiles call. Host, time, scale and tiles are complete before
// the threads start and only read afterwards; the two atomics are what changes.
struct TileJob {
    TestHost* host;
    double time;
    std::vector<OfxRectI> tiles;
    // Index of the next tile to take. It ends beyond the number of tiles, as each thread takes one
    // index too many before it stops: 4 tiles and 3 threads leave it at 7.
    std::atomic<std::size_t> next{0};
    std::atomic<OfxStatus> failure{kOfxStatOK};
    OfxPointD scale;
};

} // namespace

OfxStatus TestHost::renderTiles(double time, const OfxRectI& window, int tileWidth, int tileHeight,
                                unsigned threads, OfxPointD scale) {
    TileJob job;
    job.host = this;
    job.time = time;
    job.scale = scale;
    // Tile sizes must be above zero or the loops would not advance. Tiles at the far edges are cut
    // to the window: 0 .. 100 in widths of 64 gives 0 .. 64 and 64 .. 100. An empty window gives
    // no tiles and the answer kOfxStatOK.
    for (int y = window.y1; y < window.y2; y += tileHeight)
        for (int x = window.x1; x < window.x2; x += tileWidth)
            job.tiles.push_back(
                {x, y, std::min(x + tileWidth, window.x2), std::min(y + tileHeight, window.y2)});
    // Captures nothing, so that it converts to the suite's function pointer; the job travels
    // through `arg`.
    const auto work = [](unsigned, unsigned, void* arg) {
        auto& j = *static_cast<TileJob*>(arg);
        // The atomic increment gives each index to one thread only, so no tile is rendered twice.
        for (std::size_t i; (i = j.next++) < j.tiles.size();) {
            const OfxStatus status = j.host->render(j.time, j.tiles[i], j.scale);
            // Replaced only while it is still kOfxStatOK, so later failures do not overwrite the
            // one recorded first. `ok` is set anew for each tile because a failed exchange
            // overwrites it. The remaining tiles are rendered even after a failure.
            OfxStatus ok = kOfxStatOK;
            if (status != kOfxStatOK)
                j.failure.compare_exchange_strong(ok, status);
        }
    };
    // multiThread with 0 threads would render nothing, so the worker is called directly and takes
    // all the tiles itself.
    if (threads == 0)
        work(0, 1, &job);
    else
        kMultiThreadSuite.multiThread(work, threads, &job);
    return job.failure.load();
}

} // namespace speklor::ofxhost
