// The WorkSpace settings form: what it shows, what OK stores and refuses,
// the report-format switch, the reader buttons, Trouble Shooting, and the
// WorkSpace command around the dialog.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "model/JobInfo.h"
#include "model/Settings.h"
#include "model/Workspace.h"
#include "plan/PrintShift.h"
#include "platform/Fakes.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "shell/WorkSpaceForm.h"
#include "support/TempPaths.h"

namespace {

// Drives the settings form without a window: a test fills a workspace, opens a form on it, sets
// the form's public fields as a user would, calls the handler of a button and then looks at the
// workspace and the recorded messages. The form holds its own copy of the values, so edits reach
// the workspace only through OK or Trouble Shooting. The fixture's workspace is also the global
// one while a test runs. Refusals are checked by comparing the settings text taken before and
// after, so one stray store is enough to fail.
class WorkSpaceFormTest : public ::testing::Test {
protected:
    WorkSpaceFormTest() {
        SetWorkspace(&m_ws);
        m_ws.SetJobInfo(std::make_unique<JobInfo>());
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while m_ws still lives.
    ~WorkSpaceFormTest() override { SetWorkspace(nullptr); }

    JobInfo& Job() { return *m_ws.GetJobInfo(); }
    // The form takes its values from m_ws here; settings a test wants shown must be set before
    // this call.
    WorkSpaceForm Opened() {
        WorkSpaceForm form;
        form.OnInitDialog(m_ws, &Job());
        return form;
    }
    // The two decimals are kept in the job, not in the workspace, so they are appended to let one
    // string comparison cover both.
    std::string Settings() { return SettingsFileText(m_ws) + Format("|%d|%d", Job().GetDistanceDecimals(), Job().GetAreaDecimals()); }
    // Counts exact matches of text and caption among the boxes only; beeps are recorded too and
    // are counted apart. Tests expect 1, so a message shown twice fails as well as one not shown.
    int Boxes(const std::string& text, const std::string& caption) const {
        int count = 0;
        for (const RecordedMessage& call : m_messages.m_calls)
            if (call.kind == RecordedMessage::Kind::Box && call.text == text && call.caption == caption)
                ++count;
        return count;
    }

    ScopedTempPaths m_paths;
    Workspace m_ws;
    FakeMessageService m_messages;
};

// Every control shows a value that is not the default.
void SetEveryControl(Workspace& ws, JobInfo& job) {
    ws.SetLineWidth(5);
    ws.SetTxtWidth(1);
    ws.SetDLDefine(1);
    ws.SetMeanComp(0);
    ws.SetAutoSearch(1);
    ws.SetSpecialAdjustment(1);
    ws.SetIgnoreAdoptLine(0);
    ws.SetScreenColour(kScreenWhite);
    ws.SetShowMarker(0);
    ws.SetMiscWarning(0);
    // Must be on for the keep choice below to survive: with it off, OK stores 0 for the keep
    // choice whatever it was.
    ws.SetUserDefineMarker(1);
    ws.SetKeepDefaultMarker(2);
    ws.SetTikaianShow(0);
    ws.SetPageShow(0);
    ws.SetAutoSave(0);
    ws.SetPrintIndividualLot(1);
    ws.SetShowLatDep(1);
    ws.SetShowCoord(0);
    ws.SetShowPageEntry(1);
    ws.SetShowKiOnPlan(0);
    ws.SetCoordinatesDecimal(1);
    job.SetDistanceDecimals(2);
    job.SetAreaDecimals(4);
    ws.SetJK(0);
    // The two line counts differ, so a form that mixed up the text and PDF values would not give
    // the same settings back.
    ws.SetTotalLineText(55);
    ws.SetTotalLinePdf(66);
    // Spelled as the marker list spells it. OK stores the text of the selected entry, so another
    // case would come back changed, as "bkl" comes back as "BKL".
    ws.SetDefaultMarker("PgKL");
    ws.SetIgnoreTTMark(1);
    ws.SetIgnoreCommonLotBoundary(0);
    // Each format gets its own pair, with x and y of opposite sign: index 0 gets 10 and -20, index
    // 1 gets 11 and -21. A swap of formats or axes, or a lost minus, therefore shows.
    for (int format = 0; format < kPrintFormatCount; ++format)
        ws.SetPrintOffset(static_cast<PrintFormat>(format), 10 + format, -20 - format);
    ws.SetOthersOffsetX(7);
    ws.SetOthersOffsetY(-9);
    // Not empty, because OK warns about an empty location and the test of an unedited OK expects
    // no message.
    ws.SetPdfReaderPath("/opt/reader/bin/reader");
    ws.SetPrintFullPage(1);
    ws.SetCP(0);
}

}  // namespace

TEST_F(WorkSpaceFormTest, OpensOnTheDefaults) {
    const WorkSpaceForm form = Opened();
    EXPECT_EQ(form.m_screen, 0);  // "Black"
    EXPECT_TRUE(form.m_pdfFormat);
    EXPECT_FALSE(form.m_textFormat);
    EXPECT_EQ(form.m_linesPerPage, "84");
    // at() checks the range, so an index outside the list throws and fails the test instead of
    // reading past the end.
    EXPECT_EQ(WorkSpaceMarkerEntries().at(static_cast<size_t>(form.m_marker)), "BKL");
    EXPECT_FALSE(form.m_keepEnabled);
    EXPECT_TRUE(form.m_showPageEntryEnabled);
    EXPECT_EQ(form.m_originX[kFormatA], "-5");
    EXPECT_EQ(form.m_originY[kFormatA], "-15");
    // An index into the width list, not the width: OK stores index plus one, so index 2 stands for
    // width 3.
    EXPECT_EQ(form.m_lineWidth, 2);
    // CP unset shows the new format.
    EXPECT_TRUE(form.m_cpNew);
    // The marker list as a sorted list shows it, case ignored.
    const std::vector<std::string>& entries = WorkSpaceMarkerEntries();
    // In plain byte order "pkB" would come after "TTPL", since lower-case letters follow the
    // capitals; its place at index 9 is what shows that case is ignored.
    ASSERT_EQ(entries.size(), 33u);
    EXPECT_EQ(entries.front(), "BB");
    EXPECT_EQ(entries[9], "pkB");
    EXPECT_EQ(entries.back(), "TTPL");
}

TEST_F(WorkSpaceFormTest, OkWithoutEditsKeepsEverySettingButTheTwoForcedZeros) {
    SetEveryControl(m_ws, Job());
    // Both start at 1 so that the zeros found after OK can only come from OK.
    m_ws.SetOnLineSearch(1);
    m_ws.SetSaveGraphicFile(1);
    const std::string before = Settings();
    WorkSpaceForm form = Opened();
    EXPECT_TRUE(form.m_keepEnabled);
    EXPECT_TRUE(form.m_keepLastEntry);
    EXPECT_FALSE(form.m_showPageEntryEnabled);
    ASSERT_EQ(form.OnOK(m_ws, &Job()), WorkSpaceForm::OkResult::Accepted);
    EXPECT_EQ(m_ws.GetOnLineSearch(), 0);
    EXPECT_EQ(m_ws.GetSaveGraphicFile(), 0);
    // Puts back the two values OK forces to 0, so that the comparison below is about the remaining
    // settings.
    m_ws.SetOnLineSearch(1);
    m_ws.SetSaveGraphicFile(1);
    EXPECT_EQ(Settings(), before);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(WorkSpaceFormTest, EdgeCasesOfOk) {
    // One row of the table: setup changes the workspace before the form opens, edit changes the
    // open form, and check sees both after an accepted OK. Setup and edit may be left empty; check
    // is called without a test and must be given.
    struct Case {
        const char* name;
        std::function<void(Workspace&)> setup;
        std::function<void(WorkSpaceForm&)> edit;
        std::function<void(const Workspace&, const WorkSpaceForm&)> check;
    };
    auto marker = [](const WorkSpaceForm& form) {
        return WorkSpaceMarkerEntries().at(static_cast<size_t>(form.m_marker));
    };
    const Case cases[] = {
        {"60 between blanks reads 60", {}, [](WorkSpaceForm& f) { f.m_linesPerPage = " 60 "; },
         [](const Workspace& ws, const WorkSpaceForm&) {
             // The form opens on PDF, so the number typed belongs to the PDF count and the text
             // count keeps its 78.
             EXPECT_EQ(ws.GetTotalLinePdf(), 60);
             EXPECT_EQ(ws.GetTotalLineText(), 78);
         }},
        {"User Define off disables the keep buttons and stores 0",
         [](Workspace& ws) {
             ws.SetUserDefineMarker(0);
             ws.SetKeepDefaultMarker(2);
         },
         {},
         [](const Workspace& ws, const WorkSpaceForm& f) {
             EXPECT_FALSE(f.m_keepEnabled);
             EXPECT_FALSE(f.m_keepLastEntry || f.m_keepDefault);
             EXPECT_EQ(ws.GetKeepDefaultMarker(), 0);
         }},
        {"a lower-case default marker selects its entry",
         [](Workspace& ws) { ws.SetDefaultMarker("bkl"); }, {},
         [&](const Workspace& ws, const WorkSpaceForm& f) {
             EXPECT_EQ(marker(f), "BKL");
             EXPECT_EQ(ws.GetDefaultMarker(), "BKL");
         }},
        {"the search starts at the second entry",
         [](Workspace& ws) { ws.SetDefaultMarker("B"); }, {},
         [&](const Workspace&, const WorkSpaceForm& f) { EXPECT_EQ(marker(f), "BKB"); }},
        {"no entry begins with it: the first entry",
         [](Workspace& ws) { ws.SetDefaultMarker("ZZ"); }, {},
         [&](const Workspace& ws, const WorkSpaceForm&) { EXPECT_EQ(ws.GetDefaultMarker(), "BB"); }},
        {"OK sets the two forced zeros",
         [](Workspace& ws) {
             ws.SetOnLineSearch(1);
             ws.SetSaveGraphicFile(1);
         },
         {},
         [](const Workspace& ws, const WorkSpaceForm&) {
             EXPECT_EQ(ws.GetOnLineSearch(), 0);
             EXPECT_EQ(ws.GetSaveGraphicFile(), 0);
         }},
        {"White stores its colour", {}, [](WorkSpaceForm& f) { f.m_screen = 1; },
         [](const Workspace& ws, const WorkSpaceForm&) { EXPECT_EQ(ws.GetScreenColour(), 0xff0062); }},
        {"CP unset becomes the new format", {}, {},
         [](const Workspace& ws, const WorkSpaceForm&) { EXPECT_EQ(ws.GetCP(), 1); }},
        {"width lists store their index plus one", {},
         [](WorkSpaceForm& f) {
             f.m_lineWidth = 0;
             f.m_textWidth = 4;
         },
         [](const Workspace& ws, const WorkSpaceForm&) {
             EXPECT_EQ(ws.GetLineWidth(), 1);
             EXPECT_EQ(ws.GetTxtWidth(), 5);
         }},
        {"an empty origin edit stores 0", {},
         [](WorkSpaceForm& f) {
             f.m_originX[kFormatB] = "";
             // The "Others" origin sits in the same arrays as the sheet formats, at its own index,
             // but is stored through its own pair of workspace values.
             f.m_originY[WorkSpaceForm::kOthersOrigin] = " 12 ";
         },
         [](const Workspace& ws, const WorkSpaceForm&) {
             EXPECT_EQ(ws.GetPrintOffsetX(kFormatB), 0);
             EXPECT_EQ(ws.GetOthersOffsetY(), 12);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh workspace for each case, so that nothing stored by one case reaches the next.
        Workspace ws;
        SetWorkspace(&ws);
        ws.SetJobInfo(std::make_unique<JobInfo>());
        ws.SetPdfReaderPath("/usr/bin/reader");
        // An empty std::function throws when called, hence the test here and before the edit. The
        // setup has to come before OnInitDialog, which reads the settings into the form.
        if (c.setup) c.setup(ws);
        WorkSpaceForm form;
        form.OnInitDialog(ws, ws.GetJobInfo());
        if (c.edit) c.edit(form);
        EXPECT_EQ(form.OnOK(ws, ws.GetJobInfo()), WorkSpaceForm::OkResult::Accepted);
        c.check(ws, form);
    }
    // The workspace of the last case is destroyed by now, so the global pointer goes back to the
    // fixture's.
    SetWorkspace(&m_ws);
}

TEST_F(WorkSpaceFormTest, RefusedOkStoresNothing) {
    const std::string before = Settings();
    // 32768 is one more than a signed 16-bit number holds, and 99999999999 is too large for 32
    // bits. The last three begin with digits: a parser that stops at the first odd character would
    // take them as 60, 6 and 60.
    for (const char* lines : {"0", "abc", "-3", "", "32768", "99999999999", "60x", "6e1", "60.0"}) {
        SCOPED_TRACE(lines);
        m_messages.m_calls.clear();
        WorkSpaceForm form = Opened();
        // Valid edits of other controls go with the bad line count. If OK stored them before it
        // checked the count, the settings text would differ.
        form.m_autoSave = false;
        form.m_screen = 1;
        form.m_distanceDecimal = 0;
        form.m_pdfFormat = false;
        form.m_textFormat = true;
        form.m_linesPerPage = lines;
        EXPECT_EQ(form.OnOK(m_ws, &Job()), WorkSpaceForm::OkResult::StayOpen);
        EXPECT_EQ(Boxes(kInvalidTotalLine, "Warning"), 1);
        EXPECT_EQ(m_messages.BeepCount(), 1);
        EXPECT_EQ(form.m_focus, WorkSpaceForm::Focus::LinesPerPage);
        // Cancel afterwards: every setting as it was.
        EXPECT_EQ(Settings(), before);
    }
    // No default marker selected: the dialog stays open without a word.
    m_messages.m_calls.clear();
    WorkSpaceForm form = Opened();
    form.m_marker = WorkSpaceForm::kNone;
    form.m_autoSave = false;
    EXPECT_EQ(form.OnOK(m_ws, &Job()), WorkSpaceForm::OkResult::StayOpen);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(Settings(), before);
    // Mended, the same dialog's OK stores.
    form.m_marker = 0;
    EXPECT_EQ(form.OnOK(m_ws, &Job()), WorkSpaceForm::OkResult::Accepted);
    // The edit made before the refusal was kept in the form, so the second OK stores it.
    EXPECT_EQ(m_ws.GetAutoSave(), 0);
}

// A plotting origin is a whole number of millimetres, a minus allowed: any
// other text is refused with its message on its own box, before anything
// is stored, at OK and before Printing Trouble Shoot opens.
TEST_F(WorkSpaceFormTest, AnOriginThatIsNoWholeNumberIsRefusedOnItsBox) {
    const std::string before = Settings();
    // "5mm", "1.5" and "1e2" begin with a valid number and "-" has no digit at all; the text must
    // be a number to its end.
    for (const char* typed : {"abc", "5mm", "1.5", "1e2", "-"}) {
        SCOPED_TRACE(typed);
        m_messages.m_calls.clear();
        WorkSpaceForm form = Opened();
        form.m_screen = 1;
        form.m_originY[kFormatC] = typed;
        EXPECT_EQ(form.OnOK(m_ws, &Job()), WorkSpaceForm::OkResult::StayOpen);
        // Checked before Trouble Shooting is tried on the same form, since that refusal may add a
        // message of its own.
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Number !"});
        EXPECT_EQ(form.m_focus, WorkSpaceForm::Focus::OriginY);
        EXPECT_EQ(form.m_focusOrigin, int(kFormatC));
        EXPECT_EQ(Settings(), before);
        bool ran = false;
        form.OnTroubleShooting(m_ws, [&] { ran = true; });
        EXPECT_FALSE(ran);
        EXPECT_EQ(Settings(), before);
    }
    WorkSpaceForm form = Opened();
    form.m_originX[kFormatB] = " -12 ";
    form.m_originY[kFormatB] = "";
    ASSERT_EQ(form.OnOK(m_ws, &Job()), WorkSpaceForm::OkResult::Accepted);
    EXPECT_EQ(m_ws.GetPrintOffsetX(kFormatB), -12);
    EXPECT_EQ(m_ws.GetPrintOffsetY(kFormatB), 0);
}

TEST_F(WorkSpaceFormTest, FormatSwitchKeepsTheTypedLines) {
    // One edit box serves both formats, and the form keeps a count for each. A switch puts the
    // typed count away for the format being left and shows the other: 70 is kept for PDF while 78
    // appears, then 50 is kept for text while 70 returns.
    WorkSpaceForm form = Opened();  // PDF shown: 84; text 78
    ASSERT_TRUE(form.EditShowsPdf());
    form.m_linesPerPage = "70";
    // The buttons are set before the handler runs. EditShowsPdf() tells which format the text in
    // the box belongs to, and that changes only when the handler accepts the switch.
    form.m_textFormat = true;
    form.m_pdfFormat = false;
    form.OnTextFormat();
    EXPECT_EQ(form.m_linesPerPage, "78");
    EXPECT_FALSE(form.EditShowsPdf());
    form.m_linesPerPage = "50";
    // A click on the format shown keeps the text.
    form.OnTextFormat();
    EXPECT_EQ(form.m_linesPerPage, "50");
    form.m_textFormat = false;
    form.m_pdfFormat = true;
    form.OnPdfFormat();
    EXPECT_EQ(form.m_linesPerPage, "70");
    EXPECT_TRUE(m_messages.m_calls.empty());
    // Nothing is stored until OK; then both kept values.
    EXPECT_EQ(m_ws.GetTotalLineText(), 78);
    ASSERT_EQ(form.OnOK(m_ws, &Job()), WorkSpaceForm::OkResult::Accepted);
    EXPECT_EQ(m_ws.GetTotalLineText(), 50);
    EXPECT_EQ(m_ws.GetTotalLinePdf(), 70);
    EXPECT_EQ(m_ws.GetJK(), 1);
}

TEST_F(WorkSpaceFormTest, RefusedFormatSwitchTurnsTheButtonsBack) {
    struct Case {
        const char* typed;
        // Blanks get a message of their own on a switch, whereas OK answers an empty box with the
        // same message as a zero.
        const char* message;
    } cases[] = {{"  ", kInvalidTotalLinePerPage}, {"0", kInvalidTotalLine}, {"x1", kInvalidTotalLine}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_messages.m_calls.clear();
        WorkSpaceForm form = Opened();
        form.m_linesPerPage = c.typed;
        form.m_textFormat = true;
        form.m_pdfFormat = false;
        form.OnTextFormat();
        EXPECT_EQ(Boxes(c.message, "Warning"), 1);
        EXPECT_EQ(m_messages.BeepCount(), 1);
        EXPECT_EQ(form.m_focus, WorkSpaceForm::Focus::LinesPerPage);
        // The box still holds the PDF count, so the buttons must return to PDF or they would name
        // a format the text does not belong to.
        EXPECT_TRUE(form.m_pdfFormat);
        EXPECT_FALSE(form.m_textFormat);
        EXPECT_EQ(form.m_linesPerPage, c.typed);
        EXPECT_TRUE(form.EditShowsPdf());
    }
}

TEST_F(WorkSpaceFormTest, TroubleShootingStoresTheOriginsAndRefillsTheSheetFormats) {
    WorkSpaceForm form = Opened();
    form.m_originX[kFormatA] = "12";
    form.m_originY[kFormatA] = "4";
    form.m_originX[WorkSpaceForm::kOthersOrigin] = "33";
    bool ran = false;
    // The callback stands in for the dialog. The handler stores the typed origins, runs it, then
    // reads the sheet formats back into the form.
    form.OnTroubleShooting(m_ws, [&] {
        ran = true;
        // The origins typed are stored before the dialog opens.
        EXPECT_EQ(m_ws.GetPrintOffsetX(kFormatA), 12);
        EXPECT_EQ(m_ws.GetOthersOffsetX(), 33);
        // Left is subtracted and top is added: 12 - 3 = 9 and 4 + 2 = 6. Had the typed origins not
        // been stored first, the shift would start from the default x of -5 and give -8.
        ApplyPrintShift(m_ws, {PrintShiftInput::kLeft, "3", PrintShiftInput::kTop, "2", kFormatA});
        // Right is added, so the stored x of "Others" goes from 33 to 38.
        ApplyPrintShift(m_ws, {PrintShiftInput::kRight, "5", PrintShiftInput::kTop, "1", kShiftFormatOthers});
    });
    // The checks inside the callback count for nothing if it never runs.
    ASSERT_TRUE(ran);
    EXPECT_EQ(form.m_originX[kFormatA], "9");
    EXPECT_EQ(form.m_originY[kFormatA], "6");
    // "Others" is not refilled.
    EXPECT_EQ(form.m_originX[WorkSpaceForm::kOthersOrigin], "33");
    EXPECT_EQ(m_ws.GetOthersOffsetX(), 38);
    // Cancel keeps what Trouble Shooting stored.
    EXPECT_EQ(m_ws.GetPrintOffsetX(kFormatA), 9);
}

TEST_F(WorkSpaceFormTest, ReaderSearchBrowseAndEmptyLocation) {
    const std::filesystem::path reader = ThePaths().InstallDir() / "pdfreader";
    std::ofstream(reader) << "#!/bin/sh\n";
    ::chmod(reader.c_str(), 0755);
    RecordingLauncher launcher;
    SetLauncher(&launcher);
    const char* savedPath = std::getenv("PATH");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv
    // changes the variable. PATH is emptied so that a reader installed on the machine cannot be
    // found by the search.
    const std::string path = savedPath ? savedPath : "";
    ::setenv("PATH", "", 1);

    m_ws.SetPdfReaderPath("/old/reader");
    launcher.SetRoleProgram(LaunchRole::PdfReader, "/nowhere/reader");
    WorkSpaceForm form = Opened();
    form.OnSearchReader(m_ws);
    EXPECT_EQ(Boxes("Adobe Acrobat Reader Not Found !", "Warning"), 1);
    // A search that finds nothing leaves the location as it was.
    EXPECT_EQ(form.m_readerLocation, "/old/reader");
    launcher.SetRoleProgram(LaunchRole::PdfReader, reader.string());
    form.OnSearchReader(m_ws);
    EXPECT_EQ(Boxes("Adobe Acrobat Reader Found !", "Info"), 1);
    EXPECT_EQ(form.m_readerLocation, reader.string());
    // Only OK stores it.
    EXPECT_EQ(m_ws.GetPdfReaderPath(), "/old/reader");
    ::setenv("PATH", path.c_str(), 1);
    // The launcher is a local of this test, so it must be taken out of the global before it goes
    // out of scope.
    SetLauncher(nullptr);

    FakeFileDialogService files;
    // Answers are used in order: the first stands for a cancelled dialog, which keeps the
    // location, and the second for a chosen file.
    files.m_answers = {std::nullopt, std::string("/usr/bin/evince")};
    form.OnBrowseReader();
    EXPECT_EQ(form.m_readerLocation, reader.string());
    form.OnBrowseReader();
    EXPECT_EQ(form.m_readerLocation, "/usr/bin/evince");
    ASSERT_EQ(files.m_requests.size(), 2u);
    EXPECT_EQ(files.m_requests[0].filter,
              "EXE Files (*.EXE)|(*.exe)|Adobe File (*.exe)|(*.exe)|All Files (*.*) |*.* ||");
    EXPECT_EQ(files.m_requests[0].initialFolder, "/usr/bin");
    EXPECT_EQ(files.m_requests[0].defaultExtension, "*.*");

    // An empty location is accepted with a warning and clears the path.
    form.m_readerLocation.clear();
    EXPECT_EQ(form.OnOK(m_ws, &Job()), WorkSpaceForm::OkResult::Accepted);
    EXPECT_EQ(Boxes(kReaderLocationEmpty, "Warning"), 1);
    EXPECT_EQ(m_ws.GetPdfReaderPath(), "");
}

namespace {

// Takes the place of the drawing window for the WorkSpace command: it reports a background colour
// and whether there is a view, and records the colours it is asked to draw with instead of
// drawing.
class RecordingRegeneration : public DrawingRegeneration {
public:
    bool ActiveBackground(int32_t& colour) const override {
        colour = m_background;
        return m_hasView;
    }
    void Regenerate(int32_t colour) override { m_regenerated.push_back(colour); }
    bool m_hasView = true;
    // Black is also what the default settings show, so an OK that leaves the colour alone counts
    // as no change.
    int32_t m_background = kScreenBlack;
    std::vector<int32_t> m_regenerated;
};

}  // namespace

TEST_F(WorkSpaceFormTest, CommandWritesTheSettingsAndRegeneratesOnAColourChange) {
    const std::filesystem::path settings = ThePaths().SettingsFile();
    RecordingRegeneration drawing;
    // Cancel: nothing written, nothing drawn.
    EXPECT_FALSE(RunWorkSpaceCommand([] { return false; }, drawing));
    // Also shows that the fixture itself writes no settings file, so the file found after OK comes
    // from the command.
    EXPECT_FALSE(std::filesystem::exists(settings));
    // OK with the colour unchanged: written, not regenerated.
    EXPECT_TRUE(RunWorkSpaceCommand(
        [this] {
            m_ws.SetAutoSave(0);
            return true;
        },
        drawing));
    ASSERT_TRUE(std::filesystem::exists(settings));
    EXPECT_TRUE(drawing.m_regenerated.empty());
    // OK with white: the view takes it.
    EXPECT_TRUE(RunWorkSpaceCommand(
        [this] {
            m_ws.SetScreenColour(kScreenWhite);
            return true;
        },
        drawing));
    EXPECT_EQ(drawing.m_regenerated, std::vector<int32_t>{kScreenWhite});
    // Without a drawing window the seam does nothing.
    drawing.m_hasView = false;
    m_ws.SetScreenColour(kScreenBlack);
    EXPECT_TRUE(RunWorkSpaceCommand([] { return true; }, drawing));
    // The one entry is still the white from before; this run added none.
    EXPECT_EQ(drawing.m_regenerated.size(), 1u);
    // The base class used as it is: the command must still succeed when no drawing side overrides
    // it.
    DrawingRegeneration none;
    EXPECT_TRUE(RunWorkSpaceCommand([] { return true; }, none));
}
