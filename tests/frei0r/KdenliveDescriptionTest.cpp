// The effect description installed for Kdenlive against the plugin's own answers:
// the same parameters in the same order and kinds, the plugin's defaults, choice
// values the plugin takes, and the module's texts on show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/frei0r/FilterLibrary.h"

namespace speklor::test {
namespace {

struct Parameter {
    std::map<std::string, std::string> attributes;
    std::string display; // <paramlistdisplay>, for lists
};

std::string ReadFile(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::map<std::string, std::string> Attributes(const std::string& text) {
    std::map<std::string, std::string> attributes;
    const std::regex attribute(R"re(([A-Za-z_]+)="([^"]*)")re");
    for (std::sregex_iterator it(text.begin(), text.end(), attribute), end; it != end; ++it) {
        attributes[(*it)[1]] = (*it)[2];
    }
    return attributes;
}

std::vector<Parameter> Parameters(const std::string& xml) {
    std::vector<Parameter> parameters;
    const std::regex element(R"(<parameter\s([^>]*)>([\s\S]*?)</parameter>)");
    const std::regex display(R"(<paramlistdisplay>([^<]*)</paramlistdisplay>)");
    for (std::sregex_iterator it(xml.begin(), xml.end(), element), end; it != end; ++it) {
        Parameter p{Attributes((*it)[1]), {}};
        const std::string body = (*it)[2];
        std::smatch shown;
        if (std::regex_search(body, shown, display))
            p.display = shown[1];
        parameters.push_back(std::move(p));
    }
    return parameters;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

TEST(KdenliveDescription, IsWellFormedXmlForTheMltFilter) {
    const std::string command =
        std::string("python3 -c 'import sys, xml.etree.ElementTree as E; "
                    "r = E.parse(sys.argv[1]).getroot(); "
                    "sys.exit(r.tag != \"effect\" or r.get(\"tag\") != \"frei0r.speklor\")' '") +
        SPEKLOR_KDENLIVE_DESCRIPTION + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(KdenliveDescription, ParametersAreThePluginsOwn) {
    const std::string xml = ReadFile(SPEKLOR_KDENLIVE_DESCRIPTION);
    const std::vector<Parameter> parameters = Parameters(xml);
    f0r_plugin_info_t info{};
    BuiltFilter().getPluginInfo(&info);
    ASSERT_EQ(static_cast<int>(parameters.size()), info.num_params) << xml;

    PluginInstance fresh(16, 16);
    for (int i = 0; i < info.num_params; ++i) {
        f0r_param_info_t param{};
        BuiltFilter().getParamInfo(&param, i);
        const auto& a = parameters[i].attributes;
        const std::string type = a.at("type");
        SCOPED_TRACE(param.name);
        EXPECT_EQ(a.at("name"), param.name);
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
            EXPECT_EQ(Split(a.at("paramlist"), ';').size(),
                      Split(parameters[i].display, ',').size());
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
    const std::vector<Parameter> parameters = Parameters(ReadFile(SPEKLOR_KDENLIVE_DESCRIPTION));
    ASSERT_EQ(parameters.size(), 8u);
    EXPECT_EQ(parameters[0].display,
              "Uniform Random,Squared Random,Uniform Animation,Squared Animation");
    EXPECT_EQ(parameters[2].display, "Add,Clamp,Scale,Edges");
    EXPECT_EQ(parameters[3].display, "Clip,Wrap Back,Wrap");
}

TEST(KdenliveDescription, PanelRangesMapOntoTheControls) {
    const std::vector<Parameter> parameters = Parameters(ReadFile(SPEKLOR_KDENLIVE_DESCRIPTION));
    ASSERT_EQ(parameters.size(), 8u);
    const auto frei0rValue = [&](int i, const char* end) {
        const auto& a = parameters[i].attributes;
        const double factor =
            a.count("factor") ? std::strtod(a.at("factor").c_str(), nullptr) : 1.0;
        return std::strtod(a.at(end).c_str(), nullptr) / factor;
    };
    EXPECT_EQ(frei0rValue(1, "min"), 0.0);      // Amount 0 %
    EXPECT_EQ(frei0rValue(1, "max"), 1.0);      // to 100 %, the module's slider
    EXPECT_EQ(frei0rValue(7, "min"), 1.0 / 88); // 1 revolution
    EXPECT_EQ(frei0rValue(7, "max"), 1.0);      // 88 revolutions
}

TEST(KdenliveDescription, NeverSlicesTheFrame) {
    // MLT's `threads` property would run the filter once per slice, and every slice
    // would repeat the first slice's noise.
    EXPECT_EQ(ReadFile(SPEKLOR_KDENLIVE_DESCRIPTION).find("threads"), std::string::npos);
}

} // namespace
} // namespace speklor::test
