// The main frame's windowless work: the exit table, the auto-save tick
// (re-entrant ticks included), the Varlo scratch job, children by title.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <iterator>
#include <memory>

#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/MeanLine.h"
#include "compute/Traverse.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/PlanRect.h"
#include "drawing/SheetLibrary.h"
#include "model/AutoSave.h"
#include "plan/GraphicText.h"
#include "model/JobFile.h"
#include "model/LineFieldBook.h"
#include "model/ObservedLine.h"
#include "model/ReducedLine.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/WindowService.h"
#include "shell/FrameLogic.h"
#include "support/FailRenameOnto.h"
#include "support/DrawingBuilder.h"
#include "support/FailWritesTo.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempPaths.h"
#include "varlo/VarloRecords.h"

// Plays a setter that forgot to count: the count put back as it was.
struct JobChangesTestAccess {
    static void PutBack(uint64_t count) { JobChanges::s_count = count; }
};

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
    bool JobFileHoldsTheStation() { return JobFileHolds("S1"); }
    // Whether the job file on disk holds the station `name`.
    // The coordinates of station `name` in the job file on disk.
    bool JobFileStation(const std::string& name, double& x, double& y) {
        MapObj* open = theMapObj();
        MapObj store;
        Workspace reader;
        SetWorkspace(&reader);
        SetMapObj(&store);
        const bool loaded = store.LoadFile(JobFile()) == 1;
        const Station* station = loaded ? store.FindStation(name) : nullptr;
        if (station) station->GetCoordinates(x, y);
        SetMapObj(open);
        SetWorkspace(&m_ws);
        return station != nullptr;
    }
    bool JobFileHolds(const std::string& name) {
        if (!std::filesystem::exists(JobFile())) return false;
        MapObj* open = theMapObj();
        MapObj store;
        Workspace reader;
        SetWorkspace(&reader);
        SetMapObj(&store);
        const bool loaded = store.LoadFile(JobFile()) == 1;
        SetMapObj(open);
        SetWorkspace(&m_ws);
        return loaded && store.FindStation(name) != nullptr;
    }
    // The job of OpenJob made afresh, never saved, with "AUTO SAVE" on.
    void OpenJobAfresh() {
        delete theMapObj();
        SetMapObj(nullptr);
        m_ws.ReleaseJobFile();
        std::filesystem::remove_all(m_temp.path() / "jobs");
        OpenJob();
        m_ws.SetAutoSave(1);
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
        // A stray Enter keeps the program and the work.
        EXPECT_TRUE(m_messages.m_calls[1].defaultNo);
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
// on disk since the job wrote it: the save at exit asks first, the hourly
// one writes the job beside it.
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
    // The hourly save asks nothing: the file stays, the job goes beside it.
    m_frame.SetStatusText(0, "");
    m_logic.OnTimerTick();
    EXPECT_TRUE(m_messages.m_calls.empty()) << m_messages.m_calls[0].text;
    EXPECT_EQ(m_frame.m_panes[0],
              "File Not Saved ! The job is saved in " + (m_folder / "ABC_autosave.vlx").string() +
                  " instead. The job file " + JobFile().string() +
                  " has been changed outside the program since it was opened. It is left as it "
                  "is. Job > Save asks what to do.");
    EXPECT_EQ(ReadBytes(JobFile()), "written by another copy");

    // At exit: No, then No to quitting unsaved keeps the file and the job.
    // The question does not call the file the last saved one: it was
    // written over, and the job as last saved is only in the program now.
    m_messages.m_calls.clear();
    m_messages.m_answers = {kNo, kNo};
    EXPECT_EQ(m_logic.CloseForExit(), 0);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{
                  overwrite, "The job could not be saved.\nThe job file " + JobFile().string() +
                                 " has been changed outside the program and is left as it is: the "
                                 "job as this program last saved it is not in it. Save As can keep "
                                 "it.\nDo you want to quit without saving ?"}));
    EXPECT_TRUE(m_messages.m_calls[1].defaultNo);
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

// Any box or question during the hourly save fails the test.
class NothingMayBeAsked : public MessageService {
public:
    NothingMayBeAsked() : m_previous(&Messages()) { SetMessageService(this); }
    ~NothingMayBeAsked() override { SetMessageService(m_previous); }
    int MessageBox(const std::string& text, const std::string&, MsgButtons, MsgIcon) override {
        ADD_FAILURE() << "shown during the hourly save: " << text;
        return kAnswerOk;
    }
    int AskYesNo(const std::string& text, const std::string&) override {
        ADD_FAILURE() << "asked during the hourly save: " << text;
        return kYes;
    }
    void Beep(BeepKind) override {}

private:
    MessageService* m_previous;
};

// Another copy of the program, forked from this one, that holds the job's
// lock until it is killed.
class OtherCopyHoldingTheJob {
public:
    explicit OtherCopyHoldingTheJob(const std::filesystem::path& jobFile) {
        int toParent[2];
        if (::pipe(toParent) != 0) return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(toParent[0]);
            FileLock lock;
            if (lock.Take(jobFile) != FileLock::Outcome::kTaken) ::_exit(2);
            const char taken = 1;
            if (::write(toParent[1], &taken, 1) != 1) ::_exit(3);
            for (;;) ::pause();
        }
        ::close(toParent[1]);
        char taken = 0;
        m_holds = m_child > 0 && ::read(toParent[0], &taken, 1) == 1;
        ::close(toParent[0]);
    }
    ~OtherCopyHoldingTheJob() {
        if (m_child <= 0) return;
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
    }
    bool Holds() const { return m_holds; }

