// The main frame's windowless work: the exit table, the auto-save tick
// (re-entrant ticks included), the Varlo scratch job, children by title.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "platform/WindowService.h"
#include "shell/FrameLogic.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempPaths.h"
#include "varlo/VarloRecords.h"

namespace {

class FrameLogicTest : public ::testing::Test {
protected:
    FrameLogicTest() { SetWorkspace(&m_ws); }
    ~FrameLogicTest() override {
        delete theMapObj();
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

    // An open job "ABC" with one station, not saved yet.
    void OpenJob() {
        m_folder = m_temp.path() / "jobs";
        std::filesystem::create_directories(m_folder);
        std::string folder = (m_folder / "x").string();
        m_ws.SetJobFolderFromPath(folder);
        m_ws.SetJobName("ABC");
        ASSERT_EQ(m_ws.OpenJob(), 1);
        if (!m_ws.GetJobInfo()) m_ws.SetJobInfo(std::make_unique<JobInfo>());
        m_ws.SetJobOpenFlag(1);
        ASSERT_NE(theMapObj(), nullptr);
        theMapObj()->AddStation(new Station("S1"));
    }
    std::filesystem::path JobFile() const { return m_folder / "ABC.vlx"; }
    static std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool JobFileHoldsTheStation() {
        if (!std::filesystem::exists(JobFile())) return false;
        MapObj* open = theMapObj();
        MapObj store;
        Workspace reader;
        SetWorkspace(&reader);
        SetMapObj(&store);
        const bool loaded = store.LoadFile(JobFile()) == 1;
        SetMapObj(open);
        SetWorkspace(&m_ws);
        return loaded && store.FindStation("S1") != nullptr;
    }
    int16_t AutoSaveInSettingsFile() {
        Workspace fresh;
        fresh.SetAutoSave(-5);
        SetWorkspace(&fresh);
        fresh.ReadSettings();
        SetWorkspace(&m_ws);
        return fresh.GetAutoSave();
    }

    ScopedTempPaths m_temp;
    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    RecordingWindowService m_windows;
    FrameLogic m_logic;
    std::filesystem::path m_folder;
};

TEST_F(FrameLogicTest, ExitTable) {
    struct Case {
        const char* name;
        int32_t serialization;
        int16_t autoSave;
        int answer;  // scripted answer of the question, 0 for none
        bool asks;
        bool saved;
        int16_t autoSaveAfter;
    };
    const Case cases[] = {
        {"signing", kSerializeGraphicsWhenStoring, 1, 0, false, false, 0},
        {"auto save", kSerializeWholeJob, 1, 0, false, true, 1},
        {"no", kSerializeWholeJob, 0, kNo, true, false, 0},
        {"yes", kSerializeWholeJob, 0, kYes, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenJob();
        m_messages.m_calls.clear();
        m_ws.SetSerializationMode(c.serialization);
        m_ws.SetAutoSave(c.autoSave);
        if (c.answer) m_messages.m_answers.push_back(c.answer);

        EXPECT_EQ(m_logic.CloseForExit(), 1);

        EXPECT_EQ(m_frame.m_panes[0], "Saving File...Please Wait !!");
        if (c.asks) {
            ASSERT_EQ(m_messages.m_calls.size(), 1u);
            EXPECT_EQ(m_messages.m_calls[0].text, "Save the file before exit the program ??");
            EXPECT_EQ(m_messages.m_calls[0].caption, "Confirmation");
            EXPECT_EQ(m_messages.m_calls[0].kind, RecordedMessage::Kind::Question);
        } else {
            EXPECT_TRUE(m_messages.m_calls.empty());
        }
        EXPECT_EQ(theMapObj(), nullptr);
        EXPECT_EQ(m_ws.GetAutoSave(), c.autoSaveAfter);
        EXPECT_EQ(JobFileHoldsTheStation(), c.saved);
        // Only a save writes the settings file, and then with the setting.
        if (c.saved) {
            EXPECT_EQ(AutoSaveInSettingsFile(), 1);
        }
        std::filesystem::remove_all(m_folder);
        std::filesystem::remove_all(ThePaths().ConfigDir());
        m_ws.SetSerializationMode(kSerializeWholeJob);
    }
}

TEST_F(FrameLogicTest, FailedSaveAtExitAsksToQuitWithoutSaving) {
    OpenJob();
    m_ws.SetAutoSave(1);
    ASSERT_EQ(m_ws.SaveJob(), 1);
    const std::string saved = ReadBytes(JobFile());
    theMapObj()->AddStation(new Station("S2"));
    MapObj* store = theMapObj();
    const std::string question = "The job could not be saved.\nThe last saved file " +
                                 JobFile().string() +
                                 " is left unchanged.\nDo you want to quit without saving ?";
    {
        ReadOnlyFolder readOnly(m_folder);
        // No: the frame stays with the job, which can still be saved
        // elsewhere.
        m_messages.m_answers = {kAnswerOk, kNo};
        EXPECT_EQ(m_logic.CloseForExit(), 0);
        ASSERT_EQ(m_messages.m_calls.size(), 2u);
        EXPECT_EQ(m_messages.m_calls[0].text,
                  "The job file " + JobFile().string() +
                      " could not be saved : Permission denied !\nThe previous file is "
                      "unchanged.");
        EXPECT_EQ(m_messages.m_calls[1].kind, RecordedMessage::Kind::Question);
        EXPECT_EQ(m_messages.m_calls[1].text, question);
        EXPECT_EQ(m_messages.m_calls[1].caption, "Confirmation");
        EXPECT_EQ(theMapObj(), store);
        EXPECT_EQ(m_ws.GetJobOpenFlag(), 1);
        EXPECT_FALSE(m_frame.m_progressShown);

        // Yes: the job goes unsaved and the frame may close.
        m_messages.m_calls.clear();
        m_messages.m_answers = {kAnswerOk, kYes};
        EXPECT_EQ(m_logic.CloseForExit(), 1);
        EXPECT_EQ(m_messages.Texts().back(), question);
    }
    EXPECT_EQ(theMapObj(), nullptr);
    EXPECT_EQ(m_ws.GetJobOpenFlag(), 0);
    EXPECT_EQ(ReadBytes(JobFile()), saved);
}

// Neither the hourly save nor the one at exit writes over a job file changed
// on disk since the job wrote it: both ask first.
TEST_F(FrameLogicTest, AutoSaveAsksBeforeReplacingAFileChangedOnDisk) {
    OpenJob();
    m_ws.SetAutoSave(1);
    ASSERT_EQ(m_ws.SaveJob(), 1);
    MapObj* store = theMapObj();
    {
        std::ofstream(JobFile(), std::ios::binary) << "written by another copy";
    }
    const std::string overwrite = "The job file " + JobFile().string() +
                                  " has been changed outside the program since it was opened. "
                                  "Overwrite it ?";
    m_messages.m_answers = {kNo};
    m_frame.SetStatusText(0, "");
    m_logic.OnTimerTick();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{overwrite});
    EXPECT_NE(m_frame.m_panes[0], "File Saved !");
    EXPECT_EQ(ReadBytes(JobFile()), "written by another copy");

    // At exit: No, then No to quitting unsaved keeps the file and the job.
    m_messages.m_calls.clear();
    m_messages.m_answers = {kNo, kNo};
    EXPECT_EQ(m_logic.CloseForExit(), 0);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{overwrite, "The job could not be saved.\nThe last saved file " +
                                                       JobFile().string() +
                                                       " is left unchanged.\nDo you want to quit "
                                                       "without saving ?"}));
    EXPECT_EQ(ReadBytes(JobFile()), "written by another copy");
    EXPECT_EQ(theMapObj(), store);
    EXPECT_EQ(m_ws.GetJobOpenFlag(), 1);

