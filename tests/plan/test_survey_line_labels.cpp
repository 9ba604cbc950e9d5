// Labels of drawn survey lines: the automatic bearing and distance pair,
// the marks and stone numbers at the line's ends, and a picked line
// labelled through the dialog.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compute/AngleMath.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Discrete.h"
#include "model/ActiveView.h"
#include "model/Angle.h"
#include "model/Attribute.h"
#include "model/JobInfo.h"
#include "model/Length.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "plan/TextDrv.h"
#include "platform/Fakes.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "support/DrawingBuilder.h"
#include "support/RecordingOutputDevice.h"
#include "support/ScriptedDrawingView.h"
#include "support/SurveyLineJob.h"

namespace {

std::vector<GraphicText*> SurveyLabelTexts(const GraphicContainer& drawing) {
    return InventoryOf(drawing).texts;
}

std::vector<GraphicText*> SurveyLabelsOfType(const GraphicContainer& drawing, uint8_t type) {
    std::vector<GraphicText*> out;
    for (GraphicText* text : SurveyLabelTexts(drawing))
        if (text->GetAttribute() && text->GetAttribute()->GetType() == type) out.push_back(text);
    return out;
}

// Workspace, job particulars and frame come before the view, which
// registers itself with the workspace.
struct SurveyLabelServices {
    SurveyLabelServices() {
        SetWorkspace(&workspace);
        SetFrameService(&frame);
        workspace.SetJobInfo(std::make_unique<JobInfo>());
        workspace.GetJobInfo()->SetDistanceDecimals(2);
        workspace.SetRegionMode(kRegion23);
    }
    ~SurveyLabelServices() {
        SetFrameService(nullptr);
        SetWorkspace(nullptr);
    }
    Workspace workspace;
    FakeFrameService frame;
};

class SurveyLineLabelTest : public ::testing::Test {
protected:
    SurveyLineLabelTest() { m_view.m_container = &m_job.Drawing(); }

    // A job line from A at (1000, 2000) of that bearing and 50 m, its
    // stations' points and the drawn line.
    SurveyLine* LineAt(double bearing, bool reversed = false, uint8_t lineClass = 0,
                       double distance = 50.0) {
        const double r = DmsToRadiansValue(bearing);
        m_job.AddStation("A", 1000.0, 2000.0);
        m_job.AddStation("B", 1000.0 + distance * std::sin(r), 2000.0 + distance * std::cos(r));
        ReducedLine* job = m_job.AddJobLine("A", "B", bearing, distance);
        return m_job.DrawLine(*job, reversed, lineClass);
    }
    GraphicContainer& Drawing() { return m_job.Drawing(); }

