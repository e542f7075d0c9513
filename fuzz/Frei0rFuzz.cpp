// Fuzzes the frei0r filter through its entry points as a host drives them: any frame
// size, parameters set and read back in any order with any value (NaN, infinities,
// huge numbers, any string), and updates at any time. Frames are exact-size heap
// blocks, so AddressSanitizer catches a read or write outside either frame; every
// output keeps the input's colour bytes, or is all zero (the Scale fill).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "frei0r/Frei0rHeader.h"

namespace {

constexpr double kSpecial[] = {
    0.0,
    -0.0,
    0.5,
    1.0,
    -1.0,
    100.0,
    1e300,
    -1e300,
    5e-324,
    0x1p62,
    0x1p38 + 0.25,
    1.0 / 88,
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
};
const char* const kNames[] = {"uniform random",
                              "Squared-Random",
                              "UNIFORM_ANIMATION",
                              "squared animation",
                              "add",
                              "clamp",
                              "scale",
                              "edges",
                              "clip",
                              "wrap back",
                              "wrap",
                              "(-",
                              ""};

double Number(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return input.PickValueInArray(kSpecial);
    case 1:
        return input.ConsumeFloatingPoint<double>();
    default: {
        const std::uint64_t bits = input.ConsumeIntegral<std::uint64_t>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    }
}

bool IsString(int index) {
    return index == 0 || index == 2 || index == 3;
}

void Update(f0r_instance_t instance, unsigned width, unsigned height, FuzzedDataProvider& input) {
    const std::size_t pixels = std::size_t{width} * height;
    std::vector<std::uint32_t> in(pixels), out(pixels, 0xA5A5A5A5u);
    for (auto& pixel : in)
        pixel = input.ConsumeIntegral<std::uint32_t>();
    const double time = Number(input);
    if (input.ConsumeBool()) {
        // In place, as a host may hand it.
        out = in;
        f0r_update(instance, time, out.data(), out.data());
    } else {
        f0r_update(instance, time, in.data(), out.data());
    }
    bool colourKept = true, allZero = true;
    for (std::size_t i = 0; i < pixels; ++i) {
        colourKept = colourKept && (out[i] & 0x00FFFFFFu) == (in[i] & 0x00FFFFFFu);
        allZero = allZero && out[i] == 0;
    }
    if (!colourKept && !allZero)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Sizes that render, and now and then one too large to (never updated with frames).
    const bool huge = input.ConsumeIntegralInRange(0, 15) == 0;
    const unsigned width = huge ? input.ConsumeIntegral<unsigned>() | 0x80000000u
                                : input.ConsumeIntegralInRange(0u, 40u);
    const unsigned height = input.ConsumeIntegralInRange(0u, 40u);
    f0r_instance_t instance = f0r_construct(width, height);
    if (instance == nullptr)
        return 0;

    while (input.remaining_bytes() > 0) {
        const int index = input.ConsumeIntegralInRange(-1, 9);
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            if (IsString(index)) {
                std::string text = input.ConsumeBool() ? input.PickValueInArray(kNames)
                                                       : input.ConsumeRandomLengthString(40);
                f0r_param_string value = text.data();
                f0r_set_param_value(instance, &value, index);
            } else {
                double value = Number(input);
                f0r_set_param_value(instance, &value, index);
            }
            break;
        case 1:
            if (IsString(index)) {
                f0r_param_string value = nullptr;
                f0r_get_param_value(instance, &value, index);
                if (value == nullptr || std::strlen(value) > 40)
                    __builtin_trap();
            } else {
                double value = 0;
                f0r_get_param_value(instance, &value, index);
            }
            break;
        default:
            if (huge) {
                f0r_update(instance, Number(input), nullptr, nullptr);
            } else {
                Update(instance, width, height, input);
            }
            break;
        }
    }
    f0r_destruct(instance);
    return 0;
}