    // Yes writes the job.
    m_messages.m_calls.clear();
    m_messages.m_answers = {kYes};
    EXPECT_EQ(m_logic.CloseForExit(), 1);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{overwrite});
    EXPECT_TRUE(JobFileHoldsTheStation());
}

TEST_F(FrameLogicTest, QuitQuestionOfAJobNeverSavedSaysItsWorkIsLost) {
    OpenJob();
    m_ws.SetAutoSave(1);
    // The job's folder is gone: the first save cannot be written.
    std::filesystem::remove_all(m_folder);
    m_messages.m_answers = {kAnswerOk, kNo};
    EXPECT_EQ(m_logic.CloseForExit(), 0);
    EXPECT_EQ(m_messages.Texts().back(),
              "The job could not be saved.\nThe job has not been saved before: its work will be "
              "lost.\nDo you want to quit without saving ?");
    EXPECT_EQ(m_ws.GetJobOpenFlag(), 1);
    // The user makes room and closes again.
    std::filesystem::create_directories(m_folder);
    EXPECT_EQ(m_logic.CloseForExit(), 1);
    EXPECT_TRUE(JobFileHoldsTheStation());
}

TEST_F(FrameLogicTest, QuitQuestionOfASavedJobWhoseFolderWentSaysOnlyTheChangesAreAtStake) {
    OpenJob();
    m_ws.SetAutoSave(1);
    ASSERT_EQ(m_ws.SaveJob(), 1);
    theMapObj()->AddStation(new Station("S2"));
    // The folder is moved away while the job is open.
    const std::filesystem::path moved = m_temp.path() / "moved";
    std::filesystem::rename(m_folder, moved);
    m_messages.m_answers = {kAnswerOk, kNo};
    EXPECT_EQ(m_logic.CloseForExit(), 0);
    EXPECT_EQ(m_messages.Texts().back(),
              "The job could not be saved.\nThe job was saved as " + JobFile().string() +
                  " at its last save, but what changed since cannot be written there: Save As "
                  "can keep it.\nDo you want to quit without saving ?");
    EXPECT_EQ(m_ws.GetJobOpenFlag(), 1);
    // What was saved is still there, where the folder went.
    EXPECT_TRUE(std::filesystem::exists(moved / "ABC.vlx"));
}

