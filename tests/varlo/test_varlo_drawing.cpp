// The drawing of a loaded submission-file set on a recording device, the
// "Text Option" and "Lot Attributes" forms, and the Data command's lot
// search.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Codes.h"
#include "platform/Fakes.h"
#include "platform/GridFake.h"
#include "support/RecordingOutputDevice.h"
#include "varlo/VarloDrawing.h"
#include "varlo/VarloGrid.h"
#include "varlo/VarloRecords.h"
#include "varlo/VarloViewCommands.h"

namespace {

using Call = RecordedDeviceCall;

// The view as the set drawing sees it: its window, flags and answers.
class VarloFakeView : public ActiveDrawingView {
public:
    GraphicContainer* GetGraphicContainer() const override { return nullptr; }
    int16_t GetPlanScale() const override { return 1000; }
    int16_t GetPrintScale() const override { return m_printScale; }
    void SetPrintScale(int16_t scale) override { m_printScale = scale; }
    // The flag tells a first drawing from a later one: at 0 the drawing fits its window and turns
    // the labels off, and it leaves 1 behind. Most tests set 1 beforehand to skip that step.
    uint8_t GetSketchFlag() const override { return m_sketch; }
    void SetSketchFlag(uint8_t flag) override { m_sketch = flag; }
    // Windows are only collected, so a test can tell from the count whether a drawing fitted a new
    // one.
    void SetVarloWorldWindow(double x1, double y1, double x2, double y2) override {
        m_windows.push_back({x1, y1, x2, y2});
    }
    void ShowWorldWindow() override { ++m_shownAgain; }
    void ClearView() override { ++m_clears; }
    // Eight pixels to a world unit: the cross with its half width of 4 pixels reaches 4 / 8 = 0.5
    // to each side of the label point.
    double PixelsToWorldLength(int32_t pixels) const override { return pixels / 8.0; }
    // The answer 0 means Esc and 1 means go on. With m_escAfter = 1 the first poll returns 1 and
    // counts down, the second returns 0, and so does every later one until a test sets the field
    // again. A negative value is not counted down.
    int16_t PollEscapeKey() override {
        if (m_escAfter == 0) return 0;
        if (m_escAfter > 0) --m_escAfter;
        return 1;
    }
    // Counts the redraw, then runs the real drawing on this view. The leading :: is needed because
    // the member hides the free function of the same name.
    void DrawVarloFileSet() override {
        ++m_draws;
        ::DrawVarloFileSet(*this);
    }
    // Highlighting and showing keep the lot number only, so tests compare which lots were reached
    // and how often.
    int16_t HighlightLot(const Lot& lot) override {
        m_highlighted.push_back(lot.GetLotNumber());
        return 1;
    }
    int16_t ShowLotAttributes(const Lot& lot) override {
        m_shown.push_back(lot.GetLotNumber());
        return 1;
    }
    // The handler plays the user at the form: it may read and change the fields, and its result is
    // the button, 1 for OK and 0 for Cancel. Without a handler the form counts as cancelled.
    int16_t EditVarloShowText(VarloShowTextForm& form) override {
        ++m_textOptions;
        return m_onTextOption ? m_onTextOption(form) : 0;
    }

    struct Window {
        double x1, y1, x2, y2;
    };
    std::vector<Window> m_windows;
    int m_shownAgain = 0;
    int m_clears = 0;
    int m_draws = 0;
    int m_textOptions = 0;
    uint8_t m_sketch = 0;
    int16_t m_printScale = 800;
    int m_escAfter = -1;  // polls answered "no Esc" before one Esc; -1 never
    std::vector<int32_t> m_highlighted;
    std::vector<int32_t> m_shown;
    std::function<int16_t(VarloShowTextForm&)> m_onTextOption;
};

class VarloDrawingTest : public ::testing::Test {
protected:
    // The code under test reaches the workspace, frame, job and output device through global
    // setters, so each test installs its own and the destructor takes them out again.
    VarloDrawingTest() {
        SetWorkspace(&m_workspace);
        SetFrameService(&m_frame);
        SetMapObj(&m_job);
        m_frame.m_varloSetFlag = 1;
        auto device = std::make_unique<RecordingOutputDevice>();
        // The raw pointer must be taken before the move, which leaves the unique_ptr empty. It
        // stays good for reading calls while the device is installed.
        m_device = device.get();
        m_previous = SetOutputDevice(std::move(device));
        m_workspace.SetActiveCadView(&m_view);
    }
    // Everything global is released here, before the members themselves are destroyed. The view is
    // detached first, since m_view is declared after m_workspace and so goes away before it.
    ~VarloDrawingTest() override {
        m_workspace.SetActiveCadView(nullptr);
        SetOutputDevice(std::move(m_previous));
        m_workspace.ClearVarloRecords();
        SetMapObj(nullptr);
        SetFrameService(nullptr);
        SetWorkspace(nullptr);
    }

