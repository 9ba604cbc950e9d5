#pragma once
// A drawing shown in a recording window, with recording device and fake
// message and frame services: the setting the feature tests run in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "support/DrawingBuilder.h"
#include "support/RecordingDrawingView.h"
#include "support/RecordingOutputDevice.h"

class DrawingFeatureTest : public ::testing::Test {
protected:
    DrawingFeatureTest() {
        SetWorkspace(&m_ws);
        m_view = std::make_unique<RecordingDrawingView>();
        m_view->ShowDrawing(&m_drawing);
    }
    ~DrawingFeatureTest() override {
        m_view.reset();
        SetWorkspace(nullptr);
    }
    // Texts of status pane 0, in order.
    std::vector<std::string> StatusTexts() const {
        std::vector<std::string> texts;
        for (const auto& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status && call.value == 0)
                texts.push_back(call.text);
        return texts;
    }
    // The drawing's filing faults, reported as a failure.
    void ExpectSound() const {
        const auto faults = DrawingFaults(m_drawing);
        EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front());
    }

    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    ScopedRecordingDevice m_device;
    GraphicContainer m_drawing{"SKETCH"};
    std::unique_ptr<RecordingDrawingView> m_view;
    DrawingBuilder m_build{m_drawing};
};
