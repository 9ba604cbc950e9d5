// The computation window inside the real main frame, offscreen: its menus
// by region mode, its command states and routing, the report lines sent
// through the frame, activation among several windows, resizing, and a
// picture of a long report for a look by eye.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScrollArea>
#include <QColorDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "compute/CalVolReport.h"
#include "compute/ui/CalVolMenus.h"
#include "compute/ui/CalVolView.h"
#include "compute/ui/RowSelDlg.h"
#include "gui/test_pictures.h"
#include "model/Workspace.h"
#include "platform/Codes.h"
#include "platform/Fakes.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/qt/QtGrid.h"
#include "platform/qt/QtPrintService.h"
#include "platform/qt/StatusPanes.h"
#include "platform/qt/QtText.h"
#include "shell/ChildFrame.h"
#include "shell/JobCommands.h"
#include "shell/MainFrame.h"
#include "shell/QtWindowService.h"
#include "shell/SplashWnd.h"
#include "shell/Vlxwin32App.h"
#include "shell/WindowKinds.h"
#include "shell/WindowRegistry.h"
#include "support/TempPaths.h"

namespace {

// Opens windows as the application does: the kind's resource for the
// region mode, the resource's fresh title.
class CalVolOpener : public ApplicationWindows {
public:
    int16_t GetWindowKind() const override { return m_kind; }
    void SetWindowKind(int16_t kind) override { m_kind = kind; }
    void OnFileNew() override {
        const Workspace& ws = theWorkspace();
        const int resource =
            WindowKindResource(m_kind, ws.GetRegionMode(), ws.GetSerializationMode());
        Windows().OpenWindow(m_kind, resource, NewWindowTitle(resource));
    }
    int16_t m_kind = 0;
};

// A frame that also signs files with 7359, as the finished program does.
class SigningFrame : public CMainFrame {
public:
    SigningFrame() {
        m_commandMap.On(kCmdSignFile, [this] { ++m_signRuns; });
    }
    int m_signRuns = 0;
};

// Events, and the windows closed meanwhile really gone.
void Settle() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The whole height of the row lies in the rows' area.
bool RowInView(QtGrid& widget, int row) {
    const QRect cell = widget.CellRect(0, row);
    return cell.top() >= 0 && cell.bottom() <= widget.viewport()->rect().bottom();
}

// Where the style draws the thumb and its track.
struct Thumb {
    QRect slider;
    QRect groove;
};

Thumb ThumbOf(QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    QStyle* style = bar->style();
    return {style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar),
            style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar)};
}

// The thumb follows the rows shown: at the top of its track with the first
// row at the top, at the bottom with the last row in view, in between
// otherwise, and the bar, the view and the engine agree on the top row.
void ExpectThumbFollowsTheRows(QtGrid& grid, const std::string& where) {
    SCOPED_TRACE(where);
    QScrollBar* bar = grid.verticalScrollBar();
    const int rows = grid.Engine().GetNumberRows();
    const Thumb thumb = ThumbOf(bar);
    EXPECT_EQ(grid.Engine().GetTopRow(), bar->value());
    if (bar->maximum() == 0) {
        EXPECT_EQ(grid.CellRect(0, 0).top(), 0);
        EXPECT_TRUE(RowInView(grid, rows - 1));
        return;
    }
    ASSERT_TRUE(bar->isVisible());
    if (bar->value() == 0) {
        EXPECT_EQ(grid.CellRect(0, 0).top(), 0);
        EXPECT_FALSE(RowInView(grid, rows - 1));
        EXPECT_EQ(thumb.slider.top(), thumb.groove.top());
    } else if (bar->value() == bar->maximum()) {
        EXPECT_TRUE(RowInView(grid, rows - 1));
        EXPECT_LT(grid.CellRect(0, 0).top(), 0);
        EXPECT_EQ(thumb.slider.bottom(), thumb.groove.bottom());
    } else {
        EXPECT_EQ(grid.rowAt(0), bar->value());
        EXPECT_EQ(grid.CellRect(0, bar->value()).top(), 0);
        EXPECT_FALSE(RowInView(grid, rows - 1));
        EXPECT_GT(thumb.slider.top(), thumb.groove.top());
        EXPECT_LT(thumb.slider.bottom(), thumb.groove.bottom());
    }
}

