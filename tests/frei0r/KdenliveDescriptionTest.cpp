// The effect description installed for Kdenlive against the plugin's own answers and
// the control table: the plugin's parameters (Angle Degrees for Angle) and kinds, the
// plugin's defaults, choice values the plugin takes, and the table's labels, units,
// help and choice texts on show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "controltable/ControlTable.h"
#include "controltable/EffectSummary.h"
#include "frei0r/FilterParameters.h"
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

// The parameter of the filter's parameter `name`.
const Parameter& Described(const std::vector<Parameter>& parameters, std::string_view name) {
    for (const Parameter& parameter : parameters)
        if (parameter.attributes.at("name") == name)
            return parameter;
    throw std::runtime_error("no parameter " + std::string(name));
}

std::string Trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Each parameter and the control whose words it shows; the panel's Angle is the
// filter's Angle Degrees.
struct Shows {
    std::string_view parameter;
    const ControlSpec& control;
};
const Shows kShown[] = {
    {"Noise", kNoiseControl},
    {"Amount", kAmountControl},
    {"Original Alpha", kOriginalAlphaControl},
    {"Overflow", kOverflowControl},
    {frei0r::kAngleDegreesName, kAngleControl},
    {"Speed", kSpeedControl},
    {"Cycle Noise", kCycleNoiseControl},
    {"Cycle Revolutions", kCycleRevolutionsControl},
};

TEST(KdenliveDescription, ShowsTheControlTablesWords) {
    const std::string xml = ReadText(SPEKLOR_KDENLIVE_DESCRIPTION);
    const std::vector<Parameter> parameters = Parameters(xml);
    ASSERT_EQ(parameters.size(), std::size(kShown));
    EXPECT_EQ(Description(xml), kEffectSummary);
    for (const Shows& shows : kShown) {
        const ControlSpec& control = shows.control;
        SCOPED_TRACE(std::string(shows.parameter));
        const Parameter& p = Described(parameters, shows.parameter);
        EXPECT_EQ(p.label, control.name);
        // The table's help first; Kdenlive's own notes may follow it.
        EXPECT_EQ(p.comment.substr(0, control.help.size()), control.help) << p.comment;
        if (p.comment.size() > control.help.size()) {
            EXPECT_EQ(p.comment[control.help.size()], ' ') << p.comment;
        }
        const auto suffix = p.attributes.find("suffix");
        EXPECT_EQ(suffix == p.attributes.end() ? "" : Trimmed(suffix->second), control.unit);
        std::string choices;
        for (const Choice& choice : control.choices) {
            if (!choices.empty())
                choices += ',';
            choices += choice.text;
        }
        EXPECT_EQ(p.display, choices);
    }
}

TEST(KdenliveDescription, AmountStandsFirstUnderTheKeyframeRuler) {
    // Kdenlive lays out the parameters without keyframes first, then the animated ones
    // under its keyframe ruler, each group in the file's order.
    std::vector<std::string> animated;
    for (const Parameter& p : Parameters(ReadText(SPEKLOR_KDENLIVE_DESCRIPTION)))
        if (p.attributes.at("type") == "animated")
            animated.push_back(p.attributes.at("name"));
    EXPECT_EQ(animated, (std::vector<std::string>{"Amount", frei0r::kAngleDegreesName}));
}

TEST(KdenliveDescription, PanelRangesMapOntoTheControls) {
    const std::vector<Parameter> parameters = Parameters(ReadText(SPEKLOR_KDENLIVE_DESCRIPTION));
    const auto frei0rValue = [&](std::string_view name, const char* end) {
        const auto& a = Described(parameters, name).attributes;
        const double factor =
            a.count("factor") ? std::strtod(a.at("factor").c_str(), nullptr) : 1.0;
        return std::strtod(a.at(end).c_str(), nullptr) / factor;
    };
    // Amount over the module's slider, 0 to 100 %, where frei0r's 1.0 is 100 %.
    EXPECT_EQ(frei0rValue("Amount", "min"), kAmountControl.slider.low / 100.0);
    EXPECT_EQ(frei0rValue("Amount", "max"), kAmountControl.slider.high / 100.0);
    EXPECT_EQ(frei0rValue("Amount", "max"), 1.0);
    // Every revolution the module takes, 1 to 88, where frei0r's 1.0 is 88.
    const ValueRange revolutions = kCycleRevolutionsControl.valid;
    EXPECT_EQ(frei0rValue("Cycle Revolutions", "min"), revolutions.low / revolutions.high);
    EXPECT_EQ(frei0rValue("Cycle Revolutions", "max"), 1.0);
    // Ten turns either way, in degrees as typed; the noise may run backwards.
    EXPECT_EQ(frei0rValue(frei0r::kAngleDegreesName, "min"), -3600.0);
    EXPECT_EQ(frei0rValue(frei0r::kAngleDegreesName, "max"), 3600.0);
    EXPECT_EQ(frei0rValue("Speed", "min"), kSpeedControl.slider.low);
    EXPECT_EQ(frei0rValue("Speed", "max"), kSpeedControl.slider.high);
}

TEST(KdenliveDescription, NeverSlicesTheFrame) {
    // MLT's `threads` property would run the filter once per slice, and every slice
    // would repeat the first slice's noise.
    EXPECT_EQ(ReadText(SPEKLOR_KDENLIVE_DESCRIPTION).find("threads"), std::string::npos);
}

} // namespace
} // namespace speklor::test