    // A lot of the set: a closed figure of boundary records through the
    // corners, the label point and the given area.
    VarloLot& SetLot(const std::string& upi, std::vector<std::pair<double, double>> corners,
                     double labelX, double labelY, double area = 0.0,
                     int16_t unit = kVarloAreaSquareMetres) {
        auto lot = std::make_unique<VarloLot>();
        lot->m_upi = upi;
        for (size_t i = 0; i < corners.size(); ++i) {
            auto line = std::make_unique<VarloBoundaryLine>();
            line->SetXY(corners[i].first, corners[i].second);
            // The modulo closes the figure: with four corners, i = 3 leads to (3 + 1) % 4 = 0, the
            // first corner. With no corners the loop body never runs, so there is no division by
            // zero and the lot simply has no boundary.
            const auto& to = corners[(i + 1) % corners.size()];
            line->m_givenTo.SetXY(to.first, to.second);
            lot->m_lines.push_back(std::move(line));
        }
        // The label point is held as text, as the record stores it; 1050 becomes "1050.000000". A
        // test that needs another layout overwrites the strings through the returned reference.
        lot->m_labelEasting = std::to_string(labelX);
        lot->m_labelNorthing = std::to_string(labelY);
        lot->m_givenArea = area;
        lot->m_areaUnit = unit;
        // The reference is taken while the pointer still owns the lot; after the move below, lot
        // is null and must not be dereferenced.
        VarloLot& added = *lot;
        m_workspace.AddVarloLot(std::move(lot));
        return added;
    }
    Station* Stn(const std::string& name, bool located = true, double e = 0.0, double n = 0.0) {
        // A name already in the job wins: its station comes back unchanged and the other arguments
        // are ignored. Lots that must not share corners therefore need different names.
        if (Station* found = m_job.FindStation(name)) return found;
        auto* station = new Station(name);
        // A station that is not located gets neither coordinates nor the fixed status, which is
        // how the tests make one without a position.
        if (located) {
            station->SetCoordinates(e, n);
            station->SetStatus(kStationFixed);
        }
        m_job.AddStation(station);
        return station;
    }
    void Line(const std::string& from, const std::string& to, double bearing, double distance,
              uint8_t kind = kLineObserved) {
        auto* line = new ReducedLine();
        line->SetFromStation(from);
        line->SetToStation(to);
        // Packed angles hold degrees before the point, then two digits of minutes and two of
        // seconds: 45.3005 is 45 degrees 30 minutes 5 seconds, not 45.3005 degrees.
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(distance, kMetre);
        line->SetKind(kind);
        // Numbers run from 1 in the order of adding, as the size is read before the line goes in.
        line->SetNumber(static_cast<int32_t>(m_job.GetLines().size()) + 1);
        m_job.AddLine(line);
    }
    void Connection(const std::string& id, const std::string& from, const std::string& to) {
        auto* connection = new ConnectionLine(id);
        connection->SetRoute(from + "," + to);
        m_job.AddConnectionLine(connection);
    }
    // A square lot of the job store, its corners at their coordinates.
    void SquareLotInJob(int32_t number, double e, double n, double side, const std::string& prefix,
                        double area) {
        // The prefix keeps the corner names of several squares apart. With the same prefix twice,
        // Stn would hand back the first square's corners and the second lot would lie on top of
        // the first.
        const std::string a = prefix + "A", b = prefix + "B", c = prefix + "C", d = prefix + "D";
        Stn(a, true, e, n);
        Stn(b, true, e + side, n);
        Stn(c, true, e + side, n + side);
        Stn(d, true, e, n + side);
        // Bearings count clockwise from north and the first coordinate is the easting, so the walk
        // goes east 90, north 0, west 270 and south 180, back to the start.
        Line(a, b, 90.0, side);
        Line(b, c, 0.0, side);
        Line(c, d, 270.0, side);
        Line(d, a, 180.0, side);
        auto* lot = new Lot(number);
        // The route names its first station again at the end, which closes the lot.
        lot->SetRoute(a + "," + b + "," + c + "," + d + "," + a);
        lot->SetArea(area);
        m_job.AddLot(lot);
    }
    // Sets the four label switches only; the station names have a separate setting.
    void AllLabels(uint8_t on) {
        for (TextSwitch which : {kShowLotNumbers, kShowAreas, kShowBearings, kShowDistances})
            m_workspace.SetTextSwitch(which, on);
    }
    // The pointers lead into m_calls, so they are good only until the recording is cleared or
    // another drawing adds to it.
    std::vector<const Call*> CallsOf(Call::Kind kind) const {
        std::vector<const Call*> out;
        for (const Call& call : m_device->m_calls)
            if (call.kind == kind) out.push_back(&call);
        return out;
    }
    // The texts come in the order they were drawn, which the label tests rely on when they index
    // them.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Call* call : CallsOf(Call::Kind::DrawTextWrapped)) out.push_back(call->text);
        return out;
    }
    // The alignment each text was drawn with, by text.
    int32_t AlignmentOf(const std::string& text) const {
        // The last style set before the text is the one it was drawn with. The first match counts
        // when a text occurs more than once. The result -1 means the text came before any style,
        // -2 that it was not drawn at all.
        int32_t alignment = -1;
        for (const Call& call : m_device->m_calls) {
            if (call.kind == Call::Kind::SetTextStyle) alignment = call.code;
            if (call.kind == Call::Kind::DrawTextWrapped && call.text == text) return alignment;
        }
        return -2;
    }
    // The direction matters: a line recorded from the second point to the first does not match.
    // The tolerance only absorbs rounding.
    bool DrewLine(double x1, double y1, double x2, double y2) const {
        for (const Call* call : CallsOf(Call::Kind::DrawLine)) {
            if (std::abs(call->x1 - x1) < 1e-9 && std::abs(call->y1 - y1) < 1e-9 &&
                std::abs(call->x2 - x2) < 1e-9 && std::abs(call->y2 - y2) < 1e-9)
                return true;
        }
        return false;
    }

