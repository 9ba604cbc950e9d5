// The data-entry window as a new user meets it on the sample job: Recent
// File opens the job on the computation window, Data Entry > Surveyed Line
// asks for the field book and opens the line grid; Change Field Book No,
// Update and Refresh, and the menus of both region families.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cad/ui/SketchDlgs.h"
#include "compute/CalVolReport.h"
#include "compute/ui/CalVolView.h"
#include "compute/ui/ConnectivityDefDlg.h"
#include "entry/DataEntryView.h"
#include "entry/FBEntry.h"
#include "entry/LineEntry.h"
#include "entry/ui/EntryMenus.h"
#include "entry/ui/FBView.h"
#include "entry/ui/FieldBookNoDlg.h"
#include "gui/menu_shots.h"
#include "gui/modal_script.h"
#include "gui/entry_windows.h"
#include "gui/sample_job_windows.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ObservedLine.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/ReportFiles.h"
#include "platform/Launcher.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "platform/qt/QtGrid.h"
#include "platform/qt/QtMessageService.h"
#include "platform/qt/QtText.h"
#include "platform/qt/StatusPanes.h"
#include "shell/ChildFrame.h"
#include "shell/DataEntryCommands.h"
#include "shell/FrameLogic.h"
#include "shell/JobCommands.h"
#include "shell/MainFrame.h"
#include "shell/QtWindowService.h"
#include "shell/ToolCommands.h"
#include "shell/WindowKinds.h"
#include "support/EveryCommand.h"
#include "support/SavedJob.h"
#include "support/TempPaths.h"
#include "support/TestFiles.h"
#include "tools/make-sample-job/SampleJob.h"

namespace {

void Save(const QPixmap& shot, const char* name) { SaveShotAs(shot, name); }

std::string CellText(QtGrid& grid, int col, int row) { return EntryCellText(grid, col, row); }

// Data Entry > Surveyed Line with the book's name typed and Open: whether
// the Field Book Number dialog came.
bool RunSurveyedLineOn(CMainFrame& frame, const char* book) {
    ModalScript pick([book](QDialog& dialog) {
        auto& fieldBooks = static_cast<CFieldBookNoDlg&>(dialog);
        fieldBooks.NameEdit()->setText(QString::fromLatin1(book));
        fieldBooks.OnOpen();
    });
    frame.RunCommand(kCmdSurveyedLine);
    return pick.m_ran;
}

}  // namespace

