// The sample job's two lots on a Format A plan at 1:1000, labelled in region
// mode 23 and painted into a picture for a look by eye: the section title
// block, the stamp and its declaration, grid labels along the frame, a
// bearing and a distance on every boundary line and the lot numbers above
// their areas.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "cad/CadView.h"
#include "cad/ViewWindowPort.h"
#include "compute/Lot.h"
#include "compute/PolygonGeometry.h"
#include "compute/RouteComputation.h"
#include "drawing/ContainerFactory.h"
#include "drawing/Discrete.h"
#include "drawing/GLine.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Attribute.h"
#include "model/JobFile.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "plan/LineLabels.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "platform/Fakes.h"
#include "platform/GlyphOutlines.h"
#include "output/PrintDevice.h"
#include "plan/ViewTransform.h"
#include "platform/Paths.h"
#include "platform/RecordingPainter.h"
#include "platform/qt/QtGlyphOutlines.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/QtTextMetrics.h"
#include "plan_picture.h"
#include "support/ImportedTerrace.h"
#include "support/LotRouteLines.h"
#include "support/RecordingDrawingView.h"
#include "support/TempPaths.h"
#include "drawing/PlanRect.h"
#include "entry/TextFileReader.h"
#include "plan/PlanFromSheet.h"
#include "support/ScriptedDrawingView.h"
#include "support/TempFolder.h"
#include "varlo/LineRecords.h"
#include "platform/Format.h"
#include "model/Marker.h"
#include "output/CadScreenDevice.h"
#include "plan/CharDrv.h"
#include "plan/FontPoint.h"
#include "plan/TextDrv.h"
#include <fstream>
#include <map>
#include <numbers>