    Workspace m_workspace;
    FakeFrameService m_frame;
    FakeMessageService m_messages;
    MapObj m_job;
    VarloFakeView m_view;
    RecordingOutputDevice* m_device = nullptr;
    // Holds the device that was installed before the test, so the destructor can put it back.
    std::unique_ptr<OutputDevice> m_previous;
};

TEST_F(VarloDrawingTest, FirstDrawingFitsTheSetAndTurnsEveryLabelOff) {
    SetLot("012345678001", {{1000, 2000}, {1100, 2000}, {1100, 2100}, {1000, 2100}}, 1050, 2050,
           10000.0);
    // Everything is switched on beforehand, so the zeros checked below can only come from the
    // drawing itself.
    AllLabels(1);
    m_workspace.SetShowStationId(1);
    DrawVarloFileSet(m_view);

    ASSERT_EQ(m_view.m_windows.size(), 1u);
    // The corners span 1000 to 1100 and 2000 to 2100; the window stands 20 units outside them on
    // every side, hence 980, 1980, 1120 and 2120.
    EXPECT_DOUBLE_EQ(m_view.m_windows[0].x1, 980.0);
    EXPECT_DOUBLE_EQ(m_view.m_windows[0].y1, 1980.0);
    EXPECT_DOUBLE_EQ(m_view.m_windows[0].x2, 1120.0);
    EXPECT_DOUBLE_EQ(m_view.m_windows[0].y2, 2120.0);
    EXPECT_EQ(m_view.m_sketch, 1);
    EXPECT_EQ(m_view.m_clears, 1);
    EXPECT_EQ(m_workspace.GetShowStationId(), 0);
    for (TextSwitch which : {kShowLotNumbers, kShowAreas, kShowBearings, kShowDistances})
        EXPECT_EQ(m_workspace.GetTextSwitch(which), 0) << which;
    EXPECT_TRUE(Texts().empty());
    // Four boundary lines and the cross (half width 4 pixels) at the label point.
    EXPECT_TRUE(DrewLine(1000, 2000, 1100, 2000));
    EXPECT_TRUE(DrewLine(1000, 2100, 1000, 2000));
    EXPECT_TRUE(DrewLine(1050.5, 2050, 1049.5, 2050));
    EXPECT_TRUE(DrewLine(1050, 2050.5, 1050, 2049.5));
    // Four sides and two strokes of the cross, with nothing drawn twice.
    EXPECT_EQ(CallsOf(Call::Kind::DrawLine).size(), 6u);
    const std::vector<const Call*> pens = CallsOf(Call::Kind::SetPen);
    ASSERT_FALSE(pens.empty());
    EXPECT_EQ(pens.back()->colour, 0xff0000);  // the cross is blue

    // Later drawings keep the window and the switches the user set.
    AllLabels(1);
    // Without clearing, the texts and calls of the first drawing would be mixed into the second.
    m_device->m_calls.clear();
    DrawVarloFileSet(m_view);
    EXPECT_EQ(m_view.m_windows.size(), 1u);
    // Bearings and distances are switched on too, but the job holds no lot or line here, so only
    // the lot's number and area appear.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"001", "10000.0 m\xB2"}));
}