TEST(DataEntryWindow, SurveyedLineOpensTheSampleFieldBookFromTheComputationWindow) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        workspace.SetShowMarker(0);

        // The computation window offers Surveyed Line and PO Line.
        frame.UpdateCommandStates();
        QAction* surveyed = frame.MenuAction(kCmdSurveyedLine);
        ASSERT_NE(surveyed, nullptr);
        EXPECT_TRUE(surveyed->isEnabled());
        EXPECT_TRUE(frame.MenuAction(kCmdViewAllFieldBooks)->isEnabled());
        EXPECT_TRUE(frame.MenuAction(kCmdPoLines)->isEnabled());
        SaveMenuShot(frame, "menu_147.png");

        ModalScript pick([](QDialog& dialog) {
            auto& fieldBooks = static_cast<CFieldBookNoDlg&>(dialog);
            EXPECT_EQ(fieldBooks.windowTitle(), QStringLiteral("Field Book Number"));
            ASSERT_EQ(fieldBooks.List()->count(), 2);
            EXPECT_EQ(fieldBooks.List()->item(0)->text(), QStringLiteral("FB101"));
            EXPECT_EQ(fieldBooks.List()->item(1)->text(), QStringLiteral("FB102"));
            EXPECT_EQ(fieldBooks.SurveyFileEdit()->text(), QStringLiteral("PU/CONTOH/2026/118"));
            EXPECT_EQ(fieldBooks.NameEdit()->maxLength(), 8);
            Save(fieldBooks.grab(), "field_book_number_175.png");
            fieldBooks.List()->setCurrentRow(0);
            EXPECT_EQ(fieldBooks.NameEdit()->text(), QStringLiteral("FB101"));
            fieldBooks.OnOpen();
        });
        surveyed->trigger();
        EXPECT_TRUE(pick.m_ran);
        EXPECT_FALSE(pick.m_rescued);

        CChildFrame* child = frame.WindowsService().ActiveChild();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->windowTitle(), QStringLiteral("Surveyed Line Entry FB101"));
        EXPECT_EQ(child->Kind(), kKindDataEntry);
        EXPECT_EQ(frame.ShownMenu(), &DataEntryMenu136());
        CFBView* view = ActiveEntryView(frame);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GridWidget(), nullptr);
        QtGrid& grid = *view->GridWidget();
        EXPECT_EQ(grid.Surface().GetNumberRows(), 30);
        EXPECT_EQ(grid.Engine().CellForShow(0, -1).m_text, "Dari");
        EXPECT_EQ(grid.Engine().CellForShow(3, -1).m_text, "Jarak");
        EXPECT_EQ(CellText(grid, 2, 0), " 45.5520");
        EXPECT_EQ(CellText(grid, 3, 0), "117.083");
        EXPECT_EQ(CellText(grid, 0, 3) + "-" + CellText(grid, 1, 3), "4-5");
        EXPECT_EQ(CellText(grid, 0, 4), "");
        LineFieldBook* fb101 = theMapObj()->FindFieldBook("FB101");
        EXPECT_EQ(fb101->GetOpenWindowCount(), 1);
        child->showMaximized();
        QApplication::processEvents();
        Save(frame.grab(), "surveyed_line_entry_fb101.png");
        SaveMenuShot(frame, "menu_136.png");

        // A new line typed into the Qt grid is stored; the next row starts
        // at its To.
        grid.Surface().GotoCell(0, 4);
        // Each key goes where the focus is: the editor once typing began.
        auto type = [&grid](const QString& text) {
            for (QChar ch : text) QTest::keyClicks(grid.FocusTarget(), QString(ch));
            QTest::keyClick(grid.FocusTarget(), Qt::Key_Return);
        };
        type(QStringLiteral("5"));
        EXPECT_EQ(CellText(grid, 1, 4), "6");
        type(QStringLiteral("9"));
        type(QStringLiteral("120.1500"));
        type(QStringLiteral("88.5"));
        EXPECT_EQ(CellText(grid, 3, 4), "88.500");
        EXPECT_NE(theMapObj()->FindLine("5", "9"), nullptr);
        EXPECT_EQ(CellText(grid, 0, 5), "9");
        EXPECT_EQ(grid.Surface().GetCurrentRow(), 5);
        EXPECT_EQ(view->Logic().Grid()->LoadedCount(), 5);

        // Surveyed Line again on FB101 brings the same window up.
        EXPECT_TRUE(RunSurveyedLineOn(frame, "FB101"));
        EXPECT_EQ(frame.WindowsService().Children().size(), 2u);

        // Change Field Book No asks over the grid; Cancel moves nothing.
        ModalScript change([&frame](QDialog& dialog) {
            auto& changeDlg = static_cast<CChangeFBNoDlg&>(dialog);
            EXPECT_EQ(changeDlg.windowTitle(), QStringLiteral("Change Field Book Number"));
            EXPECT_TRUE(changeDlg.FromRowEdit()->hasFocus());
            changeDlg.FromRowEdit()->setText(QStringLiteral("2"));
            changeDlg.ToRowEdit()->setText(QStringLiteral("4"));
            changeDlg.FieldBookEdit()->setText(QStringLiteral("FB102"));
            QPixmap shot = frame.grab();
            const QPixmap box = changeDlg.grab();
            QPainter painter(&shot);
            painter.drawPixmap((shot.width() - box.width()) / 2, (shot.height() - box.height()) / 2,
                               box);
            painter.end();
            Save(shot, "change_field_book_189.png");
            changeDlg.reject();
        });
        frame.RunCommand(kCmdEntryChangeFieldBookNo);
        EXPECT_TRUE(change.m_ran);
        EXPECT_EQ(view->Logic().Grid()->LoadedCount(), 5);

        // Update then Refresh: the status bar ends with "Done !".
        frame.RunCommand(kCmdEntryUpdate);
        EXPECT_EQ(frame.Panes().PaneText(0), QStringLiteral("Done !"));
        // Route Definition is taken by the window and does nothing.
        EXPECT_TRUE(frame.RunCommand(kCmdEntryRouteDefinition));
        EXPECT_TRUE(frame.MenuAction(kCmdEntryRouteDefinition)->isEnabled());
        // Find opens "Line Attributes" on the job, as the program's start
        // installs it.
        InstallSketchDialogs();
        frame.UpdateCommandStates();
        EXPECT_TRUE(frame.MenuAction(kCmdEntryFind)->isEnabled());
        ModalScript find([](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Line Attributes"));
            dialog.reject();
        });
        frame.RunCommand(kCmdEntryFind);
        EXPECT_TRUE(find.m_ran);

        // The other region family: menu 180 on the next window.
        workspace.SetRegionMode(kRegion21);
        EXPECT_TRUE(RunSurveyedLineOn(frame, "FB102"));
        EXPECT_EQ(frame.ShownMenu(), &DataEntryMenu180());
        EXPECT_EQ(frame.WindowsService().ActiveChild()->windowTitle(),
                  QStringLiteral("Surveyed Line Entry FB102"));
        SaveMenuShot(frame, "menu_180.png");
        workspace.SetRegionMode(kRegion23);

        // A window of a mode without a grid takes a resize and every command.
        // No command opens mode 2.
        frame.SetFieldBookMode(2);
        workspace.GetApplication()->SetWindowKind(kKindDataEntry);
        workspace.GetApplication()->OnFileNew();
        CFBView* empty = ActiveEntryView(frame);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->GridWidget(), nullptr);
        frame.WindowsService().ActiveChild()->resize(400, 300);
        for (int id : DataEntryView::CommandIds())
            if (id != kCmdEntryCopy && id != kCmdEntryPaste && id != kCmdEntryFind) frame.RunCommand(id);

        frame.WindowsService().CloseAllDocuments();
        EXPECT_EQ(fb101->GetOpenWindowCount(), 0);
    });
}

