// The pool that small drawing objects come from: objects of several sizes
// stay apart and intact whatever order they go in, freed slots are used
// again, and a size's blocks go back when its last object does.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ObjectPool.h"

namespace {

template <std::size_t kBytes>
struct PooledBlob {
    VLX_POOLED_OBJECTS
    explicit PooledBlob(uint32_t tag) {
        for (uint32_t& word : words) word = tag;
    }
    bool Holds(uint32_t tag) const {
        for (const uint32_t word : words)
            if (word != tag) return false;
        return true;
    }
    uint32_t words[kBytes / sizeof(uint32_t)];
};

using Small = PooledBlob<24>;
using Large = PooledBlob<240>;
using Outside = PooledBlob<2048>;  // beyond the pool's sizes

TEST(ObjectPool, ObjectsKeepTheirContentsInAnyOrderOfFreeing) {
    const std::size_t liveBefore = object_pool::LiveCount();
    // Enough for several blocks of each size.
    constexpr uint32_t kCount = 20000;
    std::vector<Small*> small;
    std::vector<Large*> large;
    std::vector<Outside*> outside;
    for (uint32_t i = 0; i < kCount; ++i) {
        small.push_back(new Small(i));
        large.push_back(new Large(i + kCount));
        if (i % 100 == 0) outside.push_back(new Outside(i));
    }
    // Every other one goes, and new ones take the freed slots.
    for (uint32_t i = 0; i < kCount; i += 2) {
        delete small[i];
        delete large[i];
        small[i] = new Small(i + 7 * kCount);
        large[i] = new Large(i + 9 * kCount);
    }
    for (uint32_t i = 0; i < kCount; ++i) {
        const bool renewed = i % 2 == 0;
        EXPECT_TRUE(small[i]->Holds(renewed ? i + 7 * kCount : i)) << i;
        EXPECT_TRUE(large[i]->Holds(renewed ? i + 9 * kCount : i + kCount)) << i;
    }
    for (std::size_t i = 0; i < outside.size(); ++i)
        EXPECT_TRUE(outside[i]->Holds(static_cast<uint32_t>(i * 100)));
    if (object_pool::LiveCount() != 0) {  // the pool is in use (not in sanitizer builds)
        EXPECT_EQ(object_pool::LiveCount(), liveBefore + 2 * kCount);
    }
    // Backwards, so the last object of each size is the first made.
    for (uint32_t i = kCount; i-- > 0;) {
        delete small[i];
        delete large[i];
    }
    for (Outside* blob : outside) delete blob;
    EXPECT_EQ(object_pool::LiveCount(), liveBefore);
}

TEST(ObjectPool, BlocksGoBackWithTheLastObjectOfTheirSize) {
    // Other objects of the test program may hold blocks: only what this
    // test's size adds is measured.
    const std::size_t heldBefore = object_pool::HeldBytes();
    std::vector<PooledBlob<496>*> many;
    for (uint32_t i = 0; i < 10000; ++i) many.push_back(new PooledBlob<496>(i));
    const std::size_t heldWith = object_pool::HeldBytes();
    for (PooledBlob<496>* blob : many) delete blob;
    const std::size_t heldAfter = object_pool::HeldBytes();
    if (heldWith == 0) return;  // sanitizer builds take the general allocator
    EXPECT_GE(heldWith, heldBefore + 10000 * 496);
    // One block of the size is kept for the next object.
    EXPECT_LE(heldAfter, heldBefore + (std::size_t{1} << 20));
}

// Slots are cut in steps of eight bytes: objects stay aligned to what their
// type asks, eight or sixteen, and neighbours of an odd multiple of eight do
// not overlap.
struct alignas(16) Wide {
    VLX_POOLED_OBJECTS
    explicit Wide(uint32_t tag) : words{tag, tag, tag, tag, tag, tag, tag, tag, tag, tag, tag, tag} {}
    uint32_t words[12];
};
static_assert(sizeof(Wide) == 48 && alignof(Wide) == 16);

TEST(ObjectPool, ObjectsAreAlignedAsTheirTypeAsks) {
    std::vector<PooledBlob<72>*> odd;
    std::vector<Wide*> wide;
    for (uint32_t i = 0; i < 5000; ++i) {
        odd.push_back(new PooledBlob<72>(i));
        wide.push_back(new Wide(i));
    }
    for (uint32_t i = 0; i < 5000; ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(odd[i]) % 8, 0u) << i;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide[i]) % 16, 0u) << i;
        EXPECT_TRUE(odd[i]->Holds(i)) << i;
        for (const uint32_t word : wide[i]->words) EXPECT_EQ(word, i);
    }
    for (PooledBlob<72>* blob : odd) delete blob;
    for (Wide* blob : wide) delete blob;
}

}  // namespace
