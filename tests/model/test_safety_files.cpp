// The safety files beside a job file, and opening and closing a job.
#include <chrono>

#include "platform/FileSystem.h"
#include "model/SafetyFiles.h"
#include "support/FailWritesTo.h"
#include "test_jobfile_fixture.h"

namespace {

const char* const kUnclean =
    "Program didn't exit properly previously. Do you want to restore the data from the "
    "temporary file?";
const char* const kShrunk =
    "The System Found the saving file is smaller then the previous saved file !\nThe system "
    "will auto backup the previous saved file as a rescue file !";

std::string Bytes(size_t size, char fill) { return std::string(size, fill); }

// Sets the file's modification time `seconds` back from now.
void Age(const std::filesystem::path& path, int seconds) {
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(seconds));
}

TEST_F(JobFileTest, RescueCheckAtOpen) {
    struct Case {
        const char* name;
        size_t jobSize, tempSize;  // 0: no such file
        std::vector<int> answers;
        int16_t result;
        uint32_t recorded;
        std::vector<std::string> texts;
        char jobAfter;  // fill of the job file afterwards
        bool rescue, before;
        bool tempOlder = false;  // the working copy written before the job file
    };
    const std::string before = Job(".b4r").string();
    const std::vector<Case> cases = {
        {"no working copy", 700, 0, {}, 1, 700, {}, 'j', false, false},
        {"no job file", 0, 900, {}, 1, 0, {}, 0, false, false},
        {"same size", 700, 700, {}, 1, 700, {}, 'j', false, false},
        {"restore", 700, 900, {kYes}, 1, 900,
         {kUnclean, "A backup file " + before + " is created. Please confirm to start the restore process !"},
         't', false, true},
        // The copy of the job file is made only for a restore.
        {"declined", 700, 900, {kNo}, 1, 700, {kUnclean}, 'j', true, false},
        // A save cut off after its job file, before its working copy: the
        // working copy holds older work and is not offered.
        {"older working copy", 700, 900, {}, 1, 700, {}, 'j', false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* s : {".vlx", ".tmp", ".b4r"}) std::filesystem::remove(Job(s));
        std::filesystem::remove(m_folder / "rescue_ABC.vlx");
        if (c.jobSize) Write(Job(".vlx"), Bytes(c.jobSize, 'j'));
        if (c.tempSize) Write(Job(".tmp"), Bytes(c.tempSize, 't'));
        if (c.jobSize && c.tempSize) Age(c.tempOlder ? Job(".tmp") : Job(".vlx"), 60);
        m_messages.m_calls.clear();
        m_messages.m_answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(m_ws.CheckRescueAtOpen(), c.result);
        EXPECT_EQ(m_ws.GetJobFileSize(), c.recorded);
        EXPECT_EQ(m_messages.Texts(), c.texts);
        if (c.jobAfter) {
            EXPECT_EQ(Read(Job(".vlx")), Bytes(c.jobAfter == 'j' ? c.jobSize : c.tempSize, c.jobAfter));
        }
        EXPECT_EQ(Exists(m_folder / "rescue_ABC.vlx"), c.rescue);
        if (c.rescue) {
            EXPECT_EQ(Read(m_folder / "rescue_ABC.vlx"), Bytes(c.tempSize, 't'));
        }
        EXPECT_EQ(Exists(Job(".b4r")), c.before);
        if (c.before) {
            EXPECT_EQ(Read(Job(".b4r")), Bytes(c.jobSize, 'j'));
        }
    }
}

