// The drawing window's point and line commands that are steps of their
// own (Break Line, Change Line Type, Show All, Eliminate Duplicate Line,
// Delete All work lines, the point and line types), the forwarding of the
// construction-geometry commands, and the read-outs as machines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GLine.h"
#include "drawing/GeometryForwarding.h"
#include "drawing/GeometryObj.h"
#include "drawing/GeometryReadouts.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/PointLineCommands.h"
#include "model/Location.h"
#include "platform/Codes.h"
#include "support/ScriptedCadScene.h"

namespace {

using Strings = std::vector<std::string>;

// Answers the type dialogs with the values set here; records what each was
// opened on.
class PointLineTypeScript : public PointLineTypeDialogs {
public:
    // False plays Cancel: the opening is still recorded, but the caller's values stay untouched.
    bool ok = true;
    uint8_t pointType = 0;
    uint8_t pointColour = 0;
    uint8_t lineType = 50;
    uint8_t lineColour = 0;
    int16_t lineWidth = 1;
    // One entry for each opening, in order: two numbers for a point dialog, three for a line
    // dialog.
    std::vector<std::vector<int>> openedOn;

    bool EditPointType(uint8_t& type, uint8_t& colour) override {
        // Recorded before the answer is written, since the arguments are references and the
        // opening values would otherwise be lost.
        openedOn.push_back({type, colour});
        if (!ok) return false;
        type = pointType;
        colour = pointColour;
        return true;
    }
    bool EditLineType(uint8_t& type, uint8_t& colour, int16_t& width) override {
        openedOn.push_back({type, colour, width});
        if (!ok) return false;
        type = lineType;
        colour = lineColour;
        width = lineWidth;
        return true;
    }
};

// Installs the scripted dialogs for the length of one test. The commands reach them through a
// plain pointer to a member of this fixture, so the destructor has to clear that pointer before
// the member goes away.
class PointLineCommandTest : public ScriptedCadTest {
protected:
    PointLineCommandTest() { SetPointLineTypeDialogs(&m_types); }
    ~PointLineCommandTest() override { SetPointLineTypeDialogs(nullptr); }

    std::vector<const Linear*> FiledLines() const {
        // The inventory is a temporary, so its lines are copied first. The result is a snapshot
        // and must be taken again after a command has changed the drawing.
        const auto lines = InventoryOf(m_drawing).lines;
        return {lines.begin(), lines.end()};
    }
    // Straight distance from the first to the last vertex. Vertices in between are ignored, and
    // the line must have at least one vertex.
    static double Length(const Linear& line) {
        const auto& vertices = line.GetVertices();
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        vertices.front()->GetXY(x1, y1);
        vertices.back()->GetXY(x2, y2);
        return std::hypot(x2 - x1, y2 - y1);
    }
    // Compares the list of faults with an empty one, so that a failure prints the faults
    // themselves.
    void ExpectSoundIndex() const { EXPECT_EQ(DrawingFaults(m_drawing), Strings{}); }

    PointLineTypeScript m_types;
};

// A 30 m line leaves its two end thirds, 10 m each from its ends; the
// line itself goes to the undelete list.
TEST_F(PointLineCommandTest, BreakingA30MetreLineLeavesTwo10MetreEnds) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(30.0, 0.0);
    Linear* line = m_build.Line({a, b});
    line->SetTypeCode(64);
    line->SetColor(5);
    // The first answer picks the line at its middle, 0.2 off it; the second, with button 0, ends
    // the command.
    m_view->m_script = {{1, 15.0, 0.2}, {0}};
    BreakLineCommand command(m_drawing);
    EXPECT_EQ(RunCadCommand(command), 0);
    EXPECT_TRUE(m_drawing.HoldsDeleted(line));
    const auto lines = FiledLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const Linear* piece : lines) {
        // The ends left are 0 to 10 and 20 to 30, so the stretch that held the pick at 15 is gone.
        // Both pieces are checked alike, which makes their order in the list unimportant.
        EXPECT_NEAR(Length(*piece), 10.0, 1e-9);
        EXPECT_EQ(piece->GetTypeCode(), 64);
        EXPECT_EQ(piece->GetColor(), 5);
        Location* first = nullptr;
        Location* last = nullptr;
        ASSERT_TRUE(piece->GetEndPoints(first, last));
        // Each piece starts at an original end and runs inwards, so the far piece goes from 30 to
        // 20.
        EXPECT_TRUE(first == a->GetLocation() || first == b->GetLocation());
    }
    const Strings said = StatusTexts(0);
    // The command asks for another line after the break, so other prompts may be among the texts;
    // only this message is counted.
    EXPECT_EQ(std::count(said.begin(), said.end(), "Line break."), 1);
    ExpectSoundIndex();
}

