// The field-book sketch: its layout from bearings and distances (and from
// coordinates), its drawing by line kind and route, the station search over
// the laid-out positions, the sketch commands and the sketch dialogs' forms.

#include <cmath>
#include <map>
#include <optional>
#include <random>

#include "cad/SketchForms.h"
#include "cad_view_fixture.h"
#include "compute/AngleMath.h"
#include "compute/Lot.h"
#include "compute/Traverse.h"
#include "drawing/SketchCommands.h"
#include "model/JobInfo.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"

namespace {

// Builds small jobs of stations and lines, lays them out or draws them through a CCadView on a
// recording canvas, and compares what comes back: the stations' alternate locations, the world
// window, the recorded painter calls and the message texts. The view reaches the workspace, frame
// and job through global setters, so the fixture sets these before the view is created and clears
// them after it is gone. The sketch flag steers the tests: while it is 0 DrawSketch lays out
// first, afterwards it keeps the positions. The commands run against a scripted window, and the
// dialog forms are driven directly, without a view.
class SketchTest : public ::testing::Test {
protected:
    SketchTest() {
        SetWorkspace(&m_workspace);
        SetFrameService(&m_frame);
        SetMapObj(&m_job);
        m_workspace.SetScreenColour(kScreenBlack);
        auto canvas = std::make_unique<RecordingCanvas>();
        // The raw pointer is taken before the canvas moves into the view, which owns it from then
        // on. m_canvas is therefore valid just as long as m_view lives.
        m_canvas = canvas.get();
        m_view = std::make_unique<CCadView>(m_port, std::move(canvas));
        m_view->OnCreate();
    }
    ~SketchTest() override {
        // The view goes first, while the services it was created with are still set. The globals
        // are then cleared because they point at members of this fixture, which die right after
        // this body.
        m_view.reset();
        SetMapObj(nullptr);
        SetFrameService(nullptr);
        SetWorkspace(nullptr);
    }
    // An existing station is returned as it stands, and the status and coordinates passed are
    // ignored. A test that wants a fixed or computed station must call this before Line, which
    // would otherwise add the name as a fresh station.
    Station* Stn(const std::string& name, uint8_t status = kStationFresh, double e = 0.0, double n = 0.0) {
        if (Station* found = m_job.FindStation(name)) return found;
        auto* station = new Station(name);
        if (status != kStationFresh) station->SetCoordinates(e, n);
        station->SetStatus(status);
        m_job.AddStation(station);
        return station;
    }
    // The bearing is packed degrees, minutes and seconds: 45.3 is 45 degrees 30 minutes, not 45.3
    // degrees. The number matters as much as the geometry, since the layout takes the lines in
    // number order. The job keeps the line; the pointer returned is for looking at it or changing
    // it.
    ReducedLine* Line(const std::string& from, const std::string& to, double bearing, double distance,
                      int32_t number, uint8_t kind = kLineObserved) {
        Stn(from);
        Stn(to);
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(distance, kMetre);
        line->SetKind(kind);
        line->SetNumber(number);
        m_job.AddLine(line);
        return line;
    }
    // Looks at the alternate location, where the layout puts a station, not at its job
    // coordinates. When it returns false x and y keep their old values, so they mean something
    // only after a true result.
    bool Placed(const std::string& name, double& x, double& y) const {
        const Station* station = m_job.FindStation(name);
        if (!station || !station->GetAltLocation()) return false;
        station->GetAltLocation()->GetXY(x, y);
        return true;
    }
    // The lines drawn on the bitmap with a pen of the colour, in draw mode.
    std::vector<PainterCall> LinesOf(uint32_t colour) const {
        // A recorded line does not carry its colour here, so the calls are replayed in order and
        // the last pen and raster mode are carried along. Lines drawn in another raster mode than
        // CopyPen are left out.
        std::vector<PainterCall> out;
        uint32_t pen = 0;
        RasterOp rop = RasterOp::CopyPen;
        for (const PainterCall& call : m_canvas->Bitmap().Calls()) {
            if (call.kind == PainterCall::Kind::Pen) pen = call.colour;
            if (call.kind == PainterCall::Kind::Raster) rop = call.rop;
            if (call.kind == PainterCall::Kind::Line && pen == colour && rop == RasterOp::CopyPen)
                out.push_back(call);
        }
        return out;
    }
    // Counts lines of every colour and raster mode, unlike LinesOf.
    size_t BitmapLines() const {
        size_t count = 0;
        for (const PainterCall& call : m_canvas->Bitmap().Calls())
            if (call.kind == PainterCall::Kind::Line) ++count;
        return count;
    }
    // Uses the view's present world window, so a comparison with recorded lines holds only while
    // the window they were drawn in is still set.
    PainterPoint Logical(double x, double y) const {
        PainterPoint p;
        m_view->WorldToScreen(x, y, p);
        return p;
    }
    // The ends must match to the exact dot, but in either direction, since a line may be drawn
    // from either of its stations.
    bool HasLine(const std::vector<PainterCall>& lines, double x1, double y1, double x2, double y2) const {
        const PainterPoint a = Logical(x1, y1), b = Logical(x2, y2);
        for (const PainterCall& call : lines) {
            if (call.points.size() < 2) continue;
            const PainterPoint& p = call.points[0];
            const PainterPoint& q = call.points[1];
            if ((p.x == a.x && p.y == a.y && q.x == b.x && q.y == b.y) ||
                (p.x == b.x && p.y == b.y && q.x == a.x && q.y == a.y))
                return true;
        }
        return false;
    }

