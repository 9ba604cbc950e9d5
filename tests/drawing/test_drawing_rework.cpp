// Operations that rework a drawing in place: duplicate removal, the text
// purge, the GENIO import, point merging and the label layers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "entry/InputProcessor.h"
#include "model/Angle.h"
#include "model/Area.h"
#include "model/Coordinates.h"
#include "model/Length.h"
#include "model/Location.h"
#include "model/LotText.h"
#include "model/MapObj.h"
#include "model/StoneNum.h"
#include "model/Text.h"
#include "plan/ClipRect.h"
#include "plan/GraphicText.h"
#include "platform/FileDialog.h"
#include "support/ExportTestBase.h"
#include "support/TempFolder.h"

namespace {

// Adds up the point list of each cell and does not look for repeats, so the result is the number
// of points only while a point is listed in a single cell. LinesOf and TextsOf have to filter
// instead.
size_t PointCount(const GraphicContainer& drawing) {
    size_t n = 0;
    for (const auto& [key, cell] : drawing.GetCells()) n += cell->Points().Count();
    return n;
}

// A line running through several cells is listed in each of them, so only its first appearance is
// kept. The result follows the cell order, not the order in which the lines were added.
std::vector<Linear*> LinesOf(const GraphicContainer& drawing) {
    std::vector<Linear*> lines;
    for (const auto& [key, cell] : drawing.GetCells())
        for (Linear* line : cell->Lines().Items())
            if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    return lines;
}

// Repeats are dropped as in LinesOf. Tests that compare the result with a vector therefore rely on
// cell order first and on the order within a cell's list second.
std::vector<GraphicText*> TextsOf(const GraphicContainer& drawing) {
    std::vector<GraphicText*> texts;
    for (const auto& [key, cell] : drawing.GetCells())
        for (GraphicText* text : cell->Texts().Items())
            if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
    return texts;
}

class ReworkTest : public ExportTestBase {
protected:
    ReworkTest() : ExportTestBase("SKETCH") {}
    // The base class is constructed before this member, so m_drawing already exists when the
    // builder is bound to it.
    DrawingBuilder m_build{*m_drawing};
};

// ---- Duplicate removal -----------------------------------------------------

TEST_F(ReworkTest, CoincidentPointsMergeWithinTheBounds) {
    struct Case {
        double dx, dy;
        bool merged;
    };
    // The bound applies to each axis on its own, not to the distance: (0.05, -0.05) is about 0.071
    // away and still merges, while 0.06 along x alone is too far.
    const Case cases[] = {{0.04, 0.03, true}, {0.05, -0.05, true}, {0.06, 0.0, false},
                          {0.0, 0.051, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy);
        // A new drawing for each case, so a point left by one case cannot be counted or merged in
        // the next.
        GraphicContainer drawing("D");
        DrawingBuilder build(drawing);
        build.Point(100.0, 100.0);
        build.Point(100.0 + c.dx, 100.0 + c.dy);
        drawing.EliminateDuplicateLines();
        EXPECT_EQ(PointCount(drawing), c.merged ? 1u : 2u);
        ExpectSound(drawing);
    }
}

TEST_F(ReworkTest, DuplicateTwoPointLinesLeaveOneAndLongerLinesStay) {
    Discrete* a = m_build.Point(500.0, 500.0);
    // Only 0.02 and 0.01 from a, so b merges into a. After that the first three lines all join a
    // and far, and the third shows that direction does not matter. The fourth has the same ends
    // but passes through middle, so it is no duplicate.
    Discrete* b = m_build.Point(500.02, 500.01);
    Discrete* far = m_build.Point(600.0, 600.0);
    Discrete* middle = m_build.Point(550.0, 550.0);
    m_build.Line({a, far});
    m_build.Line({b, far});
    m_build.Line({far, a});
    m_build.Line({a, middle, far});
    // The current location is put on the point about to disappear; unless the merge redirected it,
    // it would refer to a removed point.
    m_drawing->SetCurrentLocation(b->GetLocation());
    m_drawing->SetStore(&m_store);
    m_drawing->EliminateDuplicateLines();
    ExpectSound(*m_drawing);
    // The points a, middle and far; b is gone.
    EXPECT_EQ(PointCount(*m_drawing), 3u);
    const std::vector<Linear*> lines = LinesOf(*m_drawing);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(a->GetAttachedLines().size(), 2u);
    EXPECT_EQ(far->GetAttachedLines().size(), 2u);
    // The current point moved to the survivor; the removed lines went to
    // the job store, nothing to undelete.
    EXPECT_EQ(m_drawing->GetCurrentLocation(), a->GetLocation());
    EXPECT_EQ(m_store.GetSpatialCount(), 2u);
    EXPECT_TRUE(m_drawing->GetDeletedObjects().empty());
}

TEST_F(ReworkTest, MergingWalksTheCellsListAsItShrinks) {
    // A, B near A, C near B only, then a second pair D, E: the walk goes
    // on with C and D after B and E leave the list.
    Discrete* a = m_build.Point(100.0, 100.0);
    // This point is 0.04 from A and the next one 0.08. B goes into A before its own turn comes, so
    // C has no near neighbour left and stays: nearness is not passed on from point to point.
    m_build.Point(100.04, 100.0);
    m_build.Point(100.08, 100.0);
    Discrete* d = m_build.Point(200.0, 200.0);
    m_build.Point(200.01, 200.01);
    Discrete* e2 = m_build.Point(200.0, 200.04);
    // The line ends at a point that merges into D, so the single line found on D below was carried
    // over by the merge.
    m_build.Line({a, e2});
    m_drawing->EliminateDuplicateLines();
    ExpectSound(*m_drawing);
    EXPECT_EQ(PointCount(*m_drawing), 3u);  // A, C and D
    EXPECT_EQ(d->GetAttachedLines().size(), 1u);
}

TEST_F(ReworkTest, PointsInDifferentCellsAreNeverMerged) {
    // The two points are 0.01 apart, well within the bound, but a cell border runs between them at
    // x = 1000. Duplicates are looked for inside one cell at a time.
    m_build.Point(999.995, 500.0);
    m_build.Point(1000.005, 500.0);
    m_drawing->EliminateDuplicateLines();
    EXPECT_EQ(PointCount(*m_drawing), 2u);
}

// ---- Text purge --------------------------------------------------------------

GraphicText* AddValueText(GraphicContainer& drawing, std::unique_ptr<Attribute> content,
                          double x, double y) {
    // The text gets its content and position before AddText hands it to the drawing. The returned
    // pointer is only a handle for later checks; callers must not delete it.
    auto* text = new GraphicText;
    text->SetAttribute(std::move(content));
    text->SetPosition(x, y);
    drawing.AddText(text);
    return text;
}

TEST_F(ReworkTest, PurgeComparesAnglesInFourDecimals) {
    GraphicText* first = AddValueText(*m_drawing, std::make_unique<Angle>(45.3, kAnglePacked), 10.0, 10.0);
    GraphicText* second = AddValueText(*m_drawing, std::make_unique<Angle>(45.3, kAnglePacked), 12.0, 10.0);
    GraphicText* other = AddValueText(*m_drawing, std::make_unique<Angle>(45.31, kAnglePacked), 14.0, 10.0);
    // A plain text is compared as it is written, so "45.30" does not match "45.3000", although the
    // Angle 45.3 does once it is formatted with four decimals.
    GraphicText* plain = m_build.Text("45.30", 16.0, 10.0);
    m_drawing->DeleteTextsWithValue("45.3000");
    const std::vector<GraphicText*> left = TextsOf(*m_drawing);
    // Both survivors lie in the same cell, so they are expected in the order in which they were
    // added.
    EXPECT_EQ(left, (std::vector<GraphicText*>{other, plain}));
    // Both deleted texts are kept for undelete by the drawing shown.
    EXPECT_TRUE(m_drawing->HoldsDeleted(first));
    EXPECT_TRUE(m_drawing->HoldsDeleted(second));
    ExpectSound(*m_drawing);
}

TEST_F(ReworkTest, PurgeByKind) {
    auto area = std::make_unique<Area>();
    area->SetValue(1234.5, kSquareMetre);
    std::string areaValue;
    // The search value comes from the attribute's own formatter, so the test does not fix the
    // format itself. It has to be taken before std::move, which leaves the local pointer null.
    area->FormatValue(areaValue);
    AddValueText(*m_drawing, std::move(area), 10.0, 10.0);
    auto length = std::make_unique<Length>();
    length->SetLengthAndUnit(20.5, kMetre);
    std::string lengthValue;
    length->FormatDistanceValue(lengthValue);
    AddValueText(*m_drawing, std::move(length), 10.0, 20.0);
    auto stone = std::make_unique<StoneNum>();
    stone->SetNumbers("1", "2");
    std::string stoneValue;
    stone->GetText(stoneValue);
    AddValueText(*m_drawing, std::move(stone), 10.0, 30.0);
    for (const std::string& value : {areaValue, lengthValue, stoneValue}) {
        // The count must drop by exactly one for each value. A value that matched nothing, or that
        // also matched a text of another kind, would fail here.
        const size_t before = TextsOf(*m_drawing).size();
        m_drawing->DeleteTextsWithValue(value);
        EXPECT_EQ(TextsOf(*m_drawing).size(), before - 1) << value;
    }
}

// The script's purge runs on the drawing of the active drawing window.
TEST_F(ReworkTest, ScriptPurgeOfZZ1ThroughTheDrawingWindow) {
    m_build.Text("ZZ1", 10.0, 10.0);
    // Lies beyond the cell border at x = 1000, so the purge has to go through more than one cell.
    m_build.Text("ZZ1", 1500.0, 10.0);
    // Begins with the searched value but is longer; it survives because the whole text must match.
    GraphicText* longer = m_build.Text("ZZ10", 20.0, 10.0);
    auto id = std::make_unique<NumText>();
    id->SetText("ZZ1");
    AddValueText(*m_drawing, std::move(id), 30.0, 10.0);
    m_view->GetGraphicContainer()->DeleteTextsWithValue("ZZ1");
    EXPECT_EQ(TextsOf(*m_drawing), std::vector<GraphicText*>{longer});
    // The two plain texts and the NumText; content of either kind is matched by the text it shows.
    EXPECT_EQ(m_drawing->GetDeletedObjects().size(), 3u);
}

TEST_F(ReworkTest, PurgeWithoutADrawingWindowKeepsTheTextsForUndelete) {
    // With the view showing no drawing, there is no window through which to find a place for
    // deleted texts, so m_drawing itself must hold them.
    m_view->ShowDrawing(nullptr);
    GraphicText* text = m_build.Text("X", 10.0, 10.0);
    m_drawing->DeleteTextsWithValue("X");
    EXPECT_TRUE(TextsOf(*m_drawing).empty());
    EXPECT_TRUE(m_drawing->HoldsDeleted(text));
}

// ---- GENIO ---------------------------------------------------------------------

class GenioTest : public ReworkTest {
protected:
    int16_t Import(const std::string& file) {
        // The fake dialog hands out queued answers, so the path must be queued before ImportGenio
        // asks. With nothing queued the dialog counts as cancelled.
        m_dialogs.m_answers.push_back(std::string(VLX_FIXTURES_DIR) + "/genio/" + file);
        return m_drawing->ImportGenio();
    }
    // The vertices of each line, as x, y, z, in the order the lines lie in
    // their first cells.
    std::vector<std::vector<double>> Strings() const {
        std::vector<std::vector<double>> out;
        for (const Linear* line : LinesOf(*m_drawing)) {
            std::vector<double> v;
            for (const Location* vertex : line->GetVertices()) {
                double x = 0.0, y = 0.0;
                vertex->GetXY(x, y);
                const auto* high = dynamic_cast<const Location3D*>(vertex);
                // A vertex without a height is written as -1.0, a value none of the expected lists
                // contains, so a line built from plain 2D locations fails the comparison instead
                // of passing unnoticed.
                v.insert(v.end(), {x, y, high ? high->GetHeight() : -1.0});
            }
            out.push_back(v);
        }
        return out;
    }
    FakeFileDialogService m_dialogs;
};

TEST_F(GenioTest, GroundStringsBecomeLinesOfNewPoints) {
    m_drawing->SetCurrentPointType(7);
    // Set before the import because new lines take the type current at that moment; the check for
    // 52 below depends on it.
    m_drawing->SetCurrentLineType(52);
    EXPECT_EQ(Import("strings.mos"), 1);
    ASSERT_EQ(m_dialogs.m_requests.size(), 1u);
    EXPECT_EQ(m_dialogs.m_requests[0].defaultExtension, "*.mos");
    auto strings = Strings();
    // LinesOf follows the cells, not the file, so the strings are sorted before comparing. The
    // vertices inside each string keep their order.
    std::sort(strings.begin(), strings.end());
    // The second string holds "100.5<tab>200.25", which is no number: it is
    // left out whole and named, not read as 100.5.
    const std::vector<std::vector<double>> want = {
        {100.5, 200.25, 3.0, 101.5, 201.25, 3.1, 102.5, 202.25, 3.2, 103.5, 203.25, 3.3},
    };
    EXPECT_EQ(strings, want);
    // One new point for each of the four vertices taken. The string left out adds none, not even
    // for its readable vertices.
    EXPECT_EQ(PointCount(*m_drawing), 4u);
    for (const Linear* line : LinesOf(*m_drawing)) EXPECT_EQ(line->GetTypeCode(), 52);
    const std::vector<std::string> status = StatusTexts();
    EXPECT_EQ(status.front(), "Open *.MOS file !");
    EXPECT_EQ(std::count(status.begin(), status.end(), "Item No 1"), 1);
    // The string left out is not announced as an item.
    EXPECT_EQ(std::count(status.begin(), status.end(), "Item No 2"), 0);
    // The last box says what was left out (drawing a line may say more
    // before it in this device).
    ASSERT_FALSE(m_messages.Texts().empty());
    EXPECT_EQ(m_messages.Texts().back(),
              std::string(VLX_FIXTURES_DIR) +
                  "/genio/strings.mos: 1 strings taken, 1 left out !\n"
                  "The first: line 15 field 1 \"100.5\t200.25\" is not a number");
    // The import must hand input back to the interactive source, or later picks would go
    // elsewhere. The cancelled import below is held to the same rule.
    EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive);
    ExpectSound(*m_drawing);
}

