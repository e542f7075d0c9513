// The plug-in as a host meets it: the binary's exports and record, what Describe and
// DescribeInContext declare, the region and clip preference answers, and the whole
// sequence of actions from Load to Unload with nothing left held.
#include <gtest/gtest.h>

#include <set>

#include "tests/ofx/Reference.h"
#include "tests/support/DynamicSymbols.h"

namespace speklor::ofxtest {
namespace {

using namespace ofx;

#ifndef _WIN32
// The names are compared as a whole set, so an extra exported symbol fails the test just as a
// missing one does. The listing's status is checked first, because a failed listing would
// otherwise look like a wrong set of exports.
TEST(OfxBinary, ExportsExactlyTheTwoFunctions) {
    const test::SymbolListing listing = test::DefinedDynamicSymbols(BuiltBundleBinary());
    ASSERT_EQ(listing.status, 0) << listing.output;
    EXPECT_EQ(listing.names, (std::set<std::string>{"OfxGetNumberOfPlugins", "OfxGetPlugin"}))
        << listing.output;
}
#endif

TEST(OfxBinary, HandsOutOneImageEffect) {
    const PluginBinary& binary = BuiltBundle();
    // The binary offers no set-host function of its own, in line with its two exports, so a host
    // has to hand itself over through the setHost member of the plug-in record.
    EXPECT_EQ(binary.setHost, nullptr);
    ASSERT_EQ(binary.getNumberOfPlugins(), 1);
    // With one plug-in, index 1 is the first past the end; it and a negative index must give null.
    EXPECT_EQ(binary.getPlugin(1), nullptr);
    EXPECT_EQ(binary.getPlugin(-1), nullptr);
    const OfxPlugin* plugin = binary.getPlugin(0);
    ASSERT_NE(plugin, nullptr);
    EXPECT_STREQ(plugin->pluginApi, kOfxImageEffectPluginApi);
    EXPECT_EQ(plugin->apiVersion, 1);
    EXPECT_STREQ(plugin->pluginIdentifier, "org.speklor.Speklor");
    EXPECT_NE(plugin->setHost, nullptr);
    EXPECT_NE(plugin->mainEntry, nullptr);
}

TEST(OfxDescribe, DeclaresContextsDepthsAndThreading) {
    TestHost host(BuiltBundle());
    ASSERT_EQ(host.load(), kOfxStatOK);
    ASSERT_EQ(host.describe(), kOfxStatOK);
    const PropertySet& p = host.descriptor().props;
    // Lists are compared as vectors, so the order in which the contexts, depths and icons are
    // declared counts too.
    EXPECT_EQ(
        p.strings(kOfxImageEffectPropSupportedContexts),
        (std::vector<std::string>{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}));
    EXPECT_EQ(p.strings(kOfxImageEffectPropSupportedPixelDepths),
              (std::vector<std::string>{kOfxBitDepthByte, kOfxBitDepthShort, kOfxBitDepthFloat}));
    EXPECT_EQ(p.string(kOfxImageEffectPluginRenderThreadSafety), kOfxImageEffectRenderFullySafe);
    // The -1 passed along with each name matches neither answer, so it cannot be mistaken for a
    // declared 0 or 1.
    EXPECT_EQ(p.integer(kOfxImageEffectPropSupportsTiles, -1), 1);
    EXPECT_EQ(p.integer(kOfxImageEffectPropSupportsMultiResolution, -1), 1);
    EXPECT_EQ(p.integer(kOfxImageEffectPluginPropHostFrameThreading, -1),
              1); // the host's threads, not ours
    EXPECT_EQ(p.integer(kOfxImageEffectPropTemporalClipAccess, -1), 0);
    EXPECT_EQ(p.integer(kOfxImageEffectPropSupportsMultipleClipDepths, -1), 0);
    EXPECT_EQ(p.string(kOfxPropLabel), "Speklor");
    EXPECT_EQ(p.string(kOfxImageEffectPluginPropGrouping), "Draw");
    EXPECT_EQ(p.strings(kOfxPropIcon),
              (std::vector<std::string>{"org.speklor.Speklor.svg", "org.speklor.Speklor.png"}));
}

class OfxContexts : public ::testing::TestWithParam<const char*> {};

// Follows the order a host must keep: Load, Describe, then DescribeInContext for the context under
// test. Both contexts must declare the same clips and parameters, so one body serves for both.
TEST_P(OfxContexts, DeclareTheClipsAndTheParameters) {
    TestHost host(BuiltBundle());
    ASSERT_EQ(host.load(), kOfxStatOK);
    ASSERT_EQ(host.describe(), kOfxStatOK);
    ASSERT_EQ(host.describeInContext(GetParam()), kOfxStatOK);
    Effect& d = *host.contextDescriptor();
    // Two clips in all, with each of the two names found once below, means there is no third.
    ASSERT_EQ(d.clips.size(), 2u);
    for (const char* name : {kOfxImageEffectSimpleSourceClipName, kOfxImageEffectOutputClipName}) {
        ASSERT_EQ(d.clips.count(name), 1u) << name;
        EXPECT_EQ(d.clips.at(name)->props.strings(kOfxImageEffectPropSupportedComponents),
                  (std::vector<std::string>{kOfxImageComponentRGBA}));
    }
    // Named by identifiers that scripts and saved projects use as they are, labelled as
    // the module names its controls.
    const struct {
        const char* name;
        const char* label;
        const char* type;
    } declared[] = {
        {"noise", "Noise", kOfxParamTypeChoice},
        {"amount", "Amount", kOfxParamTypeDouble},
        {"original_alpha", "Original Alpha", kOfxParamTypeChoice},
        {"overflow", "Overflow", kOfxParamTypeChoice},
        {"angle", "Angle", kOfxParamTypeDouble},
        {"cycle_noise", "Cycle Noise", kOfxParamTypeBoolean},
        {"cycle_revolutions", "Cycle Revolutions", kOfxParamTypeInteger},
        {"premultiplied_colour", "Premultiplied Colour", kOfxParamTypeChoice},
    };
    // This stops the test on a mismatch, because the loop below indexes the order list up to the
    // length of this table.
    ASSERT_EQ(d.params.order.size(), std::size(declared));
    // A name that was not declared makes at() throw, which the test framework reports as a failure
    // of this test.
    const auto props = [&](const char* name) -> const PropertySet& {
        return d.params.params.at(name)->props;
    };
    const auto type = [&](const char* name) { return props(name).string(kOfxParamPropType); };
    for (std::size_t i = 0; i < std::size(declared); ++i) {
        // Position is checked as well as presence, so moving a parameter in the declaration means
        // moving its row in the table.
        EXPECT_EQ(d.params.order[i], declared[i].name);
        EXPECT_EQ(type(declared[i].name), declared[i].type) << declared[i].name;
        EXPECT_EQ(props(declared[i].name).string(kOfxPropLabel), declared[i].label);
        EXPECT_EQ(props(declared[i].name).string(kOfxParamPropScriptName), declared[i].name);
    }
    // A host stores a choice as an index into this list, and the conversion to controls works from
    // the same index. Reordering the labels would therefore change what an existing project
    // renders: index 3 of Original Alpha has to stay Edges, for instance.
    EXPECT_EQ(props("premultiplied_colour").strings(kOfxParamPropChoiceOption),
              (std::vector<std::string>{"Scale with Alpha", "Keep"}));
    EXPECT_EQ(props("premultiplied_colour").integer(kOfxParamPropDefault, -1), 0);
    EXPECT_EQ(type("noise"), kOfxParamTypeChoice);
    EXPECT_EQ(props("noise").strings(kOfxParamPropChoiceOption),
              (std::vector<std::string>{"Uniform Random", "Squared Random", "Uniform Animation",
                                        "Squared Animation"}));
    EXPECT_EQ(props("noise").integer(kOfxParamPropDefault, -1), 0);
    EXPECT_EQ(props("original_alpha").strings(kOfxParamPropChoiceOption),
              (std::vector<std::string>{"Add", "Clamp", "Scale", "Edges"}));
    EXPECT_EQ(props("original_alpha").integer(kOfxParamPropDefault, -1), 1); // Clamp
    EXPECT_EQ(props("overflow").strings(kOfxParamPropChoiceOption),
              (std::vector<std::string>{"Clip", "Wrap Back", "Wrap"}));
    EXPECT_EQ(props("overflow").integer(kOfxParamPropDefault, -1), 1); // Wrap Back

    EXPECT_EQ(type("amount"), kOfxParamTypeDouble);
    // The hard range of 0 to 10000 percent matches the amounts of 0 to 100 that the conversion
    // accepts, while the display range stops at 100 percent. Values above it can still be entered
    // or scripted.
    EXPECT_EQ(props("amount").number(kOfxParamPropMin, -1), 0.0);
    EXPECT_EQ(props("amount").number(kOfxParamPropMax, -1), 10000.0);
    EXPECT_EQ(props("amount").number(kOfxParamPropDisplayMax, -1), 100.0);
    // With Amount at 0 and Original Alpha at Clamp, a newly applied effect copies its source until
    // the user raises the Amount.
    EXPECT_EQ(props("amount").number(kOfxParamPropDefault, -1), 0.0);

    EXPECT_EQ(type("angle"), kOfxParamTypeDouble);
    EXPECT_EQ(props("angle").string(kOfxParamPropDoubleType), kOfxParamDoubleTypeAngle);
    // -32768 degrees is the lowest angle that fits the module's 32-bit word of 65536ths. The
    // second argument is 0 here, because -1 would say nothing more about a negative limit.
    EXPECT_EQ(props("angle").number(kOfxParamPropMin, 0), -32768.0);
    EXPECT_EQ(type("cycle_noise"), kOfxParamTypeBoolean);
    EXPECT_EQ(type("cycle_revolutions"), kOfxParamTypeInteger);
    // The same limits of 1 and 88 to which the conversion clamps, so a host that enforces them
    // never has a value altered.
    EXPECT_EQ(props("cycle_revolutions").integer(kOfxParamPropMin, -1), 1);
    EXPECT_EQ(props("cycle_revolutions").integer(kOfxParamPropMax, -1), 88);
    for (const std::string& name : d.params.order)
        EXPECT_EQ(d.params.params.at(name)->props.integer(kOfxParamPropAnimates, -1), 1) << name;
}

INSTANTIATE_TEST_SUITE_P(, OfxContexts,
                         ::testing::Values(kOfxImageEffectContextFilter,
                                           kOfxImageEffectContextGeneral));

TEST(OfxRegions, DefinitionIsTheSourcesAndInterestIsTheWindow) {
    OfxRun run(Depth::Byte, {-3, 5, 40, 29});
    ASSERT_EQ(run.upStatus, kOfxStatOK);
    // Both rectangles start at zero and no expected edge is zero, so an action that replies OK
    // without filling in its answer still fails.
    OfxRectD rod{};
    ASSERT_EQ(run.host.regionOfDefinition(0.0, {1, 1}, rod), kOfxStatOK);
    EXPECT_EQ(rod.x1, -3);
    EXPECT_EQ(rod.y1, 5);
    EXPECT_EQ(rod.x2, 40);
    EXPECT_EQ(rod.y2, 29);
    OfxRectD roi{};
    // The window has fractional edges, 1.5 and 12.25, which must come back unrounded: each output
    // pixel needs only the source pixel at its own place, so nothing is added around the window.
    ASSERT_EQ(run.host.regionsOfInterest(0.0, {1, 1}, {1.5, 7, 20, 12.25}, roi), kOfxStatOK);
    EXPECT_EQ(roi.x1, 1.5);
    EXPECT_EQ(roi.y1, 7);
    EXPECT_EQ(roi.x2, 20);
    EXPECT_EQ(roi.y2, 12.25);
}

class OfxPremultiplication : public ::testing::TestWithParam<const char*> {};

// Premultiplied stays premultiplied and straight stays straight; an opaque source has
// noise in its alpha once rendered, under colour that passed through: straight.
TEST_P(OfxPremultiplication, OfTheOutputFollowsTheSource) {
    OfxRun run(Depth::Float, {0, 0, 4, 4});
    ASSERT_EQ(run.upStatus, kOfxStatOK);
    // Connects the same image again with the premultiplication under test, before the preferences
    // are asked for, since the answer depends on it.
    run.host.connectSource(run.source, GetParam());
    PropertySet out;
    ASSERT_EQ(run.host.clipPreferences(out), kOfxStatOK);
    // The parameter is a C string, so it is wrapped in std::string to compare the text and not the
    // pointers.
    EXPECT_EQ(out.string(kOfxImageEffectPropPreMultiplication),
              std::string(GetParam()) == kOfxImageOpaque ? kOfxImageUnPreMultiplied : GetParam());
    // The property name is the standard prefix followed by the clip's name, so these strings must
    // follow the clip names declared in DescribeInContext.
    EXPECT_EQ(out.string("OfxImageClipPropComponents_Output"), kOfxImageComponentRGBA);
    EXPECT_EQ(out.string("OfxImageClipPropComponents_Source"), kOfxImageComponentRGBA);
}

INSTANTIATE_TEST_SUITE_P(, OfxPremultiplication,
                         ::testing::Values(kOfxImageOpaque, kOfxImagePreMultiplied,
                                           kOfxImageUnPreMultiplied));

// Runs six separate lives, two contexts by three depths, each with its own host and instance.
// Within a life the order is preferences, begin sequence, three frames, end sequence, destroy,
// unload.
TEST(OfxLifeCycle, EveryActionFromLoadToUnloadLeavesNothingHeld) {
    for (const char* context : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}) {
        for (Depth depth : {Depth::Byte, Depth::Short, Depth::Float}) {
            OfxRun run(depth, {0, 0, 16, 9}, RowOrder::BottomUp, 0, {}, context);
            ASSERT_EQ(run.upStatus, kOfxStatOK);
            PropertySet prefs;
            EXPECT_EQ(run.host.clipPreferences(prefs), kOfxStatOK);
            EXPECT_EQ(run.host.beginSequence(0, 2), kOfxStatOK);
            for (double t : {0.0, 1.0, 2.0})
                EXPECT_EQ(run.host.render(t, {0, 0, 16, 9}), kOfxStatOK);
            EXPECT_EQ(run.host.endSequence(0, 2), kOfxStatOK);
            // Counted before the instance is destroyed, so images or memory that only its
            // destruction would release are still caught.
            EXPECT_EQ(run.host.imagesHeld(), 0);
            EXPECT_EQ(run.host.memoryBlocksHeld(), 0);
            EXPECT_EQ(run.host.destroyInstance(), kOfxStatOK);
            EXPECT_EQ(run.host.unload(), kOfxStatOK);
        }
    }
}

TEST(OfxLifeCycle, UnknownActionsGetTheDefaultReply) {
    OfxRun run(Depth::Byte, {0, 0, 2, 2});
    ASSERT_EQ(run.upStatus, kOfxStatOK);
    // Both property sets are null, so the action has to be turned away by its name before any
    // argument is read.
    EXPECT_EQ(run.host.action("OfxActionNoSuchThing", run.host.instance(), nullptr, nullptr),
              kOfxStatReplyDefault);
    // The default reply to this action tells the host that the effect is not an identity, so it
    // goes on to call render even when Amount is 0.
    EXPECT_EQ(
        run.host.action(kOfxImageEffectActionIsIdentity, run.host.instance(), nullptr, nullptr),
        kOfxStatReplyDefault);
}

} // namespace
} // namespace speklor::ofxtest