// The copy kept before a restore never replaces one kept before it; when
// it cannot be made at all the job file stays as it is and the user
// chooses which of the two files the job is read from.
TEST_F(JobFileTest, TheCopyBeforeARestoreTakesANameOfItsOwn) {
    const std::string withB4r = "A backup file " + (m_folder / "ABC-2.b4r").string() +
                                " is created. Please confirm to start the restore process !";
    Write(Job(".vlx"), Bytes(700, 'j'));
    Write(Job(".tmp"), Bytes(900, 't'));
    Age(Job(".vlx"), 60);
    Write(Job(".b4r"), "kept by an earlier restore");
    m_messages.m_answers = {kYes};
    EXPECT_EQ(m_ws.CheckRescueAtOpen(), 1);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{kUnclean, withB4r}));
    EXPECT_EQ(Read(Job(".b4r")), "kept by an earlier restore");
    EXPECT_EQ(Read(m_folder / "ABC-2.b4r"), Bytes(700, 'j'));
    EXPECT_EQ(Read(Job(".vlx")), Bytes(900, 't'));

    // Something that is no file under the first names is passed by too.
    std::filesystem::remove(m_folder / "ABC-2.b4r");
    std::filesystem::remove(Job(".b4r"));
    std::filesystem::create_directory(Job(".b4r"));
    Write(Job(".vlx"), Bytes(700, 'j'));
    Age(Job(".vlx"), 60);
    m_messages.m_calls.clear();
    m_messages.m_answers = {kYes};
    EXPECT_EQ(m_ws.CheckRescueAtOpen(), 1);
    EXPECT_EQ(Read(m_folder / "ABC-2.b4r"), Bytes(700, 'j'));
    EXPECT_EQ(Read(Job(".vlx")), Bytes(900, 't'));
}

TEST_F(JobFileTest, NoRestoreWithoutItsBackupAndTheJobStillOpens) {
    for (const bool fromCopy : {false, true}) {
        SCOPED_TRACE(fromCopy ? "from the working copy" : "as it is");
        for (const char* s : {".vlx", ".tmp", ".b4r"}) std::filesystem::remove(Job(s));
        Write(Job(".vlx"), Bytes(700, 'j'));
        Write(Job(".tmp"), Bytes(900, 't'));
        Age(Job(".vlx"), 60);
        FailWritesTo fullDisk(".b4r");
        ScopedFileOps ops(&fullDisk);
        m_messages.m_calls.clear();
        m_messages.m_answers = {kYes, fromCopy ? kYes : kNo};
        std::filesystem::path from;
        EXPECT_EQ(CheckWorkingCopyAtOpen(m_ws, &from),
                  fromCopy ? RestoreOutcome::kFromCopy : RestoreOutcome::kLeftAsIs);
        EXPECT_EQ(from, fromCopy ? Job(".tmp") : std::filesystem::path());
        ASSERT_EQ(m_messages.m_calls.size(), 2u);
        const RecordedMessage& asked = m_messages.m_calls[1];
        EXPECT_EQ(asked.text.rfind("The rescue copy " + Job(".b4r").string() +
                                       " could not be written : No space left on device !\nThe job "
                                       "file " + Job(".vlx").string() + " has not been changed.",
                                   0),
                  0u)
            << asked.text;
        EXPECT_TRUE(asked.defaultNo);
        EXPECT_FALSE(Exists(Job(".b4r")));
        EXPECT_EQ(Read(Job(".vlx")), Bytes(700, 'j'));
        EXPECT_EQ(Read(Job(".tmp")), Bytes(900, 't'));
        EXPECT_EQ(m_ws.GetJobFileSize(), fromCopy ? 900u : 700u);
        // Left for the next open: neither replaced nor removed meanwhile.
        m_ws.MakeTempCopy();
        m_ws.DeleteWorkFiles();
        EXPECT_EQ(Read(Job(".tmp")), Bytes(900, 't'));
        m_ws.SetWorkingCopyLeft(false);
    }
}

TEST_F(JobFileTest, DeclinedRestoreCopiesTheJobFileOverTheWorkingCopy) {
    FillEveryClass();
    const std::string job = SavedBytes();
    delete theMapObj();
    SetMapObj(nullptr);
    m_ws.SetJobInfo(nullptr);
    Write(Job(".vlx"), job);
    Write(Job(".tmp"), job + "newer work");
    Age(Job(".vlx"), 60);
    m_messages.m_answers = {kNo};
    ASSERT_EQ(m_ws.OpenJob(), 1);
    EXPECT_EQ(m_ws.GetJobFileSize(), job.size());
    EXPECT_EQ(Read(Job(".tmp")), job);
    EXPECT_EQ(Read(m_folder / "rescue_ABC.vlx"), job + "newer work");
    // Closing unchanged keeps that rescue copy.
    ASSERT_EQ(m_ws.CloseJob(), 1);
    EXPECT_EQ(Read(m_folder / "rescue_ABC.vlx"), job + "newer work");
    EXPECT_FALSE(Exists(Job(".tmp")));
}