TEST_F(GenioTest, AStringCutOffByTheEndOfTheFileIsKeptAndCrLfIsRead) {
    EXPECT_EQ(Import("cutoff_crlf.mos"), 1);
    auto strings = Strings();
    std::sort(strings.begin(), strings.end());
    const std::vector<std::vector<double>> want = {
        {10, 20, 30, 11, 21, 31, 12, 22, 32},
        {40, 50, 60, 41, 51, 61},
    };
    EXPECT_EQ(strings, want);
    const std::vector<std::string> status = StatusTexts();
    // Both strings came in, yet no second item is announced: the one that runs into the end of the
    // file is kept without its status line.
    EXPECT_EQ(std::count(status.begin(), status.end(), "Item No 2"), 0);
}

TEST_F(GenioTest, NoGroundSectionReadsNothing) {
    // The answer is 1 although nothing came in: it says that the file could be read, not that it
    // held any strings.
    EXPECT_EQ(Import("noground.mos"), 1);
    EXPECT_TRUE(m_drawing->GetCells().empty());
}

TEST_F(GenioTest, CancelledOrUnreadableFilesImportNothing) {
    // No answer has been queued, which the fake treats as a cancelled dialog.
    EXPECT_EQ(m_drawing->ImportGenio(), 0);  // the dialog cancelled
    EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive);
    EXPECT_EQ(Import("missing.mos"), 0);
    // Exactly one box after two failed imports: the missing file is reported, the cancelled dialog
    // is not.
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "File could not be opened ");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_TRUE(m_drawing->GetCells().empty());
}

