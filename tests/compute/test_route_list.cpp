// The route-list dialog without widgets: entries, titles and parsing, the
// Delete, Delete All, Compute, Compute All and View buttons, and the
// cursor after each.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "compute/LineNetwork.h"
#include "compute/MeanLine.h"
#include "compute/RouteComputation.h"
#include "compute/RouteList.h"
#include "compute/Traverse.h"
#include "lot_job_builder.h"
#include "output/ReportFiles.h"
#include "platform/Launcher.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Collects a report as text and adds a marker line for the sheet kind and for each footer, calls
// that would otherwise be hard to find in the output. Tests then search m_bytes for "<kind 1>" or
// "<main footer>".
class ListReportDevice : public TextCaptureDevice {
public:
    ListReportDevice() { m_markHeadings = true; }
    void SetReportKind(uint8_t kind) override { m_bytes += "<kind " + std::to_string(kind) + ">\r\n"; }
    void WriteSubSheetFooter() override { m_bytes += "<sub footer>\r\n"; }
    void WriteMainSheetFooter() override { m_bytes += "<main footer>\r\n"; }
};

// The form with a stand-in for the report files and the viewers.
class TestRouteList : public RouteListForm {
public:
    using RouteListForm::RouteListForm;
    // Open, close and view calls in the order they came, with their codes, such as "open 8",
    // "close". A refused open is listed too.
    std::vector<std::string> m_events;
    // One finished report text for each close that had an open device.
    std::vector<std::string> m_reports;
    bool m_refuse = false;
    // What closing answers: 0 for a file that could not be written.
    int16_t m_closeAnswer = 1;
    // When set, ViewSheet also runs the real viewer code after noting the event.
    bool m_realViewer = false;

protected:
    int16_t OpenReportFile(int16_t code) override {
        m_events.push_back("open " + std::to_string(code));
        // Leaves before a device exists, as a report file that cannot be created would; the event
        // above is already noted.
        if (m_refuse) return 0;
        auto device = std::make_unique<ListReportDevice>();
        // The pointer is taken before the move, since ownership passes on with the next statement
        // and the text is still needed at close.
        m_device = device.get();
        SetOutputDevice(std::move(device));
        return 1;
    }
    int16_t CloseReportFile() override {
        m_events.push_back("close");
        // The text has to be copied before the output device is reset below, because m_device does
        // not own the object it points to.
        if (m_device) m_reports.push_back(m_device->m_bytes);
        m_device = nullptr;
        SetOutputDevice(nullptr);
        return m_closeAnswer;
    }
    void ViewSheet(int16_t code) override {
        m_events.push_back("view " + std::to_string(code));
        if (m_realViewer) RouteListForm::ViewSheet(code);
    }

private:
    // Borrowed, and null except between a successful open and its close.
    ListReportDevice* m_device = nullptr;
};

// Sets the workspace switches that affect reports and line search to fixed values. The line
// network is reset before and after each test because it is shared beyond the fixture, and a
// network built in one test would otherwise be found by the next.
class RouteListTest : public LotJob {
protected:
    RouteListTest() {
        SetFrameService(&m_frame);
        m_workspace.SetJK(0);
        m_workspace.SetShowLatDep(0);
        m_workspace.SetOnLineSearch(0);
        RouteComputation::ResetLineNetwork();
    }
    ~RouteListTest() override {
        RouteComputation::ResetLineNetwork();
        SetFrameService(nullptr);
    }

    // Sets the route first, then adds the definition to the job, and returns the same pointer for
    // later checks. Tests do not delete it.
    template <class T>
    T* File(T* definition, const std::string& route) {
        definition->SetRoute(route);
        definition->AddToJob();
        return definition;
    }
    // Uses one route for both routes of the mean line; id and index together form its key, so "B1"
    // and 3 are listed as B1_3.
    MeanLine* FileMeanLine(const std::string& id, int16_t index, const std::string& route) {
        auto* meanLine = new MeanLine(id, index);
        meanLine->SetRoutes(route, route);
        meanLine->AddToJob();
        return meanLine;
    }
    // The cursor is back: the last cursor call restores it.
    void ExpectCursorBack() {
        // -1 means that no cursor call was seen, which passes as well: a form that never touched
        // the cursor has nothing to restore. Otherwise the last value must be 0.
        int last = -1;
        for (const RecordedFrameCall& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Cursor) last = call.value;
        EXPECT_TRUE(last == -1 || last == 0) << last;
    }
    int SelectAll(RouteListForm& form) {
        for (size_t i = 0; i < form.m_entries.size(); ++i) form.Select(static_cast<int>(i));
        return static_cast<int>(form.m_entries.size());
    }

