// The flat address index against a standard map: a long random run of
// inserts, refiles and removals (removal shifts later entries back, the
// part most easily got wrong) must answer exactly as the map does.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "model/PointerIndex.h"

namespace {

TEST(PointerIndex, AnswersAsAStandardMapThroughARandomRun) {
    // Addresses 8 apart within one block, as heap objects lie, so that many
    // keys share a probe run.
    std::vector<uint64_t> block(4096);
    std::mt19937 random(80);
    PointerIndex index;
    std::unordered_map<const void*, size_t> expected;
    for (int step = 0; step < 200000; ++step) {
        const void* key = &block[random() % block.size()];
        switch (random() % 4) {
            case 0:
            case 1:
                EXPECT_EQ(index.Insert(key, step), expected.emplace(key, step).second);
                break;
            case 2:
                EXPECT_EQ(index.Erase(key), expected.erase(key) == 1);
                break;
            default:
                index.Assign(key, step);
                expected[key] = step;
        }
        ASSERT_EQ(index.size(), expected.size());
        if (step % 997 == 0) {
            for (const uint64_t& slot : block) {
                const size_t* found = index.Find(&slot);
                const auto it = expected.find(&slot);
                ASSERT_EQ(found != nullptr, it != expected.end());
                if (found) {
                    ASSERT_EQ(*found, it->second);
                }
            }
        }
    }
    const PointerIndex copy = index;
    for (const auto& [key, value] : expected) ASSERT_EQ(*copy.Find(key), value);
    EXPECT_FALSE(index.Insert(nullptr, 1));
    EXPECT_FALSE(index.contains(nullptr));
    index.Clear();
    EXPECT_TRUE(index.empty());
    EXPECT_FALSE(index.contains(&block[0]));
}

}  // namespace