TEST_F(VarloDrawingTest, SetWithoutBoundaryRecordsKeepsTheWindow) {
    SetLot("012345678001", {}, 10, 10);
    DrawVarloFileSet(m_view);
    EXPECT_TRUE(m_view.m_windows.empty());
    // With no corners there is nothing to fit, so the present window is shown again. The sketch
    // flag is still set, so this counts as the first drawing.
    EXPECT_EQ(m_view.m_shownAgain, 1);
    EXPECT_EQ(m_view.m_sketch, 1);
}

TEST(VarloLabels, TextsAsTheDepartmentWritesThem) {
    EXPECT_EQ(VarloBearingLabel(45.3005, kLineObserved), " 45\xB0 30' 05\"");
    // For kind 9 the mark stands inside the closing seconds sign, not after it. The degrees are
    // padded to three places, so 45 starts with a blank and 270 does not.
    EXPECT_EQ(VarloBearingLabel(45.3005, 9), " 45\xB0 30' 05 ki\"");
    EXPECT_EQ(VarloBearingLabel(270.0, kLineObserved), "270\xB0 00' 00\"");
    EXPECT_EQ(VarloDistanceLabel(12.3456, kLineObserved), "12.346");
    EXPECT_EQ(VarloDistanceLabel(12.3456, 9), "12.346 ki");
    VarloLot lot;
    lot.m_givenArea = 12345.6;
    lot.m_areaUnit = kVarloAreaHectares;
    // The given area is in square metres whatever the unit: 12345.6 / 10000 = 1.23456, written
    // with one decimal as 1.2.
    EXPECT_EQ(VarloAreaLabel(lot), "1.2 H");
    lot.m_areaUnit = kVarloAreaSquareMetres;
    EXPECT_EQ(VarloAreaLabel(lot), "12345.6 m\xB2");
    lot.m_upi = "012345678";
    // The lot number is what follows the first nine characters. Exactly nine leave an empty label;
    // thirteen leave the last four, leading zeros included.
    EXPECT_EQ(VarloLotNumberLabel(lot), "");
    lot.m_upi = "0123456780042";
    EXPECT_EQ(VarloLotNumberLabel(lot), "0042");
}

