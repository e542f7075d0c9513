// Build-machine tool: writes pipl_<id>.bin for each registration into a folder, for
// the Windows resource script and the ELF section file to embed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "resources/Registrations.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // The result in ec is not examined here: a folder that could not be made shows up below as a
    // failed open.
    std::filesystem::create_directories(dir, ec);
    for (const auto& registration : speklor::kRegistrations) {
        const auto list = speklor::EncodeRegistration(registration);
        const auto path = dir / ("pipl_" + std::to_string(registration.listId) + ".bin");
        // The list is written beside its target and renamed only when complete, so a failed write
        // leaves no partial file under the final name.
        const auto temporary = std::filesystem::path(path) += ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(list.bytes.data()),
                      static_cast<std::streamsize>(list.size));
            // Closing flushes the buffer, so the check below also catches errors that appear only
            // then, besides a failed open or write.
            out.close();
            if (!out) {
                std::fprintf(stderr, "%s: cannot write\n", temporary.string().c_str());
                return 1;
            }
        }
        // Replaces the list a previous run left there.
        std::filesystem::rename(temporary, path, ec);
        if (ec) {
            std::fprintf(stderr, "%s: %s\n", path.string().c_str(), ec.message().c_str());
            return 1;
        }
    }
    return 0;
}
