// Files the registration tests read: the built module and the lists the build
// generated for it, plus small helpers to read and write whole files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace speklor::test {

inline std::filesystem::path ModuleFile() {
    return SPEKLOR_MODULE_PATH;
}

inline std::filesystem::path GeneratedList(std::uint16_t id) {
    return std::filesystem::path(SPEKLOR_PROPERTY_LIST_DIR) /
           ("pipl_" + std::to_string(id) + ".bin");
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace speklor::test