// The report column fills the rows' area, never narrower than 700.
void ExpectColumnFillsTheWindow(QtGrid& grid, const std::string& where) {
    SCOPED_TRACE(where);
    const int area = grid.viewport()->width();
    EXPECT_EQ(grid.columnWidth(0), std::max(700, area));
    EXPECT_EQ(grid.horizontalScrollBar()->isVisible(), area < 700);
    EXPECT_EQ(grid.Engine().GetColWidth(0), 700);
}

std::string CellText(CCalVolView& view, int row) {
    std::string text;
    view.ReportGrid().Grid().GetCellText(0, row, text);
    return text;
}

GridColour CellColour(CCalVolView& view, int row) {
    GridCell cell;
    view.ReportGrid().Grid().GetCell(0, row, cell);
    return cell.m_textColour;
}

class CalVolWindow : public ::testing::Test {
protected:
    CalVolWindow() {
        SetWorkspace(&m_ws);
        m_ws.SetApplication(&m_opener);
        RegisterComputationWindow();
        m_frame = std::make_unique<SigningFrame>();
        SetFrameService(m_frame.get());
        m_ws.SetMainFrame(m_frame.get());
        m_ws.SetJobOpenFlag(1);
        m_frame->resize(1024, 768);
        m_frame->show();
        QApplication::processEvents();
    }
    ~CalVolWindow() override {
        m_ws.SetJobOpenFlag(0);
        m_ws.SetMainFrame(nullptr);
        SetFrameService(nullptr);
        m_frame.reset();
        CSplashWnd::EnableSplashScreen(0);
        delete CSplashWnd::Current();
        UnregisterWindowKind(kKindComputationReport);
        m_ws.SetApplication(nullptr);
        SetWorkspace(nullptr);
    }

    // Job, Window, COMP.
    CCalVolView* OpenComp() {
        m_frame->RunCommand(kCmdWindowComp);
        QApplication::processEvents();
        CChildFrame* child = m_frame->WindowsService().ActiveChild();
        return child ? dynamic_cast<CCalVolView*>(child->View()) : nullptr;
    }
    static CChildFrame* FrameOf(CCalVolView* view) {
        return dynamic_cast<CChildFrame*>(view->parentWidget());
    }

    ScopedTempPaths m_paths;
    Workspace m_ws;
    CalVolOpener m_opener;
    FakeMessageService m_messages;
    std::unique_ptr<SigningFrame> m_frame;
};

}  // namespace

TEST(CalVolMenus, EveryWindowCommandAndViewerIsOnBothMenus) {
    for (const std::vector<MenuItem>* menu : {&CalVolMenu147(), &CalVolMenu181()}) {
        const std::vector<int> ids = MenuCommandIds(*menu);
        const std::set<int> onMenu(ids.begin(), ids.end());
        for (const CalVolCommandEntry& entry : CalVolCommandTable()) {
            // 8146 is the same computation as 7359 and on no menu.
            if (entry.id == kCmdCalVolCoordConnection) continue;
            EXPECT_TRUE(onMenu.count(entry.id)) << entry.id;
        }
        EXPECT_FALSE(onMenu.count(kCmdCalVolCoordConnection));
        for (int viewer : {8142, 8153, 8120, 8140, 8151, 7042})
            EXPECT_TRUE(onMenu.count(viewer)) << viewer;
        for (int job : MenuCommandIds({ChildJobPopup()})) EXPECT_TRUE(onMenu.count(job)) << job;
        ASSERT_FALSE(menu->empty());
        EXPECT_EQ(menu->front().text, "&Job");
    }
}

