// The Script dialog without its widgets, on a small job: choosing a script,
// its quoted argument, and what each script does to the job.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compute/Block.h"
#include "compute/ScriptForm.h"
#include "drawing/GraphicContainer.h"
#include "model/ActiveView.h"
#include "model/Marker.h"
#include "plan/GraphicText.h"
#include "route_job_builder.h"
#include "support/DrawingBuilder.h"

namespace {

using ScriptMessage = std::pair<std::string, std::string>;  // text, caption

// A drawing window showing `drawing` (none when null).
class ShowingView : public ActiveDrawingView {
public:
    // Keeps the bare pointer without owning it, so the drawing has to outlive the view.
    explicit ShowingView(GraphicContainer* drawing) : m_drawing(drawing) {}
    GraphicContainer* GetGraphicContainer() const override { return m_drawing; }
    int16_t GetPlanScale() const override { return kDefaultPlanScale; }

private:
    GraphicContainer* m_drawing;
};

// A job with one station for each starting state the scripts treat differently: 1 is fixed and 2
// computed, both with coordinates, 3 is fresh, and 4 is fresh with marker type 7. Blocks 1 and 2
// serve the control lot scripts. Tests drive m_form through Start and read the outcome from Said
// and from the store.
class ScriptFormTest : public RouteJob {
protected:
    ScriptFormTest() {
        Fixed("1", 100.0, 200.0);
        WithCoordinates("2", 110.0, 210.0, kStationComputed);
        Fresh("3");
        Fresh("4")->SetMarkerType(7);
        for (const char* id : {"1", "2"}) m_store->AddBlock(new Block(id));
    }
    // Tests register views that live on their own stack, so the workspace must not be left
    // pointing at one after the test body ends.
    ~ScriptFormTest() override { m_workspace.SetActiveCadView(nullptr); }

    std::vector<ScriptMessage> Said() const {
        std::vector<ScriptMessage> out;
        for (const RecordedMessage& call : m_messages.m_calls)
            out.emplace_back(call.text, call.caption);
        return out;
    }
    // Double-clicks the script, replaces its text and presses Start.
    void Start(int script, const std::string& text) {
        // Clearing first makes Said report this run alone.
        m_messages.m_calls.clear();
        // The double click also copies the list text into m_text, so it has to come before the
        // replacement text is put in.
        m_form.OnListDoubleClick(script);
        m_form.m_text = text;
        m_form.OnStart();
    }
    // Returns 255 for a station with no marker object, which keeps that state apart from a marker
    // whose code is kNoMarkType.
    uint8_t MarkCode(const char* station) const {
        const Marker* mark = m_store->FindStation(station)->GetMarker();
        return mark ? mark->GetCode() : 255;
    }
    // Lets Marker parse the abbreviation, so the tests compare codes without writing their numbers
    // down.
    static uint8_t CodeOf(const char* text) { return Marker(text).GetCode(); }

