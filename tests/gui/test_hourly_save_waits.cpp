// The hourly save while a command waits for the user, through the running
// frame: a tick in a pick of a drawing command or in a dialog of the
// Compute and Define menus saves at once, and what it writes is the job as
// it stood before that command began or after it ended, never what the
// command holds in hand.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <filesystem>
#include <set>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cad_pick_feeder.h"
#include "cad_text_bar_window.h"
#include "compute/CalVolReport.h"
#include "compute/ui/CalVolMenus.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "platform/qt/StatusPanes.h"
#include "shell/JobCommands.h"
#include "shell/Menus.h"
#include "support/DrawingBuilder.h"

namespace {

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What one tick left: the status bar's text and the job file.
struct TickSeen {
    std::string where;
    std::string status;
    std::string file;
};

class HourlySaveWaitsTest : public CadTextBarWindowTest {
protected:
    HourlySaveWaitsTest() { m_session.m_workspace.SetAutoSave(1); }

    std::filesystem::path JobFile() const { return m_session.m_workspace.JobFilePath(".vlx"); }
    // Job > Save; the job file's bytes.
    std::string Saved() {
        EXPECT_EQ(m_session.m_workspace.SaveJob(), 1);
        return FileBytes(JobFile());
    }
    // The frame's timer ticks, as it does every hour.
    TickSeen Tick(const std::string& where) {
        m_frame.Panes().SetStatusText(0, "");
        m_frame.OnTimer();
        return {where, m_frame.Panes().PaneText(0).toStdString(), FileBytes(JobFile())};
    }
    static void ExpectSavedBeforeOrAfter(const std::vector<TickSeen>& ticks, const std::string& before,
                                         const std::string& after) {
        for (const TickSeen& tick : ticks) {
            SCOPED_TRACE(tick.where);
            EXPECT_EQ(tick.status, "File Saved !");
            EXPECT_TRUE(tick.file == before || tick.file == after)
                << "the save wrote the job in the middle of the command";
        }
    }
};

// Text Move carries the text with the mouse and Cut a piece of the plan:
// a tick meanwhile saves the job with the text where it stood.
TEST_F(HourlySaveWaitsTest, ATickDuringTextMoveOrCutSavesTheJobAsBeforeTheCommand) {
    constexpr int kTextMove = 686;
    constexpr int kCut = 57635;
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    CCadView& view = m_widget->View();
    for (int id : {kTextMove, kCut}) {
        SCOPED_TRACE(id);
        const ViewWindow& shown = view.GetWorldWindow();
        DrawingBuilder build(*view.GetGraphicContainer());
        GraphicText* text = build.Text(id == kCut ? "CUT ME" : "MOVE ME", (shown.xMin + shown.xMax) / 2,
                                       (shown.yMin + shown.yMax) / 2, 4.0f);
        text->UpdateExtent();
        view.OnPlotAll();
        QApplication::processEvents();
        const std::string before = Saved();
        const auto [x, y] = TextBoxCentre(*text);
        const QPoint on = Pixel(x, y);
        std::vector<TickSeen> ticks;
        const auto tick = [&] { ticks.push_back(Tick("in the pick")); };
        if (id == kTextMove)
            // Placed, Text Move picks the next text: the right button ends it.
            Run(id, {ClickAt(on), [&] { QTest::mouseMove(m_widget, on + QPoint(60, 40)); }, tick,
                     ClickAt(on + QPoint(120, 80)), ClickAt(on, Qt::RightButton)});
        else
            Run(id, {ClickAt(on - QPoint(40, 30)), ClickAt(on + QPoint(40, 30)),
                     [&] { QTest::mouseMove(m_widget, on + QPoint(60, 40)); }, tick,
                     ClickAt(on + QPoint(120, 80))});
        ASSERT_EQ(ticks.size(), 1u);
        EXPECT_EQ(ticks[0].status, "File Saved !");
        EXPECT_TRUE(ticks[0].file == before) << "the save wrote what the command held in hand";
        EXPECT_NE(Saved(), before) << "the command changed nothing";
    }
}

// Every command of the Compute and Define menus of the computation window,
// each dialog it puts up met by a tick and then closed: the tick saves at
// once, the job as before the command or after it.
TEST_F(HourlySaveWaitsTest, ATickInEveryDialogOfTheComputeAndDefineMenusSavesAtOnce) {
    m_frame.RunCommand(kCmdWindowComp);
    QApplication::processEvents();
    const std::vector<MenuItem>* menu = m_frame.ShownMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<int> ids;
    for (const MenuItem& popup : *menu)
        if (popup.type == MenuItem::Type::Popup && (popup.text == "Compute" || popup.text == "&Define "))
            for (int id : MenuCommandIds(popup.items)) ids.push_back(id);
    ASSERT_GT(ids.size(), 20u);
    int dialogsMet = 0;
    for (int id : ids) {
        SCOPED_TRACE(id);
        // A window an earlier command opened gives way to the computation window.
        m_frame.ActivateChildByTitle("Computation Process Report");
        QApplication::processEvents();
        const std::string before = Saved();
        std::vector<TickSeen> ticks;
        QTimer dialogs;
        dialogs.setInterval(10);
        QObject::connect(&dialogs, &QTimer::timeout, [&] {
            QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || ticks.size() > 20) return;
            ticks.push_back(Tick(dialog->windowTitle().toStdString()));
            if (dialog) dialog->reject();
        });
        dialogs.start();
        m_frame.RunCommand(id);
        QApplication::processEvents();
        dialogs.stop();
        const std::string after = Saved();
        ExpectSavedBeforeOrAfter(ticks, before, after);
        dialogsMet += static_cast<int>(ticks.size());
        if (HasFailure()) break;
    }
    EXPECT_GT(dialogsMet, 10);
}

