#pragma once
// Builds small drawings for tests, and checks the filing invariants of a
// drawing after each edit: each point in exactly its location's cell, each
// line or text in exactly the cells its geometry gives, a line attached to
// a point exactly when it holds the point's location, no entry twice.
//
// The recording features log their draws by name, for the drawing passes.

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "plan/GraphicText.h"

// The names of the features drawn, in order.
using DrawLog = std::vector<std::string>;

class RecordingPoint : public Discrete {
public:
    RecordingPoint(DrawLog& log, std::string name, double x, double y)
        : Discrete(x, y), m_log(&log), m_name(std::move(name)) {}
    void Draw() override { m_log->push_back(m_name); }

private:
    DrawLog* m_log;
    std::string m_name;
};

class RecordingLine : public Linear {
public:
    RecordingLine(DrawLog& log, std::string name) : m_log(&log), m_name(std::move(name)) {}
    void Draw() override { m_log->push_back(m_name); }

private:
    DrawLog* m_log;
    std::string m_name;
};

// A line at a scripted distance from every pick.
class ScriptedDistanceLine : public Linear {
public:
    explicit ScriptedDistanceLine(double distance) : m_distance(distance) {}
    int16_t FindSegmentWithin(double, double, double& distance) const override {
        if (m_distance > distance) return 1;
        distance = m_distance;
        return 0;
    }

private:
    double m_distance;
};

// A location that counts its destruction.
class CountedLocation : public Location {
public:
    CountedLocation(double x, double y, int& freed) : Location(x, y), m_freed(&freed) {}
    ~CountedLocation() override { ++*m_freed; }

private:
    int* m_freed;
};

class DrawingBuilder {
public:
    explicit DrawingBuilder(GraphicContainer& drawing, DrawLog* log = nullptr)
        : m_drawing(drawing), m_log(log) {}

    Discrete* Point(double x, double y, const std::string& name = "") {
        Discrete* point = m_log ? new RecordingPoint(*m_log, name, x, y) : new Discrete(x, y);
        m_drawing.AddPoint(point);
        return point;
    }
    // A line through the points' locations, attached to each point.
    Linear* Line(std::initializer_list<Discrete*> points, const std::string& name = "") {
        Linear* line = m_log ? new RecordingLine(*m_log, name) : new Linear;
        for (Discrete* point : points) {
            line->AddVertex(point->GetLocation());
            point->AttachLine(line);
        }
        m_drawing.AddLine(line);
        return line;
    }
    GraphicText* Text(const std::string& text, double x, double y, float height = 2.0f) {
        auto* item = new GraphicText;
        item->SetText(text);
        item->SetHeight(height);
        item->SetPosition(x, y);
        m_drawing.AddText(item);
        return item;
    }

private:
    GraphicContainer& m_drawing;
    DrawLog* m_log;
};

// The middle of a text's box (where a pick lands on it).
inline std::pair<double, double> TextBoxCentre(const GraphicText& text) {
    double x = 0.0, y = 0.0;
    for (const WorldPoint& corner : text.GetBox()) {
        x += corner.x / 4.0;
        y += corner.y / 4.0;
    }
    return {x, y};
}

// Every point, line and text of a drawing, each once, in cell order.
struct Inventory {
    std::vector<Discrete*> points;
    std::vector<Linear*> lines;
    std::vector<GraphicText*> texts;
};

inline Inventory InventoryOf(const GraphicContainer& drawing) {
    Inventory out;
    std::set<const void*> seen;
    for (const auto& [key, cell] : drawing.GetCells()) {
        for (Discrete* p : cell->Points().Items())
            if (seen.insert(p).second) out.points.push_back(p);
        for (Linear* l : cell->Lines().Items())
            if (seen.insert(l).second) out.lines.push_back(l);
        for (GraphicText* t : cell->Texts().Items())
            if (seen.insert(t).second) out.texts.push_back(t);
    }
    return out;
}

// The filing faults of a drawing, one line each; empty when it is sound.
inline std::vector<std::string> DrawingFaults(const GraphicContainer& drawing) {
    std::vector<std::string> faults;
    std::map<const CObject*, std::set<int32_t>> filed;
    std::set<const Discrete*> points;
    std::set<const Linear*> lines;
    std::set<const GraphicText*> texts;
    for (const auto& [key, cell] : drawing.GetCells()) {
        auto note = [&, k = key](const CObject* item, size_t listed) {
            if (!filed[item].insert(k).second || listed != 1)
                faults.push_back("entry twice in cell " + std::to_string(k));
        };
        for (Discrete* p : cell->Points().Items()) {
            note(p, 1);
            points.insert(p);
        }
        for (Linear* l : cell->Lines().Items()) {
            note(l, 1);
            lines.insert(l);
        }
        for (GraphicText* t : cell->Texts().Items()) {
            note(t, 1);
            texts.insert(t);
        }
    }
    auto expectCells = [&](const CObject* item, std::vector<int32_t> keys, const char* what) {
        const std::set<int32_t> want(keys.begin(), keys.end());
        if (filed[item] != want) faults.push_back(std::string(what) + " filed in the wrong cells");
    };
    for (const Discrete* p : points) {
        if (!p->GetLocation()) continue;
        double x = 0.0;
        double y = 0.0;
        p->GetLocation()->GetXY(x, y);
        // A point sits in its own cell; a line's other vertices bring no
        // other points.
        if (!filed[p].count(GridCode::KeyOf(x, y)) || filed[p].size() != 1)
            faults.push_back("point not in exactly its cell");
        for (const Linear* l : p->GetAttachedLines()) {
            const auto& v = l->GetVertices();
            if (std::find(v.begin(), v.end(), p->GetLocation()) == v.end())
                faults.push_back("point attached to a line without its location");
        }
    }
    for (const Linear* l : lines) {
        std::vector<int32_t> keys;
        GridCode::CollectLineCells(*l, keys);
        // A survey line is filed by its stations, whatever its vertices.
        Location* from = nullptr;
        Location* to = nullptr;
        if (dynamic_cast<const SurveyLine*>(l) && l->GetEndPoints(from, to)) {
            keys.clear();
            for (const Location* end : {from, to}) {
                double x = 0.0;
                double y = 0.0;
                end->GetXY(x, y);
                GridCode::AddKeyOnce(keys, GridCode::KeyOf(x, y));
            }
        }
        expectCells(l, keys, "line");
        for (const Location* v : l->GetVertices()) {
            auto* p = v ? dynamic_cast<Discrete*>(v->GetPointFeature()) : nullptr;
            if (!p) continue;
            const auto& attached = p->GetAttachedLines();
            if (std::find(attached.begin(), attached.end(), l) == attached.end())
                faults.push_back("line holds a point's location without being attached");
        }
    }
    for (const GraphicText* t : texts) {
        std::vector<int32_t> keys;
        GridCode::CollectTextCells(*t, keys);
        expectCells(t, keys, "text");
    }
    return faults;
}
