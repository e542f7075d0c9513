// The effect description installed for Kdenlive against the plugin's own answers:
// the plugin's parameters (Angle Degrees for Angle) and kinds, the plugin's defaults,
// choice values the plugin takes, and the module's texts on show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "controltable/ControlTable.h"
#include "tests/frei0r/FilterLibrary.h"
#include "tests/frei0r/KdenliveDescription.h"

namespace speklor::test {
namespace {

TEST(KdenliveDescription, IsWellFormedXmlForTheMltFilter) {
    const std::string command =
        std::string("python3 -c 'import sys, xml.etree.ElementTree as E; "
                    "r = E.parse(sys.argv[1]).getroot(); "
                    "sys.exit(r.tag != \"effect\" or r.get(\"tag\") != \"frei0r.speklor\")' '") +
        SPEKLOR_KDENLIVE_DESCRIPTION + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(KdenliveDescription, ParametersAreThePluginsOwn) {
    const std::string xml = ReadText(SPEKLOR_KDENLIVE_DESCRIPTION);
    const std::vector<Parameter> parameters = Parameters(xml);
    f0r_plugin_info_t info{};
    BuiltFilter().getPluginInfo(&info);
    std::map<std::string, int> indexOf;
    for (int i = 0; i < info.num_params; ++i) {
        f0r_param_info_t param{};
        BuiltFilter().getParamInfo(&param, i);
        indexOf[param.name] = i;
    }
    // Every parameter but Angle, in turns, which Angle Degrees stands in for.
    ASSERT_EQ(static_cast<int>(parameters.size()), info.num_params - 1) << xml;
    ASSERT_EQ(indexOf.count("Angle"), 1u);

    PluginInstance fresh(16, 16);
    std::map<std::string, int> described;
    for (const Parameter& parameter : parameters) {
        const auto& a = parameter.attributes;
        const std::string type = a.at("type");
        const std::string name = a.at("name");
        SCOPED_TRACE(name);
        ASSERT_EQ(indexOf.count(name), 1u) << "not a parameter of the plugin";
        EXPECT_NE(name, "Angle");
        EXPECT_EQ(++described[name], 1) << "described twice";
        const int i = indexOf.at(name);
        f0r_param_info_t param{};
        BuiltFilter().getParamInfo(&param, i);
        switch (param.type) {
        case F0R_PARAM_STRING: {
            EXPECT_EQ(type, "list");
            EXPECT_EQ(a.at("default"), fresh.text(i));
            // Every listed value is one the plugin takes, in the spelling it gives back.
            PluginInstance plugin(16, 16);
            for (const std::string& value : Split(a.at("paramlist"), ';')) {
                plugin.set(i, value.c_str());
                EXPECT_EQ(plugin.text(i), value);
            }
            EXPECT_EQ(Split(a.at("paramlist"), ';').size(), Split(parameter.display, ',').size());
            break;
        }
        case F0R_PARAM_BOOL:
            EXPECT_EQ(type, "bool");
            EXPECT_EQ(std::strtod(a.at("default").c_str(), nullptr), fresh.number(i));
            break;
        case F0R_PARAM_DOUBLE:
            EXPECT_TRUE(type == "animated" || type == "constant") << type;
            EXPECT_EQ(std::strtod(a.at("default").c_str(), nullptr), fresh.number(i));
            break;
        default:
            ADD_FAILURE() << "type " << param.type;
        }
    }
}

TEST(KdenliveDescription, ShowsTheModulesChoiceTexts) {
    const std::vector<Parameter> parameters = Parameters(ReadText(SPEKLOR_KDENLIVE_DESCRIPTION));
    ASSERT_EQ(parameters.size(), 8u);
    const auto shown = [](std::span<const Choice> choices) {
        std::string texts;
        for (const Choice& choice : choices) {
            if (!texts.empty())
                texts += ',';
            texts += choice.text;
        }
        return texts;
    };
    EXPECT_EQ(parameters[0].display, shown(kNoiseChoices));
    EXPECT_EQ(parameters[2].display, shown(kOriginalAlphaChoices));
    EXPECT_EQ(parameters[3].display, shown(kOverflowChoices));
    EXPECT_EQ(parameters[3].display, "Clip,Wrap Back,Wrap");
}

TEST(KdenliveDescription, PanelRangesMapOntoTheControls) {
    const std::vector<Parameter> parameters = Parameters(ReadText(SPEKLOR_KDENLIVE_DESCRIPTION));
    ASSERT_EQ(parameters.size(), 8u);
    const auto frei0rValue = [&](int i, const char* end) {
        const auto& a = parameters[i].attributes;
        const double factor =
            a.count("factor") ? std::strtod(a.at("factor").c_str(), nullptr) : 1.0;
        return std::strtod(a.at(end).c_str(), nullptr) / factor;
    };
    // Amount over the module's slider, 0 to 100 %, where frei0r's 1.0 is 100 %.
    EXPECT_EQ(frei0rValue(1, "min"), kAmountControl.slider.low / 100.0);
    EXPECT_EQ(frei0rValue(1, "max"), kAmountControl.slider.high / 100.0);
    EXPECT_EQ(frei0rValue(1, "max"), 1.0);
    // Every revolution the module takes, 1 to 88, where frei0r's 1.0 is 88.
    const ValueRange revolutions = kCycleRevolutionsControl.valid;
    EXPECT_EQ(frei0rValue(7, "min"), revolutions.low / revolutions.high);
    EXPECT_EQ(frei0rValue(7, "max"), 1.0);
    // Ten turns either way, in degrees as typed; the noise may run backwards.
    EXPECT_EQ(parameters[4].attributes.at("name"), "Angle Degrees");
    EXPECT_EQ(frei0rValue(4, "min"), -3600.0);
    EXPECT_EQ(frei0rValue(4, "max"), 3600.0);
    EXPECT_EQ(parameters[5].attributes.at("name"), "Speed");
    EXPECT_EQ(frei0rValue(5, "min"), -frei0rValue(5, "max"));
}

TEST(KdenliveDescription, NeverSlicesTheFrame) {
    // MLT's `threads` property would run the filter once per slice, and every slice
    // would repeat the first slice's noise.
    EXPECT_EQ(ReadText(SPEKLOR_KDENLIVE_DESCRIPTION).find("threads"), std::string::npos);
}

} // namespace
} // namespace speklor::test
