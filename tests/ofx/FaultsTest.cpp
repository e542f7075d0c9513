// Faults get clean answers: a host without a suite the plug-in needs is told so at
// Load, and a render that cannot have its images, or has images it cannot take,
// fails without writing a byte.
#include <gtest/gtest.h>

#include "ofx/api/Memory.h"
#include "ofx/api/Message.h"
#include "ofx/api/MultiThread.h"
#include "tests/ofx/Reference.h"

namespace speklor::ofxtest {
namespace {

using namespace ofx;

class OfxRequiredSuites : public ::testing::TestWithParam<const char*> {};

TEST_P(OfxRequiredSuites, MissingGivesMissingHostFeatureAtLoad) {
    HostFaults faults;
    faults.missingSuites = {GetParam()};
    TestHost host(BuiltBundle(), faults);
    EXPECT_EQ(host.load(), kOfxStatErrMissingHostFeature);
}

INSTANTIATE_TEST_SUITE_P(, OfxRequiredSuites,
                         ::testing::Values(kOfxPropertySuite, kOfxImageEffectSuite,
                                           kOfxParameterSuite, kOfxMemorySuite));

// The plug-in starts no thread and can do without messages.
TEST(OfxOptionalSuites, MissingStillRenders) {
    HostFaults faults;
    faults.missingSuites = {kOfxMultiThreadSuite, kOfxMessageSuite};
    OfxRun run(Depth::Byte, {0, 0, 8, 8}, RowOrder::BottomUp, 0, faults);
    ASSERT_EQ(run.upStatus, kOfxStatOK);
    SetParams(run.host, {});
    EXPECT_EQ(run.host.render(0.0, {0, 0, 8, 8}), kOfxStatOK);
}

struct FetchFault {
    const char* name;
    bool source;
};

void PrintTo(const FetchFault& fault, std::ostream* os) {
    *os << fault.name;
}

class OfxImageFetch : public ::testing::TestWithParam<FetchFault> {};

TEST_P(OfxImageFetch, FailingGivesFailedAndWritesNothing) {
    HostFaults faults;
    (GetParam().source ? faults.failSourceFetch : faults.failOutputFetch) = true;
    for (Depth depth : {Depth::Byte, Depth::Short, Depth::Float}) {
        OfxRun run(depth, {0, 0, 12, 7}, RowOrder::BottomUp, 0, faults);
        ASSERT_EQ(run.upStatus, kOfxStatOK);
        SetParams(run.host, {});
        const std::vector<std::uint8_t> before = run.output.storage();
        EXPECT_EQ(run.host.render(0.0, {0, 0, 12, 7}), kOfxStatFailed);
        EXPECT_EQ(run.output.storage(), before);
        EXPECT_EQ(run.host.imagesHeld(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(, OfxImageFetch,
                         ::testing::Values(FetchFault{"Source", true}, FetchFault{"Output", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OfxImageFormat, DepthsThatDifferAreRefusedWithoutWriting) {
    OfxRun run(Depth::Byte, {0, 0, 6, 6});
    ASSERT_EQ(run.upStatus, kOfxStatOK);
    SetParams(run.host, {});
    TestImage deep(Depth::Float, {0, 0, 6, 6});
    run.host.connectSource(deep);
    const std::vector<std::uint8_t> before = run.output.storage();
    EXPECT_EQ(run.host.render(0.0, {0, 0, 6, 6}), kOfxStatErrImageFormat);
    EXPECT_EQ(run.output.storage(), before);
    EXPECT_EQ(run.host.messages().size(), 1u);
}

TEST(OfxImageFormat, ASourceShortOfTheWindowIsRefusedWithoutWriting) {
    OfxRun run(Depth::Byte, {0, 0, 6, 6});
    ASSERT_EQ(run.upStatus, kOfxStatOK);
    SetParams(run.host, {});
    TestImage small(Depth::Byte, {0, 0, 6, 5});
    run.host.connectSource(small, OfxRectD{0, 0, 6, 6});
    const std::vector<std::uint8_t> before = run.output.storage();
    EXPECT_EQ(run.host.render(0.0, {0, 0, 6, 6}), kOfxStatErrImageFormat);
    EXPECT_EQ(run.output.storage(), before);
}

// The noise counts the pixels of the whole frame in 32-bit sizes: a region of
// definition wider than that cannot be rendered, and nothing is written.
TEST(OfxImageFormat, ARegionOfDefinitionTooLargeIsRefusedWithoutWriting) {
    OfxRun run(Depth::Byte, {0, 0, 6, 6});
    ASSERT_EQ(run.upStatus, kOfxStatOK);
    SetParams(run.host, {});
    run.host.connectSource(run.source, OfxRectD{-2e9, 0, 2e9, 6});
    const std::vector<std::uint8_t> before = run.output.storage();
    EXPECT_EQ(run.host.render(0.0, {0, 0, 6, 6}), kOfxStatErrImageFormat);
    EXPECT_EQ(run.output.storage(), before);
}

} // namespace
} // namespace speklor::ofxtest
