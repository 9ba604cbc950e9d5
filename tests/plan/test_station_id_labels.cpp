// Station-id labels: by region mode, the station's name and its mark's
// abbreviation beside every point that stands on a job station, placed at
// the station's own coordinates.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "compute/lot_job_builder.h"
#include "drawing/Discrete.h"
#include "drawing/GridCode.h"
#include "model/Attribute.h"
#include "model/Marker.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "plan/Plan.h"
#include "platform/Codes.h"
#include "support/ScriptedDrawingView.h"

namespace {

class StationIdLabelTest : public LotJob {
protected:
    StationIdLabelTest() {
        m_view.ShowDrawing(&m_drawing);
        m_drawing.SetScale(1000);
        m_drawing.SetSheetRect(MapRegion(900, 900, 1300, 1200));
        // Exact places only: the job's own station snap is not under test.
        m_view.m_snap = [this](double& x, double& y, Station*& station) -> int16_t {
            for (const auto& [name, candidate] : m_store->GetStations()) {
                double e, n;
                if (candidate->GetCoordinates(e, n) == 0) continue;
                if (std::fabs(e - x) <= 0.5 && std::fabs(n - y) <= 0.5) {
                    x = e;
                    y = n;
                    station = candidate.get();
                    return kFound;
                }
            }
            return kNotFound;
        };
        // A station without a mark, one with a plain mark, one whose mark
        // carries both stone numbers; a point stands 0.3 m off each, and
        // one point on no station.
        Fixed("S1", 1000, 1000);
        Fixed("S2", 1050, 1000)->SetMarker(new Marker(84));
        Fixed("S3", 1100, 1000)->SetMarker(new MarkerNumber("", "12", "34"));
        m_store->FindStation("S3")->GetMarker()->SetCode(84);
        Points(m_drawing);
    }
    static void Points(GraphicContainer& drawing) {
        for (double x : {1000.3, 1050.3, 1100.3, 1150.0}) drawing.AddPointAt(x, 1000.2);
    }
    // What each text shows, by content kind.
    std::multiset<std::pair<uint8_t, std::string>> Labels() const { return LabelsOf(m_drawing); }
    static std::multiset<std::pair<uint8_t, std::string>> LabelsOf(const GraphicContainer& drawing) {
        std::multiset<std::pair<uint8_t, std::string>> out;
        std::set<GraphicText*> seen;
        for (const auto& [key, cell] : drawing.GetCells())
            for (GraphicText* text : cell->Texts().Items()) {
                if (!seen.insert(text).second) continue;
                std::string s;
                text->GetText(s);
                out.insert({text->GetAttribute()->GetType(), s});
            }
        return out;
    }
    GraphicText* TextShowing(const std::string& value) const {
        for (const auto& [key, cell] : m_drawing.GetCells())
            for (GraphicText* text : cell->Texts().Items()) {
                std::string s;
                text->GetText(s);
                if (s == value) return text;
            }
        return nullptr;
    }

    ScriptedDrawingView m_view;
    PreCompPlan m_drawing{"D"};
};

TEST_F(StationIdLabelTest, LabelsByRegionMode) {
    using Labels = std::multiset<std::pair<uint8_t, std::string>>;
    const uint8_t id = kAttributeNumText;
    const uint8_t mark = kAttributeText;
    struct Case {
        int16_t region;
        Labels expected;
    };
    const Case cases[] = {
        // Only the id, whatever the mark.
        {kRegion23, {{id, "S1"}, {id, "S2"}, {id, "S3"}}},
        // The id and the mark; stone numbers are not read.
        {kRegion22, {{id, "S1"}, {id, "S2"}, {mark, "DP"}, {id, "S3"}, {mark, "DP"}}},
        // A mark with both stone numbers shows the mark alone.
        {kRegion21, {{id, "S1"}, {id, "S2"}, {mark, "DP"}, {mark, "DP"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        m_workspace.SetRegionMode(c.region);
        PreCompPlan drawing("R");
        m_view.ShowDrawing(&drawing);
        Points(drawing);
        drawing.LabelAllStationIds();
        EXPECT_EQ(LabelsOf(drawing), c.expected);
        m_view.ShowDrawing(&m_drawing);
    }
}

// The id stands by the station's coordinates, not the point's: 2 mm up and
// 2 mm forward from its kind-25 place in region mode 23.
TEST_F(StationIdLabelTest, IdPlacedAtTheStation) {
    m_drawing.LabelAllStationIds();
    const GraphicText* label = TextShowing("S1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetHeight(), 2.5f);
    GraphicText expected;
    expected.InitNumberText("S1", 1000, 1000, 2.5f);
    expected.PlaceByKind(25, 1000, 1000);
    expected.ShiftByPaperDistance(2.0, kShiftUpper);
    expected.ShiftByPaperDistance(2.0, kShiftForward);
    double x, y, ex, ey;
    label->GetPosition(x, y);
    expected.GetPosition(ex, ey);
    EXPECT_NEAR(x, ex, 1e-9);
    EXPECT_NEAR(y, ey, 1e-9);
    EXPECT_EQ(label->GetAlignment(), expected.GetAlignment());
}

// The view's own snap, the job's coordinate search: the points 0.3 m off
// their stations are found within a 0.5 tolerance and not within 0.1.
TEST_F(StationIdLabelTest, JobSnapWithinThePickTolerance) {
    using Labels = std::multiset<std::pair<uint8_t, std::string>>;
    const uint8_t id = kAttributeNumText;
    m_view.m_snap = nullptr;
    const std::pair<double, Labels> cases[] = {
        {0.1, {}},
        {0.5, {{id, "S1"}, {id, "S2"}, {id, "S3"}}},
    };
    for (const auto& [tolerance, expected] : cases) {
        SCOPED_TRACE(tolerance);
        m_view.m_pickTolerance = tolerance;
        PreCompPlan drawing("T");
        m_view.ShowDrawing(&drawing);
        Points(drawing);
        drawing.LabelAllStationIds();
        EXPECT_EQ(LabelsOf(drawing), expected);
        m_view.ShowDrawing(&m_drawing);
    }
}

// Outside region mode 23 the whole-plan labelling ends with the station
// ids; in 23 it does not.
TEST_F(StationIdLabelTest, AutoLabelEndsWithStationIds) {
    m_workspace.SetRegionMode(kRegion22);
    ASSERT_EQ(m_drawing.AutoLabel(), 1);
    EXPECT_NE(TextShowing("S1"), nullptr);
    PreCompPlan other("E");
    m_view.ShowDrawing(&other);
    other.SetScale(1000);
    other.SetSheetRect(MapRegion(900, 900, 1300, 1200));
    other.AddPointAt(1000, 1000);
    m_workspace.SetRegionMode(kRegion23);
    ASSERT_EQ(other.AutoLabel(), 1);
    for (const auto& [key, cell] : other.GetCells())
        for (GraphicText* text : cell->Texts().Items()) {
            std::string s;
            text->GetText(s);
            EXPECT_NE(s, "S1");
        }
    m_view.ShowDrawing(&m_drawing);
}

}  // namespace
