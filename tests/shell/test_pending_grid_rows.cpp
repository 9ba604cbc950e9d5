// The frame's commands that save the job or close its windows, with a line
// typed in full in a field-book window but not entered at its last cell:
// Job > Save, Exit, Close All, Remove un-wanted Station and the commands
// that read the job first store it or ask about it as the window's close
// does, and "File Saved !" never comes over a line the file does not hold;
// the hourly save asks nothing and names the rows it does not hold.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "cad/CadRoutesDisplay.h"
#include "compute/CalVolReport.h"
#include "entry/DataEntryView.h"
#include "entry/FBEntry.h"
#include "entry/ui/EntryMenus.h"
#include "job_commands_fixture.h"
#include "model/LineFieldBook.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "platform/GridFake.h"
#include "shell/DataEntryCommands.h"
#include "shell/FrameLogic.h"
#include "shell/JobCommands.h"
#include "shell/MarkerCommands.h"
#include "shell/SheetCommands.h"
#include "shell/SubmissionCommands.h"
#include "shell/SunCommand.h"
#include "shell/ToolCommands.h"
#include "support/EveryCommand.h"
#include "support/SavedJob.h"

namespace {

class PendingGridRowsTest : public JobCommandsTest {
protected:
    ~PendingGridRowsTest() override {
        m_windows.m_queryClose = nullptr;
        m_windows.m_pendingRows = nullptr;
        m_view.reset();
    }

    // A saved job with field book FB1 open in a field-book window ("Show
    // Page Entry" on), whose first row holds the line 7-8 typed in full,
    // left with a click on another row before its page cell was entered.
    void TypeLineInOpenWindow() {
        NewSavedJob("PEND");
        auto book = std::make_unique<LineFieldBook>(std::string_view("FB1"));
        book->AddToJob();
        m_workspace.SetCurrentFieldBook(book.release());
        m_workspace.SetShowMarker(1);
        m_workspace.SetShowPageEntry(1);
        m_workspace.SetUserDefineMarker(0);
        m_workspace.SetKeepDefaultMarker(0);
        m_view = std::make_unique<DataEntryView>(&m_grid, kEntryModeFieldBook);
        m_windows.m_queryClose = [this] { return m_view->QueryClose(); };
        m_grid.Type("7\r8\r10.0000\r20\r");
        ASSERT_EQ(m_grid.GetCurrentCol(), kFBColPage);
        m_grid.Click(kFBColFrom, 3);
        ASSERT_EQ(theMapObj()->FindLine("7", "8"), nullptr);
        m_messages.m_calls.clear();
        m_frame.m_calls.clear();
        m_log.clear();
    }
    // Whether the job file as saved holds the line.
    bool FileHoldsTheLine(const std::filesystem::path& file) {
        MapObj store;
        const bool loaded = ReadSavedJob(file, store);
        EXPECT_TRUE(loaded);
        return loaded && store.FindLine("7", "8") != nullptr;
    }
    int StatusCount(const std::string& text) const {
        int count = 0;
        for (const RecordedFrameCall& call : m_frame.m_calls)
            count += call.kind == RecordedFrameCall::Kind::Status && call.text == text;
        return count;
    }
    bool Logged(const std::string& entry) const {
        for (const std::string& e : m_log)
            if (e == entry) return true;
        return false;
    }
    std::string Cell(int col, int row) const {
        std::string text;
        m_grid.GetCellText(col, row, text);
        return text;
    }

