#include "cli/LibraryOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

namespace speklor::cli {
namespace {

std::mutex gMutex;
int gUsers = 0;
int gSavedStderr = -1;   // the real stderr while silenced
std::FILE* gUserStderr = nullptr;

} // namespace

void KeepUserStderr() {
    std::lock_guard lock(gMutex);
    if (gUserStderr) return;
    const int fd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (fd >= 0) gUserStderr = ::fdopen(fd, "w");
    if (gUserStderr) std::setvbuf(gUserStderr, nullptr, _IONBF, 0);
}

std::FILE* UserStderr() { return gUserStderr ? gUserStderr : stderr; }

LibraryOutputSilenced::LibraryOutputSilenced() {
    std::lock_guard lock(gMutex);
    // Only a program that kept its stderr redirects it, so that nothing but stray
    // library chatter can be lost.
    if (!gUserStderr || gUsers++ > 0) return;
    std::fflush(stderr);
    gSavedStderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (gSavedStderr >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
}

LibraryOutputSilenced::~LibraryOutputSilenced() {
    std::lock_guard lock(gMutex);
    if (!gUserStderr || --gUsers > 0) return;
    std::fflush(stderr);
    if (gSavedStderr >= 0) {
        ::dup2(gSavedStderr, STDERR_FILENO);
        ::close(gSavedStderr);
        gSavedStderr = -1;
    }
}

} // namespace speklor::cli