    FakeMessageService m_messages;
    FakeFrameService m_frame;
    Workspace m_workspace;
    MapObj m_job;
    FakeViewWindowPort m_port;
    RecordingCanvas* m_canvas = nullptr;
    std::unique_ptr<CCadView> m_view;
};

// The packed-bearing arithmetic carries a few micrometres on 100 m.
constexpr double kNear = 1e-4;

// For windows that come from computed bearings. Windows built straight from given coordinates are
// compared with == instead.
void ExpectWindowNear(const ViewWindow& got, const ViewWindow& want) {
    EXPECT_NEAR(got.xMin, want.xMin, kNear);
    EXPECT_NEAR(got.yMin, want.yMin, kNear);
    EXPECT_NEAR(got.xMax, want.xMax, kNear);
    EXPECT_NEAR(got.yMax, want.yMax, kNear);
}

// Option 7 places stations at their coordinates instead of by bearing and distance. A and B are
// fresh, so nothing is placed and the window falls back to 50 either side of zero. With F at 1000,
// 2000 and C at 1100, 2100 the window is their extent widened by 50: 950 to 1150 and 1950 to 2150.
TEST_F(SketchTest, ActualWithoutFixedOrComputedStationsShowsMinus50To50) {
    m_workspace.SetSketchLineOption(7, 1);
    Line("A", "B", 45.0, 100.0, 1);
    m_view->LayOutSketch();
    EXPECT_EQ(m_view->GetWorldWindow(), (ViewWindow{-50, -50, 50, 50}));
    double x = 0, y = 0;
    EXPECT_FALSE(Placed("A", x, y));

    // Fixed and computed stations stand at their coordinates; a fresh one
    // loses an old position.
    Stn("F", kStationFixed, 1000, 2000);
    Stn("C", kStationComputed, 1100, 2100);
    // Gives A a leftover position, so that the next layout has something to take away.
    m_job.FindStation("A")->SetAltCoordinates(5, 5);
    m_view->LayOutSketch();
    EXPECT_EQ(m_view->GetWorldWindow(), (ViewWindow{950, 1950, 1150, 2150}));
    ASSERT_TRUE(Placed("C", x, y));
    EXPECT_EQ(x, 1100);
    EXPECT_FALSE(Placed("A", x, y));
}

// At the computed coordinates a re-survey's disturbed marks, which no
// route computed, stand nowhere: their lines are not drawn and are named,
// and the reset's unset mark does not pass for N 0, E 0.
TEST_F(SketchTest, ActualLeavesOutAndNamesTheLinesToUncomputedMarks) {
    m_workspace.SetSketchLineOption(7, 1);
    // Both are added with their coordinates before the lines name them. Their extent plus 50 gives
    // 950 to 1080 and 1950 to 2050, which shows that neither 13 nor 14 stretches the window.
    Stn("5", kStationComputed, 1000, 2000);
    Stn("6", kStationComputed, 1030, 2000);
    Line("5", "6", 90.0, 30.0, 1);
    Line("5", "13", 200.0, 2.1, 2);
    Line("6", "14", 160.0, 0.3, 3);
    // The two marks cover two cases: 13 keeps the coordinates a new station starts with, while 14
    // holds the unset value explicitly. Both must count as having none.
    m_job.FindStation("14")->SetCoordinates(kUnsetCoordinate, kUnsetCoordinate);
    m_view->LayOutSketch();
    EXPECT_EQ(m_view->GetWorldWindow(), (ViewWindow{950, 1950, 1080, 2050}));
    double x = 0, y = 0;
    EXPECT_FALSE(Placed("13", x, y));
    EXPECT_FALSE(Placed("14", x, y));
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{
                  "2 lines not drawn, a station at their end has no coordinates : 5-13, 6-14"}));
}