// Connection lines put the bearing above the line (top-anchored) and the
// distance below; lot sides the other way round; kind 9 says " ki".
TEST_F(VarloDrawingTest, LabelsOfConnectionLinesAndLotSides) {
    SquareLotInJob(1, 0, 0, 100, "", 10000);
    Stn("K", true, 200, 0);
    // The bearing does not fit the coordinates, which lie due east of each other. The labels must
    // show the line's own values, while the stroke runs between the stations' coordinates.
    Line("B", "K", 45.3005, 100.0, 9);
    Connection("C1", "B", "K");
    SetLot("012345678001", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 50, 50, 12345.6,
           kVarloAreaHectares);
    // With the flag at 0 the drawing would switch off the labels that the next line turns on.
    m_view.m_sketch = 1;
    AllLabels(1);
    DrawVarloFileSet(m_view);

    const std::vector<std::string> texts = Texts();
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], " 45\xB0 30' 05 ki\"");
    EXPECT_EQ(texts[1], "100.000 ki");
    // The two alignment codes change places between the kinds of line: here 6 goes with the
    // bearing and 14 with the distance, on the lot sides it is the reverse.
    EXPECT_EQ(AlignmentOf(" 45\xB0 30' 05 ki\""), 6);
    EXPECT_EQ(AlignmentOf("100.000 ki"), 14);
    EXPECT_EQ(texts[2], "001");
    // The area comes from the loaded set, 12345.6, and not from the job's lot, which has 10000.
    EXPECT_EQ(texts[3], "1.2 H");
    // The lot's four sides, distance then bearing each.
    EXPECT_EQ(texts.size(), 4u + 8u);
    EXPECT_EQ(texts[4], "100.000");
    EXPECT_EQ(texts[5], " 90\xB0 00' 00\"");
    EXPECT_EQ(AlignmentOf(" 90\xB0 00' 00\""), 14);
    EXPECT_EQ(AlignmentOf("100.000"), 6);
    // The connection line itself, after its labels.
    EXPECT_TRUE(DrewLine(100, 0, 200, 0));
}

// The lot labels stand where the .lot file puts them under a locale with a
// decimal comma too: the fractions of the label point are not cut off.
TEST_F(VarloDrawingTest, LotLabelsKeepTheirFractionsUnderADecimalCommaLocale) {
    SquareLotInJob(1, 0, 0, 100, "", 10000);
    VarloLot& lot = SetLot("012345678001", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 0, 0, 10000);
    // Blanks in front of the number must not disturb the reading either.
    lot.m_labelEasting = "   50.750";
    lot.m_labelNorthing = "   60.250";
    m_view.m_sketch = 1;
    AllLabels(1);
    // Redraws and returns a copy of the label's position, so the result outlives the next
    // clearing. A label that was not drawn gives (-1, -1).
    const auto lotNumberAt = [&] {
        m_device->m_calls.clear();
        DrawVarloFileSet(m_view);
        for (const Call* call : CallsOf(Call::Kind::DrawTextWrapped))
            if (call->text == "001") return std::pair{call->x1, call->y1};
        return std::pair{-1.0, -1.0};
    };
    const auto inC = lotNumberAt();
    // The two names are spellings of the same locale. A failed setlocale changes nothing, and FAIL
    // leaves the test at once, so there is no locale to restore on that path.
    if (!std::setlocale(LC_ALL, "de_DE.utf8") && !std::setlocale(LC_ALL, "de_DE.UTF-8"))
        FAIL() << "no German locale here: run scripts/setup-deps (it makes de_DE.UTF-8)";
    const auto inGerman = lotNumberAt();
    // The locale belongs to the whole process and would carry over into later tests, so it is
    // reset before the results are compared.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(inGerman, inC);
    // The label sits on its point, the fractions kept.
    EXPECT_NEAR(inC.first - std::floor(inC.first), 0.75, 1e-9);
}

TEST_F(VarloDrawingTest, StationWithoutLocationIsDrawnToOneOne) {
    Stn("P", true, 500, 600);
    Stn("Q", false);
    // The bearing and distance would put Q at (510, 600), but the drawing does not work out a
    // position from them.
    Line("P", "Q", 90.0, 10.0);
    Connection("C1", "P", "Q");
    m_view.m_sketch = 1;
    DrawVarloFileSet(m_view);
    EXPECT_TRUE(DrewLine(500, 600, 1.0, 1.0));
}

// Yes to a missing connection line skips that line only (it used to skip
// every later one); No ends the drawing before the lot labels.
TEST_F(VarloDrawingTest, MissingConnectionLineAsksWhetherToGoOn) {
    Stn("P", true, 500, 600);
    Stn("Q", true, 510, 600);
    Stn("R", true, 520, 600);
    Line("Q", "R", 90.0, 10.0);
    Connection("C1", "P", "Q");  // no line
    Connection("C2", "Q", "R");
    SetLot("012345678001", {{0, 0}, {10, 0}, {10, 10}}, 5, 5);
    m_view.m_sketch = 1;

    // The queued answer stands for the user's reply to the question.
    m_messages.m_answers = {kYes};
    DrawVarloFileSet(m_view);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Line from P to Q Not Found !\nContinue ?"});
    EXPECT_TRUE(DrewLine(510, 600, 520, 600));
    EXPECT_TRUE(DrewLine(5.5, 5, 4.5, 5));  // the cross

    m_device->m_calls.clear();
    m_messages.m_answers = {kNo};
    DrawVarloFileSet(m_view);
    EXPECT_FALSE(DrewLine(510, 600, 520, 600));
    EXPECT_FALSE(DrewLine(5.5, 5, 4.5, 5));
    // The boundary is drawn before the connection lines, so it is already there when the question
    // comes up.
    EXPECT_TRUE(DrewLine(0, 0, 10, 0));  // what was drawn stays
}

