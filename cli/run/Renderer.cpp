#include "cli/run/Renderer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cli/frames/FrameRange.h"
#include "cli/images/ContactSheet.h"
#include "cli/images/Gif.h"
#include "cli/images/ImageIo.h"
#include "cli/images/StagedOutput.h"
#include "cli/run/Interrupt.h"
#include "cli/run/MemoryBudget.h"
#include "cli/run/Progress.h"
#include "cli/run/ThreadCount.h"
#include "cli/status/ExitStatus.h"
#include "controls/PremultipliedColour.h"

namespace speklor::cli {
namespace {

// Contact-sheet tiles and GIF frames stay in memory until every frame is done, so
// their size shrinks with the number of frames to keep each set within this budget.
constexpr double kPreviewBudgetBytes = 256.0 * 1024 * 1024;
// A sheet tile this size shows the noise well.
constexpr int kSheetMaxSide = 512;
constexpr int kPreviewMinSide = 8;
// The contact sheet stays below about 8192 pixels a side.
constexpr int kSheetMaxWidth = 8192;

int PreviewSide(std::size_t frames, int largest) {
    const int budget = static_cast<int>(std::sqrt(
        kPreviewBudgetBytes / 4.0 / static_cast<double>(std::max<std::size_t>(frames, 1))));
    return std::max(kPreviewMinSide, std::min(largest, budget));
}

int SheetTileSide(std::size_t frames) {
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(frames))));
    return std::min(PreviewSide(frames, kSheetMaxSide),
                    std::max(kPreviewMinSide, kSheetMaxWidth / std::max(columns, 1)));
}

// Each frame in flight holds its input, its output and the file buffers, about four
// images' worth; with a still input the one input, held all along, serves every frame.
constexpr long long kImagesPerFrame = 4;

// A header may claim any size; more pixels than this no frame can have (reading it
// refuses what the module cannot address), and the product stays far from overflow.
constexpr long long kMostPixels = 1LL << 32;

long long FrameCost(const ImageSize& size, bool stillInput) {
    if (size.width <= 0 || size.height <= 0)
        return 0; // unreadable: reading it says why
    const long long pixels = std::min(size.width * size.height, kMostPixels);
    return (stillInput ? kImagesPerFrame - 1 : kImagesPerFrame) * kBytesPerPixel * pixels;
}

// Associated colour kept under the alpha the module gave it (the module passes colour
// through): `rendered` is `source` rendered, of its size.
void ScaleAssociatedColour(const ArgbImage& source, ArgbImage& rendered) {
    for (std::int32_t y = 0; y < rendered.height; ++y)
        ScaleColourWithAlpha(rendered.pixel(0, y), 0, source.pixel(0, y), kBytesPerPixel,
                             rendered.width);
}

long long ImageBytes(const ArgbImage& image) {
    return static_cast<long long>(image.pixels.size());
}

// The frames' own threads: one a frame at most, the rest of the run's threads left to
// the image library.
unsigned WorkersFor(unsigned threads, std::size_t frames) {
    return std::max(1u, static_cast<unsigned>(std::min<std::size_t>(threads, frames)));
}

// Runs `work` (which throws nothing) on `threads` threads of its own while this thread
// watches for an interrupt, so that one ends the run at once through `abandon` instead
// of waiting for the frames in flight. Without any thread `work` runs here, and an
// interrupt stops it between frames.
void RunWatched(unsigned threads, const std::function<void()>& work,
                const std::function<void()>& abandon) {
    std::mutex mutex;
    std::condition_variable finished;
    unsigned running = 0;
    std::vector<std::thread> pool;
    pool.reserve(threads);
    try {
        for (unsigned t = 0; t < threads; ++t) {
            {
                std::lock_guard lock(mutex);
                ++running;
            }
            try {
                pool.emplace_back([&] {
                    work();
                    std::lock_guard lock(mutex);
                    --running;
                    finished.notify_all();
                });
            } catch (...) {
                std::lock_guard lock(mutex);
                --running;
                throw;
            }
        }
    } catch (...) {
        // Fewer threads than asked for still render every frame.
    }
    if (pool.empty()) {
        work();
        return;
    }
    {
        // The handler can only set a flag; a short wait between looks costs nothing.
        constexpr auto kLook = std::chrono::milliseconds(10);
        std::unique_lock lock(mutex);
        while (running > 0) {
            if (Interrupted()) {
                lock.unlock(); // workers that finish meanwhile take it
                abandon();
                std::abort(); // abandon() ends the program
            }
            finished.wait_for(lock, kLook);
        }
    }
    for (std::thread& t : pool)
        t.join();
}