    FakeFrameService m_frame;
};

// ---- Entries

TEST_F(RouteListTest, ItemIdIsTheTextBeforeTheFirstSeparator) {
    // The padding before the colon is dropped but a blank inside the id stays, so "A 1   : A,B,C"
    // gives "A 1". The colon needs no blanks around it, and text without one is taken whole as the
    // id.
    const struct {
        const char* entry;
        const char* id;
    } cases[] = {
        {"1     : A,B,C", "1"},
        {"A 1   : A,B,C", "A 1"},
        {"T5    : X,Y", "T5"},
        {"12         : 1,2,3,1", "12"},
        {"B1_3       :          P-Q         ", "B1_3"},
        {"LONGNAME : A", "LONGNAME"},
        {"lonely", "lonely"},
        {"a:b", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(RouteListForm::ItemId(c.entry), c.id) << c.entry;

    // The split is at the last underscore, since the id may contain one itself: B_1_3 is id B_1
    // with index 3, not id B.
    const struct {
        const char* key;
        const char* id;
        uint16_t index;
    } keys[] = {{"B1_3", "B1", 3}, {"B_1_3", "B_1", 3}, {"X_12", "X", 12}};
    for (const auto& k : keys) {
        std::string id;
        uint16_t index = 0;
        ASSERT_TRUE(RouteListForm::SplitMeanLineKey(k.key, id, index)) << k.key;
        EXPECT_EQ(id, k.id);
        EXPECT_EQ(index, k.index);
    }
    std::string id;
    uint16_t index = 0;
    // Without an underscore there is no index, and the split reports failure.
    EXPECT_FALSE(RouteListForm::SplitMeanLineKey("B1", id, index));
}

TEST_F(RouteListTest, TitlesEntriesAndExtentsByKind) {
    SquareLines();
    File(new Traverse("1"), "A,B,C,D,A");
    File(new DirectLine("2"), "A,B,C");
    File(new DirectLine("3A"), "B,C,D");
    File(new ConnectionLine("4"), "A,C");
    File(new CoordConnection("5"), "A,B,C");
    File(new Lot(7), "A,B,C,D,A");
    auto* block = new Block("6");
    block->SetLotText("1,2");
    File(block, "A,B,C,D,A");
    File(new Block("8"), "A,B,C,A");
    FileMeanLine("B1", 3, "A,B,C");
    // Direct lines share one store but not one list: "2" appears under the user's lines and "3A",
    // with its letter, under the generated ones. A block shows its lot text before the route when
    // it has one, and a mean line shows only the two ends of its route, A-C for A,B,C. Mean lines
    // are also the one kind here with View disabled.
    const struct {
        int16_t kind;
        const char* title;
        std::vector<std::string> entries;
        int extent;
        bool view;
    } cases[] = {
        {kKindTraverse, "Traverse List", {"1     : A,B,C,D,A"}, 1500, true},
        {kKindDirectLine, "Direct Line", {"2     : A,B,C"}, 1500, true},
        {kKindGeneratedDirectLine, "Auto Generated Direct Line", {"3A    : B,C,D"}, 1500, true},
        {kKindConnectionLine, "Connection Line", {"4     : A,C"}, 1500, true},
        {kKindCoordConnection, "Traverse List", {"5     : A,B,C"}, 4000, true},
        {kKindLot, "Lot", {"7          : A,B,C,D,A"}, 1000, true},
        {kKindBlock, "Block", {"6     : 1,2 : A,B,C,D,A", "8     : A,B,C,A"}, 1000, true},
        {kKindMeanLine, "Mean Line", {"B1_3       :          A-C         "}, 1000, false},
        {kKindBaseRoute, "View", {}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        RouteListForm form(c.kind);
        form.Open();
        EXPECT_EQ(form.m_title, c.title);
        EXPECT_EQ(form.m_entries, c.entries);
        EXPECT_EQ(form.m_extent, c.extent);
        EXPECT_EQ(form.m_viewEnabled, c.view);
        EXPECT_EQ(form.m_topIndex, 0);
    }
    // The route list is empty again after every fill.
    EXPECT_TRUE(m_store->GetRouteList().empty());
}

// With 20 entries the list opens at index 4, so the last 16 follow from the top row. T5 is filed
// last yet comes first, which shows that the order is the store's and not that of filing.
TEST_F(RouteListTest, LongListOpensOnTheNewestEntriesInStoreOrder) {
    SquareLines();
    for (int i = 1; i <= 19; ++i) File(new Traverse(std::to_string(i)), "A,B,C,D,A");
    File(new Traverse("T5"), "A,B");
    RouteListForm form(kKindTraverse);
    form.Open();
    ASSERT_EQ(form.m_entries.size(), 20u);
    EXPECT_EQ(form.m_topIndex, 4);
    // The store sorts by the id's number: T5 reads as 0.
    EXPECT_EQ(form.GetItemId(0), "T5");
    EXPECT_EQ(form.GetItemId(1), "1");
}

// ---- Delete and Delete All

TEST_F(RouteListTest, DeleteAndComputeReachIdsWithBlanksAndBlocksWithUnderscores) {
    SquareLines();
    Traverse* traverse = File(new Traverse("A 1"), "A,B,C,D,A");
    TestRouteList traverses(kKindTraverse);
    traverses.Open();
    traverses.Select(0);
    traverses.OnCompute();
    // A ratio above 0 shows that the traverse was found under its id with the blank and really
    // computed.
    EXPECT_GT(traverse->GetPrecisionRatio(), 0);
    EXPECT_EQ(traverses.m_events, (std::vector<std::string>{"open 8", "close"}));
    traverses.Select(0);
    traverses.OnDelete();
    EXPECT_EQ(m_store->FindTraverse("A 1"), nullptr);
    EXPECT_TRUE(traverses.m_entries.empty());

    FileMeanLine("B", 1, "A,B");
    // The keys B_1 and B_1_3 both begin with "B_1", so cutting the second at its first underscore
    // would lead to the wrong id.
    FileMeanLine("B_1", 3, "A,B,C");
    TestRouteList meanLines(kKindMeanLine);
    meanLines.Open();
    ASSERT_EQ(meanLines.m_entries.size(), 2u);
    // The test does not rely on the order in which the two mean lines are listed.
    const int entry = RouteListForm::ItemId(meanLines.m_entries[0]) == "B_1_3" ? 0 : 1;
    meanLines.Select(entry);
    meanLines.OnDelete();
    EXPECT_EQ(m_store->FindMeanLine("B_1", 3), nullptr);
    EXPECT_NE(m_store->FindMeanLine("B", 1), nullptr);
    ExpectCursorBack();
}

TEST_F(RouteListTest, DeleteRemovesExactlyTheSelectedEntriesEvenWhenTheJobLacksOne) {
    SquareLines();
    for (const char* id : {"1", "2", "3", "4", "5"}) File(new Traverse(id), "A,B,C,D,A");
    RouteListForm form(kKindTraverse);
    form.Open();
    form.OnDelete();  // nothing selected: nothing happens
    EXPECT_EQ(form.m_entries.size(), 5u);
    // Not even the cursor is touched when nothing is selected.
    EXPECT_TRUE(m_frame.m_calls.empty());
    // Traverse 3 goes from the store while the open form still lists it. Its row must disappear
    // with the others although there is nothing left to delete for it.
    m_store->DeleteDefinition("3", kKindTraverse);
    // Rows 0, 2 and 4 are ids 1, 3 and 5. Removing row 0 moves the rest up by one, so indices
    // applied unadjusted would hit the wrong rows; 2 and 4 must remain.
    for (int i : {0, 2, 4}) form.Select(i);
    form.OnDelete();
    EXPECT_EQ(form.m_entries, (std::vector<std::string>{"2     : A,B,C,D,A", "4     : A,B,C,D,A"}));
    EXPECT_EQ(m_store->GetTraverses().size(), 2u);
    ExpectCursorBack();
}

TEST_F(RouteListTest, DeleteAllAsksByKindAndResetsOnlyTheKindsCounter) {
    SquareLines();
    File(new DirectLine("2"), "A,B,C");
    File(new DirectLine("3A"), "B,C,D");
    JobInfo& info = *m_workspace.GetJobInfo();
    info.SetDefinitionCounter(kKindDirectLine, 3);
    RouteListForm direct(kKindDirectLine);
    direct.Open();
    // No leaves both direct lines in the store; the same question is put again at the second call,
    // hence two equal texts below.
    m_messages.m_answers = {kAnswerNo};
    direct.OnDeleteAll();
    EXPECT_EQ(m_store->GetDirectLines().size(), 2u);
    m_messages.m_answers = {kAnswerYes};
    direct.OnDeleteAll();
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{
                  "Are You Sure You Want To Delete All The User-Defined Direct Line ??",
                  "Are You Sure You Want To Delete All The User-Defined Direct Line ??"}));
    EXPECT_EQ(m_store->FindDirectLine("2"), nullptr);
    // The generated line lives in the same collection, so deleting by collection instead of by
    // kind would remove it too.
    EXPECT_NE(m_store->FindDirectLine("3A"), nullptr);
    EXPECT_EQ(info.GetDefinitionCounter(kKindDirectLine), 0);
    EXPECT_TRUE(direct.m_entries.empty());

    // Lots: the question first, and no counter.
    SquareLot(1, "L", 2000.0, 2000.0, 20.0);
    // A counter of another kind is set to 4 as a witness: deleting the lots must leave it alone.
    info.SetDefinitionCounter(kKindTraverse, 4);
    m_messages.m_calls.clear();
    RouteListForm lots(kKindLot);
    lots.Open();
    lots.OnDeleteAll();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Are You Sure ??"});
    EXPECT_EQ(m_messages.m_calls[0].caption, "Confirmation");
    EXPECT_TRUE(m_store->GetLots().empty());
    EXPECT_EQ(info.GetDefinitionCounter(kKindTraverse), 4);
    ExpectCursorBack();
}

// ---- Compute

TEST_F(RouteListTest, ReportCodesByKindAndNoTypeDefinedForBaseRoutes) {
    // Kinds may share a report: both direct line kinds use 9, mean lines and blocks use 11. The 0
    // for base routes means that there is no report.
    const struct {
        int16_t kind;
        int16_t code;
    } codes[] = {{kKindMeanLine, 11}, {kKindBlock, 11},     {kKindLot, 12},
                 {kKindTraverse, 8},  {kKindDirectLine, 9}, {kKindGeneratedDirectLine, 9},
                 {kKindConnectionLine, 13}, {kKindCoordConnection, 10}, {kKindBaseRoute, 0}};
    for (const auto& c : codes) EXPECT_EQ(RouteListForm::ReportCodeOf(c.kind), c.code) << c.kind;

    TestRouteList base(kKindBaseRoute);
    // The row and its selection are filled in by hand, because opening a form of this kind lists
    // nothing. The message is therefore due to the kind and not to an empty selection.
    base.m_entries = {"1     : A,B"};
    base.m_selected = {true};
    base.OnCompute();
    base.OnComputeAll();
    EXPECT_TRUE(base.m_events.empty());
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"No Type Defined", "No Type Defined"}));
    EXPECT_EQ(m_messages.m_calls[0].caption, "Error");
    ExpectCursorBack();
}

