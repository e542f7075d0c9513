// Every angle a person can type in Kdenlive's panel, with up to the panel's decimals
// and within its range, reaches the filter as the word `speklor render --angle` gives
// for the same number. Kdenlive 22.12 stores value / factor printed with 6 significant
// digits, and MLT hands the filter that text read back as a double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "cli/session/Controls.h"
#include "frei0r/FilterParameters.h"
#include "tests/frei0r/KdenliveDescription.h"

namespace speklor::test {
namespace {

// The parameter the panel shows as `label`.
const Parameter& Shown(const std::vector<Parameter>& parameters, const std::string& label) {
    for (const Parameter& parameter : parameters)
        if (parameter.label == label)
            return parameter;
    throw std::runtime_error("the panel shows no " + label);
}

// The filter's parameter of that name, as a double of FilterValues.
double frei0r::FilterValues::*Field(const std::string& name) {
    for (int i = 0; i < frei0r::kFilterParamCount; ++i)
        if (frei0r::Param(i).name == name && frei0r::Param(i).number)
            return frei0r::Param(i).number;
    throw std::runtime_error("the filter has no number " + name);
}

double Attribute(const Parameter& parameter, const char* name, double otherwise) {
    const auto it = parameter.attributes.find(name);
    return it == parameter.attributes.end() ? otherwise : std::strtod(it->second.c_str(), nullptr);
}

TEST(KdenliveAngles, EveryTypedAngleArrivesAsTheCommandLinesWord) {
    const std::vector<Parameter> parameters = Parameters(ReadText(SPEKLOR_KDENLIVE_DESCRIPTION));
    const Parameter& angle = Shown(parameters, "Angle");
    double frei0r::FilterValues::*const field = Field(angle.attributes.at("name"));
    const double factor = Attribute(angle, "factor", 1.0);
    const int decimals = static_cast<int>(Attribute(angle, "decimals", 0.0));
    const double steps = std::pow(10.0, decimals);
    const auto low = std::llround(Attribute(angle, "min", 0.0) * steps);
    const auto high = std::llround(Attribute(angle, "max", 0.0) * steps);
    ASSERT_LT(low, high);

    long long wrong = 0;
    for (long long step = low; step <= high; ++step) {
        // What the panel's spin box holds, and what Kdenlive stores of it.
        const double typed = static_cast<double>(step) / steps;
        char stored[32];
        std::snprintf(stored, sizeof stored, "%.6g", typed / factor);
        frei0r::FilterValues values;
        values.*field = std::strtod(stored, nullptr);
        const std::int32_t arrived = frei0r::ControlsAt(values, 0.0).angle;

        char written[32];
        std::snprintf(written, sizeof written, "%.*f", decimals, typed);
        const std::int32_t expected = cli::ParseDegrees("--angle", written);
        if (arrived != expected && ++wrong <= 5) {
            ADD_FAILURE() << written << " degrees stored as " << stored << " arrives as " << arrived
                          << ", --angle " << written << " gives " << expected;
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << high - low + 1 << " angles";
}

} // namespace
} // namespace speklor::test
