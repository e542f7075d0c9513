// Valid image files whose headers claim another size: a size the program refuses is
// found before any pixel is read, so the files can stay tiny.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/cli/ImageFixtures.h"
#include "tests/cli/ProgramRun.h"

namespace speklor::test {

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PutBig32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
}

inline void PutLittle(std::string& bytes, std::size_t at, std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

inline std::uint32_t GetLittle(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
    return v;
}

// The header's size in IHDR, with its checksum made right again.
inline void WriteClaimedSizePng(const std::filesystem::path& path, std::uint32_t width,
                                std::uint32_t height) {
    WriteFixture(path, RandomPixels(1, 1, 4, 1));
    std::string bytes = ReadWholeFile(path);
    PutBig32(bytes, 16, width); // IHDR data starts after the signature, length and type
    PutBig32(bytes, 20, height);
    PutBig32(bytes, 29, Crc32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 12, 17));
    WriteText(path, bytes);
}

// The ImageWidth and ImageLength tags of the first directory, rewritten as 32-bit values.
inline void WriteClaimedSizeTiff(const std::filesystem::path& path, std::uint32_t width,
                                 std::uint32_t height) {
    WriteFixture(path, RandomPixels(1, 1, 4, 1));
    std::string bytes = ReadWholeFile(path);
    if (bytes.substr(0, 2) != "II")
        throw std::runtime_error("expected a little-endian TIFF");
    const std::size_t ifd = GetLittle(bytes, 4, 4);
    const std::uint32_t entries = GetLittle(bytes, ifd, 2);
    int patched = 0;
    for (std::uint32_t e = 0; e < entries; ++e) {
        const std::size_t at = ifd + 2 + 12 * e;
        const std::uint32_t tag = GetLittle(bytes, at, 2);
        if (tag != 256 && tag != 257)
            continue;
        PutLittle(bytes, at + 2, 4, 2); // LONG
        PutLittle(bytes, at + 4, 1, 4);
        PutLittle(bytes, at + 8, tag == 256 ? width : height, 4);
        ++patched;
    }
    if (patched != 2)
        throw std::runtime_error("TIFF without its size tags");
    WriteText(path, bytes);
}

// The dataWindow attribute; a width or height of 0 is a window whose end precedes its start.
inline void WriteClaimedSizeExr(const std::filesystem::path& path, std::uint32_t width,
                                std::uint32_t height) {
    WriteFixture(path, RandomPixels(1, 1, 4, 1), OIIO::TypeDesc::HALF);
    std::string bytes = ReadWholeFile(path);
    const std::string name("dataWindow\0box2i\0", 17);
    const std::size_t found = bytes.find(name);
    if (found == std::string::npos)
        throw std::runtime_error("EXR without a dataWindow");
    const std::size_t box = found + name.size() + 4; // after the attribute's size
    PutLittle(bytes, box + 0, 0, 4);
    PutLittle(bytes, box + 4, 0, 4);
    PutLittle(bytes, box + 8, width - 1, 4);
    PutLittle(bytes, box + 12, height - 1, 4);
    WriteText(path, bytes);
}

} // namespace speklor::test
