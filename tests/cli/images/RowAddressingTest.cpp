#include "cli/images/ImageIo.h"

#include <gtest/gtest.h>

#include "cli/status/ExitStatus.h"

namespace speklor::cli {
namespace {

// The module reaches row r at data + rowBytes * r with a signed 32-bit product: the
// last row's offset and one row's bytes must both fit.
TEST(RowAddressing, RefusesExactlyWhatThirtyTwoBitRowsCannotReach) {
    const struct {
        long long width, height;
        bool fits;
    } cases[] = {
        {1, 1, true},          {536870911, 1, true}, // one row of 2^31 - 4 bytes
        {536870912, 1, false},                       // one row of 2^31 bytes
        {16384, 32768, true},                        // last row at 65536 * 32767 = 2^31 - 65536
        {16384, 32769, false},                       // last row at 2^31
        {1, 536870912, true},                        // last row at 4 * (2^29 - 1)
        {1, 536870913, false}, {0, 5, false},        {5, 0, false}, {-1, 5, false},
    };
    for (const auto& c : cases) {
        bool fits = true;
        try {
            CheckRowAddressing("x.png", c.width, c.height);
        } catch (const CliError& e) {
            fits = false;
            EXPECT_EQ(e.status(), kExitRender);
            EXPECT_NE(std::string(e.what()).find("'x.png'"), std::string::npos) << e.what();
        }
        EXPECT_EQ(fits, c.fits) << c.width << " x " << c.height;
    }
}

} // namespace
} // namespace speklor::cli
