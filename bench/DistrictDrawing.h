#pragma once
// The district drawing of the drawing benchmarks: the size of the large
// drawing (100,000 points, 60,000 lines, 40,000 texts) laid out as a
// district's cadastre is, on the lot grid of bench/LotGridJob.h grown to
// 173 x 173 lots whose sides run 20 to 60 m. Neighbouring lots share their
// corner points; each boundary line runs from corner to corner through 0 to
// 2 pegs; reference marks stand beside corners. The texts are the lot
// numbers, then station ids and bearing and distance labels by turns. It
// covers about 7 km x 7 km and is always the same.
//
// Where the large drawing's kilometre-long chords are the worst case of the
// cell index, this is its usual case: short lines, each in one or two cells.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/LargeDrawing.h"
#include "platform/Format.h"

namespace district_drawing {

using large_drawing::Features;

constexpr int kPoints = large_drawing::kPoints;
constexpr int kLines = large_drawing::kLines;
constexpr int kTexts = large_drawing::kTexts;
constexpr int kColumns = 173;
constexpr int kRows = 173;
constexpr double kOriginX = large_drawing::kOriginX;
constexpr double kOriginY = large_drawing::kOriginY;

struct Grid {
    std::vector<double> x;  // kColumns + 1 corner eastings
    std::vector<double> y;  // kRows + 1 corner northings
};

// Lot sides of 20 to 60 m.
inline Grid MakeGrid(large_drawing::Lcg& random) {
    Grid grid;
    double at = kOriginX;
    for (int c = 0; c <= kColumns; ++c, at += 20.0 + random.Next() % 41) grid.x.push_back(at);
    at = kOriginY;
    for (int r = 0; r <= kRows; ++r, at += 20.0 + random.Next() % 41) grid.y.push_back(at);
    return grid;
}

// A packed bearing (degrees, minutes and seconds as DDD.MMSS) and its text.
inline double PackedBearing(double dx, double dy, std::string& text) {
    double degrees = std::atan2(dx, dy) * 180.0 / M_PI;
    if (degrees < 0.0) degrees += 360.0;
    const int seconds = static_cast<int>(std::lround(degrees * 3600.0)) % (360 * 3600);
    const int d = seconds / 3600;
    const int m = seconds / 60 % 60;
    const int s = seconds % 60;
    text = Format("%d\xB0%02d'%02d\" %.2f", d, m, s, std::hypot(dx, dy));
    return d + m / 100.0 + s / 10000.0;
}

// Made but not filed; the drawing they are filed in takes them over.
inline Features MakeFeatures() {
    large_drawing::Lcg random;
    const Grid grid = MakeGrid(random);
    Features f;
    // Corners, a little off the grid lines as surveyed corners are.
    std::vector<Discrete*> corners;
    for (int c = 0; c <= kColumns; ++c)
        for (int r = 0; r <= kRows; ++r) {
            const double dx = (random.Next() % 400) / 100.0 - 2.0;
            const double dy = (random.Next() % 400) / 100.0 - 2.0;
            corners.push_back(new Discrete(grid.x[c] + dx, grid.y[r] + dy));
        }
    f.points = corners;
    auto corner = [&](int c, int r) { return corners[static_cast<size_t>(c) * (kRows + 1) + r]; };

    // Boundary lines along the columns, then along the rows, with their pegs.
    struct Side {
        Discrete* from;
        Discrete* to;
    };
    std::vector<Side> sides;
    for (int c = 0; c <= kColumns; ++c)
        for (int r = 0; r < kRows; ++r) sides.push_back({corner(c, r), corner(c, r + 1)});
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c < kColumns; ++c) sides.push_back({corner(c, r), corner(c + 1, r)});
    sides.resize(kLines);
    for (const Side& side : sides) {
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        side.from->GetLocation(x1, y1);
        side.to->GetLocation(x2, y2);
        auto* line = new Linear;
        const int pegs = static_cast<int>(random.Next() % 3);
        line->AddVertex(side.from->GetLocation());
        side.from->AttachLine(line);
        for (int p = 1; p <= pegs; ++p) {
            const double t = static_cast<double>(p) / (pegs + 1);
            auto* peg = new Discrete(x1 + t * (x2 - x1), y1 + t * (y2 - y1));
            line->AddVertex(peg->GetLocation());
            peg->AttachLine(line);
            f.points.push_back(peg);
        }
        line->AddVertex(side.to->GetLocation());
        side.to->AttachLine(line);
        f.lines.push_back(line);
    }
    // Reference marks beside the corners, up to the count.
    for (size_t i = 0; f.points.size() < static_cast<size_t>(kPoints); ++i) {
        double x = 0.0, y = 0.0;
        corners[i * 7 % corners.size()]->GetLocation(x, y);
        f.points.push_back(new Discrete(x + 0.8, y + 0.6));
    }

    auto addText = [&](const std::string& value, double x, double y, double bearing) {
        auto* text = new GraphicText;
        text->SetText(value);
        text->SetFont(0);
        text->SetHeight(2.0f);
        text->SetPosition(x, y);
        if (bearing != 0.0) text->SetBearing(bearing);
        f.texts.push_back(text);
    };
    // Lot numbers in the middle of each lot.
    for (int c = 0; c < kColumns && f.texts.size() < static_cast<size_t>(kTexts); ++c)
        for (int r = 0; r < kRows && f.texts.size() < static_cast<size_t>(kTexts); ++r)
            addText(Format("%d", 1000 + c * kRows + r), (grid.x[c] + grid.x[c + 1]) / 2.0,
                    (grid.y[r] + grid.y[r + 1]) / 2.0, 0.0);
    // Station ids of corners and bearing and distance labels of sides.
    for (size_t i = 0; f.texts.size() < static_cast<size_t>(kTexts); ++i) {
        if (i % 2 == 0) {
            const size_t n = i / 2 * 3 % corners.size();
            double x = 0.0, y = 0.0;
            corners[n]->GetLocation(x, y);
            addText(Format("N%zu", n), x + 1.0, y - 1.0, 0.0);
        } else {
            const Side& side = sides[i / 2 * 5 % sides.size()];
            double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
            side.from->GetLocation(x1, y1);
            side.to->GetLocation(x2, y2);
            std::string label;
            const double bearing = PackedBearing(x2 - x1, y2 - y1, label);
            addText(label, (x1 + x2) / 2.0, (y1 + y2) / 2.0, bearing);
        }
    }
    return f;
}

// A filed district drawing with the counting device current.
struct Fixture : large_drawing::Fixture {
    Fixture() : large_drawing::Fixture(MakeFeatures, "DISTRICT") {}
};

}  // namespace district_drawing