namespace {

class AutoLabelPicture : public SampleJobPlanPicture {
protected:
    // Stations the job has no coordinates for get them along the traverse
    // from station 1, leg by leg, as its computation would.
    void WalkTraverse(const std::vector<std::string>& route) {
        for (size_t i = 1; i < route.size(); ++i) {
            Station* from = m_store->FindStation(route[i - 1]);
            Station* to = m_store->FindStation(route[i]);
            ASSERT_TRUE(from && to);
            double e = 0, n = 0;
            ASSERT_EQ(from->GetCoordinates(e, n), 1) << route[i - 1];
            double bearing = 0, distance = 0;
            if (ReducedLine* line = m_store->FindLine(route[i - 1], route[i])) {
                line->GetValues(bearing, distance);
            } else {
                line = m_store->FindLine(route[i], route[i - 1]);
                ASSERT_NE(line, nullptr);
                line->GetValues(bearing, distance);
                bearing = line->GetEffectiveBearing().GetReverseValue();
            }
            double te = 0, tn = 0;
            if (to->GetCoordinates(te, tn) == 1) continue;
            const double radians = RouteComputation::DmsToRadians(bearing);
            to->SetCoordinates(e + distance * std::sin(radians), n + distance * std::cos(radians));
        }
    }
};

TEST_F(AutoLabelPicture, LabelsTheSampleJobsTwoLots) {
    LoadSampleJob();
    WalkTraverse({"1", "2", "3", "4", "5", "6", "7", "1"});

    // The plan: the lots' lines drawn, one block-name line per lot.
    ShowPlan("PA1");
    m_view->m_runBreakers = true;
    double minX, minY, maxX, maxY;
    StationExtent(minX, minY, maxX, maxY);
    const double cx = std::round((minX + maxX) / 2.0), cy = std::round((minY + maxY) / 2.0);
    m_plan->SetPlanType(kPlanFormatA);
    m_plan->SetScale(1000);
    m_plan->SetSheetRect(MapRegion(cx - 225, cy - 196.5, cx + 225, cy + 196.5));
    m_plan->SetPlanNumber("118");
    m_plan->SetStampKind(3);
    m_plan->Show().points = 0;
    std::set<ReducedLine*> drawn;
    m_ws.SetAutoSearch(0);
    m_ws.SetPrintIndividualLot(0);
    for (int32_t number : {1, 2}) {
        Lot* lot = m_store->FindLot(number);
        ASSERT_NE(lot, nullptr);
        // Computed, so that the areas are the lots' own.
        ASSERT_EQ(lot->Compute(), 1);
        RouteComputation route(kRouteParseOnly);
        ASSERT_EQ(route.SetRouteSilently(lot->GetRouteText()), 1);
        for (ReducedLine* job : route.GetLines()) {
            if (!drawn.insert(job).second) continue;
            auto* line = new SurveyLine;
            line->BindObservedLine(job);
            line->SetLineClass(5);
            m_plan->AddSurveyLine(line);
        }
        double e = 0, n = 0;
        m_store->FindStation(number == 1 ? "3" : "6")->GetCoordinates(e, n);
        auto* name = new Linear;
        name->SetName(std::to_string(number));
        name->SetLineClass(13);
        name->AppendVertex(m_plan->AddPointAt(e, n)->GetLocation());
        name->AppendVertex(m_plan->AddPointAt(e + 1, n)->GetLocation());
        m_plan->AddLine(name);
    }
    m_plan->DrawFrame();
    ASSERT_EQ(m_plan->AutoLabel(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty()) << m_messages.m_calls.front().text;

    // What the labelling filed.
    std::set<GraphicText*> texts;
    for (const auto& [key, cell] : m_plan->GetCells())
        for (GraphicText* text : cell->Texts().Items()) texts.insert(text);
    size_t bearings = 0, distances = 0, lots = 0, areas = 0, grid = 0, furniture = 0;
    for (const GraphicText* text : texts) {
        const uint8_t kind = text->GetAttribute() ? text->GetAttribute()->GetType() : 255;
        bearings += kind == kAttributeAngle;
        distances += kind == kAttributeLength;
        lots += kind == kAttributeLotText;
        areas += kind == kAttributeArea;
        grid += text->GetRole() == kTextGridEasting || text->GetRole() == kTextGridNorthing;
        furniture += text->GetRole() == kTextSheetFurniture;
    }
    // Eight boundary lines: a distance on each, a bearing on each run.
    EXPECT_EQ(distances, drawn.size());
    EXPECT_GE(bearings, 1u);
    EXPECT_EQ(lots, 2u);
    EXPECT_EQ(areas, 2u);
    // Large lots: the number centred above the area.
    for (const GraphicText* number : texts) {
        if (!number->GetAttribute() || number->GetAttribute()->GetType() != kAttributeLotText)
            continue;
        double nx, ny;
        number->GetPosition(nx, ny);
        bool above = false;
        for (const GraphicText* area : texts) {
            if (!area->GetAttribute() || area->GetAttribute()->GetType() != kAttributeArea) continue;
            double ax, ay;
            area->GetPosition(ax, ay);
            above = above || (std::fabs(ax - nx) < 1e-6 && ny > ay);
        }
        EXPECT_TRUE(above);
    }
    EXPECT_GT(grid, 4u);
    EXPECT_GT(furniture, 15u);
    EXPECT_EQ(m_plan->GetLotNumbers(), (std::vector<int32_t>{1, 2}));

    const QImage sheet = PaintPlan(2.0);
    const double x1 = m_paper.x1, y1 = m_paper.y1, y2 = m_paper.y2;
    auto ink = [&](double a1, double b1, double a2, double b2) {
        return PlanInk(sheet, a1, b1, a2, b2);
    };
    // The title block down the left margin, the lots in the middle.
    EXPECT_GT(ink(x1, y1, cx - 225, y2), 2000);
    EXPECT_GT(ink(minX, minY, maxX, maxY), 1000);
    EXPECT_TRUE(SavePicture(sheet, QStringLiteral("auto_label_sample_plan.png")));
    const QImage lotsClose = PaintRecorded(*m_device, minX - 20, minY - 20, maxX + 20, maxY + 20, 6.0);
    EXPECT_TRUE(SavePicture(lotsClose, QStringLiteral("auto_label_sample_lots.png")));
}

// Signed paper millimetres of a world point from the line through (x1, y1)
// and (x2, y2) at the scale, positive on the left of the line's direction.
double MillimetresOffLine(double x, double y, double x1, double y1, double x2, double y2,
                          double scale) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    const double across = ((x2 - x1) * (y - y1) - (y2 - y1) * (x - x1)) / length;
    return across * 1000.0 / scale;
}

// The automatic labels of lines in every quadrant and due north, east,
// south and west, as plain, fitted (class 5, the field diagram's) and
// chosen-layout (class 10, connection) lines: every stroke of a bearing or
// distance as the stroke font draws it (on the window, the PDF and the TIFF
// alike) keeps 1 mm of paper from its line, each text wholly on one side,
// the bearing and the distance of a stacked pair on either side.
TEST_F(AutoLabelPicture, BearingsAndDistancesStandOneMillimetreOffTheirLines) {
    ASSERT_EQ(m_ws.GetTextDrv().LoadFontFile(), 1);
    m_ws.SetScreenColour(kScreenWhite);
    ShowPlan("QUADRANTS");
    m_plan->SetPlanType(kPlanFieldDiagram);
    m_plan->SetScale(1000);
    m_plan->SetSheetRect(MapRegion(0, 0, 600, 420));
    constexpr double kCentreX = 300.0, kCentreY = 210.0;
    auto* centre = new Station("C");
    centre->SetCoordinates(kCentreX, kCentreY);
    m_store->AddStation(centre);
    const double bearings[] = {0.0,      45.3015,  90.0,     102.5633, 135.0,    179.5959,
                               180.0,    225.1020, 270.0,    289.4157, 315.4512, 359.5959};
    const uint8_t classes[] = {0, 5, 10};
    // Long lines take the fitted spread and the side-by-side layout; short
    // ones the stacked layout.
    const double lengths[] = {120.0, 12.0};
    int number = 0;
    for (double bearing : bearings)
        for (uint8_t lineClass : classes)
            for (double length : lengths) {
                SCOPED_TRACE(testing::Message() << "bearing " << bearing << " class "
                                                << int(lineClass) << " length " << length);
                ++number;
                const double radians = RouteComputation::DmsToRadians(bearing);
                const double x2 = kCentreX + length * std::sin(radians);
                const double y2 = kCentreY + length * std::cos(radians);
                const std::string far = "P" + std::to_string(number);
                auto* end = new Station(far);
                end->SetCoordinates(x2, y2);
                m_store->AddStation(end);
                auto* job = new ReducedLine();
                job->SetFromStation("C");
                job->SetToStation(far);
                job->SetBearing(bearing, kAnglePacked);
                job->SetDistance(length, kMetre);
                job->SetNumber(number);
                job->SetKind(kLineObserved);
                m_store->AddLine(job);
                auto* line = new SurveyLine;
                line->BindObservedLine(job);
                line->SetLineClass(lineClass);
                m_plan->AddSurveyLine(line);

                std::set<GraphicText*> before;
                for (const auto& [key, cell] : m_plan->GetCells())
                    for (GraphicText* text : cell->Texts().Items()) before.insert(text);
                GraphicText scratch;
                scratch.SetHeight(2.0f);
                ASSERT_EQ(scratch.BuildLineLabel(*line, *m_plan), 1);
                std::vector<GraphicText*> labels;
                for (const auto& [key, cell] : m_plan->GetCells())
                    for (GraphicText* text : cell->Texts().Items()) {
                        const Attribute* content = text->GetAttribute();
                        if (before.count(text) || !content) continue;
                        if (content->GetType() != kAttributeAngle &&
                            content->GetType() != kAttributeLength)
                            continue;
                        if (std::find(labels.begin(), labels.end(), text) == labels.end())
                            labels.push_back(text);
                    }
                ASSERT_EQ(labels.size(), 2u);
                double sides[2] = {0.0, 0.0};
                for (size_t i = 0; i < labels.size(); ++i) {
                    m_device->m_calls.clear();
                    labels[i]->Draw(1);
                    double nearest = std::numeric_limits<double>::max();
                    double lowest = nearest, highest = -nearest;
                    size_t points = 0;
                    for (const auto& stroke : m_device->Polylines())
                        for (const auto& [x, y] : stroke) {
                            const double off =
                                MillimetresOffLine(x, y, kCentreX, kCentreY, x2, y2, 1000.0);
                            nearest = std::min(nearest, std::fabs(off));
                            lowest = std::min(lowest, off);
                            highest = std::max(highest, off);
                            ++points;
                        }
                    const bool bearingText =
                        labels[i]->GetAttribute()->GetType() == kAttributeAngle;
                    SCOPED_TRACE(bearingText ? "bearing" : "distance");
                    ASSERT_GT(points, 4u);
                    // On one side, the nearest stroke 1 mm off (the font's
                    // strokes start on the baseline and end on the cap line).
                    EXPECT_TRUE(lowest > 0.0 || highest < 0.0) << lowest << " " << highest;
                    EXPECT_GT(nearest, 0.9) << lowest << " " << highest;
                    EXPECT_LT(nearest, 1.3) << lowest << " " << highest;
                    sides[bearingText ? 0 : 1] = lowest > 0.0 ? 1.0 : -1.0;
                }
                const int kind = labels[0]->GetAttribute()->GetFormat();
                            if (kind == 4 || kind == 5) {
                    EXPECT_NE(sides[0], sides[1]) << kind;
                } else if (kind == 6) {
                    EXPECT_EQ(sides[0], sides[1]) << kind;
                }
            }
    const QImage sheet = PaintPlan(2.0);
    EXPECT_TRUE(SavePicture(sheet, QStringLiteral("auto_label_quadrants.png")));
}

// The program's services a drawing window draws with, set for a test and
// taken back after it: a workspace, the Qt text metrics and glyph outlines,
// the drawing store, and the output device the test sets (`m_previous`
// holds the one before it).
class WindowServicesTest : public ::testing::Test {
protected:
    explicit WindowServicesTest(int32_t screenColour)
        : m_paths({.installDir = VLX_STAGE_DIR, .makeDataDir = false}) {
        SetWorkspace(&m_workspace);
        m_workspace.SetVersionRead(kJobFileVersion);
        m_workspace.SetScreenColour(screenColour);
        SetTextMetricsService(&m_metrics);
        SetGlyphOutlineService(&m_outlines);
        SetMapObj(&m_store);
    }
    ~WindowServicesTest() override {
        SetMapObj(nullptr);
        SetOutputDevice(std::move(m_previous));
        SetGlyphOutlineService(nullptr);
        SetTextMetricsService(nullptr);
        SetWorkspace(nullptr);
    }

