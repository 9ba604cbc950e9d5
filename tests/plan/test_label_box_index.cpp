// The label index's answers against a plain look through every box: the
// same boxes in the same order (cell by cell across x, then up y, filed
// order within a cell, each box where it is first met), whether its boxes
// were laid out at an ask, filed after one, dropped, or lie outside the
// grid its boxes spanned.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

#include "plan/LineLabels.h"

namespace {

// Every box, looked through one by one.
struct PlainLook {
    double cell;
    std::vector<TextBoxCorners> boxes;
    std::vector<bool> dropped;

    int64_t CellOf(double v) const {
        return static_cast<int64_t>(std::floor(std::clamp(v / cell, -1e9, 1e9)));
    }
    static void Bounds(const TextBoxCorners& box, double& x1, double& y1, double& x2, double& y2) {
        std::tie(x1, x2) = std::minmax({box[0].x, box[1].x, box[2].x, box[3].x});
        std::tie(y1, y2) = std::minmax({box[0].y, box[1].y, box[2].y, box[3].y});
    }
    // The boxes whose bounds meet the rectangle (`strict`: overlap it),
    // in the index's order.
    std::vector<size_t> Near(double x1, double y1, double x2, double y2, bool strict) const {
        std::vector<std::tuple<int64_t, int64_t, size_t>> found;
        for (size_t k = 0; k < boxes.size(); ++k) {
            if (dropped[k]) continue;
            double bx1, by1, bx2, by2;
            Bounds(boxes[k], bx1, by1, bx2, by2);
            const bool apart = strict ? (bx2 <= x1 || x2 <= bx1 || by2 <= y1 || y2 <= by1)
                                      : (bx2 < x1 || x2 < bx1 || by2 < y1 || y2 < by1);
            if (apart) continue;
            found.emplace_back(std::max(CellOf(bx1), CellOf(x1)), std::max(CellOf(by1), CellOf(y1)),
                               k);
        }
        std::sort(found.begin(), found.end());
        std::vector<size_t> out;
        for (const auto& [i, j, k] : found) out.push_back(k);
        return out;
    }
    bool Meets(const TextBoxCorners& box, double gap, size_t& met, size_t except) const {
        double x1, y1, x2, y2;
        Bounds(box, x1, y1, x2, y2);
        for (const size_t k : Near(x1 - gap, y1 - gap, x2 + gap, y2 + gap, true))
            if (k != except && TextBoxesMeet(box, boxes[k], gap)) {
                met = k;
                return true;
            }
        return false;
    }
};

TextBoxCorners TurnedBox(double x, double y, double length, double height, double angle) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    return {WorldPoint{x, y, 0.0}, WorldPoint{x + length * ux, y + length * uy, 0.0},
            WorldPoint{x + length * ux - height * uy, y + length * uy + height * ux, 0.0},
            WorldPoint{x - height * uy, y + height * ux, 0.0}};
}

struct IndexCase {
    const char* name;
    double apart;     // a second group of boxes this far off (0: one group)
    double far;       // how far off the last boxes are filed (0: among the rest)
    int addsBetween;  // boxes filed between asks
    int dropEvery;    // one box in so many dropped (0: none)
    double origin = 0.0;  // where the whole lies (far below zero, or past the cells' reach)
};

TEST(LabelBoxIndex, AnswersAsAPlainLookThroughEveryBox) {
    const IndexCase cases[] = {
        {"laid out once", 0.0, 0.0, 0, 0},
        {"filed between asks", 0.0, 0.0, 3, 0},
        {"filed between asks, some dropped", 0.0, 0.0, 3, 4},
        {"many filed after: laid out again", 0.0, 0.0, 40, 7},
        {"later boxes outside the grid", 0.0, 5000.0, 3, 5},
        {"two groups too far apart for one grid", 1e7, 0.0, 3, 5},
        {"far below zero", 0.0, 0.0, 3, 5, -3.7e6},
        {"far below zero, later boxes outside the grid", 0.0, -5000.0, 3, 5, -2.5e6},
        {"one group each side of zero, far apart", -4e6, 0.0, 3, 5, 2e6},
        // Past a billion cells every box lies in the one last cell.
        {"past the cells' reach", 0.0, 0.0, 3, 5, 1e13},
        {"past the cells' reach below zero", 0.0, 0.0, 3, 5, -1e13},
    };
    constexpr double kCell = 10.0;
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> at(0.0, 200.0), size(0.5, 25.0),
            angle(0.0, 6.283185307179586);
        std::bernoulli_distribution square(0.5), second(0.5);
        // Where a box or an ask goes: among the rest, or `far` off.
        const auto group = [&](double far) {
            return c.origin + far + (second(random) ? c.apart : 0.0);
        };
        LabelBoxIndex index(kCell);
        PlainLook plain{kCell, {}, {}};
        const auto add = [&](double far) {
            const double offset = group(far);
            const double a = square(random) ? 0.0 : angle(random);
            const TextBoxCorners box = TurnedBox(offset + at(random), offset + at(random),
                                                 size(random), size(random) / 4.0, a);
            index.Add(box);
            plain.boxes.push_back(box);
            plain.dropped.push_back(false);
        };
        for (int k = 0; k < 300; ++k) add(0.0);
        std::vector<size_t> near;
        for (int ask = 0; ask < 200; ++ask) {
            const bool last = ask >= 150;
            for (int k = 0; k < c.addsBetween; ++k) add(last ? c.far : 0.0);
            if (c.dropEvery != 0 && ask % c.dropEvery == 0) {
                const size_t k = random() % plain.boxes.size();
                index.Drop(k);
                plain.dropped[k] = true;
            }
            const double offset = group(last ? c.far : 0.0);
            const double x = offset + at(random), y = offset + at(random);
            const double w = size(random), h = size(random);
            index.Near(x, y, x + w, y + h, near);
            ASSERT_EQ(near, plain.Near(x, y, x + w, y + h, false)) << "ask " << ask;
            const TextBoxCorners box =
                TurnedBox(x, y, w, h / 4.0, square(random) ? 0.0 : angle(random));
            const size_t except = random() % plain.boxes.size();
            size_t met = SIZE_MAX, plainMet = SIZE_MAX;
            ASSERT_EQ(index.Meets(box, 0.5, &met, except), plain.Meets(box, 0.5, plainMet, except))
                << "ask " << ask;
            EXPECT_EQ(met, plainMet) << "ask " << ask;
        }
        EXPECT_EQ(index.Size(), plain.boxes.size());
    }
}