// Every command of the drawing window's menus and tool bars: a tick at
// every pick it waits for (then Esc) and in every dialog it puts up (then
// closed) saves at once the job as before the command or after it. The
// commands that close or replace the job or the program are left out: the
// walk goes on in the same job.
TEST_F(HourlySaveWaitsTest, ATickAtEveryWaitOfTheDrawingWindowsCommandsSavesTheJobWhole) {
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    const QPointer<CadViewWidget> drawing = m_widget;
    std::set<int> ids = ShownCommandIds(m_frame);
    ASSERT_GT(ids.size(), 200u);
    for (int id : {int(kCmdJobNew), int(kCmdJobOpen), int(kCmdJobRecent), int(kCmdJobSaveAs),
                   int(kCmdRestoreFromA), int(kCmdRestoreFromB), int(kCmdCloseAll), int(kCmdAppExit)})
        ids.erase(id);
    int picksMet = 0, dialogsMet = 0;
    for (int id : ids) {
        SCOPED_TRACE(id);
        // The drawing window comes back to the front after a command that
        // opened another window.
        if (ActiveCad() != drawing) {
            ASSERT_FALSE(drawing.isNull()) << "the drawing window was closed";
            m_frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(drawing->parentWidget()));
            QApplication::processEvents();
            ASSERT_EQ(ActiveCad(), drawing);
        }
        const std::string before = Saved();
        std::vector<TickSeen> ticks;
        QTimer waits;
        waits.setInterval(10);
        QObject::connect(&waits, &QTimer::timeout, [&] {
            if (ticks.size() > 20) return;
            if (QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (!dialog->isVisible()) return;
                ticks.push_back(Tick("dialog " + dialog->windowTitle().toStdString()));
                ++dialogsMet;
                if (dialog) dialog->reject();
                return;
            }
            if (!m_frame.Picking().IsPicking()) return;
            ticks.push_back(Tick("pick"));
            ++picksMet;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m_frame, Qt::Key_Escape);
        });
        waits.start();
        m_frame.UpdateCommandStates();
        m_frame.RunCommand(id);
        QApplication::processEvents();
        waits.stop();
        ASSERT_NE(theMapObj(), nullptr);
        ExpectSavedBeforeOrAfter(ticks, before, Saved());
        if (HasFailure()) break;
    }
    EXPECT_GT(picksMet, 50);
    EXPECT_GT(dialogsMet, 20);
}

}  // namespace
