/*
 * Turns a module file into registration records and picks one of them. The path overload loads the
 * bytes and hands them to the span overload, which locates each list by the file's format and has
 * ParseRegistration decode it. ChooseRegistration then searches the resulting vector.
 */
#include "standin/RegistrationReader.h"

#include <fstream>
#include <string>

#include "standin/ElfReader.h"
#include "standin/HostError.h"
#include "standin/PeReader.h"
#include "standin/RegistrationError.h"

namespace speklor::standin {

namespace {

// Far above any real module; keeps a wrong path (a disk image, say) from being read
// into memory whole.
constexpr std::uintmax_t kMaxModuleFileSize = std::uintmax_t{1} << 30;

} // namespace

std::span<const std::uint8_t> FindRegistrationList(std::span<const std::uint8_t> file,
                                                   std::uint16_t listId,
                                                   std::string_view fileName) {
    // Stays empty when the format is recognised but the list is not there, which keeps "missing
    // list" apart from "not a module file".
    std::optional<std::span<const std::uint8_t>> list;
    if (HasElfMagic(file))
        list = FindElfSection(
            file, std::string(kPropertyListSectionPrefix) + std::to_string(listId), fileName);
    else if (HasPeMagic(file))
        list = FindPeResource(file, kPropertyListResourceType, listId, fileName);
    else if (file.size() < 4)
        throw RegistrationError(fileName, "truncated: " + std::to_string(file.size()) +
                                              " bytes, not a module file");
    else
        throw RegistrationError(fileName, "not a module file (neither ELF nor PE magic)");
    if (!list)
        throw RegistrationError(fileName, "missing registration list " + std::to_string(listId));
    return *list;
}

std::vector<RegistrationRecord> ReadRegistrations(std::span<const std::uint8_t> file,
                                                  std::string_view fileName) {
    std::vector<RegistrationRecord> out;
    // Both lists are required: if either is missing or malformed the exception leaves no partial
    // result. The order puts legacy at index 0.
    for (const std::uint16_t id : {kLegacyRegistrationList, kCurrentRegistrationList})
        out.push_back(ParseRegistration(FindRegistrationList(file, id, fileName), id, fileName));
    return out;
}

const RegistrationRecord& ChooseRegistration(const std::vector<RegistrationRecord>& registrations,
                                             std::string_view matchName,
                                             std::string_view fileName) {
    // The first match wins, so when both lists carry the same match name the legacy one is
    // returned. The reference points into the caller's vector and lasts no longer than its
    // element.
    for (const auto& r : registrations)
        if (r.matchName == matchName)
            return r;
    throw HostError(std::string(fileName) + ": no registration with match name \"" +
                    std::string(matchName) + "\"");
}

const RegistrationRecord& ChooseRegistration(const std::vector<RegistrationRecord>& registrations,
                                             Registration which, std::string_view fileName) {
    const std::uint16_t id =
        which == Registration::Legacy ? kLegacyRegistrationList : kCurrentRegistrationList;
    for (const auto& r : registrations)
        if (r.listId == id)
            return r;
    throw HostError(std::string(fileName) + ": missing registration list " + std::to_string(id));
}

std::vector<RegistrationRecord> ReadRegistrations(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Tested before the size, because file_size returns the largest uintmax_t on error and that
    // would be reported as a file too large.
    if (ec)
        throw RegistrationError(name, "cannot read: " + ec.message());
    // Checked before the buffer is allocated. Exactly 1073741824 bytes is still accepted.
    if (size > kMaxModuleFileSize)
        throw RegistrationError(name,
                                "too large for a module file (" + std::to_string(size) + " bytes)");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that could not be opened or that shrank after its size was taken. An
    // empty file passes here and is left to the format checks.
    if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size()))
        throw RegistrationError(name, "cannot read the whole file");
    // The buffer ends with this call; the records survive it because ParseRegistration copies
    // strings, property data and list bytes into them.
    return ReadRegistrations(bytes, name);
}

} // namespace speklor::standin
