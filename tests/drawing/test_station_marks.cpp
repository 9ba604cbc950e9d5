// The marks at the job's stations stay on their stations through every
// edit that moves, turns or deletes points, and the lines a plan copies
// from the job keep their vertices: a pick of one is refused with the
// survey line's text, an edit of many points leaves them and says so.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/PickCommands.h"
#include "drawing/PointLineCommands.h"
#include "drawing/PolygonOperations.h"
#include "drawing/StationMarks.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "plan/ClipRect.h"
#include "platform/Codes.h"
#include "support/ScriptedCadScene.h"

namespace {

// A five-corner lot with a 2.1 m splay between stations 3 and 4, drawn as
// Import Lot draws it: survey lines between the stations and a mark at
// each. Beside it a plan's copy of two of its sides: plain lines through
// their own corner points, carrying their job lines' links. A point of the
// drawing's own lies inside the lot.
class StationMarkEditTest : public ScriptedCadTest {
protected:
    StationMarkEditTest() {
        SetMapObj(&m_store);
        const struct {
            const char* name;
            double x, y;
        } stations[] = {{"1", 100.0, 100.0}, {"2", 200.0, 100.0}, {"3", 200.0, 198.515},
                        {"4", 198.515, 200.0}, {"5", 100.0, 200.0}};
        for (const auto& s : stations) {
            auto* station = new Station(s.name);
            station->SetCoordinates(s.x, s.y);
            m_store.AddStation(station);
            m_marks.push_back(m_build.Point(s.x, s.y));
        }
        for (int i = 0; i < 5; ++i) {
            auto* line = new ReducedLine();
            line->SetFromStation(stations[i].name);
            line->SetToStation(stations[(i + 1) % 5].name);
            line->SetNumber(i + 1);
            line->SetKind(kLineObserved);
            m_store.AddLine(line);
            m_drawing.AddLotSurveyLine(*line, "1");
        }
        m_own = m_build.Point(190.0, 190.0);
        // The plan's copy of sides 1-2 and 2-3, 400 m east.
        m_corners = {m_build.Point(500.0, 100.0), m_build.Point(600.0, 100.0),
                     m_build.Point(600.0, 198.515)};
        m_copied = {m_build.Line({m_corners[0], m_corners[1]}),
                    m_build.Line({m_corners[1], m_corners[2]})};
        m_copied[0]->SetObservedLineId(1);
        m_copied[1]->SetObservedLineId(2);
        m_frame.m_calls.clear();
    }
    ~StationMarkEditTest() override { SetMapObj(nullptr); }

