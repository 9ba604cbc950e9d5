// The status bar of the drawing window as a user meets it: every command
// of the menu that waits for a pick says what it waits for, Esc puts the
// idle prompt back, the panes hold their widest texts and a text of
// several lines shows all of them.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <map>
#include <set>
#include <string>

#include "cad/CadMenus.h"
#include "cad_window_support.h"
#include "platform/qt/PickLoop.h"
#include "platform/qt/StatusPanes.h"
#include "shell/ChildFrame.h"
#include "shell/CommandRouting.h"
#include "shell/Menus.h"

namespace {

// Commands left out of the sweep: they open other windows, start outside
// programs, write files or end the session rather than wait for a pick.
const std::set<int> kNotSwept = {
    kCadComp, kCadPrint, kCadWindowPrint, kCadSave, kCadSignCp, kCadSignJk, kCadVarloFiles,
    kCadCpToTiff, kCadCpToHpgl, kCadPrintViewer, kCadGpsPoints, kCadImportQdlb,
    7293,   // Import DXF
    60020,  // Import Lot
    7223,   // Import Traverse
    7168, 7169,  // geometry files
    32859, 32861, 7255,  // DXF, MIF, Export File
    60026, 7295,  // Transfer, Transfer All: new plan windows
    7073, 7075,   // Request CP, Update CP: the companion program
    7191, 7192,   // plan labelling of all or selected lots
};

class CadPickPromptTest : public CadWindowTest {};

TEST_F(CadPickPromptTest, EveryPickOfTheMenuShowsItsPromptAndEscPutsTheIdlePromptBack) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    StatusPanes& panes = m_frame.Panes();
    const QString sentinel = QStringLiteral("-");
    std::map<int, QString> silent;   // commands picking under no prompt of their own
    std::map<int, QString> stale;    // commands whose prompt stayed after Esc
    int swept = 0;
    CChildFrame* child = m_frame.WindowsService().ActiveChild();
    ASSERT_NE(child, nullptr);
    CommandTarget* viewTarget = child->ViewTarget();
    for (int id : MenuCommandIds(CadMenu135())) {
        // The drawing window's own commands: those its view carries out.
        CCmdUI probe(id);
        if (kNotSwept.count(id) || !viewTarget->OnUpdateCommand(probe)) continue;
        m_frame.UpdateCommandStates();
        QAction* action = m_frame.MenuAction(id);
        if (!action || !action->isEnabled()) continue;
        if (ActiveCad() != widget) break;  // a command left another window in front
        panes.SetPaneText(0, sentinel);
        QString prompt;
        bool picked = false;
        int idle = 0;
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    if (box->escapeButton()) box->escapeButton()->click();
                    else box->buttons().first()->click();
                } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                    dialog->reject();
                }
                return;
            }
            if (m_frame.Picking().IsPicking()) {
                if (!picked) {
                    picked = true;
                    prompt = panes.PaneText(0);
                }
                QTest::keyClick(&m_frame, Qt::Key_Escape);
                return;
            }
            // A typed prompt of the view waits outside the pick loop.
            if (++idle % 50 == 0 && QApplication::focusWidget())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        driver.start();
        action->trigger();
        driver.stop();
        QApplication::processEvents();
        if (!picked) continue;
        ++swept;
        if (prompt == sentinel || prompt.isEmpty() || prompt == panes.IdleText())
            silent[id] = action->text();
        else if (panes.PaneText(0) == prompt)
            stale[id] = action->text() + " | " + prompt;
    }
    EXPECT_GT(swept, 60);
    for (const auto& [id, text] : silent) ADD_FAILURE() << "no prompt: " << id << " " << text.toStdString();
    for (const auto& [id, text] : stale) ADD_FAILURE() << "prompt after Esc: " << id << " " << text.toStdString();
}

// At 1600 pixels the panes hold their widest texts whole; a wider text
// widens its pane; a text of several lines shows every line.
TEST(StatusPaneTexts, PanesHoldTheirWidestTextsAndEveryLine) {
    QMainWindow window;
    window.resize(1600, 900);
    StatusPanes panes(window.statusBar());
    window.show();
    QApplication::processEvents();
    auto fits = [&](int pane) {
        QLabel* label = panes.Pane(pane);
        const int text = label->fontMetrics().horizontalAdvance(label->text());
        return text + 2 * label->indent() + 2 * label->frameWidth() <= label->width();
    };
    panes.SetCoordinateText(1234567.89, -765432.1);
    EXPECT_EQ(panes.PaneText(2), QStringLiteral("N -765432.10  E 1234567.89 (m)"));
    EXPECT_TRUE(fits(2));
    panes.SetStatusText(1, "Brg 359.5959  Dist 12345.678 (ft)");
    EXPECT_TRUE(fits(1));
    panes.SetStatusText(3, "KAMPUNG BARU 12");
    EXPECT_TRUE(fits(3));
    for (int pane : {1, 2, 3}) {
        panes.SetStatusText(pane, StatusPanes::WidestPaneText(pane).toStdString());
        EXPECT_TRUE(fits(pane)) << pane;
    }
    panes.SetStatusText(0, "Area Divided 13295.636 m sq !\nDiff 13295.636 - 13295.636 = 0.0%\nAccept Line Computed ? ");
    EXPECT_EQ(panes.PaneText(0),
              QStringLiteral("Area Divided 13295.636 m sq !   Diff 13295.636 - 13295.636 = 0.0%   Accept Line Computed ? "));
    EXPECT_GT(panes.Pane(0)->width(), 700);
}

// Input > Point shows its item with the ampersand as typed, no underline.
TEST_F(CadPickPromptTest, BearingAndDistanceItemShowsItsAmpersand) {
    ASSERT_NE(OpenSampleDrawing(), nullptr);
    QAction* action = m_frame.MenuAction(32788);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->iconText(), QStringLiteral("Br. & Dist"));  // the dots are not shown there
}

}  // namespace
