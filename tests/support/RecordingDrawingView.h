#pragma once
// A recording stand-in for the active drawing window: settable plan and
// print scales, and the stroke font's line breakers recorded with their
// arguments (they draw nothing). Made the workspace's active view for its
// life, then the previous one is put back.

#include <cstdint>
#include <string>
#include <vector>

#include "model/ActiveView.h"
#include "model/Workspace.h"

struct RecordedBreak {
    enum class Kind { Fitted, Wrapped } kind;
    std::string layer{};  // wrapped only
    double x = 0.0;
    double y = 0.0;
    std::string text{};
    double height = 0.0;  // wrapped only
    double angle = 0.0;   // wrapped only
    double lineSpacing = 0.0;
    int charsPerLine = 0;
    uint16_t width = 0;
    double lines = 0.0;  // fitted only
};

class RecordingDrawingView : public ActiveDrawingView {
public:
    explicit RecordingDrawingView(int16_t planScale = kDefaultPlanScale,
                                  int16_t printScale = kDefaultPlanScale)
        : m_planScale(planScale),
          m_printScale(printScale),
          m_previous(theWorkspace().GetActiveCadView()) {
        theWorkspace().SetActiveCadView(this);
    }
    ~RecordingDrawingView() override { theWorkspace().SetActiveCadView(m_previous); }
    RecordingDrawingView(const RecordingDrawingView&) = delete;
    RecordingDrawingView& operator=(const RecordingDrawingView&) = delete;

    GraphicContainer* GetGraphicContainer() const override { return nullptr; }
    int16_t GetPlanScale() const override { return m_planScale; }
    int16_t GetPrintScale() const override { return m_printScale; }

    void OutputStrokeTextFitted(double x, double y, const std::string& text, double lineSpacing,
                                int charsPerLine, uint16_t width, double lines) override {
        RecordedBreak call{.kind = RecordedBreak::Kind::Fitted};
        call.x = x;
        call.y = y;
        call.text = text;
        call.lineSpacing = lineSpacing;
        call.charsPerLine = charsPerLine;
        call.width = width;
        call.lines = lines;
        m_breaks.push_back(call);
    }
    void OutputStrokeTextWrapped(const std::string& layer, double x, double y,
                                 const std::string& text, double height, double angle,
                                 double lineSpacing, int charsPerLine, uint16_t width) override {
        RecordedBreak call{.kind = RecordedBreak::Kind::Wrapped};
        call.layer = layer;
        call.x = x;
        call.y = y;
        call.text = text;
        call.height = height;
        call.angle = angle;
        call.lineSpacing = lineSpacing;
        call.charsPerLine = charsPerLine;
        call.width = width;
        m_breaks.push_back(call);
    }

    int16_t m_planScale;
    int16_t m_printScale;
    std::vector<RecordedBreak> m_breaks;

private:
    ActiveDrawingView* m_previous;
};
