// The job export: typed targets made into job files, the two lists, and
// what the target file holds afterwards; the open job and its workspace are
// never touched, also when the export fails.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "drawing/PreCompGraphic.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/JobExport.h"
#include "plan/Plan.h"
#include "platform/Fakes.h"
#include "model/JobInfo.h"
#include "platform/FileDialog.h"
#include "platform/FileLock.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "support/DrawingBuilder.h"
#include "support/TempPaths.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Points the global workspace and map object at its own members for the length of a test. The open
// job holds a drawing with one line, a plan and a deleted drawing, so a test can tell live
// drawings from dead ones and an exported drawing from an empty one of the same name.
class JobExportTest : public ::testing::Test {
protected:
    JobExportTest() {
        SetWorkspace(&m_ws);
        m_data = m_paths.Settings().dataDir;
        m_jobFolder = m_data / "JOB1";
        fs::create_directories(m_jobFolder);
        // Only the folder exists on disk; the job file itself is not written here, the path just
        // tells the workspace where the job lives.
        std::string job = (m_jobFolder / "JOB1.vlx").string();
        m_ws.SetJobFolderFromPath(job);
        m_ws.SetOfficeName("OPEN OFFICE");

        auto layer = std::make_unique<PreCompGraphic>("LAYER A");
        DrawingBuilder build(*layer);
        build.Line({build.Point(10, 10), build.Point(20, 30)});
        auto plan = std::make_unique<PreCompPlan>("PA1");
        plan->SetPlanNumber("118");
        plan->SetScale(500);
        auto gone = std::make_unique<PreCompGraphic>("GONE");
        // A deleted drawing stays in the store with this status, so the form has to filter it out
        // of its source list.
        gone->SetStatus(kContainerDeleted);
        m_open.AddGraphicContainer(layer.release());
        m_open.AddGraphicContainer(plan.release());
        m_open.AddGraphicContainer(gone.release());
        SetMapObj(&m_open);
    }
    ~JobExportTest() override {
        // The body of a destructor runs before the members are destroyed, so the globals are
        // cleared while m_open and m_ws still exist.
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

    // The drawings of a job file, read under a workspace of their own.
    std::vector<std::string> DrawingsOf(const fs::path& file, std::string* office = nullptr) {
        // Loading a job fills the current workspace with that job's particulars. A local one takes
        // them, so m_ws keeps its own. The locals end in reverse order: the store first, then the
        // swap, then the workspace it refers to.
        Workspace ws;
        WorkspaceSwap swap(ws);
        MapObj store;
        // The placeholder makes a failed load differ from a job without drawings when a test
        // compares the lists.
        if (!store.LoadFile(file)) return {"(unreadable)"};
        std::vector<std::string> names;
        for (const auto& [name, drawing] : store.GetGraphicContainers()) names.push_back(name);
        // The particulars the file holds.
        if (office && ws.GetJobInfo()) *office = ws.GetJobInfo()->GetOfficeName();
        return names;
    }
    std::vector<std::string> Texts() const { return m_messages.Texts(); }
    // Sets the chosen names and the target directly, past the source list. Nothing checks the
    // names here, so a test can ask for a duplicate or for a drawing the job does not have.
    JobExportForm FormFor(const std::string& target, std::vector<std::string> names) {
        JobExportForm form;
        form.Open();
        form.m_exports = std::move(names);
        form.m_saveAs = target;
        return form;
    }

    // Members are destroyed from the last to the first, so m_open goes while the workspace and the
    // message and frame fakes still exist, and the temporary paths go last.
    ScopedTempPaths m_paths;
    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    MapObj m_open;
    fs::path m_data;
    fs::path m_jobFolder;
};

TEST_F(JobExportTest, TypedTargetsBecomeJobFiles) {
    const std::string job = m_jobFolder.string();
    struct Case {
        const char* typed;
        fs::path file;
        fs::path folder;
    };
    // A bare name lands in the job's folder and an ending of .vlx in any letter case is left
    // alone. C: stands for the data folder, with either kind of slash. The folder is the first one
    // below the drive or root: c:/Jobs/Sub/x gives Jobs, not Jobs/Sub, and a file directly below
    // C: gives none. A drive that is not mapped, such as Q:, leaves both paths empty.
    const Case cases[] = {
        {"new", m_jobFolder / "new.vlx", {}},
        {"NJ2", m_jobFolder / "NJ2.vlx", {}},
        {"plan.dwg", m_jobFolder / "plan.dwgvlx", {}},
        {"a.vlx", m_jobFolder / "a.vlx", {}},
        {"Nj2.Vlx", m_jobFolder / "Nj2.Vlx", {}},
        {"C:\\JOBS\\A.VLX", m_data / "JOBS" / "A.VLX", m_data / "JOBS"},
        {"c:/Jobs/Sub/x", m_data / "Jobs" / "Sub" / "x.vlx", m_data / "Jobs"},
        {"C:\\TOP.VLX", m_data / "TOP.VLX", {}},
        {"/srv/jobs/old/k.vlx", "/srv/jobs/old/k.vlx", "/srv"},
        {"Q:\\X\\Y.VLX", {}, {}},
    };
    for (const Case& c : cases) {
        const ExportTarget target = ResolveExportTarget(c.typed, job);
        EXPECT_EQ(target.file, c.file) << c.typed;
        EXPECT_EQ(target.folder, c.folder) << c.typed;
    }
}

TEST_F(JobExportTest, TheListsHoldTheLiveDrawingsSortedAndChosenOnesAsClicked) {
    JobExportForm form;
    form.Open();
    EXPECT_EQ(form.m_sources, (std::vector<std::string>{"LAYER A", "PA1"}));
    // The clicks 1, 0, 1 pick PA1, LAYER A, PA1 and end up as LAYER A, PA1, PA1: the list is kept
    // sorted and a second pick of the same drawing stays in it. Index 7 lies past the two sources
    // and is ignored.
    form.AddSource(1);
    form.AddSource(0);
    form.AddSource(1);
    form.AddSource(7);
    EXPECT_EQ(form.m_exports, (std::vector<std::string>{"LAYER A", "PA1", "PA1"}));
    // Removing index 0 takes LAYER A out; index 9 is past the end and changes nothing.
    form.RemoveExport(0);
    form.RemoveExport(9);
    EXPECT_EQ(form.m_exports, (std::vector<std::string>{"PA1", "PA1"}));
}

TEST_F(JobExportTest, BrowseOffersJobFilesFromTheDataFolder) {
    FakeFileDialogService dialog;
    // The second answer, without a value, is a cancelled dialog, which must leave the earlier
    // target in place.
    dialog.m_answers = {(m_data / "X.VLX").string(), std::nullopt};
    JobExportForm form;
    form.Browse();
    EXPECT_EQ(form.m_saveAs, (m_data / "X.VLX").string());
    form.Browse();
    EXPECT_EQ(form.m_saveAs, (m_data / "X.VLX").string());
    ASSERT_EQ(dialog.m_requests.size(), 2u);
    EXPECT_EQ(dialog.m_requests[0].fileName, "*.VLX");
    EXPECT_EQ(dialog.m_requests[0].filter, "Job Files ( *.VLX) | *.db | All Files (*.db) |*.db ||");
    EXPECT_EQ(fs::path(dialog.m_requests[0].initialFolder), m_data);
}

TEST_F(JobExportTest, NothingHappensWithoutNamesOrTarget) {
    // An empty target and an empty list each return 0 before any message is shown or any file is
    // made.
    EXPECT_EQ(FormFor("", {"PA1"}).Export(), 0);
    EXPECT_EQ(FormFor("new", {}).Export(), 0);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_FALSE(fs::exists(m_jobFolder / "new.vlx"));
}

TEST_F(JobExportTest, ANewJobFileHoldsTheDrawingsOnceWithItsOwnParticulars) {
    // The open job's file and the settings file as they are before.
    ASSERT_EQ(m_open.SaveAs(m_data / "before.vlx"), 1);
    if (!m_ws.GetJobInfo()) m_ws.SetJobInfo(std::make_unique<JobInfo>());
    // Writing the settings now gives a baseline to compare with. It must not be empty, or a later
    // empty read would pass as unchanged.
    m_ws.WriteSettings();
    const fs::path settings = ThePaths().SettingsFile();
    const std::string settingsBefore = ReadFileBytes(settings);
    ASSERT_FALSE(settingsBefore.empty());

    // PA1 is chosen twice but may stand only once in the new file.
    JobExportForm form = FormFor("new", {"LAYER A", "PA1", "PA1"});
    EXPECT_EQ(form.Export(), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Job Exported !"}));
    // The open job still works through the global workspace, so the export has to put it back when
    // it is done.
    EXPECT_EQ(&theWorkspace(), &m_ws);
    std::string office;
    EXPECT_EQ(DrawingsOf(m_jobFolder / "new.vlx", &office),
              (std::vector<std::string>{"LAYER A", "PA1"}));
    // The new file must not take over the particulars of the job it was exported from.
    EXPECT_NE(office, "OPEN OFFICE");

    // The open job, its particulars and settings are as they were.
    ASSERT_EQ(m_open.SaveAs(m_data / "after.vlx"), 1);
    // Comparing two saves byte for byte covers the whole store, and works because an unchanged
    // store saves to the same bytes.
    EXPECT_EQ(ReadFileBytes(m_data / "after.vlx"), ReadFileBytes(m_data / "before.vlx"));
    EXPECT_EQ(m_ws.GetOfficeName(), "OPEN OFFICE");
    // Nothing wrote the settings file, and the open job's settings write
    // it as before.
    EXPECT_EQ(ReadFileBytes(settings), settingsBefore);
    // Writing once more shows that the settings in memory are unchanged too, not just the file.
    m_ws.WriteSettings();
    EXPECT_EQ(ReadFileBytes(settings), settingsBefore);
}

TEST_F(JobExportTest, AnExistingJobKeepsItsOwnAndTakesTheDrawings) {
    // A job of its own with a drawing of the same name and another.
    {
        // The block ends the swap before the export runs, so the export starts from m_ws and knows
        // the other job by its file alone.
        Workspace ws;
        ws.SetOfficeName("OTHER OFFICE");
        WorkspaceSwap swap(ws);
        MapObj other;
        // This LAYER A has no line, unlike the one in the open job; the line count at the end
        // tells which of them the file holds.
        other.AddGraphicContainer(new PreCompGraphic("LAYER A"));
        other.AddGraphicContainer(new PreCompGraphic("THEIRS"));
        fs::create_directories(m_data / "JOBS");
        ASSERT_EQ(other.SaveAs(m_data / "JOBS" / "B.VLX"), 1);
    }
    // Typed in lower case and without an ending, the target still has to find the existing B.VLX.
    // A new file beside it would leave B.VLX without the exported line.
    EXPECT_EQ(FormFor("C:\\JOBS\\b", {"LAYER A"}).Export(), 1);
    std::string office;
    EXPECT_EQ(DrawingsOf(m_data / "JOBS" / "B.VLX", &office),
              (std::vector<std::string>{"LAYER A", "THEIRS"}));
    EXPECT_EQ(office, "OTHER OFFICE");
    // The replaced drawing is the exported one: it has the line.
    Workspace ws;
    WorkspaceSwap swap(ws);
    MapObj store;
    ASSERT_EQ(store.LoadFile(m_data / "JOBS" / "B.VLX"), 1);
    EXPECT_EQ(InventoryOf(*store.FindGraphicContainerText("LAYER A")).lines.size(), 1u);
}

TEST_F(JobExportTest, AJobOpenInAnotherCopyIsLeftAsItIs) {
    const fs::path file = m_data / "JOBS" / "B.VLX";
    // The first export makes both the folder and the file, which the locked attempt below must
    // then leave alone.
    ASSERT_EQ(FormFor("C:\\JOBS\\B.VLX", {"PA1"}).Export(), 1);
    const std::string bytes = ReadFileBytes(file);
    // Its next save would put its own store over the exported drawings.
    FileLock otherCopy;
    // The lock is held by this same process, yet it must refuse the export like one held
    // elsewhere. That is why the expected message carries the test's own process id.
    ASSERT_EQ(otherCopy.Take(file), FileLock::Outcome::kTaken);
    m_messages.m_calls.clear();
    EXPECT_EQ(FormFor("C:\\JOBS\\B.VLX", {"LAYER A"}).Export(), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{Format(
                           "The job %s is open in another copy of the program (process %ld) !",
                           file.string().c_str(), static_cast<long>(::getpid()))});
    EXPECT_EQ(ReadFileBytes(file), bytes);
    EXPECT_EQ(&theWorkspace(), &m_ws);

    // Closed there, the job takes the drawing, and the export holds nothing
    // afterwards.
    otherCopy.Release();
    EXPECT_EQ(FormFor("C:\\JOBS\\B.VLX", {"LAYER A"}).Export(), 1);
    // PA1 from the first export is still there, so a later export adds to the job instead of
    // starting it afresh.
    EXPECT_EQ(DrawingsOf(file), (std::vector<std::string>{"LAYER A", "PA1"}));
    EXPECT_EQ(otherCopy.Take(file), FileLock::Outcome::kTaken);
}

// The name is kept as typed: an upper-cased one would be another file,
// under another lock, beside a job of that name another copy has begun.
TEST_F(JobExportTest, ATargetKeepsItsNameAndMeetsTheLockOfThatJob) {
    // Taking the lock does not create the job file, so its absence can be checked while the lock
    // is held.
    const fs::path held = m_jobFolder / "nj2.vlx";
    // Begun in another copy, not saved yet.
    FileLock otherCopy;
    ASSERT_EQ(otherCopy.Take(held), FileLock::Outcome::kTaken);
    // With and without the ending, the name leads to the same path and so to the same lock.
    for (const char* typed : {"nj2", "nj2.vlx"}) {
        SCOPED_TRACE(typed);
        m_messages.m_calls.clear();
        EXPECT_EQ(FormFor(typed, {"PA1"}).Export(), 0);
        EXPECT_EQ(Texts(), std::vector<std::string>{Format(
                               "The job %s is open in another copy of the program (process %ld) !",
                               held.string().c_str(), static_cast<long>(::getpid()))});
        EXPECT_FALSE(fs::exists(held));
        EXPECT_FALSE(fs::exists(m_jobFolder / "NJ2.VLX"));
    }
    otherCopy.Release();
    m_messages.m_calls.clear();
    EXPECT_EQ(FormFor("nj2", {"PA1"}).Export(), 1);
    EXPECT_EQ(DrawingsOf(held), (std::vector<std::string>{"PA1"}));
    EXPECT_FALSE(fs::exists(m_jobFolder / "NJ2.VLX"));
}

TEST_F(JobExportTest, TheFirstFolderBelowTheDriveIsMadeForANewFile) {
    EXPECT_EQ(FormFor("C:\\JOBS\\A.VLX", {"PA1"}).Export(), 1);
    EXPECT_EQ(DrawingsOf(m_data / "JOBS" / "A.VLX"), (std::vector<std::string>{"PA1"}));

    // Only C:\A is made; the save into the missing C:\A\B then fails with
    // its own message and no "Job Exported !".
    m_messages.m_calls.clear();
    EXPECT_EQ(FormFor("C:\\A\\B\\NEW.VLX", {"PA1"}).Export(), 0);
    // The folder made for the target stays after the failed save; it is not taken back.
    EXPECT_TRUE(fs::is_directory(m_data / "A"));
    EXPECT_FALSE(fs::exists(m_data / "A" / "B"));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"File could not be opened "}));
    // The workspace has to be put back on the failing path as well.
    EXPECT_EQ(&theWorkspace(), &m_ws);
}