    SurveyLabelServices m_services;
    ScopedRecordingDevice m_device;
    SurveyLineJob m_job;
    ScriptedDrawingView m_view;
};

// Where a text sits across the line, in paper mm at 1:1000: positive on
// the text's upper side.
double AcrossLine(const GraphicText& text, double midX, double midY) {
    double x = 0.0;
    double y = 0.0;
    text.GetPosition(x, y);
    const double a = text.GetAngle();
    return (x - midX) * -std::sin(a) + (y - midY) * std::cos(a);
}

// The automatic pair of a drawn survey line, by the line's bearing, the
// way it is bound to its job line and its line class. Every pair reads
// left to right; a bearing between 90 and 180 is turned round and still
// prints the line's own bearing.
TEST_F(SurveyLineLabelTest, AutomaticPairReadsTheRightWayUp) {
    struct Case {
        double jobBearing;
        bool reversed;
        uint8_t lineClass;
        double distance;
        uint8_t kind;
        double shown;         // the bearing the label shows
        uint8_t upsideDown;
        int bearingAlign, distanceAlign;
        double bearingAcross;  // mm, + on the texts' upper side
        double distanceAcross;
    };
    const Case cases[] = {
        // 135: stacked, bearing above; turned round with the flag set,
        // and still printing 135.
        {135.0, false, 0, 50.0, 4, 135.0, 1, 14, 6, 1.0, -1.0},
        // 200: bearing below, distance above.
        {200.0, false, 0, 50.0, 5, 200.0, 1, 6, 14, -1.0, 1.0},
        {45.0, false, 0, 50.0, 4, 45.0, 0, 14, 6, 1.0, -1.0},
        // Drawn against the job line of 315: the bearing is 135.
        {315.0, true, 0, 50.0, 4, 135.0, 1, 14, 6, 1.0, -1.0},
        // Fitted lines are always stacked.
        {200.0, false, 5, 50.0, 4, 200.0, 1, 14, 6, 1.0, -1.0},
        // Class 10 chooses by length: a long line side by side.
        {200.0, false, 10, 200.0, 6, 200.0, 1, 10, 8, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jobBearing + 1000.0 * c.lineClass + (c.reversed ? 0.5 : 0.0));
        SurveyLineJob job;
        m_view.m_container = &job.Drawing();
        const double r = DmsToRadiansValue(c.jobBearing);
        job.AddStation("A", 1000.0, 2000.0);
        job.AddStation("B", 1000.0 + c.distance * std::sin(r),
                       2000.0 + c.distance * std::cos(r));
        ReducedLine* jobLine = job.AddJobLine("A", "B", c.jobBearing, c.distance);
        SurveyLine* line = job.DrawLine(*jobLine, c.reversed, c.lineClass);
        GraphicText tmpl;
        ASSERT_EQ(tmpl.BuildLineLabel(*line, job.Drawing()), 1);
        const auto bearings = SurveyLabelsOfType(job.Drawing(), kAttributeAngle);
        const auto distances = SurveyLabelsOfType(job.Drawing(), kAttributeLength);
        ASSERT_EQ(bearings.size(), 1u);
        ASSERT_EQ(distances.size(), 1u);
        const GraphicText& bearing = *bearings[0];
        const GraphicText& distance = *distances[0];
        double value = 0.0;
        bearing.GetAttribute()->GetValueIn(kAnglePacked, value);
        EXPECT_NEAR(value, c.shown, 1e-9);
        distance.GetAttribute()->GetValueIn(kMetre, value);
        EXPECT_NEAR(value, c.distance, 1e-9);
        EXPECT_EQ(bearing.GetAttribute()->GetFormat(), c.kind);
        EXPECT_EQ(distance.GetAttribute()->GetFormat(), c.kind);
        EXPECT_EQ(bearing.GetAttribute()->GetRounding(), 1);
        EXPECT_EQ(distance.GetAttribute()->GetDecimals(), 2);
        for (const GraphicText* text : {&bearing, &distance}) {
            EXPECT_EQ(text->IsUpsideDown(), c.upsideDown);
            // Left to right: the text runs eastwards.
            EXPECT_GT(std::cos(text->GetAngle()), 0.0);
            EXPECT_EQ(text->GetLineNumber(), 0);
            EXPECT_EQ(text->GetColour(), 0);
        }
        EXPECT_EQ(bearing.GetAlignment(), c.bearingAlign);
        EXPECT_EQ(distance.GetAlignment(), c.distanceAlign);
        const double midX = 1000.0 + c.distance * std::sin(r) / 2.0;
        const double midY = 2000.0 + c.distance * std::cos(r) / 2.0;
        EXPECT_NEAR(AcrossLine(bearing, midX, midY), c.bearingAcross, 1e-6);
        EXPECT_NEAR(AcrossLine(distance, midX, midY), c.distanceAcross, 1e-6);
        if (c.kind == 6) {
            // 2 mm along the line, the bearing first in reading order.
            double bx = 0.0, by = 0.0, dx = 0.0, dy = 0.0;
            bearing.GetPosition(bx, by);
            distance.GetPosition(dx, dy);
            const double a = bearing.GetAngle();
            EXPECT_NEAR((bx - midX) * std::cos(a) + (by - midY) * std::sin(a), -2.0, 1e-6);
            EXPECT_NEAR((dx - midX) * std::cos(a) + (dy - midY) * std::sin(a), 2.0, 1e-6);
        }
        EXPECT_TRUE(DrawingFaults(job.Drawing()).empty());
    }
    m_view.m_container = &Drawing();
}

// The printed bearing is the line's, in every quadrant and on the axes,
// whichever way the drawn line runs: the job line's bearing (reversed for
// a line drawn against it), or the bearing between the ends of a line
// with no job line.
TEST_F(SurveyLineLabelTest, PrintsTheLinesOwnBearingInEveryQuadrant) {
    const double bearings[] = {0.0,   45.1530, 90.0,  102.3000, 129.2322, 135.0,
                               180.0, 200.0,   243.0, 270.0,    282.3000, 315.0};
    for (const double booked : bearings) {
        for (const char* how : {"job line", "drawn against", "no job line"}) {
            SCOPED_TRACE(Format("%.4lf %s", booked, how));
            const bool reversed = std::string(how) == "drawn against";
            SurveyLineJob job;
            m_view.m_container = &job.Drawing();
            const double r = DmsToRadiansValue(booked);
            job.AddStation("A", 1000.0, 2000.0);
            job.AddStation("B", 1000.0 + 40.0 * std::sin(r), 2000.0 + 40.0 * std::cos(r));
            ReducedLine* jobLine = job.AddJobLine("A", "B", booked, 40.0);
            double expected = booked;
            if (reversed) expected = booked >= 180.0 ? booked - 180.0 : booked + 180.0;
            Linear* line = job.DrawLine(*jobLine, reversed);
            if (std::string(how) == "no job line") {
                // A plain line between the two stations' places, as the
                // Connection Line command draws one.
                auto* plain = new Linear;
                for (const char* name : {"A", "B"}) {
                    double x = 0.0, y = 0.0;
                    job.Store().FindStation(name)->GetCoordinates(x, y);
                    plain->AppendVertex(job.Drawing().AddPointAt(x, y)->GetLocation());
                }
                job.Drawing().AddLine(plain);
                line = plain;
            }
            GraphicText tmpl;
            ASSERT_EQ(tmpl.BuildLineLabel(*line, job.Drawing()), 1);
            const auto bearingTexts = SurveyLabelsOfType(job.Drawing(), kAttributeAngle);
            ASSERT_EQ(bearingTexts.size(), 1u);
            double value = 0.0;
            bearingTexts[0]->GetAttribute()->GetValueIn(kAnglePacked, value);
            EXPECT_NEAR(value, expected, 1e-4);
            std::string printed;
            bearingTexts[0]->GetText(printed);
            Angle booked1(expected, kAnglePacked);
            std::string want;
            booked1.GetText(want);
            EXPECT_EQ(printed.substr(0, printed.find('\xB0')), want.substr(0, want.find('\xB0')));
        }
    }
    m_view.m_container = &Drawing();
}

// A fitted bearing (a boundary line of a plan or field diagram) spreads
// over its line less 6 mm of paper at either end, so that its degrees and
// seconds keep clear of the station ids beside the end points; a line
// shorter than the two clearances is measured at its midpoint.
TEST_F(SurveyLineLabelTest, FittedBearingKeepsClearOfTheLineEnds) {
    const struct {
        double distance;
        uint16_t scale;
        double inset;  // world units at either end
    } cases[] = {{50.0, 1000, 6.0}, {50.0, 500, 3.0}, {10.0, 1000, 5.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance + c.scale);
        SurveyLineJob job;
        job.Drawing().SetScale(c.scale);
        m_view.m_container = &job.Drawing();
        job.AddStation("A", 1000.0, 2000.0);
        job.AddStation("B", 1000.0 + c.distance, 2000.0);
        ReducedLine* jobLine = job.AddJobLine("A", "B", 90.0, c.distance);
        SurveyLine* line = job.DrawLine(*jobLine, false, 5);
        m_device->m_calls.clear();
        GraphicText tmpl;
        ASSERT_EQ(tmpl.BuildLineLabel(*line, job.Drawing()), 1);
        std::vector<RecordedDeviceCall> measured;
        for (const RecordedDeviceCall& call : m_device->m_calls)
            if (call.kind == RecordedDeviceCall::Kind::MeasureTextFit) measured.push_back(call);
        ASSERT_EQ(measured.size(), 1u);
        EXPECT_NEAR(measured[0].x1, 1000.0 + c.inset, 1e-9);
        EXPECT_NEAR(measured[0].x2, 1000.0 + c.distance - c.inset, 1e-9);
        EXPECT_NEAR(measured[0].y1, 2000.0, 1e-9);
        EXPECT_NEAR(measured[0].y2, 2000.0, 1e-9);
    }
    m_view.m_container = &Drawing();
}

// A spread bearing is fitted in the stroke font at its own height and
// angle, whatever text the font drew last (a title line of 5 mm at angle 0
// here): every fitted line of a labelling run, the first one too, counts
// its blanks in glyphs of 2 mm along its line.
TEST_F(SurveyLineLabelTest, FittedBearingIsMeasuredAtItsOwnHeightAndAngle) {
    class FitWatcher : public RecordingOutputDevice {
    public:
        int16_t MeasureTextFit(double x1, double y1, double x2, double y2, const std::string& text) override {
            const TextDrv& font = theWorkspace().GetTextDrv();
            seen.push_back({font.GetSize(), font.GetAngle()});
            return RecordingOutputDevice::MeasureTextFit(x1, y1, x2, y2, text);
        }
        std::vector<std::pair<double, double>> seen;  // size, angle
    };
    auto owned = std::make_unique<FitWatcher>();
    FitWatcher& watcher = *owned;
    std::unique_ptr<OutputDevice> previous = SetOutputDevice(std::move(owned));
    Drawing().SetScale(1000);
    for (double bearing : {135.0, 45.3015}) {
        SCOPED_TRACE(bearing);
        m_services.workspace.GetTextDrv().SetSizeAndAngle(5.0, 0.0, 0);
        watcher.seen.clear();
        SurveyLine* line = LineAt(bearing, false, 5);
        GraphicText tmpl;
        tmpl.SetHeight(2.0f);
        ASSERT_EQ(tmpl.BuildLineLabel(*line, Drawing()), 1);
        ASSERT_EQ(watcher.seen.size(), 1u);
        // The bearing text's angle: turned round between 90 and 180.
        GraphicText turned;
        turned.SetBearing(bearing > 90.0 && bearing < 180.0 ? bearing + 180.0 : bearing);
        EXPECT_DOUBLE_EQ(watcher.seen[0].first, 2.0);  // 2 mm at 1:1000, in metres
        EXPECT_DOUBLE_EQ(watcher.seen[0].second, turned.GetAngle());
    }
    SetOutputDevice(std::move(previous));
}

// Region mode 21 records the job line's number and colours a measured
// line's pair.
TEST_F(SurveyLineLabelTest, AutomaticPairInRegion21CarriesTheLineNumber) {
    m_services.workspace.SetRegionMode(kRegion21);
    SurveyLine* line = LineAt(135.0);
    GraphicText tmpl;
    ASSERT_EQ(tmpl.BuildLineLabel(*line, Drawing()), 1);
    const auto number = static_cast<uint16_t>(line->GetObservedLine()->GetNumber());
    for (uint8_t type : {kAttributeAngle, kAttributeLength}) {
        const auto texts = SurveyLabelsOfType(Drawing(), type);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->GetLineNumber(), number);
        EXPECT_EQ(texts[0]->GetColour(), 3);
    }
}