TEST_F(GenioTest, AReadOnlyFileIsRead) {
    TempFolder folder;
    const std::filesystem::path copy = folder.path() / "ground.mos";
    std::filesystem::copy_file(std::string(VLX_FIXTURES_DIR) + "/genio/strings.mos", copy);
    // By default permissions() replaces the whole mode, so the owner's write permission goes too.
    // An import that opened the file for writing as well would be refused.
    std::filesystem::permissions(copy, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    m_dialogs.m_answers.push_back(copy.string());
    EXPECT_EQ(m_drawing->ImportGenio(), 1);
    // One line, because the second string in strings.mos is left out here too.
    EXPECT_EQ(LinesOf(*m_drawing).size(), 1u);
}

// A string with a value that is no number (a letter O for a zero, a value
// no coordinate can be) is left out whole and named; the others come in.
TEST_F(GenioTest, AStringWithAValueThatIsNoNumberIsLeftOutAndNamed) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "damaged.mos";
    const struct {
        const char* row;
        const char* said;
    } cases[] = {
        {"1O1 201 4", "line 5 field 1 \"1O1\" is not a number"},
        {"101 201 #4", "line 5 field 3 \"#4\" is not a number"},
        {"1e999 200 3", "line 5 field 1 \"1e999\" is not a number"},
        {"101 nan 4", "line 5 field 2 \"nan\" is not a number"},
    };
    size_t imported = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        m_messages.m_calls.clear();
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before the import opens it. Opening it again empties the previous case's
        // content. The triple 0 0 0 ends a string and is not a vertex, and B2 shows that one row
        // may hold several vertices.
        std::ofstream(file, std::ios::binary)
            << "GENIO GROUND\n080,B1\n100 200 3\n102 202 5\n" << c.row
            << "\n0 0 0\n080,B2\n7 8 9 10 11 12 0 0 0\n999\n";
        m_dialogs.m_answers.push_back(file.string());
        EXPECT_EQ(m_drawing->ImportGenio(), 1);
        // Each import adds the second string alone.
        ++imported;
        // The cases share one drawing, so B2 is expected once for each import so far: after the
        // third case, three equal lines.
        EXPECT_EQ(Strings(), std::vector<std::vector<double>>(imported, {7, 8, 9, 10, 11, 12}));
        // Two points per import, although they coincide with those of earlier cases: the import
        // makes its own points and does not merge them with existing ones.
        EXPECT_EQ(PointCount(*m_drawing), 2 * imported);
        ASSERT_FALSE(m_messages.Texts().empty());
        EXPECT_EQ(m_messages.Texts().back(),
                  file.string() + ": 1 strings taken, 1 left out !\nThe first: " + c.said);
        ExpectSound(*m_drawing);
    }
}

