#pragma once
// The setting the drawing-command tests run in: a drawing over one overlay
// drawing, shown in a scripted drawing window (pick tolerance 1), with a
// recording device and fake message and frame services.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "entry/InputProcessor.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "support/DrawingBuilder.h"
#include "support/RecordingOutputDevice.h"
#include "support/ScriptedDrawingView.h"

class ScriptedCadScene {
public:
    ScriptedCadScene() {
        SetWorkspace(&m_ws);
        m_view = std::make_unique<ScriptedDrawingView>();
        m_view->ShowDrawing(&m_drawing);
        m_view->m_pickTolerance = 1.0;
        m_view->m_overlays = {&m_overlay};
    }
    ~ScriptedCadScene() {
        m_view.reset();
        SetInputProcessor(nullptr);
        SetWorkspace(nullptr);
    }
    ScriptedCadScene(const ScriptedCadScene&) = delete;
    ScriptedCadScene& operator=(const ScriptedCadScene&) = delete;

    // The texts of a status pane, in order.
    std::vector<std::string> StatusTexts(int pane) const {
        std::vector<std::string> texts;
        for (const auto& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status && call.value == pane)
                texts.push_back(call.text);
        return texts;
    }
    // Everything done to the window, the device, the status bar and the
    // message service, one line per call.
    std::vector<std::string> Trace() const {
        std::vector<std::string> lines;
        auto join = [](const std::vector<double>& values) {
            std::ostringstream out;
            for (double v : values) out << v << ' ';
            return out.str();
        };
        for (const auto& c : m_view->m_calls)
            lines.push_back("view " + std::to_string(int(c.kind)) + " " + join(c.values) + c.text +
                            " " + std::to_string(c.code));
        for (const auto& c : m_device->m_calls)
            lines.push_back("device " + std::to_string(int(c.kind)) + " " +
                            join({c.x1, c.y1, c.x2, c.y2}) + c.text + " " +
                            std::to_string(c.code) + " " + std::to_string(c.colour));
        for (const auto& c : m_frame.m_calls)
            lines.push_back("frame " + std::to_string(int(c.kind)) + " " +
                            std::to_string(c.value) + " " + c.text);
        for (const auto& c : m_messages.m_calls)
            lines.push_back("message " + std::to_string(int(c.kind)) + " " + c.text);
        return lines;
    }
    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    ScopedRecordingDevice m_device;
    GraphicContainer m_drawing{"SKETCH"};
    GraphicContainer m_overlay{"UNDER"};
    std::unique_ptr<ScriptedDrawingView> m_view;
    DrawingBuilder m_build{m_drawing};
    DrawingBuilder m_under{m_overlay};
};

class ScriptedCadTest : public ::testing::Test, public ScriptedCadScene {};