private:
    pid_t m_child = -1;
    bool m_holds = false;
};

// The hourly save walks into everything a save of the job can meet (the
// save path's own table of them, and the states around it: rows not
// stored, a lock lost that no one took): it never shows or asks anything,
// never writes over a file it may not replace, puts the job beside it
// where it can, and says in the status bar what happened.
TEST_F(FrameLogicTest, TheHourlySaveAsksNothingWhateverTheSaveMeets) {
    // Enough stations that losing them shrinks the file past what keeps a
    // rescue copy quietly; few enough that the small-file rule holds.
    const auto addStations = [](int count) {
        for (int i = 0; i < count; ++i) theMapObj()->AddStation(new Station(Format("P%d", i)));
    };
    const auto dropStations = [] {
        theMapObj()->DeleteAllStations();
        theMapObj()->AddStation(new Station("S1"));
    };
    std::unique_ptr<FileOps> ops;
    std::unique_ptr<ScopedFileOps> opsInstalled;
    std::unique_ptr<OtherCopyHoldingTheJob> otherCopy;
    std::unique_ptr<ReadOnlyFolder> readOnly;
    for (const SaveHitch hitch : kSaveHitches) {
        SCOPED_TRACE(SaveHitchName(hitch));
        OpenJobAfresh();
        bool neverSaved = false;
        // The state that makes the save meet `hitch`.
        switch (hitch) {
            case SaveHitch::kChangedOnDisk:
                ASSERT_EQ(m_ws.SaveJob(), 1);
                std::ofstream(JobFile(), std::ios::binary) << "written by another copy";
                break;
            case SaveHitch::kHeldElsewhere:
                ASSERT_EQ(m_ws.SaveJob(), 1);
                std::filesystem::remove(FileLock::LockPath(JobFile()));
                otherCopy = std::make_unique<OtherCopyHoldingTheJob>(JobFile());
                ASSERT_TRUE(otherCopy->Holds());
                break;
            case SaveHitch::kReadOnlyFile: {
                ASSERT_EQ(m_ws.SaveJob(), 1);
                std::filesystem::permissions(JobFile(), std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::remove);
                auto owner = std::make_unique<FailingFileOps>();
                owner->ownerBitsOnly = true;
                ops = std::move(owner);
                break;
            }
            case SaveHitch::kCannotCreate:
                neverSaved = true;
                readOnly = std::make_unique<ReadOnlyFolder>(m_folder);
                break;
            case SaveHitch::kWriteFailed: {
                ASSERT_EQ(m_ws.SaveJob(), 1);
                auto full = std::make_unique<FailingFileOps>();
                full->failWriteNumber = 1;
                ops = std::move(full);
                break;
            }
            case SaveHitch::kCopyBeforeFailed:
                addStations(400);
                ASSERT_EQ(m_ws.SaveJob(), 1);
                dropStations();
                std::filesystem::remove(m_folder / "ABC.tmp");
                ops = std::make_unique<FailRenameOnto>("ABC.tmp", ENOSPC);
                break;
            case SaveHitch::kRescueCopyFailed:
                addStations(400);
                ASSERT_EQ(m_ws.SaveJob(), 1);
                dropStations();
                ops = std::make_unique<FailWritesTo>("rescue_ABC", ENOSPC);
                break;
            case SaveHitch::kShrank:
                addStations(80);
                ASSERT_EQ(m_ws.SaveJob(), 1);
                ASSERT_GT(std::filesystem::file_size(JobFile()), 1000u);
                dropStations();
                break;
        }
        const bool fileWas = std::filesystem::exists(JobFile());
        const std::string before = fileWas ? ReadBytes(JobFile()) : "";
        theMapObj()->AddStation(new Station("NEW"));
        m_windows.m_pendingRows = [] {
            return std::vector<PendingGridRows>{{"Surveyed Line Entry FB101 ", {2}}};
        };
        if (ops) opsInstalled = std::make_unique<ScopedFileOps>(ops.get());
        m_frame.FinishProgress();
        m_frame.m_calls.clear();
        {
            NothingMayBeAsked nothing;
            m_logic.OnTimerTick();
        }
        opsInstalled.reset();
        ops.reset();
        readOnly.reset();
        otherCopy.reset();
        m_windows.m_pendingRows = nullptr;
        EXPECT_NE(std::find(m_logic.m_lastAutoSaveHitches.begin(),
                            m_logic.m_lastAutoSaveHitches.end(), hitch),
                  m_logic.m_lastAutoSaveHitches.end())
            << "the state made did not meet it";
        EXPECT_FALSE(m_frame.m_progressShown);
        const std::string& status = m_frame.m_panes[0];
        if (SaveGoesOnAfter(hitch)) {
            EXPECT_EQ(status.rfind("File Saved ! Not yet stored: Surveyed Line Entry FB101 row 2 ", 0),
                      0u)
                << status;
            EXPECT_TRUE(JobFileHoldsTheStation());
            continue;
        }
        EXPECT_EQ(status.rfind("File Not Saved ! ", 0), 0u) << status;
        // Job > Save asks only about a file changed on disk; it refuses
        // the others as this save did.
        const char* advice = hitch == SaveHitch::kChangedOnDisk
                                 ? " Job > Save asks what to do."
                                 : " Job > Save As can write the job elsewhere.";
        EXPECT_TRUE(status.ends_with(advice)) << status;
        EXPECT_EQ(status.find("Job > Save asks"), hitch == SaveHitch::kChangedOnDisk
                                                      ? status.size() - std::strlen(advice) + 1
                                                      : std::string::npos)
            << status;
        // The job file is as it was.
        EXPECT_EQ(std::filesystem::exists(JobFile()), fileWas);
        if (fileWas) {
            EXPECT_EQ(ReadBytes(JobFile()), before);
        }
        // The job is beside it when the folder takes a file, and named.
        const std::filesystem::path beside = m_folder / "ABC_autosave.vlx";
        if (neverSaved) {
            EXPECT_FALSE(std::filesystem::exists(beside));
            EXPECT_NE(status.find("The job is not saved anywhere."), std::string::npos) << status;
            continue;
        }
        if (hitch == SaveHitch::kWriteFailed) continue;  // the disk may be full for it too
        ASSERT_TRUE(std::filesystem::exists(beside));
        EXPECT_NE(status.find("The job is saved in " + beside.string() + " instead."),
                  std::string::npos)
            << status;
        MapObj* open = theMapObj();
        MapObj copy;
        Workspace reader;
        SetWorkspace(&reader);
        SetMapObj(&copy);
        EXPECT_EQ(copy.LoadFile(beside), 1);
        SetMapObj(open);
        SetWorkspace(&m_ws);
        EXPECT_NE(copy.FindStation("NEW"), nullptr);
    }
}