// ---- Point merging ---------------------------------------------------------------

ClipRect Square(double x, double y, double half) {
    // The third argument is half the side: Square(100.2, 100.2, 1.0) reaches from 99.2 to 101.2 on
    // both axes.
    ClipRect square;
    square.SetFromCorners(x - half, y - half, x + half, y + half);
    return square;
}

TEST_F(ReworkTest, MergePointsJoinsTheLinesToTheFirstPoint) {
    Discrete* a = m_build.Point(100.0, 100.0);
    Discrete* b = m_build.Point(100.5, 100.0);
    Discrete* c = m_build.Point(100.0, 100.5);
    Linear* ab = m_build.Line({a, b});
    Linear* bc = m_build.Line({b, c});
    // All three points lie in the square, and a, the first one added, is the survivor.
    EXPECT_EQ(m_drawing->MergePoints(Square(100.2, 100.2, 1.0)), 1);
    EXPECT_EQ(StatusTexts().back(), "3 Points Merged ! 2 Line(s) Connected !");
    EXPECT_EQ(a->GetAttachedLines().size(), 2u);
    // Both ends of the line were merged, so it now runs from a to a. Such collapsed lines are kept
    // and still count as connected.
    EXPECT_EQ(bc->GetVertices(), (std::vector<Location*>{a->GetLocation(), a->GetLocation()}));
    EXPECT_EQ(ab->GetVertices(), (std::vector<Location*>{a->GetLocation(), a->GetLocation()}));
    // Unlike the lines dropped by EliminateDuplicateLines, merged points go to the drawing's
    // deleted objects and can be undeleted.
    EXPECT_TRUE(m_drawing->HoldsDeleted(b));
    EXPECT_TRUE(m_drawing->HoldsDeleted(c));
    EXPECT_EQ(PointCount(*m_drawing), 1u);
    ExpectSound(*m_drawing);
}

