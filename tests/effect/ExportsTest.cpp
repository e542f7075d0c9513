// The module's dynamic symbol table holds exactly the two entry points.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/BuiltModule.h"
#include "tests/support/DynamicSymbols.h"

namespace speklor {
namespace {

#ifndef _WIN32
TEST(Exports, ExactlyTheTwoEntryPoints) {
    const test::SymbolListing listing = test::DefinedDynamicSymbols(test::BuiltModulePath());
    ASSERT_EQ(listing.status, 0) << listing.output;
    EXPECT_EQ(listing.names, (std::set<std::string>{"FilterMain", "main_new"})) << listing.output;
}
#else
TEST(Exports, ExactlyTheTwoEntryPoints) {
    GTEST_SKIP() << "PE exports are checked by the resource tests";
}
#endif

} // namespace
} // namespace speklor