TEST_F(PointLineCommandTest, ChangeLineTypeOpensOnThePickedLineAndChangesItOnOk) {
    Linear* line = m_build.Line({m_build.Point(0.0, 0.0), m_build.Point(50.0, 0.0)});
    line->SetTypeCode(64);
    line->SetColor(2);
    line->SetWidth(3);
    m_types.lineType = 66;
    m_types.lineColour = 11;
    m_types.lineWidth = 7;
    m_view->m_script = {{1, 25.0, 0.1}, {0}};
    EXPECT_TRUE(RunPointLineTypeCommand(m_drawing, kCmdChangeLineType));
    // The dialog opens on the picked line's own type, colour and width, not on the drawing's
    // current settings.
    EXPECT_EQ(m_types.openedOn, (std::vector<std::vector<int>>{{64, 2, 3}}));
    EXPECT_EQ(line->GetTypeCode(), 66);
    EXPECT_EQ(line->GetColor(), 11);
    EXPECT_EQ(line->GetWidth(), 7);
    // Cancel leaves the line as it is.
    m_types.ok = false;
    // Differs from the 66 set by the first run, so a cancelled dialog that was applied anyway
    // would show.
    m_types.lineType = 50;
    m_view->m_script = {{1, 25.0, 0.1}, {0}};
    RunPointLineTypeCommand(m_drawing, kCmdChangeLineType);
    EXPECT_EQ(line->GetTypeCode(), 66);
    // The drawing's own line settings are not touched.
    EXPECT_EQ(m_drawing.GetCurrentLineType(), 50);
}

TEST_F(PointLineCommandTest, SplineTypeRefusesTwoPointLinesAndPutsTheTypeBack) {
    Linear* two = m_build.Line({m_build.Point(0.0, 0.0), m_build.Point(50.0, 0.0)});
    Linear* three =
        m_build.Line({m_build.Point(0.0, 100.0), m_build.Point(25.0, 110.0), m_build.Point(50.0, 100.0)});
    // Set to something other than the spline type, so the check at the end shows that the command
    // restores the earlier value.
    m_drawing.SetCurrentLineType(64);
    // The first pick hits the line with two points, the second the line with three: (10, 104) lies
    // on its first leg from (0, 100) to (25, 110). The refusal must not end the command, or the
    // second pick would never be used.
    m_view->m_script = {{1, 25.0, 0.1}, {1, 10.0, 104.0}, {0}};
    EXPECT_TRUE(RunPointLineTypeCommand(m_drawing, kCmdSetSplineType));
    EXPECT_EQ(m_messages.Texts(), Strings{"At Least 3 Points To Form Spline Line !"});
    EXPECT_EQ(two->GetTypeCode(), 50);
    EXPECT_EQ(three->GetTypeCode(), 55);
    EXPECT_EQ(m_drawing.GetCurrentLineType(), 64);
    // The command brings its own type, so no dialog is opened.
    EXPECT_TRUE(m_types.openedOn.empty());
}