TEST_F(ReworkTest, MergePointsReplacesEveryOccurrence) {
    Discrete* a = m_build.Point(100.0, 100.0);
    Discrete* p = m_build.Point(100.5, 100.0);
    Discrete* far = m_build.Point(200.0, 200.0);
    // A joined line holds its joint twice.
    Linear* joined = m_build.Line({far, p, p, far});
    // The square takes in a and p but not far, so only the two middle vertices change. Stopping at
    // the first match would leave the second one on the deleted point.
    m_drawing->MergePoints(Square(100.2, 100.0, 1.0));
    for (const Location* vertex : joined->GetVertices()) EXPECT_NE(vertex, p->GetLocation());
    // The line is attached to a once, although two of its vertices now lie there.
    EXPECT_EQ(a->GetAttachedLines(), std::vector<Linear*>{joined});
    ExpectSound(*m_drawing);
}

TEST_F(ReworkTest, MergePointsStatusTexts) {
    m_drawing->MergePoints(Square(5000.0, 5000.0, 1.0));
    EXPECT_EQ(StatusTexts().back(), "No Point Found !");
    // No cell is made where nothing is.
    EXPECT_EQ(m_drawing->FindCell(GridCode::KeyOf(5000.0, 5000.0)), nullptr);
    Discrete* a = m_build.Point(100.0, 100.0);
    m_build.Line({a, m_build.Point(300.0, 300.0)});
    // Only a is in the square; the other end of the line is at (300, 300). With a single point
    // nothing is merged, yet its line is still counted.
    m_drawing->MergePoints(Square(100.0, 100.0, 1.0));
    EXPECT_EQ(StatusTexts().back(), "Only 1 Point Found ! 1 Line(s) Connected !");
    // Every cell the square touches counts.
    m_build.Point(999.9, 500.0);
    m_build.Point(1000.1, 500.0);
    // The square reaches from x = 998.95 to 1000.95 and so across the cell border at 1000. Here,
    // unlike in duplicate removal, points from different cells do merge.
    m_drawing->MergePoints(Square(999.95, 500.0, 1.0));
    EXPECT_EQ(StatusTexts().back(), "2 Points Merged ! 0 Line(s) Connected !");
}

