// Reads a module file's registrations without loading it, as a host does before
// listing its effects: the property lists 16000 and 16001, from the PE resources of a
// Windows DLL or the sections .pipl.16000 and .pipl.16001 of an ELF library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "standin/RegistrationRecord.h"

namespace speklor::standin {

// Both registrations, legacy (16000) first. Throws RegistrationError naming
// `fileName` when the bytes are not a module file, are malformed, or lack a list.
// Safe for any input: this is what a fuzz target drives.
std::vector<RegistrationRecord> ReadRegistrations(std::span<const std::uint8_t> file,
                                                  std::string_view fileName);

// The same from a file on disk; also reports a file that cannot be read.
std::vector<RegistrationRecord> ReadRegistrations(const std::filesystem::path& path);

// The registration with match name `matchName`, or HostError naming the file.
const RegistrationRecord& ChooseRegistration(const std::vector<RegistrationRecord>& registrations,
                                             std::string_view matchName, std::string_view fileName);
// The legacy (list 16000) or current (list 16001) registration.
const RegistrationRecord& ChooseRegistration(const std::vector<RegistrationRecord>& registrations,
                                             Registration which, std::string_view fileName);

// The raw bytes of list `listId` in the module file, or a RegistrationError.
std::span<const std::uint8_t> FindRegistrationList(std::span<const std::uint8_t> file,
                                                   std::uint16_t listId, std::string_view fileName);

} // namespace speklor::standin
