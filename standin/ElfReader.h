// Finds a named section in an ELF file without loading it. Needs the system's <elf.h>;
// where there is none (Windows) FindElfSection reports that it cannot read ELF.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace speklor::standin {

// True when the bytes start with the ELF magic.
bool HasElfMagic(std::span<const std::uint8_t> file) noexcept;

// The contents of the section called `name`, or nothing when there is no such
// section. Throws RegistrationError naming `fileName` when the file is malformed: wrong
// magic, unknown class or byte order, header tables or names outside the file.
std::optional<std::span<const std::uint8_t>> FindElfSection(std::span<const std::uint8_t> file,
                                                            std::string_view name,
                                                            std::string_view fileName);

} // namespace speklor::standin