TEST_F(RouteListTest, LotComputationPrintsTheLotsBeforeTheOneThatFails) {
    SquareLot(1, "L", 2000.0, 2000.0, 20.0);
    SquareLot(2, "M", 3000.0, 3000.0, 20.0);
    // Z9 is a station this test never sets up, so lot 3 cannot be computed, while lots 1 and 2
    // can.
    MakeLot(3, "L1,Z9,L1");
    TestRouteList lots(kKindLot);
    lots.Open();
    SelectAll(lots);
    // The answer to the volume question: 1 goes on, 0 is Skip.
    m_frame.m_calVolAnswers = {1};
    lots.OnCompute();
    const std::vector<std::string> log = m_log.Texts();
    // Guards the fixed positions read below; a shorter log would be indexed past its end.
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(log[0], "Computing Lot 1");
    // The area follows from the 20 m side, 20 x 20 = 400. \xB2 is the single-byte superscript two.
    EXPECT_EQ(log[1], "Lot 1 = Linear Misc 1 : 0   Area  400.000 m\xB2 !!");
    EXPECT_EQ(log[4], "Computing Lot 3");
    EXPECT_EQ(log[log.size() - 2], "Print Lot Sheet.... Please Wait !");
    EXPECT_EQ(log.back(), "Done !!");
    EXPECT_EQ(lots.m_events, (std::vector<std::string>{"open 12", "close"}));
    ASSERT_EQ(lots.m_reports.size(), 1u);
    // rfind with position 0 tests how the text begins, so nothing may come before the kind and the
    // heading.
    EXPECT_EQ(lots.m_reports[0].rfind("<kind 1>\r\n<heading>\r\n", 0), 0u);
    EXPECT_NE(lots.m_reports[0].find("<main footer>"), std::string::npos);
    EXPECT_TRUE(lots.SelectedIndices().empty());
    ExpectCursorBack();
}

