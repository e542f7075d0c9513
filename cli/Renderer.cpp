#include "cli/Renderer.h"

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

#include "cli/ContactSheet.h"
#include "cli/ExitStatus.h"
#include "cli/FrameRange.h"
#include "cli/Gif.h"
#include "cli/ImageIo.h"
#include "cli/Interrupt.h"
#include "cli/MemoryBudget.h"
#include "cli/Progress.h"
#include "cli/StagedOutput.h"
#include "cli/ThreadCount.h"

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

} // namespace

ClampedValues RenderSequence(const ModuleSession& session, const SequencePlan& plan,
                             const RenderSettings& settings) {
    // From here on a signal is ours to act on: the staged files go before the program ends.
    const InterruptWatch watch;
    if (Interrupted())
        throw CliError(kExitInterrupted, std::string(kInterruptedMessage));

    const std::size_t count = plan.jobs.size();
    const unsigned threads = ThreadsWanted(settings.threads);
    const unsigned workers = WorkersFor(threads, count);
    MemoryBudget budget = MemoryBudget::ForThisMachine();
    StagedOutput staged;
    Progress progress(static_cast<int>(count), settings.progress, settings.progressLabel);
    // The frames in place under their own names: with commitEachFrame, those finished.
    std::vector<std::atomic<bool>> inPlace(count);
    auto notWritten = [&] {
        std::vector<std::int32_t> frames;
        for (std::size_t i = 0; i < count; ++i) {
            if (!inPlace[i].load())
                frames.push_back(plan.jobs[i].frame);
        }
        return frames;
    };
    // What an interrupt leaves: nothing, or the frames finished.
    auto interrupted = [&] {
        const std::vector<std::int32_t> missing = notWritten();
        if (missing.size() == count)
            return std::string(kInterruptedMessage);
        return "interrupted; " + FramesNamed(missing) + " not written, the " +
               std::to_string(count - missing.size()) + " finished are in place";
    };
    const std::function<void()> abandon = [&] {
        staged.abandon();
        progress.stop();
        std::string what;
        try {
            what = interrupted();
        } catch (...) {
        }
        ExitInterrupted(settings.command, what);
    };
    // A failed sequence names what it did not write, as a farm task's log must.
    auto rethrow = [&](std::exception_ptr failure) {
        if (plan.listLength > 1) {
            try {
                std::rethrow_exception(failure);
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
        std::rethrow_exception(failure);
    };

    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::exception_ptr error;
    auto fail = [&] {
        {
            std::lock_guard lock(errorMutex);
            if (!error)
                error = std::current_exception();
        }
        failed.store(true);
        budget.close();
    };

    LoadedImage still;
    if (plan.stillInput) {
        LimitLibraryThreads(threads - 1);
        RunWatched(
            1,
            [&] {
                try {
                    still = ReadImage(plan.jobs.front().input);
                } catch (...) {
                    fail();
                }
            },
            abandon);
        if (error)
            rethrow(error);
        budget.keep(ImageBytes(still.image));
    }
    ClampedValues clamped = still.clamped;
    std::mutex clampedMutex;

    std::vector<ArgbImage> sheetTiles(plan.contactSheet.empty() ? 0 : count);
    std::vector<ArgbImage> gifFrames(plan.gif.empty() ? 0 : count);
    const int tileSide = SheetTileSide(count);
    const int gifSide = PreviewSide(count, settings.gifMaxSide);
    std::atomic<std::size_t> next{0};

    auto work = [&] {
        try {
            // Each thread renders with values of its own: frames differ in angle.
            standin::ControlSet values = session.declared();
            while (!failed.load() && !Interrupted()) {
                const std::size_t i = next.fetch_add(1);
                if (i >= count)
                    return;
                const FrameJob& job = plan.jobs[i];
                // The frame's own header says what it will cost, before anything is read.
                const ImageSize size = plan.stillInput
                                           ? ImageSize{still.image.width, still.image.height, 8}
                                           : ReadImageSize(job.input);
                const MemoryBudget::Reservation reserved =
                    budget.reserve(FrameCost(size, plan.stillInput));
                if (!reserved)
                    return;
                LoadedImage own;
                if (!plan.stillInput) {
                    own = ReadImage(job.input);
                    std::lock_guard lock(clampedMutex);
                    clamped += own.clamped;
                }
                const LoadedImage& input = plan.stillInput ? still : own;
                ApplyControls(values, settings.values,
                              settings.angle.at(job.place, plan.listLength));
                const ArgbImage rendered = session.render(input.image, values);
                if (!job.output.empty()) {
                    const StagedOutput::Held file = staged.stageHeld(job.output);
                    WriteImage(job.output, file.path, rendered, &input.origin,
                               settings.compression ? &*settings.compression : nullptr);
                    if (settings.commitEachFrame)
                        staged.publish(job.output, inPlace[i]);
                }
                if (!sheetTiles.empty()) {
                    sheetTiles[i] = OverCheckerboard(rendered, tileSide);
                    budget.keep(ImageBytes(sheetTiles[i]));
                }
                if (!gifFrames.empty()) {
                    gifFrames[i] = OverCheckerboard(rendered, gifSide);
                    budget.keep(ImageBytes(gifFrames[i]));
                }
                progress.frameDone();
            }
        } catch (...) {
            fail();
        }
    };
    LimitLibraryThreads(threads - workers);
    RunWatched(workers, work, abandon);
    if (error)
        rethrow(error);
    if (Interrupted())
        throw CliError(kExitInterrupted, interrupted());

    if (!gifFrames.empty()) {
        for (const ArgbImage& f : gifFrames) {
            if (f.width != gifFrames.front().width || f.height != gifFrames.front().height) {
                throw CliError(
                    kExitRender,
                    "cannot write '" + plan.gif +
                        "': the frames differ in size, which an animated GIF cannot hold");
            }
        }
    }
    // The previews are written while this thread watches, as the frames were.
    LimitLibraryThreads(threads - 1);
    RunWatched(
        1,
        [&] {
            try {
                if (!gifFrames.empty()) {
                    const StagedOutput::Held file = staged.stageHeld(plan.gif);
                    WriteAnimatedGif(plan.gif, file.path, gifFrames, settings.framesPerSecond);
                }
                if (!sheetTiles.empty()) {
                    const StagedOutput::Held file = staged.stageHeld(plan.contactSheet);
                    WriteImage(plan.contactSheet, file.path, LayOutSheet(sheetTiles));
                }
            } catch (...) {
                fail();
            }
        },
        abandon);
    if (error)
        rethrow(error);
    // Once the renames have begun they are finished: a signal during them changes nothing.
    if (Interrupted())
        throw CliError(kExitInterrupted, interrupted());
    staged.commit();
    progress.finish();
    return clamped;
}

} // namespace speklor::cli
