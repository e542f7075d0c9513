// The About text: the table's text formatted with the version 1.1, and nothing else;
// a host text that would make the host's formatter read more than those two integers
// is never handed to it.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "effect/StringTable.h"
#include "tests/support/Bytes.h"
#include "tests/support/ModuleFixture.h"

namespace speklor {
namespace {

using standin::Registration;
using test::HostedEffect;

constexpr const char* kAboutText = "Speklor, v1.1#{cr}#{cr}A Speklor noise effect.#{cr}#{cr}"
                                   "Introduce noise to the alpha channel of a layer.#{cr}";

TEST(About, FormatsTheVersionIntoTheMessageOnly) {
    for (Registration registration : {Registration::Legacy, Registration::Current}) {
        HostedEffect e(registration);
        ASSERT_EQ(e.effect->globalSetup().code, kNoError);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            e.host->clearCalls();
            auto records = e.effect->records(0);
            std::memset(&records->out, 0x3C, sizeof records->out);
            const OutData before = records->out;
            EXPECT_EQ(e.effect->send(0, *records), kNoError);

            EXPECT_EQ(std::string(records->out.message), kAboutText);
            // Nothing outside the message's text changes: no ShowMessage, no other field.
            const std::size_t written = offsetof(OutData, message) + std::strlen(kAboutText) + 1;
            const auto got = test::BytesOf(records->out);
            const auto was = test::BytesOf(before);
            EXPECT_TRUE(
                std::equal(got.begin(), got.begin() + offsetof(OutData, message), was.begin()));
            EXPECT_TRUE(std::equal(got.begin() + written, got.end(), was.begin() + written));

            const auto calls = e.host->calls();
            ASSERT_EQ(calls.size(), 2u);
            EXPECT_EQ(calls[0].service, "getString");
            EXPECT_EQ(calls[0].number, 0);
            EXPECT_EQ(calls[1].service, "formatMessage");
            EXPECT_EQ(calls[1].pointer, static_cast<const void*>(records->out.message));
        }
    }
}

// A host may answer with a translated text of its own. It goes to formatMessage only
// when its conversions are the integers passed; otherwise the message is left alone.
TEST(About, HostTextIsAFormatOnlyWhenItsConversionsAreSupplied) {
    struct Case {
        const char* name;
        const char* hostText;
        std::optional<std::string> message; // nullopt: no formatMessage, message untouched
    };
    const Case cases[] = {
        {"two %ld", "Rauschen v%ld.%ld#{cr}", "Rauschen v1.1#{cr}"},
        {"%d and %ld", "v%d-%ld", "v1-1"},
        {"one %ld", "v%ld", "v1"},
        {"none", "Rauschen im Alphakanal.", "Rauschen im Alphakanal."},
        {"empty", "", ""},
        {"%%", "100%% v%ld.%ld %%", "100% v1.1 %"},
        {"three %ld", "v%ld.%ld.%ld", std::nullopt},
        {"%s", "v%ld by %s", std::nullopt},
        {"lone % at the end", "v%ld.%ld %", std::nullopt},
        {"%l at the end", "v%l", std::nullopt},
        {"%lld", "v%lld", std::nullopt},
        {"width", "v%2ld", std::nullopt},
        {"%x", "v%x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::HostFaults faults;
        faults.replacedStrings[StrAbout] = c.hostText;
        HostedEffect e(Registration::Current, faults);
        ASSERT_EQ(e.effect->globalSetup().code, kNoError);
        e.host->clearCalls();
        auto records = e.effect->records(0);
        std::memset(records->out.message, 0x3C, sizeof records->out.message);
        EXPECT_EQ(e.effect->send(0, *records), kNoError);

        const auto calls = e.host->calls();
        if (c.message) {
            ASSERT_EQ(calls.size(), 2u);
            EXPECT_EQ(calls[1].service, "formatMessage");
            EXPECT_EQ(std::string(records->out.message), *c.message);
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].service, "getString");
            EXPECT_EQ(std::string(records->out.message, sizeof records->out.message),
                      std::string(sizeof records->out.message, '\x3C'));
        }
    }
}

} // namespace
} // namespace speklor