namespace {

class FieldBookDialogWidgets : public ::testing::Test {
protected:
    FieldBookDialogWidgets() {
        SetWorkspace(&m_workspace);
        SetMapObj(&m_store);
    }
    ~FieldBookDialogWidgets() override {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
    Workspace m_workspace;
    MapObj m_store;
    FakeMessageService m_messages;
};

TEST_F(FieldBookDialogWidgets, TheNameEditCutsAtEightAndOpenEndsWithANewFieldBook) {
    FieldBookNoForm form;
    CFieldBookNoDlg dialog(form);
    dialog.show();
    QTest::keyClicks(dialog.NameEdit(), QStringLiteral("FB1234567"));
    EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("FB123456"));
    EXPECT_TRUE(dialog.OpenButton()->isDefault());
    dialog.OnOpen();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_NE(form.m_chosen, nullptr);
    EXPECT_EQ(form.m_chosen->GetName(), "FB123456");
}

// Open on a typed name that the column check refuses shows the book's own
// values it checked; a second Open as shown never writes the job's values
// over the book's.
TEST_F(FieldBookDialogWidgets, ARefusedOpenShowsTheBooksOwnValuesItChecked) {
    m_workspace.SetJobInfo(std::make_unique<JobInfo>());
    m_workspace.GetJobInfo()->SetSurveyFileRef("PU/CONTOH/2026/118");
    m_workspace.GetJobInfo()->SetSurveyedBy("Ahmad");
    auto* book = new LineFieldBook(std::string_view("FB1"));
    ASSERT_TRUE(book->AddToJob());
    const std::string ownAssistant(40, 'S');
    book->SetSurveyFileNumber("PU/CONTOH/2026/9");
    book->SetFieldAssistant(ownAssistant);

    FieldBookNoForm form;
    CFieldBookNoDlg dialog(form);
    dialog.show();
    EXPECT_EQ(dialog.AssistantEdit()->text(), QStringLiteral("Ahmad"));
    QTest::keyClicks(dialog.NameEdit(), QStringLiteral("FB1"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        m_messages.m_calls.clear();
        dialog.OnOpen();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(m_messages.Texts().size(), 1u);
        EXPECT_NE(m_messages.Texts()[0].find(ownAssistant), std::string::npos);
        EXPECT_EQ(FromQString(dialog.SurveyFileEdit()->text()), "PU/CONTOH/2026/9");
        EXPECT_EQ(FromQString(dialog.AssistantEdit()->text()), ownAssistant);
        EXPECT_EQ(book->GetFieldAssistant(), ownAssistant);
    }
    // Shortened by the user, the book takes what was typed.
    dialog.AssistantEdit()->setText(QStringLiteral("Siti"));
    dialog.OnOpen();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(book->GetFieldAssistant(), "Siti");
    EXPECT_EQ(book->GetSurveyFileNumber(), "PU/CONTOH/2026/9");
}

TEST_F(FieldBookDialogWidgets, ChangeFieldBookNumberWalksOnEnterAndEndsOnlyOnOk) {
    ChangeFieldBookNoForm form;
    CChangeFBNoDlg dialog(form);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.FromRowEdit()->setFocus();
    // Enter in an empty From Row keeps the focus there.
    QTest::keyClick(dialog.FromRowEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog.FromRowEdit()->hasFocus());
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClicks(dialog.FromRowEdit(), QStringLiteral("2"));
    QTest::keyClick(dialog.FromRowEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog.ToRowEdit()->hasFocus());
    QTest::keyClicks(dialog.ToRowEdit(), QStringLiteral("4"));
    QTest::keyClick(dialog.ToRowEdit(), Qt::Key_Return);
    QTest::keyClicks(dialog.FieldBookEdit(), QStringLiteral("FB9"));
    QTest::keyClick(dialog.FieldBookEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog.OkButton()->hasFocus());
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.OkButton(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.m_fromRow, 2);
    EXPECT_EQ(form.m_toRow, 4);
    EXPECT_EQ(form.m_chosen, m_store.FindFieldBook("FB9"));
}

}  // namespace

namespace {

// A bad bearing typed into the Qt grid meets a real message box; after OK
// the cursor is back on the bearing, and a second bad one is told again.
// A job with the field book FB1 as the current one, for the line grid.
class DataEntryGrid : public ::testing::Test {
protected:
    DataEntryGrid() {
        SetWorkspace(&m_workspace);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        SetMapObj(&m_store);
        auto book = std::make_unique<LineFieldBook>(std::string_view("FB1"));
        book->AddToJob();
        m_book = book.release();
        m_workspace.SetCurrentFieldBook(m_book);
    }
    ~DataEntryGrid() override {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
    Workspace m_workspace;
    MapObj m_store;
    LineFieldBook* m_book = nullptr;
};

// The line grid on a shown Qt grid whose message boxes are real.
struct QtLineGrid {
    QtLineGrid() : boxes(&grid) {
        grid.resize(500, 400);
        grid.show();
        SetMessageService(&boxes);
        entry = CLineEntry::Create(grid.Engine());
    }
    ~QtLineGrid() {
        SetMessageService(nullptr);
        entry.reset();
    }
    QtGrid grid;
    QtMessageService boxes;
    std::unique_ptr<CLineEntry> entry;
};

TEST_F(DataEntryGrid, ABadBearingAsksInABoxAndReturnsToTheCell) {
    {
        QtLineGrid window;
        QtGrid& grid = window.grid;
        grid.Surface().GotoCell(0, 0);
        auto type = [&grid](const QString& text) {
            for (QChar ch : text) QTest::keyClicks(grid.FocusTarget(), QString(ch));
            QTest::keyClick(grid.FocusTarget(), Qt::Key_Return);
        };
        type(QStringLiteral("1"));
        type(QStringLiteral("2"));
        QString shown;
        ModalScript ok([&shown](QDialog& box) {
            if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                shown = label->text();
            box.accept();
        });
        type(QStringLiteral("400"));
        EXPECT_TRUE(ok.m_ran);
        EXPECT_EQ(shown, QStringLiteral("Invalid Bearing !"));
        EXPECT_EQ(grid.Surface().GetCurrentCol(), 2);
        EXPECT_EQ(grid.Surface().GetCurrentRow(), 0);
        // A second bad one is told again and stays as typed.
        ModalScript again([](QDialog& box) { box.accept(); });
        type(QStringLiteral("500"));
        EXPECT_TRUE(again.m_ran);
        EXPECT_EQ(CellText(grid, 2, 0), "500");
        EXPECT_EQ(grid.Surface().GetCurrentCol(), 2);
    }
}

// The Delete key's question on a stored line: No is the default button, so
// a stray Delete and Enter keep the line; only Yes deletes it.
TEST_F(DataEntryGrid, TheDeleteKeysQuestionIsAnsweredNoByEnter) {
    for (int i = 1; i <= 2; ++i) {
        auto line = std::make_unique<ObservedLine>();
        line->SetFromStation(std::to_string(i));
        line->SetToStation(std::to_string(i + 1));
        line->SetBearing(10.0, kAnglePacked);
        line->SetDistance(5.0, kMetre);
        line->SetKind(kLineObserved);
        line->SetNumber(m_workspace.GetJobInfo()->NextLineNumber());
        line->SetFieldBook(m_book);
        ASSERT_EQ(line->StoreInJob(), kDone);
        line.release();
    }
    {
        QtLineGrid window;
        QtGrid& grid = window.grid;
        std::unique_ptr<CLineEntry>& entry = window.entry;
        grid.Surface().GotoCell(1, 1);
        struct Press {
            const char* name;
            bool yes;
        };
        for (const Press& press : {Press{"Enter", false}, Press{"Yes", true}}) {
            SCOPED_TRACE(press.name);
            QString shown;
            bool noIsDefault = false;
            ModalScript question([&](QDialog& dialog) {
                auto* box = qobject_cast<QMessageBox*>(&dialog);
                if (!box) return;
                shown = box->text();
                noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
                if (press.yes)
                    box->button(QMessageBox::Yes)->click();
                else
                    QTest::keyClick(box, Qt::Key_Return);
            });
            QTest::keyClick(grid.FocusTarget(), Qt::Key_Delete);
            EXPECT_TRUE(question.m_ran);
            EXPECT_FALSE(question.m_rescued);
            EXPECT_EQ(shown, QStringLiteral("Delete Row 2 ?"));
            EXPECT_TRUE(noIsDefault);
            EXPECT_EQ(m_store.FindLine("2", "3") == nullptr, press.yes);
            EXPECT_EQ(entry->LoadedCount(), press.yes ? 1 : 2);
        }
    }
}

}  // namespace

namespace {

// Answers the next popup menu once it is up: the script sees the menu and
// picks an item by its command id.
class PopupScript {
public:
    explicit PopupScript(std::function<void(QMenu&)> script) : m_script(std::move(script)) {
        QTimer::singleShot(0, [this] { Run(); });
    }
    bool m_ran = false;

private:
    void Run() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            if (++m_tries < 400) QTimer::singleShot(5, [this] { Run(); });
            return;
        }
        m_ran = true;
        m_script(*menu);
    }
    std::function<void(QMenu&)> m_script;
    int m_tries = 0;
};

void ChooseMenuItem(QMenu& menu, int id) {
    for (QAction* action : menu.actions()) {
        if (action->data().toInt() != id) continue;
        menu.setActiveAction(action);
        QTest::keyClick(&menu, Qt::Key_Return);
        return;
    }
    menu.close();
}

std::string FBRowText(QtGrid& grid, int row) {
    std::string out = CellText(grid, 0, row);
    for (int c = 1; c <= 8; ++c) out += "|" + CellText(grid, c, row);
    return out;
}

}  // namespace