namespace {

// A host whose frame cannot be made: start-up stops after its first steps.
class NoFrameHost : public StartupHost {
public:
    void EnableSplashScreen(int) override {}
    void LoadProfile() override {}
    FrameService* CreateMainFrame() override { return nullptr; }
    void RunAboutBox() override {}
};

}  // namespace

TEST(CalVolRegistration, StartUpRegistersKind4WithAMenuPerResource) {
    UnregisterWindowKind(kKindComputationReport);
    NoFrameHost host;
    {
        CVlxwin32App app(host);
        EXPECT_EQ(app.InitInstance({}), kStartupFailed);
    }
    const WindowKindViews* views = FindWindowKindViews(kKindComputationReport);
    ASSERT_NE(views, nullptr);
    ASSERT_TRUE(views->view);
    EXPECT_EQ(views->MenuFor(kResComputation23), &CalVolMenu147());
    EXPECT_EQ(views->MenuFor(kResComputation), &CalVolMenu181());
    // The reduced window of the Standard Traverse command is not this one.
    EXPECT_EQ(FindWindowKindViews(13), nullptr);
    UnregisterWindowKind(kKindComputationReport);
}

TEST_F(CalVolWindow, MenuFollowsTheRegionMode) {
    struct Case {
        int16_t region;
        const std::vector<MenuItem>* menu;
        const char* coordConnectionText;
    };
    const Case cases[] = {
        {kRegion23, &CalVolMenu147(), "Coordinates Connectivity"},
        {kRegion21, &CalVolMenu181(), "Shooting  Line"},
        {kRegion22, &CalVolMenu181(), "Shooting  Line"},
    };
    std::vector<CCalVolView*> views;
    for (const Case& c : cases) {
        m_ws.SetRegionMode(c.region);
        CCalVolView* view = OpenComp();
        ASSERT_NE(view, nullptr) << c.region;
        views.push_back(view);
        EXPECT_EQ(FrameOf(view)->windowTitle(), QStringLiteral("Computation Process Report"));
        EXPECT_EQ(m_frame->ShownMenu(), c.menu) << c.region;
        ASSERT_NE(m_frame->MenuAction(kCmdCalVolShootingLine), nullptr);
        EXPECT_EQ(m_frame->MenuAction(kCmdCalVolShootingLine)->text(),
                  QString::fromLatin1(c.coordConnectionText));
        EXPECT_EQ(m_frame->MenuAction(kCmdCalVolPrintPreview)->text(),
                  QStringLiteral("Print Pre&view"));
    }
    // A window keeps the menu of the resource it was built from.
    views.front()->ActivateWindow();
    QApplication::processEvents();
    EXPECT_EQ(m_frame->ShownMenu(), &CalVolMenu147());
    m_frame->WindowsService().CloseAllDocuments();
    QApplication::processEvents();
    EXPECT_EQ(m_frame->ShownMenu(), &MainFrameMenu());
}

TEST_F(CalVolWindow, ComputeReportAndDefinitionCommandsEnabled) {
    m_ws.SetRegionMode(kRegion21);
    ASSERT_NE(OpenComp(), nullptr);
    m_frame->UpdateCommandStates();
    for (const CalVolCommandEntry& entry : CalVolCommandTable()) {
        QAction* action = m_frame->MenuAction(entry.id);
        if (entry.id == kCmdCalVolCoordConnection) {
            EXPECT_EQ(action, nullptr);
            continue;
        }
        ASSERT_NE(action, nullptr) << entry.id;
        EXPECT_EQ(action->isEnabled(), entry.enabled) << entry.id;
    }
    for (int id : {int(kCmdCalVolDefineBase), int(kCmdCalVolTraverse), int(kCmdCalVolAll), int(kCmdCalVolClear), int(kCmdCalVolPrint), int(kCmdCalVolPrintPreview),
                   int(kCmdCalVolTextColour), int(kCmdCalVolPageColour),
                   int(kCmdCalVolHeadingColour), int(kCmdJobNew)})
        EXPECT_TRUE(m_frame->MenuAction(id)->isEnabled()) << id;
}

