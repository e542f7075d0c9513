/*
 * Checks a store that hands out pointers to pointers: each handle must lead to its own zeroed
 * block and count as live until it is disposed of once.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "standin/HandleStore.h"

namespace speklor::standin {
namespace {

TEST(HandleStore, HandsOutZeroedBlocksAndTakesOnlyItsOwnBack) {
    HandleStore store;
    Handle a = store.allocate(8);
    Handle b = store.allocate(64);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(*a, nullptr);
    ASSERT_NE(*a, *b);
    const auto* bytes = static_cast<const std::uint8_t*>(*b);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(store.liveCount(), 2u);

    // Well-formed, but not from this store, so only the store's own record can refuse it.
    void* foreign = nullptr;
    EXPECT_FALSE(store.dispose(&foreign));
    EXPECT_FALSE(store.dispose(nullptr));
    EXPECT_TRUE(store.dispose(a));
    EXPECT_FALSE(store.dispose(a)) << "twice";
    EXPECT_FALSE(store.owns(a));
    EXPECT_TRUE(store.owns(b));
    EXPECT_EQ(store.liveCount(), 1u);
}

TEST(HandleStore, RefusesAbsurdSizes) {
    HandleStore store;
    // Too large a size gives null, while zero still gives a handle.
    EXPECT_EQ(store.allocate(~std::uint64_t{0}), nullptr);
    EXPECT_NE(store.allocate(0), nullptr);
}

} // namespace
} // namespace speklor::standin
