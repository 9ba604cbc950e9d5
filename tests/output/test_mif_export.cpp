// The MapInfo export of a job with drawings A and B: the six files of each
// drawing byte for byte, GDAL reading them, the pair read back, and the
// command's failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "output/MifExport.h"
#include "output/MifReader.h"
#include "platform/FileSystem.h"
#include "support/DrawingContents.h"
#include "support/ExportFixtureDrawing.h"
#include "support/ExportTestBase.h"
#include "support/ExternalTool.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const char* const kPairSuffixes[] = {"_Ln.Mif", "_Ln.Mid", "_Pt.Mif", "_Pt.Mid", "_Rg.Mif", "_Rg.Mid"};

class MifExportTest : public ExportTestBase {
protected:
    MifExportTest() {
        std::string folder = m_folder.path().string();
        m_ws.SetJobFolder(folder);
        m_a = new GraphicContainer("A");
        m_store.AddGraphicContainer(m_a);
        m_fixture = BuildExportFixture(*m_a, m_store);
        // A line labelled with the seconds sign, and a lot left out by its
        // report byte.
        m_b = new GraphicContainer("B");
        m_store.AddGraphicContainer(m_b);
        m_b->SetExtent(0.0, 0.0, 1000.0, 1000.0);
        DrawingBuilder build(*m_b);
        build.Line({build.Point(10.0, 10.0), build.Point(20.0, 30.0), build.Point(40.0, 30.0)});
        build.Point(500.0, 500.0);
    }
    fs::path File(const std::string& drawing, const char* suffix) const {
        return m_folder.path() / (drawing + suffix);
    }

    TempFolder m_folder{"vlx-mif"};
    GraphicContainer* m_a = nullptr;
    GraphicContainer* m_b = nullptr;
    ExportFixture m_fixture;
};

TEST_F(MifExportTest, SixFilesPerDrawingAsGolden) {
    EXPECT_EQ(RunMifCommand(), 1);
    for (const char* drawing : {"A", "B"})
        for (const char* suffix : kPairSuffixes) {
            SCOPED_TRACE(std::string(drawing) + suffix);
            ASSERT_TRUE(fs::exists(File(drawing, suffix)));
            ExpectGoldenIn(ReadFileBytes(File(drawing, suffix)), "mif",
                           std::string(drawing) + suffix);
        }
    // What the files cannot hold is said: drawing A's survey line and
    // one-point line, and its texts.
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Mif File Generated !",
                                                            "A : 2 lines, 10 texts not exported"}));
    // The view shows its own drawing again.
    EXPECT_EQ(m_view->GetGraphicContainer(), m_drawing.get());
}

TEST_F(MifExportTest, LinesWrittenOnceAndLabelsQuoted) {
    ASSERT_EQ(RunMifCommand(), 1);
    const std::string mid = ReadFileBytes(File("A", "_Ln.Mid"));
    const std::string mif = ReadFileBytes(File("A", "_Ln.Mif"));
    // The line across three cells once; the survey line not at all.
    EXPECT_NE(mif.find("Pline 4\n400900.0000 300900.0000\n"), std::string::npos);
    EXPECT_EQ(mif.find("Pline 4", mif.find("Pline 4") + 1), std::string::npos);
    // Furniture's row begins with the comma; every other label is quoted.
    size_t rows = 0;
    for (size_t at = 0; at < mid.size(); at = mid.find('\n', at) + 1, ++rows)
        EXPECT_TRUE(mid[at] == ',' || mid[at] == '"') << mid.substr(at, 40);
    EXPECT_EQ(rows, 5u);
    EXPECT_NE(mid.find("\"\""), std::string::npos) << "the seconds sign doubled";
}