    FakeFrameService m_frame;
    ScriptForm m_form;
};

const ScriptMessage kDoneInfo{"Done !", "Info"};

TEST_F(ScriptFormTest, ListTextsAndChoosingByDoubleClickOnly) {
    const std::vector<std::string> expected{
        "Apply Control Lot OFF to all lot ",  "Apply Control Lot ON to all lot",
        "Delete Text = \"AAA\" From Plan",     "Set Undefined Marker Type = \"BKL\" ",
        "Reset All Marker Type = \"BKL\" ",   "Set All Stations To Fixed Status",
        "Set All Stations To Fresh Status"};
    EXPECT_EQ(ScriptForm::Scripts(), expected);
    // A single click chooses nothing: Start says so and runs nothing.
    m_form.m_text = expected[5];
    // The text box holds a valid script text here, yet nothing runs, because the choice is kept in
    // m_chosen and not worked out from the text.
    m_form.OnStart();
    EXPECT_EQ(Said(), (std::vector<ScriptMessage>{{"No Script Selected !", ""}}));
    EXPECT_EQ(m_store->FindStation("3")->GetStatus(), kStationFresh);
    m_form.OnListDoubleClick(4);
    EXPECT_EQ(m_form.m_chosen, 4);
    EXPECT_EQ(m_form.m_text, expected[4]);
    // An empty text box runs nothing and says nothing.
    Start(5, "");
    EXPECT_TRUE(Said().empty());
    EXPECT_EQ(m_store->FindStation("3")->GetStatus(), kStationFresh);
}

// The argument runs from the first quote to the last, so "A"B" gives A"B with the inner quote
// kept. A single quote is both first and last, which counts as found with an empty argument. With
// no quote the result is false, and the argument is then left unchecked.
TEST_F(ScriptFormTest, QuotedArgument) {
    struct Case {
        const char* text;
        bool found;
        const char* argument;
    } cases[] = {
        {"Delete Text = \"ZZ1\" From Plan", true, "ZZ1"},
        {"Delete Text = \"A\"B\" From Plan", true, "A\"B"},  // first to last quote
        {"Set Undefined Marker Type = \"BKL ", true, ""},     // one quote: empty
        {"\"\"", true, ""},
        {"Set Undefined Marker Type = BKL", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts non-empty so that the cases expecting an empty argument prove it was really
        // written.
        std::string argument = "x";
        EXPECT_EQ(ScriptForm::QuotedArgument(c.text, argument), c.found);
        if (c.found) {
            EXPECT_EQ(argument, c.argument);
        }
    }
}

TEST_F(ScriptFormTest, MarkerScripts) {
    const uint8_t bkl = CodeOf("BKL");
    // The marker checks below mean something only if BKL is a real type and differs from the type
    // station 4 starts with; otherwise a script that changed nothing could pass.
    ASSERT_NE(bkl, kNoMarkType);
    ASSERT_NE(bkl, 7);
    // One quote: an empty argument, no mark type.
    for (int script : {3, 4}) {
        Start(script, "Set Undefined Marker Type = \"BKL ");
        EXPECT_EQ(Said(), (std::vector<ScriptMessage>{{"Invalid Marker Type !", "Warning"}}));
    }
    // No quote: nothing runs, nothing is said.
    Start(3, "Set Undefined Marker Type = BKL");
    EXPECT_TRUE(Said().empty());
    // Station 1 still has no marker object after three runs, so neither the refused argument nor
    // the absent one touched it.
    EXPECT_EQ(MarkCode("1"), 255);

    // Script 3 marks the unmarked stations only; a long argument is parsed
    // by its leading characters.
    m_store->FindStation("2")->SetMarkerType(kNoMarkType);
    // Unmarked covers two states here: stations 1 and 3 have no marker object, while station 2 has
    // just been given one with kNoMarkType. The three of them must end up as BKL, and station 4
    // must keep 7.
    Start(3, "Set Undefined Marker Type = \"BKL and a great deal more than fifty characters of text\" ");
    EXPECT_EQ(Said(), std::vector<ScriptMessage>{kDoneInfo});
    EXPECT_EQ(MarkCode("1"), bkl);
    EXPECT_EQ(MarkCode("2"), bkl);
    EXPECT_EQ(MarkCode("3"), bkl);
    EXPECT_EQ(MarkCode("4"), 7);

    // Script 4 marks every station and keeps the stone numbers.
    std::string other;
    // The second abbreviation is looked up from type 7 and turned back into a code, so the test
    // does not depend on how that type is spelled.
    ASSERT_EQ(Marker::GetAbbreviation(7, other), 1);
    const uint8_t otherCode = CodeOf(other.c_str());
    ASSERT_NE(otherCode, kNoMarkType);
    // Station 4 is moved to BKL and given numbers first, so the reset has a type to replace and
    // numbers it could lose.
    m_store->FindStation("4")->SetMarkerText("BKL", "12", "34");
    Start(4, "Reset All Marker Type = \"" + other + "\" ");
    EXPECT_EQ(Said(), std::vector<ScriptMessage>{kDoneInfo});
    for (const char* station : {"1", "2", "3", "4"}) EXPECT_EQ(MarkCode(station), otherCode);
    EXPECT_EQ(m_store->FindStation("4")->GetMarker()->GetUpperNumber(), "12");
    EXPECT_EQ(m_store->FindStation("4")->GetMarker()->GetLowerNumber(), "34");
    EXPECT_EQ(m_form.m_chosen, 4);
}

TEST_F(ScriptFormTest, StatusAndControlLotScripts) {
    Start(5, ScriptForm::Scripts()[5]);
    EXPECT_EQ(Said(), std::vector<ScriptMessage>{kDoneInfo});
    for (const auto& filed : m_store->GetStations())
        EXPECT_EQ(filed.second->GetStatus(), kStationFixed) << filed.first;
    // Coordinates stay: none for the fresh station.
    double easting = 0, northing = 0;
    // GetCoordinates returns 0 when the station has none, so becoming fixed must not invent a
    // position for station 3. Station 2 returns 1 and keeps its easting of 110.
    EXPECT_EQ(m_store->FindStation("3")->GetCoordinates(easting, northing), 0);
    EXPECT_EQ(m_store->FindStation("2")->GetCoordinates(easting, northing), 1);
    EXPECT_EQ(easting, 110.0);

    Start(6, ScriptForm::Scripts()[6]);
    for (const auto& filed : m_store->GetStations())
        EXPECT_EQ(filed.second->GetStatus(), kStationFresh) << filed.first;

    // The flag is also the script's index: script 1 sets control lot to 1 and script 0 sets it to
    // 0. Running 1 before 0 means the second pass has to change a value whatever the blocks
    // started with.
    for (int flag : {1, 0}) {
        Start(flag, ScriptForm::Scripts()[static_cast<size_t>(flag)]);
        EXPECT_EQ(Said(), std::vector<ScriptMessage>{kDoneInfo});
        for (const auto& filed : m_store->GetBlocks())
            EXPECT_EQ(filed.second->GetControlLot(), flag) << filed.first;
    }
    // Start brings the wait cursor and takes it back.
    int waits = 0, restores = 0;
    // Four scripts ran in this test, 5, 6, 1 and 0, so four waits and four restores are expected.
    // A cursor call with a value other than kCursorWait counts as a restore.
    for (const RecordedFrameCall& call : m_frame.m_calls) {
        if (call.kind != RecordedFrameCall::Kind::Cursor) continue;
        (call.value == kCursorWait ? waits : restores) += 1;
    }
    EXPECT_EQ(waits, 4);
    EXPECT_EQ(restores, 4);
}

TEST_F(ScriptFormTest, DeleteTextNeedsAShownDrawing) {
    const std::string text = "Delete Text = \"ZZ1\" From Plan";
    Start(2, text);
    EXPECT_EQ(Said(), (std::vector<ScriptMessage>{{"No Plan Specified !", "Warning"}}));
    // A registered view without a drawing must give the same warning as having no view at all.
    ShowingView empty(nullptr);
    m_workspace.SetActiveCadView(&empty);
    Start(2, text);
    EXPECT_EQ(Said(), (std::vector<ScriptMessage>{{"No Plan Specified !", "Warning"}}));
    GraphicContainer drawing;
    DrawingBuilder build{drawing};
    build.Text("ZZ1", 10.0, 10.0);
    build.Text("ZZ1", 1500.0, 10.0);  // another cell
    // The pointer is kept because the final check compares objects: the survivor must be this very
    // item. It starts with the searched text, so a prefix match would wrongly delete it.
    GraphicText* longer = build.Text("ZZ10", 20.0, 10.0);
    ShowingView showing(&drawing);
    m_workspace.SetActiveCadView(&showing);
    Start(2, text);
    EXPECT_EQ(Said(), std::vector<ScriptMessage>{kDoneInfo});
    // Every "ZZ1" goes, from every cell; "ZZ10" stays.
    std::vector<GraphicText*> left;
    // Walks the cells themselves, so a text left behind in the far cell at 1500 would show up too.
    for (const auto& [key, cell] : drawing.GetCells())
        for (GraphicText* item : cell->Texts().Items()) left.push_back(item);
    EXPECT_EQ(left, std::vector<GraphicText*>{longer});
    // Without a quote the script does nothing.
    Start(2, "Delete Text = ZZ1 From Plan");
    EXPECT_TRUE(Said().empty());
}

}  // namespace
