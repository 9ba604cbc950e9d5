#pragma once
// A drawing view on real surfaces (a Qt canvas of 400 x 300 pixels) in a
// fake window showing the world 0..400 x 0..300, with a scripted frame: the
// picking tests script the frame's answers and compare the window with the
// bitmap afterwards.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "cad/CadView.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "platform/qt/QtPainter.h"

class CadPickingTest : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kHeight = 300;

    CadPickingTest() {
        SetWorkspace(&m_workspace);
        SetFrameService(&m_frame);
        SetMessageService(&m_messages);
        SetOutputDevice(nullptr);
        m_workspace.SetScreenColour(kScreenBlack);
        m_port.m_clientWidth = kWidth;
        m_port.m_clientHeight = kHeight;
        m_port.m_screenWidth = kWidth;
        m_port.m_screenHeight = kHeight;
        m_port.m_originX = 1000;  // the client's corner on the screen
        m_port.m_originY = 500;
        auto canvas = std::make_unique<QtCanvas>(kWidth, kHeight);
        m_canvas = canvas.get();
        m_view = std::make_unique<CCadView>(m_port, std::move(canvas));
        m_view->OnCreate();
        m_view->SetWorldWindow(0, 0, kWidth, kHeight);
        m_view->ClearDisplay();
        // Ink on both surfaces, for the figures to cross.
        m_view->SetPen(0xffffff, 0, 0, 0);
        m_view->SetDrawMode(kDrawModeDraw);
        m_view->DrawLine(0, 0, 400, 300);
        m_view->DrawLine(0, 150, 400, 150);
    }
    ~CadPickingTest() override {
        m_view.reset();
        SetOutputDevice(nullptr);
        SetMessageService(nullptr);
        SetFrameService(nullptr);
        SetWorkspace(nullptr);
    }

    // A pick at a client pixel, as the frame answers it (screen position).
    ScriptedPick At(int16_t code, int32_t x, int32_t y) const {
        return {code, {x + m_port.m_originX, y + m_port.m_originY}};
    }
    static ScriptedPick Code(int16_t code) { return {code, {}}; }
    void Script(std::initializer_list<ScriptedPick> picks) { m_frame.m_picks = picks; }
    // The client pixel of a world point, and a pick there.
    std::pair<int32_t, int32_t> Pixel(double wx, double wy) const {
        PainterPoint logical;
        m_view->WorldToScreen(wx, wy, logical);
        double dx = 0, dy = 0;
        m_view->GetMapping().ToDevice(logical.x, logical.y, dx, dy);
        return {static_cast<int32_t>(std::lround(dx)), static_cast<int32_t>(std::lround(dy))};
    }
    ScriptedPick AtWorld(int16_t code, double wx, double wy) const {
        const auto p = Pixel(wx, wy);
        return At(code, p.first, p.second);
    }
    // The world point of a client pixel.
    std::pair<double, double> World(int32_t x, int32_t y) const {
        double wx = 0.0, wy = 0.0;
        m_view->ScreenToWorld({x, y}, wx, wy);
        return {wx, wy};
    }
    std::vector<std::string> Pane(int pane) const {
        std::vector<std::string> texts;
        for (const RecordedFrameCall& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status && call.value == pane) texts.push_back(call.text);
        return texts;
    }
    bool WindowIsBitmap() { return m_canvas->WindowImage() == m_canvas->BitmapImage(); }
    // Pixels where the window differs from the bitmap.
    int Differing() {
        const QImage& w = m_canvas->WindowImage();
        const QImage& b = m_canvas->BitmapImage();
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (w.pixel(x, y) != b.pixel(x, y)) ++count;
        return count;
    }

    FakeMessageService m_messages;
    FakeFrameService m_frame;
    Workspace m_workspace;
    FakeViewWindowPort m_port;
    QtCanvas* m_canvas = nullptr;
    std::unique_ptr<CCadView> m_view;
};
