// The services as the module reaches them, through the function pointers in InData.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standin/CommandScope.h"
#include "standin/Host.h"

namespace speklor::standin {
namespace {

// Fills a new InData with the host's function pointers. The pointers do not name their host: a
// call is served by the host of the current CommandScope, so most tests open one before using
// them.
InData Services(const Host& host) {
    InData in{};
    host.fillServices(in);
    return in;
}

TEST(HostServices, RefusedOutsideACommand) {
    Host host;
    // No CommandScope is open, so there is no host to serve the calls: they are refused, the
    // buffer keeps its text and nothing is logged.
    const InData in = Services(host);
    char buffer[8] = "keep";
    EXPECT_EQ(in.utils->copyString(buffer, "x"), kHostRejected);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(in.utils->newHandle(8), nullptr);
    EXPECT_EQ(in.getString(nullptr, 0, 0, 0), nullptr);
    EXPECT_TRUE(host.calls().empty());
}

// Whatever the host's own work throws stays in the host: the module hears the
// out-of-memory code (or a null text or handle).
TEST(HostServices, RunningOutOfMemoryIsAnswerNeverAThrow) {
    HostFaults faults;
    faults.outOfMemory = true;
    Host host(faults);
    const InData in = Services(host);
    // Without this scope the calls would be refused as outside a command and would never meet the
    // memory fault.
    CommandScope scope(host, nullptr);
    StringTableRef table = nullptr;
    char text[8] = "";
    const void* suite = nullptr;
    LayerImage image{};
    ParamDef def{};
    // The fault comes before the check of the arguments: releasing a null table is answered with
    // kHostRejected in a healthy host, but with kOutOfMemory here. The list runs in order, so
    // "service 6" in a failure is formatMessage.
    const ErrorCode codes[] = {
        in.addParam(nullptr, kAppendParam, &def),
        in.registerStrings(&table, kStringTableVersion),
        in.releaseStrings(&table),
        in.utils->copyImage(nullptr, &image, &image, nullptr, nullptr),
        in.utils->fillImage(nullptr, nullptr, nullptr, &image),
        in.utils->disposeHandle(nullptr),
        in.utils->formatMessage(text, "%ld", 1),
        in.utils->copyString(text, "x"),
        in.suites->acquireByName(kParamUtilsSuiteName, kParamUtilsSuiteVersion, &suite),
        in.suites->releaseByName(kParamUtilsSuiteName, kParamUtilsSuiteVersion),
    };
    for (std::size_t i = 0; i < std::size(codes); ++i)
        EXPECT_EQ(codes[i], kOutOfMemory) << "service " << i;
    // These two return pointers and have no code to give, so null is their only way to report the
    // failure.
    EXPECT_EQ(in.utils->newHandle(8), nullptr);
    EXPECT_EQ(in.getString(table, 0, 0, 0), nullptr);
}

TEST(HostServices, EachHostServesItsOwnCommands) {
    Host first;
    Host second;
    const InData in = Services(first);
    {
        // The sizes 8, 16 and 24 tell the calls apart in the logs.
        CommandScope outer(first, nullptr);
        in.utils->newHandle(8);
        {
            CommandScope inner(second, nullptr);
            in.utils->newHandle(16); // the same pointers, served by the current host
        }
        // The end of the inner scope must put the outer one back, so this call lands in the first
        // host's log as its second entry.
        in.utils->newHandle(24);
    }
    ASSERT_EQ(first.calls().size(), 2u);
    EXPECT_EQ(first.calls()[1].number, 24);
    ASSERT_EQ(second.calls().size(), 1u);
    EXPECT_EQ(second.calls()[0].number, 16);
    EXPECT_EQ(CurrentCommand(), nullptr);
}

TEST(HostServices, SuitesByNameAndVersion) {
    Host host;
    const InData in = Services(host);
    CommandScope scope(host, nullptr);
    struct Case {
        const char* name;
        std::int32_t version;
        ErrorCode code;
    };
    // Name and version must both match, and the name in full: a mere beginning of it is refused.
    const Case cases[] = {
        {"PF Param Utils Suite", 3, kNoError},
        {"PF Param Utils Suite", 2, kUnknownSuite},
        {"PF Param Utils", 3, kUnknownSuite},
        {"", 3, kUnknownSuite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.version));
        // Reset for each case, so a pointer from an earlier success cannot pass for this one's.
        const void* suite = nullptr;
        EXPECT_EQ(in.suites->acquireByName(c.name, c.version, &suite), c.code);
        EXPECT_EQ(suite != nullptr, c.code == kNoError);
    }
    // Only the first case acquired the suite, so one hold is left, and the first release below
    // uses it up.
    EXPECT_EQ(host.suitesHeld("PF Param Utils Suite"), 1);
    EXPECT_EQ(in.suites->releaseByName("PF Param Utils Suite", 3), kNoError);
    EXPECT_EQ(in.suites->releaseByName("PF Param Utils Suite", 3), kUnknownSuite)
        << "not held any more";
    EXPECT_EQ(host.suitesHeld("PF Param Utils Suite"), 0);

    // The fault shows when the services are filled in, hence the second call to Services.
    host.faults().noSuites = true;
    EXPECT_EQ(Services(host).suites, nullptr);
}

TEST(HostServices, CopyStringAndFormatMessageWriteWhatTheyWereGiven) {
    Host host;
    const InData in = Services(host);
    CommandScope scope(host, nullptr);
    char name[32];
    // The filler shows how far the copy writes: "Amount" takes bytes 0 to 5 and its NUL byte 6, so
    // byte 7 must still be 'x'.
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(in.utils->copyString(name, "Amount"), kNoError);
    EXPECT_STREQ(name, "Amount");
    EXPECT_EQ(name[7], 'x') << "only the text and its NUL";
    // A null text is refused, yet the buffer is emptied and does not keep the old name.
    EXPECT_EQ(in.utils->copyString(name, nullptr), kHostRejected);
    EXPECT_STREQ(name, "");

    OutData out{};
    EXPECT_EQ(in.utils->formatMessage(out.message, "v%ld.%ld", 1, 1), kNoError);
    EXPECT_STREQ(out.message, "v1.1");
    const auto calls = host.calls();
    // The refused copy is logged too, so the formatted message is the third entry, at index 2.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, "Amount");
    EXPECT_EQ(calls[2].text, "v1.1");
}

TEST(HostServices, HandlesAndStringsThroughTheService) {
    Host host;
    const InData in = Services(host);
    CommandScope scope(host, nullptr);
    Handle handle = in.utils->newHandle(8);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(in.utils->disposeHandle(handle), kNoError);
    EXPECT_EQ(in.utils->disposeHandle(handle), kHostRejected);

    StringTableRef bogus = nullptr;
    // A null table behind a valid address is a bad table, while a null address is refused as a
    // call.
    EXPECT_EQ(in.registerStrings(&bogus, kStringTableVersion), kBadStringTable);
    EXPECT_EQ(in.registerStrings(nullptr, kStringTableVersion), kHostRejected);
    EXPECT_EQ(in.releaseStrings(&bogus), kHostRejected);
    host.faults().newHandleFails = true;
    EXPECT_EQ(in.utils->newHandle(8), nullptr);
}

} // namespace
} // namespace speklor::standin