    FakeGrid m_grid;
    std::unique_ptr<DataEntryView> m_view;
};

TEST_F(PendingGridRowsTest, SaveStoresOrAsksFirstAndFileSavedComesOnlyWithTheLine) {
    TypeLineInOpenWindow();
    const std::filesystem::path file = m_workspace.JobFilePath(".vlx");
    // Cancel: nothing is saved and the line stays typed.
    m_messages.m_answers = {kAnswerCancel};
    EXPECT_EQ(m_commands.OnJobSave(), kFailed);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Save changes to row 1 ?"});
    EXPECT_EQ(StatusCount("File Saved !"), 0);
    EXPECT_FALSE(FileHoldsTheLine(file));
    EXPECT_EQ(Cell(kFBColTo, 0), "8");
    // Yes: the line goes into the job, then into the file.
    m_messages.m_answers = {kAnswerYes};
    EXPECT_EQ(m_commands.OnJobSave(), kDone);
    EXPECT_EQ(StatusCount("File Saved !"), 1);
    EXPECT_TRUE(FileHoldsTheLine(file));
    // Nothing pending: saved without a question.
    m_messages.m_calls.clear();
    EXPECT_EQ(m_commands.OnJobSave(), kDone);
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(PendingGridRowsTest, SaveAnsweredNoGivesTheTypedLineUpBeforeSaving) {
    TypeLineInOpenWindow();
    m_messages.m_answers = {kAnswerNo};
    EXPECT_EQ(m_commands.OnJobSave(), kDone);
    EXPECT_FALSE(FileHoldsTheLine(m_workspace.JobFilePath(".vlx")));
    // The window no longer shows a line the file does not hold.
    EXPECT_EQ(Cell(kFBColTo, 0), "");
    EXPECT_EQ(Cell(kFBColDistance, 0), "");
}

// The hourly save, its timer ticked by the test, asks nothing: it writes
// what the job holds (a station added since the last save included), the
// typed line stays on screen as typed, and the status bar names its row.
TEST_F(PendingGridRowsTest, TheAutoSaveAsksNothingAndNamesTheRowsNotStored) {
    TypeLineInOpenWindow();
    const std::filesystem::path file = m_workspace.JobFilePath(".vlx");
    m_windows.m_pendingRows = [this] {
        return std::vector<PendingGridRows>{{"Surveyed Line Entry FB1 ", m_view->UnstoredRows()}};
    };
    auto added = std::make_unique<Station>("99");
    added->AddToJob();
    added.release();
    m_workspace.SetAutoSave(1);
    const int settled = m_windows.m_queryCloseCount;
    m_logic.OnTimerTick();
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(m_windows.m_queryCloseCount, settled);
    {
        MapObj saved;
        ASSERT_TRUE(ReadSavedJob(file, saved));
        EXPECT_NE(saved.FindStation("99"), nullptr);
        EXPECT_EQ(saved.FindLine("7", "8"), nullptr);
    }
    EXPECT_EQ(Cell(kFBColTo, 0), "8");
    EXPECT_EQ(theMapObj()->FindLine("7", "8"), nullptr);
    EXPECT_EQ(StatusCount("File Saved ! Not yet stored: Surveyed Line Entry FB1 row 1"), 1);
    // Stored since: the next tick's file holds the line, and nothing is
    // named.
    m_messages.m_answers = {kAnswerYes};
    ASSERT_EQ(m_commands.OnJobSave(), kDone);
    m_frame.m_calls.clear();
    m_logic.OnTimerTick();
    EXPECT_EQ(StatusCount("File Saved !"), 1);
    EXPECT_TRUE(FileHoldsTheLine(file));
}

// The commands that read the job's lines (Compute, the definitions, the
// route lists, the generated files, the drawing's imports) settle the typed
// line first as Job > Save does; those that read nothing of it ask nothing.
TEST_F(PendingGridRowsTest, CommandsThatReadTheJobSettleTheTypedLineFirst) {
    TypeLineInOpenWindow();
    // Cancel: the command does not run, the line stays typed.
    m_messages.m_answers = {kAnswerCancel};
    EXPECT_FALSE(FrameLogic::SettleRowsBefore(kCmdCalVolAll));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Save changes to row 1 ?"});
    EXPECT_EQ(theMapObj()->FindLine("7", "8"), nullptr);
    EXPECT_EQ(Cell(kFBColTo, 0), "8");
    // A command that reads nothing of the job asks nothing.
    m_messages.m_calls.clear();
    for (int id : {int(kCmdCalVolClear), int(kCmdJobInfo), int(kCmdSun)})
        EXPECT_TRUE(FrameLogic::SettleRowsBefore(id)) << id;
    EXPECT_TRUE(m_messages.m_calls.empty());
    // Yes: the line reaches the job before the command reads it.
    m_messages.m_answers = {kAnswerYes};
    EXPECT_TRUE(FrameLogic::SettleRowsBefore(kCmdDefineTraverse));
    EXPECT_NE(theMapObj()->FindLine("7", "8"), nullptr);
    m_messages.m_calls.clear();
    for (int id : {int(kCmdCalVolTraverse), int(kCmdRouteListTraverse), int(kCmdViewAllLines),
                   int(kCmdGenerateVarloFiles), int(kRouteImportLot)}) {
        EXPECT_FALSE(FrameLogic::ReadsNothingOfTheJob(id)) << id;
        EXPECT_TRUE(FrameLogic::SettleRowsBefore(id)) << id;
    }
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// Every command of every menu and tool bar of the program, asked for with a
// typed line pending, settles it first (Cancel: it does not run, the line
// stays typed), or stands on the reviewed list of commands that read
// nothing of the job. Query Line (and the entry window's Find), the
// labelling commands and the exports read the job's lines: they settle.
TEST_F(PendingGridRowsTest, EveryCommandOfEveryMenuAndToolBarSettlesOrIsReviewed) {
    TypeLineInOpenWindow();
    const std::set<int> ids = EveryMenuAndToolBarCommand();
    int reviewed = 0;
    for (int id : ids) {
        SCOPED_TRACE(id);
        m_messages.m_calls.clear();
        m_messages.m_answers = {kAnswerCancel};
        const bool runs = FrameLogic::SettleRowsBefore(id);
        if (FrameLogic::ReadsNothingOfTheJob(id)) {
            ++reviewed;
            EXPECT_TRUE(runs);
            EXPECT_TRUE(m_messages.m_calls.empty());
        } else {
            EXPECT_FALSE(runs);
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Save changes to row 1 ?"});
        }
    }
    EXPECT_GT(reviewed, 0);
    EXPECT_EQ(theMapObj()->FindLine("7", "8"), nullptr);
    EXPECT_EQ(Cell(kFBColTo, 0), "8");
    // Those the typed line was lost to before: Query Line and Find, Auto
    // Label (menu and button), Polygon Auto Label, DXF, MIF and the entry
    // window's Print (its listing rewrites the rows from the job).
    for (int id : {int(kCmdQueryLine), int(kCmdEntryFind), 32855, 675, 7225, int(kRouteGenerateDxf),
                   int(kRouteGenerateMif), int(kCmdEntryPrint)}) {
        EXPECT_TRUE(ids.contains(id)) << id;
        EXPECT_FALSE(FrameLogic::ReadsNothingOfTheJob(id)) << id;
    }
}

TEST_F(PendingGridRowsTest, ExitStoresTheTypedLineBeforeItsSave) {
    TypeLineInOpenWindow();
    const std::filesystem::path file = m_workspace.JobFilePath(".vlx");
    m_workspace.SetAutoSave(1);
    m_messages.m_answers = {kAnswerYes};
    EXPECT_EQ(m_logic.CloseForExit(), kDone);
    EXPECT_EQ(m_messages.Texts().front(), "Save changes to row 1 ?");
    EXPECT_EQ(theMapObj(), nullptr);
    EXPECT_TRUE(FileHoldsTheLine(file));
}

TEST_F(PendingGridRowsTest, CloseAllAsksFirstAndCancelKeepsEveryWindow) {
    TypeLineInOpenWindow();
    m_messages.m_answers = {kAnswerCancel};
    m_commands.OnCloseAll();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Save changes to row 1 ?"});
    EXPECT_FALSE(Logged("close all"));
    m_messages.m_answers = {kAnswerYes};
    m_commands.OnCloseAll();
    EXPECT_TRUE(Logged("close all"));
    EXPECT_NE(theMapObj()->FindLine("7", "8"), nullptr);
}

TEST_F(PendingGridRowsTest, RemoveUnwantedStationAsksFirstAndCancelEndsIt) {
    TypeLineInOpenWindow();
    auto unused = std::make_unique<Station>("99");
    unused->AddToJob();
    unused.release();
    m_messages.m_answers = {kAnswerCancel};
    EXPECT_EQ(RemoveUnreferencedStations(m_commands), 0);
    EXPECT_FALSE(Logged("close all"));
    EXPECT_NE(theMapObj()->FindStation("99"), nullptr);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Save changes to row 1 ?"});
    // Yes stores the line: its stations are used, the other goes.
    m_messages.m_answers = {kAnswerYes};
    EXPECT_EQ(RemoveUnreferencedStations(m_commands), 1);
    EXPECT_TRUE(Logged("close all"));
    EXPECT_NE(theMapObj()->FindLine("7", "8"), nullptr);
    EXPECT_NE(theMapObj()->FindStation("8"), nullptr);
    EXPECT_EQ(theMapObj()->FindStation("99"), nullptr);
}

}  // namespace