    const ScopedTempPaths m_paths;
    Workspace m_workspace;
    QtTextMetrics m_metrics;
    QtGlyphOutlines m_outlines;
    std::unique_ptr<OutputDevice> m_previous;
    MapObj m_store;
};

// Line labels as the drawing window paints them (the same outlines and
// strokes go to the PDF and the TIFF): made by Auto Label and by Line
// Label, in the stroke font and in TrueType faces, for lines in every
// quadrant and due north, east, south and west. Every pixel of the two
// texts keeps clear of its line by about a millimetre of paper, the
// bearing on one side and the distance on the other.
class LabelPixelsOffTheirLines : public WindowServicesTest {
protected:
    static constexpr int kSize = 600;
    static constexpr double kReach = 25.0;  // world metres either side of the middle

    LabelPixelsOffTheirLines() : WindowServicesTest(kScreenBlack) {
        m_previous = SetOutputDevice(nullptr);
        auto labels = std::make_unique<GraphicContainer>("LABELS");
        m_labels = labels.get();
        m_labels->SetScale(1000);
        m_store.AddGraphicContainer(labels.release());
        // The labelled lines: in a drawing of their own, not shown.
        auto lines = std::make_unique<GraphicContainer>("LINES");
        m_lines = lines.get();
        m_lines->SetScale(1000);
        m_store.AddGraphicContainer(lines.release());
        m_port.m_clientWidth = kSize;
        m_port.m_clientHeight = kSize;
        auto canvas = std::make_unique<QtCanvas>(kSize, kSize);
        m_canvas = canvas.get();
        m_view = std::make_unique<CCadView>(m_port, std::move(canvas));
        m_view->OnCreate();
        m_view->AttachLevel("LABELS", kDrawingWindowSketch);
    }
    // The device pixel of a world point.
    std::pair<double, double> Pixel(double x, double y) const {
        PainterPoint p;
        m_view->WorldToScreen(x, y, p);
        double dx = 0.0, dy = 0.0;
        m_view->GetMapping().ToDevice(p.x, p.y, dx, dy);
        return {dx, dy};
    }