// The field-book grid as a new user meets it on the sample job ("MARKER" 1,
// with the page column turned on): Surveyed Line on FB101 with its marks, the mark popup of
// a new row, View All, and Print in report style 2 as the lines.txt listing.
TEST(DataEntryWindow, TheFieldBookGridOnTheSampleJob) {
    RecordingLauncher launcher;
    SetLauncher(&launcher);
    WithSampleJobFrame([&launcher](CMainFrame& frame, Workspace& workspace) {
        EXPECT_EQ(workspace.GetShowMarker(), 1);
        // The shipped settings keep the page column off; the user turns it
        // on ("Show Page Entry" in the settings dialog).
        EXPECT_EQ(workspace.GetShowPageEntry(), 0);
        workspace.SetShowPageEntry(1);

        EXPECT_TRUE(RunSurveyedLineOn(frame, "FB101"));
        CChildFrame* child = frame.WindowsService().ActiveChild();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->windowTitle(), QStringLiteral("Surveyed Line Entry FB101"));
        CFBView* view = ActiveEntryView(frame);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(dynamic_cast<CFBEntry*>(view->Logic().Grid()), nullptr);
        QtGrid& grid = *view->GridWidget();
        EXPECT_EQ(grid.Surface().GetNumberCols(), 10);
        EXPECT_EQ(grid.Engine().CellForShow(8, -1).m_text, "Muka Surat");
        EXPECT_EQ(grid.Surface().GetColWidth(8), 80);
        EXPECT_EQ(FBRowText(grid, 0), "1|BKB||2|PB|12| 45.5520|117.083|");
        EXPECT_EQ(FBRowText(grid, 1), "2|PB|12|3|BKL|| 73.0719|99.090|");
        EXPECT_EQ(view->Logic().Grid()->LoadedCount(), 4);
        child->showMaximized();
        QApplication::processEvents();

        // A new row: station 9 is not in the job, so leaving it offers the
        // mark popup beside the mark cell; "&2 BKL" comes back through the
        // window's command.
        grid.Surface().GotoCell(0, 4);
        QTest::keyClicks(grid.FocusTarget(), QStringLiteral("9"));
        PopupScript popup([&frame](QMenu& menu) {
            ASSERT_FALSE(menu.actions().isEmpty());
            EXPECT_EQ(menu.actions().front()->text(), QStringLiteral("&1 BKB"));
            QPixmap shot = frame.grab();
            const QPixmap box = menu.grab();
            QPainter painter(&shot);
            painter.drawPixmap(frame.mapFromGlobal(menu.pos()), box);
            painter.end();
            Save(shot, "surveyed_line_entry_fb101_marks.png");
            ChooseMenuItem(menu, 1022);
        });
        QTest::keyClick(grid.FocusTarget(), Qt::Key_Return);
        EXPECT_TRUE(popup.m_ran);
        EXPECT_EQ(CellText(grid, 1, 4), "BKL");
        EXPECT_EQ(CellText(grid, 3, 4), "10");
        EXPECT_EQ(grid.Surface().GetCurrentCol(), 3);

        // View All: every field book's lines, read-only. It reads the job:
        // the new row, not yet stored, is asked about first (No gives it up).
        FakeMessageService messages;
        messages.m_answers = {kAnswerNo};
        frame.RunCommand(kCmdViewAllFieldBooks);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Save changes to row 5 ?"});
        CChildFrame* all = frame.WindowsService().ActiveChild();
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(all->windowTitle(), QStringLiteral("View All Field Book [ Not Editable ]"));
        CFBView* allView = ActiveEntryView(frame);
        ASSERT_NE(allView, nullptr);
        QtGrid& allGrid = *allView->GridWidget();
        EXPECT_EQ(allGrid.Engine().CellForShow(8, -1).m_text, "Buku");
        EXPECT_EQ(allView->Logic().Grid()->LoadedCount(), 8);
        EXPECT_EQ(CellText(allGrid, 8, 0), "FB101");
        EXPECT_EQ(CellText(allGrid, 8, 7), "FB102");
        EXPECT_FALSE(allView->Logic().CanPaste());
        all->showMaximized();
        QApplication::processEvents();
        Save(frame.grab(), "view_all_field_book.png");

        // Print in report style 2 on FB101's window: the listing, shown in
        // the text editor.
        ASSERT_TRUE(frame.ActivateChildByTitle("Surveyed Line Entry FB101"));
        workspace.SetSurveyMode(kSurveyMode2);
        frame.RunCommand(kCmdEntryPrint);
        const std::string path = ChooseReportFile(kReportCodeLines).path.string();
        ASSERT_EQ(launcher.m_calls.size(), 1u);
        EXPECT_EQ(launcher.m_calls[0].args, std::vector<std::string>{path});
        const std::string listing = ReadFileBytes(path);
        EXPECT_NE(listing.find("DATA INPUT FILE"), std::string::npos);
        EXPECT_NE(listing.find("FB101"), std::string::npos);
        EXPECT_EQ(listing.find("FB102"), std::string::npos);
    });
    SetLauncher(nullptr);
}

