// Float inputs are read block by block as float and converted to 8 bits on the way, so
// that what 8 bits cannot hold is counted: the bytes must be the image library's own
// conversion (its read_image to 8 bits) for every half value, in scanline and tiled
// files, with a moved data window, and the counts exact.
#include <gtest/gtest.h>

#include <OpenImageIO/imageio.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "cli/images/ImageIo.h"

namespace speklor::cli {
namespace {

namespace fs = std::filesystem;

struct FloatFile {
    int width = 0, height = 0;
    int x = 0, y = 0; // data window origin
    int tile = 0;     // tile side, or 0 for scanlines
    OIIO::TypeDesc format;
    std::vector<float> rgba;             // the values to store, four a pixel
    std::vector<std::uint16_t> halfBits; // or these, as half values
};

void Write(const fs::path& path, const FloatFile& f) {
    auto out = OIIO::ImageOutput::create(path.string());
    ASSERT_TRUE(out);
    OIIO::ImageSpec spec(f.width, f.height, 4, f.format);
    spec.alpha_channel = 3;
    spec.x = f.x;
    spec.y = f.y;
    if (f.tile > 0) {
        spec.tile_width = f.tile;
        spec.tile_height = f.tile;
    }
    const bool bits = !f.halfBits.empty();
    ASSERT_TRUE(
        out->open(path.string(), spec) &&
        out->write_image(bits ? OIIO::TypeDesc::HALF : OIIO::TypeDesc::FLOAT,
                         bits ? static_cast<const void*>(f.halfBits.data()) : f.rgba.data()) &&
        out->close())
        << out->geterror();
}

// The library's own conversion, in the module's alpha-first order.
std::vector<std::uint8_t> LibraryArgb(const fs::path& path) {
    OIIO::ImageSpec config;
    config.attribute("oiio:UnassociatedAlpha", 1);
    auto in = OIIO::ImageInput::open(path.string(), &config);
    EXPECT_TRUE(in);
    const OIIO::ImageSpec& spec = in->spec();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(spec.width * spec.height * 4));
    EXPECT_TRUE(in->read_image(0, 0, 0, 4, OIIO::TypeDesc::UINT8, rgba.data()));
    std::vector<std::uint8_t> argb(rgba.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        argb[i] = rgba[i + 3];
        argb[i + 1] = rgba[i];
        argb[i + 2] = rgba[i + 1];
        argb[i + 3] = rgba[i + 2];
    }
    return argb;
}

// The values the file holds, read as float by the library.
std::vector<float> StoredValues(const fs::path& path) {
    auto in = OIIO::ImageInput::open(path.string());
    EXPECT_TRUE(in);
    std::vector<float> values(static_cast<std::size_t>(in->spec().image_pixels()) * 4);
    EXPECT_TRUE(in->read_image(0, 0, 0, 4, OIIO::TypeDesc::FLOAT, values.data()));
    return values;
}

class FloatInput : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("speklor-float-" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(FloatInput, EveryHalfValueReadsAsTheLibraryConvertsItAndWhatIsClampedIsCounted) {
    // Every half bit pattern once (NaNs, infinities, subnormals, both zeros), over 128 x 128 RGBA.
    std::vector<std::uint16_t> all(65536);
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<std::uint16_t>(i);
    // Values a float holds between the 8-bit steps, and beyond half's range.
    std::vector<float> floats;
    for (int k = 0; k <= 255; ++k) {
        const float step = (static_cast<float>(k) + 0.5f) / 255.0f;
        floats.insert(floats.end(), {std::nextafter(step, 0.0f), step, std::nextafter(step, 2.0f)});
    }
    floats.insert(floats.end(),
                  {1e30f, -1e30f, std::numeric_limits<float>::denorm_min(), 1.0f,
                   std::nextafter(1.0f, 2.0f), -0.0f, std::numeric_limits<float>::quiet_NaN()});
    while (floats.size() % 64 != 0)
        floats.push_back(0.25f); // whole rows of 16 pixels

    const struct {
        const char* name;
        FloatFile file;
    } cases[] = {
        {"half.exr", {128, 128, 0, 0, 0, OIIO::TypeDesc::HALF, {}, all}},
        {"half-tiled.exr", {128, 128, 0, 0, 48, OIIO::TypeDesc::HALF, {}, all}},
        {"half-moved.exr", {128, 128, -7, 13, 0, OIIO::TypeDesc::HALF, {}, all}},
        {"float-tiled-moved.exr",
         {16, static_cast<int>(floats.size()) / 64, 5, -3, 32, OIIO::TypeDesc::FLOAT, floats, {}}},
        {"float.tif",
         {16, static_cast<int>(floats.size()) / 64, 0, 0, 0, OIIO::TypeDesc::FLOAT, floats, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FloatFile file = c.file;
        if (file.halfBits.empty())
            file.rgba.resize(static_cast<std::size_t>(file.width * file.height * 4));
        Write(folder_ / c.name, file);
        const LoadedImage loaded = ReadImage((folder_ / c.name).string());
        const std::vector<std::uint8_t> library = LibraryArgb(folder_ / c.name);
        ASSERT_EQ(loaded.image.pixels.size(), library.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < library.size(); ++i)
            differing += loaded.image.pixels[i] != library[i];
        EXPECT_EQ(differing, 0u);

        ClampedValues want;
        for (const float s : StoredValues(folder_ / c.name)) {
            want.notANumber += std::isnan(s);
            want.above += s > 1.0f;
            want.below += s < 0.0f;
        }
        EXPECT_EQ(loaded.clamped.above, want.above);
        EXPECT_EQ(loaded.clamped.below, want.below);
        EXPECT_EQ(loaded.clamped.notANumber, want.notANumber);
        EXPECT_EQ(loaded.clamped.frames, 1);
    }
}

TEST_F(FloatInput, ValuesWithinZeroToOneAndIntegerFilesCountNothing) {
    FloatFile file{9, 5, 0, 0, 0, OIIO::TypeDesc::HALF, std::vector<float>(9 * 5 * 4, 1.0f), {}};
    Write(folder_ / "one.exr", file);
    EXPECT_EQ(ReadImage((folder_ / "one.exr").string()).clamped.total(), 0);
    file.format = OIIO::TypeDesc::UINT16;
    file.rgba.assign(file.rgba.size(), 0.5f);
    Write(folder_ / "sixteen.png", file);
    EXPECT_EQ(ReadImage((folder_ / "sixteen.png").string()).clamped.total(), 0);
}

} // namespace
} // namespace speklor::cli