TEST_F(JobFileTest, ShrunkSaveKeepsTheStateBeforeAsRescue) {
    // The same rescue rule at the close and after every save. A save also
    // leaves the working copy equal to the job file; the recorded size
    // follows a file that grew, or one whose earlier state went to the
    // rescue copy.
    struct Case {
        uint32_t recorded;
        size_t size;
        bool rescue;
        std::vector<std::string> texts;
        uint32_t recordedAfterSave;
    };
    const Case cases[] = {
        {10000, 5999, true, {}, 5999}, {10000, 6000, false, {}, 10000},
        {1500, 900, true, {kShrunk}, 900}, {1000, 900, false, {}, 1000},
        {900, 1500, false, {}, 1500},
    };
    for (const bool atClose : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(atClose ? "close " : "save ") + std::to_string(c.size));
            std::filesystem::remove(m_folder / "rescue_ABC.vlx");
            Write(Job(".vlx"), Bytes(c.size, 'j'));
            Write(Job(".tmp"), Bytes(c.recorded, 't'));
            m_ws.SetJobFileSize(c.recorded);
            m_messages.m_calls.clear();
            EXPECT_EQ(atClose ? m_ws.CheckSavedSize() : m_ws.RefreshTempCopy(), 1);
            EXPECT_EQ(m_messages.Texts(), c.texts);
            EXPECT_EQ(Exists(m_folder / "rescue_ABC.vlx"), c.rescue);
            if (c.rescue) {
                EXPECT_EQ(Read(m_folder / "rescue_ABC.vlx"), Bytes(c.recorded, 't'));
            }
            if (!atClose) {
                EXPECT_EQ(Read(Job(".tmp")), Bytes(c.size, 'j'));
                EXPECT_EQ(m_ws.GetJobFileSize(), c.recordedAfterSave);
            }
        }
    }

    // A rescue copy kept before stays: the next one takes the next name.
    Write(m_folder / "rescue_ABC.vlx", "kept before");
    Write(Job(".tmp"), Bytes(20000, 't'));
    Write(Job(".vlx"), Bytes(100, 'j'));
    m_ws.SetJobFileSize(20000);
    m_ws.RefreshTempCopy();
    EXPECT_EQ(Read(m_folder / "rescue_ABC.vlx"), "kept before");
    EXPECT_EQ(Read(m_folder / "rescue_ABC-2.vlx"), Bytes(20000, 't'));
    std::filesystem::remove(m_folder / "rescue_ABC-2.vlx");

    // A rescue copy that cannot be made after a save keeps the working copy
    // as it was: it is the only copy of that state.
    Write(Job(".tmp"), Bytes(20000, 't'));
    Write(Job(".vlx"), Bytes(100, 'j'));
    m_ws.SetJobFileSize(20000);
    {
        FailWritesTo fullDisk("rescue_");
        ScopedFileOps ops(&fullDisk);
        m_ws.RefreshTempCopy();
    }
    EXPECT_EQ(Read(Job(".tmp")), Bytes(20000, 't'));
    EXPECT_FALSE(Exists(m_folder / "rescue_ABC-2.vlx"));
}