namespace {

void ClickCell(QtGrid& grid, int col, int row) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(col, row).center());
}

void TypeText(QtGrid& grid, const char* text) {
    for (const char* p = text; *p; ++p) QTest::keyClicks(grid.FocusTarget(), QString(QChar(*p)));
}

}  // namespace

// What a stored row of the field-book window writes, on the sample job with
// real keys and clicks: a mark set in All Stations is not written back by
// F12 in FB101's window, which shows it once active again; an edit left with
// a click or an arrow is stored; a row's number takes the cursor to its
// first cell; closing with a changed row asks to save it.
TEST(DataEntryWindow, AStoredRowWritesOnlyWhatWasTypedInItsWindow) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace&) {
        FakeMessageService messages;
        ASSERT_TRUE(RunSurveyedLineOn(frame, "FB101"));
        CChildFrame* book = frame.WindowsService().ActiveChild();
        ASSERT_NE(book, nullptr);
        book->showMaximized();
        QApplication::processEvents();
        QtGrid& grid = *ActiveEntryView(frame)->GridWidget();
        const int loaded = ActiveEntryView(frame)->Logic().Grid()->LoadedCount();
        ASSERT_EQ(FBRowText(grid, 0), "1|BKB||2|PB|12| 45.5520|117.083|");

        // All Stations: station 2 becomes PB 7/8.
        QtGrid* stations = OpenEntryFromMenu(frame, kCmdAllStations, "All Station Marker Type ");
        ASSERT_NE(stations, nullptr);
        int row = 0;
        while (row < stations->Surface().GetNumberRows() && CellText(*stations, 0, row) != "2") ++row;
        ASSERT_LT(row, stations->Surface().GetNumberRows());
        ClickCell(*stations, 1, row);
        TypeEntryCells(*stations, {"pb", "7/8"});
        Station* two = theMapObj()->FindStation("2");
        ASSERT_NE(two, nullptr);
        EXPECT_EQ(two->GetMarker()->GetLowerNumber(), "8");

        // Back in FB101: the row shows the job's mark; F12 leaves it.
        ASSERT_TRUE(frame.ActivateChildByTitle("Surveyed Line Entry FB101"));
        QApplication::processEvents();
        EXPECT_EQ(CellText(grid, 5, 0), "7/8");
        ClickCell(grid, 7, 0);
        QTest::keyClick(grid.FocusTarget(), Qt::Key_F12);
        EXPECT_EQ(two->GetMarker()->GetUpperNumber(), "7");
        EXPECT_EQ(two->GetMarker()->GetLowerNumber(), "8");

        // An edit left with a click, then one left with an arrow.
        ReducedLine* first = theMapObj()->FindLine("1", "2");
        ReducedLine* second = theMapObj()->FindLine("2", "3");
        ASSERT_TRUE(first && second);
        ClickCell(grid, 6, 0);
        TypeEntryCells(grid, {"90.3010"});
        ClickCell(grid, 0, 2);
        EXPECT_DOUBLE_EQ(first->GetBearing().GetValue(), 90.3010);
        ClickCell(grid, 6, 1);
        TypeText(grid, "281.5800");
        QTest::keyClick(grid.FocusTarget(), Qt::Key_Up);
        EXPECT_DOUBLE_EQ(second->GetBearing().GetValue(), 281.5800);

        // A row's number: the cursor goes to its first cell.
        QHeaderView* numbers = grid.verticalHeader();
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {},
                          QPoint(numbers->width() / 2,
                                 numbers->sectionViewportPosition(loaded) + numbers->sectionSize(loaded) / 2));
        EXPECT_EQ(grid.Surface().GetCurrentCol(), 0);
        EXPECT_EQ(grid.Surface().GetCurrentRow(), loaded);

        // Closing with a changed row asks; Yes stores it.
        ClickCell(grid, 7, 1);
        TypeText(grid, "99.5");
        messages.m_calls.clear();
        messages.m_answers = {kAnswerYes};
        book->close();
        QApplication::processEvents();
        ASSERT_FALSE(messages.m_calls.empty());
        EXPECT_EQ(messages.m_calls.front().text, "Save changes to row 2 ?");
        EXPECT_DOUBLE_EQ(second->GetDistance().GetValue(), 99.5);
    });
}

