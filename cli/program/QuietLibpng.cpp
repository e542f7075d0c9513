// libpng prints an error on the process's stderr ("libpng error: IDAT: ...") whenever
// the error handler its user installed returns instead of jumping away, and the
// OpenImageIO we build on installs one that records the text for its own error API
// and returns. That recorded text is where this program takes its one line from;
// stderr is the user's, shared by every render thread, and is never redirected. So
// the program defines the libpng functions that install or drop handlers itself (the
// dynamic linker finds these before libpng's): each structure gets a handler that
// calls the one its user gave and then ends libpng's work by the jump its caller set
// up, as libpng's own would, minus the printing. Warnings without a handler are
// dropped the same way.
#include <png.h>

#include <dlfcn.h>

#include <mutex>
#include <unordered_map>

namespace {

std::mutex gMutex;
// The error handler each structure's user installed, if any.
std::unordered_map<const png_struct*, png_error_ptr> gHandlers;

void Remember(const png_struct* png, png_error_ptr error) {
    if (png == nullptr)
        return;
    const std::lock_guard lock(gMutex);
    if (error != nullptr) {
        gHandlers[png] = error;
    } else {
        gHandlers.erase(png);
    }
}

void Forget(const png_struct* png) {
    Remember(png, nullptr);
}

[[noreturn]] void QuietError(png_structp png, png_const_charp message) {
    png_error_ptr user = nullptr;
    {
        const std::lock_guard lock(gMutex);
        const auto found = gHandlers.find(static_cast<const png_struct*>(png));
        if (found != gHandlers.end())
            user = found->second;
    }
    if (user != nullptr)
        user(png, message);
    png_longjmp(png, 1);
}

void QuietWarning(png_structp, png_const_charp) {}

// libpng's own definition; its symbols carry the version node PNG16_0.
template <typename Fn> Fn Real(const char* name) {
    void* found = dlvsym(RTLD_NEXT, name, "PNG16_0");
    if (found == nullptr)
        found = dlsym(RTLD_NEXT, name);
    return reinterpret_cast<Fn>(found);
}

using CreateFn = png_structp (*)(png_const_charp, png_voidp, png_error_ptr, png_error_ptr);

png_structp Create(CreateFn real, png_const_charp version, png_voidp errorPointer,
                   png_error_ptr error, png_error_ptr warning) {
    if (real == nullptr)
        return nullptr; // as when libpng cannot make one: its caller's error path
    png_structp png =
        real(version, errorPointer, QuietError, warning != nullptr ? warning : QuietWarning);
    Remember(png, error);
    return png;
}

} // namespace

extern "C" {

png_structp png_create_read_struct(png_const_charp version, png_voidp errorPointer,
                                   png_error_ptr error, png_error_ptr warning) {
    static const auto real = Real<CreateFn>("png_create_read_struct");
    return Create(real, version, errorPointer, error, warning);
}

png_structp png_create_write_struct(png_const_charp version, png_voidp errorPointer,
                                    png_error_ptr error, png_error_ptr warning) {
    static const auto real = Real<CreateFn>("png_create_write_struct");
    return Create(real, version, errorPointer, error, warning);
}

void png_set_error_fn(png_structrp png, png_voidp errorPointer, png_error_ptr error,
                      png_error_ptr warning) {
    using SetErrorFn = void (*)(png_structrp, png_voidp, png_error_ptr, png_error_ptr);
    static const auto real = Real<SetErrorFn>("png_set_error_fn");
    if (real == nullptr)
        return;
    Remember(png, error);
    real(png, errorPointer, QuietError, warning != nullptr ? warning : QuietWarning);
}

void png_destroy_read_struct(png_structpp png, png_infopp info, png_infopp endInfo) {
    using DestroyFn = void (*)(png_structpp, png_infopp, png_infopp);
    static const auto real = Real<DestroyFn>("png_destroy_read_struct");
    if (png != nullptr)
        Forget(*png);
    if (real != nullptr)
        real(png, info, endInfo);
}

void png_destroy_write_struct(png_structpp png, png_infopp info) {
    using DestroyFn = void (*)(png_structpp, png_infopp);
    static const auto real = Real<DestroyFn>("png_destroy_write_struct");
    if (png != nullptr)
        Forget(*png);
    if (real != nullptr)
        real(png, info);
}

} // extern "C"