TEST_F(CalVolWindow, ShootingLineNeverSignsAFile) {
    ASSERT_NE(OpenComp(), nullptr);
    EXPECT_TRUE(m_frame->RunCommand(kCmdCalVolShootingLine));
    EXPECT_TRUE(m_frame->RunCommand(kCmdCalVolCoordConnection));
    EXPECT_EQ(m_frame->m_signRuns, 0);
    // Without the window the frame's own command runs.
    m_frame->WindowsService().CloseAllDocuments();
    QApplication::processEvents();
    EXPECT_TRUE(m_frame->RunCommand(kCmdSignFile));
    EXPECT_EQ(m_frame->m_signRuns, 1);
}

TEST_F(CalVolWindow, ClearRunsThroughTheFrame) {
    CCalVolView* view = OpenComp();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 3; ++i) m_frame->AddReportLine(Format("line %d", i));
    EXPECT_TRUE(m_frame->RunCommand(kCmdCalVolClear));
    EXPECT_EQ(view->ReportGrid().GetLastRow(), -1);
    EXPECT_EQ(CellText(*view, 2), " ");
    m_frame->AddReportLine("again");
    EXPECT_EQ(CellText(*view, 0), "again");
}

TEST_F(CalVolWindow, ReportLinesThroughTheFrameLandInTheActiveView) {
    CCalVolView* view = OpenComp();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_ws.GetReportView(), view);
    m_frame->AddReportLine("Computing Traverses............................");
    m_frame->AddReportLineColor("Process Abort !!", kReportLineRed);
    m_frame->AddReportLineColor("Route 2 = Linear Misc 1 : 9000 --> Passed !!", kReportLineGreen);
    m_frame->AddReportLineColor("other", 7);
    EXPECT_EQ(view->ReportGrid().GetLastRow(), 3);
    EXPECT_EQ(CellText(*view, 0), "Computing Traverses............................");
    EXPECT_EQ(CellText(*view, 1), "Process Abort !!");
    EXPECT_EQ(CellColour(*view, 0), GridRgb(0, 0, 0));
    EXPECT_EQ(CellColour(*view, 1), GridRgb(255, 0, 0));
    EXPECT_EQ(CellColour(*view, 2), GridRgb(0, 128, 0));
    EXPECT_EQ(CellColour(*view, 3), GridRgb(0, 0, 0));
}

TEST_F(CalVolWindow, LastActivatedViewKeepsTheLogWhenAnotherCloses) {
    CCalVolView* first = OpenComp();
    CCalVolView* second = OpenComp();
    ASSERT_TRUE(first && second && first != second);
    EXPECT_EQ(m_ws.GetReportView(), second);

    // Back to the first through its window (Process Report's way).
    first->ActivateWindow();
    QApplication::processEvents();
    EXPECT_EQ(m_frame->WindowsService().ActiveChild(), FrameOf(first));
    EXPECT_EQ(m_ws.GetReportView(), first);
    m_frame->AddReportLine("to the first");

    // Closing the window in the background leaves the log where it is.
    FrameOf(second)->close();
    Settle();
    EXPECT_EQ(m_ws.GetReportView(), first);
    m_frame->AddReportLine("still the first");
    EXPECT_EQ(first->ReportGrid().GetLastRow(), 1);
    EXPECT_EQ(CellText(*first, 1), "still the first");

    // Closing the last window drops the lines.
    FrameOf(first)->close();
    Settle();
    EXPECT_EQ(m_ws.GetReportView(), nullptr);
    m_frame->AddReportLine("nowhere");
}

TEST_F(CalVolWindow, ClosingTheActiveViewHandsTheLogToTheNextActivated) {
    CCalVolView* first = OpenComp();
    CCalVolView* second = OpenComp();
    ASSERT_TRUE(first && second);
    FrameOf(second)->close();
    Settle();
    // The area activates the window left, which takes the log.
    EXPECT_EQ(m_ws.GetReportView(), first);
    m_frame->AddReportLine("after");
    EXPECT_EQ(CellText(*first, 0), "after");
}