// "&2. Set Line Type" and "Set Point Type..." only store the current
// values; the point and line edits ask first and end on Cancel.
TEST_F(PointLineCommandTest, TypeCommandsStoreTheCurrentValuesOnOk) {
    Linear* line = m_build.Line({m_build.Point(0.0, 0.0), m_build.Point(50.0, 0.0)});
    line->SetTypeCode(50);
    m_types.lineType = 64;
    m_types.lineColour = 9;
    m_types.lineWidth = 7;
    EXPECT_TRUE(RunPointLineTypeCommand(m_drawing, kCmdSetLineType));
    // Here the dialog opens on the drawing's current type, colour and width, as no line has been
    // picked.
    EXPECT_EQ(m_types.openedOn.back(), (std::vector<int>{50, 3, 3}));
    EXPECT_EQ(m_drawing.GetCurrentLineType(), 64);
    EXPECT_EQ(m_drawing.GetCurrentLineColor(), 9);
    EXPECT_EQ(m_drawing.GetCurrentLineWidth(), 7);
    // Storing a new current type leaves lines already drawn as they were.
    EXPECT_EQ(line->GetTypeCode(), 50);
    // No input was requested, so the command never asked for a pick.
    EXPECT_TRUE(m_view->m_inputs.empty());

    m_types.pointType = 21;
    m_types.pointColour = 4;
    EXPECT_TRUE(RunPointLineTypeCommand(m_drawing, kCmdSetPointType));
    EXPECT_EQ(m_types.openedOn.back(), (std::vector<int>{0, 1}));
    EXPECT_EQ(m_drawing.GetCurrentPointType(), 21);
    EXPECT_EQ(m_drawing.GetCurrentPointColor(), 4);

    // "Edit Point Type...": the picked point takes the new type.
    Discrete* p = m_build.Point(200.0, 200.0);
    m_types.pointType = 7;
    m_view->m_script = {{1, 200.0, 200.0}, {0}};
    EXPECT_TRUE(RunPointLineTypeCommand(m_drawing, kCmdEditPointType));
    EXPECT_EQ(p->GetTypeCode(), 7);
    // Cancelled: no picks at all.
    m_types.ok = false;
    // The edit above did ask for picks, so its requests are cleared before checking that the
    // cancelled commands make none.
    m_view->m_inputs.clear();
    for (int id : {kCmdEditPointType, kCmdSetVertexPointType, kCmdPolygonLineType, kCmdPolygonPointType})
        EXPECT_TRUE(RunPointLineTypeCommand(m_drawing, id)) << id;
    EXPECT_TRUE(m_view->m_inputs.empty());
    // False means the id is not one of these commands. A cancelled command still answers true,
    // because it was handled.
    EXPECT_FALSE(RunPointLineTypeCommand(m_drawing, 12345));
}

TEST_F(PointLineCommandTest, PolygonTypeChangesSetTheirOperationCode) {
    for (const auto& [id, code] : {std::pair{int(kCmdPolygonLineType), 21}, std::pair{int(kCmdPolygonPointType), 20}}) {
        // The pick ends at once, so the operation code must be set even when no polygon is chosen.
        m_view->m_script = {{0}};
        EXPECT_TRUE(RunPointLineTypeCommand(m_drawing, id));
        EXPECT_EQ(m_drawing.GetOperationCode(), code) << id;
    }
}

// Only points (or lines) while the window regenerates, then the four
// switches as they were, without a second redraw.
TEST_F(PointLineCommandTest, ShowOnlyRegeneratesWithOneKindAndPutsTheSwitchesBack) {
    // Texts start off and geometry on, so that putting the old switches back can be told from
    // simply turning all of them on.
    m_drawing.Show().texts = 0;
    m_drawing.Show().geometry = 1;
    for (ShowOnlyKind kind : {ShowOnlyKind::Points, ShowOnlyKind::Lines}) {
        int redraws = 0;
        Visibility during;
        // The switches are copied inside the redraw callback, the only moment at which the reduced
        // set can be seen; once ShowOnly returns they are restored.
        ShowOnly(m_drawing, kind, [&] {
            ++redraws;
            during = m_drawing.Show();
        });
        EXPECT_EQ(redraws, 1);
        EXPECT_EQ(during.points, kind == ShowOnlyKind::Points ? 1 : 0);
        EXPECT_EQ(during.lines, kind == ShowOnlyKind::Lines ? 1 : 0);
        EXPECT_EQ(during.texts, 0);
        // Geometry was on before the call, so this shows that it is switched off for the redraw
        // and not just left alone.
        EXPECT_EQ(during.geometry, 0);
        const Visibility after = m_drawing.Show();
        EXPECT_EQ(after.points, 1);
        EXPECT_EQ(after.lines, 1);
        EXPECT_EQ(after.texts, 0);
        EXPECT_EQ(after.geometry, 1);
    }
}

