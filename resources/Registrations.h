// The one description of both registrations. Entry names, the version word and the
// global flag words are the module's own constants, so the lists cannot drift from
// what the code does.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "effect/ModuleIdentity.h"
#include "host/PropertyListFormat.h"
#include "resources/PropertyList.h"

namespace speklor {

inline constexpr std::string_view kRegistrationDisplayName = "$$$/KD/Effect/Name/Speklor=Speklor";
inline constexpr std::string_view kRegistrationCategory =
    "$$$/KD/Effect/Category/NoiseAndGrain=Noise & Grain";

struct RegistrationDescription {
    std::uint16_t listId;
    std::array<Property, 12> properties;
};

constexpr std::array<Property, 12> RegistrationProperties(std::string_view entryName,
                                                          std::uint32_t globalFlags,
                                                          std::string_view matchName) {
    using enum PropertyData;
    return {{
        {"kind", FourCharCode, "eFKT"},
        {"name", CountedString, kRegistrationDisplayName},
        {"catg", CountedString, kRegistrationCategory},
        {"8664", EntryName, entryName},
        {"ePVR", Word32, {}, 2},
        {"eSVR", TwoWords16, {}, 13, 9},
        {"eVER", Word32, {}, kModuleVersion},
        {"eINF", Word16, {}, 0},
        {"eGLO", Word32, {}, globalFlags},
        {"eGL2", Word32, {}, kGlobalFlags2},
        {"eMNA", CountedString, matchName},
        {"kdFL", Word32, {}, 0},
    }};
}

inline constexpr std::array<RegistrationDescription, 2> kRegistrations{{
    {kLegacyRegistrationList,
     RegistrationProperties(kLegacyEntryName, kLegacyGlobalFlags, "QTRX Speklor")},
    {kCurrentRegistrationList,
     RegistrationProperties(kCurrentEntryName, kCurrentGlobalFlags, "QTRX Speklor2")},
}};

constexpr PropertyListBytes EncodeRegistration(const RegistrationDescription& r) {
    return EncodePropertyList(r.properties);
}

// The host expects both lists in this exact size; a change to a text shows up here.
static_assert(!EncodeRegistration(kRegistrations[0]).failed);
static_assert(!EncodeRegistration(kRegistrations[1]).failed);
static_assert(EncodeRegistration(kRegistrations[0]).size == 350);
static_assert(EncodeRegistration(kRegistrations[1]).size == 350);

} // namespace speklor