TEST_F(SketchTest, FirstLineByNumberHasItsFromStationAtTheOrigin) {
    // Entered first but numbered later.
    Line("P", "Q", 90.0, 30.0, 5);
    // Number 2 comes before number 5, so Q, the from station of this line, becomes the origin
    // although P-Q was entered first.
    Line("Q", "R", 0.0, 40.0, 2);
    m_view->LayOutSketch();
    double x = 0, y = 0;
    ASSERT_TRUE(Placed("Q", x, y));
    EXPECT_NEAR(x, 0.0, kNear);
    EXPECT_NEAR(y, 0.0, kNear);
    ASSERT_TRUE(Placed("R", x, y));
    EXPECT_NEAR(x, 0.0, kNear);
    EXPECT_NEAR(y, 40.0, kNear);
    // P placed from Q against the line's direction: bearing reversed.
    ASSERT_TRUE(Placed("P", x, y));
    // P-Q runs at 90 degrees, so from Q back to P it is 270 degrees for 30 m, which gives x = -30.
    // The window adds 50 on each side: -30 - 50 = -80 on the left and 40 + 50 = 90 at the top.
    EXPECT_NEAR(x, -30.0, kNear);
    EXPECT_NEAR(y, 0.0, kNear);
    EXPECT_NEAR(m_view->GetWorldWindow().xMin, -80.0, kNear);
    EXPECT_NEAR(m_view->GetWorldWindow().yMax, 90.0, kNear);
}

TEST_F(SketchTest, PoLineWithItsSwitchOffIsNeitherLaidOutNorDrawn) {
    Line("A", "B", 90.0, 100.0, 1);
    Line("B", "Z", 0.0, 100.0, 2, kLinePO);
    m_view->DrawSketch();
    double x = 0, y = 0;
    EXPECT_TRUE(Placed("B", x, y));
    EXPECT_FALSE(Placed("Z", x, y));
    EXPECT_TRUE(LinesOf(0xc0c0c0).empty());
    EXPECT_EQ(LinesOf(0xff0000).size(), 1u);

    // Switched on, it takes part and is drawn grey.
    m_workspace.SetSketchLineOption(3, 1);
    // Without clearing the flag the next draw would keep the first layout, in which Z has no
    // position, and the line to it could not appear.
    m_view->GetFlags().sketch = 0;
    m_canvas->Clear();
    m_view->DrawSketch();
    ASSERT_TRUE(Placed("Z", x, y));
    EXPECT_NEAR(y, 100.0, kNear);
    EXPECT_EQ(LinesOf(0xc0c0c0).size(), 1u);
}

TEST_F(SketchTest, LinePensByKindAndTheirSwitches) {
    const struct {
        uint8_t kind;
        int option;
        uint32_t colour;
    } cases[] = {{kLineObserved, 0, 0xff0000}, {kLineDirectComputed, 1, 0x808000},
                 {kLineDirect, 2, 0x00ff00},   {kLineAk, 2, 0x00ff00}};
    m_workspace.SetSketchLineOption(3, 1);  // every kind takes part
    int number = 1;
    for (const auto& c : cases) {
        // Each line ends at the station where the next begins, S1 to S5, so all four hang together
        // and every one is placed. A gap would leave later lines undrawn whatever their switch
        // says.
        Line("S" + std::to_string(number), "S" + std::to_string(number + 1), 90.0, 10.0, number, c.kind);
        ++number;
    }
    m_view->DrawSketch();
    EXPECT_EQ(LinesOf(0xff0000).size(), 1u);
    EXPECT_EQ(LinesOf(0x808000).size(), 1u);
    // Two kinds share option 2 and this colour, hence two lines; switching option 2 off must
    // remove both.
    EXPECT_EQ(LinesOf(0x00ff00).size(), 2u);
    for (const auto& c : cases) {
        m_workspace.SetSketchLineOption(c.option, 0);
        m_canvas->Clear();
        m_view->DrawSketch();
        EXPECT_TRUE(LinesOf(c.colour).empty()) << int(c.kind);
        // Switched on again, so that the next case tests its own switch alone.
        m_workspace.SetSketchLineOption(c.option, 1);
    }
}

