#pragma once
// The setting of the export and transfer tests: a workspace with job
// particulars, a current job store, fake message and frame services, the
// export recording device current, and a drawing shown in a recording
// window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "support/DrawingBuilder.h"
#include "support/ExportDevices.h"
#include "support/RecordingDrawingView.h"

class ExportTestBase : public ::testing::Test {
protected:
    explicit ExportTestBase(const std::string& name = "LOT 12 A") {
        SetWorkspace(&m_ws);
        m_ws.SetJobInfo(std::make_unique<JobInfo>());
        SetMapObj(&m_store);
        auto device = std::make_unique<ExportRecordingDevice>();
        m_out = device.get();
        m_previous = SetOutputDevice(std::move(device));
        m_drawing = std::make_unique<GraphicContainer>(name);
        m_view = std::make_unique<RecordingDrawingView>();
        m_view->ShowDrawing(m_drawing.get());
    }
    ~ExportTestBase() override {
        m_view.reset();
        m_drawing.reset();
        SetOutputDevice(std::move(m_previous));
        SetMapObj(nullptr);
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
    void ExpectSound(const GraphicContainer& drawing) const {
        const auto faults = DrawingFaults(drawing);
        EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front());
    }

    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    MapObj m_store;
    ExportRecordingDevice* m_out = nullptr;
    std::unique_ptr<OutputDevice> m_previous;
    std::unique_ptr<GraphicContainer> m_drawing;
    std::unique_ptr<RecordingDrawingView> m_view;
};
