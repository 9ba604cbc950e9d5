// Save and Read Geometry File: the file's bytes against a hand-made
// archive, appending on read, and the files that cannot be written or are
// no geometry files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drawing/GLine.h"
#include "drawing/GeometryFile.h"
#include "drawing/GeometryObj.h"
#include "model/Workspace.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/Fakes.h"
#include "support/RecordBytes.h"
#include "support/ScriptedGeometryView.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// A limited work line along y = 20 and a limited arc inside the view's
// window (0, 0)-(100, 100), so that fitting to the view keeps them.
const std::vector<double> kFileLine = {10.0, 20.0, 30.0, 20.0, 0.0, 1.0, -20.0, 0.0, 20.0, 1.0, 0.0};
// Both limit points, (60, 50) and (40, 50), lie 10 from the centre (50, 50), so they are on the
// circle and the arc is half of it.
const std::vector<double> kFileCircle = {50.0, 50.0, 10.0, 60.0, 50.0, 40.0, 50.0};

// Builds the expected file by hand rather than with the code under test, so an error made alike in
// saving and reading cannot hide.
std::string HandMadeGeometryArchive() {
    RecordBytes b;
    // The four doubles of the extent and a 16-bit element count, 4 * 8 + 2 = 34 bytes. The count
    // must equal the number of elements that follow.
    b.Double(0.0).Double(0.0).Double(100.0).Double(100.0).Word(2);
    // An element is its class name, three longs of which the first is the type code, and then its
    // doubles.
    b.NewClass("GLine").Long(kGeoLine).Long(0).Long(1);
    for (double v : kFileLine) b.Double(v);
    b.NewClass("GCircle").Long(kGeoCircle).Long(0).Long(1);
    for (double v : kFileCircle) b.Double(v);
    return b.str();
}

class GeometryFileTest : public ::testing::Test {
protected:
    GeometryFileTest() {
        // The workspace is installed before the view is created, and the destructor removes it
        // only after the view is gone, so the view is never without one.
        SetWorkspace(&m_workspace);
        std::string folder = m_folder.path().string();
        m_workspace.SetJobFolder(folder);
        m_view = std::make_unique<ScriptedGeometryView>();
    }
    ~GeometryFileTest() override {
        m_view.reset();
        SetWorkspace(nullptr);
    }
    GeometryObj& Geometry() { return m_view->Geometry(); }
    GraphicContainer& Drawing() { return m_view->m_drawing; }
    // Saving asks for no file name: the path is made of the job folder and the drawing's name.
    fs::path Saved() const { return m_folder.path() / "SKETCH.geo"; }
    fs::path Hand() {
        const fs::path path = m_folder.path() / "hand.geo";
        WriteBytes(path, HandMadeGeometryArchive());
        return path;
    }

    // Declared first and so destroyed last: the folder outlives everything that may still use
    // files in it.
    TempFolder m_folder{"vlx-geo"};
    Workspace m_workspace;
    FakeFrameService m_frame;
    FakeMessageService m_messages;
    FakeFileDialogService m_files;
    std::unique_ptr<ScriptedGeometryView> m_view;
};