TEST_F(SketchTest, TraverseRouteSkipsAStationWithoutPosition) {
    Line("A", "B", 90.0, 100.0, 1);
    Line("B", "C", 0.0, 100.0, 2);
    Stn("X");  // in the job, not connected
    auto* traverse = new Traverse("T1");
    traverse->SetRoute("A,B,X,C");
    m_job.AddTraverse(traverse);
    m_workspace.SetSketchLineOption(4, 1);
    m_view->DrawSketch();
    const std::vector<PainterCall> route = LinesOf(0xff00ff);
    // X has no position, so the route goes from B straight to C: two lines for four names. The
    // survey lines lie on the same dots, and just the pen colour tells the route apart from them.
    ASSERT_EQ(route.size(), 2u);
    EXPECT_TRUE(HasLine(route, 0, 0, 100, 0));
    EXPECT_TRUE(HasLine(route, 100, 0, 100, 100));
    EXPECT_TRUE(m_messages.Texts().empty());

    // A station the job lacks stops that route with a warning.
    traverse->SetRoute("A,B,NOPE,C");
    m_canvas->Clear();
    m_view->DrawSketch();
    // The one line left is A-B. C is in the job and placed, but it comes after the missing name
    // and is not reached.
    EXPECT_EQ(LinesOf(0xff00ff).size(), 1u);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Stn NOPE Not Found For Trav Route T1 !"});
}

TEST_F(SketchTest, LotRouteMessageNamesTheLotNumber) {
    Line("A", "B", 90.0, 100.0, 1);
    auto* lot = new Lot(7);
    lot->SetRoute("A,B,Q");
    m_job.AddLot(lot);
    m_workspace.SetSketchLineOption(6, 1);
    m_view->DrawSketch();
    // Lot routes use the same wording as traverse routes, with the lot number in place of the
    // traverse name.
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Stn Q Not Found For Trav Route 7 !"});
}

// A chain whose lines are numbered backwards places one station a pass.
TEST_F(SketchTest, Region21AllowsUpTo5000Passes) {
    const int stations = 700;
    // This line has the lowest number and fixes N0 as the origin. The others run from 9999 for
    // N1-N2 down to 9301 for N699-N700, so in number order each line comes before the one that
    // places its from station.
    Line("N0", "N1", 90.0, 1.0, 1);
    for (int i = 1; i < stations; ++i)
        Line("N" + std::to_string(i), "N" + std::to_string(i + 1), 90.0, 1.0, 10000 - i);
    const std::string last = "N" + std::to_string(stations);
    double x = 0, y = 0;
    m_view->LayOutSketch();
    EXPECT_FALSE(Placed(last, x, y));
    // The first pass places N1 and, at its end, N2; each later pass adds one station. After p
    // passes the chain reaches N(p+1), so 500 passes end at N501 and leave N502 out. N700 needs
    // 699 passes, within the larger limit of region 21.
    EXPECT_TRUE(Placed("N500", x, y));
    EXPECT_FALSE(Placed("N502", x, y));
    m_workspace.SetRegionMode(kRegion21);
    m_view->LayOutSketch();
    ASSERT_TRUE(Placed(last, x, y));
    EXPECT_NEAR(x, stations, 1e-6);
}