    std::set<GraphicText*> Labels() const {
        std::set<GraphicText*> texts;
        for (const auto& [key, cell] : m_labels->GetCells())
            for (GraphicText* text : cell->Texts().Items()) texts.insert(text);
        return texts;
    }

    // The points a printer is given for the text: its strokes in the stroke
    // font, its outline in a TrueType face. The page holds the window about
    // (cx, cy) at 1:1000, a dot a tenth of a millimetre.
    std::vector<PainterPoint> Printed(GraphicText& text, double cx, double cy) {
        auto painter = std::make_unique<RecordingPainter>();
        RecordingPainter* paper = painter.get();
        auto device = std::make_unique<PrintDevice>(std::move(painter));
        ViewTransform& transform = *device->GetPrintTransform();
        transform = ViewTransform(kTransformPrinter);
        transform.SetWindow(cx - kReach, cy - kReach, cx + kReach, cy + kReach);
        transform.SetScale(1000, 0);
        std::unique_ptr<OutputDevice> screen = SetOutputDevice(std::move(device));
        text.Draw(1);
        // The printer back, kept until its paper is read.
        const std::unique_ptr<OutputDevice> printer = SetOutputDevice(std::move(screen));
        std::vector<PainterPoint> points;
        for (const PainterCall& call : paper->Only(PainterCall::Kind::Polyline))
            points.insert(points.end(), call.points.begin(), call.points.end());
        for (const PainterCall& call : paper->Only(PainterCall::Kind::Path))
            points.insert(points.end(), call.points.begin(), call.points.end());
        return points;
    }