TEST_F(CalVolWindow, GridUsesAMonospacedFaceTenPixelsHigh) {
    CCalVolView* view = OpenComp();
    ASSERT_NE(view, nullptr);
    const GridEngine& grid = view->ReportGrid().Grid();
    EXPECT_EQ(grid.FontFace(), CCalVolView::GridFontFace());
    EXPECT_EQ(grid.FontHeight(), 10);
    const QFont shown = view->GridWidget().font();
    EXPECT_EQ(shown.pixelSize(), 10);
    EXPECT_TRUE(QFontInfo(shown).fixedPitch()) << QFontInfo(shown).family().toStdString();
    EXPECT_EQ(grid.GetNumberCols(), 1);
    EXPECT_EQ(grid.GetColWidth(0), 700);
}

TEST_F(CalVolWindow, TextColourUsesTheFramesColourDialog) {
    CCalVolView* view = OpenComp();
    ASSERT_NE(view, nullptr);
    m_frame->AddReportLine("coloured");
    bool seen = false;
    QTimer::singleShot(50, [&seen] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            seen = true;
            dialog->setCurrentColor(QColor(10, 20, 30));
            dialog->accept();
        }
    });
    EXPECT_TRUE(m_frame->RunCommand(kCmdCalVolTextColour));
    EXPECT_TRUE(seen);
    EXPECT_EQ(view->GetColour(), GridRgb(10, 20, 30));
    EXPECT_EQ(CellColour(*view, 0), GridRgb(10, 20, 30));
}

TEST_F(CalVolWindow, SelectionAsksTheRowSelectionDialog) {
    CCalVolView* view = OpenComp();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->ReportGrid().m_askRows);
    struct Case {
        bool ok;
        const char* from;
        const char* to;
    };
    for (const Case& c : {Case{true, "3", "12"}, Case{false, "1", "2"}}) {
        QTimer::singleShot(50, [&c] {
            auto* dialog = dynamic_cast<CRowSelDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->FromRowEdit()->setText(QString::fromLatin1(c.from));
            dialog->ToRowEdit()->setText(QString::fromLatin1(c.to));
            if (c.ok)
                dialog->OkButton()->click();
            else
                dialog->reject();
        });
        int from = -1, to = -1;
        EXPECT_EQ(view->ReportGrid().m_askRows(from, to), c.ok);
        if (c.ok) {
            EXPECT_EQ(from, 3);
            EXPECT_EQ(to, 12);
        }
    }
}

// Lines arrive, the user pages up and down, the window changes size and is
// maximised: in each state the thumb stands where the rows shown are, and
// the report column is as wide as the window.
TEST_F(CalVolWindow, ScrollBarThumbFollowsTheRowsShownInEverySize) {
    CCalVolView* view = OpenComp();
    ASSERT_NE(view, nullptr);
    CChildFrame* child = FrameOf(view);
    QtGrid& grid = view->GridWidget();
    int lines = 0;
    auto addLines = [&](int count) {
        for (int i = 0; i < count; ++i) m_frame->AddReportLine(Format("line %d", lines++));
        QApplication::processEvents();
    };
    auto press = [&](Qt::Key key) {
        QTest::keyClick(&grid, key);
        QApplication::processEvents();
    };
    struct Size {
        const char* name;
        std::function<void()> apply;
    };
    const Size sizes[] = {
        {"normal", [&] { child->resize(760, 420); }},
        {"low and narrow", [&] { child->resize(420, 170); }},
        {"maximised", [&] { child->showMaximized(); }},
        {"maximised in a larger frame", [&] { m_frame->resize(1400, 1000); }},
        {"normal again", [&] { child->showNormal(); }},
    };
    for (const Size& size : sizes) {
        size.apply();
        QApplication::processEvents();
        const std::string name = size.name;
        ExpectColumnFillsTheWindow(grid, name);
        ExpectThumbFollowsTheRows(grid, name + ", resized");
        addLines(lines < 20 ? 5 : 40);
        ExpectThumbFollowsTheRows(grid, name + ", lines written");
        EXPECT_TRUE(RowInView(grid, view->ReportGrid().GetLastRow())) << name;
        press(Qt::Key_Home);
        ExpectThumbFollowsTheRows(grid, name + ", Home");
        press(Qt::Key_PageDown);
        ExpectThumbFollowsTheRows(grid, name + ", Page Down");
        press(Qt::Key_End);
        ExpectThumbFollowsTheRows(grid, name + ", End");
        press(Qt::Key_PageUp);
        ExpectThumbFollowsTheRows(grid, name + ", Page Up");
        QWheelEvent wheel(QPointF(50, 50), grid.viewport()->mapToGlobal(QPointF(50, 50)),
                          QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &wheel);
        QApplication::processEvents();
        ExpectThumbFollowsTheRows(grid, name + ", wheel up");
        // A new line brings the newest back into view, the thumb with it.
        addLines(1);
        ExpectThumbFollowsTheRows(grid, name + ", one more line");
        EXPECT_TRUE(RowInView(grid, view->ReportGrid().GetLastRow())) << name;
    }
    EXPECT_GT(lines, 60);
}

