// The DXF writer: golden files of drawings A and B under each text-layer,
// version and region setting, the layer names, the write failures and the
// drawing window's switch.

#include <gtest/gtest.h>

#include <stdexcept>

#include "output/DxfWriter.h"
#include "model/Length.h"
#include "model/Angle.h"
#include "model/ReducedLine.h"
#include "drawing/Linear.h"
#include "model/Station.h"
#include "model/Location.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "test_dxf_fixture.h"

namespace {

// One export's settings with the file name they belong to. The same name serves as the file
// written in the test's folder and as the golden file it is compared with.
struct GoldenCase {
    const char* file;
    int16_t txtLayer;
    int16_t version;
    int16_t region;
};

// The first and last rows differ in the version alone, so what sets their golden files apart comes
// from the version. The middle row is the one with text layer 1.
const GoldenCase kGoldenCases[] = {
    {"ab_txt0_v12_r23.dxf", 0, kDxfVersion12, 23},
    {"ab_txt1_v14_r21.dxf", 1, kDxfVersion14, kRegion21},
    {"ab_txt0_v0_r23.dxf", 0, kDxfMapInfo, 23},
};

class DxfWriterTest : public DxfTest {
protected:
    // Generate DXF of the names into `file`; answers the file's bytes.
    std::string Generate(std::initializer_list<const char*> names, const std::string& file,
                         int16_t expected = 1) {
        StringList chosen;
        Choose(chosen, names);
        // EXPECT, not ASSERT: an ASSERT macro returns without a value and so cannot stand in a
        // function that answers a string. After a wrong status the file is therefore still read
        // and handed back. Status 1 means the file was made, 0 that it was not.
        EXPECT_EQ(GenerateDxfFile(PathOf(file).string(), chosen), expected);
        return ReadFileBytes(PathOf(file));
    }
    // Lines of a written file.
    static std::vector<std::string> Lines(const std::string& bytes) {
        std::vector<std::string> lines;
        size_t start = 0;
        // "a\nb\n" gives "a" and "b": the closing line feed adds no empty line. Without a last
        // line feed, end is npos, substr takes the rest, and the break is needed because npos + 1
        // wraps to 0 and the loop would start over.
        while (start < bytes.size()) {
            const size_t end = bytes.find('\n', start);
            lines.push_back(bytes.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }
};

TEST_F(DxfWriterTest, GoldenFilesOfDrawingsAAndB) {
    BuildDrawingsAB();
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(c.file);
        // The workspace keeps its settings from round to round, so each round sets all three.
        m_ws.SetTxtLayer(c.txtLayer);
        m_ws.SetDxfVersion(c.version);
        m_ws.SetRegionMode(c.region);
        const std::string bytes = Generate({"A", "B"}, c.file);
        ExpectGoldenIn(bytes, "dxf", c.file);
        EXPECT_EQ(bytes.find('\r'), std::string::npos);
        // The export makes its own device current while it runs; the screen has to be the current
        // device again once it is over.
        EXPECT_EQ(theOutputDevice().GetDeviceType(), kDeviceScreen);
    }
    // Nothing but the closing box: no pen box of the base device.
    EXPECT_EQ(Boxes(), std::vector<std::string>(3, "Info|Dxf File Generated !"));
}

TEST_F(DxfWriterTest, TheViewShowsEachDrawingInTurnAndGetsItsOwnBack) {
    BuildDrawingsAB();
    // Taken before the export, to compare with what the view shows afterwards.
    GraphicContainer* own = m_view->GetGraphicContainer();
    Generate({"B", "MISSING", "A"}, "turns.dxf");
    // Three showings for three names, but not one each: B and A in the order chosen, nothing for
    // MISSING, which the store does not hold, and last the view's own drawing.
    ASSERT_EQ(m_view->m_shown.size(), 3u);
    EXPECT_EQ(m_view->m_shown[0], m_store.FindGraphicContainerText("B"));
    EXPECT_EQ(m_view->m_shown[1], m_store.FindGraphicContainerText("A"));
    EXPECT_EQ(m_view->m_shown[2], own);
    EXPECT_EQ(m_view->GetGraphicContainer(), own);
}

TEST_F(DxfWriterTest, TheSwitchGivesTheDrawingBackWhenAnExportThrows) {
    BuildDrawingsAB();
    GraphicContainer* own = m_view->GetGraphicContainer();
    try {
        // Declared inside the try block, so the throw destroys it before the handler runs. Giving
        // the drawing back rests on its destructor alone, as no call here asks for it.
        ShownDrawingSwitch shown(*m_view);
        shown.Show(m_store.FindGraphicContainerText("B"));
        throw std::runtime_error("write failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(m_view->GetGraphicContainer(), own);
}

TEST_F(DxfWriterTest, LayerTableCountsColoursAndPutsTextLayersLast) {
    AddDrawing("P");
    AddDrawing("Q");
    AddDrawing("R");
    m_view = std::make_unique<RecordingDrawingView>();
    m_ws.SetTxtLayer(0);
    const std::string bytes = Generate({"P", "GONE", "Q", "R"}, "six.dxf");
    // Cut at the table's own name, so that group 2 values ahead of it are not looked at. If the
    // table were missing, find would answer npos and substr would throw, which fails the test.
    const std::string table = bytes.substr(bytes.find("  2\nLAYER\n"));
    std::vector<std::string> layers;
    const auto lines = Lines(table);
    // From the line LAYER that opens an entry, the name stands 2 lines on and the colour 6 lines
    // on, with the flag's pair between them. The bound keeps i + 6 inside the list. Asking for "
    // 2" on the next line passes over the table's own name, which is also LAYER.
    for (size_t i = 0; i + 7 < lines.size() && lines[i] != "ENDTAB"; ++i)
        if (lines[i] == "LAYER" && lines[i + 1] == "  2")
            layers.push_back(lines[i + 2] + ":" + lines[i + 6]);
    // Colours run on without a gap: GONE is not in the store and uses up no number, so Q is 2 and
    // R is 3. The text layers follow as 4 to 6, in the same order as their drawings.
    EXPECT_EQ(layers, (std::vector<std::string>{"P:     1", "Q:     2", "R:     3",
                                                 "P_TXT:     4", "Q_TXT:     5",
                                                 "R_TXT:     6"}));
}

TEST_F(DxfWriterTest, RefusedLayerNamesComeFromTheOneLayerFunctionWithOneWarning) {
    GraphicContainer& lot = AddDrawing("LOT A");
    // One text and one point, so that the drawing has an entity for its text layer and one for its
    // plain layer; both names are looked for in the entities below.
    DrawingBuilder(lot).Text("T", 10.0, 10.0);
    DrawingBuilder(lot).Point(20.0, 20.0);
    AddDrawing("X/Y;Z");
    m_view = std::make_unique<RecordingDrawingView>();
    m_view->ShowDrawing(&lot);
    m_ws.SetTxtLayer(0);
    // LOT A is chosen twice but warned of once. In X/Y;Z the slash and the semicolon each become
    // an underscore, although the warning speaks of white space.
    const std::string bytes = Generate({"LOT A", "LOT A", "X/Y;Z"}, "names.dxf");
    EXPECT_NE(bytes.find("  2\nLOT_A\n"), std::string::npos);
    EXPECT_NE(bytes.find("  2\nLOT_A_TXT\n"), std::string::npos);
    EXPECT_NE(bytes.find("  2\nX_Y_Z\n"), std::string::npos);
    EXPECT_NE(bytes.find("8\nLOT_A\n"), std::string::npos);
    EXPECT_NE(bytes.find("  8\nLOT_A_TXT\n"), std::string::npos);
    // The refused spelling may stand nowhere in the file, neither in the layer table nor on an
    // entity.
    EXPECT_EQ(bytes.find("LOT A"), std::string::npos);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Warning|Autocad can not accepts white space in between layer name "
                           "LOT A ! The system will rename the LOT A to LOT_A !",
                           "Warning|Autocad can not accepts white space in between layer name "
                           "X/Y;Z ! The system will rename the X/Y;Z to X_Y_Z !",
                           "Info|Dxf File Generated !"}));
}

TEST_F(DxfWriterTest, LineBreaksInValuesAreWrittenAsBlanksAndLongLayersStayWhole) {
    m_view = std::make_unique<RecordingDrawingView>();
    const std::string longLayer(60, 'L');
    DxfWriter writer;
    writer.SetFileName(PathOf("values.dxf").string());
    ASSERT_EQ(writer.OpenFile(), 1);
    // DrawText is given no layer and writes on the one set here, while WriteDxfText takes its
    // layer as an argument.
    writer.SetDxfLayerName(longLayer);
    writer.SetDxfTextHeight(2.0);
    // DXF is read in pairs of lines, a group code and its value, so a line break inside a value
    // would shift every pair after it. The return and the line feed are replaced one by one, which
    // leaves two blanks between TWO and LINES.
    writer.DrawText(1.0, 2.0, "TWO\r\nLINES");
    writer.WriteDxfText("BAD\nLAYER", 0.0, 0.0, 1.0, 0.0, "X");
    ASSERT_EQ(writer.CloseFile(), 1);
    const std::string bytes = ReadFileBytes(PathOf("values.dxf"));
    EXPECT_NE(bytes.find("  8\n" + longLayer + "\n"), std::string::npos);
    EXPECT_NE(bytes.find("  1\nTWO  LINES\n"), std::string::npos);
    EXPECT_NE(bytes.find("  8\nBAD LAYER\n"), std::string::npos);
    // The layer passed to WriteDxfText held for that text only; the current layer is still the
    // long one, at its full 60 characters.
    EXPECT_EQ(writer.GetCurrentLayer(), longLayer);
}

TEST_F(DxfWriterTest, RingsOnlyForTheirMarkerCodes) {
    m_view = std::make_unique<RecordingDrawingView>();
    for (const char marker : {'X', '_', '`', 'b', 'c', 'Q', 'a', '\0'}) {
        SCOPED_TRACE(marker);
        DxfWriter writer;
        writer.SetFileName(PathOf("ring.dxf").string());
        ASSERT_EQ(writer.OpenFile(), 1);
        writer.WriteDxfPolyline("L", 5.0, 5.0, 0.0, static_cast<uint8_t>(marker));
        ASSERT_EQ(writer.CloseFile(), 1);
        const bool ring = marker != '\0' && std::string("X_`bc").find(marker) != std::string::npos;
        // Nothing but the polyline call comes between opening and closing, so an empty file means
        // that no ring was written. The name is used again each round: the file for 'Q' must be
        // empty although 'c' wrote a ring just before.
        EXPECT_EQ(ReadFileBytes(PathOf("ring.dxf")).empty(), !ring);
    }
}

TEST_F(DxfWriterTest, RectangleAndOperationsWithoutACaller) {
    BuildDrawingsAB();
    m_ws.SetTxtLayer(0);
    // The store still finds this drawing as "A" after the renaming. Entities are written under the
    // new name, as A_1 and A_1_TXT, while the layer table below still lists A_TXT.
    m_store.FindGraphicContainerText("A")->SetName("A 1");
    // Current, as the drawings write through the current device.
    auto owned = std::make_unique<DxfWriter>();
    // The reference is taken before the move, which leaves owned empty; the device belongs to the
    // output device slot from then on.
    DxfWriter& writer = *owned;
    SetOutputDevice(std::move(owned));
    writer.SetFileName(PathOf("rect.dxf").string());
    ASSERT_EQ(writer.OpenFile(), 1);
    // Goes from (0, 0) to (0, 5), (10, 5), (10, 0) and back. The four LINE records take 83, 84, 85
    // and 84 characters, as each 10.000000 is one longer than 0.000000. Together that is the 336
    // compared below.
    EXPECT_EQ(writer.DrawRectangle(0.0, 0.0, 10.0, 5.0), 1);
    writer.WriteDxfLayerTable("ONE TWO");
    EXPECT_EQ(writer.WriteDxfTablesSection(), 1);
    writer.BeginDxfEntitiesAll();
    EXPECT_EQ(writer.SetPen(1, 0, 0, 'D'), 0);
    EXPECT_EQ(writer.SelectTextPen(1, 2.0), 1);
    EXPECT_EQ(writer.GetDeviceType(), kDeviceDxf);
    ASSERT_EQ(writer.CloseFile(), 1);
    // The rectangle's four sides on the active drawing's layer, in order.
    EXPECT_EQ(ReadFileBytes(PathOf("rect.dxf")).substr(0, 336),
              std::string("  0\nLINE\n  8\nA_1\n10\n0.000000\n20\n0.000000\n30\n0.000\n"
                          "11\n0.000000\n21\n5.000000\n31\n0.000\n") +
                  "  0\nLINE\n  8\nA_1\n10\n0.000000\n20\n5.000000\n30\n0.000\n"
                  "11\n10.000000\n21\n5.000000\n31\n0.000\n"
                  "  0\nLINE\n  8\nA_1\n10\n10.000000\n20\n5.000000\n30\n0.000\n"
                  "11\n10.000000\n21\n0.000000\n31\n0.000\n"
                  "  0\nLINE\n  8\nA_1\n10\n10.000000\n20\n0.000000\n30\n0.000\n"
                  "11\n0.000000\n21\n0.000000\n31\n0.000\n");
    const std::string bytes = ReadFileBytes(PathOf("rect.dxf"));
    // A single layer entry has its blank replaced too, and its colour is written without the
    // padding that the entries of the whole table have.
    EXPECT_NE(bytes.find("  2\nONE_TWO\n 70\n     1\n 62\n1\n"), std::string::npos);
    // Every drawing of the job, no presence test, flag 1.
    EXPECT_NE(bytes.find("  2\nA_TXT\n 70\n     1\n 62\n     3\n"), std::string::npos);
    EXPECT_NE(bytes.find("  2\nB_TXT\n 70\n     1\n 62\n     4\n"), std::string::npos);
    // Both drawings' entities, and the view's drawing back.
    EXPECT_NE(bytes.find("  8\nB_TXT\n"), std::string::npos);
    EXPECT_NE(bytes.find("  8\nA_1_TXT\n"), std::string::npos);
    EXPECT_NE(bytes.find("  1\nMARK\n"), std::string::npos);
    // Writing the entities of all drawings showed others in the view, so it has to be back on A.
    EXPECT_EQ(m_view->GetGraphicContainer(), m_store.FindGraphicContainerText("A"));
    // Called directly, the writer shows neither the renaming warning for "ONE TWO" and "A 1" nor a
    // closing box; those come with GenerateDxfFile.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DxfWriterTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    BuildDrawingsAB();
    WriteBytes(PathOf("old.dxf"), "OLD");
    FailingFileOps failing;
    // The new file is written under a temporary name and then renamed over the target. Failing at
    // the rename is the latest point at which the old file can still be whole.
    failing.failRename = true;
    {
        ScopedFileOps installed(&failing);
        Generate({"A"}, "old.dxf", 0);
    }
    EXPECT_EQ(ReadFileBytes(PathOf("old.dxf")), "OLD");
    // ASSERT, since the lines below index the first box and must not run on an empty list.
    ASSERT_EQ(Boxes().size(), 1u);
    // The reason in the middle is the system's wording, so only the fixed beginning and the " !"
    // at the end are compared, and the length shows that some reason stands between them.
    const std::string prefix =
        "Warning|The file " + PathOf("old.dxf").string() + " could not be written : ";
    EXPECT_EQ(Boxes()[0].substr(0, prefix.size()), prefix);
    EXPECT_EQ(Boxes()[0].substr(Boxes()[0].size() - 2), " !");
    EXPECT_GT(Boxes()[0].size(), prefix.size() + 2);
    EXPECT_EQ(theOutputDevice().GetDeviceType(), kDeviceScreen);
}

// A target that cannot be made (a folder that is gone, a read-only file,
// refused to its owner even when the tests run as root) is named with the
// system's reason, and a read-only file stays as it was.
TEST_F(DxfWriterTest, AFileThatCannotBeOpenedIsNamedWithTheReason) {
    BuildDrawingsAB();
    Generate({"A"}, "no/such/folder/x.dxf", 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "Warning|The file " + PathOf("no/such/folder/x.dxf").string() +
                           " could not be written : cannot make a temporary file: No such file or directory !"});
    EXPECT_EQ(theOutputDevice().GetDeviceType(), kDeviceScreen);