TEST_F(SurveyLineLabelTest, LineWithoutEndPointsGetsNoLabel) {
    SurveyLine* line = LineAt(45.0);
    line->SetObservedLineId(99);
    line->SetObservedLine(nullptr);
    GraphicText tmpl;
    EXPECT_EQ(tmpl.BuildLineLabel(*line, Drawing()), 0);
    EXPECT_TRUE(SurveyLabelTexts(Drawing()).empty());
    EXPECT_EQ(tmpl.LabelSurveyLineStoneNumbers(*line, Drawing()), 0);
    EXPECT_TRUE(SurveyLabelTexts(Drawing()).empty());
}

// Each end point is labelled once: the mark type of its point, and the
// stone numbers of its station's mark; a point already labelled gets
// nothing.
TEST_F(SurveyLineLabelTest, EndMarksOncePerPoint) {
    Station* a = m_job.AddStation("A", 1000.0, 2000.0, 12);
    Station* b = m_job.AddStation("B", 1030.0, 2040.0, 12);
    Station* c = m_job.AddStation("C", 1060.0, 2000.0, 0);
    SurveyLineJob::AddStoneNumbers(*a, "12", "345");
    SurveyLineJob::AddStoneNumbers(*c, "7", "8");
    ReducedLine* ab = m_job.AddJobLine("A", "B", 36.5212, 50.0);
    ReducedLine* bc = m_job.AddJobLine("B", "C", 143.0748, 50.0);
    GraphicText tmpl;
    ASSERT_EQ(tmpl.LabelLineEndMarks(*a->GetLocation(), *b->GetLocation(), *ab, Drawing()), 1);
    // A: " T " and 12/345; B: " T " only.
    EXPECT_EQ(SurveyLabelsOfType(Drawing(), kAttributeText).size(), 2u);
    auto stones = SurveyLabelsOfType(Drawing(), kAttributeStoneNum);
    ASSERT_EQ(stones.size(), 1u);
    std::string upper, lower;
    stones[0]->GetAttribute()->GetNumbers(upper, lower);
    EXPECT_EQ(upper, "12");
    EXPECT_EQ(lower, "345");
    for (const Station* s : {a, b}) EXPECT_EQ(s->GetLocation()->GetState(), kLocationLabelled);

    // B is labelled already; C has no mark type but its stone numbers.
    ASSERT_EQ(tmpl.LabelLineEndMarks(*b->GetLocation(), *c->GetLocation(), *bc, Drawing()), 1);
    EXPECT_EQ(SurveyLabelsOfType(Drawing(), kAttributeText).size(), 2u);
    EXPECT_EQ(SurveyLabelsOfType(Drawing(), kAttributeStoneNum).size(), 2u);
    // Nothing twice.
    const size_t before = SurveyLabelTexts(Drawing()).size();
    ASSERT_EQ(tmpl.LabelLineEndMarks(*a->GetLocation(), *c->GetLocation(), *bc, Drawing()), 1);
    EXPECT_EQ(SurveyLabelTexts(Drawing()).size(), before);
    EXPECT_TRUE(DrawingFaults(Drawing()).empty());
}