namespace {

// Opens FB101 of the sample job in its window, maximised: its grid.
QtGrid& OpenSampleFieldBook(CMainFrame& frame) {
    EXPECT_TRUE(RunSurveyedLineOn(frame, "FB101"));
    CChildFrame* book = frame.WindowsService().ActiveChild();
    book->showMaximized();
    QApplication::processEvents();
    return *ActiveEntryView(frame)->GridWidget();
}

// Types a bearing into row 2 of FB101's window (the line 2-3) and enters
// the cell: the row is changed and not yet stored.
void TypeSecondRowBearing(QtGrid& grid, const char* bearing) {
    ClickCell(grid, kFBColBearing, 1);
    TypeEntryCells(grid, {bearing});
}

// Whether the job file as saved holds the line.
bool SavedJobHoldsLine(Workspace& workspace, const char* from, const char* to) {
    MapObj store;
    const bool loaded = ReadSavedJob(workspace.JobFilePath(".vlx"), store);
    const bool holds = loaded && store.FindLine(from, to) != nullptr;
    EXPECT_TRUE(loaded);
    return holds;
}

}  // namespace

// A changed row not yet stored is asked about by every path that closes or
// rewrites the window, with real keys, menus and heading clicks on the
// sample job: Close All, Edit > Refresh and a heading's double click; Cancel
// keeps what was typed, No gives it up, Yes stores it.
TEST(DataEntryWindow, EveryPathThatClosesOrRewritesTheGridAsksAboutAChangedRow) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace&) {
        FakeMessageService messages;
        QtGrid& grid = OpenSampleFieldBook(frame);
        ReducedLine* line = theMapObj()->FindLine("2", "3");
        ASSERT_NE(line, nullptr);
        const double stored = line->GetBearing().GetValue();
        auto typeBearing = [&grid] { TypeSecondRowBearing(grid, "322.3932"); };
        typeBearing();
        // Close All: Cancel keeps the window and the typed bearing.
        messages.m_answers = {kAnswerCancel};
        frame.RunCommand(kCmdCloseAll);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Save changes to row 2 ?"});
        ASSERT_NE(ActiveEntryView(frame), nullptr);
        EXPECT_EQ(CellText(grid, kFBColBearing, 1), "322.3932");
        EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), stored);
        // Refresh: No gives it up; the row shows the job's bearing.
        messages.m_calls.clear();
        messages.m_answers = {kAnswerNo};
        frame.RunCommand(kCmdEntryRefresh);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Save changes to row 2 ?"});
        EXPECT_EQ(CellText(grid, kFBColBearing, 1), " 73.0719");
        EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), stored);
        // A double click on the Dari heading: Cancel sorts nothing.
        typeBearing();
        messages.m_calls.clear();
        messages.m_answers = {kAnswerCancel};
        QHeaderView* headings = grid.horizontalHeader();
        QTest::mouseDClick(headings->viewport(), Qt::LeftButton, {},
                           QPoint(headings->sectionViewportPosition(kFBColFrom) + 5, headings->height() / 2));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Save changes to row 2 ?"});
        EXPECT_EQ(CellText(grid, kFBColBearing, 1), "322.3932");
        // Close All again: Yes stores the row, then every window closes.
        messages.m_calls.clear();
        messages.m_answers = {kAnswerYes};
        frame.RunCommand(kCmdCloseAll);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Save changes to row 2 ?"});
        EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 322.3932);
        EXPECT_TRUE(frame.WindowsService().Children().empty());
    });
}