// The failing lot is listed first this time. Lot 4 could be computed but is not reached, and with
// no finished lot the report is not even opened.
TEST_F(RouteListTest, LotComputationWhoseFirstLotFailsWritesNoReport) {
    MakeLot(3, "L1,Z9,L1");
    SquareLot(4, "L", 2000.0, 2000.0, 20.0);
    TestRouteList lots(kKindLot);
    lots.Open();
    SelectAll(lots);
    m_frame.m_calVolAnswers = {1};
    lots.OnCompute();
    EXPECT_EQ(m_log.Texts().back(), "No Lot Found !");
    EXPECT_TRUE(lots.m_events.empty());
    // The volume question's Skip ends it before anything is computed.
    m_log.m_lines.clear();
    lots.OnCompute();
    EXPECT_TRUE(m_log.m_lines.empty());
    ExpectCursorBack();
}

// After a refused open there must be no close, so "open 12" stays the only event, and the log may
// not end as if the sheet had been written.
TEST_F(RouteListTest, LotReportThatDoesNotOpenWritesNoSheetAndNoDone) {
    SquareLot(1, "L", 2000.0, 2000.0, 20.0);
    TestRouteList lots(kKindLot);
    lots.Open();
    lots.Select(0);
    lots.m_refuse = true;
    m_frame.m_calVolAnswers = {1};
    lots.OnCompute();
    EXPECT_EQ(lots.m_events, std::vector<std::string>{"open 12"});
    EXPECT_NE(m_log.Texts().back(), "Done !!");
    ExpectCursorBack();
}