TEST_F(JobExportTest, ATargetThatCannotBeReadIsLeftAsItIs) {
    // A file refused by its header, and a job file cut short.
    ASSERT_EQ(m_open.SaveAs(m_data / "whole.vlx"), 1);
    const std::string whole = ReadFileBytes(m_data / "whole.vlx");
    struct Case {
        std::string bytes;
        const char* said;
    };
    // The cut file still begins with a proper header, so the two cases fail at different stages of
    // the load and with different messages.
    const Case cases[] = {
        {"not a job file at all", "saved under newer version format"},
        {whole.substr(0, whole.size() / 2), "is damaged or incomplete"},
    };
    for (const Case& c : cases) {
        const fs::path file = m_jobFolder / "BAD.VLX";
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the export reads them, and truncating clears what the case before left.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        m_messages.m_calls.clear();
        // The lower-case name has to find BAD.VLX; a new bad.vlx would be written without any
        // complaint.
        EXPECT_EQ(FormFor("bad", {"PA1"}).Export(), 0) << c.said;
        ASSERT_EQ(m_messages.m_calls.size(), 1u) << c.said;
        EXPECT_NE(m_messages.m_calls[0].text.find(c.said), std::string::npos)
            << m_messages.m_calls[0].text;
        EXPECT_EQ(ReadFileBytes(file), c.bytes) << c.said;
        EXPECT_EQ(&theWorkspace(), &m_ws);
    }
}

TEST_F(JobExportTest, CopyingStopsAtANameTheJobNoLongerHas) {
    // The missing name stands in the middle. LAYER A before it is copied and saved, PA1 after it
    // is not reached, and the export still returns 1 as a success.
    JobExportForm form = FormFor("cut", {"LAYER A", "MISSING", "PA1"});
    EXPECT_EQ(form.Export(), 1);
    EXPECT_EQ(DrawingsOf(m_jobFolder / "cut.vlx"), (std::vector<std::string>{"LAYER A"}));
}

}  // namespace