// The automatic label also marks the line's ends; the stone-number pass
// alone makes only the stone numbers, of both ends.
TEST_F(SurveyLineLabelTest, StoneNumbersOfTheLineEnds) {
    SurveyLine* line = LineAt(90.0);
    Station* a = m_job.Store().FindStation("A");
    Station* b = m_job.Store().FindStation("B");
    SurveyLineJob::AddStoneNumbers(*a, "1", "2");
    SurveyLineJob::AddStoneNumbers(*b, "3", "4");
    GraphicText tmpl;
    ASSERT_EQ(tmpl.LabelSurveyLineStoneNumbers(*line, Drawing()), 1);
    auto stones = SurveyLabelsOfType(Drawing(), kAttributeStoneNum);
    ASSERT_EQ(stones.size(), 2u);
    EXPECT_TRUE(SurveyLabelsOfType(Drawing(), kAttributeText).empty());
    std::set<std::string> uppers;
    for (GraphicText* text : stones) {
        std::string upper, lower;
        text->GetAttribute()->GetNumbers(upper, lower);
        uppers.insert(upper);
    }
    EXPECT_EQ(uppers, (std::set<std::string>{"1", "3"}));
    EXPECT_TRUE(DrawingFaults(Drawing()).empty());
}

TEST_F(SurveyLineLabelTest, AutomaticPairLabelsTheEndsOnce) {
    SurveyLine* line = LineAt(90.0);
    SurveyLineJob::AddStoneNumbers(*m_job.Store().FindStation("A"), "1", "2");
    GraphicText tmpl;
    ASSERT_EQ(tmpl.BuildLineLabel(*line, Drawing()), 1);
    ASSERT_EQ(tmpl.BuildLineLabel(*line, Drawing()), 1);
    // Two pairs, but the ends' labels once.
    EXPECT_EQ(SurveyLabelsOfType(Drawing(), kAttributeAngle).size(), 2u);
    EXPECT_EQ(SurveyLabelsOfType(Drawing(), kAttributeStoneNum).size(), 1u);
}