TEST_F(JobFileTest, ShrinkingSaveWithoutAWorkingCopyKeepsTheFileOnDiskAsRescue) {
    // The working copy went with an earlier close (or by hand): the job
    // file on disk is the state before, and the rescue copy comes from it,
    // at a save as at the close.
    for (const bool atClose : {false, true}) {
        SCOPED_TRACE(atClose ? "close" : "save");
        for (const char* suffix : {".vlx", ".tmp"}) std::filesystem::remove(Job(suffix));
        std::filesystem::remove(m_folder / "rescue_ABC.vlx");
        delete theMapObj();
        SetMapObj(new MapObj());
        m_ws.SetJobOpenFlag(1);
        m_ws.SetJobFileSize(0);
        Write(Job(".vlx"), Bytes(20000, 'j'));
        // The job's own state before, as read at its open.
        m_ws.NoteJobFileOnDisk(Job(".vlx"), JobBytesHash(Bytes(20000, 'j')));
        m_messages.m_calls.clear();
        if (atClose) {
            ASSERT_EQ(m_ws.CloseJob(), 1);
        } else {
            // What a save does.
            ASSERT_EQ(theMapObj()->SaveJobFile(), 1);
            m_ws.RefreshTempCopy();
            EXPECT_EQ(Read(Job(".tmp")), Read(Job(".vlx")));
        }
        EXPECT_TRUE(m_messages.m_calls.empty());
        EXPECT_LT(Read(Job(".vlx")).size(), 1000u);
        EXPECT_EQ(Read(m_folder / "rescue_ABC.vlx"), Bytes(20000, 'j'));
    }

    // When that copy cannot be made either, the save writes nothing.
    for (const char* suffix : {".vlx", ".tmp"}) std::filesystem::remove(Job(suffix));
    std::filesystem::remove(m_folder / "rescue_ABC.vlx");
    delete theMapObj();
    SetMapObj(new MapObj());
    m_ws.SetJobOpenFlag(1);
    Write(Job(".vlx"), Bytes(20000, 'j'));
    std::filesystem::create_directory(Job(".tmp"));
    m_messages.m_calls.clear();
    EXPECT_EQ(theMapObj()->SaveJobFile(), 0);
    EXPECT_EQ(Read(Job(".vlx")), Bytes(20000, 'j'));
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text.rfind("The copy " + Job(".tmp").string() +
                                                   " of the job file before this save could not be written : ",
                                               0),
              0u);
    std::filesystem::remove(Job(".tmp"));
}

TEST_F(JobFileTest, FailedRescueCopyAtCloseKeepsTheWorkingCopy) {
    FillEveryClass();
    m_ws.SetJobOpenFlag(1);
    m_ws.SetJobFileSize(20000);
    Write(Job(".tmp"), Bytes(20000, 't'));
    FailWritesTo fullDisk("rescue_");
    ScopedFileOps ops(&fullDisk);
    EXPECT_EQ(m_ws.CloseJob(), 1);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "The rescue copy " + (m_folder / "rescue_ABC.vlx").string() +
                                              " could not be written : No space left on device !");
    EXPECT_EQ(Read(Job(".tmp")), Bytes(20000, 't'));
    EXPECT_EQ(theMapObj(), nullptr);
}

TEST_F(JobFileTest, NewJobOpensEmptyAndClosesIntoAFile) {
    ASSERT_EQ(m_ws.OpenJob(), 1);
    EXPECT_EQ(m_ws.GetJobOpenFlag(), 1);
    ASSERT_NE(theMapObj(), nullptr);
    EXPECT_TRUE(theMapObj()->GetStations().empty());
    EXPECT_EQ(m_ws.GetJobRulesVersion(), kJobFileVersion);
    EXPECT_TRUE(m_messages.m_calls.empty());
    m_ws.EnsureJobInfo();
    m_ws.SetJobInfo(std::make_unique<JobInfo>());
    Write(Job(".trs"), "x");
    ASSERT_EQ(m_ws.CloseJob(), 1);
    EXPECT_EQ(theMapObj(), nullptr);
    EXPECT_EQ(m_ws.GetJobInfo(), nullptr);
    EXPECT_EQ(m_ws.GetJobOpenFlag(), 0);
    EXPECT_EQ(Read(Job(".vlx")).substr(0, 1), std::string(1, static_cast<char>(kJobFileVersion)));
    EXPECT_FALSE(Exists(Job(".tmp")));
    EXPECT_FALSE(Exists(Job(".trs")));
}

TEST_F(JobFileTest, UnreadableJobFileIsNotOpenedAsNew) {
    std::filesystem::create_directory(Job(".vlx"));
    Write(Job(".tmp"), "work");
    EXPECT_EQ(m_ws.OpenJob(), 0);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"The job file " + Job(".vlx").string() +
                                                           " cannot be read : Is a directory !"});
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_EQ(theMapObj(), nullptr);
    EXPECT_EQ(Read(Job(".tmp")), "work");
}

TEST_F(JobFileTest, FailedSaveAtCloseKeepsTheJobOpen) {
    MapObj& store = FillEveryClass();
    m_ws.SetJobOpenFlag(1);
    std::filesystem::create_directory(Job(".vlx"));  // no file can replace it
    EXPECT_EQ(m_ws.CloseJob(), 0);
    EXPECT_EQ(theMapObj(), &store);
    EXPECT_NE(m_ws.GetJobInfo(), nullptr);
    EXPECT_EQ(m_ws.GetJobOpenFlag(), 1);
    EXPECT_EQ(store.GetStations().size(), 3u);
}