TEST_F(VarloDrawingTest, EscStopsBeforeTheNextLineOrLot) {
    Stn("P", true, 500, 600);
    Stn("Q", true, 510, 600);
    Line("P", "Q", 90.0, 10.0);
    Connection("C1", "P", "Q");
    SetLot("012345678001", {{0, 0}, {10, 0}, {10, 10}}, 5, 5);
    m_view.m_sketch = 1;
    // One poll precedes the connection line and answers 1; the next precedes the lot and answers
    // 0.
    m_view.m_escAfter = 1;  // the connection line, then Esc before the lot
    DrawVarloFileSet(m_view);
    EXPECT_TRUE(DrewLine(500, 600, 510, 600));
    EXPECT_FALSE(DrewLine(5.5, 5, 4.5, 5));
}

// ---- Text Option

TEST(VarloShowTextFormTest, ScaleIsAWholeNumberWithinWhatTheViewHolds) {
    struct Case {
        const char* text;
        bool accepted;
        int32_t scale;
    };
    // The upper limit is 32767 because the view keeps its print scale in an int16_t. "1:500" is
    // refused as a whole and not read as 1, and the twenty nines check a number that overflows
    // even 64 bits.
    const Case cases[] = {{"500", true, 500},   {"1:500", false, 800},   {"32767", true, 32767},
                          {"", false, 800},     {"40000", false, 800}, {"0", false, 800},
                          {"abc", false, 800},  {"-5", false, 800},
                          {"99999999999999999999", false, 800}};
    for (const Case& c : cases) {
        FakeMessageService messages;
        // A new form for each case starts at scale 800, so finding 800 after a refusal shows that
        // OnOK left the value alone.
        VarloShowTextForm form;
        const auto answer = form.OnOK(c.text);
        EXPECT_EQ(answer == VarloShowTextForm::kAccepted, c.accepted) << c.text;
        EXPECT_EQ(form.m_scale, c.scale) << c.text;
        if (c.accepted) {
            EXPECT_TRUE(messages.m_calls.empty()) << c.text;
        } else {
            ASSERT_EQ(messages.m_calls.size(), 1u) << c.text;
            EXPECT_EQ(messages.m_calls[0].text, "Please Enter The Scale Before Proceed !");
            EXPECT_EQ(messages.m_calls[0].caption, "Warning");
        }
    }
}

TEST_F(VarloDrawingTest, TextOptionStoresOnOkAndRedrawsEitherWay) {
    SetLot("012345678001", {{0, 0}, {10, 0}, {10, 10}}, 5, 5, 50.0);
    m_view.m_sketch = 1;
    m_view.m_onTextOption = [](VarloShowTextForm& form) {
        // The form opens with the view's present print scale, 800, already in its text field.
        EXPECT_EQ(form.m_scaleText, "800");
        form.m_lotNumber = 1;
        form.m_area = 1;
        form.m_bearing = 0;
        form.m_distance = 1;
        form.m_scale = 500;
        return int16_t{1};
    };
    RunVarloTextOption(m_view);
    EXPECT_EQ(m_view.m_draws, 1);
    EXPECT_EQ(m_view.m_printScale, 500);
    EXPECT_EQ(m_workspace.GetTextSwitch(kShowLotNumbers), 1);
    EXPECT_EQ(m_workspace.GetTextSwitch(kShowBearings), 0);
    EXPECT_EQ(m_workspace.GetTextSwitch(kShowDistances), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"001", "50.0 m\xB2"}));

    m_device->m_calls.clear();
    // The same form is now cancelled: its changed fields must be dropped, yet the view is drawn
    // again.
    m_view.m_onTextOption = [](VarloShowTextForm& form) {
        form.m_lotNumber = 0;
        form.m_scale = 100;
        return int16_t{0};
    };
    RunVarloTextOption(m_view);
    EXPECT_EQ(m_view.m_draws, 2);
    EXPECT_EQ(m_view.m_printScale, 500);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"001", "50.0 m\xB2"}));
}