// A picked survey line: the dialog is shown its job line's values,
// reversed for a line bound against the job line, or without a job line
// the bearing and distance between the picked ends.
TEST_F(SurveyLineLabelTest, PickedLineThroughTheDialog) {
    struct Case {
        const char* what;
        bool jobLine;
        bool reversed;
        double shownBearing;
        double shownDistance;
    };
    const Case cases[] = {
        {"job line", true, false, 120.3000, 44.12},
        {"reversed job line", true, true, 300.3000, 44.12},
        {"no job line", false, false, 36.5212, 50.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurveyLineJob job;
        m_view.m_container = &job.Drawing();
        job.AddStation("P", 0.0, 0.0);
        job.AddStation("Q", 10.0, 10.0);
        ReducedLine* jobLine = job.AddJobLine("P", "Q", 120.3000, 44.12);
        SurveyLine* line = job.DrawLine(*jobLine, c.reversed);
        if (!c.jobLine) {
            line->SetObservedLineId(0);
            line->SetObservedLine(nullptr);
        }
        // The picked ends, 30 m east and 40 m north apart.
        Location from(100.0, 100.0);
        Location to(130.0, 140.0);
        LabelSettings settings = m_view.GetLabelSettings();
        settings.kind = 4;
        ScriptedLabelDialog answer;
        answer.bearing = 10.0;
        answer.distance = 12.5;
        answer.settings = settings;
        m_view.m_labelDialogs = {answer};
        m_view.m_shownLabelDialogs.clear();
        GraphicText tmpl;
        ASSERT_EQ(tmpl.BuildBearingDistanceLabel(from, to, *line, job.Drawing()), 1);
        ASSERT_EQ(m_view.m_shownLabelDialogs.size(), 1u);
        EXPECT_NEAR(m_view.m_shownLabelDialogs[0].bearing, c.shownBearing, 1e-4);
        EXPECT_NEAR(m_view.m_shownLabelDialogs[0].distance, c.shownDistance, 1e-9);
        // The pair shows the dialog's values, about the picked ends.
        const auto bearings = SurveyLabelsOfType(job.Drawing(), kAttributeAngle);
        const auto distances = SurveyLabelsOfType(job.Drawing(), kAttributeLength);
        ASSERT_EQ(bearings.size(), 1u);
        ASSERT_EQ(distances.size(), 1u);
        double value = 0.0;
        bearings[0]->GetAttribute()->GetValueIn(kAnglePacked, value);
        EXPECT_NEAR(value, 10.0, 1e-9);
        distances[0]->GetAttribute()->GetValueIn(kMetre, value);
        EXPECT_NEAR(value, 12.5, 1e-9);
        double x = 0.0, y = 0.0;
        bearings[0]->GetPosition(x, y);
        EXPECT_NEAR(std::hypot(x - 115.0, y - 120.0), 1.0, 1e-6);
        EXPECT_EQ(bearings[0]->GetAttribute()->GetPartner(), distances[0]->GetAttribute());
    }
    m_view.m_container = &Drawing();
}

}  // namespace