    FakeMessageService m_messages;
    FakeViewWindowPort m_port;
    GraphicContainer* m_labels = nullptr;
    GraphicContainer* m_lines = nullptr;
    QtCanvas* m_canvas = nullptr;
    std::unique_ptr<CCadView> m_view;
};

TEST_F(LabelPixelsOffTheirLines, InEveryQuadrantFontAndCommand) {
    ASSERT_EQ(m_workspace.GetTextDrv().LoadFontFile(), 1);
    const double bearings[] = {0.0,   45.3015, 90.0,  102.5633, 106.4157, 135.0,   179.5959,
                               180.0, 225.1020, 270.0, 289.4157, 315.4512, 359.5959};
    struct Font {
        int16_t index;
        const char* name;
    };
    const Font fonts[] = {{kStrokeFontIndex, "stroke"}, {0, "Arial"}, {14, "Times New Roman"}};
    // Line Label on a plain line, and on the field diagram's fitted (class
    // 5) and connection (class 10) lines.
    enum class Command { AutoLabel, LineLabel, FittedLine, ConnectionLine };
    constexpr double kLength = 30.0;
    int number = 0;
    for (const Font& font : fonts)
        for (Command command : {Command::AutoLabel, Command::LineLabel, Command::FittedLine,
                                Command::ConnectionLine})
            for (double bearing : bearings) {
                SCOPED_TRACE(testing::Message()
                             << font.name << " command " << static_cast<int>(command)
                             << " bearing " << bearing);
                // Each line in a place of its own, the window on it alone.
                ++number;
                const double cx = 1000.0 * number, cy = 5000.0;
                const double radians = RouteComputation::DmsToRadians(bearing);
                const double dx = kLength / 2.0 * std::sin(radians), dy = kLength / 2.0 * std::cos(radians);
                const double x1 = cx - dx, y1 = cy - dy, x2 = cx + dx, y2 = cy + dy;
                m_view->SetCurrentFont(font.index);
                m_view->SetWorldWindow(cx - kReach, cy - kReach, cx + kReach, cy + kReach);
                const std::set<GraphicText*> before = Labels();
                GraphicText scratch;
                if (command == Command::AutoLabel) {
                    scratch.BuildAutoLineLabel(x1, y1, x2, y2, *m_labels, bearing, 102.956, 1,
                                               kLabelPartBearing, 0, 0);
                    scratch.BuildAutoLineLabel(x1, y1, x2, y2, *m_labels, bearing, 102.956, 1,
                                               kLabelPartDistance, 0, 0);
                } else {
                    auto* line = new Linear;
                    line->AppendVertex(m_lines->AddPointAt(x1, y1)->GetLocation());
                    line->AppendVertex(m_lines->AddPointAt(x2, y2)->GetLocation());
                    line->SetLineClass(command == Command::FittedLine       ? 5
                                       : command == Command::ConnectionLine ? 10
                                                                            : 0);
                    m_lines->AddLine(line);
                    scratch.SetHeight(2.0f);
                    ASSERT_EQ(scratch.BuildLineLabel(*line, *m_labels), 1);
                }
                m_view->Redisplay();
                const QImage image = m_canvas->BitmapImage().convertToFormat(QImage::Format_RGB32);
                const auto [ax, ay] = Pixel(x1, y1);
                const auto [bx, by] = Pixel(x2, y2);
                const double pixels = std::hypot(bx - ax, by - ay);
                // Paper millimetres: a world metre at 1:1000.
                const double perMillimetre = pixels / kLength;
                ASSERT_GT(perMillimetre, 8.0);
                double nearest = std::numeric_limits<double>::max();
                double lowest = nearest, highest = -nearest;
                int ink = 0;
                for (int py = 0; py < image.height(); ++py) {
                    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(py));
                    for (int px = 0; px < image.width(); ++px) {
                        if ((row[px] & 0xffffff) == 0) continue;
                        ++ink;
                        // Signed, positive on the right of the line's
                        // direction as the device's y runs down.
                        const double off =
                            ((bx - ax) * (py + 0.5 - ay) - (by - ay) * (px + 0.5 - ax)) / pixels /
                            perMillimetre;
                        nearest = std::min(nearest, std::fabs(off));
                        lowest = std::min(lowest, off);
                        highest = std::max(highest, off);
                    }
                }
                ASSERT_GT(ink, 200);
                std::vector<GraphicText*> made;
                for (GraphicText* text : Labels())
                    if (!before.count(text)) made.push_back(text);
                ASSERT_EQ(made.size(), 2u);
                // Stacked (kinds 4 and 5): both sides inked, the bearing on
                // one and the distance on the other; side by side (kind 6):
                // one side. None of it within 0.8 mm of the line and the
                // nearest within 2 mm (TrueType cells hold some leading).
                const int kind = made[0]->GetAttribute()->GetFormat();
                const bool stacked = kind == 4 || kind == 5;
                SCOPED_TRACE(testing::Message() << "kind " << kind);
                if (stacked) {
                    EXPECT_LT(lowest, -1.5) << lowest << " " << highest;
                    EXPECT_GT(highest, 1.5) << lowest << " " << highest;
                } else {
                    EXPECT_TRUE(lowest > 0.0 || highest < 0.0) << lowest << " " << highest;
                }
                EXPECT_GT(nearest, 0.8) << lowest << " " << highest;
                EXPECT_LT(nearest, 2.0) << lowest << " " << highest;
                // No text reaches further than its height and gap.
                EXPECT_LT(highest, 4.5);
                EXPECT_GT(lowest, -4.5);

                // Printed (the PDF and the TIFF): each text's strokes or
                // outline on one side, 1 mm off, the two on either side.
                double sides[2] = {0.0, 0.0};
                for (size_t i = 0; i < made.size(); ++i) {
                    double printedNearest = std::numeric_limits<double>::max();
                    double printedLowest = printedNearest, printedHighest = -printedNearest;
                    for (const PainterPoint& p : Printed(*made[i], cx, cy)) {
                        // A dot is a tenth of a millimetre; the page's y
                        // runs up as the world's.
                        const double off = MillimetresOffLine(cx - kReach + p.x / 10.0, cy - kReach + p.y / 10.0,
                                                              x1, y1, x2, y2, 1000.0);
                        printedNearest = std::min(printedNearest, std::fabs(off));
                        printedLowest = std::min(printedLowest, off);
                        printedHighest = std::max(printedHighest, off);
                    }
                    ASSERT_LT(printedLowest, printedHighest) << i;
                    EXPECT_TRUE(printedLowest > 0.0 || printedHighest < 0.0)
                        << i << ": " << printedLowest << " " << printedHighest;
                    EXPECT_GT(printedNearest, 0.8) << i << ": " << printedLowest << " " << printedHighest;
                    EXPECT_LT(printedNearest, 2.0) << i << ": " << printedLowest << " " << printedHighest;
                    sides[i] = printedLowest > 0.0 ? 1.0 : -1.0;
                }
                if (stacked)
                    EXPECT_NE(sides[0], sides[1]);
                else
                    EXPECT_EQ(sides[0], sides[1]);
            }
}

}  // namespace


