#pragma once
// A plan shown in a recording window, with a recording device and fake
// message and frame services, and helpers that read its line features.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "plan/Plan.h"
#include "platform/Fakes.h"
#include "support/RecordingDrawingView.h"
#include "support/RecordingOutputDevice.h"

// A straight line between two world points, as a frame or arrow line has.
struct PlanSegment {
    double x1, y1, x2, y2;
};

class PlanKindTest : public ::testing::Test {
protected:
    PlanKindTest() {
        SetWorkspace(&m_ws);
        m_ws.SetCP(1);
        m_view = std::make_unique<RecordingDrawingView>();
        m_view->ShowDrawing(&m_plan);
    }
    ~PlanKindTest() override {
        m_view.reset();
        SetWorkspace(nullptr);
    }

    // A plan of the type at the scale whose frame is (x1, y1)-(x2, y2).
    void Sheet(uint8_t type, uint16_t scale, double x1, double y1, double x2, double y2) {
        m_plan.SetPlanType(type);
        m_plan.SetScale(scale);
        m_plan.SetSheetRect(MapRegion(x1, y1, x2, y2));
    }
    // The stored extent (the paper as last computed).
    static void StoredExtent(const GraphicContainer& g, double& x1, double& y1, double& x2,
                             double& y2) {
        g.GraphicContainer::GetExtent(x1, y1, x2, y2);
    }
    // Each line of the drawing once.
    static std::vector<Linear*> LinesOf(const GraphicContainer& g) {
        std::vector<Linear*> lines;
        for (const auto& [key, cell] : g.GetCells())
            for (Linear* line : cell->Lines().Items())
                if (std::find(lines.begin(), lines.end(), line) == lines.end())
                    lines.push_back(line);
        return lines;
    }
    static std::vector<Discrete*> PointsOf(const GraphicContainer& g) {
        std::vector<Discrete*> points;
        for (const auto& [key, cell] : g.GetCells())
            for (Discrete* p : cell->Points().Items()) points.push_back(p);
        return points;
    }
    static PlanSegment SegmentOf(const Linear& line) {
        PlanSegment s{};
        const auto& v = line.GetVertices();
        if (v.size() == 2) {
            v[0]->GetXY(s.x1, s.y1);
            v[1]->GetXY(s.x2, s.y2);
        }
        return s;
    }
    // The segments of the lines, in a fixed order.
    static std::vector<PlanSegment> SortedSegments(std::vector<PlanSegment> segments) {
        std::sort(segments.begin(), segments.end(), [](const PlanSegment& a, const PlanSegment& b) {
            return std::tie(a.x1, a.y1, a.x2, a.y2) < std::tie(b.x1, b.y1, b.x2, b.y2);
        });
        return segments;
    }
    static std::vector<PlanSegment> SegmentsOf(const GraphicContainer& g) {
        std::vector<PlanSegment> segments;
        for (const Linear* line : LinesOf(g)) segments.push_back(SegmentOf(*line));
        return segments;
    }
    static void ExpectSameSegments(std::vector<PlanSegment> got, std::vector<PlanSegment> want) {
        // Rounded to micrometres so that sorting matches equal points.
        auto round = [](std::vector<PlanSegment>& list) {
            for (PlanSegment& s : list)
                for (double* v : {&s.x1, &s.y1, &s.x2, &s.y2})
                    *v = std::round(*v * 1e6) / 1e6;
        };
        round(got);
        round(want);
        got = SortedSegments(got);
        want = SortedSegments(want);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(got[i].x1, want[i].x1);
            EXPECT_DOUBLE_EQ(got[i].y1, want[i].y1);
            EXPECT_DOUBLE_EQ(got[i].x2, want[i].x2);
            EXPECT_DOUBLE_EQ(got[i].y2, want[i].y2);
        }
    }

    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    ScopedRecordingDevice m_device;
    PreCompPlan m_plan{"CP1"};
    std::unique_ptr<RecordingDrawingView> m_view;
};