namespace {

// Runs `script` on the modal dialog once it is up; the dialog is closed
// afterwards whatever the script did.
void OnModalDialog(std::function<void(QDialog&)> script) {
    QTimer::singleShot(50, [script] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        script(*dialog);
        dialog->reject();
    });
}

// Pixels darker than light grey in `rect` of `image`.
int InkIn(const QImage& image, const QRect& rect) {
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160) ++ink;
    return ink;
}

}  // namespace

// Print Preview shows the pages Print prints: the heading, the row numbers
// and each line's text, a line being retyped as retyped. An empty log
// previews and prints nothing and says so on the status bar.
TEST_F(CalVolWindow, PrintPreviewShowsTheLinesAsPrinted) {
    CCalVolView* view = OpenComp();
    ASSERT_NE(view, nullptr);
    bool opened = false;
    QTimer::singleShot(50, [&opened] { opened = QApplication::activeModalWidget() != nullptr; });
    for (int id : {int(kCmdCalVolPrintPreview), int(kCmdCalVolPrint)}) {
        m_frame->Panes().SetStatusText(0, "");
        EXPECT_TRUE(m_frame->RunCommand(id));
        EXPECT_EQ(m_frame->Panes().PaneText(0), QStringLiteral("Nothing To Print")) << id;
    }
    QApplication::processEvents();
    EXPECT_FALSE(opened);

    m_frame->AddReportLine("Computing Traverses............................");
    for (int route = 1; route <= 50; ++route)
        m_frame->AddReportLine(
            Format("Route %d = Linear Misc 1 : %d --> Passed !!", route, 8000 + route * 137));
    m_frame->AddReportLineColor("Route 51 = Linear Misc 1 : 1523 --> Failed !!", kReportLineRed);
    m_frame->AddReportLine("Done !");
    QApplication::processEvents();
    // The surveyor retypes line 3 and chooses Print Preview without Enter.
    QtGrid& grid = view->GridWidget();
    view->ReportGrid().Grid().GotoCell(0, 2);
    grid.setFocus();
    QTest::keyClick(&grid, 'R');
    ASSERT_TRUE(grid.Editor()->isVisible());
    QTest::keyClicks(grid.FocusTarget(), "oute 2 checked by hand");

    int pages = 0;
    int ink = 0;
    OnModalDialog([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Preview"));
        auto* area = dialog.findChild<QScrollArea*>(QStringLiteral("previewPages"));
        ASSERT_NE(area, nullptr);
        const QImage shown = area->widget()->grab().toImage();
        pages = shown.height() / QtPrintService::kPreviewPageSize.height();
        // The text column of the first page, right of the row numbers.
        ink = InkIn(shown, QRect(90, 20, 400, 300));
        EXPECT_TRUE(dialog.grab().save(PicturePath("print_preview.png")));
    });
    EXPECT_TRUE(m_frame->RunCommand(kCmdCalVolPrintPreview));
    EXPECT_EQ(pages, 2);  // 53 lines: 41 and 12
    EXPECT_GT(ink, 1000);
    EXPECT_EQ(CellText(*view, 2), "Route 2 checked by hand");
    EXPECT_FALSE(grid.Editor()->isVisible());
}

