// The five calculators without their widgets, as scripted runs: typed
// texts, Enter presses, clicks, double clicks and answers, then the boxes,
// the focus, the read-only boxes, the list rows and the messages.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compute/ToolDialogs.h"
#include "route_job_builder.h"

namespace {

// Plays scripted user actions against the calculators' forms and compares the state each form ends
// in. A table entry couples a factory for the form with its steps and the expected end state;
// Check opens a new form, turns each step into one call or assignment, and compares only after the
// last step. The job and the message recorder belong to the fixture and are shared by the runs of
// one test, so Check sets them back before each run. A question needs its answer queued by an
// earlier step. The last two tests drive a form by hand instead, because they look at it between
// the actions or call its row reader directly.
enum class ToolDo { Type, Enter, Click, DoubleClick, SelectRow, AnswerYes, AnswerNo };

// One action of a script. What id means depends on the action: a box or button for Type, Enter and
// Click, a zero-based list row for DoubleClick and SelectRow, and nothing for the answers.
struct ToolStep {
    ToolDo what;
    int id = 0;
    // Read for Type only. The pointer is kept, not the characters, so the text must outlive the
    // run; string literals do.
    const char* text = "";
};

using ToolMessage = std::pair<std::string, std::string>;  // text, caption

// The end state of a run. Focus, selection, rows and messages are compared in every run, so
// leaving one at its default is itself a claim: no rows, no messages, nothing selected. Boxes
// named in texts and readOnly are the only ones looked at, so a box that matters has to be listed.
struct ToolExpect {
    std::vector<std::pair<int, std::string>> texts;
    int focus = 0;
    bool selected = false;
    // Boxes that must be read-only at the end. An empty list does not claim that the boxes are
    // editable.
    std::vector<int> readOnly;
    std::vector<std::string> rows;
    // In the order shown, each with its caption. The comparison is exact, blanks included: the
    // first bearing is refused with "Invalid Bearing !", the second and third with two blanks,
    // "Invalid  Bearing !".
    std::vector<ToolMessage> messages;
};

// One table entry. The field order matters, because the tables fill it by position with nested
// braces; a new field belongs at the end with a default, as distanceDecimals has, or the entries
// have to change.
struct ToolRun {
    const char* name;
    // A factory and not a form: a vector filled from a braced list copies its elements, and a
    // unique_ptr cannot be copied. It also gives every run a form no earlier run has touched.
    std::function<std::unique_ptr<ToolForm>()> make;
    std::vector<ToolStep> steps;
    ToolExpect expect;
    // The job's setting for this run. Only the two-decimals loop run changes it: its closing line
    // of 14.142 is rounded to 14.14 and shown as "14.140".
    int16_t distanceDecimals = 3;
};

// The lambda returns a unique_ptr to the concrete form, which std::function converts to one to
// ToolForm; Form must therefore derive from ToolForm. Nothing is built until Check calls the
// function.
template <class Form>
std::function<std::unique_ptr<ToolForm>()> MakeToolForm() {
    return [] { return std::make_unique<Form>(); };
}

// Puts the text in the box without Enter. Runs that type into several boxes and then press Enter
// once, or click Compute, thus show that the later action reads the earlier boxes itself.
ToolStep Typed(int id, const char* text) { return {ToolDo::Type, id, text}; }
ToolStep EnterOn(int id) { return {ToolDo::Enter, id}; }
ToolStep ClickOn(int id) { return {ToolDo::Click, id}; }
// Here the number is a row of the list, not the id of a box. Depending on the form, the double
// click starts an edit (loop) or asks whether to delete the row (coordinates).
ToolStep DoubleClickRow(int row) { return {ToolDo::DoubleClick, row}; }
ToolStep SelectListRow(int row) { return {ToolDo::SelectRow, row}; }
// Has to stand before the step that asks, since the form asks its question during that step. In
// the run that deletes a coordinate row, No is queued before the double click on row 1 and Yes
// before the one on row 0, so row 1 stays and row 0 goes.
ToolStep AnswerYes() { return {ToolDo::AnswerYes}; }
ToolStep AnswerNo() { return {ToolDo::AnswerNo}; }

using ToolDist = ToolBrgDistForm;
using ToolLoop = BrgLoopForm;
using ToolCoord = CompCoordForm;
using ToolMiss = MissingDistForm;
using ToolSec = SecantForm;

// Supplies the stations the bearing and distance runs look up, and the driver for the tables.
// GoogleTest builds a new fixture for each TEST_F, but all the runs of one table share it.
class ToolDialogRuns : public RouteJob {
protected:
    // The easting comes before the northing: station 1 is shown with northing 37480.000 and
    // easting 52310.000. From 1 to 4 the differences are 42.660 north and 261.204 east, which
    // gives the expected distance 264.665 and bearing 80.4328, that is 80 degrees 43 minutes 28
    // seconds. Station 7 has no coordinates and shows 0.000 in both boxes; the unknown station of
    // the refusal runs is 99, which must not be added here.
    ToolDialogRuns() {
        Fixed("1", 52310.0, 37480.0);
        Fixed("4", 52571.204, 37522.66);
        Fresh("7");
    }