// The passes of the layout, as written: the reference the one-search
// layout must equal.
std::map<std::string, std::pair<double, double>> LayOutByPasses(const MapObj& job, int maxPasses) {
    // Works on observed lines alone and returns the placed stations by name; a station missing
    // from the map could not be reached. It repeats passes over the sorted lines until one places
    // nothing or maxPasses is used up.
    std::vector<const ReducedLine*> lines;
    for (const auto& [key, line] : job.GetLines())
        if (line->GetKind() == kLineObserved) lines.push_back(line.get());
    // The sort must be stable: lines with equal numbers keep the job's order, and which of them
    // comes first can decide the path by which a station is placed.
    std::stable_sort(lines.begin(), lines.end(),
                     [](auto* a, auto* b) { return a->GetNumber() < b->GetNumber(); });
    std::map<std::string, std::pair<double, double>> at;
    if (lines.empty()) return at;
    at[lines.front()->GetFromName()] = {0.0, 0.0};
    for (int pass = 0; pass < maxPasses; ++pass) {
        bool placed = false;
        for (const ReducedLine* line : lines) {
            const bool from = at.count(line->GetFromName()) != 0;
            const bool to = at.count(line->GetToName()) != 0;
            // Skips a line with both ends placed as well as one with neither. The first position
            // found therefore stands, and a line closing a loop never moves a station.
            if (from == to) continue;
            double bearing = 0, distance = 0;
            line->GetValues(bearing, distance);
            if (to) ReverseBearing(bearing);
            const auto [x0, y0] = at[from ? line->GetFromName() : line->GetToName()];
            double x = 0, y = 0;
            PointFromBearingDistance(bearing, distance, x0, y0, x, y);
            // Stored at once, so a later line in the same pass can already start from this
            // station.
            at[from ? line->GetToName() : line->GetFromName()] = {x, y};
            placed = true;
        }
        if (!placed) break;
    }
    return at;
}

TEST_F(SketchTest, LayoutPlacesEveryStationAsThePassesWould) {
    // A fixed seed gives the same sequence of random numbers on each run, so a failing round can
    // be repeated.
    std::mt19937 random(82);
    for (int round = 0; round < 20; ++round) {
        m_job.DeleteAllLines();
        m_job.DeleteAllStations();
        const int stations = 5 + round * 7;
        std::uniform_int_distribution<int> pick(0, stations - 1);
        std::uniform_int_distribution<int> number(1, 400);
        std::uniform_real_distribution<double> bearing(0.0, 359.0);
        // Random networks with loops, repeated numbers and loose parts.
        for (int i = 0; i < stations * 3 / 2; ++i) {
            const int a = pick(random), b = pick(random);
            if (a == b) continue;
            // Whole degrees plus 30 minutes 15 seconds. A random fraction could give 60 or more
            // minutes or seconds, which is no valid packed bearing; the largest value here is
            // 358.3015.
            const double packed = std::floor(bearing(random)) + 0.3015;
            // The distance grows with i, so no two lines of a round are equally long and the loops
            // do not close. A station reached by another path than in the reference then shows up
            // as a different position.
            Line("S" + std::to_string(a), "S" + std::to_string(b), packed, 10.0 + i, number(random));
        }
        const auto expected = LayOutByPasses(m_job, 500);
        m_view->LayOutSketch();
        size_t placed = 0;
        for (const auto& [name, station] : m_job.GetStations()) {
            double x = 0, y = 0;
            const bool has = Placed(name, x, y);
            const auto it = expected.find(name);
            ASSERT_EQ(has, it != expected.end()) << round << " " << name;
            if (!has) continue;
            ++placed;
            EXPECT_DOUBLE_EQ(x, it->second.first) << round << " " << name;
            EXPECT_DOUBLE_EQ(y, it->second.second) << round << " " << name;
        }
        // Catches the opposite miss: a station the reference placed that the job's station list
        // does not show.
        EXPECT_EQ(placed, expected.size());
    }
}

// Laid out again with the sketch shown (Window Print), the layout draws as
// it goes and never waits for a key; Esc stops only the drawing.
TEST_F(SketchTest, RelayoutOfManyLinesNeverWaitsAndEscStopsOnlyTheDrawing) {
    const int count = 30000;
    for (int i = 0; i < count; ++i)
        Line("C" + std::to_string(i), "C" + std::to_string(i + 1), 45.0, 2.0, i + 1);
    // The first draw lays out and sets the sketch flag, which makes the LayOutSketch calls below
    // draw as they go. The canvas is cleared before each, so the counts hold that layout's lines
    // alone.
    m_view->DrawSketch();
    m_canvas->Clear();
    m_view->LayOutSketch();  // no key pending: ends
    EXPECT_EQ(BitmapLines(), static_cast<size_t>(count));
    double x = 0, y = 0;
    EXPECT_TRUE(Placed("C" + std::to_string(count), x, y));

    m_canvas->Clear();
    // Key 27 is Esc. Fewer lines are drawn than there are, yet the last station of the chain must
    // still have a position.
    m_port.m_pendingKeys = {27};
    m_view->LayOutSketch();
    EXPECT_LT(BitmapLines(), static_cast<size_t>(count));
    EXPECT_TRUE(Placed("C" + std::to_string(count), x, y));
}

