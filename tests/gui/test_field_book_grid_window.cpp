// The field-book grid on the Qt grid with real keys, menus and boxes: the
// whole-row walks, a mistyped row mended, the Bering column's width, and
// where the grid's PDF print asks for its file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "entry/DataEntryView.h"
#include "entry/FBEntry.h"
#include "entry/ui/FBView.h"
#include "entry/ui/FieldBookNoDlg.h"
#include "model/ObservedLine.h"
#include "model/Station.h"
#include "gui/entry_windows.h"
#include "gui/modal_script.h"
#include "platform/qt/QtGrid.h"
#include "platform/qt/QtMessageService.h"
#include "platform/qt/QtPrintService.h"
#include "platform/qt/QtText.h"
#include "shell/DataEntryCommands.h"
#include "shell/MainFrame.h"
#include "tests/entry/fb_row_walks.h"

namespace {

void TypeKeys(QtGrid& grid, const std::string& text) {
    for (char ch : text) {
        if (ch == '\r')
            QTest::keyClick(grid.FocusTarget(), Qt::Key_Return);
        else
            QTest::keyClicks(grid.FocusTarget(), QString(QChar(ch)));
    }
}

// Answers every mark popup that comes up while it lives: the item with the
// id given, or Escape for 0.
class PopupAnswerer {
public:
    explicit PopupAnswerer(int item) : m_item(item) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(2);
    }
    int m_shown = 0;

private:
    void Poll() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            m_busy = false;
            return;
        }
        if (m_busy) return;
        m_busy = true;
        ++m_shown;
        for (QAction* action : menu->actions()) {
            if (m_item == 0 || action->data().toInt() != m_item) continue;
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
        QTest::keyClick(menu, Qt::Key_Escape);
    }
    int m_item;
    bool m_busy = false;
    QTimer m_timer;
};

// Presses OK on every message box that comes up while it lives, noting
// its text.
class BoxAnswerer {
public:
    BoxAnswerer() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(2);
    }
    std::vector<std::string> m_texts;

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_last) return;
        m_last = box;
        m_texts.push_back(FromQString(box->text()));
        box->accept();
    }
    QPointer<QMessageBox> m_last;
    QTimer m_timer;
};

class QtWalkDriver : public FBWalkDriver {
public:
    QtWalkDriver() {
        m_grid.resize(700, 400);
        m_grid.show();
        QApplication::processEvents();
    }
    GridEngine& Engine() override { return m_grid.Engine(); }
    int Type(const std::string& text, int popupItem) override {
        PopupAnswerer answer(popupItem);
        TypeKeys(m_grid, text);
        return answer.m_shown;
    }

    QtGrid m_grid;
};

TEST(FieldBookGridWindow, EveryWalkStoresWhatWasTypedAndChosen) {
    for (const FBRowWalk& walk : FBRowWalks()) {
        SCOPED_TRACE(WalkName(walk));
        QtWalkDriver driver;
        EXPECT_EQ(RunFBRowWalk(driver, walk), ExpectedWalk(walk));
        EXPECT_EQ(driver.m_grid.Engine().GetCurrentRow(), 1);
        EXPECT_EQ(driver.m_grid.Engine().GetCurrentCol(), 0);
    }
}