TEST_F(JobFileTest, OldVersionCopyIsV20ThenOver200) {
    OldJobFile file(23);
    Archive& ar = file.Rest();
    for (int i = 0; i < 12; ++i) (i == 1 || i == 2 || i == 5) ? ar.WriteLong(0) : ar.WriteCount(0);
    ar.WriteString("");
    const std::string bytes = file.Bytes();
    const std::string text =
        "A Copy Of ABC.vlx Has Been Backed up And Renamed To ABC.%s !\nIf You Want To Work With "
        "Version < 2.02 Again, Please Rename This File To ABC.vlx !";
    for (const char* suffix : {"v20", "200", "200"}) {
        SCOPED_TRACE(suffix);
        Write(Job(".vlx"), bytes);
        m_messages.m_calls.clear();
        ASSERT_EQ(m_ws.OpenJob(), 1);
        std::string expected = text;
        expected.replace(expected.find("%s"), 2, suffix);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{expected});
        EXPECT_EQ(Read(Job(std::string(".") + suffix)), bytes);
        delete theMapObj();
        SetMapObj(nullptr);
        m_ws.SetJobInfo(nullptr);
        // The ".v20" is never written over.
        Write(Job(".v20"), "first");
    }
    EXPECT_EQ(Read(Job(".v20")), "first");
}

TEST_F(JobFileTest, RescueNameGoesOnUnderThePlainName) {
    FillEveryClass();
    const std::string job = SavedBytes();
    delete theMapObj();
    SetMapObj(nullptr);
    m_ws.SetJobInfo(nullptr);

    UseJob("rescue_abc");
    Write(Job(".vlx"), job);
    ASSERT_EQ(m_ws.OpenJob(), 1);
    EXPECT_EQ(m_ws.GetJobName(), "_ABC");
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Restoring a rescue file !\nThe system will rename the file to _ABC.vlx"});
    EXPECT_EQ(Read(m_folder / "_ABC.vlx"), job);
    EXPECT_FALSE(Exists(m_folder / "rescue_abc.vlx"));
    EXPECT_TRUE(Exists(m_folder / "_ABC.tmp"));
    delete theMapObj();
    SetMapObj(nullptr);
    m_ws.SetJobInfo(nullptr);

    // A job of the new name is not overwritten.
    UseJob("Rescue_abc");
    Write(Job(".vlx"), job);
    Write(m_folder / "_ABC.vlx", "other job");
    m_messages.m_calls.clear();
    ASSERT_EQ(m_ws.OpenJob(), 1);
    EXPECT_EQ(m_ws.GetJobName(), "Rescue_abc");
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"A job named _ABC already exists !\nThe rescue file is opened under its own name."});
    EXPECT_EQ(Read(m_folder / "_ABC.vlx"), "other job");
    EXPECT_TRUE(Exists(m_folder / "Rescue_abc.vlx"));
}

TEST_F(JobFileTest, UnsafeJobNameIsRefused) {
    m_ws.SetJobName("..");
    EXPECT_EQ(m_ws.OpenJob(), 0);
    EXPECT_EQ(theMapObj(), nullptr);
    EXPECT_EQ(m_ws.JobFilePath("rescue_", ".vlx"), std::filesystem::path());
}

}  // namespace

// ---- A save cut off while it wrote over the job file in place -------------------

namespace {

const char* const kNewCopy = ".ABC.vlx.tmp-abcd1234";
const char* const kOldCopy = ".ABC.vlx.old-abcd1234";

}  // namespace