// One run of RenderSequence: what its steps share, and the steps. The first failure
// stops the frames still to start and is what the run throws; an interrupt ends the
// program from the watching thread through abandon().
class SequenceRun {
  public:
    SequenceRun(const ModuleSession& session, const SequencePlan& plan,
                const RenderSettings& settings)
        : session_(session), plan_(plan), settings_(settings), count_(plan.jobs.size()),
          threads_(ThreadsWanted(settings.threads)), workers_(WorkersFor(threads_, count_)),
          budget_(MemoryBudget::ForThisMachine()),
          progress_(static_cast<int>(count_), settings.progress, settings.progressLabel),
          inPlace_(count_), sheetTiles_(plan.contactSheet.empty() ? 0 : count_),
          gifFrames_(plan.gif.empty() ? 0 : count_), tileSide_(SheetTileSide(count_)),
          gifSide_(PreviewSide(count_, settings.gifMaxSide)) {}

    ClampedValues run() {
        if (plan_.stillInput) {
            LimitLibraryThreads(threads_ - 1);
            watched(1, [&] { still_ = ReadImage(plan_.jobs.front().input); });
            budget_.keep(ImageBytes(still_.image));
        }
        clamped_ = still_.clamped;

        LimitLibraryThreads(threads_ - workers_);
        watched(workers_, [&] { renderFrames(); });
        if (Interrupted())
            throw CliError(kExitInterrupted, interruptedMessage());

        checkGifFrames();
        // The previews are written while this thread watches, as the frames were.
        LimitLibraryThreads(threads_ - 1);
        watched(1, [&] { writePreviews(); });
        // Once the renames have begun they are finished: a signal during them changes nothing.
        if (Interrupted())
            throw CliError(kExitInterrupted, interruptedMessage());
        staged_.commit();
        progress_.finish();
        return clamped_;
    }

  private:
    // Runs `step` on `threads` threads while this one watches for an interrupt; then
    // throws the first failure, if any.
    template <class Step> void watched(unsigned threads, Step&& step) {
        RunWatched(
            threads,
            [&] {
                try {
                    step();
                } catch (...) {
                    fail();
                }
            },
            [this] { abandon(); });
        if (error_)
            rethrow();
    }

    // One worker: frames taken in turn until none is left, one fails or a signal comes.
    void renderFrames() {
        // Each thread renders with values of its own: frames differ in angle.
        standin::ControlSet values = session_.declared();
        while (!failed_.load() && !Interrupted()) {
            const std::size_t i = next_.fetch_add(1);
            if (i >= count_ || !renderFrame(i, values))
                return;
        }
    }

    // False when the budget was closed while the frame waited for memory.
    bool renderFrame(std::size_t i, standin::ControlSet& values) {
        const FrameJob& job = plan_.jobs[i];
        // The frame's own header says what it will cost, before anything is read.
        const ImageSize size = plan_.stillInput
                                   ? ImageSize{still_.image.width, still_.image.height, 8}
                                   : ReadImageSize(job.input);
        const MemoryBudget::Reservation reserved =
            budget_.reserve(FrameCost(size, plan_.stillInput));
        if (!reserved)
            return false;
        LoadedImage own;
        if (!plan_.stillInput) {
            own = ReadImage(job.input);
            std::lock_guard lock(clampedMutex_);
            clamped_ += own.clamped;
        }
        const LoadedImage& input = plan_.stillInput ? still_ : own;
        ApplyControls(values, settings_.values, settings_.angle.at(job.place, plan_.listLength));
        ArgbImage rendered = session_.render(input.image, values);
        if (input.origin.alpha == AlphaAssociation::Associated &&
            settings_.premultipliedColour == kScaleWithAlpha)
            ScaleAssociatedColour(input.image, rendered);
        if (!job.output.empty()) {
            const StagedOutput::Held file = staged_.stageHeld(job.output);
            WriteImage(job.output, file.path, rendered, &input.origin,
                       settings_.compression ? &*settings_.compression : nullptr);
            if (settings_.commitEachFrame)
                staged_.publish(job.output, inPlace_[i]);
        }
        // The frame's association is the input's: its colour passed through, or was
        // scaled with alpha as associated colour.
        if (!sheetTiles_.empty()) {
            sheetTiles_[i] = OverCheckerboard(rendered, input.origin.alpha, tileSide_);
            budget_.keep(ImageBytes(sheetTiles_[i]));
        }
        if (!gifFrames_.empty()) {
            gifFrames_[i] = OverCheckerboard(rendered, input.origin.alpha, gifSide_);
            budget_.keep(ImageBytes(gifFrames_[i]));
        }
        progress_.frameDone();
        return true;
    }

