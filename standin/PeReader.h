// Finds a resource in a PE file (a Windows DLL) without loading it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace speklor::standin {

// True when the bytes start with the DOS header magic "MZ".
bool HasPeMagic(std::span<const std::uint8_t> file) noexcept;

// The data of the resource of named type `typeName` (compared without regard to ASCII
// case, as Windows does) and numeric id `id`, in US English when present, otherwise
// in the first language listed; nothing when the file has no such resource. Throws
// RegistrationError naming `fileName` when the file is malformed: wrong magic, headers,
// directories or data outside the file or outside every section.
std::optional<std::span<const std::uint8_t>> FindPeResource(std::span<const std::uint8_t> file,
                                                            std::string_view typeName,
                                                            std::uint16_t id,
                                                            std::string_view fileName);

} // namespace speklor::standin