// ---- Label layers ------------------------------------------------------------------

TEST_F(ReworkTest, LabelsGoToALayerPerKindAndLayersAreReused) {
    // Name and scale are set before sorting because the layers take both: their names are this
    // name plus a suffix, and their scale is 500 as well.
    m_drawing->SetName("LOT12");
    m_drawing->SetScale(500);
    // The store takes over the drawing, and new layers are looked up there too. From here on the
    // test works with the store's pointer, since release() leaves m_drawing empty.
    m_store.AddGraphicContainer(m_drawing.release());
    GraphicContainer* drawing = m_store.FindGraphicContainer("LOT12");
    m_drawing.reset();
    m_view->ShowDrawing(drawing);
    AddValueText(*drawing, std::make_unique<Angle>(45.3, kAnglePacked), 10.0, 10.0);
    AddValueText(*drawing, std::make_unique<Angle>(46.3, kAnglePacked), 12.0, 10.0);
    auto lot = std::make_unique<LotText>();
    lot->SetLotNumber(12);
    AddValueText(*drawing, std::move(lot), 20.0, 10.0);
    auto coordinates = std::make_unique<Coordinates>();
    coordinates->SetCoordinates(30.0, 10.0);
    // Coordinates have no layer of their own, so this text must stay in the drawing through both
    // sorts.
    GraphicText* stays = AddValueText(*drawing, std::move(coordinates), 30.0, 10.0);
    DrawingBuilder(*drawing).Text("MARK", 40.0, 10.0);

    EXPECT_EQ(drawing->SortTextsIntoLayers(), 1);
    // All seven layers are made, even those such as _DIST and _AREA for which this drawing has no
    // text.
    for (const char* suffix : {"_BRG", "_DIST", "_LOT", "_AREA", "_ID", "_MARK", "_STONENUM"}) {
        GraphicContainer* layer = m_store.FindGraphicContainer(std::string("LOT12") + suffix);
        ASSERT_NE(layer, nullptr) << suffix;
        EXPECT_EQ(layer->GetScale(), 500);
    }
    EXPECT_EQ(TextsOf(*m_store.FindGraphicContainer("LOT12_BRG")).size(), 2u);
    EXPECT_EQ(TextsOf(*m_store.FindGraphicContainer("LOT12_LOT")).size(), 1u);
    // The plain text "MARK" goes to the layer for texts without a value kind.
    EXPECT_EQ(TextsOf(*m_store.FindGraphicContainer("LOT12_MARK")).size(), 1u);
    EXPECT_EQ(TextsOf(*drawing), std::vector<GraphicText*>{stays});
    ExpectSound(*drawing);
    ExpectSound(*m_store.FindGraphicContainer("LOT12_BRG"));

    const size_t drawings = m_store.GetGraphicContainers().size();
    GraphicContainer* bearings = m_store.FindGraphicContainer("LOT12_BRG");
    // The second run finds its layers by name: the number of drawings and the pointer to the
    // bearing layer stay the same, and no text moves again.
    EXPECT_EQ(drawing->SortTextsIntoLayers(), 1);
    EXPECT_EQ(m_store.GetGraphicContainers().size(), drawings);
    EXPECT_EQ(m_store.FindGraphicContainer("LOT12_BRG"), bearings);
    EXPECT_EQ(TextsOf(*drawing), std::vector<GraphicText*>{stays});
    // The view lets go of the store's drawing before teardown, so it does not matter which of the
    // two is destroyed first.
    m_view->ShowDrawing(nullptr);
}

}  // namespace