    static WorldPoint Where(const Discrete* point) {
        WorldPoint at;
        point->GetLocation(at.x, at.y);
        return at;
    }
    bool Filed(const Discrete* point) const {
        const WorldPoint at = Where(point);
        const GridCode* cell = m_drawing.FindCell(GridCode::KeyOf(at.x, at.y));
        return cell && cell->Points().Contains(point);
    }
    // Every mark where its station is and filed there.
    void ExpectMarksOnStations() const {
        const double xs[] = {100.0, 200.0, 200.0, 198.515, 100.0};
        const double ys[] = {100.0, 100.0, 198.515, 200.0, 200.0};
        for (size_t i = 0; i < m_marks.size(); ++i) {
            EXPECT_TRUE(Filed(m_marks[i])) << "station " << i + 1;
            EXPECT_EQ(Where(m_marks[i]).x, xs[i]) << "station " << i + 1;
            EXPECT_EQ(Where(m_marks[i]).y, ys[i]) << "station " << i + 1;
        }
        EXPECT_EQ(DrawingFaults(m_drawing), std::vector<std::string>{});
    }
    void ExpectCopiedLotAsItWas() const {
        EXPECT_EQ(m_copied[0]->GetVertices(),
                  (std::vector<Location*>{m_corners[0]->GetLocation(), m_corners[1]->GetLocation()}));
        EXPECT_EQ(m_copied[1]->GetVertices(),
                  (std::vector<Location*>{m_corners[1]->GetLocation(), m_corners[2]->GetLocation()}));
        EXPECT_EQ(Where(m_corners[1]).x, 600.0);
        EXPECT_EQ(Where(m_corners[1]).y, 100.0);
        EXPECT_FALSE(m_drawing.HoldsDeleted(m_copied[0]));
        EXPECT_FALSE(m_drawing.HoldsDeleted(m_copied[1]));
    }
    void ScriptSquare(double x1, double y1, double x2, double y2) {
        for (const WorldPoint& c : {WorldPoint{x1, y1}, WorldPoint{x2, y1}, WorldPoint{x2, y2},
                                    WorldPoint{x1, y2}})
            m_view->m_script.push_back({1, c.x, c.y});
        m_view->m_script.push_back({0});
    }
    size_t Questions() const {
        const auto texts = m_messages.Texts();
        return static_cast<size_t>(std::count(texts.begin(), texts.end(), "Are You Sure !"));
    }
    bool StatusShown(const std::string& text) const {
        const auto texts = StatusTexts(0);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    MapObj m_store;
    std::vector<Discrete*> m_marks;
    Discrete* m_own = nullptr;
    std::vector<Discrete*> m_corners;
    std::vector<Linear*> m_copied;
};

TEST_F(StationMarkEditTest, TheGuardKnowsStationMarksAndJobBoundLines) {
    for (const Discrete* mark : m_marks) EXPECT_TRUE(IsSurveyStationMark(m_drawing, *mark->GetLocation()));
    for (const Discrete* corner : m_corners)
        EXPECT_TRUE(IsSurveyStationMark(m_drawing, *corner->GetLocation()));
    EXPECT_FALSE(IsSurveyStationMark(m_drawing, *m_own->GetLocation()));
    EXPECT_TRUE(IsJobBoundLine(*m_copied[0]));
    Discrete* loose = m_build.Point(300.0, 300.0);
    EXPECT_FALSE(IsJobBoundLine(*m_build.Line({m_own, loose})));
    EXPECT_FALSE(IsSurveyStationMark(m_drawing, *loose->GetLocation()));
    // The station's own location, whatever lines there are.
    Location held(700.0, 700.0);
    held.SetStationHeld(true);
    EXPECT_TRUE(IsSurveyStationMark(m_drawing, held));
    EXPECT_EQ(StationNameAt(m_drawing, *m_marks[3]->GetLocation()), "4");
    EXPECT_EQ(StationNameAt(m_drawing, *m_corners[2]->GetLocation()), "3");
    EXPECT_EQ(StationNameAt(m_drawing, *m_own->GetLocation()), "");
}

// Edit > Rotate round stations 3 and 4 and the drawing's own point, base
// station 4, bearing 30, Yes: the own point turns, the marks stay, and
// corner 3 is still picked where the survey lines meet.
TEST_F(StationMarkEditTest, RotateTurnsThePolygonButNotTheStationMarks) {
    ScriptSquare(185.0, 185.0, 210.0, 210.0);
    m_view->m_script.push_back({1, 198.52, 200.01});  // base: station 4
    m_view->m_script.push_back({1, 30.0});
    EXPECT_EQ(m_drawing.ApplyToPolygon(kPolygonRotate), 1);
    EXPECT_EQ(Questions(), 1u);
    const WorldPoint own = Where(m_own);
    EXPECT_GT(std::hypot(own.x - 190.0, own.y - 190.0), 1.0);
    EXPECT_TRUE(Filed(m_own));
    ExpectMarksOnStations();
    EXPECT_TRUE(StatusShown(kStationMarksKept));

    m_view->m_script = {{1, 200.01, 198.5}};
    Location* picked = nullptr;
    ASSERT_EQ(m_drawing.PickPoint(picked), 1);
    EXPECT_EQ(picked, m_marks[2]->GetLocation());
}

// Delete Point refuses a station mark without asking and takes the next
// pick; the drawing's own point is deleted after the question.
TEST_F(StationMarkEditTest, DeletePointRefusesAStationMark) {
    m_view->m_script = {{1, 200.02, 198.5}, {1, 190.1, 190.0}};
    EXPECT_EQ(m_drawing.DeletePickedPoint(), 1);
    EXPECT_EQ(Questions(), 1u);
    const auto statuses = StatusTexts(0);
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses[1], kSurveyLineInFieldBook);
    EXPECT_FALSE(Filed(m_own));
    ExpectMarksOnStations();

    // A plan's copied corner the same.
    m_view->m_script = {{1, 600.1, 100.0}, {0}};
    EXPECT_EQ(m_drawing.DeletePickedPoint(), 0);
    EXPECT_EQ(Questions(), 1u);
    EXPECT_TRUE(Filed(m_corners[1]));
    ExpectCopiedLotAsItWas();
}

// Polygon Delete and Trim Block over the whole lot and the copied sides:
// the drawing's own point goes, the marks and corners stay, and the
// status bar and a box say why (the next polygon's prompt follows at once).
TEST_F(StationMarkEditTest, PolygonDeleteAndTrimBlockLeaveStationMarks) {
    for (int16_t code : {int16_t(kPolygonDeletePoints), int16_t(kPolygonTrimBlock)}) {
        Discrete* own = m_build.Point(150.0, 150.0);
        m_frame.m_calls.clear();
        m_messages.m_calls.clear();
        ScriptSquare(50.0, 50.0, 650.0, 250.0);
        EXPECT_EQ(m_drawing.ApplyToPolygon(code), 1) << code;
        EXPECT_FALSE(Filed(own)) << code;
        ExpectMarksOnStations();
        ExpectCopiedLotAsItWas();
        EXPECT_TRUE(StatusShown(kStationMarksKept)) << code;
        const auto boxes = m_messages.Texts();
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), kStationMarksKept), 1) << code;
    }
}

