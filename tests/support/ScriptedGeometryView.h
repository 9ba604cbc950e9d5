#pragma once
// A drawing window showing one drawing, for the construction-geometry
// commands: its world window is (0, 0)-(100, 100) and its pick tolerance 1
// until a test changes them; point picks (plain and with a rubber line)
// answer from a script and are recorded. Everything else is a
// RecordingDrawingView, which makes it the active view for its life. It
// keeps the base InputIntersectionPoint, so "GL/GA Point" runs the
// geometry's own pick loop.

#include <cstdint>
#include <deque>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "plan/ViewTransform.h"
#include "support/RecordingDrawingView.h"
#include "support/ScriptedDrawingView.h"

struct RecordedGeometryPick {
    bool rubberLine = false;
    double fromX = 0.0;  // rubber line only
    double fromY = 0.0;
};

class ScriptedGeometryView : public RecordingDrawingView {
public:
    explicit ScriptedGeometryView(int16_t scale = kDefaultPlanScale)
        : RecordingDrawingView(scale), m_drawing("SKETCH"), m_window(kTransformScreen) {
        m_drawing.SetScale(static_cast<uint16_t>(scale));
        m_window.SetWindow(0.0, 0.0, 100.0, 100.0);
        m_container = &m_drawing;
        m_transform = &m_window;
        m_pickTolerance = 1.0;
    }

    int16_t PickPoint(double& x, double& y) override {
        m_picks.push_back({});
        return Answer(x, y);
    }
    int16_t PickPointWithRubberLine(double fromX, double fromY, double& x, double& y) override {
        m_picks.push_back({true, fromX, fromY});
        return Answer(x, y);
    }

    GeometryObj& Geometry() { return m_drawing.GetGeometry(); }

    GraphicContainer m_drawing;
    ViewTransform m_window;
    // Answers in turn; when they run out a pick answers 0.
    std::deque<ScriptedInput> m_script;
    std::vector<RecordedGeometryPick> m_picks;

private:
    int16_t Answer(double& x, double& y) {
        if (m_script.empty()) return 0;
        const ScriptedInput next = m_script.front();
        m_script.pop_front();
        if (next.answer == 1) {
            x = next.x;
            y = next.y;
        }
        return next.answer;
    }
};