TEST_F(SketchTest, FirstDrawLaysOutShowsTheBarAndFindsStationsAtTheirPositions) {
    Line("A", "B", 90.0, 100.0, 1);
    m_view->DrawSketch();
    EXPECT_EQ(m_view->GetFlags().sketch, 1);
    EXPECT_EQ(m_frame.CountOf(RecordedFrameCall::Kind::CreateSketchBar), 1);
    ExpectWindowNear(m_view->GetWorldWindow(), {-50, -50, 150, 50});
    // About 2.2 m from B at 100, 0 and so within the tolerance of 5. A hit overwrites x and y with
    // the station's own position.
    double x = 98.0, y = 1.0;
    std::string name;
    m_view->SetPickTolerance(5.0);
    EXPECT_EQ(m_view->FindNearestStation(x, y, name), kStationFound);
    EXPECT_EQ(name, "B");
    EXPECT_NEAR(x, 100.0, kNear);
    // Later draws keep the positions until the flag is cleared.
    m_job.FindStation("B")->SetAltCoordinates(7, 7);
    m_view->DrawSketch();
    ASSERT_TRUE(Placed("B", x, y));
    EXPECT_EQ(x, 7.0);
}

// ---- Commands

class ScriptedSketchWindow : public SketchWindow {
public:
    bool ShowsSketch() const override { return m_shows; }
    void DrawSketch(bool again) override { m_draws.push_back(again); }
    void SetSketchWindow(double a, double b, double c, double d) override { m_window = {a, b, c, d}; }
    int16_t AskStationId(std::string& name) override {
        if (m_name.empty()) return 0;
        name = m_name;
        return 1;
    }
    int16_t EditSketchLineOptions(SketchLineSwitches& switches) override {
        if (!m_options) return 0;
        switches = *m_options;
        return 1;
    }
    void EditStationCoordinates(const std::string& name) override { m_coordinates.push_back(name); }

    bool m_shows = true;
    std::vector<bool> m_draws;
    ViewWindow m_window;
    std::string m_name;
    std::optional<SketchLineSwitches> m_options;
    std::vector<std::string> m_coordinates;
};

TEST_F(SketchTest, FindIdWarnsForUnknownAndNotLaidOutStationsElseShowsIt) {
    Line("A", "B", 90.0, 100.0, 1);
    Stn("LOOSE");
    // Gives A and B their positions. LOOSE is in the job but on no line, so it stays without one
    // and leads to the second warning.
    m_view->DrawSketch();
    ScriptedSketchWindow window;
    const struct {
        std::string name;
        const char* warning;
    } cases[] = {{"NONE", "Station Not Found !"}, {"LOOSE", "Coordinates Not defined !"}, {"B", nullptr}};
    for (const auto& c : cases) {
        m_messages.m_calls.clear();
        window.m_draws.clear();
        window.m_name = c.name;
        SketchFindIdCommand command(window);
        RunCadCommand(command);
        if (c.warning) {
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.warning}) << c.name;
            EXPECT_TRUE(window.m_draws.empty());
        } else {
            EXPECT_TRUE(m_messages.Texts().empty());
            // The window reaches 50 to each side of B at 100, 0.
            ExpectWindowNear(window.m_window, {50, -50, 150, 50});
            EXPECT_EQ(window.m_draws, std::vector<bool>{false});
        }
    }
}

TEST_F(SketchTest, StationIdSwitchAndLineOptionStoreAndRedraw) {
    ScriptedSketchWindow window;
    const int16_t before = m_workspace.GetShowStationId();
    SketchStationIdToggleCommand toggle(window);
    RunCadCommand(toggle);
    EXPECT_NE(m_workspace.GetShowStationId(), before);
    EXPECT_EQ(window.m_draws, std::vector<bool>{false});
    // With the sketch not shown the switch still turns back and is stored, but no draw is asked
    // for, so the count stays at one.
    window.m_shows = false;
    RunCadCommand(toggle);
    EXPECT_EQ(m_workspace.GetShowStationId(), before);
    EXPECT_EQ(window.m_draws.size(), 1u);

    window.m_draws.clear();
    SketchLineOptionCommand option(window);
    RunCadCommand(option);  // Cancel: nothing stored or drawn
    EXPECT_TRUE(window.m_draws.empty());
    window.m_options = SketchLineSwitches{0, 0, 0, 1, 1, 1, 1, 1};
    RunCadCommand(option);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m_workspace.GetSketchLineOption(i), i < 3 ? 0 : 1) << i;
    // True here, where the station id switch draws with false.
    EXPECT_EQ(window.m_draws, std::vector<bool>{true});
}