TEST_F(FrameLogicTest, VarloScratchJobIsDroppedWithoutSaving) {
    OpenJob();
    m_ws.SetAutoSave(1);
    m_logic.m_varloJobFlag = 1;
    EXPECT_EQ(m_logic.CloseForExit(), 1);
    EXPECT_EQ(theMapObj(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(JobFile()));
    EXPECT_TRUE(m_messages.m_calls.empty());

    OpenJob();
    m_logic.m_varloJobFlag = 1;
    m_ws.AddVarloFieldBook(std::make_unique<VarloFieldBookRecord>());
    m_ws.AddVarloLot(std::make_unique<VarloLot>());
    m_logic.CloseJob();
    EXPECT_EQ(theMapObj(), nullptr);
    EXPECT_EQ(m_ws.GetJobInfo(), nullptr);
    EXPECT_TRUE(m_ws.GetVarloRecords().IsEmpty());
    EXPECT_EQ(m_logic.m_varloJobFlag, 0);
    EXPECT_FALSE(std::filesystem::exists(JobFile()));
}

TEST_F(FrameLogicTest, TickSavesOnlyWithAJobAndAutoSaveOn) {
    m_logic.OnTimerTick();  // no job
    OpenJob();
    m_frame.m_calls.clear();
    m_ws.SetAutoSave(0);
    m_logic.OnTimerTick();
    EXPECT_TRUE(m_frame.m_calls.empty());
    EXPECT_FALSE(std::filesystem::exists(JobFile()));

    m_ws.SetAutoSave(1);
    m_logic.OnTimerTick();
    EXPECT_TRUE(JobFileHoldsTheStation());
    // The working copy follows every save, the hourly one too.
    EXPECT_EQ(ReadBytes(m_folder / "ABC.tmp"), ReadBytes(JobFile()));
    EXPECT_EQ(m_frame.m_panes[0], "File Saved !");
    EXPECT_GE(m_frame.CountOf(RecordedFrameCall::Kind::Step), 1);
}

TEST_F(FrameLogicTest, TickFromInsideASaveWritesAndShowsNothing) {
    OpenJob();
    m_ws.SetAutoSave(1);
    // The progress steps of a save pump events; the hourly tick comes in
    // the middle of one.
    int nestedTicks = 0;
    size_t callsBeforeNested = 0;
    size_t callsAfterNested = 0;
    m_frame.m_onStep = [&](int) {
        if (nestedTicks++ == 1) {
            callsBeforeNested = m_frame.m_calls.size();
            m_logic.OnTimerTick();
            callsAfterNested = m_frame.m_calls.size();
        }
    };
    m_logic.OnTimerTick();
    EXPECT_GE(nestedTicks, 2);
    EXPECT_EQ(callsAfterNested, callsBeforeNested);
    EXPECT_TRUE(JobFileHoldsTheStation());
    int saved = 0;
    for (const auto& call : m_frame.m_calls)
        if (call.kind == RecordedFrameCall::Kind::Status && call.text == "File Saved !") ++saved;
    EXPECT_EQ(saved, 1);

    // A tick while another command saves: the store's save refuses, and
    // the tick does not claim a save.
    m_frame.m_calls.clear();
    bool ticked = false;
    m_frame.m_onStep = [&](int) {
        if (ticked) return;
        ticked = true;
        m_logic.OnTimerTick();
    };
    EXPECT_EQ(theMapObj()->SaveJobFile(), 1);
    EXPECT_TRUE(ticked);
    for (const auto& call : m_frame.m_calls) EXPECT_NE(call.text, "File Saved !");
}

TEST_F(FrameLogicTest, ChildrenAreFoundByTheirExactTitle) {
    m_windows.OpenWindow(0, 128, "Computation Process Report");
    m_windows.OpenWindow(2, 135, "Lot Plan");
    m_windows.OpenWindow(0, 128, "lot plan");
    EXPECT_EQ(FrameLogic::ActivateChildByTitle("LOT PLAN"), 0);
    EXPECT_EQ(m_windows.m_children.front().title, "lot plan");
    EXPECT_EQ(FrameLogic::ActivateChildByTitle("Lot Plan"), 1);
    EXPECT_EQ(m_windows.m_children.front().title, "Lot Plan");
    EXPECT_EQ(FrameLogic::ActivateChildByTitle("Computation Process Report"), 1);
    EXPECT_EQ(m_windows.m_children.front().title, "Computation Process Report");

    FrameLogic::SetActiveDocumentTitle("Surveyed Line Entry");
    EXPECT_EQ(m_windows.m_children.front().title, "Surveyed Line Entry");
    EXPECT_EQ(FrameLogic::IsNonCadTitle(m_windows.m_children.front().title), 1);
    EXPECT_EQ(FrameLogic::IsNonCadTitle("Lot Plan"), 0);
}

TEST_F(FrameLogicTest, ReportLinesGoToTheComputationLog) {
    FakeComputationLog log;
    FrameLogic::AddReportLine("first");
    FrameLogic::AddReportLineColor("second", 2);
    ASSERT_EQ(log.m_lines.size(), 2u);
    EXPECT_EQ(log.m_lines[0].colour, kReportLineBlack);
    EXPECT_EQ(log.m_lines[1].text, "second");
    EXPECT_EQ(log.m_lines[1].colour, kReportLineGreen);
}

}  // namespace
