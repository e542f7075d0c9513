// Effects found as a host finds them: registrations read from the module file, the
// named entry point called, what GlobalSetup declares held against the registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "effect/ParamIndex.h"
#include "standin/HostError.h"
#include "standin/RegisteredEffect.h"
#include "standin/RegistrationReader.h"
#include "tests/resources/TestFiles.h"
#include "tests/support/AmountPercent.h"
#include "tests/support/RegisteredVersion.h"

namespace speklor::test {
namespace {

using standin::HostError;
using standin::RegisteredEffect;
using standin::Registration;

// Message of the HostError `action` throws, or a note that it threw none.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const HostError& e) {
        return e.what();
    } catch (const std::exception& e) {
        // Any other standard exception becomes a marked text, so the caller's comparison fails and
        // shows the message.
        return std::string("(not a HostError: ") + e.what() + ")";
    }
    return "(no error)";
}

// layer.data points into pixels, so the vector must keep its size while the layer is in use, and a
// copied Image would still point at the pixels of the one it was copied from.
struct Image {
    std::vector<std::uint8_t> pixels;
    LayerImage layer{};
    Image(std::int32_t width, std::int32_t height, std::uint8_t seed)
        : pixels(std::size_t(width * height * 4)) {
        // The sum wraps at 256. As 37 is odd, values repeat only after 256 bytes, so all 60 bytes
        // of a 5 by 3 image differ: seed 11 gives 11, 48, 85, 122 and so on.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = std::uint8_t(seed + 37 * i);
        layer.data = pixels.data();
        // Rows follow each other without padding, 20 bytes each at width 5, which matches the size
        // given to pixels.
        layer.rowBytes = width * 4;
        layer.width = width;
        layer.height = height;
    }
};

TEST(RegisteredEffect, FindsAndRunsBothRegistrationsFromTheModuleFile) {
    struct Case {
        const char* matchName;
        std::uint16_t listId;
        bool legacy;
        ParamKind amountKind;
        std::uint32_t outFlags;
    };
    const Case cases[] = {
        {"QTRX Speklor", 16000, true, ParamKind::FixedSlider, 0x00200400},
        {"QTRX Speklor2", 16001, false, ParamKind::FloatSlider, 0x00000400},
    };
    std::vector<std::vector<std::uint8_t>> outputs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matchName);
        standin::Host host;
        RegisteredEffect found(host, ModuleFile(), c.matchName);
        EXPECT_EQ(found.registration().listId, c.listId);
        EXPECT_EQ(found.effect().legacy(), c.legacy);
        // Called on the RegisteredEffect and not on effect(), because this call also holds the
        // declared values against the registration and throws when they disagree.
        const auto setup = found.globalSetup();
        ASSERT_EQ(setup.code, kNoError) << setup.message();
        EXPECT_EQ(setup.out.outFlags, c.outFlags);
        ASSERT_EQ(found.effect().paramsSetup().code, kNoError);
        EXPECT_EQ(found.effect().control(kParamAmount).kind(), c.amountKind);

        // Both passes get the same settings and the same input, which the comparison of their
        // outputs after the loop relies on.
        found.effect().setPopup(kParamNoise, 1);
        SetAmountPercent(found.effect(), 50);
        const Image input(5, 3, 11);
        // Seed 0 makes each output byte start 11 away from its input byte, so a render that wrote
        // nothing would fail the colour check below.
        Image output(5, 3, 0);
        ASSERT_EQ(found.effect().render(input.layer, output.layer), kNoError);
        for (std::size_t i = 0; i < input.pixels.size(); ++i) {
            // Byte 0 of each four-byte pixel is left out, as the noise may change it. The other
            // three, 45 of the 60 bytes, must come through unchanged.
            if (i % 4 != 0) {
                ASSERT_EQ(output.pixels[i], input.pixels[i]) << "colour byte " << i;
            }
        }
        // Copied out because the output image ends with this pass of the loop.
        outputs.push_back(output.pixels);
        EXPECT_EQ(found.effect().globalSetdown().code, kNoError);
    }
    // Both entries exist here: a failed ASSERT in the loop would have left the test before this
    // line.
    EXPECT_EQ(outputs[0], outputs[1]) << "both registrations render the same noise";
}

TEST(RegisteredEffect, ChoosesByKind) {
    for (const auto& [which, id] :
         {std::pair{Registration::Legacy, 16000}, std::pair{Registration::Current, 16001}}) {
        standin::Host host;
        // The third argument picks the registration: its kind here, a match name or a whole record
        // in the other tests.
        RegisteredEffect found(host, ModuleFile(), which);
        EXPECT_EQ(found.registration().listId, id);
        EXPECT_EQ(found.globalSetup().code, kNoError);
    }
}

TEST(RegisteredEffect, UnknownMatchNameIsAnError) {
    standin::Host host;
    // The constructor itself must throw, since the lambda does nothing else. The path of the
    // module file leads the message.
    EXPECT_EQ(ErrorOf([&] { RegisteredEffect(host, ModuleFile(), "QTRX Speklor3"); }),
              ModuleFile().string() + ": no registration with match name \"QTRX Speklor3\"");
}