// A lock file removed under the open job (a clean-up of hidden files): the
// hourly save takes the job's lock again and saves, asking nothing.
TEST_F(FrameLogicTest, TheHourlySaveTakesALostLockAgainWhenNoOtherCopyHasIt) {
    OpenJob();
    m_ws.SetAutoSave(1);
    ASSERT_EQ(m_ws.SaveJob(), 1);
    std::filesystem::remove(FileLock::LockPath(JobFile()));
    theMapObj()->AddStation(new Station("NEW"));
    {
        NothingMayBeAsked nothing;
        m_logic.OnTimerTick();
    }
    EXPECT_EQ(m_frame.m_panes[0], "File Saved !");
    EXPECT_TRUE(std::filesystem::exists(FileLock::LockPath(JobFile())));
    // The job is held again: another copy is refused.
    FileLock other;
    EXPECT_EQ(other.Take(JobFile()), FileLock::Outcome::kHeld);
}

// A tick that falls while a computation runs saves right after it, once;
// the timer is not stopped for it and keeps its hour.
TEST_F(FrameLogicTest, ATickDuringAComputationSavesWhenItEnds) {
    OpenJob();
    m_ws.SetAutoSave(1);
    AutoSaveHold::SetDueSaveRunner([this] { m_logic.OnTimerTick(); });
    {
        AutoSaveHold computing;
        {
            AutoSaveHold nested;
            m_logic.OnTimerTick();
        }
        theMapObj()->AddStation(new Station("HALF"));
        EXPECT_FALSE(std::filesystem::exists(JobFile()));
        theMapObj()->AddStation(new Station("DONE"));
    }
    AutoSaveHold::SetDueSaveRunner(nullptr);
    EXPECT_EQ(m_frame.m_panes[0], "File Saved !");
    MapObj* open = theMapObj();
    MapObj saved;
    Workspace reader;
    SetWorkspace(&reader);
    SetMapObj(&saved);
    EXPECT_EQ(saved.LoadFile(JobFile()), 1);
    SetMapObj(open);
    SetWorkspace(&m_ws);
    EXPECT_NE(saved.FindStation("DONE"), nullptr);
    EXPECT_FALSE(AutoSaveHold::Due());
    EXPECT_EQ(m_frame.CountOf(RecordedFrameCall::Kind::KillTimer), 0);
}

