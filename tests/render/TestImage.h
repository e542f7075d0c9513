// A LayerImage in one block of its own: guard bytes before the first row, between the
// rows and after the last one, so a test can tell whether anything outside the pixels
// was written. Rows may run bottom-up (negative rowBytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/LayerImage.h"
#include "render/ImageView.h"
#include "render/NoiseSettings.h"

namespace speklor::test {

class TestImage {
  public:
    static constexpr std::uint8_t kGuard = 0xA5;
    static constexpr std::int32_t kMargin = 16;

    explicit TestImage(std::int32_t width, std::int32_t height, std::int32_t padding = 12,
                       bool bottomUp = false)
        : columns_(width > 0 ? width : 0), rows_(height > 0 ? height : 0),
          stride_(columns_ * kBytesPerPixel + padding),
          block_(static_cast<std::size_t>(2 * kMargin + rows_ * stride_), kGuard),
          inPixels_(block_.size(), false) {
        image_.width = width;
        image_.height = height;
        image_.rowBytes = bottomUp ? -stride_ : stride_;
        image_.data = block_.data() + kMargin + (bottomUp && rows_ > 0 ? (rows_ - 1) * stride_ : 0);
        for (std::int32_t y = 0; y < rows_; ++y) {
            for (std::int32_t x = 0; x < columns_; ++x) {
                std::uint8_t* pixel = Pixel(x, y);
                for (int c = 0; c < kBytesPerPixel; ++c)
                    inPixels_[pixel - block_.data() + c] = true;
                // A colour pattern that differs between neighbours and channels.
                pixel[0] = 128;
                pixel[1] = static_cast<std::uint8_t>(3 * x + 7 * y + 1);
                pixel[2] = static_cast<std::uint8_t>(11 * x + 5 * y + 2);
                pixel[3] = static_cast<std::uint8_t>(13 * x + 17 * y + 3);
            }
        }
    }

    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;

    LayerImage& image() { return image_; }
    const LayerImage& image() const { return image_; }
    // The same pixels as the render core sees them.
    ImageView view() const {
        return {image_.data, image_.rowBytes, image_.width, image_.height, AlphaPosition::First};
    }
    SourceView source() const {
        return {image_.data, image_.rowBytes, image_.width, image_.height, AlphaPosition::First};
    }

    std::uint8_t* Pixel(std::int32_t x, std::int32_t y) {
        return RowAddress(image_, y) + static_cast<std::size_t>(x) * kBytesPerPixel;
    }
    const std::uint8_t* Pixel(std::int32_t x, std::int32_t y) const {
        return RowAddress(image_, y) + static_cast<std::size_t>(x) * kBytesPerPixel;
    }

    // Alphas in row-major order; extra pixels keep theirs.
    void SetAlphas(const std::vector<std::uint8_t>& alphas) {
        for (std::size_t n = 0; n < alphas.size(); ++n) {
            Pixel(static_cast<std::int32_t>(n % columns_),
                  static_cast<std::int32_t>(n / columns_))[0] = alphas[n];
        }
    }
    void SetAllAlphas(std::uint8_t alpha) {
        for (std::int32_t y = 0; y < rows_; ++y)
            for (std::int32_t x = 0; x < columns_; ++x)
                Pixel(x, y)[0] = alpha;
    }
    // Every pixel byte set to `value`, guards untouched.
    void FillPixels(std::uint8_t value) {
        for (std::int32_t y = 0; y < rows_; ++y)
            std::memset(Pixel(0, y), value, columns_ * kBytesPerPixel);
    }

    std::vector<std::uint8_t> Alphas() const {
        std::vector<std::uint8_t> alphas;
        for (std::int32_t y = 0; y < rows_; ++y)
            for (std::int32_t x = 0; x < columns_; ++x)
                alphas.push_back(Pixel(x, y)[0]);
        return alphas;
    }

    // The colour bytes (1..3) of every pixel, row-major.
    std::vector<std::uint8_t> Colours() const {
        std::vector<std::uint8_t> colours;
        for (std::int32_t y = 0; y < rows_; ++y)
            for (std::int32_t x = 0; x < columns_; ++x)
                for (int c = 1; c < kBytesPerPixel; ++c)
                    colours.push_back(Pixel(x, y)[c]);
        return colours;
    }

    // Every pixel's bytes, row-major.
    std::vector<std::uint8_t> Pixels() const {
        std::vector<std::uint8_t> bytes;
        for (std::int32_t y = 0; y < rows_; ++y) {
            const std::uint8_t* row = Pixel(0, y);
            bytes.insert(bytes.end(), row, row + columns_ * kBytesPerPixel);
        }
        return bytes;
    }

    // Offset of the first byte outside the pixels that is no longer the guard, or -1.
    std::ptrdiff_t FirstWrittenGuard() const {
        for (std::size_t i = 0; i < block_.size(); ++i)
            if (!inPixels_[i] && block_[i] != kGuard)
                return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    const std::vector<std::uint8_t>& block() const { return block_; }

  private:
    std::int32_t columns_;
    std::int32_t rows_;
    std::int32_t stride_;
    std::vector<std::uint8_t> block_;
    std::vector<bool> inPixels_;
    LayerImage image_{};
};

// Runs a kernel from `source` into `output`.
inline std::int32_t RunKernel(NoiseKernel kernel, const NoiseSettings& settings,
                              const TestImage& source, TestImage& output) {
    const SourceView from = source.source();
    const ImageView to = output.view();
    return kernel(&settings, &from, &to, {});
}

} // namespace speklor::test