TEST_F(MifExportTest, GdalReadsEveryFile) {
    ASSERT_EQ(RunMifCommand(), 1);
    struct Expect {
        const char* file;
        const char* featureCount;
        const char* geometry;
        const char* needle;
    } cases[] = {
        {"A_Ln.Mif", "Feature Count: 5", "LINESTRING", "Data (String) = 45\xC2\xB0" "00'00\"  70.711"},
        {"A_Pt.Mif", "Feature Count: 30", "POINT", "X (Real) = 400500.0"},
        {"A_Rg.Mif", "Feature Count: 1", "POLYGON", "Centroid_X (Real) = 400200.0"},
        {"B_Ln.Mif", "Feature Count: 1", "LINESTRING", "Distance"},
        {"B_Rg.Mif", "Feature Count: 0", "", ""},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.file);
        const ExternalToolRun run = RunExternalTool(std::string(VLX_OGRINFO) + " -ro -al " +
                                                    ShellQuoted(m_folder.path() / c.file));
        ASSERT_NE(run.status, 127) << "ogrinfo is missing: run scripts/setup-deps";
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Unexpected"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.featureCount), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.geometry), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.needle), std::string::npos) << run.output;
    }
    // The unit of the region row is read as code page 1252's square metres.
    const ExternalToolRun region = RunExternalTool(std::string(VLX_OGRINFO) + " -ro -al " +
                                                   ShellQuoted(m_folder.path() / "A_Rg.Mif"));
    EXPECT_NE(region.output.find("Unit (String) = m\xC2\xB2"), std::string::npos) << region.output;
}

TEST_F(MifExportTest, TheFilesOfADrawingReadBackAlike) {
    ASSERT_EQ(RunMifCommand(), 1);
    GraphicContainer back("back");
    for (const char* pair : {"_Ln", "_Pt", "_Rg"}) {
        MifReader reader;
        ASSERT_EQ(reader.OpenPath((m_folder.path() / (std::string("A") + pair + ".Mif")).string()), 1);
        std::vector<std::string> columns;
        EXPECT_EQ(reader.ReadColumns(columns), 1);
        EXPECT_EQ(columns.size(), pair == std::string("_Rg") ? 5u : 3u);
        EXPECT_EQ(reader.ReadObjects(back), 1);
    }
    // Five lines and the lot's ring; the thirty plain points and a new
    // point at every vertex read (13 of the lines, 5 of the ring).
    const DrawingContents counts = ContentsOf(back);
    EXPECT_EQ(counts.lines, 6u);
    EXPECT_EQ(counts.points, 30u + 13u + 5u);
    EXPECT_TRUE(counts.labels.empty());
}

// Files far longer than a report page carry their rows and nothing else.
TEST_F(MifExportTest, LongFilesHaveNoPageBreaks) {
    DrawingBuilder build(*m_b);
    for (int i = 0; i < 500; ++i) build.Point(100.0 + i, 200.0);
    ASSERT_EQ(RunMifCommand(), 1);
    const std::string mid = ReadFileBytes(File("B", "_Pt.Mid"));
    EXPECT_EQ(std::count(mid.begin(), mid.end(), '\n'), 501 + 3);
    EXPECT_EQ(mid.find("\n\n"), std::string::npos);
}

TEST_F(MifExportTest, AFileThatCannotBeWrittenStopsTheCommand) {
    // B's point .Mid is a folder: the atomic replace cannot put a file there.
    fs::create_directories(File("B", "_Pt.Mid"));
    WriteBytes(File("B", "_Ln.Mif"), "old");
    EXPECT_EQ(RunMifCommand(), 0);
    const std::vector<std::string> texts = m_messages.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("The file " + File("B", "_Pt.Mid").string() + " could not be written : "),
              std::string::npos)
        << texts[0];
    // What was written before stays; the view has its drawing back.
    EXPECT_TRUE(fs::exists(File("A", "_Rg.Mid")));
    EXPECT_NE(ReadFileBytes(File("B", "_Ln.Mif")), "old");
    EXPECT_EQ(m_view->GetGraphicContainer(), m_drawing.get());
}

TEST_F(MifExportTest, ADrawingNameThatIsNoFileNameIsLeftOut) {
    m_store.AddGraphicContainer(new GraphicContainer("../up"));
    EXPECT_EQ(RunMifCommand(), 1);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"The drawing name ../up cannot be used as a file name !",
                                        "Mif File Generated !",
                                        "A : 2 lines, 10 texts not exported"}));
    EXPECT_FALSE(fs::exists(m_folder.path().parent_path() / "up_Ln.Mif"));
    EXPECT_TRUE(fs::exists(File("B", "_Rg.Mid")));
}

}  // namespace