TEST_F(RouteListTest, SheetsNotWrittenSayNoDone) {
    SquareLot(1, "L", 2000.0, 2000.0, 20.0);
    // The traverse runs round the corners of the lot, so one job serves both kinds in the loop.
    File(new Traverse("1"), "L1,L2,L3,L4,L1");
    for (const int16_t kind : {kKindLot, kKindTraverse}) {
        SCOPED_TRACE(kind);
        TestRouteList list(kind);
        list.Open();
        SelectAll(list);
        // The report opens and is written normally; only the close reports failure. Success may be
        // logged only after that answer is known.
        list.m_closeAnswer = 0;
        m_frame.m_calVolAnswers = {1};
        m_log.m_lines.clear();
        list.OnCompute();
        ASSERT_FALSE(list.m_events.empty());
        EXPECT_EQ(list.m_events.back(), "close");
        // Every log line is checked, not just the last, in case the message came before the close.
        for (const std::string& line : m_log.Texts()) EXPECT_NE(line, "Done !!");
    }
}

TEST_F(RouteListTest, ConnectionLinesWriteTheTitleInBothReportForms) {
    SquareLines();
    File(new ConnectionLine("1"), "A,B");
    File(new ConnectionLine("2"), "B,C");
    for (int16_t jk : {0, 1}) {
        SCOPED_TRACE(jk);
        m_workspace.SetJK(jk);
        TestRouteList lines(kKindConnectionLine);
        lines.Open();
        SelectAll(lines);
        // Two answers for the two calls below: 0 skips the first before any file is opened, 1 lets
        // the second run.
        m_frame.m_calVolAnswers = {0, 1};
        lines.OnCompute();  // Skip
        EXPECT_TRUE(lines.m_events.empty());
        lines.OnCompute();
        EXPECT_EQ(lines.m_events, (std::vector<std::string>{"open 13", "close"}));
        ASSERT_EQ(lines.m_reports.size(), 1u);
        // The title must follow the heading directly, with its ten leading blanks, for both values
        // of the JK switch.
        EXPECT_EQ(lines.m_reports[0].rfind("<kind 1>\r\n<heading>\r\n          GARISAN SAMBUNGAN\r\n", 0),
                  0u);
        EXPECT_NE(lines.m_reports[0].find("<main footer>"), std::string::npos);
        EXPECT_EQ(m_log.Texts().back(), "Done !!");
    }
    ExpectCursorBack();
}