    // Plays one run from start to end. It uses EXPECT and no ASSERT, so one wrong box hides
    // neither the other differences nor the runs that follow.
    void Check(const ToolRun& run) {
        // Adds the run's name to each failure below; without it a failure would only point to this
        // shared method.
        SCOPED_TRACE(run.name);
        // Set for every run, before the form opens, so that the two decimals of one run do not
        // reach the next one in the table.
        m_workspace.GetJobInfo()->SetDistanceDecimals(run.distanceDecimals);
        // Drops the messages of the run before, which would otherwise stand in front of this run's
        // and break the comparison of the whole list. The answers are emptied too, so that one
        // left unused cannot answer a question of this run.
        m_messages.m_calls.clear();
        m_messages.m_answers.clear();
        std::unique_ptr<ToolForm> form = run.make();
        form->Open();
        for (const ToolStep& step : run.steps) {
            switch (step.what) {
                // Replaces the whole text and calls no handler. It would also write to a read-only
                // box, so a script cannot show that typing there is blocked.
                case ToolDo::Type: form->Text(step.id) = step.text; break;
                case ToolDo::Enter: form->OnEnter(step.id); break;
                case ToolDo::Click: form->OnButton(step.id); break;
                case ToolDo::DoubleClick: form->OnListDoubleClick(step.id); break;
                // Only marks the row, as a single click would, for Delete to act on. The row being
                // edited after a double click is kept apart, in the loop form's m_selectedRow.
                case ToolDo::SelectRow: form->m_listSelection = step.id; break;
                case ToolDo::AnswerYes: m_messages.m_answers.push_back(kYes); break;
                case ToolDo::AnswerNo: m_messages.m_answers.push_back(kNo); break;
            }
        }
        const ToolExpect& expect = run.expect;
        // The id is streamed so that a failure tells which box differs; the two texts alone would
        // not.
        for (const auto& [id, text] : expect.texts) EXPECT_EQ(form->Text(id), text) << id;
        EXPECT_EQ(form->m_focus, expect.focus);
        // Tells whether the text of the focused box is selected. In the refusals here a box with
        // unusable content is selected, ready to be typed over, while an empty box only gets the
        // focus.
        EXPECT_EQ(form->m_selectFocus, expect.selected);
        for (int id : expect.readOnly) EXPECT_TRUE(form->IsReadOnly(id)) << id;
        EXPECT_EQ(form->m_rows, expect.rows);
        std::vector<ToolMessage> messages;
        // Beeps are left out, so a run neither expects nor rules them out. Of the other calls only
        // text and caption are compared, not the kind.
        for (const RecordedMessage& call : m_messages.m_calls)
            if (call.kind != RecordedMessage::Kind::Beep) messages.emplace_back(call.text, call.caption);
        EXPECT_EQ(messages, expect.messages);
    }

