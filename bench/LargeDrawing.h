/*
 * Builds a repeatable drawing from a fixed-seed generator and files it in a GraphicContainer.
 * MakeFeatures creates points first, because lines take their vertices from them, then texts; File
 * hands all three kinds to the drawing. Fixture sets the workspace and the counting device before
 * any feature is made, and undoes this in its destructor.
 */
#pragma once
// The large drawing of the drawing benchmarks: 100,000 points, 60,000 lines
// of 2-5 vertices sharing them and 40,000 texts (fixed face metrics) over
// 5 km x 5 km, always the same.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/CountingDevice.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"

namespace large_drawing {

constexpr int kPoints = 100000;
constexpr int kLines = 60000;
constexpr int kTexts = 40000;
constexpr double kSide = 5000.0;
constexpr double kOriginX = 400000.0;
constexpr double kOriginY = 300000.0;

class Lcg {
public:
    uint32_t Next() {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same
        // everywhere. Dropping the low 8 bits leaves results of 0 to 65535.
        m_seed = m_seed * 1103515245u + 12345u;
        return (m_seed >> 8) & 0xFFFF;
    }
    // The result stays below origin + kSide: a draw of 32768 gives origin + 2500.
    double Coordinate(double origin) { return origin + kSide * Next() / 65536.0; }

private:
    uint32_t m_seed = 4711;
};

struct Features {
    std::vector<Discrete*> points;
    std::vector<Linear*> lines;
    std::vector<GraphicText*> texts;
};

// Made but not filed; the drawing they are filed in takes them over.
inline Features MakeFeatures() {
    Lcg random;
    Features f;
    for (int i = 0; i < kPoints; ++i)
        f.points.push_back(new Discrete(random.Coordinate(kOriginX), random.Coordinate(kOriginY)));
    for (int i = 0; i < kLines; ++i) {
        auto* line = new Linear;
        const int vertices = 2 + static_cast<int>(random.Next() % 4);
        // Doubling lets the 16-bit draw reach past 65535, on even indices only; a draw of 60000
        // gives 120000, which wraps to 20000.
        const size_t start = random.Next() * 2u % kPoints;
        for (int v = 0; v < vertices; ++v) {
            // Steps of 7 wrap at the end of the list, so a start of 99998 is followed by point 5.
            Discrete* point = f.points[(start + v * 7u) % kPoints];
            line->AddVertex(point->GetLocation());
            point->AttachLine(line);
        }
        f.lines.push_back(line);
    }
    for (int i = 0; i < kTexts; ++i) {
        auto* text = new GraphicText;
        text->SetText("LOT " + std::to_string(10000 + i));
        text->SetFont(0);
        text->SetHeight(2.0f);
        text->SetPosition(random.Coordinate(kOriginX), random.Coordinate(kOriginY));
        f.texts.push_back(text);
    }
    return f;
}

inline void File(GraphicContainer& drawing, const Features& f) {
    for (Discrete* point : f.points) drawing.AddPoint(point);
    for (Linear* line : f.lines) drawing.AddLine(line);
    for (GraphicText* text : f.texts) drawing.AddText(text);
}

// A filed drawing with the counting device current; this drawing's
// features unless told.
struct Fixture {
    explicit Fixture(Features (*make)() = MakeFeatures, const char* name = "BENCH") {
        SetWorkspace(&workspace);
        workspace.SetVersionRead(kJobFileVersion);
        previous = SetOutputDevice(std::make_unique<CountingDevice>());
        features = make();
        drawing = std::make_unique<GraphicContainer>(name);
        File(*drawing, features);
        drawing->Show().geometry = 0;
    }
    ~Fixture() {
        // The drawing goes first, while its workspace and device are still current. The pointers
        // in features must not be used after this.
        drawing.reset();
        SetOutputDevice(std::move(previous));
        SetWorkspace(nullptr);
    }
    Workspace workspace;
    std::unique_ptr<OutputDevice> previous;
    Features features;
    std::unique_ptr<GraphicContainer> drawing;
};

}  // namespace large_drawing
