// The Shotcut panel's files as text, against the control table and the built filter:
// every label, unit and help text it shows is the table's, each one is on show, the
// keyframes' names in meta.qml are the table's labels, and a new filter starts at the
// built filter's own defaults (its Amount of 50 % among them). How the panel loads and
// behaves is panel-test's, with Shotcut's own controls.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controltable/ControlTable.h"
#include "frei0r/FilterParameters.h"
#include "tests/frei0r/FilterLibrary.h"
#include "tests/frei0r/KdenliveDescription.h"

namespace speklor::test {
namespace {

// `readonly property string NAME: qsTr('TEXT')` (or a bare 'TEXT'), by NAME.
std::map<std::string, std::string> Words(const std::string& qml) {
    std::map<std::string, std::string> words;
    const std::regex word(R"re(readonly property string (\w+): (?:qsTr\()?'([^']*)'\)?)re");
    for (std::sregex_iterator it(qml.begin(), qml.end(), word), end; it != end; ++it)
        words[(*it)[1]] = (*it)[2];
    return words;
}

// `property TYPE NAME: VALUE`, by NAME, the value as written (quotes dropped).
std::map<std::string, std::string> Defaults(const std::string& qml) {
    std::map<std::string, std::string> values;
    const std::regex value(
        R"re(\n\s*property (?:string|double|int) (\w+Default): '?([^'\n]*?)'?(?=\n))re");
    for (std::sregex_iterator it(qml.begin(), qml.end(), value), end; it != end; ++it)
        values[(*it)[1]] = (*it)[2];
    return values;
}

struct Shown {
    const char* word; // the panel's prefix: amount for amountLabel, amountUnit, amountHelp
    const ControlSpec& control;
};
const Shown kShown[] = {
    {"noise", kNoiseControl},
    {"amount", kAmountControl},
    {"originalAlpha", kOriginalAlphaControl},
    {"overflow", kOverflowControl},
    {"angle", kAngleControl},
    {"speed", kSpeedControl},
    {"cycleNoise", kCycleNoiseControl},
    {"cycleRevolutions", kCycleRevolutionsControl},
};

const std::string& Panel() {
    static const std::string text = ReadText(SPEKLOR_SHOTCUT_PANEL "/ui.qml");
    return text;
}

TEST(ShotcutPanelWords, AreTheControlTablesAndAllOnShow) {
    const std::map<std::string, std::string> words = Words(Panel());
    ASSERT_FALSE(words.empty()) << "no words block in ui.qml";
    std::size_t expected = 0;
    for (const Shown& shown : kShown) {
        const ControlSpec& control = shown.control;
        const std::string word = shown.word;
        SCOPED_TRACE(word);
        const std::pair<std::string, std::string_view> kinds[] = {{word + "Label", control.name},
                                                                  {word + "Help", control.help},
                                                                  {word + "Unit", control.unit}};
        for (const auto& [name, text] : kinds) {
            if (text.empty()) {
                EXPECT_EQ(words.count(name), 0u) << name << ": the table has none";
                continue;
            }
            ++expected;
            ASSERT_EQ(words.count(name), 1u) << name;
            EXPECT_EQ(words.at(name), text) << name;
            // Shown: a label's or a tip's text, or a suffix after a space.
            const std::regex use("(text: |suffix: ' ' \\+ )" + name + "\\b");
            EXPECT_TRUE(std::regex_search(Panel(), use)) << name << " is never shown";
        }
    }
    EXPECT_EQ(words.size(), expected) << "words the table does not hold";
}

TEST(ShotcutPanelWords, ChoicesAreTheTablesTextsSentInLowerCase) {
    // Each combo box's model, by its id, as (shown, sent) pairs in their order.
    const std::regex model(R"re(id: (\w+)Model\s*([\s\S]*?)\n\s*\}\n\s*\}\n)re");
    const std::regex element(R"re(ListElement \{ text: '([^']*)'; value: '([^']*)' \})re");
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> models;
    const std::string& qml = Panel();
    for (std::sregex_iterator it(qml.begin(), qml.end(), model), end; it != end; ++it) {
        const std::string body = (*it)[2];
        auto& entries = models[(*it)[1]];
        for (std::sregex_iterator e(body.begin(), body.end(), element); e != end; ++e)
            entries.emplace_back((*e)[1], (*e)[2]);
    }
    const auto expected = [](std::span<const Choice> choices) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const Choice& choice : choices) {
            std::string sent(choice.text);
            for (char& c : sent)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            entries.emplace_back(std::string(choice.text), sent);
        }
        return entries;
    };
    EXPECT_EQ(models, (std::map<std::string, std::vector<std::pair<std::string, std::string>>>{
                          {"noise", expected(kNoiseChoices)},
                          {"originalAlpha", expected(kOriginalAlphaChoices)},
                          {"overflow", expected(kOverflowChoices)}}));
}

TEST(ShotcutPanelWords, KeyframesAreNamedByTheTable) {
    const std::string meta = ReadText(SPEKLOR_SHOTCUT_PANEL "/meta.qml");
    const std::regex parameter(R"re(name: qsTr\('([^']*)'\)\s*property: '(\d+)')re");
    std::map<std::string, std::string> named;
    for (std::sregex_iterator it(meta.begin(), meta.end(), parameter), end; it != end; ++it)
        named[(*it)[2]] = (*it)[1];
    EXPECT_EQ(named,
              (std::map<std::string, std::string>{
                  {std::to_string(frei0r::kParamAmount), std::string(kAmountControl.name)},
                  {std::to_string(frei0r::kParamAngleDegrees), std::string(kAngleControl.name)}}));
}

TEST(ShotcutPanelWords, ANewFilterStartsAtTheBuiltFiltersDefaults) {
    const std::map<std::string, std::string> defaults = Defaults(Panel());
    PluginInstance fresh(16, 16);
    const auto number = [&](const char* name) { return std::stod(defaults.at(name)); };
    EXPECT_EQ(defaults.at("noiseDefault"), fresh.text(frei0r::kParamNoise));
    EXPECT_EQ(defaults.at("originalAlphaDefault"), fresh.text(frei0r::kParamOriginalAlpha));
    EXPECT_EQ(defaults.at("overflowDefault"), fresh.text(frei0r::kParamOverflow));
    EXPECT_EQ(number("amountDefault"), fresh.number(frei0r::kParamAmount));
    EXPECT_EQ(number("amountDefault"), frei0r::kNewFilterAmount);
    EXPECT_EQ(number("angleDefault"), fresh.number(frei0r::kParamAngleDegrees));
    EXPECT_EQ(number("speedDefault"), fresh.number(frei0r::kParamSpeed));
    EXPECT_EQ(number("revolutionsDefault") / kCycleRevolutionsControl.valid.high,
              fresh.number(frei0r::kParamCycleRevolutions));
    EXPECT_EQ(defaults.size(), 7u);
}

} // namespace
} // namespace speklor::test