// A surveyor's mistakes typed into the window: every wrong value is told
// in a box and stays in its cell; the line keeps only the mended values.
TEST(FieldBookGridWindow, AMistypedRowStoresOnlyTheMendedValues) {
    Workspace workspace;
    SetWorkspace(&workspace);
    workspace.SetJobInfo(std::make_unique<JobInfo>());
    auto store = std::make_unique<MapObj>();
    SetMapObj(store.get());
    auto book = std::make_unique<LineFieldBook>(std::string_view("FB1"));
    book->AddToJob();
    workspace.SetCurrentFieldBook(book.release());
    workspace.SetShowMarker(1);
    for (const char* name : {"1", "3"}) {
        auto station = std::make_unique<Station>(name);
        station->AddToJob();
        station.release()->SetMarkerText("BKL", "", "");
    }
    {
        auto line = std::make_unique<ObservedLine>();
        line->SetFromStation("5");
        line->SetToStation("1");
        line->SetBearing(10.0, kAnglePacked);
        line->SetDistance(100.04, kMetre);
        line->SetKind(kLineObserved);
        line->SetNumber(workspace.GetJobInfo()->NextLineNumber());
        line->SetFieldBook(workspace.GetCurrentFieldBook());
        ASSERT_EQ(line->StoreInJob(), kDone);
        line.release();
    }
    {
        QtGrid grid;
        grid.resize(700, 400);
        grid.show();
        QtMessageService boxes(&grid);
        SetMessageService(&boxes);
        DataEntryView view(&grid.Engine(), kEntryModeFieldBook);
        grid.Surface().GotoCell(0, 1);
        BoxAnswerer answers;
        TypeKeys(grid, "1\r3\r361.0000\r400\r");
        EXPECT_EQ(EntryCellText(grid, 6, 1), "400");
        EXPECT_EQ(grid.Surface().GetCurrentCol(), 6);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(7, 1).center());
        TypeKeys(grid, "-5\r\r");
        EXPECT_EQ(EntryCellText(grid, 7, 1), "-5");
        EXPECT_EQ(store->FindLine("1", "3"), nullptr);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(6, 1).center());
        TypeKeys(grid, "45.3020\r100.041\r");
        EXPECT_EQ(answers.m_texts,
                  (std::vector<std::string>{"Invalid Bearing !", "Invalid Bearing !",
                                            "Invalid Distance !", "Invalid Distance !"}));
        ReducedLine* line = store->FindLine("1", "3");
        ASSERT_NE(line, nullptr);
        EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 45.302);
        EXPECT_DOUBLE_EQ(line->GetDistance().GetValue(), 100.041);
        EXPECT_EQ(grid.Surface().GetCurrentRow(), 2);
        SetMessageService(nullptr);
    }
    store.reset();
    SetMapObj(nullptr);
    SetWorkspace(nullptr);
}

// On the sample job: the Bering column shows the widest bearing whole at
// the window's font, and the grid's print asks for its PDF in the job
// folder.
TEST(FieldBookGridWindow, BeringHoldsAWholeBearingAndPrintStartsInTheJobFolder) {
    WithSampleJobFrame([](CMainFrame& frame, Workspace& workspace) {
        ModalScript pick([](QDialog& dialog) {
            auto& fieldBooks = static_cast<CFieldBookNoDlg&>(dialog);
            fieldBooks.NameEdit()->setText(QStringLiteral("FB101"));
            fieldBooks.OnOpen();
        });
        frame.RunCommand(kCmdSurveyedLine);
        CFBView* view = ActiveEntryView(frame);
        ASSERT_NE(view, nullptr);
        QtGrid& grid = *view->GridWidget();
        const int needed = grid.fontMetrics().horizontalAdvance(QString::fromUtf8("359°59'59\""));
        EXPECT_GT(grid.columnWidth(kFBColBearing), needed);

        QString folder;
        std::optional<ModalScript> file;
        ModalScript range([&](QDialog& dialog) {
            file.emplace([&folder](QDialog& shown) {
                if (auto* files = qobject_cast<QFileDialog*>(&shown))
                    folder = files->directory().absolutePath();
                shown.reject();
            });
            dialog.accept();
        });
        frame.RunCommand(kCmdEntryPrint);
        EXPECT_TRUE(range.m_ran);
        ASSERT_TRUE(file && file->m_ran);
        EXPECT_EQ(std::filesystem::path(FromQString(folder)),
                  std::filesystem::weakly_canonical(workspace.JobFolderPath()));
    });
}