// The copies a cut-off write in place of an earlier version left beside
// the job file (no record): its new bytes were whole before it touched the
// job file, so a job file that the write left part new, part old is given
// the job as saved without a question; a job file that holds one copy
// whole, or later work of its own, keeps it; the copies go then and only
// then. A copy of the old bytes alone (a write
// that could not put them back) is offered.
TEST_F(JobFileTest, ACutOffSaveOverTheJobFileIsSettledOnTheNewestWholeCopy) {
    const std::string before = Bytes(900, 'o'), saved = Bytes(1200, 'n');
    const std::string half = Bytes(600, 'n') + Bytes(300, 'o') + Bytes(300, 'x');
    struct Case {
        const char* name;
        std::string job;  // the job file as the cut left it
        bool newCopy;     // the new bytes beside it too
        std::vector<int> answers;
        std::string question;  // the start of the one message; empty: none
        std::string after;
    };
    const std::string cutOff = "A save of the job was cut off while it wrote over the job file " +
                               Job(".vlx").string() + ". The job file has been given the job as "
                               "saved then.";
    const std::string alone = "A save of the job could not finish and kept the job as before that "
                              "save in " + (m_folder / kOldCopy).string();
    const std::vector<Case> cases = {
        {"written, only the clean-up cut off", saved, true, {}, "", saved},
        {"half written", half, true, {}, cutOff, saved},
        {"not begun", before, true, {}, "", before},
        // Cut off before its record, the save never wrote over the file,
        // which was saved since by another of its names: that work stays.
        {"saved since, whole", Bytes(950, 'w'), true, {}, "", Bytes(950, 'w')},
        {"saved since, beginning as the cut save did", Bytes(600, 'n') + Bytes(500, 'w'), true, {},
         "", Bytes(600, 'n') + Bytes(500, 'w')},
        {"saved since, longer than either copy", Bytes(1300, 'w'), true, {}, "", Bytes(1300, 'w')},
        {"cut short after the new bytes began", Bytes(400, 'n'), true, {}, cutOff, saved},
        {"old copy alone, put back", half, false, {kYes}, alone, before},
        {"old copy alone, declined", half, false, {kNo}, alone, half},
        {"old copy alone, equal to the job file", before, false, {}, "", before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(Job(".vlx"), c.job);
        // A second name: the file is written over in place, as the save did.
        std::filesystem::remove(m_folder / "other.vlx");
        std::filesystem::create_hard_link(Job(".vlx"), m_folder / "other.vlx");
        Write(m_folder / kOldCopy, before);
        if (c.newCopy) Write(m_folder / kNewCopy, saved);
        m_messages.m_calls.clear();
        m_messages.m_answers.assign(c.answers.begin(), c.answers.end());
        const RestoreOutcome outcome = SettleCutOffSaves(m_ws);
        const std::vector<std::string> texts = m_messages.Texts();
        if (c.question.empty()) {
            EXPECT_TRUE(texts.empty()) << texts[0];
        } else {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].rfind(c.question, 0), 0u) << texts[0];
        }
        EXPECT_EQ(Read(Job(".vlx")), c.after);
        EXPECT_EQ(Read(m_folder / "other.vlx"), c.after);
        EXPECT_EQ(outcome, c.after != c.job ? RestoreOutcome::kRestored : RestoreOutcome::kNotOffered);
        EXPECT_FALSE(Exists(m_folder / kOldCopy));
        EXPECT_FALSE(Exists(m_folder / kNewCopy));
        // Nothing else is left beside the job.
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
}

// The copy cannot be put in place: the open is refused with both
// copies named, and nothing is removed.
TEST_F(JobFileTest, ACutOffSaveThatCannotBeSettledKeepsEveryCopy) {
    const std::string half = Bytes(500, 'n') + Bytes(400, 'o');
    Write(Job(".vlx"), half);
    Write(m_folder / kOldCopy, Bytes(900, 'o'));
    Write(m_folder / kNewCopy, Bytes(1000, 'n'));
    FailWritesTo fullDisk(".ABC.vlx.tmp-");
    {
        ScopedFileOps ops(&fullDisk);
        EXPECT_EQ(m_ws.OpenJob(), 0);
    }
    const std::vector<std::string> texts = m_messages.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "The job file " + Job(".vlx").string() +
                            " could not be replaced : No space left on device !\nThe job has not "
                            "been opened; the job as saved is kept in " +
                            (m_folder / kNewCopy).string() + " and the job as before that save is kept in " +
                            (m_folder / kOldCopy).string() + ".");
    EXPECT_EQ(theMapObj(), nullptr);
    EXPECT_EQ(Read(Job(".vlx")), half);
    EXPECT_EQ(Read(m_folder / kOldCopy), Bytes(900, 'o'));
    EXPECT_EQ(Read(m_folder / kNewCopy), Bytes(1000, 'n'));
}