// A new line typed in full but left before its page cell (Show Page Entry
// on) is asked about by Job > Save, which says "File Saved !" only once the
// line is in the job; the saved file holds it, and closing the window asks
// nothing more.
TEST(DataEntryWindow, JobSaveStoresATypedLineFirstAndTheFileHoldsIt) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        workspace.SetShowPageEntry(1);
        FakeMessageService messages;
        QtGrid& grid = OpenSampleFieldBook(frame);
        CChildFrame* book = frame.WindowsService().ActiveChild();
        const int row = ActiveEntryView(frame)->Logic().Grid()->LoadedCount();
        ClickCell(grid, kFBColFrom, row);
        TypeEntryCells(grid, {"3"});
        TypeText(grid, "9");
        // Station 9 is new: its mark comes from the popup.
        PopupScript popup([](QMenu& menu) { ChooseMenuItem(menu, 1022); });
        QTest::keyClick(grid.FocusTarget(), Qt::Key_Return);
        EXPECT_TRUE(popup.m_ran);
        TypeEntryCells(grid, {"10.0000", "20"});
        EXPECT_EQ(grid.Surface().GetCurrentCol(), kFBColPage);
        ClickCell(grid, kFBColFrom, 2);
        ASSERT_EQ(theMapObj()->FindLine("3", "9"), nullptr);

        messages.m_answers = {kAnswerYes};
        frame.RunCommand(kCmdJobSave);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Save changes to row 5 ?"});
        EXPECT_NE(theMapObj()->FindLine("3", "9"), nullptr);
        EXPECT_EQ(frame.Panes().PaneText(0), QStringLiteral("File Saved !"));
        EXPECT_TRUE(SavedJobHoldsLine(workspace, "3", "9"));
        messages.m_calls.clear();
        book->close();
        QApplication::processEvents();
        EXPECT_TRUE(messages.m_calls.empty());
    });
}

// A bearing typed in FB101 and not yet stored: Compute > Traverse from the
// computation window asks about it first, as Job > Save does. Cancel runs
// nothing; Yes stores the typed bearing, then the traverses are computed
// from it, and the computation window stays the one in front.
TEST(DataEntryWindow, ComputeSettlesATypedRowBeforeItReadsTheJob) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace&) {
        FakeMessageService messages;
        QtGrid& grid = OpenSampleFieldBook(frame);
        const ReducedLine* line = theMapObj()->FindLine("2", "3");
        ASSERT_NE(line, nullptr);
        const double stored = line->GetBearing().GetValue();
        TypeSecondRowBearing(grid, "73.0740");
        ASSERT_TRUE(frame.ActivateChildByTitle("Computation Process Report"));
        QApplication::processEvents();
        auto* comp = dynamic_cast<CCalVolView*>(frame.WindowsService().ActiveChild()->View());
        ASSERT_NE(comp, nullptr);
        const int logged = comp->ReportGrid().GetLastRow();

        messages.m_answers = {kAnswerCancel};
        EXPECT_TRUE(frame.RunCommand(kCmdCalVolTraverse));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Save changes to row 2 ?"});
        EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), stored);
        EXPECT_EQ(comp->ReportGrid().GetLastRow(), logged);
        EXPECT_EQ(CellText(grid, kFBColBearing, 1), " 73.0740");
        EXPECT_EQ(frame.WindowsService().ActiveChild()->View(), comp);

        messages.m_calls.clear();
        messages.m_answers = {kAnswerYes};
        EXPECT_TRUE(frame.RunCommand(kCmdCalVolTraverse));
        ASSERT_FALSE(messages.Texts().empty());
        EXPECT_EQ(messages.Texts().front(), "Save changes to row 2 ?");
        EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 73.0740);
        EXPECT_GT(comp->ReportGrid().GetLastRow(), logged);
        EXPECT_EQ(frame.WindowsService().ActiveChild()->View(), comp);

        // Nothing pending: the next Compute asks nothing of the grid.
        messages.m_calls.clear();
        EXPECT_TRUE(frame.RunCommand(kCmdCalVolTraverse));
        for (const std::string& text : messages.Texts()) EXPECT_EQ(text.find("Save changes"), std::string::npos);
    });
}

// Every command of every menu and tool bar passes the frame: with a
// bearing typed in FB101 and not yet stored, each one that reads the job
// asks about the row first, and Cancel runs nothing. Query Line, answered
// Yes, opens on the typed bearing, stored.
TEST(DataEntryWindow, EveryCommandOfEveryMenuAndToolBarSettlesATypedRowFirst) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace&) {
        FakeMessageService messages;
        QtGrid& grid = OpenSampleFieldBook(frame);
        const ReducedLine* line = theMapObj()->FindLine("2", "3");
        ASSERT_NE(line, nullptr);
        const double stored = line->GetBearing().GetValue();
        TypeSecondRowBearing(grid, "73.0750");
        int asked = 0;
        for (int id : EveryMenuAndToolBarCommand()) {
            if (FrameLogic::ReadsNothingOfTheJob(id)) continue;
            SCOPED_TRACE(id);
            messages.m_calls.clear();
            messages.m_answers = {kAnswerCancel};
            EXPECT_TRUE(frame.RunCommand(id));
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Save changes to row 2 ?"});
            ++asked;
        }
        EXPECT_GT(asked, 0);
        EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), stored);
        EXPECT_EQ(CellText(grid, kFBColBearing, 1), " 73.0750");

        InstallSketchDialogs();
        double shown = 0;
        ModalScript query([&shown](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Line Attributes"));
            shown = theMapObj()->FindLine("2", "3")->GetBearing().GetValue();
            dialog.reject();
        });
        messages.m_calls.clear();
        messages.m_answers = {kAnswerYes};
        frame.RunCommand(kCmdQueryLine);
        EXPECT_TRUE(query.m_ran);
        ASSERT_FALSE(messages.Texts().empty());
        EXPECT_EQ(messages.Texts().front(), "Save changes to row 2 ?");
        EXPECT_DOUBLE_EQ(shown, 73.0750);
    });
}

// The hourly save with a bearing typed in FB101 and not yet stored asks
// nothing and keeps the typed bearing on screen; the status bar says the
// file was saved and which row it does not hold.
TEST(DataEntryWindow, TheHourlySaveAsksNothingAndNamesTheRowNotStored) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        FakeMessageService messages;
        workspace.SetAutoSave(1);
        QtGrid& grid = OpenSampleFieldBook(frame);
        const std::string title = FromQString(frame.WindowsService().ActiveChild()->windowTitle());
        TypeSecondRowBearing(grid, "73.0740");
        frame.OnTimer();
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(CellText(grid, kFBColBearing, 1), " 73.0740");
        EXPECT_EQ(FromQString(frame.Panes().PaneText(0)), "File Saved ! Not yet stored: " + title + " row 2");
    });
}