TEST_F(RouteListTest, ComputeAllOfDirectLinesTakesOnlyItsOwnKind) {
    SquareLines();
    File(new DirectLine("2"), "A,B,C");
    File(new DirectLine("3A"), "B,C,D");
    TestRouteList generated(kKindGeneratedDirectLine);
    generated.Open();
    generated.OnComputeAll();
    EXPECT_EQ(generated.m_events, (std::vector<std::string>{"open 9", "close"}));
    // Looks both ways because a computed line may be filed in either direction.
    auto joined = [this](const char* a, const char* b) {
        return m_store->FindLine(a, b) != nullptr || m_store->FindLine(b, a) != nullptr;
    };
    // Route B,C,D yields the line B-D and route A,B,C yields A-C. The missing A-C proves that the
    // user's definition was left out, until the second form computes it.
    EXPECT_FALSE(joined("A", "C"));
    EXPECT_TRUE(joined("B", "D"));
    TestRouteList user(kKindDirectLine);
    user.Open();
    user.OnComputeAll();
    EXPECT_TRUE(joined("A", "C"));
    EXPECT_NE(user.m_reports[0].find("<sub footer>"), std::string::npos);
    ExpectCursorBack();
}

TEST_F(RouteListTest, ComputeAllOfTraversesResetsTheLineNetwork) {
    SquareLines();
    File(new Traverse("1"), "A,B,C,D,A");
    RouteComputation::BuildLineNetwork(0);
    // Without a network that is really built, the check for a reset one at the end would pass for
    // no reason.
    ASSERT_TRUE(TheLineNetwork().IsBuilt());
    TestRouteList traverses(kKindTraverse);
    traverses.Open();
    traverses.OnComputeAll();
    EXPECT_EQ(traverses.m_events, (std::vector<std::string>{"open 8", "close"}));
    EXPECT_FALSE(TheLineNetwork().IsBuilt());
    EXPECT_GT(m_store->FindTraverse("1")->GetPrecisionRatio(), 0);
}

// ---- View

TEST_F(RouteListTest, ViewShowsTheKindsSheetWithTheLauncher) {
    TempFolder temp;
    std::string jobPath = (temp.path() / "a1.vlx").string();
    m_workspace.SetJobFolderFromPath(jobPath);
    m_workspace.SetJobName("a1");
    RecordingLauncher launcher;
    launcher.SetRoleProgram(LaunchRole::TextEditor, "editor");
    SetLauncher(&launcher);
    // The file depends on kind, region and JK together. JK turns the traverse sheet into a PDF,
    // opened with the reader path from the workspace. The coordinate connection in region 21 has
    // its own file, SL.txt, which stays with the text editor even with JK at 1.
    const struct {
        int16_t kind;
        int16_t region;
        int16_t jk;
        const char* file;
        const char* program;
    } cases[] = {
        {kKindTraverse, kRegion23, 0, "Trav.txt", "editor"},
        {kKindTraverse, kRegion23, 1, "Trav.pdf", "/opt/reader"},
        {kKindBlock, kRegion23, 0, "ML.txt", "editor"},
        {kKindLot, kRegion23, 0, "Lot.txt", "editor"},
        {kKindDirectLine, kRegion23, 0, "DirectLn.txt", "editor"},
        {kKindGeneratedDirectLine, kRegion23, 0, "DirectLn.txt", "editor"},
        {kKindConnectionLine, kRegion23, 0, "ConnLn.txt", "editor"},
        {kKindCoordConnection, kRegion23, 0, "CC.txt", "editor"},
        {kKindCoordConnection, kRegion21, 1, "SL.txt", "editor"},
    };
    m_workspace.SetPdfReaderPath("/opt/reader");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        m_workspace.SetRegionMode(c.region);
        m_workspace.SetJK(c.jk);
        const fs::path path = temp.path() / c.file;
        TestRouteList form(c.kind);
        form.m_realViewer = true;
        form.Open();
        m_messages.m_calls.clear();
        launcher.m_calls.clear();
        // First with no file on disk: the user gets the message and no program is started.
        form.OnView();
        EXPECT_TRUE(launcher.m_calls.empty());
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"This Sheet Is Not Generated Yet !"});
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // View looks for it.
        std::ofstream(path) << "x";
        form.OnView();
        ASSERT_EQ(launcher.m_calls.size(), 1u);
        EXPECT_EQ(launcher.m_calls[0].program, c.program);
        EXPECT_EQ(launcher.m_calls[0].args, std::vector<std::string>{path.string()});
        // Both direct line kinds use DirectLn.txt; a file left over from one would break the "not
        // generated" check of the next.
        fs::remove(path);
    }
    // The launcher is a local object, so its pointer must be withdrawn before the test returns.
    SetLauncher(nullptr);
    ExpectCursorBack();
}

}  // namespace