// An index with no box, or with one, asked before and after its boxes
// are filed and dropped.
TEST(LabelBoxIndex, EmptyOrOneBox) {
    LabelBoxIndex index(5.0);
    std::vector<size_t> near{99};
    const TextBoxCorners box = TurnedBox(-12.0, -7.0, 10.0, 2.5, 0.0);
    size_t met = SIZE_MAX;
    index.Near(-1e6, -1e6, 1e6, 1e6, near);
    EXPECT_TRUE(near.empty());
    EXPECT_FALSE(index.Meets(box, 1.0, &met));
    index.Add(box);
    index.Near(-1e6, -1e6, 1e6, 1e6, near);
    EXPECT_EQ(near, std::vector<size_t>{0});
    EXPECT_TRUE(index.Meets(TurnedBox(-2.5, -6.0, 3.0, 1.0, 0.0), 1.0, &met));
    EXPECT_EQ(met, 0u);
    EXPECT_FALSE(index.Meets(TurnedBox(-1.0, -6.0, 3.0, 1.0, 0.0), 1.0));
    EXPECT_FALSE(index.Meets(box, 1.0, nullptr, 0));
    index.Drop(0);
    index.Near(-1e6, -1e6, 1e6, 1e6, near);
    EXPECT_TRUE(near.empty());
    EXPECT_FALSE(index.Meets(box, 1.0));
    // Filed again after the drop: the new one answers.
    index.Add(box);
    index.Near(-13.0, -8.0, -11.0, -6.0, near);
    EXPECT_EQ(near, std::vector<size_t>{1});
}

// Indexes made one after another on a thread take the room the last left:
// each answers as a fresh one made on a thread of its own, whatever the
// last held or where its boxes lay.
TEST(LabelBoxIndex, AnIndexAfterAnotherAnswersAsAFreshOne) {
    const auto answers = [](double origin, double cell, int boxes) {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> at(0.0, 400.0), angle(0.0, 6.283185307179586);
        LabelBoxIndex index(cell);
        std::vector<size_t> all, near;
        for (int k = 0; k < boxes; ++k) {
            index.Add(TurnedBox(origin + at(random), origin + at(random), 12.0, 3.0, angle(random)));
            if (k % 7 == 3) index.Drop(random() % index.Size());
            if (k % 5 == 0) {
                index.Near(origin + at(random), origin + at(random), origin + 400.0, origin + 400.0,
                           near);
                all.insert(all.end(), near.begin(), near.end());
                size_t met = SIZE_MAX;
                all.push_back(index.Meets(TurnedBox(origin + at(random), origin + at(random), 20.0,
                                                    4.0, angle(random)),
                                          0.5, &met)
                                  ? met
                                  : SIZE_MAX);
            }
        }
        return all;
    };
    std::vector<size_t> fresh;
    std::thread([&] { fresh = answers(-5e5, 10.0, 2000); }).join();
    ASSERT_FALSE(fresh.empty());
    // A larger index, one far off, and two at once leave their rooms first.
    answers(3e6, 2.0, 20000);
    {
        LabelBoxIndex other(1.0);
        other.Add(TurnedBox(1e9, 1e9, 5.0, 1.0, 0.3));
        std::vector<size_t> near;
        other.Near(0.0, 0.0, 2e9, 2e9, near);
        EXPECT_EQ(answers(-5e5, 10.0, 2000), fresh);
    }
    EXPECT_EQ(answers(-5e5, 10.0, 2000), fresh);
    EXPECT_EQ(answers(-5e5, 10.0, 2000), fresh);
}

// What a thread keeps for its next index is bounded: the index of a
// plan's few thousand lots is kept, that of a large job goes back to the
// system when the labelling ends.
TEST(LabelBoxIndex, AThreadKeepsTheRoomOfAPlanNotOfALargeJob) {
    const auto labelling = [](int boxes) {
        LabelBoxIndex index(10.0);
        index.Reserve(static_cast<size_t>(boxes));
        for (int k = 0; k < boxes; ++k)
            index.Add(TurnedBox(5.0 * (k % 400), 5.0 * (k / 400), 4.0, 1.0, 0.0));
        std::vector<size_t> near;
        index.Near(0.0, 0.0, 50.0, 50.0, near);
    };
    std::thread([&] {
        labelling(20000);
        const size_t kept = LabelBoxIndex::KeptBytes();
        EXPECT_GT(kept, 0u);
        EXPECT_LE(kept, LabelBoxIndex::kMostKeptRoomBytes);
        // 300,000 boxes: well over the bound.
        labelling(300000);
        EXPECT_LE(LabelBoxIndex::KeptBytes(), 2 * LabelBoxIndex::kMostKeptRoomBytes);
        EXPECT_LE(LabelBoxIndex::KeptBytes(), kept);
    }).join();
}

}  // namespace