namespace {

// Types the line 3-9 into the sample's FB101 as row 5 and leaves the row
// without storing it.
void TypeLineThreeToNineNotStored(CMainFrame& frame, Workspace& workspace) {
    // The page column holds the row open after its distance.
    workspace.SetShowPageEntry(1);
    QtGrid& grid = OpenSampleFieldBook(frame);
    const int row = ActiveEntryView(frame)->Logic().Grid()->LoadedCount();
    ClickCell(grid, kFBColFrom, row);
    TypeEntryCells(grid, {"3"});
    TypeText(grid, "9");
    PopupScript popup([](QMenu& menu) { ChooseMenuItem(menu, 1022); });
    QTest::keyClick(grid.FocusTarget(), Qt::Key_Return);
    EXPECT_TRUE(popup.m_ran);
    TypeEntryCells(grid, {"10.0000", "20"});
    ClickCell(grid, kFBColFrom, 2);
}

}  // namespace

// A line typed in FB101 as row 5 and not yet stored; a command asks about
// it and Yes stores it, then the command's own dialog stands (Surveyed
// Line's field book, Compute > Connection Line's "Input Cal Vol For Main
// Sheet", Define > Refix): the stored line is a whole step, and a tick
// while the dialog stands saves the job with it.
TEST(DataEntryWindow, ATickInTheDialogAfterTheRowWasStoredSavesTheRow) {
    for (int id : {int(kCmdSurveyedLine), int(kCmdCalVolConnectionLine), int(kCmdCalVolDefineRefix)}) {
        SCOPED_TRACE(id);
        WithSampleJobFrame([id](CMainFrame& frame, Workspace& workspace) {
            workspace.SetAutoSave(1);
            FakeMessageService messages;
            TypeLineThreeToNineNotStored(frame, workspace);
            ASSERT_EQ(theMapObj()->FindLine("3", "9"), nullptr);
            if (id != kCmdSurveyedLine) {
                ASSERT_TRUE(frame.ActivateChildByTitle("Computation Process Report"));
                QApplication::processEvents();
            }
            std::vector<std::string> statuses;
            bool lineSaved = false;
            ModalScript dialog([&](QDialog& shown) {
                frame.OnTimer();
                statuses.push_back(FromQString(frame.Panes().PaneText(0)));
                lineSaved = SavedJobHoldsLine(workspace, "3", "9");
                shown.reject();
            });
            messages.m_answers = {kAnswerYes};
            frame.RunCommand(id);
            QApplication::processEvents();
            EXPECT_TRUE(dialog.m_ran);
            ASSERT_FALSE(messages.Texts().empty());
            EXPECT_EQ(messages.Texts().front(), "Save changes to row 5 ?");
            ASSERT_FALSE(statuses.empty());
            EXPECT_TRUE(statuses.front().starts_with("File Saved !")) << statuses.front();
            EXPECT_TRUE(lineSaved) << "the row stored before the dialog is not in the save";
        });
    }
}

// A line typed in FB101 as row 5 and not yet stored; Define > Traverse
// asks about it and Yes stores it before the form opens. A tick while the
// form waits saves the job with that line, and a traverse the form stored
// with Done; a route still being typed stays out.
TEST(DataEntryWindow, ATickWhileADefineFormWaitsSavesTheRowTheCommandStoredAndTheFormsDone) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        workspace.SetAutoSave(1);
        FakeMessageService messages;
        TypeLineThreeToNineNotStored(frame, workspace);
        ASSERT_EQ(theMapObj()->FindLine("3", "9"), nullptr);
        ASSERT_TRUE(frame.ActivateChildByTitle("Computation Process Report"));
        QApplication::processEvents();

        std::string status;
        bool lineSaved = false, doneSaved = false, typedSaved = true;
        ModalScript define([&](QDialog& dialog) {
            auto& form = static_cast<CConnectivityDefDlg&>(dialog);
            const QString id = form.IdEdit()->text();
            form.RouteEdit()->setPlainText(QStringLiteral("1,2,3,1"));
            form.Button(416)->click();
            // The next route, typed and not stored.
            form.RouteEdit()->setPlainText(QStringLiteral("1,2,3"));
            frame.OnTimer();
            status = FromQString(frame.Panes().PaneText(0));
            lineSaved = SavedJobHoldsLine(workspace, "3", "9");
            MapObj saved;
            if (ReadSavedJob(workspace.JobFilePath(".vlx"), saved)) {
                doneSaved = saved.FindTraverse(FromQString(id)) != nullptr;
                typedSaved = saved.FindTraverse(FromQString(form.IdEdit()->text())) != nullptr;
            }
            dialog.reject();
        });
        messages.m_answers = {kAnswerYes};
        frame.RunCommand(kCmdDefineTraverse);
        EXPECT_TRUE(define.m_ran);
        ASSERT_FALSE(messages.Texts().empty());
        EXPECT_EQ(messages.Texts().front(), "Save changes to row 5 ?");
        EXPECT_EQ(status, "File Saved !");
        EXPECT_TRUE(lineSaved) << "the row the command stored is not in the save";
        EXPECT_TRUE(doneSaved) << "the traverse stored with Done is not in the save";
        EXPECT_FALSE(typedSaved) << "a route still being typed was saved";
    });
}