// A job store with field books of the names given, the first current,
// for a window test on the Qt grid; its settings as the walks set them.
class QtGridJob {
public:
    explicit QtGridJob(std::initializer_list<const char*> books) {
        SetWorkspace(&m_workspace);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        SetMapObj(&m_store);
        SetOutputDevice(nullptr);
        for (const char* name : books) {
            auto book = std::make_unique<LineFieldBook>(std::string_view(name));
            book->AddToJob();
            LineFieldBook* added = book.release();
            if (!m_workspace.GetCurrentFieldBook()) m_workspace.SetCurrentFieldBook(added);
        }
        m_workspace.SetShowMarker(1);
        m_workspace.SetShowPageEntry(0);
        m_workspace.SetUserDefineMarker(0);
        m_workspace.SetKeepDefaultMarker(0);
    }
    ~QtGridJob() {
        SetOutputDevice(nullptr);
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
    ObservedLine* AddLine(const char* from, const char* to, double bearing) {
        auto line = std::make_unique<ObservedLine>();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(5.0, kMetre);
        line->SetKind(kLineObserved);
        line->SetNumber(m_workspace.GetJobInfo()->NextLineNumber());
        line->SetFieldBook(m_workspace.GetCurrentFieldBook());
        EXPECT_EQ(line->StoreInJob(), kDone);
        return line.release();
    }

    Workspace m_workspace;
    MapObj m_store;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
};

void ClickGridCell(QtGrid& grid, int col, int row, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(grid.viewport(), button, {}, grid.CellRect(col, row).center());
}

// Station 6 shows in three rows: its mark set from the popup in one row
// and its stone number typed in another are each written on their own by
// F12, with real keys, clicks and the popup.
TEST(FieldBookGridWindow, AStoneNumberTypedInOneRowKeepsTheMarkChosenInAnother) {
    QtGridJob job({"FB1"});
    job.AddLine("5", "6", 10.0);
    job.AddLine("6", "7", 20.0);
    job.AddLine("8", "6", 30.0);
    job.m_store.FindStation("6")->SetMarkerText("PB", "14", "");
    {
        QtWalkDriver driver;
        QtGrid& grid = driver.m_grid;
        DataEntryView view(&grid.Engine(), kEntryModeFieldBook);
        {
            PopupAnswerer answer(1022);
            ClickGridCell(grid, kFBColToMark, 0, Qt::RightButton);
            QApplication::processEvents();
        }
        ASSERT_EQ(EntryCellText(grid, kFBColToMark, 0), "BKL");
        ClickGridCell(grid, kFBColFromStone, 1);
        TypeKeys(grid, "9/9\r");
        QTest::keyClick(grid.FocusTarget(), Qt::Key_F12);
        EXPECT_EQ(fbwalk::MarkOf(job.m_store, "6"), "BKL 9/9");
        EXPECT_TRUE(job.m_messages.Texts().empty());
        EXPECT_EQ(EntryCellText(grid, kFBColToStone, 2), "9/9");
    }
}

// After a line refused as a second instance, a click on the next row's Dari
// goes there: the refused row keeps the To typed, no To is proposed over
// it, and no line nobody observed is stored.
TEST(FieldBookGridWindow, ARefusedLineKeepsWhatWasTypedAndAClickGoesWhereItPoints) {
    QtGridJob job({"A", "B"});
    {
        QtWalkDriver a;
        DataEntryView view(&a.Engine(), kEntryModeFieldBook);
        a.Type("1\r", 1022);
        a.Type("2\r", 1022);
        a.Type("45.0000\r100.000\r", 0);
        a.Type("2\r", 0);
        a.Type("3\r", 1021);
        a.Type("135.0000\r50.000\r", 0);
    }
    ASSERT_EQ(StoredLineText(job.m_store, "2", "3"), "2-3 135.0000 50.000");
    job.m_workspace.SetCurrentFieldBook(job.m_store.FindFieldBook("B"));
    {
        QtWalkDriver b;
        QtGrid& grid = b.m_grid;
        DataEntryView view(&grid.Engine(), kEntryModeFieldBook);
        b.Type("3\r2\r315.0005\r50.003\r", 0);
        EXPECT_EQ(job.m_messages.Texts(),
                  std::vector<std::string>{"Identical Line Found ! Second Instance Will be Ignored"});
        ClickGridCell(grid, kFBColFrom, 1);
        EXPECT_EQ(grid.Surface().GetCurrentCol(), kFBColFrom);
        EXPECT_EQ(grid.Surface().GetCurrentRow(), 1);
        EXPECT_EQ(EntryCellText(grid, kFBColTo, 0), "2");
        // Back on row 1's Dari, Enter proposes nothing over the To typed.
        ClickGridCell(grid, kFBColFrom, 0);
        b.Type("\r", 0);
        EXPECT_EQ(EntryCellText(grid, kFBColTo, 0), "2");
        EXPECT_EQ(job.m_messages.Texts().size(), 1u);
        EXPECT_EQ(job.m_store.FindStation("4"), nullptr);
        EXPECT_EQ(StoredLineText(job.m_store, "3", "4"), "none");
    }
}

}  // namespace
