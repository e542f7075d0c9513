// Reading fields out of recorded record bytes by offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace speklor::test {

template <typename T> T FieldAt(const std::uint8_t* bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

template <typename T> T FieldAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return FieldAt<T>(bytes.data(), offset);
}

// The NUL-terminated text within the `size` bytes at `offset`.
inline std::string TextAt(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                          std::size_t size) {
    const char* first = reinterpret_cast<const char*>(bytes.data() + offset);
    return std::string(first, strnlen(first, size));
}

template <typename Record> std::vector<std::uint8_t> BytesOf(const Record& record) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(&record);
    return {first, first + sizeof record};
}

} // namespace speklor::test