    FakeFrameService m_frame;
};

// Reads as 123 degrees 45 minutes 30.1 seconds. It lies between the two limits: too long for a
// first bearing, yet taken as a second or third, where eleven characters are refused.
const char* kNineCharBearing = "123.45301";  // nine characters

// Mixes runs that go box by box with Enter and runs that type everything and act once; both ways
// have to end in the same results. The loop of 10 at 0 degrees and 10 at 90 degrees ends 10 north
// and 10 east of its start, so its closing line runs back at 225.0000 for 14.142.
TEST_F(ToolDialogRuns, EdgeCasesOfTheFiveTools) {
    // Loop rows hold the typed texts, not reformatted numbers: "10" stays "10". Both are set to
    // the right in columns ten wide with three blanks between, and the blanks count in the
    // comparison.
    const std::string loopRow1 = "    0.0000           10";
    const std::string loopRow2 = "   90.0000           10";
    // Bearing, distance, then the northing and easting of the leg's end. Unlike the loop's rows
    // these are formatted numbers, so a typed "100" appears as 100.000. The leg runs due east from
    // 1000 / 500, which leaves the northing and makes the easting 600.
    const std::string coordRow = "   90.0000      100.000     1000.000      600.000";
    // The coordinate runs depend on where Compute starts. Storing a leg leaves the typed start
    // 1000 / 500 in the boxes; Compute adds the legs to it and writes 600 as the easting. A second
    // Compute starts from those boxes and gives 700, while the stored row still ends at 600. In
    // the loop edit only the distance is typed again, so the bearing 0.0000 in the new row comes
    // from the double click.
    const std::vector<ToolRun> runs{
        // A nine-character bearing is refused as every first bearing...
        {"loop first bearing", MakeToolForm<ToolLoop>(), {Typed(ToolLoop::kBearing, kNineCharBearing), EnterOn(ToolLoop::kBearing)},
         {{{ToolLoop::kBearing, kNineCharBearing}}, ToolLoop::kBearing, true, {}, {}, {{"Invalid Bearing !", ""}}}},
        {"coordinates bearing",
         MakeToolForm<ToolCoord>(),
         {Typed(ToolCoord::kNorthing, "1000"), Typed(ToolCoord::kEasting, "500"), Typed(ToolCoord::kBearing, kNineCharBearing),
          EnterOn(ToolCoord::kBearing)},
         {{}, ToolCoord::kBearing, true, {}, {}, {{"Invalid Bearing !", ""}}}},
        {"missing first bearing", MakeToolForm<ToolMiss>(), {Typed(ToolMiss::kBearing1, kNineCharBearing), EnterOn(ToolMiss::kBearing1)},
         {{}, ToolMiss::kBearing1, true, {}, {}, {{"Invalid Bearing !", ""}}}},
        {"secant first bearing", MakeToolForm<ToolSec>(), {Typed(ToolSec::kBearing1, kNineCharBearing), EnterOn(ToolSec::kBearing1)},
         {{}, ToolSec::kBearing1, true, {}, {}, {{"Invalid Bearing !", ""}}}},
        // ... and taken as the second and third.
        {"missing bearings 2 and 3",
         MakeToolForm<ToolMiss>(),
         {Typed(ToolMiss::kBearing2, kNineCharBearing), EnterOn(ToolMiss::kBearing2), Typed(ToolMiss::kBearing3, kNineCharBearing),
          EnterOn(ToolMiss::kBearing3)},
         {{}, ToolMiss::kCompute, false, {ToolMiss::kDistance2, ToolMiss::kDistance3}, {}, {}}},
        {"secant bearing 2", MakeToolForm<ToolSec>(), {Typed(ToolSec::kBearing2, kNineCharBearing), EnterOn(ToolSec::kBearing2)},
         {{}, ToolSec::kWidth2, false, {ToolSec::kResultBearing, ToolSec::kResultDistance}, {}, {}}},
        // The closing line of a loop, rounded to the job's distance decimals.
        {"loop closing line",
         MakeToolForm<ToolLoop>(),
         {Typed(ToolLoop::kBearing, "0.0000"), EnterOn(ToolLoop::kBearing), Typed(ToolLoop::kDistance, "10"),
          EnterOn(ToolLoop::kDistance), Typed(ToolLoop::kBearing, "90.0000"), Typed(ToolLoop::kDistance, "10"),
          EnterOn(ToolLoop::kDistance), EnterOn(ToolLoop::kBearing), EnterOn(ToolLoop::kCompute)},
         {{{ToolLoop::kBearing, "225.0000"}, {ToolLoop::kDistance, "14.142"}},
          ToolLoop::kNext, false, {ToolLoop::kBearing, ToolLoop::kDistance}, {loopRow1, loopRow2}, {}}},
        {"loop closing line, two decimals",
         MakeToolForm<ToolLoop>(),
         {Typed(ToolLoop::kBearing, "0.0000"), Typed(ToolLoop::kDistance, "10"), EnterOn(ToolLoop::kDistance),
          Typed(ToolLoop::kBearing, "90.0000"), Typed(ToolLoop::kDistance, "10"), EnterOn(ToolLoop::kDistance),
          ClickOn(ToolLoop::kCompute)},
         {{{ToolLoop::kBearing, "225.0000"}, {ToolLoop::kDistance, "14.140"}},
          ToolLoop::kNext, false, {ToolLoop::kBearing, ToolLoop::kDistance}, {loopRow1, loopRow2}, {}},
         2},
        // A leg from 1000 / 500, then Compute from the boxes, twice.
        {"coordinates leg",
         MakeToolForm<ToolCoord>(),
         {Typed(ToolCoord::kNorthing, "1000"), EnterOn(ToolCoord::kNorthing), Typed(ToolCoord::kEasting, "500"),
          EnterOn(ToolCoord::kEasting), Typed(ToolCoord::kBearing, "90.0000"), EnterOn(ToolCoord::kBearing),
          Typed(ToolCoord::kDistance, "100"), EnterOn(ToolCoord::kDistance)},
         {{{ToolCoord::kNorthing, "1000"}, {ToolCoord::kEasting, "500"}, {ToolCoord::kBearing, ""},
           {ToolCoord::kDistance, ""}},
          ToolCoord::kBearing, false, {}, {coordRow}, {}}},
        {"coordinates compute",
         MakeToolForm<ToolCoord>(),
         {Typed(ToolCoord::kNorthing, "1000"), Typed(ToolCoord::kEasting, "500"),
          Typed(ToolCoord::kBearing, "90.0000"), Typed(ToolCoord::kDistance, "100"), EnterOn(ToolCoord::kDistance),
          EnterOn(ToolCoord::kBearing), EnterOn(ToolCoord::kCompute)},
         {{{ToolCoord::kNorthing, "1000.00000"}, {ToolCoord::kEasting, "600.00000"}},
          ToolCoord::kNext, false, {ToolCoord::kNorthing, ToolCoord::kEasting}, {coordRow}, {}}},
        {"coordinates compute twice",
         MakeToolForm<ToolCoord>(),
         {Typed(ToolCoord::kNorthing, "1000"), Typed(ToolCoord::kEasting, "500"),
          Typed(ToolCoord::kBearing, "90.0000"), Typed(ToolCoord::kDistance, "100"), EnterOn(ToolCoord::kDistance),
          ClickOn(ToolCoord::kCompute), ClickOn(ToolCoord::kCompute)},
         {{{ToolCoord::kNorthing, "1000.00000"}, {ToolCoord::kEasting, "700.00000"}},
          ToolCoord::kNext, false, {ToolCoord::kNorthing, ToolCoord::kEasting}, {coordRow}, {}}},
        // Equal secant bearings: the message, then the zero results.
        {"secant equal bearings",
         MakeToolForm<ToolSec>(),
         {Typed(ToolSec::kBearing1, "45"), Typed(ToolSec::kWidth1, "10"), Typed(ToolSec::kBearing2, "45"),
          Typed(ToolSec::kWidth2, "10"), EnterOn(ToolSec::kCompute)},
         {{{ToolSec::kResultBearing, "0.0000"}, {ToolSec::kResultDistance, "0.000"}},
          ToolSec::kNext, false, {}, {},
          {{"Value Not correct for computing secant !", ""}}}},
        // A station without coordinates, and the two fixed ones.
        {"station without coordinates",
         MakeToolForm<ToolDist>(),
         {Typed(ToolDist::kStation1, "7"), EnterOn(ToolDist::kStation1)},
         {{{ToolDist::kNorthing1, "0.000"}, {ToolDist::kEasting1, "0.000"}}, ToolDist::kStation2, false, {}, {}, {}}},
        {"stations looked up",
         MakeToolForm<ToolDist>(),
         {Typed(ToolDist::kStation1, "1"), EnterOn(ToolDist::kStation1), Typed(ToolDist::kStation2, "4"),
          EnterOn(ToolDist::kStation2), EnterOn(ToolDist::kCompute)},
         {{{ToolDist::kNorthing1, "37480.000"}, {ToolDist::kEasting1, "52310.000"},
           {ToolDist::kNorthing2, "37522.660"}, {ToolDist::kEasting2, "52571.204"},
           {ToolDist::kBearing, "80.4328"}, {ToolDist::kDistance, "264.665"}},
          ToolDist::kStation1, true, {ToolDist::kBearing, ToolDist::kDistance}, {}, {}}},
        // Delete with no row selected asks nothing.
        {"loop delete without a selection",
         MakeToolForm<ToolLoop>(),
         {Typed(ToolLoop::kBearing, "0.0000"), Typed(ToolLoop::kDistance, "10"), EnterOn(ToolLoop::kDistance),
          ClickOn(ToolLoop::kDelete)},
         {{}, ToolLoop::kBearing, false, {}, {loopRow1}, {}}},
        {"loop delete a selected row",
         MakeToolForm<ToolLoop>(),
         {Typed(ToolLoop::kBearing, "0.0000"), Typed(ToolLoop::kDistance, "10"), EnterOn(ToolLoop::kDistance),
          Typed(ToolLoop::kBearing, "90.0000"), Typed(ToolLoop::kDistance, "10"), EnterOn(ToolLoop::kDistance),
          SelectListRow(0), AnswerYes(), ClickOn(ToolLoop::kDelete)},
         {{}, ToolLoop::kBearing, false, {}, {loopRow2}, {{"Delete !", "Confirmation"}}}},
        // A double click puts the row back for editing; Store replaces it.
        {"loop edit a row",
         MakeToolForm<ToolLoop>(),
         {Typed(ToolLoop::kBearing, "0.0000"), Typed(ToolLoop::kDistance, "10"), EnterOn(ToolLoop::kDistance),
          Typed(ToolLoop::kBearing, "90.0000"), Typed(ToolLoop::kDistance, "10"), EnterOn(ToolLoop::kDistance),
          DoubleClickRow(0), Typed(ToolLoop::kDistance, "20"), EnterOn(ToolLoop::kDistance)},
         {{}, ToolLoop::kBearing, false, {}, {"    0.0000           20", loopRow2}, {}}},
        {"coordinates delete a row",
         MakeToolForm<ToolCoord>(),
         {Typed(ToolCoord::kNorthing, "1000"), Typed(ToolCoord::kEasting, "500"),
          Typed(ToolCoord::kBearing, "90.0000"), Typed(ToolCoord::kDistance, "100"), EnterOn(ToolCoord::kDistance),
          Typed(ToolCoord::kBearing, "0.0000"), Typed(ToolCoord::kDistance, "100"), EnterOn(ToolCoord::kDistance),
          AnswerNo(), DoubleClickRow(1), AnswerYes(), DoubleClickRow(0)},
         {{}, ToolCoord::kBearing, true, {},
          {"    0.0000      100.000     1100.000      600.000"},
          {{"Delete !", "Confirmation"}, {"Delete !", "Confirmation"}}}},
        // Next: No keeps everything, Yes clears and makes the boxes editable.
        {"loop next no",
         MakeToolForm<ToolLoop>(),
         {Typed(ToolLoop::kBearing, "0.0000"), Typed(ToolLoop::kDistance, "10"), EnterOn(ToolLoop::kDistance),
          ClickOn(ToolLoop::kCompute), AnswerNo(), ClickOn(ToolLoop::kNext)},
         {{{ToolLoop::kBearing, "180.0000"}, {ToolLoop::kDistance, "10.000"}},
          ToolLoop::kNext, false, {ToolLoop::kBearing, ToolLoop::kDistance}, {loopRow1},
          {{"Clear All Data", "Confirmation"}}}},
        {"coordinates next yes",
         MakeToolForm<ToolCoord>(),
         {Typed(ToolCoord::kNorthing, "1000"), Typed(ToolCoord::kEasting, "500"),
          Typed(ToolCoord::kBearing, "90.0000"), Typed(ToolCoord::kDistance, "100"), EnterOn(ToolCoord::kDistance),
          ClickOn(ToolCoord::kCompute), AnswerYes(), EnterOn(ToolCoord::kNext)},
         {{{ToolCoord::kNorthing, ""}, {ToolCoord::kEasting, ""}}, ToolCoord::kNorthing, false, {}, {},
          {{"Clear All Data", "Confirmation"}}}},
    };
    // The entries do not depend on each other, so runs can be added, removed or moved freely.
    for (const ToolRun& run : runs) Check(run);
}

// Every refusal: its message and caption, and the focus on the box to
// correct.
TEST_F(ToolDialogRuns, RefusalsFocusTheBoxToCorrect) {
    // One character more than the longest distance taken here. Outer blanks do not count: "
    // 1234567.89 " is ten characters once trimmed and is stored.
    const char* tooLong = "12345678901";  // eleven characters
    // Length and size are separate limits: "1234567890" has only ten characters and is still
    // refused. An unknown station leads to different boxes: Enter warns and goes on to the
    // northing, where the point can be typed, while Compute goes back to the station number. By
    // then station 1 has already been filled in, so its northing is expected although no bearing
    // was computed. An empty second easting takes the focus without a message.
    const std::vector<ToolRun> runs{
        {"loop bearing empty is the way to Compute", MakeToolForm<ToolLoop>(), {EnterOn(ToolLoop::kBearing)},
         {{}, ToolLoop::kCompute, false, {}, {}, {}}},
        {"loop distance empty", MakeToolForm<ToolLoop>(),
         {Typed(ToolLoop::kBearing, "10"), EnterOn(ToolLoop::kBearing), EnterOn(ToolLoop::kDistance)},
         {{}, ToolLoop::kDistance, false, {}, {}, {{"Please Enter Distance !", ""}}}},
        {"loop distance long", MakeToolForm<ToolLoop>(),
         {Typed(ToolLoop::kBearing, "10"), Typed(ToolLoop::kDistance, tooLong), EnterOn(ToolLoop::kDistance)},
         {{{ToolLoop::kDistance, tooLong}}, ToolLoop::kDistance, true, {}, {},
          {{"Invalid Distance !", ""}}}},
        {"loop ten-character distance is taken", MakeToolForm<ToolLoop>(),
         {Typed(ToolLoop::kBearing, " 10 "), Typed(ToolLoop::kDistance, " 1234567.89 "), EnterOn(ToolLoop::kDistance)},
         {{}, ToolLoop::kBearing, false, {}, {"        10   1234567.89"}, {}}},
        // Ten digits are more than any survey's line.
        {"loop distance past what a survey holds", MakeToolForm<ToolLoop>(),
         {Typed(ToolLoop::kBearing, "10"), Typed(ToolLoop::kDistance, "1234567890"), EnterOn(ToolLoop::kDistance)},
         {{{ToolLoop::kDistance, "1234567890"}}, ToolLoop::kDistance, true, {}, {},
          {{"Invalid Distance !", ""}}}},
        {"loop nothing to compute", MakeToolForm<ToolLoop>(), {ClickOn(ToolLoop::kCompute)},
         {{}, ToolLoop::kBearing, false, {}, {}, {{"No Data To Compute !", ""}}}},
        {"coordinates northing empty", MakeToolForm<ToolCoord>(), {EnterOn(ToolCoord::kNorthing)},
         {{}, ToolCoord::kNorthing, false, {}, {}, {{"Please Enter The Starting Coordinates !", ""}}}},
        {"coordinates easting empty", MakeToolForm<ToolCoord>(),
         {Typed(ToolCoord::kNorthing, "1"), EnterOn(ToolCoord::kNorthing), EnterOn(ToolCoord::kEasting)},
         {{}, ToolCoord::kEasting, false, {}, {}, {{"Please Enter The Starting Coordinates !", ""}}}},
        {"coordinates leg without a northing", MakeToolForm<ToolCoord>(),
         {Typed(ToolCoord::kBearing, "10"), Typed(ToolCoord::kDistance, "5"), EnterOn(ToolCoord::kDistance)},
         {{}, ToolCoord::kNorthing, false, {}, {}, {{"Please Enter Starting Northing !", ""}}}},
        {"coordinates leg without an easting", MakeToolForm<ToolCoord>(),
         {Typed(ToolCoord::kNorthing, "1"), Typed(ToolCoord::kBearing, "10"), Typed(ToolCoord::kDistance, "5"),
          EnterOn(ToolCoord::kDistance)},
         {{}, ToolCoord::kEasting, false, {}, {}, {{"Please Enter Starting Easting !", ""}}}},
        {"coordinates distance empty", MakeToolForm<ToolCoord>(),
         {Typed(ToolCoord::kBearing, "10"), EnterOn(ToolCoord::kBearing), EnterOn(ToolCoord::kDistance)},
         {{}, ToolCoord::kDistance, false, {}, {}, {{"Please Enter Distance !", ""}}}},
        {"coordinates distance long", MakeToolForm<ToolCoord>(),
         {Typed(ToolCoord::kNorthing, "1"), Typed(ToolCoord::kEasting, "1"), Typed(ToolCoord::kBearing, "10"),
          Typed(ToolCoord::kDistance, tooLong), EnterOn(ToolCoord::kDistance)},
         {{}, ToolCoord::kDistance, true, {}, {}, {{"Invalid Distance !", ""}}}},
        {"coordinates nothing to compute", MakeToolForm<ToolCoord>(), {ClickOn(ToolCoord::kCompute)},
         {{}, ToolCoord::kBearing, false, {}, {}, {{"No Data To Compute !", ""}}}},
        {"coordinates compute without a start", MakeToolForm<ToolCoord>(),
         {Typed(ToolCoord::kNorthing, "1"), Typed(ToolCoord::kEasting, "1"), Typed(ToolCoord::kBearing, "10"),
          Typed(ToolCoord::kDistance, "5"), EnterOn(ToolCoord::kDistance), Typed(ToolCoord::kEasting, ""),
          ClickOn(ToolCoord::kCompute)},
         {{}, ToolCoord::kEasting, false, {}, {"   10.0000        5.000        5.924        1.868"},
          {{"Please Enter Starting Easting !", ""}}}},
        {"brg/dist station not found", MakeToolForm<ToolDist>(),
         {Typed(ToolDist::kStation1, "99"), EnterOn(ToolDist::kStation1)},
         {{}, ToolDist::kNorthing1, false, {}, {}, {{"Station Not Found !", "Warning"}}}},
        {"brg/dist second station not found", MakeToolForm<ToolDist>(),
         {Typed(ToolDist::kStation2, "99"), EnterOn(ToolDist::kStation2)},
         {{}, ToolDist::kNorthing2, false, {}, {}, {{"Station Not Found !", "Warning"}}}},
        {"brg/dist compute with an unknown station", MakeToolForm<ToolDist>(),
         {Typed(ToolDist::kStation1, "1"), Typed(ToolDist::kStation2, "99"), ClickOn(ToolDist::kCompute)},
         {{{ToolDist::kNorthing1, "37480.000"}, {ToolDist::kBearing, ""}}, ToolDist::kStation2, false, {}, {},
          {{"Stn Not Found !", "Warning"}}}},
        {"brg/dist second easting empty", MakeToolForm<ToolDist>(),
         {Typed(ToolDist::kNorthing1, "0"), Typed(ToolDist::kEasting1, "0"), Typed(ToolDist::kNorthing2, "3"),
          ClickOn(ToolDist::kCompute)},
         {{{ToolDist::kBearing, ""}}, ToolDist::kEasting2, false, {}, {}, {}}},
        {"brg/dist typed points", MakeToolForm<ToolDist>(),
         {Typed(ToolDist::kNorthing1, "0"), Typed(ToolDist::kEasting1, "0"), Typed(ToolDist::kNorthing2, "3"),
          Typed(ToolDist::kEasting2, "4"), ClickOn(ToolDist::kCompute)},
         {{{ToolDist::kBearing, "53.0748"}, {ToolDist::kDistance, "5.000"}}, ToolDist::kStation1, false, {},
          {}, {}}},
        {"missing bearing 2 empty", MakeToolForm<ToolMiss>(),
         {Typed(ToolMiss::kBearing1, "0"), Typed(ToolMiss::kDistance1, "10"), ClickOn(ToolMiss::kCompute)},
         {{}, ToolMiss::kBearing2, false, {}, {}, {{"Please Enter Bearing !", ""}}}},
        {"missing distance empty", MakeToolForm<ToolMiss>(),
         {Typed(ToolMiss::kBearing1, "0"), Typed(ToolMiss::kBearing2, "120"), Typed(ToolMiss::kBearing3, "240"),
          ClickOn(ToolMiss::kCompute)},
         {{}, ToolMiss::kDistance1, false, {}, {}, {{"Please Enter Distance !", ""}}}},
        {"missing bearing 3 too long", MakeToolForm<ToolMiss>(),
         {Typed(ToolMiss::kBearing3, tooLong), EnterOn(ToolMiss::kBearing3)},
         {{}, ToolMiss::kBearing3, true, {}, {}, {{"Invalid  Bearing !", ""}}}},
        {"missing distance long", MakeToolForm<ToolMiss>(),
         {Typed(ToolMiss::kDistance1, tooLong), EnterOn(ToolMiss::kDistance1)},
         {{}, ToolMiss::kDistance1, true, {}, {}, {{"Invalid Distance !", ""}}}},
        {"secant bearing 2 too long", MakeToolForm<ToolSec>(),
         {Typed(ToolSec::kBearing2, tooLong), EnterOn(ToolSec::kBearing2)},
         {{}, ToolSec::kBearing2, true, {}, {}, {{"Invalid  Bearing !", ""}}}},
        {"secant bearing 1 empty", MakeToolForm<ToolSec>(), {EnterOn(ToolSec::kBearing1)},
         {{}, ToolSec::kBearing1, false, {}, {}, {{"Please Enter Bearing !", ""}}}},
        {"secant width long", MakeToolForm<ToolSec>(), {Typed(ToolSec::kWidth2, tooLong), EnterOn(ToolSec::kWidth2)},
         {{}, ToolSec::kWidth2, true, {}, {}, {{"Invalid Distance !", ""}}}},
        {"secant width 2 empty", MakeToolForm<ToolSec>(),
         {Typed(ToolSec::kBearing1, "0"), Typed(ToolSec::kBearing2, "90"), Typed(ToolSec::kWidth1, "10"),
          ClickOn(ToolSec::kCompute)},
         {{}, ToolSec::kWidth2, false, {}, {}, {{"Please Enter Distance !", ""}}}},
    };
    for (const ToolRun& run : runs) Check(run);
}

// Every box is read whole, as a grid cell: a bearing of 60 minutes, an
// exponent or a word is refused at Enter and at Compute, the box focused.
TEST_F(ToolDialogRuns, BoxesAreReadAsGridCellsAre) {
    // A number at the start of the text is not enough: "12abc" is not read as 12, nor "1e2" as 1
    // or 100. The start coordinates have no Enter of their own in these runs and are caught when
    // the leg is stored. The runs at Compute also expect an empty result box, which shows that the
    // refusal comes before any result is written.
    const std::vector<ToolRun> runs{
        {"loop bearing of 60 minutes", MakeToolForm<ToolLoop>(),
         {Typed(ToolLoop::kBearing, "45.6000"), EnterOn(ToolLoop::kBearing)},
         {{}, ToolLoop::kBearing, true, {}, {}, {{"Invalid Bearing !", ""}}}},
        {"loop distance with an exponent", MakeToolForm<ToolLoop>(),
         {Typed(ToolLoop::kBearing, "10"), Typed(ToolLoop::kDistance, "1e2"), EnterOn(ToolLoop::kDistance)},
         {{}, ToolLoop::kDistance, true, {}, {}, {{"Invalid Distance !", ""}}}},
        {"coordinates start that is no number", MakeToolForm<ToolCoord>(),
         {Typed(ToolCoord::kNorthing, "abc"), Typed(ToolCoord::kEasting, "1"), Typed(ToolCoord::kBearing, "10"),
          Typed(ToolCoord::kDistance, "5"), EnterOn(ToolCoord::kDistance)},
         {{}, ToolCoord::kNorthing, true, {}, {}, {{"Invalid Coordinate !", ""}}}},
        {"brg/dist typed point that is no number", MakeToolForm<ToolDist>(),
         {Typed(ToolDist::kNorthing1, "0"), Typed(ToolDist::kEasting1, "12abc"), Typed(ToolDist::kNorthing2, "3"),
          Typed(ToolDist::kEasting2, "4"), ClickOn(ToolDist::kCompute)},
         {{{ToolDist::kBearing, ""}}, ToolDist::kEasting1, true, {}, {}, {{"Invalid Coordinate !", ""}}}},
        {"missing bearing 2 of 60 minutes at Compute", MakeToolForm<ToolMiss>(),
         {Typed(ToolMiss::kBearing1, "0"), Typed(ToolMiss::kDistance1, "10"), Typed(ToolMiss::kBearing2, "45.6000"),
          Typed(ToolMiss::kBearing3, "240"), ClickOn(ToolMiss::kCompute)},
         {{{ToolMiss::kDistance2, ""}}, ToolMiss::kBearing2, true, {}, {}, {{"Invalid  Bearing !", ""}}}},
        {"secant width that is no number at Compute", MakeToolForm<ToolSec>(),
         {Typed(ToolSec::kBearing1, "0"), Typed(ToolSec::kBearing2, "90"), Typed(ToolSec::kWidth1, "10"),
          Typed(ToolSec::kWidth2, "abc"), ClickOn(ToolSec::kCompute)},
         {{{ToolSec::kResultBearing, ""}}, ToolSec::kWidth2, true, {}, {}, {{"Invalid Distance !", ""}}}},
    };
    for (const ToolRun& run : runs) Check(run);
}

// The triangle of the angle arithmetic through the missing-distance dialog.
TEST_F(ToolDialogRuns, MissingDistanceSolvesTheTriangle) {
    // Bearings 0, 120 and 240 turn by 120 degrees at each corner, so all the angles are 60 and
    // both missing sides equal the given 10. Three bearings of 0 are parallel and close no
    // triangle: the message comes, the focus goes to the first bearing, and the "old" typed
    // beforehand shows that the result boxes are left untouched.
    const std::vector<ToolRun> runs{
        {"equilateral", MakeToolForm<ToolMiss>(),
         {Typed(ToolMiss::kBearing1, "0"), EnterOn(ToolMiss::kBearing1), Typed(ToolMiss::kDistance1, "10"),
          EnterOn(ToolMiss::kDistance1), Typed(ToolMiss::kBearing2, "120"), EnterOn(ToolMiss::kBearing2),
          Typed(ToolMiss::kBearing3, "240"), EnterOn(ToolMiss::kBearing3), EnterOn(ToolMiss::kCompute)},
         {{{ToolMiss::kDistance2, "10.000"}, {ToolMiss::kDistance3, "10.000"}}, ToolMiss::kNext, false,
          {ToolMiss::kDistance2, ToolMiss::kDistance3}, {}, {}}},
        {"no triangle", MakeToolForm<ToolMiss>(),
         {Typed(ToolMiss::kBearing1, "0"), Typed(ToolMiss::kDistance1, "10"), Typed(ToolMiss::kBearing2, "0"),
          Typed(ToolMiss::kBearing3, "0"), Typed(ToolMiss::kDistance2, "old"), EnterOn(ToolMiss::kCompute)},
         {{{ToolMiss::kDistance2, "old"}, {ToolMiss::kDistance3, ""}}, ToolMiss::kBearing1, false, {}, {},
          {{"Value Not correct for computing missing distance !", ""}}}},
        {"next clears the results", MakeToolForm<ToolMiss>(),
         {Typed(ToolMiss::kBearing1, "0"), Typed(ToolMiss::kDistance1, "10"), Typed(ToolMiss::kBearing2, "120"),
          Typed(ToolMiss::kBearing3, "240"), ClickOn(ToolMiss::kCompute), AnswerYes(), ClickOn(ToolMiss::kNext)},
         {{{ToolMiss::kBearing1, ""}, {ToolMiss::kDistance2, ""}}, ToolMiss::kBearing1, false, {}, {},
          {{"Clear All Data", "Confirmation"}}}},
    };
    for (const ToolRun& run : runs) Check(run);
}

// A state grid's northings below -99,999.999 print wider than their column;
// the next leg still starts from the printed end point.
TEST_F(ToolDialogRuns, CoordinateChainReadsWideRows) {
    // Driven without Check, so the job's distance decimals stay as the fixture made them.
    CompCoordForm form;
    form.Open();
    form.Text(ToolCoord::kNorthing) = "-150000";
    form.Text(ToolCoord::kEasting) = "1234567.5";
    // The start is typed once, before the loop, and only bearing and distance change. The second
    // leg can therefore get its start from the first row, not from the boxes.
    for (const char* leg : {"90.0000", "0.0000"}) {
        form.Text(ToolCoord::kBearing) = leg;
        form.Text(ToolCoord::kDistance) = "10";
        form.OnEnter(ToolCoord::kDistance);
    }
    // The first leg adds 10 to the easting, 1234567.5 to 1234577.5; the second adds 10 to the
    // northing, -150000 to -149990. Had the second started from the boxes, its easting would be
    // 1234567.500. "-150000.000" takes eleven characters in a column of ten and pushes the easting
    // one place to the right, so reading the row at fixed positions would cut the numbers wrongly.
    EXPECT_EQ(form.m_rows, (std::vector<std::string>{
                               "   90.0000       10.000   -150000.000   1234577.500",
                               "    0.0000       10.000   -149990.000   1234577.500"}));
    // Unlike Check this looks at every recorded call, so a beep would fail here too.
    EXPECT_TRUE(m_messages.m_calls.empty());
    double bearing = 0, distance = 0, northing = 0, easting = 0;
    // A row with bearing and distance but no end point is refused as a whole, so the caller must
    // look at the return value before using the four numbers.
    EXPECT_FALSE(CompCoordForm::ReadRow("   90.0000       10.000", bearing, distance, northing,
                                        easting));
}

// Next and Yes end the editing of a double-clicked row: the next leg is
// kept as a new row.
TEST_F(ToolDialogRuns, LoopLegAfterNextIsKept) {
    // Two legs are stored first, so that the double click below has a second row to edit and Next
    // has something to clear.
    BrgLoopForm form;
    form.Open();
    for (const char* leg : {"0.0000", "90.0000"}) {
        form.Text(ToolLoop::kBearing) = leg;
        form.Text(ToolLoop::kDistance) = "10";
        form.OnEnter(ToolLoop::kDistance);
    }
    // Row 1 is the 90.0000 leg. From here on, storing would replace that row and not add one.
    form.OnListDoubleClick(1);
    EXPECT_EQ(form.m_selectedRow, 1);
    // Queued before the click on Next, which asks whether to clear all data. With No the rows
    // would stay.
    m_messages.m_answers.push_back(kYes);
    form.OnButton(ToolLoop::kNext);
    // -1 stands for no row being edited. If the 1 were kept, the leg typed next would be meant for
    // row 1 of a list that is now empty, and would not be added as a new row.
    EXPECT_EQ(form.m_selectedRow, -1);
    EXPECT_TRUE(form.m_rows.empty());
    form.Text(ToolLoop::kBearing) = "45.0000";
    form.Text(ToolLoop::kDistance) = "5";
    form.OnEnter(ToolLoop::kDistance);
    // Exactly one row, with the distance as typed: neither an old leg nor an empty row may stand
    // before it.
    EXPECT_EQ(form.m_rows, std::vector<std::string>{"   45.0000            5"});
}

}  // namespace