// A registration that promises something else than the module declares is refused
// after GlobalSetup, and the effect is set down again.
TEST(RegisteredEffect, DisagreementWithGlobalSetupIsRefused) {
    const auto file = ModuleFile().string();
    // Each change edits a record in memory only, so the module still declares its real values and
    // the disagreement comes from the record alone.
    const struct {
        const char* label;
        std::function<void(standin::RegistrationRecord&)> change;
        std::string expected;
    } cases[] = {
        {"version", [](auto& r) { r.version = kRegisteredVersion + 1; },
         ": list 16001 does not match the module: eVER is " +
             standin::HexWord(kRegisteredVersion + 1) + " but GlobalSetup declares version " +
             standin::HexWord(kRegisteredVersion)},
        {"legacy flag claimed by the current list", [](auto& r) { r.globalFlags |= 0x00200000; },
         ": list 16001 does not match the module: eGLO is 0x00200400 but GlobalSetup declares "
         "outFlags 0x00000400"},
        {"both flag words",
         [](auto& r) {
             // Two words are wrong at once to show that the message lists each mismatch, joined by
             // "; ", and does not stop at the first.
             r.globalFlags = 0;
             r.globalFlags2 = 0;
         },
         ": list 16001 does not match the module: eGLO is 0x00000000 but GlobalSetup declares "
         "outFlags "
         "0x00000400; eGL2 is 0x00000000 but GlobalSetup declares outFlags2 0x00000080"},
    };
    for (const auto& c : cases) {
        // Read anew for each case, so that one case's change cannot leak into the next. Index 1 is
        // list 16001.
        auto registrations = standin::ReadRegistrations(ModuleFile());
        auto record = registrations[1];
        c.change(record);
        standin::Host host;
        RegisteredEffect found(host, ModuleFile(), record);
        // Building the effect from the altered record succeeds; the mismatch shows only once
        // globalSetup has the module's answer to compare with.
        EXPECT_EQ(ErrorOf([&] { found.globalSetup(); }), file + c.expected) << c.label;
        // These two checks show that the refusal cleaned up: the effect no longer counts as set up
        // and the host holds no live handles.
        EXPECT_FALSE(found.effect().setUp()) << c.label;
        EXPECT_EQ(host.handles().liveCount(), 0u) << c.label;
    }
}

// The entry point then declares the other registration's flags.
TEST(RegisteredEffect, ListNamingTheOtherEntryPointIsRefused) {
    auto record = standin::ReadRegistrations(ModuleFile())[0];
    // Only the entry name changes. The record keeps eGLO 0x00200400 from list 16000, while
    // main_new declares 0x00000400.
    record.entryName = "main_new";
    standin::Host host;
    RegisteredEffect found(host, ModuleFile(), record);
    EXPECT_EQ(ErrorOf([&] { found.globalSetup(); }),
              ModuleFile().string() +
                  ": list 16000 does not match the module: eGLO is 0x00200400 but "
                  "GlobalSetup declares outFlags 0x00000400");
    EXPECT_FALSE(found.effect().setUp());
}

TEST(RegisteredEffect, EditedListInACopyOfTheModuleIsRefused) {
    // The copy's list 16001 claims the legacy flag; its code is unchanged.
    std::vector<std::uint8_t> module = ReadBytes(ModuleFile());
    const std::vector<std::uint8_t> list = ReadBytes(GeneratedList(16001));
    // The list lies in the module byte for byte, so a plain search finds it in any module format.
    const auto at = std::search(module.begin(), module.end(), list.begin(), list.end());
    // Must stay fatal, as the next line writes through the iterator.
    ASSERT_NE(at, module.end()) << "list 16001 not found in the module file";
    // 258 is the offset of eGLO, 16 skips the four fields before its data, and 2 picks the third
    // byte, which holds bits 16 to 23 in little-endian order.
    at[258 + 16 + 2] = 0x20; // eGLO 0x00000400 -> 0x00200400

    // Hashing the module's path gives builds in different places their own directory, while a
    // rerun of the same build uses the same one again.
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("speklor-registration-" + std::to_string(std::hash<std::string>{}(ModuleFile().string())));
    std::filesystem::create_directories(dir);
    const auto copy = dir / ModuleFile().filename();
    WriteBytes(copy, module);
    {
        // The inner block destroys the effect and the host before the directory is removed, since
        // Windows does not delete a module file that is still loaded.
        standin::Host host;
        RegisteredEffect found(host, copy, Registration::Current);
        EXPECT_EQ(found.registration().globalFlags, 0x00200400u);
        EXPECT_EQ(ErrorOf([&] { found.globalSetup(); }),
                  copy.string() + ": list 16001 does not match the module: eGLO is 0x00200400 but "
                                  "GlobalSetup declares outFlags 0x00000400");
    }
    // With an error code, remove_all reports a failed cleanup there and does not throw, so
    // leftovers cannot fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

} // namespace
} // namespace speklor::test