TEST_F(PointLineCommandTest, EliminateDuplicateLineTellsItsProgress) {
    Discrete* a = m_build.Point(0.0, 0.0);
    Discrete* b = m_build.Point(10.0, 0.0);
    m_build.Line({a, b});
    // The same two points in reverse order still count as a duplicate.
    m_build.Line({b, a});
    EliminateDuplicateLinesWithNotice(m_drawing);
    EXPECT_EQ(FiledLines().size(), 1u);
    EXPECT_EQ(StatusTexts(0), (Strings{"Please Wait .....", "Done !"}));
    EXPECT_EQ(m_messages.Texts(), Strings{"Done !"});
    std::vector<int> cursors;
    for (const auto& call : m_frame.m_calls)
        if (call.kind == RecordedFrameCall::Kind::Cursor) cursors.push_back(call.value);
    // The wait cursor is set once and then put back with 0, so it does not stay on after the work.
    EXPECT_EQ(cursors, (std::vector<int>{kCursorWait, 0}));
}

TEST_F(PointLineCommandTest, DeleteAllWorkLinesAsksFirst) {
    GeometryObj& geometry = m_drawing.GetGeometry();
    geometry.AddWorkSegment(0.0, 0.0, 10.0, 10.0);
    // A circle counts as an element too, and the command removes it along with the work segment.
    geometry.AddCircle(5.0, 5.0, 2.0);
    m_messages.m_answers = {kNo};
    // Answering No returns 0 and leaves both elements in place; Yes returns 1.
    EXPECT_EQ(RunGeometryCommand(m_drawing, kGeoDeleteAllLinesId), 0);
    EXPECT_EQ(geometry.GetElementCount(), 2u);
    m_messages.m_answers = {kYes};
    EXPECT_EQ(RunGeometryCommand(m_drawing, kGeoDeleteAllLinesId), 1);
    EXPECT_EQ(geometry.GetElementCount(), 0u);
    // The question is asked on each run, whatever the answer was before.
    EXPECT_EQ(m_messages.Texts(), Strings(2, "Are You Sure !"));
}

// ---- Construction geometry: each command's operation, with the pick
// tolerance where the command takes it.

constexpr double kNoTolerance = std::numeric_limits<double>::quiet_NaN();

