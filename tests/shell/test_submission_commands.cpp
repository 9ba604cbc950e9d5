// Generate VARLO Files and Route Definition with the recording fakes: the
// check dialog answered or cancelled, a volume without its end page, a file
// that cannot be opened, and the text editor started only on a written
// route.txt.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entry/DataEntryView.h"
#include "platform/Launcher.h"
#include "shell/SubmissionCommands.h"
#include "varlo/submission_job.h"

namespace fs = std::filesystem;

namespace {

// Runs Generate VARLO Files and Route Definition on a prepared job, with a scripted check dialog
// and a recording launcher. The dialog object registers itself as the program's dialog service,
// keeps the rows it is shown and returns the answer the test has set. The fixture builds the job,
// and the tests then alter a volume, the dialog's answer or the target path before running the
// command. Results are read from the VARLO folder, the messages, the frame's field book mode and
// the launcher's calls.
class ScriptedSubmissionDialogs : public SubmissionDialogs {
public:
    ScriptedSubmissionDialogs() { SetSubmissionDialogs(this); }
    ~ScriptedSubmissionDialogs() override { SetSubmissionDialogs(nullptr); }
    bool RunVarloCheck(const std::vector<std::string>& rows) override {
        m_shown.push_back(rows);
        return m_accept;
    }
    bool m_accept = true;
    std::vector<std::vector<std::string>> m_shown;
};

// Written() collects extensions in this order, so its result can be compared directly with m_all.
const char* const kSix[] = {".job", ".bkl", ".bdy", ".lot", ".ncp", ".tps"};

}  // namespace

class SubmissionCommandsTest : public SubmissionJob {
protected:
    SubmissionCommandsTest() {
        BuildSubmissionJob();
        m_launcher.SetRoleProgram(LaunchRole::TextEditor, "editor");
        SetLauncher(&m_launcher);
        // A value other than 0 shows whether a command resets the mode: it is 0 after a full run
        // and still 7 after a cancel.
        m_frame.SetFieldBookMode(7);
    }
    // Drops the global pointer while the launcher it points at still exists.
    ~SubmissionCommandsTest() override { SetLauncher(nullptr); }

    std::vector<std::string> Written() const {
        std::vector<std::string> written;
        for (const char* extension : kSix)
            if (fs::exists(m_temp.path() / "VARLO" / (std::string("job") + extension)))
                written.push_back(extension);
        return written;
    }
    const std::vector<std::string> m_all{std::begin(kSix), std::end(kSix)};

    ScriptedSubmissionDialogs m_dialogs;
    RecordingLauncher m_launcher;
};

TEST_F(SubmissionCommandsTest, OkWritesTheSixFilesThenTellsSo) {
    // No to the question does not stop the command; all six files are still written.
    m_messages.m_answers = {kNo};  // lot 6's missing line
    OnGenerateVarloFiles();
    ASSERT_EQ(m_dialogs.m_shown.size(), 1u);
    EXPECT_EQ(m_dialogs.m_shown[0].front(), "Survey File Number : PU/100/2026       ");
    EXPECT_EQ(Written(), m_all);
    EXPECT_EQ(m_frame.GetFieldBookMode(), 0);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Line from A to E Not Found !\nContinue ?",
                                                            "6 VARLO Files Generated !"}));
    EXPECT_EQ(m_messages.m_calls.back().caption, "Info");
    EXPECT_EQ(m_messages.BeepCount(), 1);
}

TEST_F(SubmissionCommandsTest, CancelTouchesNoFileButTheBooksStayCompleted) {
    m_dialogs.m_accept = false;
    OnGenerateVarloFiles();
    EXPECT_FALSE(fs::exists(m_temp.path() / "VARLO"));
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(m_frame.GetFieldBookMode(), 7);
    // The field book keeps its assistant after the cancel, so completing the books is not undone.
    EXPECT_EQ(m_store->FindFieldBook("FB2")->GetFieldAssistant(), "AHMAD");
    // Without the program's dialog the command cancels as well.
    SetSubmissionDialogs(nullptr);
    OnGenerateVarloFiles();
    EXPECT_FALSE(fs::exists(m_temp.path() / "VARLO"));
    SetSubmissionDialogs(&m_dialogs);
}

