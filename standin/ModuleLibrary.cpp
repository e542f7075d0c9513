/*
 * Opens a module file with the platform's loader, looks up its entry points and unloads it again.
 * The constructor either leaves a loaded handle or throws HostError, and one object at a time owns
 * that handle: a move hands it over and leaves null behind. Pointers from findEntry and entry lead
 * into the loaded module, so they must not be used after its owner has closed it.
 */
#include "standin/ModuleLibrary.h"

#include <system_error>
#include <utility>

#include "standin/HostError.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace speklor::standin {

namespace {

std::string Quoted(const std::filesystem::path& path) {
    std::string quoted(1, '\'');
    quoted.append(path.string());
    quoted.push_back('\'');
    return quoted;
}

#ifdef _WIN32
std::string LastErrorText() {
    // Read first, since the calls below may overwrite the thread's last error.
    const DWORD code = GetLastError();
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = text != nullptr ? text : "error " + std::to_string(code);
    if (text != nullptr)
        LocalFree(text);
    // System messages end in a line break, which would split the HostError text.
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
        result.pop_back();
    return result;
}
#endif

} // namespace

ModuleLibrary::ModuleLibrary(const std::filesystem::path& path) : path_(path) {
    // With an error_code, a failing file query gives false instead of throwing filesystem_error,
    // so it too ends in HostError.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        throw HostError("cannot open module " + Quoted(path) + ": no such file");
    if (!std::filesystem::is_regular_file(path, error))
        throw HostError("cannot open module " + Quoted(path) + ": not a regular file");
#ifdef _WIN32
    handle_ = reinterpret_cast<void*>(LoadLibraryW(path.wstring().c_str()));
    if (handle_ == nullptr)
        throw HostError("cannot load module " + Quoted(path) + ": " + LastErrorText());
#else
    // RTLD_LOCAL: two modules (or two copies of one) never share symbols.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        // dlerror may return null, and reading it clears the error, so it is called once.
        const char* reason = dlerror();
        throw HostError("cannot load module " + Quoted(path) + ": " +
                        (reason != nullptr ? reason : "unknown reason"));
    }
#endif
}

ModuleLibrary::~ModuleLibrary() {
    close();
}

ModuleLibrary::ModuleLibrary(ModuleLibrary&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, nullptr)) {}

ModuleLibrary& ModuleLibrary::operator=(ModuleLibrary&& other) noexcept {
    if (this != &other) {
        // Unload the current module first; overwriting the handle would leak it.
        close();
        path_ = std::move(other.path_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

// Nulling the handle makes a second call, or one on a moved-from object, do nothing.
void ModuleLibrary::close() noexcept {
    if (handle_ == nullptr)
        return;
#ifdef _WIN32
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
    handle_ = nullptr;
}

EntryPointFn ModuleLibrary::findEntry(const char* name) const noexcept {
    if (handle_ == nullptr || name == nullptr)
        return nullptr;
#ifdef _WIN32
    return reinterpret_cast<EntryPointFn>(
        reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name)));
#else
    return reinterpret_cast<EntryPointFn>(dlsym(handle_, name));
#endif
}

EntryPointFn ModuleLibrary::entry(std::string_view name) const {
    // The lookup stops at the first NUL; "main_new\0x" must not find main_new.
    const std::string symbol(name);
    EntryPointFn found =
        symbol.find('\0') == std::string::npos ? findEntry(symbol.c_str()) : nullptr;
    if (found == nullptr)
        throw HostError("module " + Quoted(path_) + " has no entry point '" + std::string(name) +
                        "'");
    return found;
}

} // namespace speklor::standin