namespace {

class TerraceInTheWindow : public WindowServicesTest {
protected:
    static constexpr int kSize = 800;
    TerraceInTheWindow() : WindowServicesTest(kScreenWhite) {
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        m_workspace.SetJobRulesVersion(30);
        m_workspace.GetJobInfo()->SetSurveyClass(1);
        m_workspace.SetAutoSearch(0);
        m_workspace.SetPrintIndividualLot(0);
        m_workspace.SetCoordinatesDecimal(3);
        m_workspace.SetRegionMode(kRegion23);
        m_workspace.GetJobInfo()->SetStateCode(5);
        m_previous = SetOutputDevice(std::make_unique<CadScreenDevice>());
        m_port.m_clientWidth = kSize;
        m_port.m_clientHeight = kSize;
    }
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    FakeViewWindowPort m_port;
    QtCanvas* m_canvas = nullptr;
    std::unique_ptr<CCadView> m_view;
};

// The terrace of the headless crowded-lot tests built as the program builds
// it: the plan shown in a drawing window of its own, texts measured by the
// program's metrics and drawn by the screen device, then printed. Every
// label's printed strokes keep a pen's width from every other label's, and
// a label's leader keeps off its own strokes, unless its lot is named to
// the user.
TEST_F(TerraceInTheWindow, PrintedLabelsShareNoInkUnlessTheirLotIsNamed) {
    ASSERT_EQ(m_workspace.GetTextDrv().LoadFontFile(), 1);
    ASSERT_NO_FATAL_FAILURE(ImportTerrace(m_store));
    GraphicContainer* plan = nullptr;
    PlanRect sheet;
    {
        ScriptedDrawingView scripted;
        auto* drawing = new PreCompGraphic("TERRACE");
        m_store.AddGraphicContainer(drawing);
        drawing->SetId(1);
        scripted.ShowDrawing(drawing);
        ASSERT_EQ(drawing->RetrieveLots(), 1);
        sheet = TerraceSheet();
        ASSERT_EQ(sheet.CheckLotsWithinSheet(), 1);
        plan = MakeEmptyPlanOfSheet(sheet);
        ASSERT_NE(plan, nullptr);
        m_store.AddGraphicContainer(plan);
        plan->SetId(2);
        m_view = std::make_unique<CCadView>(m_port, std::make_unique<QtCanvas>(kSize, kSize));
        m_view->OnCreate();
        m_view->AttachLevel(plan->GetName(), kDrawingWindowSketch);
        ASSERT_EQ(m_view->GetGraphicContainer(), plan);
        FillPlanFromSheet(*plan, sheet, drawing);
    }
    m_workspace.SetActiveCadView(m_view.get());
    ASSERT_EQ(&TheDrawingView(), m_view.get());
    ASSERT_EQ(plan->AutoLabel(), 1);
    std::string told;
    for (const auto& m : m_messages.m_calls)
        if (m.text.rfind("No Clear Place For Some Labels Of Lot ", 0) == 0) told = m.text.substr(0, m.text.find(" !"));
    const auto namedLot = [&](int32_t lot) {
        return (" " + told + ",").find(Format(" %d,", lot)) != std::string::npos;
    };
    // The lots a label is a fault of: a lot number's own; an area's, the lot
    // it lies in; a side label's, the lots its line bounds; a bearing spread
    // over a run of lines, the lot whose boundary lies nearest the fault.
    std::map<int32_t, PolygonGeometry> outlines;
    for (const int32_t number : TerraceLotNumbers()) {
        double cx, cy, q, longest;
        m_store.FindLot(number)->GetPolygonAndLongestSide(cx, cy, q, longest, outlines[number]);
    }
    const auto lotAt = [&](double x, double y) {
        int32_t best = 0;
        double nearest = 1e300;
        for (const auto& [number, outline] : outlines)
            for (const auto& element : outline.GetElements()) {
                if (element->GetType() != kGeoLine) continue;
                double x1, y1, x2, y2;
                static_cast<const GLine&>(*element).GetEnds(x1, y1, x2, y2);
                const double dx = x2 - x1, dy = y2 - y1, l2 = dx * dx + dy * dy;
                const double t = l2 > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / l2, 0.0, 1.0) : 0.0;
                if (const double d = std::hypot(x - x1 - t * dx, y - y1 - t * dy); d < nearest) {
                    nearest = d;
                    best = number;
                }
            }
        return best;
    };
    const auto lotsOfLine = [&](uint16_t lineNumber) {
        std::set<int32_t> lots;
        for (const int32_t number : TerraceLotNumbers())
            for (const ReducedLine* line : LotRouteLines(m_store, number))
                if (line->GetNumber() == lineNumber) lots.insert(number);
        return lots;
    };
    const auto lotsOf = [&](GraphicText& text, const std::string& shown) {
        const uint8_t type = text.GetAttribute()->GetType();
        std::set<int32_t> lots;
        if (type == kAttributeLotText) {
            int32_t number = 0;
            text.GetAttribute()->GetLotNumber(number);
            lots.insert(number);
        } else if (type == kAttributeArea) {
            const TextBoxCorners& box = text.GetBox();
            const double x = (box[0].x + box[2].x) / 2.0, y = (box[0].y + box[2].y) / 2.0;
            for (const auto& [number, outline] : outlines)
                if (outline.ContainsPoint(x, y)) lots.insert(number);
        } else if (type == kAttributeAngle || type == kAttributeLength) {
            // A bearing spread over a run of lines stands for the lots
            // along the run: its fault is the lot's where it is (below).
            if (shown.find("   ") == std::string::npos)
                lots = lotsOfLine(static_cast<uint16_t>(text.GetLineNumber()));
        }
        return lots;
    };
    // Printed ink of every label: strokes (polylines) and leaders (lines), in dots.
    struct Printed { std::string text; int type; bool spread = false; std::set<int32_t> lots; std::vector<std::array<double,4>> strokes, leaders; double width = 1; };
    const auto named = [&](const Printed& p) {
        return std::any_of(p.lots.begin(), p.lots.end(), namedLot);
    };
    std::vector<Printed> printed;
    double frameL, frameB, frameR, frameT;
    plan->GetDrawingArea(frameL, frameB, frameR, frameT);
    ViewTransform onPaper(kTransformPrinter);
    onPaper.SetWindow(frameL, frameB, frameR, frameT);
    onPaper.SetScale(plan->GetScale(), 0);
    // Printed dots back on the ground.
    int32_t ox, oy, fx, fy;
    onPaper.WorldToPlotter(frameL, frameB, ox, oy);
    onPaper.WorldToPlotter(frameL + 1000.0, frameB, fx, fy);
    const double dotsPerMetre = (fx - ox) / 1000.0;
    {
        std::set<GraphicText*> once;
        for (const auto& [key, cell] : plan->GetCells())
            for (GraphicText* text : cell->Texts().Items()) {
                if (!once.insert(text).second || !text->GetAttribute() || !text->GetVisible()) continue;
                auto painter = std::make_unique<RecordingPainter>();
                RecordingPainter* paper = painter.get();
                auto device = std::make_unique<PrintDevice>(std::move(painter));
                *device->GetPrintTransform() = onPaper;
                std::unique_ptr<OutputDevice> screen = SetOutputDevice(std::move(device));
                text->Draw(1);
                const std::unique_ptr<OutputDevice> printer = SetOutputDevice(std::move(screen));
                Printed p;
                text->GetText(p.text);
                p.type = text->GetAttribute()->GetType();
                p.lots = lotsOf(*text, p.text);
                p.spread = p.type == kAttributeAngle && p.text.find("   ") != std::string::npos;
                for (const PainterCall& call : paper->Calls()) {
                    if (call.kind == PainterCall::Kind::Pen) p.width = call.value;
                    if (call.kind == PainterCall::Kind::Polyline)
                        for (size_t k = 1; k < call.points.size(); ++k)
                            p.strokes.push_back({double(call.points[k-1].x), double(call.points[k-1].y), double(call.points[k].x), double(call.points[k].y)});
                    if (call.kind == PainterCall::Kind::Line)
                        p.leaders.push_back({double(call.points[0].x), double(call.points[0].y), double(call.points[1].x), double(call.points[1].y)});
                }
                printed.push_back(p);
            }
    }
    const auto segDist = [](const std::array<double,4>& a, const std::array<double,4>& b) {
        auto pd = [](double px, double py, const std::array<double,4>& s) {
            const double dx = s[2]-s[0], dy = s[3]-s[1], l2 = dx*dx+dy*dy;
            const double tt = l2 > 0 ? std::clamp(((px-s[0])*dx+(py-s[1])*dy)/l2, 0.0, 1.0) : 0.0;
            return std::hypot(px-s[0]-tt*dx, py-s[1]-tt*dy);
        };
        const auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
            return (qx - px) * (ry - py) - (qy - py) * (rx - px);
        };
        if (side(b[0],b[1],b[2],b[3],a[0],a[1]) * side(b[0],b[1],b[2],b[3],a[2],a[3]) < 0.0 &&
            side(a[0],a[1],a[2],a[3],b[0],b[1]) * side(a[0],a[1],a[2],a[3],b[2],b[3]) < 0.0)
            return 0.0;
        return std::min({pd(a[0],a[1],b), pd(a[2],a[3],b), pd(b[0],b[1],a), pd(b[2],b[3],a)});
    };
    const auto placed = [](const Printed& p) {
        return p.type == kAttributeLotText || p.type == kAttributeArea || p.type == kAttributeAngle ||
               p.type == kAttributeLength;
    };
    for (size_t i = 0; i < printed.size(); ++i) {
        const Printed& a = printed[i];
        double own = 1e300;
        for (const auto& l : a.leaders)
            for (const auto& c : a.strokes) own = std::min(own, segDist(l, c));
        EXPECT_TRUE(own > a.width || named(a)) << "the leader of '" << a.text << "' on its own strokes";
        for (size_t j = i + 1; j < printed.size(); ++j) {
            const Printed& b = printed[j];
            if (!placed(a) && !placed(b)) continue;
            double apart = 1e300, atX = 0.0, atY = 0.0;
            for (const auto& p : a.strokes)
                for (const auto& q : b.strokes)
                    if (const double d = segDist(p, q); d < apart) {
                        apart = d;
                        atX = (p[0] + p[2] + q[0] + q[2]) / 4.0;
                        atY = (p[1] + p[3] + q[1] + q[3]) / 4.0;
                    }
            const bool spreadNamed =
                (a.spread || b.spread) && namedLot(lotAt(frameL + (atX - ox) / dotsPerMetre, frameB + (atY - oy) / dotsPerMetre));
            EXPECT_TRUE(apart > (a.width + b.width) / 2.0 || named(a) || named(b) || spreadNamed)
                << "'" << a.text << "' and '" << b.text << "' " << apart << " dots apart; told: " << told;
        }
    }
}

}  // namespace