// On a plan, Move Point refuses a lot corner whose lines carry their job
// lines' links: it would take them off their labels and the job.
TEST_F(StationMarkEditTest, MovePointRefusesAPlansCopiedCorner) {
    m_view->m_script = {{1, 600.1, 100.1}, {1, 190.0, 190.0}, {1, 180.0, 180.0}};
    EXPECT_EQ(m_drawing.MovePoint(), 1);
    const auto statuses = StatusTexts(0);
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses[1], kSurveyLineInFieldBook);
    ExpectCopiedLotAsItWas();
    EXPECT_EQ(Where(m_own).x, 180.0);
}

// The edits of a line's vertex chain say a copied line is changed in its
// field book, as they say of a survey line, and leave it as it was.
TEST_F(StationMarkEditTest, VertexEditsRefuseALineBoundToItsJobLine) {
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"exclude", [this] { m_drawing.ExcludePointFromLine(); }},
        {"include", [this] { m_drawing.IncludePointInLine(); }},
        {"append", [this] { m_drawing.AppendPointToLine(); }},
        {"join", [this] { m_drawing.JoinLines(); }},
        {"split", [this] { m_drawing.SplitLine(); }},
        {"break",
         [this] {
             BreakLineCommand command(m_drawing);
             RunCadCommand(command);
         }},
    };
    for (const Case& c : cases) {
        m_frame.m_calls.clear();
        m_view->m_script = {{1, 550.0, 100.1}, {0}};
        c.run();
        const auto statuses = StatusTexts(0);
        ASSERT_GE(statuses.size(), 2u) << c.name;
        EXPECT_EQ(statuses[1], kSurveyLineInFieldBook) << c.name;
        ExpectCopiedLotAsItWas();
        EXPECT_EQ(InventoryOf(m_drawing).lines.size(), 7u) << c.name;
    }
}

// Merge Point and Eliminate Duplicate Line: a point beside a mark merges
// into the mark, never the mark into it, whichever was filed first.
TEST_F(StationMarkEditTest, MergesKeepTheMarkOnItsStation) {
    Discrete* beside = m_build.Point(100.02, 100.01);
    Discrete* other = m_build.Point(50.0, 50.0);
    Linear* line = m_build.Line({beside, other});
    // Filed before the mark in its cell.
    GridCode* cell = m_drawing.FindCell(GridCode::KeyOf(100.0, 100.0));
    ASSERT_EQ(cell->RemovePoint(m_marks[0]), 1);
    cell->AddPoint(m_marks[0]);
    ClipRect square;
    square.SetFromCorners(99.5, 99.5, 100.5, 100.5);
    EXPECT_EQ(m_drawing.MergePoints(square), 1);
    EXPECT_EQ(StatusTexts(0).back(), "2 Points Merged ! 1 Line(s) Connected !");
    EXPECT_TRUE(line->HoldsVertex(m_marks[0]->GetLocation()));
    ExpectMarksOnStations();

    Discrete* twin = m_build.Point(200.01, 100.0);
    ASSERT_EQ(m_drawing.FindCell(GridCode::KeyOf(200.0, 100.0))->RemovePoint(m_marks[1]), 1);
    m_drawing.AddPoint(m_marks[1]);
    Linear* second = m_build.Line({twin, other});
    m_drawing.EliminateDuplicateLines();
    EXPECT_TRUE(second->HoldsVertex(m_marks[1]->GetLocation()));
    ExpectMarksOnStations();
}

// A pick of a mark names its station in the status bar.
TEST_F(StationMarkEditTest, APickedMarkNamesItsStation) {
    m_view->m_pickTolerance = 3.0;
    m_view->m_script = {{1, 198.545, 200.0}, {1, 600.0, 198.0}};
    Location* picked = nullptr;
    ASSERT_EQ(m_drawing.PickPoint(picked), 1);
    EXPECT_EQ(picked, m_marks[3]->GetLocation());
    ASSERT_EQ(m_drawing.PickPoint(picked), 1);
    EXPECT_EQ(picked, m_corners[2]->GetLocation());
    EXPECT_EQ(StatusTexts(0), (std::vector<std::string>{kPickPointPrompt, "Feature Code = Point  Station 4",
                                                        kPickPointPrompt, "Feature Code = Point  Station 3"}));
}

}  // namespace
