// The threads that share out the bands of an image: every piece is done
// exactly once whatever the number of pieces, a call begun and left to the
// helpers is whole once finished, and a call made while another is under
// way does its pieces alone.

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/BandPool.h"

namespace {

std::vector<int> DoneCounts(int count, auto&& call) {
    std::vector<std::atomic<int>> done(static_cast<size_t>(count));
    call([&done](int i) { done[static_cast<size_t>(i)].fetch_add(1); });
    std::vector<int> out;
    for (const auto& d : done) out.push_back(d.load());
    return out;
}

TEST(BandPool, EveryPieceIsDoneOnce) {
    for (int count : {0, 1, 2, 3, 4, 7, 16, 100, 1000}) {
        for (int round = 0; round < 20; ++round) {
            const std::vector<int> done = DoneCounts(count, [count](const auto& work) {
                band_pool::Run(count, std::function<void(int)>(work));
            });
            ASSERT_EQ(done, std::vector<int>(static_cast<size_t>(count), 1)) << count << " pieces";
        }
    }
}

TEST(BandPool, ACallBegunIsWholeOnceFinished) {
    for (int count : {1, 5, 16, 300}) {
        for (int round = 0; round < 20; ++round) {
            const std::vector<int> done = DoneCounts(count, [count](const auto& work) {
                const std::function<void(int)> piece(work);
                if (band_pool::Start(count, piece))
                    band_pool::Finish();
                else
                    band_pool::Run(count, piece);  // no helpers on this machine
                EXPECT_TRUE(band_pool::Done());
            });
            ASSERT_EQ(done, std::vector<int>(static_cast<size_t>(count), 1)) << count << " pieces";
        }
    }
}

TEST(BandPool, ACallDuringAnotherDoesItsPiecesAlone) {
    std::atomic<int> inner{0};
    const std::vector<int> done = DoneCounts(8, [&inner](const auto& work) {
        const std::function<void(int)> piece(work);
        const bool begun = band_pool::Start(8, piece);
        // Begun or not, a second call now is not refused and is whole.
        EXPECT_FALSE(begun && band_pool::Start(3, piece));
        band_pool::Run(5, [&inner](int) { inner.fetch_add(1); });
        if (begun)
            band_pool::Finish();
        else
            band_pool::Run(8, piece);
    });
    EXPECT_EQ(done, std::vector<int>(8, 1));
    EXPECT_EQ(inner.load(), 5);
}

}  // namespace