TEST(CalVolFrameServices, FrameInstallsItsServicesAndGivesThemBack) {
    const ScopedTempPaths paths({.makeInstallDir = false, .makeDataDir = false});
    Workspace workspace;
    SetWorkspace(&workspace);
    FakeComputationLog log;
    FakePrintService print;
    FakeColourDialog colours;
    SetPrintService(&print);
    SetColourDialogService(&colours);
    {
        CMainFrame frame;
        EXPECT_NE(&ComputationLog(), &log);
        EXPECT_NE(&ThePrintService(), &print);
        EXPECT_NE(&TheColourDialog(), &colours);
        // No computation window: the line is dropped.
        frame.AddReportLine("dropped");
    }
    EXPECT_EQ(&ComputationLog(), &log);
    EXPECT_EQ(&ThePrintService(), &print);
    EXPECT_EQ(&TheColourDialog(), &colours);
    EXPECT_TRUE(log.m_lines.empty());
    SetPrintService(nullptr);
    SetColourDialogService(nullptr);
    CSplashWnd::EnableSplashScreen(0);
    delete CSplashWnd::Current();
    SetWorkspace(nullptr);
}

TEST(ReportGridScrolling, RowsAppendedBeforeTheLayoutScrollAsFarAsTheLayoutWill) {
    QtGrid grid;
    grid.resize(300, 200);
    grid.show();
    QApplication::processEvents();
    GridSurface& g = grid.Surface();
    g.SetNumberCols(1);
    g.SetNumberRows(5);
    QApplication::processEvents();
    // No events between the rows: the view has not laid them out yet.
    for (int i = 0; i < 100; ++i) g.AppendRow();
    EXPECT_EQ(g.SetTopRow(104), kDone);
    const int shown = grid.verticalScrollBar()->value();
    EXPECT_EQ(g.GetTopRow(), shown);
    EXPECT_GT(shown, 80);
    EXPECT_LT(shown, 104);
    EXPECT_TRUE(RowInView(grid, 104));
    // The layout's own range agrees.
    QApplication::processEvents();
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), shown);
    EXPECT_EQ(grid.verticalScrollBar()->value(), shown);
}

namespace {

// A face for the report grid: Liberation Mono by name, or the face
// fontconfig gives for Courier (Nimbus Mono PS where the URW fonts are
// installed, whose rows come out taller than the engine's default).
struct GridFace {
    const char* name;
    std::string (*family)();
    const char* picture;
};

void PrintTo(const GridFace& face, std::ostream* os) { *os << face.name; }

std::string LiberationMono() { return "Liberation Mono"; }

class CalVolWindowFace : public CalVolWindow, public ::testing::WithParamInterface<GridFace> {
protected:
    // Job, Window, COMP, then the grid in the face.
    CCalVolView* OpenCompInFace() {
        CCalVolView* view = OpenComp();
        if (!view) return nullptr;
        const std::string family = GetParam().family();
        view->ReportGrid().Grid().SetDefaultFont(family, 10);
        QApplication::processEvents();
        QtGrid& widget = view->GridWidget();
        EXPECT_EQ(FromQString(QFontInfo(widget.font()).family()), family);
        // The row height the window counts with is the one laid out.
        EXPECT_EQ(view->ReportGrid().Grid().GetRowHeight(1), widget.rowHeight(1));
        return view;
    }
};

}  // namespace