// A tick that falls while a command waits for the user between whole steps
// (a form's next record, a pick) saves at once the job as it stands:
// everything the command has stored by then (a form's Done, a row it
// stored, a save of its own), and its progress bar goes. An edit held in hand is written put back, and taken
// again after; one that cannot be put back holds the tick to the command's
// end.
TEST_F(FrameLogicTest, ATickWhileACommandWaitsSavesWhatItHasStoredAndNeverAnEditInHand) {
    struct Case {
        const char* name;
        // What the command did before it waits; S1 lies at (1, 2) before.
        std::function<void(std::optional<EditInHand>&)> does;
        bool waitsForTheEnd;
        bool holdsStored;
    };
    Station* s1 = nullptr;
    const Case cases[] = {
        {"nothing yet", [](auto&) {}, false, false},
        {"a record stored", [](auto&) { theMapObj()->AddStation(new Station("STORED")); }, false, true},
        {"a record stored and the job saved by the command",
         [this](auto&) {
             theMapObj()->AddStation(new Station("STORED"));
             ASSERT_EQ(m_ws.SaveJob(), 1);
         },
         false, true},
        {"a record stored, a station carried that can be put back",
         [&s1](std::optional<EditInHand>& edit) {
             theMapObj()->AddStation(new Station("STORED"));
             s1->SetCoordinates(50.0, 60.0);
             edit.emplace([&s1] { s1->SetCoordinates(1.0, 2.0); },
                          [&s1] { s1->SetCoordinates(50.0, 60.0); });
         },
         false, true},
        {"a record stored, then an edit that cannot be put back",
         [&s1](std::optional<EditInHand>& edit) {
             theMapObj()->AddStation(new Station("STORED"));
             edit.emplace();
             s1->SetCoordinates(50.0, 60.0);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenJobAfresh();
        s1 = theMapObj()->FindStation("S1");
        ASSERT_NE(s1, nullptr);
        s1->SetCoordinates(1.0, 2.0);
        ASSERT_EQ(m_ws.SaveJob(), 1);
        const std::string before = ReadBytes(JobFile());
        AutoSaveHold::SetDueSaveRunner([this] { m_logic.OnTimerTick(); });
        {
            AutoSaveHold command;
            std::optional<EditInHand> edit;
            c.does(edit);
            const std::string atTheWait = ReadBytes(JobFile());
            m_frame.SetStatusText(0, "");
            m_frame.m_calls.clear();
            {
                NothingMayBeAsked nothing;
                const WaitBetweenSteps waits;
                m_logic.OnTimerTick(true);
            }
            if (c.waitsForTheEnd) {
                // The file holds the job as before the command already.
                EXPECT_EQ(m_frame.m_panes[0], FrameLogic::kAutoSaveWaitsText);
                EXPECT_TRUE(AutoSaveHold::Due());
                EXPECT_TRUE(ReadBytes(JobFile()) == atTheWait);
            } else {
                EXPECT_EQ(m_frame.m_panes[0], "File Saved !");
                EXPECT_FALSE(AutoSaveHold::Due());
                EXPECT_EQ(JobFileHolds("STORED"), c.holdsStored);
                double x = 0.0, y = 0.0;
                EXPECT_TRUE(JobFileStation("S1", x, y));
                EXPECT_EQ(x, 1.0) << "an edit in hand was written";
                EXPECT_EQ(y, 2.0);
                // The bar goes with the save.
                EXPECT_EQ(m_frame.CountOf(RecordedFrameCall::Kind::Finish), 1);
                // The working copy follows the job file.
                EXPECT_EQ(ReadBytes(m_folder / "ABC.tmp"), ReadBytes(JobFile()));
                if (std::string(c.name) == "nothing yet") {
                    EXPECT_TRUE(ReadBytes(JobFile()) == before);
                }
            }
            // Taken again after the writing.
            double x = 0.0, y = 0.0;
            s1->GetCoordinates(x, y);
            EXPECT_EQ(x, std::string(c.name).find("carried") != std::string::npos ||
                                 c.waitsForTheEnd
                             ? 50.0
                             : 1.0);
            if (c.waitsForTheEnd) {
                // The edit put down: the command goes on to its end.
                s1->SetCoordinates(70.0, 80.0);
                edit.reset();
                EXPECT_TRUE(AutoSaveHold::Due()) << "saved before the command's end";
            }
        }
        AutoSaveHold::SetDueSaveRunner(nullptr);
        EXPECT_FALSE(AutoSaveHold::Due());
        if (c.waitsForTheEnd) {
            double x = 0.0, y = 0.0;
            EXPECT_TRUE(JobFileStation("S1", x, y));
            EXPECT_EQ(x, 70.0) << "the tick held back did not save at the command's end";
            EXPECT_TRUE(JobFileHolds("STORED"));
        }
    }
}

// A command's start is a whole step (WholeStep::Mark). A tick inside the
// command's work, with a station stored before the command and not yet
// saved: while the command has changed nothing, the job as it stands;
// once it has changed part of the job (or holds an edit that cannot be put
// back), the job as at its start, and again at its end. Only where the
// file holds that already does the status bar say the save waits.
TEST_F(FrameLogicTest, ATickInACommandWritesTheJobAsAtItsLastWholeStep) {
    // A job whose file is larger than a step copies is judged by the
    // count alone: nothing changed, the job as it stands; else it waits.
    const struct {
        const char* name;
        bool storedBefore;
        bool changesPart;
        bool editInHand;
        bool large;
        const char* status;  // after "File Saved !"; null: the save waits
    } cases[] = {
        {"nothing changed yet", true, false, false, false, ""},
        {"part changed", true, true, false, false, FrameLogic::kSavedBeforeTheCommandText},
        {"an edit in hand", true, false, true, false, FrameLogic::kSavedBeforeTheCommandText},
        {"part changed, the file as before the command", false, true, false, false, nullptr},
        {"a large job, nothing changed yet", true, false, false, true, ""},
        {"a large job, part changed", true, true, false, true, nullptr},
        {"a large job, an edit in hand", true, false, true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenJobAfresh();
        ASSERT_EQ(m_ws.SaveJob(), 1);
        if (c.large) m_ws.SetJobFileSize(WholeStep::kCopiedJobFile + 1);
        const std::string saved = ReadBytes(JobFile());
        if (c.storedBefore) theMapObj()->AddStation(new Station("BEFORE"));
        AutoSaveHold::SetDueSaveRunner([this] { m_logic.OnTimerTick(); });
        m_frame.SetStatusText(0, "");
        {
            const AutoSaveHold command;
            WholeStep::Mark();
            if (c.changesPart) theMapObj()->AddStation(new Station("HALF"));
            std::optional<EditInHand> edit;
            if (c.editInHand) edit.emplace();
            m_messages.m_whileStanding = [this](const RecordedMessage&) { m_logic.OnTimerTick(true); };
            Messages().AskYesNo("Go on ?", "Ask");
            m_messages.m_whileStanding = nullptr;
            if (c.status) {
                EXPECT_EQ(m_frame.m_panes[0], std::string("File Saved !") + c.status);
                EXPECT_TRUE(JobFileHolds("BEFORE")) << "the change stored before is not saved";
                EXPECT_FALSE(JobFileHolds("HALF")) << "the save wrote half the command";
            } else {
                EXPECT_EQ(m_frame.m_panes[0], FrameLogic::kAutoSaveWaitsText);
                EXPECT_TRUE(ReadBytes(JobFile()) == saved);
            }
            EXPECT_EQ(AutoSaveHold::Due(), std::string(c.status ? c.status : "x") != "");
            theMapObj()->AddStation(new Station("DONE"));
        }
        AutoSaveHold::SetDueSaveRunner(nullptr);
        EXPECT_FALSE(AutoSaveHold::Due());
        EXPECT_EQ(JobFileHolds("DONE"), std::string(c.status ? c.status : "x") != "")
            << "the save did not run again at the command's end";
    }
}

// The job as before a command is the step its own start took. A change
// that moves no count, made after the last step was taken, is in no step:
// a tick inside the next command that has changed part of the job waits
// for its end rather than write that older step without the change.
TEST_F(FrameLogicTest, ATickNeverWritesAStepOlderThanTheCommandsStart) {
    OpenJobAfresh();
    ASSERT_EQ(m_ws.SaveJob(), 1);
    theMapObj()->AddStation(new Station("BEFORE"));
    // Stored without a count, as a setter that forgets to count would: a
    // drawing text's colour with the count put back after it.
    auto* drawing = new GraphicContainer("SKETCH");
    theMapObj()->AddGraphicContainer(drawing);
    GraphicText* text = DrawingBuilder(*drawing).Text("T", 1.0, 1.0);
    WholeStep::Mark();  // the end of the command that stored them
    const uint64_t counted = JobChanges::Current();
    const std::string withoutIt = JobBytesAsSaved(*theMapObj());
    text->SetColour(static_cast<uint8_t>(text->GetColour() + 1));
    JobChangesTestAccess::PutBack(counted);
    ASSERT_EQ(JobChanges::Current(), counted) << "the change meant to move no count moved it";
    ASSERT_NE(JobBytesAsSaved(*theMapObj()), withoutIt);
    const std::string saved = ReadBytes(JobFile());
    AutoSaveHold::SetDueSaveRunner([this] { m_logic.OnTimerTick(); });
    m_frame.SetStatusText(0, "");
    {
        const AutoSaveHold command;
        WholeStep::Mark();
        theMapObj()->AddStation(new Station("HALF"));
        m_messages.m_whileStanding = [this](const RecordedMessage&) { m_logic.OnTimerTick(true); };
        Messages().AskYesNo("Go on ?", "Ask");
        m_messages.m_whileStanding = nullptr;
        EXPECT_EQ(m_frame.m_panes[0], FrameLogic::kAutoSaveWaitsText);
        EXPECT_TRUE(ReadBytes(JobFile()) == saved) << "an older step than the command's start was written";
        theMapObj()->AddStation(new Station("DONE"));
    }
    AutoSaveHold::SetDueSaveRunner(nullptr);
    EXPECT_TRUE(JobFileHolds("DONE")) << "the save did not run at the command's end";
    EXPECT_TRUE(JobFileHolds("BEFORE"));
}

// Every record a job file holds, changed through each setter by a command
// that then stands at a box, in a job too large for a step to copy (its
// step is known by the change count alone): the tick writes nothing of the
// half step and says the save waits; the command's end saves it. The same
// setter run again by a later command with the value the record holds
// changes nothing: that command's box holds no save.
TEST_F(FrameLogicTest, EverySetterOfASavedRecordHoldsTheHourlySaveOfALargeJob) {
    // Records filed in every case, each with its defaults.
    Linear* drawnLine = nullptr;
    Discrete* drawnPoint = nullptr;
    GraphicText* drawnText = nullptr;
    const auto file = [&](MapObj& job) {
        job.AddFieldBook(new LineFieldBook("FB1"));
        auto* a = new Station("A");
        a->SetCoordinates(100.0, 200.0);
        job.AddStation(a);
        auto* b = new Station("B");
        b->SetMarkerText("1", "7", "8");
        job.AddStation(b);
        auto* line = new ObservedLine;
        line->SetFromStation("A");
        line->SetToStation("B");
        line->SetBearing(45.0, kAngleDegrees);
        line->SetDistance(10.0, kMetre);
        line->SetNumber(1);
        line->SetKind(kLineObserved);
        job.AddLine(line);
        auto* traverse = new Traverse("1");
        traverse->SetRoute("A,B,A");
        job.AddTraverse(traverse);
        auto* block = new Block("1");
        block->SetRoute("A,B,A");
        job.AddBlock(block);
        auto* lot = new Lot(1);
        lot->SetRoute("A,B,A");
        job.AddLot(lot);
        job.AddLot(new Lot(2));
        auto* direct = new DirectLine("1");
        direct->SetRoute("A,B");
        job.AddDirectLine(direct);
        job.AddMeanLine(new MeanLine("1", 1));
        auto* connection = new ConnectionLine("1");
        connection->SetRoute("A,B");
        job.AddConnectionLine(connection);
        auto* drawing = new GraphicContainer("SKETCH");
        job.AddGraphicContainer(drawing);
        DrawingBuilder build(*drawing);
        drawnPoint = build.Point(0.0, 0.0);
        drawnLine = build.Line({drawnPoint, build.Point(10.0, 10.0)}, "L1");
        drawnText = build.Text("T", 1.0, 1.0);
        auto* library = new SheetLibrary("LIB1");
        library->AddSheet(new PlanRect);
        job.AddSheetLibrary(library);
    };
    const auto textOf = [&](MapObj&) -> GraphicText& { return *drawnText; };
    const auto lineOf = [&](MapObj&) -> Linear& { return *drawnLine; };
    const auto pointOf = [&](MapObj&) -> Discrete& { return *drawnPoint; };
    const auto sheetOf = [](MapObj& job) -> PlanRect& {
        return *job.FindSheetLibrary("LIB1")->GetSheets().front();
    };
    JobInfo& (*info)() = [] () -> JobInfo& { return *theWorkspace().GetJobInfo(); };
    const struct {
        const char* record;
        const char* setter;
        std::function<void(MapObj&)> set;
        bool again = true;  // run again, it sets the value it set before
    } cases[] = {
        {"field book", "SetKind", [](MapObj& j) { j.FindFieldBook("FB1")->SetKind(kReferenceRecord); }},
        {"field book", "SetFieldAssistant", [](MapObj& j) { j.FindFieldBook("FB1")->SetFieldAssistant("ALI"); }},
        {"field book", "SetSurveyFileNumber", [](MapObj& j) { j.FindFieldBook("FB1")->SetSurveyFileNumber("PU 12"); }},
        {"station", "SetStatus", [](MapObj& j) { j.FindStation("A")->SetStatus(kStationFixed); }},
        {"station", "SetMarkerType", [](MapObj& j) { j.FindStation("A")->SetMarkerType(3); }},
        {"station", "ChangeMarkerText", [](MapObj& j) { j.FindStation("B")->ChangeMarkerText("1", "7", "9"); }},
        {"station", "SetCoordinates", [](MapObj& j) { j.FindStation("A")->SetCoordinates(101.0, 200.0); }},
        {"line", "SetRemark", [](MapObj& j) { j.FindLine("A", "B")->SetRemark("PAGAR"); }},
        {"line", "SetPage", [](MapObj& j) { j.FindLine("A", "B")->SetPage(12); }},
        {"line", "SetFieldBook", [](MapObj& j) { j.FindLine("A", "B")->SetFieldBook(j.FindFieldBook("FB1")); }},
        {"traverse", "SetOnLineSearchDone", [](MapObj& j) { j.FindTraverse("1")->SetOnLineSearchDone(1); }},
        {"traverse", "SetRoute", [](MapObj& j) { j.FindTraverse("1")->SetRoute("B,A,B"); }},
        {"mean line", "SetAdopted", [](MapObj& j) { j.FindMeanLine("1", 1)->SetAdopted(1); }},
        {"mean line", "SetBearing", [](MapObj& j) { j.FindMeanLine("1", 1)->SetBearing(12.3456); }},
        {"mean line", "SetDistance", [](MapObj& j) { j.FindMeanLine("1", 1)->SetDistance(-0.0); }},
        {"mean line", "SetRoutes", [](MapObj& j) { j.FindMeanLine("1", 1)->SetRoutes("A,B", "B,A"); }},
        {"mean line", "SetSpareByte", [](MapObj& j) { j.FindMeanLine("1", 1)->SetSpareByte(5); }},
        {"connection line", "SetLineType", [](MapObj& j) { j.FindConnectionLine("1")->SetLineType(kBoundaryLineType); }},
        {"connection line", "SetFromStation", [](MapObj& j) { j.FindConnectionLine("1")->SetFromStation("B"); }},
        {"connection line", "SetToStation", [](MapObj& j) { j.FindConnectionLine("1")->SetToStation("A"); }},
        {"connection line", "SetNote", [](MapObj& j) { j.FindConnectionLine("1")->SetNote("PA 123"); }},
        {"block", "SetLotText", [](MapObj& j) { j.FindBlock("1")->SetLotText("1,2"); }},
        {"block", "SetMeanLineCount", [](MapObj& j) { j.FindBlock("1")->SetMeanLineCount(2); }},
        {"block", "SetControlLot", [](MapObj& j) { j.FindBlock("1")->SetControlLot(0); }},
        {"block", "SetMeanLineOnly", [](MapObj& j) { j.FindBlock("1")->SetMeanLineOnly(1); }},
        {"direct line", "SetReferenceName", [](MapObj& j) { j.FindDirectLine("1")->SetReferenceName("R1"); }},
        {"lot", "SetPaText", [](MapObj& j) { j.FindLot(1)->SetPaText("PA 9"); }},
        {"lot", "SetArea", [](MapObj& j) { j.FindLot(1)->SetArea(123.5); }},
        {"lot", "SetSpecialLot", [](MapObj& j) { ASSERT_EQ(j.FindLot(1)->SetSpecialLot("-2"), 1); }},
        {"particulars", "NextBlockNumber", [info](MapObj&) { info().NextBlockNumber(); }, false},
        {"particulars", "NextTraverseNumber", [info](MapObj&) { info().NextTraverseNumber(); }, false},
        {"particulars", "NextDirectLineNumber", [info](MapObj&) { info().NextDirectLineNumber(); }, false},
        {"particulars", "NextConnectionNumber", [info](MapObj&) { info().NextConnectionNumber(); }, false},
        {"particulars", "NextCoordConnectionNumber", [info](MapObj&) { info().NextCoordConnectionNumber(); }, false},
        {"particulars", "NextGraphicNumber", [info](MapObj&) { info().NextGraphicNumber(); }, false},
        {"particulars", "NextLineNumber", [info](MapObj&) { info().NextLineNumber(); }, false},
        {"particulars", "StoreDefinitionNumber", [info](MapObj&) { info().StoreDefinitionNumber(kKindTraverse, 40); }},
        {"particulars", "a volume's SetEndPage", [info](MapObj&) { info().GetCalVol(1).SetEndPage(77); }},
        {"particulars", "a date's day", [info](MapObj&) { info().GetCheckedDate().m_day = 3; }},
        {"particulars", "SetSection", [info](MapObj&) { info().SetSection("007"); }},
        {"job settings", "SetJobRulesVersion", [](MapObj&) { theWorkspace().SetJobRulesVersion(29); }},
        {"job settings", "SetSignaturePositionText", [](MapObj&) { theWorkspace().SetSignaturePositionText("0.25"); }},
        {"job settings", "SetSetOutTolerance", [](MapObj&) { theWorkspace().SetSetOutTolerance(2.5); }},
        {"job settings", "SetSpareValue", [](MapObj&) { theWorkspace().SetSpareValue(1, 9); }},
        {"job settings", "SetConnectionPlanNumbers", [](MapObj& j) { j.SetConnectionPlanNumbers("PA 1"); }},
        {"drawing line", "SetName", [lineOf](MapObj& j) { lineOf(j).SetName("FENCE"); }},
        {"drawing line", "SetLineClass", [lineOf](MapObj& j) { lineOf(j).SetLineClass(4); }},
        {"drawing line", "SetFlag", [lineOf](MapObj& j) { lineOf(j).SetFlag(1); }},
        {"drawing line", "SetObservedLineId", [lineOf](MapObj& j) { lineOf(j).SetObservedLineId(17); }},
        {"drawing line", "SetAuxCode", [lineOf](MapObj& j) { lineOf(j).SetAuxCode(2); }},
        {"drawing line", "SetColor", [lineOf](MapObj& j) { lineOf(j).SetColor(5); }},
        {"drawing line", "SetWidth", [lineOf](MapObj& j) { lineOf(j).SetWidth(7); }},
        {"drawing point", "SetAnchorCode", [pointOf](MapObj& j) { pointOf(j).SetAnchorCode(kAnchorNone + 1); }},
        {"drawing point", "SetTypeCode", [pointOf](MapObj& j) { pointOf(j).SetTypeCode(9); }},
        {"drawing", "SetScale", [](MapObj& j) { j.FindGraphicContainer("SKETCH")->SetScale(500); }},
        {"drawing", "SetLabelled", [](MapObj& j) { j.FindGraphicContainer("SKETCH")->SetLabelled(1); }},
        {"drawing", "SetSkipInVarloFile", [](MapObj& j) { j.FindGraphicContainer("SKETCH")->SetSkipInVarloFile(1); }},
        {"drawing text", "SetAlignment", [textOf](MapObj& j) { textOf(j).SetAlignment(textOf(j).GetAlignment() == 7 ? 6 : 7); }, false},
        {"drawing text", "SetJustification", [textOf](MapObj& j) { textOf(j).SetJustification(kJustifyRight); }},
        {"drawing text", "SetFont", [textOf](MapObj& j) { textOf(j).SetFont(static_cast<uint16_t>(textOf(j).GetFont() + 1)); }, false},
        {"drawing text", "SetColour", [textOf](MapObj& j) { textOf(j).SetColour(9); }},
        {"drawing text", "SetRole", [textOf](MapObj& j) { textOf(j).SetRole(static_cast<uint8_t>(textOf(j).GetRole() + 1)); }, false},
        {"drawing text", "SetLineNumber", [textOf](MapObj& j) { textOf(j).SetLineNumber(31); }},
        {"drawing text", "SetVisible", [textOf](MapObj& j) { textOf(j).SetVisible(0); }},
        {"drawing text", "SetFontFlags", [textOf](MapObj& j) { textOf(j).SetFontFlags(0, 1, 1, 0); }},
        {"drawing text", "SetAttachedLocation", [textOf](MapObj& j) { textOf(j).SetAttachedLocation(std::make_unique<Location>(3.0, 4.0)); }, false},
        {"plan sheet", "SetName", [sheetOf](MapObj& j) { sheetOf(j).SetName("PA 5"); }},
        {"plan sheet", "SetLotList", [sheetOf](MapObj& j) { sheetOf(j).SetLotList("1,2"); }},
        {"plan sheet", "SetScale", [sheetOf](MapObj& j) { sheetOf(j).SetScale(750); }},
        {"plan sheet", "Set", [sheetOf](MapObj& j) { sheetOf(j).Set(1.0, 2.0, 3.0, 4.0); }},
    };
    AutoSaveHold::SetDueSaveRunner([this] { m_logic.OnTimerTick(); });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " " + c.setter);
        OpenJobAfresh();
        file(*theMapObj());
        ASSERT_EQ(m_ws.SaveJob(), 1);
        m_ws.SetJobFileSize(WholeStep::kCopiedJobFile + 1);
        WholeStep::Mark();  // the end of the command that filed them
        int stored = 0;
        for (const bool again : {false, true}) {
            if (again && !c.again) break;
            SCOPED_TRACE(again ? "the same value again" : "a new value");
            // A change stored before the command, not yet saved: the job
            // differs from its file, so only the count can tell the tick
            // that the command has changed nothing.
            theMapObj()->AddStation(new Station(Format("BEFORE%d", ++stored)));
            const std::string onDisk = ReadBytes(JobFile());
            m_frame.SetStatusText(0, "");
            {
                const AutoSaveHold command;
                WholeStep::Mark();
                const std::string start = JobBytesAsSaved(*theMapObj());
                c.set(*theMapObj());
                const std::string now = JobBytesAsSaved(*theMapObj());
                ASSERT_EQ(now == start, again) << "the setter did not change what the job file holds";
                m_messages.m_whileStanding = [this](const RecordedMessage&) { m_logic.OnTimerTick(true); };
                Messages().AskYesNo("Go on ?", "Ask");
                m_messages.m_whileStanding = nullptr;
                if (again) {
                    EXPECT_EQ(m_frame.m_panes[0], "File Saved !") << "a command that changed nothing held the save";
                    EXPECT_TRUE(ReadBytes(JobFile()) == now);
                } else {
                    EXPECT_EQ(m_frame.m_panes[0], FrameLogic::kAutoSaveWaitsText);
                    EXPECT_TRUE(ReadBytes(JobFile()) == onDisk) << "the tick wrote the half step";
                }
            }
            EXPECT_FALSE(AutoSaveHold::Due());
            EXPECT_TRUE(ReadBytes(JobFile()) == JobBytesAsSaved(*theMapObj()))
                << "the command's end did not save it";
        }
    }
    AutoSaveHold::SetDueSaveRunner(nullptr);
}

// A tick that falls inside a command anywhere but at a wait between whole
// steps (a box or question it raises half way, a dialog of its own, a
// command started from a form, a box over a form) writes nothing: the job
// file stays as before the command, and the command's end saves it whole.
TEST_F(FrameLogicTest, ATickInsideACommandButBetweenItsStepsSavesOnlyAtItsEnd) {
    enum class Tick { AtABox, InADialog, AtABoxOverAForm, InACommandFromAForm, InAForm };
    const struct {
        const char* name;
        Tick where;
        bool savesAtOnce;
    } cases[] = {
        {"a box raised half way", Tick::AtABox, false},
        {"a dialog of the command's own", Tick::InADialog, false},
        {"a box over a form", Tick::AtABoxOverAForm, false},
        {"a command started from a form", Tick::InACommandFromAForm, false},
        {"a form waiting for its next record", Tick::InAForm, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenJobAfresh();
        ASSERT_EQ(m_ws.SaveJob(), 1);
        const std::string before = ReadBytes(JobFile());
        AutoSaveHold::SetDueSaveRunner([this] { m_logic.OnTimerTick(); });
        m_frame.SetStatusText(0, "");
        const auto tick = [this] { m_logic.OnTimerTick(true); };
        m_messages.m_whileStanding = [&](const RecordedMessage&) { tick(); };
        {
            const AutoSaveHold command;
            theMapObj()->AddStation(new Station("HALF"));
            switch (c.where) {
                case Tick::AtABox: Messages().AskYesNo("Go on ?", "Ask"); break;
                case Tick::InADialog: tick(); break;
                case Tick::AtABoxOverAForm: {
                    const WaitBetweenSteps form;
                    Messages().MessageBox("Station Not Found !", "Warning", MsgButtons::Ok,
                                          MsgIcon::Warning);
                    break;
                }
                case Tick::InACommandFromAForm: {
                    const WaitBetweenSteps form;
                    const AutoSaveHold started;
                    tick();
                    break;
                }
                case Tick::InAForm: {
                    const WaitBetweenSteps form;
                    tick();
                    break;
                }
            }
            if (c.savesAtOnce) {
                EXPECT_EQ(m_frame.m_panes[0], "File Saved !");
                EXPECT_TRUE(JobFileHolds("HALF"));
            } else {
                EXPECT_EQ(m_frame.m_panes[0], FrameLogic::kAutoSaveWaitsText);
                EXPECT_TRUE(AutoSaveHold::Due());
                EXPECT_TRUE(ReadBytes(JobFile()) == before) << "the save wrote half the command";
            }
            theMapObj()->AddStation(new Station("DONE"));
        }
        m_messages.m_whileStanding = nullptr;
        AutoSaveHold::SetDueSaveRunner(nullptr);
        EXPECT_FALSE(AutoSaveHold::Due());
        EXPECT_EQ(JobFileHolds("DONE"), !c.savesAtOnce) << "the tick held back did not save at the end";
    }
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
