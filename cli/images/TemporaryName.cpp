#include "cli/images/TemporaryName.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace speklor::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMark = ".speklor-";
constexpr std::string_view kEnd = ".tmp";

// The machine's name as it can stand in a file name: a hostname may hold any byte.
const std::string& Host() {
    static const std::string host = [] {
        char name[HOST_NAME_MAX + 1] = {};
        if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
            return std::string("unknown");
        std::string text(name);
        for (char& c : text) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                               (c >= '0' && c <= '9') || c == '.' || c == '_';
            if (!plain)
                c = '_'; // '-' too: it separates the name from the process id
        }
        return text;
    }();
    return host;
}

bool AllDigits(std::string_view text) {
    if (text.empty() || text.size() > 18)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The process id in a temporary name of this machine's, or 0 for any other name.
pid_t OwnerOnThisMachine(std::string_view name) {
    if (name.size() < 2 || name.front() != '.' || name.size() <= kEnd.size() ||
        name.substr(name.size() - kEnd.size()) != kEnd) {
        return 0;
    }
    name.remove_suffix(kEnd.size());
    const std::size_t serialDash = name.rfind('-');
    if (serialDash == std::string_view::npos || !AllDigits(name.substr(serialDash + 1)))
        return 0;
    name = name.substr(0, serialDash);
    const std::size_t pidDash = name.rfind('-');
    if (pidDash == std::string_view::npos || !AllDigits(name.substr(pidDash + 1)))
        return 0;
    const std::string_view pid = name.substr(pidDash + 1);
    name = name.substr(0, pidDash);
    const std::string owner = std::string(kMark) + Host();
    if (name.size() <= owner.size() || name.substr(name.size() - owner.size()) != owner)
        return 0;
    long long value = 0;
    for (char c : pid)
        value = value * 10 + (c - '0');
    return value > 0 && value <= INT_MAX ? static_cast<pid_t>(value) : 0;
}

bool Alive(pid_t pid) {
    // EPERM: it exists, it only belongs to somebody else.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

std::string TemporaryPath(const std::string& folder, const std::string& fileName) {
    static std::atomic<unsigned> serial{0};
    // A leading dot keeps the name out of the way of sequence listings.
    const std::string name = "." + fileName + std::string(kMark) + Host() + "-" +
                             std::to_string(::getpid()) + "-" + std::to_string(serial++) +
                             std::string(kEnd);
    return (fs::path(folder) / name).string();
}

std::size_t RemoveDeadLeftovers(const std::string& folder) {
    std::size_t removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const pid_t owner = OwnerOnThisMachine(it->path().filename().string());
        if (owner == 0 || Alive(owner))
            continue;
        // Only files: whatever else wears such a name was not made by this program.
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace speklor::cli
