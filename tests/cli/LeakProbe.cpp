// A leak of ours of something OpenImageIO allocated, for the leak suppression's test
// (sanitizer builds only): it drops an image reader the library made for it and
// exits 0, and LeakSanitizer must report that at exit. The suppression is for one
// leak inside the library; it must not hide every leak whose stack passes through it.
#include <OpenImageIO/imageio.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool WritePng(const fs::path& path) {
    auto out = OIIO::ImageOutput::create(path.string());
    if (!out)
        return false;
    const std::vector<unsigned char> pixels(8 * 8 * 4, 128);
    return out->open(path.string(), OIIO::ImageSpec(8, 8, 4, OIIO::TypeDesc::UINT8)) &&
           out->write_image(OIIO::TypeDesc::UINT8, pixels.data()) && out->close();
}

// Not inlined, so that no copy of the pointer stays in main's frame.
[[gnu::noinline]] bool DropReader(const fs::path& path) {
    return OIIO::ImageInput::open(path.string()).release() != nullptr;
}

} // namespace

int main() {
    const fs::path folder =
        fs::temp_directory_path() / ("speklor-leak-probe-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const bool dropped = WritePng(folder / "probe.png") && DropReader(folder / "probe.png");
    fs::remove_all(folder);
    if (!dropped) {
        std::fprintf(stderr, "speklor_leak_probe: could not write and open a PNG\n");
        return 2;
    }
    return 0;
}
