// The main frame's data-entry commands with recording windows, frame and
// dialogs: the table's kinds, modes and titles, and Surveyed Line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entry/DataEntryView.h"
#include "entry/FieldBookDialogs.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/WindowService.h"
#include "shell/DataEntryCommands.h"
#include "shell/WindowKinds.h"

namespace {

// A small application for the commands to drive: it keeps the window kind it was given, and its
// new-file call opens a window of that kind. The kind must therefore be set before OnFileNew runs.
// The window starts with the title "new", so a test that finds another title knows the command has
// set it.
class KindOpener : public ApplicationWindows {
public:
    int16_t GetWindowKind() const override { return m_kind; }
    void SetWindowKind(int16_t kind) override { m_kind = kind; }
    void OnFileNew() override { Windows().OpenWindow(m_kind, 0, "new"); }
    int16_t m_kind = 0;
};

class DataEntryCommandsTest : public ::testing::Test {
protected:
    // The workspace and the map store are put in place before the field books add themselves to
    // the job, because AddToJob is given no store to use.
    DataEntryCommandsTest() {
        SetWorkspace(&m_workspace);
        m_workspace.SetApplication(&m_app);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        m_workspace.SetJobOpenFlag(1);
        SetMapObj(&m_store);
        SetFrameService(&m_frame);
        for (const char* name : {"FB101", "FB102"}) {
            auto book = std::make_unique<LineFieldBook>(std::string_view(name));
            book->AddToJob();
            // The job owns the book from here on; release keeps the unique_ptr from deleting it a
            // second time.
            book.release();
        }
    }
    // These globals point at members of the fixture, so they are cleared before the members are
    // destroyed.
    ~DataEntryCommandsTest() override {
        SetFrameService(nullptr);
        SetMapObj(nullptr);
        m_workspace.SetApplication(nullptr);
        SetWorkspace(nullptr);
    }

    Workspace m_workspace;
    MapObj m_store;
    KindOpener m_app;
    FakeFrameService m_frame;
    RecordingWindowService m_windows;
    RecordingEntryDialogs m_dialogs;
};

// A table of command, window kind, field-book mode and title. The PO line command is the one with
// a window kind of its own; the others share the data-entry kind and differ in mode.
TEST_F(DataEntryCommandsTest, EachCommandOpensItsKindInItsModeUnderItsTitle) {
    struct Case {
        int id;
        int16_t kind;
        char mode;
        const char* title;
        bool built;
    } cases[] = {
        {kCmdViewAllFieldBooks, kKindDataEntry, 1, "View All Field Book [ Not Editable ]", true},
        {kCmdAllStations, kKindDataEntry, 3, "All Station Marker Type ", true},
        {kCmdLotStations, kKindDataEntry, 4, "Lot Station Marker Type ", true},
        {kCmdPoLines, kKindPoLineEntry, 5, "PO Line Entry", true},
        {kCmdAkLines, kKindDataEntry, 6, "Akui Line Entry ", true},
        {kCmdCompLineReference, kKindDataEntry, 7, "Enter Computed Line Reference", true},
    };
    for (const Case& c : cases) {
        RunDataEntryCommand(c.id);
        // Stops the test before front() is called on an empty list. The newest window stands at
        // the front, so front() belongs to the command just run.
        ASSERT_FALSE(m_windows.m_kinds.empty());
        EXPECT_EQ(m_windows.m_kinds.front(), c.kind) << c.id;
        EXPECT_EQ(m_frame.GetFieldBookMode(), c.mode) << c.id;
        EXPECT_EQ(m_windows.m_children.front().title, c.title);
        // Only the modes whose grid is built are offered.
        EXPECT_EQ(IsDataEntryCommandEnabled(c.id), c.built) << c.id;
    }
    // Every call opens a new window, titles alike included.
    RunDataEntryCommand(kCmdAllStations);
    // Six windows from the table and one more for the repeated station command.
    EXPECT_EQ(m_windows.m_children.size(), 7u);
}

TEST_F(DataEntryCommandsTest, SurveyedLineOpensAWindowPerFieldBookAndActivatesAnOpenOne) {
    EXPECT_TRUE(IsDataEntryCommandEnabled(kCmdSurveyedLine));
    LineFieldBook* fb101 = m_store.FindFieldBook("FB101");
    // The dialog double hands this book back as the user's choice.
    m_dialogs.m_fieldBook = fb101;
    RunDataEntryCommand(kCmdSurveyedLine);
    ASSERT_EQ(m_windows.m_children.size(), 1u);
    EXPECT_EQ(m_windows.m_children.front().title, "Surveyed Line Entry FB101");
    EXPECT_EQ(m_windows.m_kinds.front(), kKindDataEntry);
    EXPECT_EQ(m_frame.GetFieldBookMode(), 0);
    EXPECT_EQ(m_workspace.GetCurrentFieldBook(), fb101);

    // The same field book again: its window is brought up.
    m_frame.m_childTitles = {"Surveyed Line Entry FB101"};
    RunDataEntryCommand(kCmdSurveyedLine);
    EXPECT_EQ(m_windows.m_children.size(), 1u);
    EXPECT_EQ(m_frame.m_calls.back().kind, RecordedFrameCall::Kind::ActivateChild);

    m_dialogs.m_fieldBook = m_store.FindFieldBook("FB102");
    RunDataEntryCommand(kCmdSurveyedLine);
    EXPECT_EQ(m_windows.m_children.size(), 2u);
    EXPECT_EQ(m_windows.m_children.front().title, "Surveyed Line Entry FB102");

    // Cancel, or no field book chosen, opens nothing.
    m_dialogs.m_fieldBook = nullptr;
    RunDataEntryCommand(kCmdSurveyedLine);
    m_dialogs.m_fieldBookOk = false;
    RunDataEntryCommand(kCmdSurveyedLine);
    EXPECT_EQ(m_windows.m_children.size(), 2u);
    // The dialog was shown for the first book, its repeat, FB102, the empty choice and the cancel.
    // The repeat counts as well, since the book has to be chosen before its window can be looked
    // for.
    EXPECT_EQ(m_dialogs.m_fieldBookCalls, 5);

    // The command is offered only while a job is open.
    m_workspace.SetJobOpenFlag(0);
    EXPECT_FALSE(IsDataEntryCommandEnabled(kCmdSurveyedLine));
}

}  // namespace