// Takes the place of the geometry store in the forwarding functions and notes which operation was
// called and with what tolerance. Only the latest call is kept, so a test uses a fresh recorder
// for each command.
struct PointLineGeometryRecorder {
    std::string ran;
    double tolerance = 0.0;
    // Left out, the tolerance is recorded as NaN, which tells an operation called without one from
    // an operation given 0.0. The answer is 1, so a forwarder that passes it on reports 1 as well.
    int16_t Note(const char* name, double given = kNoTolerance) {
        ran = name;
        tolerance = given;
        return 1;
    }
// The method name and the recorded text come from the same macro argument, so the two cannot drift
// apart. The signature matters as well: the forwarder must call with exactly the arguments the
// operation takes.
#define VLX_RECORD_TOL(Name) \
    int16_t Name(GraphicContainer&, double t) { return Note(#Name, t); }
#define VLX_RECORD_PLAIN(Name) \
    int16_t Name(GraphicContainer&) { return Note(#Name); }
    VLX_RECORD_TOL(BearingAtPoint)
    VLX_RECORD_PLAIN(SnapTwoPoints)
    VLX_RECORD_TOL(TwoIntersects)
    VLX_RECORD_PLAIN(FixOnLine)
    VLX_RECORD_TOL(ParallelLine)
    VLX_RECORD_TOL(OffsetIntersect)
    VLX_RECORD_TOL(CornerSetBack)
    VLX_RECORD_TOL(EqualParts)
    VLX_RECORD_TOL(LimitLine)
    VLX_RECORD_TOL(UnlimitLine)
    VLX_RECORD_TOL(CircleByThreePoints)
    VLX_RECORD_TOL(ArcByCentreTwoPoints)
    VLX_RECORD_TOL(CircleByCentreRadius)
    VLX_RECORD_TOL(CircleByCentreTangent)
    VLX_RECORD_TOL(CircleByTangentTangent)
    VLX_RECORD_TOL(DivideCircleEqualChords)
    VLX_RECORD_TOL(DivideCircleEqualAngles)
    VLX_RECORD_TOL(DivideCircleEqualParts)
    VLX_RECORD_TOL(DivideCircleByChord)
    VLX_RECORD_TOL(DivideCircleByAngle)
    VLX_RECORD_TOL(LimitCircle)
    VLX_RECORD_TOL(UnlimitCircle)
#undef VLX_RECORD_TOL
#undef VLX_RECORD_PLAIN
    int16_t IntersectDelete() { return Note("IntersectDelete"); }
    int16_t DeleteElement(double t) { return Note("DeleteElement", t); }
    // This one and the two below return nothing, so the 1 expected for their commands has to come
    // from the forwarder.
    void DeleteAll() { Note("DeleteAll"); }
    void Activate() { Note("Activate"); }
    void Deactivate() { Note("Deactivate"); }
    int16_t ViewXY(double t) { return Note("ViewXY", t); }
    int16_t ViewBrDist(double t) { return Note("ViewBrDist", t); }
    int16_t ViewBr(double t) { return Note("ViewBr", t); }
};

TEST_F(PointLineCommandTest, EveryGeometryCommandRunsItsOperation) {
    struct Row {
        int16_t id;
        const char* operation;
        bool tolerance;
    };
    // Ids 7167 and 7108 both run ViewBr. The flag tells whether the view's pick tolerance must
    // reach the operation.
    const Row rows[] = {
        {7095, "CircleByThreePoints", true},     {7096, "ArcByCentreTwoPoints", true},
        {7093, "CircleByCentreRadius", true},    {7092, "CircleByCentreTangent", true},
        {7094, "CircleByTangentTangent", true},  {7098, "DivideCircleEqualChords", true},
        {7101, "DivideCircleEqualAngles", true}, {7097, "DivideCircleEqualParts", true},
        {7100, "DivideCircleByChord", true},     {7099, "DivideCircleByAngle", true},
        {7104, "LimitCircle", true},             {7105, "UnlimitCircle", true},
        {940, "BearingAtPoint", true},           {941, "SnapTwoPoints", false},
        {942, "TwoIntersects", true},            {943, "FixOnLine", false},
        {944, "ParallelLine", true},             {945, "OffsetIntersect", true},
        {946, "CornerSetBack", true},            {947, "EqualParts", true},
        {948, "LimitLine", true},                {949, "UnlimitLine", true},
        {950, "IntersectDelete", false},         {951, "DeleteElement", true},
        {952, "DeleteAll", false},               {7102, "Activate", false},
        {7103, "Deactivate", false},             {7107, "ViewBrDist", true},
        {7106, "ViewXY", true},                  {7167, "ViewBr", true},
        {7108, "ViewBr", true},
    };
    // Unlike the recorder's initial 0.0 and its NaN, so finding 2.5 in a row proves that the
    // view's tolerance was passed on.
    m_view->m_pickTolerance = 2.5;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        PointLineGeometryRecorder store;
        // The ids are split between two forwarders: those below 1000 go to the first, the 7000
        // range to the arc one.
        const int16_t answer = row.id < 1000 ? ForwardGeometryCommand(store, m_drawing, row.id)
                                             : ForwardArcGeometryCommand(store, m_drawing, row.id);
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(store.ran, row.operation);
        if (row.tolerance)
            EXPECT_EQ(store.tolerance, 2.5);
        else
            EXPECT_TRUE(std::isnan(store.tolerance));
    }
    PointLineGeometryRecorder store;
    // An id outside the table answers 0 and must not touch the store.
    EXPECT_EQ(ForwardArcGeometryCommand(store, m_drawing, 7109), 0);
    EXPECT_TRUE(store.ran.empty());
}

// Hidden geometry is inactive: View Br Dist finds no intersection to show.
TEST_F(PointLineCommandTest, HiddenGeometryShowsNoReadout) {
    GeometryObj& geometry = m_drawing.GetGeometry();
    geometry.AddWorkSegment(0.0, 50.0, 100.0, 50.0);
    geometry.AddWorkSegment(40.0, 0.0, 40.0, 100.0);
    // One call both clears the show switch and makes the geometry inactive; the read-out depends
    // on the second.
    m_drawing.SetGeometryShown(0);
    EXPECT_EQ(m_drawing.Show().geometry, 0);
    EXPECT_EQ(geometry.IsActive(), 0);
    // Drops the status texts sent so far, so the counts below cover the read-out alone.
    m_frame.m_calls.clear();
    // Both picks fall exactly on the crossing at (40, 50), so a miss can only come from the
    // geometry being inactive.
    m_view->m_script = {{1, 40.0, 50.0}, {1, 40.0, 50.0}, {0}};
    EXPECT_EQ(RunGeometryCommand(m_drawing, kGeoViewBrDistId), 1);
    EXPECT_TRUE(StatusTexts(1).empty());
    // Three answers were taken and each was asked for with the first prompt: without a first
    // intersection the command never moves on to the second.
    EXPECT_EQ(StatusTexts(0), Strings(3, "Locate The First Intersect...."));
}

// The read-outs are machines: fed events, they ask for the next point and
// end on the first answer that is not a point.
TEST_F(PointLineCommandTest, ReadoutsAreFedEvents) {
    GeometryObj& geometry = m_drawing.GetGeometry();
    geometry.AddWorkSegment(0.0, 50.0, 100.0, 50.0);  // y = 50
    geometry.AddWorkSegment(40.0, 0.0, 40.0, 100.0);  // x = 40
    geometry.AddWorkSegment(50.0, 0.0, 50.0, 100.0);  // x = 50

    // Driven directly, without the view: Start gives the first request, and each OnInput takes one
    // answer and gives the next request or the result. The tolerance of 1.0 is how far a pick may
    // lie from what it is meant to hit.
    ViewBrDistCommand brDist(geometry, 1.0, &m_drawing);
    CadStep step = brDist.Start();
    ASSERT_FALSE(step.IsDone());
    EXPECT_EQ(step.Request().kind, CadInputKind::GetPoint);
    // About 0.36 from the crossing at (40, 50), so within the tolerance. The next request starts
    // from the crossing itself, not from the picked position.
    step = brDist.OnInput({1, 40.3, 49.8});
    ASSERT_FALSE(step.IsDone());
    EXPECT_EQ(step.Request().kind, CadInputKind::GetPointFrom);
    EXPECT_EQ(step.Request().fromX, 40.0);
    EXPECT_EQ(step.Request().fromY, 50.0);
    // Snaps to (50, 50). From (40, 50) that is due east over 10, hence a bearing of 90 and a
    // distance of 10.000; the raw picks would give other figures.
    step = brDist.OnInput({1, 49.9, 50.2});
    ASSERT_FALSE(step.IsDone());
    // After showing a result the machine goes back to asking for a first point, so several pairs
    // can be read in one run.
    EXPECT_EQ(step.Request().kind, CadInputKind::GetPoint);
    EXPECT_EQ(StatusTexts(1), Strings{"Br 90.0000 Dist 10.000"});
    // Any button other than 1 ends a read-out; 3, 0 and 2 are each tried once, on a different
    // machine.
    step = brDist.OnInput({3, 0.0, 0.0});
    ASSERT_TRUE(step.IsDone());
    EXPECT_EQ(step.Result(), 1);

    ViewXYCommand xy(geometry, 1.0);
    xy.Start();
    step = xy.OnInput({1, 50.4, 50.4});
    EXPECT_FALSE(step.IsDone());
    // The texts of all three read-outs gather in the same list, so the latest one is taken. The
    // pick at (50.4, 50.4) is reported as the crossing at (50, 50).
    EXPECT_EQ(StatusTexts(1).back(), "N 50.000 E 50.000");
    step = xy.OnInput({0, 0.0, 0.0});
    EXPECT_TRUE(step.IsDone());

    ViewBrCommand br(geometry, 1.0);
    br.Start();
    // Beside the line x = 40 but 35 away from its crossing, so this read-out needs only a line.
    // The line runs due north, which gives bearing 0.
    step = br.OnInput({1, 40.2, 15.0});
    EXPECT_FALSE(step.IsDone());
    EXPECT_EQ(StatusTexts(1).back(), "Br 0.0000");
    EXPECT_EQ(br.OnInput({2, 0.0, 0.0}).Result(), 1);
}

}  // namespace