// ---- Forms

TEST(SketchLineForm, ActualStoresOneAndClearedBoxesStoreZeros) {
    SketchLineForm form;
    // The first seven values belong to tick boxes and the eighth to the Actual choice, the same
    // slot the layout reads as option 7.
    form.Load({1, 1, 1, 0, 0, 0, 0, 0});
    EXPECT_TRUE(form.m_ticked[SketchLineForm::kMeasured]);
    EXPECT_FALSE(form.m_actual);
    form.m_actual = true;
    SketchLineSwitches out{};
    form.Store(out);
    EXPECT_EQ(out, (SketchLineSwitches{1, 1, 1, 0, 0, 0, 0, 1}));
    form.m_ticked.fill(false);
    form.m_actual = false;
    // Filled with a value the form does not store, so a slot that Store left untouched would show.
    out.fill(5);
    form.Store(out);
    EXPECT_EQ(out, SketchLineSwitches{});
}

// A job with a single observed line from 1 to 2, at 45 degrees 30 minutes and 100 m, for the line
// dialog's form. The job holds the line and m_line merely points at it, so m_line must not be used
// once a test has deleted the line.
class LineAttrFormTest : public ::testing::Test {
protected:
    LineAttrFormTest() {
        SetWorkspace(&m_workspace);
        SetMapObj(&m_job);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        for (const char* name : {"1", "2"}) m_job.AddStation(new Station(name));
        m_line = new ReducedLine();
        m_line->SetFromStation("1");
        m_line->SetToStation("2");
        m_line->SetBearing(45.3, kAnglePacked);
        m_line->SetDistance(100.0, kMetre);
        m_line->SetKind(kLineObserved);
        m_line->SetNumber(1);
        m_job.AddLine(m_line);
    }
    ~LineAttrFormTest() override {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
    // Fills both station boxes and presses Enter in the second, which looks the line up and loads
    // its values into the form.
    void Type(const std::string& from, const std::string& to) {
        m_form.m_from = from;
        m_form.m_to = to;
        m_form.OnEnter(LineAttrForm::kTo);
    }

    FakeMessageService m_messages;
    Workspace m_workspace;
    MapObj m_job;
    ReducedLine* m_line = nullptr;
    LineAttrForm m_form;
};

TEST_F(LineAttrFormTest, ReversedLineShowsTheReverseBearingAndOkChangesNothing) {
    Type("2", "1");
    // 45 degrees 30 minutes plus 180 is 225 degrees 30 minutes. The form shows packed bearings
    // with a leading blank and four decimals.
    EXPECT_EQ(m_form.m_bearing, " 225.3000");
    EXPECT_EQ(m_form.m_distance, " 100.000");
    EXPECT_EQ(m_form.m_type, "Measured");
    EXPECT_EQ(m_form.m_focus, LineAttrForm::kFrom);
    m_form.m_bearing = "10.0000";
    m_form.OnOK();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Reversed Line Found !"});
    EXPECT_EQ(m_line->GetBearing().GetValue(), 45.3);
}

TEST_F(LineAttrFormTest, BadBearingsAndDistancesAreRefusedByEnterAndByOk) {
    // A box holds one number: "50,1020" is no 50.
    for (const char* bearing : {"360.0000", "45.6000", "", "abc", "50,1020", "50 1020"}) {
        // Loads the line afresh each time, so the box under test is the only wrong one. Messages
        // are cleared after it, so that just the check's own message is compared.
        Type("1", "2");
        m_messages.m_calls.clear();
        m_form.m_bearing = bearing;
        m_form.OnEnter(LineAttrForm::kBearing);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Bearing !"}) << bearing;
        EXPECT_EQ(m_form.m_focus, LineAttrForm::kBearing);
        // OK makes the same check before anything is stored.
        m_messages.m_calls.clear();
        m_form.OnOK();
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Bearing !"}) << bearing;
        EXPECT_EQ(m_line->GetBearing().GetValue(), 45.3);
    }
    for (const char* distance : {"0", "-5", "", "x", "12,5", "12 5"}) {
        Type("1", "2");
        m_messages.m_calls.clear();
        m_form.m_distance = distance;
        m_form.OnEnter(LineAttrForm::kDistance);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Distance !"}) << distance;
        m_messages.m_calls.clear();
        m_form.OnOK();
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Distance !"}) << distance;
        EXPECT_EQ(m_line->GetDistance().GetMetres(), 100.0);
    }
    Type("1", "2");
    m_form.m_bearing = "50.1020";
    m_form.m_distance = "120.5";
    m_form.OnOK();
    // 50.1020 is 50 degrees 10 minutes 20 seconds; stored as a number it is 50.102, and the box
    // shows it again with four decimals.
    EXPECT_EQ(m_line->GetBearing().GetValue(), 50.102);
    EXPECT_EQ(m_line->GetDistance().GetMetres(), 120.5);
    EXPECT_EQ(m_form.m_bearing, " 50.1020");
}

TEST_F(LineAttrFormTest, UnchangedOkKeepsALineInLinksTheSameLength) {
    // 500 links are roughly 100.6 m, so taking the number for metres, or converting it twice,
    // would miss by far. The tolerance of a millimetre leaves room for rounding in the box's text.
    m_line->SetDistance(500.0, kLink);
    const double metres = m_line->GetDistance().GetMetres();
    Type("1", "2");
    m_form.OnOK();
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_NEAR(m_line->GetDistance().GetMetres(), metres, 1e-3);
}

TEST_F(LineAttrFormTest, DeleteWorksTypedEitherWayAfterAreYouSure) {
    for (const auto& [from, to] : {std::pair{"2", "1"}, std::pair{"1", "2"}}) {
        auto* line = m_job.FindLine("1", "2");
        // The first round deletes the fixture's line, so the second has to build a new one. The
        // line is looked up in the job each time because m_line no longer points at anything.
        if (!line) {
            line = new ReducedLine();
            line->SetFromStation("1");
            line->SetToStation("2");
            line->SetKind(kLineObserved);
            line->SetNumber(2);
            m_job.AddLine(line);
        }
        m_form.m_from = from;
        m_form.m_to = to;
        m_messages.m_answers = {kNo};
        m_form.OnDelete();
        EXPECT_NE(m_job.FindLine("1", "2"), nullptr);
        m_messages.m_answers = {kYes};
        // Runs without typing the names again, so it relies on the answer No leaving them in the
        // boxes. A delete that goes through empties them.
        m_form.OnDelete();
        EXPECT_EQ(m_job.FindLine("1", "2"), nullptr) << from;
        EXPECT_TRUE(m_form.m_from.empty());
    }
    m_messages.m_calls.clear();
    m_form.m_from = "1";
    m_form.m_to = "2";
    // Both rounds have removed the line, so the form reports that it is not there.
    m_form.OnDelete();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Line Not Found !"});
}

TEST_F(LineAttrFormTest, EmptyStationsAndUnknownLines) {
    m_form.OnEnter(LineAttrForm::kFrom);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Station ID !"});
    m_messages.m_calls.clear();
    // The job has no station 9, yet the message is about the line, and the bearing box is left
    // empty.
    Type("1", "9");
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Line Not Found !"});
    EXPECT_TRUE(m_form.m_bearing.empty());
    EXPECT_EQ(LineAttrForm::KindName(4), " PO");
    // A kind without a name of its own reads as Computed.
    EXPECT_EQ(LineAttrForm::KindName(99), " Computed");
}

TEST_F(LineAttrFormTest, StationIdFormRefusesAStationTheJobLacks) {
    StationIdForm form;
    EXPECT_EQ(form.OnOK(""), StationIdForm::kNothing);
    EXPECT_EQ(form.OnOK("77"), StationIdForm::kRefused);
    // One message after two calls: the empty name closes the matter silently, and just the unknown
    // one is refused aloud.
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Station ID !"});
    EXPECT_EQ(form.OnOK("2"), StationIdForm::kAccepted);
    EXPECT_EQ(form.m_name, "2");
}

}  // namespace
