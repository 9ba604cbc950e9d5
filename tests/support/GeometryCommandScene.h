#pragma once
// The setting the construction-geometry command tests run in: the scripted
// drawing window of ScriptedCadScene with a world window of (0, 0)-(1000,
// 1000), so unlimited work lines clip to it, pick tolerance 1, and the
// Confirmation dialog answering from a script.

#include <deque>
#include <vector>

#include "drawing/GLine.h"
#include "drawing/GeometryObj.h"
#include "plan/ViewTransform.h"
#include "support/ScriptedCadScene.h"

class GeometryCommandScene : public ScriptedCadScene {
public:
    GeometryCommandScene() : m_window(kTransformScreen) {
        m_window.SetWindow(0.0, 0.0, 1000.0, 1000.0);
        m_view->m_transform = &m_window;
        m_frame.m_onConfirmation = [this](const std::string&) {
            if (m_confirmations.empty()) return;
            m_ws.SetConfirmationAnswer(m_confirmations.front());
            m_confirmations.pop_front();
        };
    }

    GeometryObj& Geometry() { return m_drawing.GetGeometry(); }
    // Answers of the view's picks and value dialogs, in call order.
    void Script(std::initializer_list<ScriptedInput> inputs) {
        m_view->m_script.insert(m_view->m_script.end(), inputs);
    }
    std::vector<GLine*> Lines() {
        std::vector<GLine*> lines;
        for (const auto& e : Geometry().GetElements())
            if (auto* line = dynamic_cast<GLine*>(e.get())) lines.push_back(line);
        return lines;
    }
    std::vector<GCircle*> Circles() {
        std::vector<GCircle*> circles;
        for (const auto& e : Geometry().GetElements())
            if (auto* circle = dynamic_cast<GCircle*>(e.get())) circles.push_back(circle);
        return circles;
    }
    // Two crossing work lines with their crossing at (x, y): one
    // east-west, one north-south.
    void Cross(double x, double y) {
        Geometry().AddWorkLineThroughPoints(x - 10.0, y, x + 10.0, y);
        Geometry().AddWorkLineThroughPoints(x, y - 10.0, x, y + 10.0);
    }

    ViewTransform m_window;
    // Answers of the Confirmation dialog in turn (kYes, kConfirmYesToAll,
    // kNo); when they run out the workspace keeps what it holds.
    std::deque<int16_t> m_confirmations;
};

class GeometryCommandTest : public ::testing::Test, public GeometryCommandScene {};