// ---- Lot Attributes and Data

TEST_F(VarloDrawingTest, LotAttributesListTheLegsInRouteOrder) {
    Stn("A", true, 0, 0);
    // Only A has a position, so the listed legs must come from the lines and not from coordinates.
    for (const char* name : {"B", "C", "D", "E"}) Stn(name, false);
    Line("A", "B", 90.0, 100.0);
    Line("B", "C", 0.0, 50.0);
    Line("C", "D", 315.0, 50.0);
    Line("E", "D", 45.0, 20.0);  // walked backwards
    Line("E", "A", 180.0, 64.644);
    auto* lot = new Lot(3);
    lot->SetRoute("A,B,C,D,E,A");
    m_job.AddLot(lot);

    FakeGrid engine;
    CGridCtrl grid(engine);
    FillVarloLotAttributes(grid, *lot);
    // Five legs and the title row.
    ASSERT_EQ(grid.GetRowCount(), 6);
    EXPECT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetItemText(0, 0), "      Bearing     ");
    EXPECT_EQ(grid.GetItemText(0, 1), "     Distance     ");
    EXPECT_EQ(grid.GetItemText(1, 0), " 90.0000");
    EXPECT_EQ(grid.GetItemText(1, 1), "100.0000");
    EXPECT_EQ(grid.GetItemText(3, 0), "315.0000");
    // The route goes from D to E, while the line is stored from E to D with 45; the reverse is 45
    // + 180 = 225.
    EXPECT_EQ(grid.GetItemText(4, 0), "225.0000");
    EXPECT_EQ(grid.GetItemText(4, 1), " 20.0000");
    EXPECT_EQ(grid.GetItemText(5, 1), " 64.6440");
    EXPECT_EQ(VarloLotNumberText(*lot), "3");

    // A route that lacks a line: the engine asks, and the title row stays.
    auto* broken = new Lot(4);
    broken->SetRoute("A,B,X,A");
    m_job.AddLot(broken);
    m_messages.m_answers = {kNo, kNo};
    FillVarloLotAttributes(grid, *broken);
    // The grid still held the five legs of the lot before, so a single row also shows that filling
    // starts by removing old rows.
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetItemText(0, 1), "     Distance     ");
}

TEST_F(VarloDrawingTest, DataHighlightsTheSmallestLotAroundThePick) {
    // The small square covers 20 to 40 inside the large one of 0 to 100. The pick (30, 30) lies in
    // both and the smaller area decides; (70, 70) lies in the large one only.
    SquareLotInJob(1, 0, 0, 100, "O", 10000);
    SquareLotInJob(2, 20, 20, 20, "I", 400);
    ASSERT_EQ(FindSmallestLotAt(m_job, 30, 30), m_job.FindLot(2));
    ASSERT_EQ(FindSmallestLotAt(m_job, 70, 70), m_job.FindLot(1));
    EXPECT_EQ(FindSmallestLotAt(m_job, 170, 70), nullptr);

    VarloBoundaryDataCommand command;
    CadStep step = command.Start();
    ASSERT_FALSE(step.IsDone());
    // A hit both highlights the lot and shows its attributes, then the command waits for the next
    // pick.
    step = command.OnInput({kCadPoint, 30, 30});
    ASSERT_FALSE(step.IsDone());
    EXPECT_EQ(m_view.m_highlighted, std::vector<int32_t>{2});
    EXPECT_EQ(m_view.m_shown, std::vector<int32_t>{2});
    // A pick outside both lots warns and keeps the command running, with nothing further shown.
    step = command.OnInput({kCadPoint, 170, 70});
    ASSERT_FALSE(step.IsDone());
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Lot Not Found ! Try Again !"});
    EXPECT_EQ(m_messages.m_calls.back().caption, "Warning");
    EXPECT_EQ(m_view.m_shown.size(), 1u);
    // Input that is not a point ends the command.
    step = command.OnInput({0, 0, 0});
    EXPECT_TRUE(step.IsDone());

    // Without a loaded set nothing happens.
    m_frame.m_varloSetFlag = 0;
    VarloBoundaryDataCommand idle;
    EXPECT_TRUE(idle.Start().IsDone());
}

}  // namespace
