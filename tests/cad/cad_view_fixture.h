#pragma once
// A drawing view on a recording canvas and a fake window, in a workspace
// of the test's own, made the active view as the window makes it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cad/CadView.h"
#include "drawing/GraphicContainer.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "platform/RecordingPainter.h"

// The calls that put ink on a surface, in order.
inline std::vector<PainterCall> InkOf(const RecordingPainter& painter) {
    std::vector<PainterCall> out;
    for (const PainterCall& call : painter.Calls()) {
        switch (call.kind) {
        case PainterCall::Kind::Line:
        case PainterCall::Kind::Polyline:
        case PainterCall::Kind::Rectangle:
        case PainterCall::Kind::Circle:
        case PainterCall::Kind::Polygon:
        case PainterCall::Kind::Arc:
        case PainterCall::Kind::Ellipse: out.push_back(call); break;
        default: break;
        }
    }
    return out;
}

// The last call of a kind, or null.
inline const PainterCall* LastOf(const RecordingPainter& painter, PainterCall::Kind kind) {
    const auto& calls = painter.Calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

// A device that is not the screen, for the palette's paper rule.
class PaperDevice : public OutputDevice {
public:
    int16_t GetDeviceType() const override { return kDevicePrinter; }
};

class CadViewTest : public ::testing::Test {
protected:
    explicit CadViewTest(int32_t screenColour = kScreenBlack) {
        SetWorkspace(&m_workspace);
        SetOutputDevice(nullptr);
        m_workspace.SetScreenColour(screenColour);
        auto canvas = std::make_unique<RecordingCanvas>();
        m_canvas = canvas.get();
        m_view = std::make_unique<CCadView>(m_port, std::move(canvas));
        m_view->OnCreate();
    }
    ~CadViewTest() override {
        m_view.reset();
        SetOutputDevice(nullptr);
        SetWorkspace(nullptr);
    }

    // The view on the 594 x 327 client showing 0..1000 both ways, the
    // recordings cleared.
    void ShowSquare() {
        m_view->SetWorldWindow(0, 0, 1000, 1000);
        m_canvas->Clear();
    }
    PainterPoint Logical(double x, double y) const {
        PainterPoint p;
        m_view->WorldToScreen(x, y, p);
        return p;
    }
    RecordingPainter& Window() { return m_canvas->Window(); }
    RecordingPainter& Bitmap() { return m_canvas->Bitmap(); }

    FakeMessageService m_messages;
    Workspace m_workspace;
    FakeViewWindowPort m_port;
    RecordingCanvas* m_canvas = nullptr;
    std::unique_ptr<CCadView> m_view;
};

class WhiteScreenCadViewTest : public CadViewTest {
protected:
    WhiteScreenCadViewTest() : CadViewTest(kScreenWhite) {}
};