TEST_F(GeometryFileTest, ReadAHandMadeFileAndSaveTheSameBytes) {
    m_files.m_answers.push_back(Hand().string());
    ASSERT_EQ(ReadGeometryFile(Drawing()), 1);
    ASSERT_EQ(m_files.m_requests.size(), 1u);
    EXPECT_EQ(m_files.m_requests[0].fileName, "*.geo");
    EXPECT_EQ(m_files.m_requests[0].filter, "Job Files ( *.VLX) | *.db | All Files (*.db) |*.db ||");
    EXPECT_EQ(Geometry().GetElementCount(), 2u);
    // Reading also leaves the geometry shown and active, not merely loaded.
    EXPECT_EQ(Geometry().IsShown(), 1);
    EXPECT_EQ(Geometry().IsActive(), 1);

    ASSERT_EQ(SaveGeometryFile(Drawing()), 1);
    // Read and saved again, the file must match byte for byte, extent and element order included.
    EXPECT_EQ(ReadFileBytes(Saved()), HandMadeGeometryArchive());
    // Saving again replaces the file.
    Geometry().DeleteAll();
    ASSERT_EQ(SaveGeometryFile(Drawing()), 1);
    // Only the extent and the count are left. The shorter length shows that nothing of the longer
    // earlier file remains behind them.
    EXPECT_EQ(ReadFileBytes(Saved()).size(), 4u * 8u + 2u);
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(GeometryFileTest, EmptyGeometryIsItsExtentAndACountOfNothing) {
    ASSERT_EQ(SaveGeometryFile(Drawing()), 1);
    const std::string bytes = ReadFileBytes(Saved());
    ASSERT_EQ(bytes.size(), 34u);
    // The count follows the 32 bytes of the extent. The length 2 must be given because a string
    // built from the literal alone would end at its first zero byte.
    EXPECT_EQ(bytes.substr(32), std::string("\0\0", 2));
}

TEST_F(GeometryFileTest, ReadingAppends) {
    const std::string hand = Hand().string();
    Geometry().AddCircle(20.0, 20.0, 5.0);
    // This variant takes the path directly, so no dialog answer is queued.
    ASSERT_EQ(ReadGeometryFileAt(Drawing(), hand), 1);
    ASSERT_EQ(ReadGeometryFileAt(Drawing(), hand), 1);
    // The drawing's own circle, then the file's two elements twice.
    ASSERT_EQ(Geometry().GetElementCount(), 5u);
    // Index 0 is the drawing's own circle; 1 and 2 come from the first read, 3 and 4 from the
    // second, each in file order.
    EXPECT_EQ(Geometry().GetElements()[1]->GetType(), kGeoLine);
    EXPECT_EQ(Geometry().GetElements()[4]->GetType(), kGeoCircle);
}

TEST_F(GeometryFileTest, NotAGeometryFileLeavesTheDrawingAsItWas) {
    const std::string good = HandMadeGeometryArchive();
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", "this is a job file, not geometry"},
        {"truncated", good.substr(0, good.size() - 5)},
        {"extent only", good.substr(0, 20)},
        {"empty", ""},
    };
    // One element of the drawing's own, so the count of 1 after each case rules out both adding
    // and clearing.
    Geometry().AddCircle(20.0, 20.0, 5.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.m_calls.clear();
        const fs::path path = m_folder.path() / (std::string(c.name) + ".geo");
        WriteBytes(path, c.bytes);
        EXPECT_EQ(ReadGeometryFileAt(Drawing(), path.string()), 0);
        EXPECT_EQ(m_messages.Texts(),
                  std::vector<std::string>{"The file " + path.string() + " is not a geometry file !"});
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
        EXPECT_EQ(Geometry().GetElementCount(), 1u);
    }
    // A file that is not there: nothing but the diagnostic line.
    m_messages.m_calls.clear();
    EXPECT_EQ(ReadGeometryFileAt(Drawing(), (m_folder.path() / "gone.geo").string()), 0);
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_EQ(ReadGeometryFile(Drawing()), 0);  // cancelled
}

TEST_F(GeometryFileTest, AFailedSaveKeepsTheEarlierFileAndSaysSo) {
    // An earlier good file stands at the target, so the test can tell whether a failed save
    // damages it.
    WriteBytes(Saved(), HandMadeGeometryArchive());
    Geometry().AddCircle(20.0, 20.0, 5.0);
    {
        FailingFileOps ops;
        ops.failFlush = true;
        // The failing operations apply only inside this block; the checks after it read the disk
        // normally.
        ScopedFileOps scoped(&ops);
        testing::internal::CaptureStderr();
        EXPECT_EQ(SaveGeometryFile(Drawing()), 0);
        // rfind with position 0 matches only at the start, so this tests the beginning of the text
        // and leaves the rest open.
        EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("File could not be opened ", 0), 0u);
    }
    EXPECT_EQ(ReadFileBytes(Saved()), HandMadeGeometryArchive());
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0].rfind("The file " + Saved().string() + " could not be written : ", 0),
              0u)
        << m_messages.Texts()[0];

    // A drawing name that cannot be a file name writes nothing.
    m_messages.m_calls.clear();
    // Joined to the job folder, this name would lead out of it through "..", so it is refused
    // before any file is written.
    GraphicContainer layer("DXF_../roads");
    EXPECT_EQ(SaveGeometryFile(layer), 0);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{
                                      "The drawing name DXF_../roads cannot be used as a file name !"});
}

}  // namespace
