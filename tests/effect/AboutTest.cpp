// The About text: the table's text formatted with the version 1.1, and nothing else.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/Bytes.h"
#include "tests/support/ModuleFixture.h"

namespace speklor {
namespace {

using standin::Registration;
using test::HostedEffect;

constexpr const char* kAboutText =
    "Speklor, v1.1#{cr}#{cr}A Speklor noise effect.#{cr}#{cr}"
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
            EXPECT_TRUE(std::equal(got.begin(), got.begin() + offsetof(OutData, message), was.begin()));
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

} // namespace
} // namespace speklor