TEST_P(CalVolWindowFace, VisibleRowsFollowTheWindowHeight) {
    CCalVolView* view = OpenCompInFace();
    ASSERT_NE(view, nullptr);
    QtGrid& widget = view->GridWidget();
    const int rowHeight = widget.rowHeight(1);
    ASSERT_GT(rowHeight, 0);
    int lines = 0;
    for (int height : {150, 437, 600, 200}) {
        view->resize(760, height);
        QApplication::processEvents();
        EXPECT_EQ(widget.geometry(), view->rect());
        // Whole rows below the heading.
        const int rowsArea = widget.viewport()->height();
        EXPECT_LT(rowsArea, height - rowHeight);
        EXPECT_EQ(view->ReportGrid().GetVisibleRows(), rowsArea / rowHeight) << height;
        // Lines past the bottom scroll the newest into view, also after
        // the window was made lower.
        for (int i = 0; i < 50; ++i) {
            m_frame->AddReportLine(Format("line %d", lines++));
            if (i == 0) {
                EXPECT_TRUE(RowInView(widget, view->ReportGrid().GetLastRow())) << height;
            }
        }
        EXPECT_TRUE(RowInView(widget, view->ReportGrid().GetLastRow())) << height;
    }
    // Resizing the MDI window resizes the view with it.
    FrameOf(view)->resize(600, 300);
    QApplication::processEvents();
    EXPECT_LT(view->height(), 300);
    EXPECT_EQ(view->ReportGrid().GetVisibleRows(), widget.viewport()->height() / rowHeight);
}

TEST_P(CalVolWindowFace, PictureOfALongReport) {
    m_ws.SetRegionMode(kRegion21);
    CCalVolView* view = OpenCompInFace();
    ASSERT_NE(view, nullptr);
    CChildFrame* child = FrameOf(view);
    child->resize(760, 420);
    QApplication::processEvents();
    CCalVolGrid& grid = view->ReportGrid();

    m_frame->AddReportLine("Computing Traverses............................");
    for (int route = 1; route <= 24; ++route) {
        m_frame->AddReportLine(Format("Processing Route %s ", Format("%d", route).c_str()));
        if (route == 23) {
            grid.SetColouredLineAt("Route 23 = Linear Misc 1 : 1523 --> Failed !!", 0,
                                   kReportLineRed);
            continue;
        }
        m_frame->AddReportLine(
            Format("Route %d = Linear Misc 1 : %d --> Passed !!", route, 8000 + route * 137));
    }
    m_frame->AddReportLineColor(
        "Route 24 : Starting point is not a fixed coordinates --> Warning !!", kReportLineGreen);
    m_frame->AddReportLineColor("BASE COMPARISON", kReportLineBlue);
    m_frame->AddReportLine("Done !");
    QApplication::processEvents();

    const int last = grid.GetLastRow();
    EXPECT_GT(last + 1, grid.GetVisibleRows());
    EXPECT_EQ(CellText(*view, last), "Done !");
    // The red line took the place of its "Processing Route" line.
    const int red = 1 + 22 * 2;
    EXPECT_EQ(CellText(*view, red), "Route 23 = Linear Misc 1 : 1523 --> Failed !!");
    EXPECT_EQ(CellColour(*view, red), GridRgb(255, 0, 0));
    // The newest line is in view.
    QtGrid& widget = view->GridWidget();
    EXPECT_TRUE(RowInView(widget, last));
    EXPECT_TRUE(RowInView(widget, red));

    const QPixmap shot = m_frame->grab();
    EXPECT_TRUE(shot.save(PicturePath(GetParam().picture)));
}

INSTANTIATE_TEST_SUITE_P(
    Faces, CalVolWindowFace,
    ::testing::Values(GridFace{"LiberationMono", &LiberationMono, "computation_window_liberation_mono.png"},
                      GridFace{"Courier", &CCalVolView::GridFontFace, "computation_window.png"}),
    [](const ::testing::TestParamInfo<GridFace>& info) { return std::string(info.param.name); });