    // Cleared so that the second half compares its own box alone.
    m_messages.m_calls.clear();
    WriteBytes(PathOf("locked.dxf"), "OLD");
    // Replaces all permission bits, leaving the owner's read bit: enough to read the file back at
    // the end, not enough to write it.
    std::filesystem::permissions(PathOf("locked.dxf"), std::filesystem::perms::owner_read);
    FailingFileOps ownerBits;
    ownerBits.ownerBitsOnly = true;
    {
        ScopedFileOps installed(&ownerBits);
        Generate({"A"}, "locked.dxf", 0);
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Warning|The file " + PathOf("locked.dxf").string() +
                                                " could not be written : cannot replace it: Permission denied !"});
    EXPECT_EQ(ReadFileBytes(PathOf("locked.dxf")), "OLD");
}

// A survey line whose station a coordinate reset left without coordinates
// is not written to N 0, E 0: it is left out and named after the file is
// made.
TEST_F(DxfWriterTest, ASurveyLineToAStationWithoutCoordinatesIsLeftOutAndNamed) {
    BuildDrawingsAB();
    // A survey line of drawing A between the job's stations S1 and S2.
    for (const auto& [name, x] : {std::pair{"S1", 1600.0}, std::pair{"S2", 1700.0}}) {
        auto* station = new Station(name);
        station->SetCoordinates(x, 3000.0);
        station->SetStatus(kStationComputed);
        m_store.AddStation(station);
    }
    auto* job = new ReducedLine;
    job->SetFromStation("S1");
    job->SetToStation("S2");
    // The observation agrees with the coordinates: S2 lies 100 m from S1 along x with the same y,
    // which is a bearing of 90 and a distance of 100.
    job->SetBearing(90.0, kAnglePacked);
    job->SetDistance(100.0, kMetre);
    job->SetNumber(1);
    job->SetKind(kLineObserved);
    m_store.AddLine(job);
    auto* survey = new SurveyLine;
    survey->BindObservedLine(job);
    m_store.FindGraphicContainerText("A")->AddSurveyLine(survey);
    // The line feed before LINE keeps POLYLINE from being counted.
    auto count = [](const std::string& bytes) {
        size_t n = 0;
        for (size_t at = bytes.find("\nLINE\n"); at != std::string::npos;
             at = bytes.find("\nLINE\n", at + 1))
            ++n;
        return n;
    };
    const size_t before = count(Generate({"A"}, "before.dxf"));
    m_messages.m_calls.clear();
    // Only the station changes, after a first export with the line in it. The drawing's line is
    // bound to the job's line, which names its stations, so the second export meets the unset
    // coordinates.
    m_store.FindStation("S2")->SetCoordinates(kUnsetCoordinate, kUnsetCoordinate);
    const std::string after = Generate({"A"}, "after.dxf");
    // Exactly one LINE fewer, and Generate still expects status 1: a line left out does not make
    // the export fail.
    EXPECT_EQ(count(after), before - 1);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Info|Dxf File Generated !",
                           "Warning|1 line not exported, a station at its end has no coordinates : S1-S2"}));
}

TEST_F(DxfWriterTest, GenerateShowsItsStatusAndWaitCursor) {
    BuildDrawingsAB();
    Generate({"A"}, "status.dxf");
    bool status = false;
    int cursors = 0;
    // Other frame calls may come in between, so the status text is looked for anywhere in the
    // record and not at a fixed place.
    for (const auto& call : m_frame.m_calls) {
        if (call.kind == RecordedFrameCall::Kind::Status && call.text == "Generating DXF File ....")
            status = true;
        if (call.kind == RecordedFrameCall::Kind::Cursor) ++cursors;
    }
    EXPECT_TRUE(status);
    EXPECT_EQ(cursors, 2);
    EXPECT_EQ(m_messages.BeepCount(), 1);
}

}  // namespace