    void checkGifFrames() const {
        for (const ArgbImage& f : gifFrames_) {
            if (f.width != gifFrames_.front().width || f.height != gifFrames_.front().height) {
                throw CliError(
                    kExitRender,
                    "cannot write '" + plan_.gif +
                        "': the frames differ in size, which an animated GIF cannot hold");
            }
        }
    }

    void writePreviews() {
        if (!gifFrames_.empty()) {
            const StagedOutput::Held file = staged_.stageHeld(plan_.gif);
            WriteAnimatedGif(plan_.gif, file.path, gifFrames_, settings_.framesPerSecond);
        }
        if (!sheetTiles_.empty()) {
            const StagedOutput::Held file = staged_.stageHeld(plan_.contactSheet);
            WriteImage(plan_.contactSheet, file.path, LayOutSheet(sheetTiles_));
        }
    }

    // The frames not in place under their own names: with commitEachFrame, those not
    // finished; otherwise every one.
    std::vector<std::int32_t> notWritten() const {
        std::vector<std::int32_t> frames;
        for (std::size_t i = 0; i < count_; ++i) {
            if (!inPlace_[i].load())
                frames.push_back(plan_.jobs[i].frame);
        }
        return frames;
    }

    // What an interrupt leaves: nothing, or the frames finished.
    std::string interruptedMessage() const {
        const std::vector<std::int32_t> missing = notWritten();
        if (missing.size() == count_)
            return std::string(kInterruptedMessage);
        return "interrupted; " + FramesNamed(missing) + " not written, the " +
               std::to_string(count_ - missing.size()) + " finished are in place";
    }

    [[noreturn]] void abandon() {
        staged_.abandon();
        progress_.stop();
        std::string what;
        try {
            what = interruptedMessage();
        } catch (...) {
        }
        ExitInterrupted(settings_.command, what);
    }

    void fail() {
        {
            std::lock_guard lock(errorMutex_);
            if (!error_)
                error_ = std::current_exception();
        }
        failed_.store(true);
        budget_.close();
    }

    // A failed sequence names what it did not write, as a farm task's log must.
    [[noreturn]] void rethrow() const {
        if (plan_.listLength > 1) {
            try {
                std::rethrow_exception(error_);
            } catch (const CliError& e) {
                const std::vector<std::int32_t> missing = notWritten();
                if (!missing.empty()) {
                    throw CliError(ExitStatus{e.status(), {}}, std::string(e.what()) + "; " +
                                                                   FramesNamed(missing) +
                                                                   " not written");
                }
                throw;
            }
        }
        std::rethrow_exception(error_);
    }

    const ModuleSession& session_;
    const SequencePlan& plan_;
    const RenderSettings& settings_;
    const std::size_t count_;
    const unsigned threads_;
    const unsigned workers_;
    MemoryBudget budget_;
    StagedOutput staged_;
    Progress progress_;
    std::vector<std::atomic<bool>> inPlace_; // with commitEachFrame, the frames renamed into place
    LoadedImage still_;
    ClampedValues clamped_;
    std::mutex clampedMutex_;
    std::vector<ArgbImage> sheetTiles_;
    std::vector<ArgbImage> gifFrames_;
    const int tileSide_;
    const int gifSide_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> failed_{false};
    std::mutex errorMutex_;
    std::exception_ptr error_;
};

} // namespace

ClampedValues RenderSequence(const ModuleSession& session, const SequencePlan& plan,
                             const RenderSettings& settings) {
    // From here on a signal is ours to act on: the staged files go before the program ends.
    const InterruptWatch watch;
    if (Interrupted())
        throw CliError(kExitInterrupted, std::string(kInterruptedMessage));
    return SequenceRun(session, plan, settings).run();
}

} // namespace speklor::cli