TEST_F(SubmissionCommandsTest, VolumeWithoutEndPageWritesNoFile) {
    SetVolume(1, 8, 1, 0);
    OnGenerateVarloFiles();
    // This case stops before writing, while the same text in the next test is followed by all six
    // files.
    EXPECT_EQ(Written(), std::vector<std::string>{});
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Please Check Cal Vol Entry !"});
    EXPECT_EQ(m_messages.m_calls.back().caption, "Error");
}

TEST_F(SubmissionCommandsTest, NoUsedVolumeWarnsAndGoesOn) {
    SetVolume(0, 0, 0, 0);
    SetVolume(2, 0, 0, 0);
    // The first answer closes the warning about the volumes, the second goes to the question about
    // the missing line.
    m_messages.m_answers = {kAnswerOk, kNo};
    OnGenerateVarloFiles();
    EXPECT_EQ(Written(), m_all);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Please Check Cal Vol Entry !",
                                        "Line from A to E Not Found !\nContinue ?",
                                        "6 VARLO Files Generated !"}));
    EXPECT_EQ(m_messages.m_calls[1].caption, "Warning");
}

TEST_F(SubmissionCommandsTest, UnwritableLotFileShowsNoSuccessAndWritesNoFileOfTheSet) {
    // A folder in the place of job.lot cannot be opened for writing, whatever rights the user
    // running the test has.
    fs::create_directories(m_temp.path() / "VARLO" / "job.lot");
    m_messages.m_answers = {kNo, kAnswerOk};
    OnGenerateVarloFiles();
    // The other five are absent as well, so one blocked file holds back the whole set.
    EXPECT_EQ(Written(), std::vector<std::string>{".lot"});  // the folder that blocks it
    EXPECT_TRUE(fs::is_directory(m_temp.path() / "VARLO" / "job.lot"));
    const std::vector<std::string> texts = m_messages.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[1].find((m_temp.path() / "VARLO" / "job.lot").string() + " could not be written"),
              std::string::npos)
        << texts[1];
    EXPECT_NE(texts[1].find("No file of the set was changed."), std::string::npos);
    for (const std::string& text : texts) EXPECT_NE(text, "6 VARLO Files Generated !");
}

TEST_F(SubmissionCommandsTest, RouteDefinitionShowsRouteTxtOnlyWhenWritten) {
    OnRouteDefinition();
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(m_launcher.m_calls[0].program, "editor");
    EXPECT_EQ(m_launcher.m_calls[0].args,
              std::vector<std::string>{(m_temp.path() / "route.txt").string()});
    EXPECT_NE(ReadFileBytes(m_temp.path() / "route.txt").find("          T,1\n"), std::string::npos);

    m_launcher.m_calls.clear();
    fs::remove(m_temp.path() / "route.txt");
    // The same trick for route.txt: a folder of that name makes the write fail, and the editor
    // must not be started on it.
    fs::create_directory(m_temp.path() / "route.txt");
    OnRouteDefinition();
    EXPECT_TRUE(m_launcher.m_calls.empty());
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_NE(m_messages.Texts()[0].find("may be in use"), std::string::npos);
}

TEST_F(SubmissionCommandsTest, CommandsNeedAnOpenJob) {
    // The casts give both ids the one type that a braced list in a range loop needs.
    for (int id : {int(kCmdGenerateVarloFiles), int(kCmdEntryRouteDefinition)}) {
        EXPECT_TRUE(IsSubmissionCommandEnabled(id)) << id;
        m_workspace.SetJobOpenFlag(0);
        EXPECT_FALSE(IsSubmissionCommandEnabled(id)) << id;
        // Opens the job again, or the next id would fail its first check.
        m_workspace.SetJobOpenFlag(1);
    }
    // An id that is neither command is refused even with a job open, both when asking and when
    // running.
    EXPECT_FALSE(IsSubmissionCommandEnabled(8149));
    EXPECT_FALSE(RunSubmissionCommand(8149));
}
