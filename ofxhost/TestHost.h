// Our stand-in OpenFX host: it loads a plug-in as a host does, runs its actions and
// provides the property, image effect, parameter, memory, multi-thread and message
// suites. Images are the test's own (TestImage); parameter values are constants or
// keyframes set by the test. Faults make a suite missing or an image fetch fail.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ofx/api/ImageEffect.h"
#include "ofxhost/PluginBinary.h"
#include "ofxhost/PropertySet.h"
#include "ofxhost/TestImage.h"

namespace speklor::ofxhost {

using ofx::OfxPointD;
using ofx::OfxRectD;
using ofx::OfxRectI;

struct HostFaults {
    std::set<std::string> missingSuites; // fetchSuite answers null for these
    bool failSourceFetch = false;        // clipGetImage of Source fails
    bool failOutputFetch = false;        // clipGetImage of Output fails
    bool exportsSetHost = true;          // call OfxSetHost when the binary has it
};

class TestHost;

// A parameter: its properties as described, and its value over time. Doubles are
// interpolated linearly between keyframes; integers, booleans and choices hold the
// value of the last keyframe at or before the time.
struct Param {
    PropertySet props;
    std::string type;
    std::map<double, double> keys;

    double at(double time) const;
};

struct ParamSet {
    PropertySet props;
    std::map<std::string, std::unique_ptr<Param>, std::less<>> params;
    std::vector<std::string> order; // as defined
};

struct Clip {
    TestHost* host;
    std::string name;
    PropertySet props;
    TestImage* image = nullptr;
    OfxRectD rod{}; // canonical
    // What images of the clip say of their region of definition, in pixels at the
    // render scale; nothing unless a test sets it.
    std::optional<OfxRectI> imageRod;
};

// An effect: the descriptor or an instance of it.
struct Effect {
    TestHost* host;
    PropertySet props;
    std::map<std::string, std::unique_ptr<Clip>, std::less<>> clips;
    ParamSet params;
};

class TestHost {
  public:
    explicit TestHost(const PluginBinary& binary, HostFaults faults = {});
    ~TestHost(); // DestroyInstance and Unload where still due
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    const ofx::OfxPlugin* plugin() const { return plugin_; }
    OfxStatus action(const char* name, const void* handle, PropertySet* in, PropertySet* out);

    // OfxSetHost (when exported and not faulted away), OfxGetNumberOfPlugins,
    // OfxGetPlugin(0), setHost, then the Load action.
    OfxStatus load();
    OfxStatus describe();
    OfxStatus describeInContext(const char* context);
    OfxStatus createInstance();
    // All of the above, in context `context`, answering the first failure.
    OfxStatus bringUp(const char* context = ofx::kOfxImageEffectContextFilter);
    OfxStatus destroyInstance();
    OfxStatus unload();

    Effect& descriptor() { return descriptor_; }
    Effect* contextDescriptor() { return context_.get(); }
    Effect* instance() { return instance_.get(); }
    Param& param(const std::string& name); // of the instance; throws when undeclared

    // The images the clips hand out. `rod` is the source's region of definition; by
    // default its whole bounds at scale 1.
    void connectSource(TestImage& image,
                       const char* premultiplication = ofx::kOfxImageUnPreMultiplied,
                       double pixelAspectRatio = 1.0);
    void connectSource(TestImage& image, const OfxRectD& rod,
                       const char* premultiplication = ofx::kOfxImageUnPreMultiplied,
                       double pixelAspectRatio = 1.0);
    void connectOutput(TestImage& image);
    // The source images' own region of definition (kOfxImagePropRegionOfDefinition).
    void setSourceImageRegion(const OfxRectI& pixels);
    // Hand out images whose bounds are only the render window (as tiling hosts do)
    // instead of all the pixels of the test's image.
    void cropImagesToWindow(bool crop) { crop_ = crop; }

    OfxStatus clipPreferences(PropertySet& out);
    OfxStatus regionOfDefinition(double time, OfxPointD scale, OfxRectD& rod);
    OfxStatus regionsOfInterest(double time, OfxPointD scale, const OfxRectD& region,
                                OfxRectD& sourceRegion);
    OfxStatus beginSequence(double first, double last, OfxPointD scale = {1, 1});
    OfxStatus endSequence(double first, double last, OfxPointD scale = {1, 1});
    OfxStatus render(double time, const OfxRectI& window, OfxPointD scale = {1, 1});
    // `window` cut into tiles of at most tileWidth x tileHeight, rendered by `threads`
    // threads of the multi-thread suite, each taking the next tile, or with `threads` 0
    // one after the other on the calling thread (as a fuzzer wants: a thread started
    // per input costs more than its renders); the first failure.
    OfxStatus renderTiles(double time, const OfxRectI& window, int tileWidth, int tileHeight,
                          unsigned threads, OfxPointD scale = {1, 1});

    std::vector<std::string> messages() const;
    int imagesHeld() const { return imagesHeld_.load(); }
    int memoryBlocksHeld() const { return memoryBlocks_.load(); }
    const HostFaults& faults() const { return faults_; }

    // For the suites.
    const void* fetchSuite(const char* name, int version) const;
    OfxStatus getImage(Clip& clip, PropertySet*& image);
    OfxStatus releaseImage(PropertySet* image);
    void noteMemory(int delta) { memoryBlocks_ += delta; }
    void addMessage(std::string text);

  private:
    OfxStatus renderWith(double time, const OfxRectI& window, OfxPointD scale);
    // Begin or End Sequence Render over frames first .. last.
    OfxStatus sequenceAction(const char* name, double first, double last, OfxPointD scale);

    const PluginBinary& binary_;
    HostFaults faults_;
    PropertySet hostProps_;
    ofx::OfxHost host_{};
    const ofx::OfxPlugin* plugin_ = nullptr;
    bool loaded_ = false;
    Effect descriptor_;
    std::unique_ptr<Effect> context_;
    std::unique_ptr<Effect> instance_;
    bool crop_ = false;
    std::atomic<int> imagesHeld_{0};
    std::atomic<int> memoryBlocks_{0};
    mutable std::mutex lock_;
    std::vector<std::string> messages_;
};

// The suites, as fetchSuite hands them out.
const ofx::OfxImageEffectSuiteV1& ImageEffectSuite();
const ofx::OfxParameterSuiteV1& ParameterSuite();

} // namespace speklor::ofxhost
