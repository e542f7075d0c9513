// Bounds-checked reading of a module file's bytes. Module files come from outside,
// so every offset and size is checked before use and a failure names the file and
// the structure that does not fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "standin/RegistrationError.h"

namespace speklor::standin {

class RegistrationFileBytes {
  public:
    RegistrationFileBytes(std::span<const std::uint8_t> bytes, std::string_view file,
                          bool bigEndian = false)
        : bytes_(bytes), file_(file), bigEndian_(bigEndian) {}

    std::uint64_t size() const noexcept { return bytes_.size(); }
    std::string_view file() const noexcept { return file_; }
    std::span<const std::uint8_t> bytes() const noexcept { return bytes_; }

    // True when [offset, offset + count) lies inside, without overflow.
    bool contains(std::uint64_t offset, std::uint64_t count) const noexcept {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }

    // The range, or a RegistrationError saying `what` runs past the end.
    std::span<const std::uint8_t> slice(std::uint64_t offset, std::uint64_t count,
                                        std::string_view what) const {
        if (!contains(offset, count))
            fail(pastEnd(offset, count, what));
        return bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
    }

    std::uint64_t read(std::uint64_t offset, unsigned width, std::string_view what) const {
        const auto b = slice(offset, width, what);
        std::uint64_t v = 0;
        for (unsigned i = 0; i < width; ++i) {
            const unsigned at = bigEndian_ ? i : width - 1 - i;
            v = (v << 8) | b[at];
        }
        return v;
    }
    std::uint8_t u8(std::uint64_t offset, std::string_view what) const {
        return static_cast<std::uint8_t>(read(offset, 1, what));
    }
    std::uint16_t u16(std::uint64_t offset, std::string_view what) const {
        return static_cast<std::uint16_t>(read(offset, 2, what));
    }
    std::uint32_t u32(std::uint64_t offset, std::string_view what) const {
        return static_cast<std::uint32_t>(read(offset, 4, what));
    }
    std::uint64_t u64(std::uint64_t offset, std::string_view what) const {
        return read(offset, 8, what);
    }

    [[noreturn]] void fail(std::string_view what) const { throw RegistrationError(file_, what); }

    std::string pastEnd(std::uint64_t offset, std::uint64_t count, std::string_view what) const {
        return "truncated: " + std::string(what) + " at offset " + std::to_string(offset) + " (" +
               std::to_string(count) + " bytes) runs past the end of " + std::to_string(size()) +
               " bytes";
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::string_view file_;
    bool bigEndian_;
};

} // namespace speklor::standin
