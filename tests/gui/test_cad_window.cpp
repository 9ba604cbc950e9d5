// The drawing window opened on the sample job as a user opens it: Job >
// Recent File, Job > Window > CAD, the Level dialog, Open; its menu, its
// commands enabled exactly where routed, and the redraw commands.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <functional>
#include <set>

#include "cad/CadMenus.h"
#include "cad_pixels.h"
#include "cad/CadViewWidget.h"
#include "cad/ui/LevelDlg.h"
#include "drawing/CadCommand.h"
#include "drawing/GraphicContainer.h"
#include "model/Workspace.h"
#include "platform/qt/PickLoop.h"
#include "menu_shots.h"
#include "modal_script.h"
#include "output/PlanConversions.h"
#include "platform/qt/StatusPanes.h"
#include "sample_job_session.h"
#include "cad_window_support.h"
#include "shell/ChildFrame.h"
#include "shell/NewJobDlg.h"
#include "shell/QtWindowService.h"
#include "shell/WindowRegistry.h"
#include "shell/WorkSpaceForm.h"

namespace {

TEST_F(CadWindowTest, OpenedFromTheMenusShowsSampleMaximisedAndFitted) {
    QStringList seen;
    CadViewWidget* widget = OpenSampleDrawing(&seen);
    EXPECT_TRUE(seen.contains(QStringLiteral("SAMPLE")));
    ASSERT_NE(widget, nullptr);
    CChildFrame* child = m_frame.WindowsService().ActiveChild();
    EXPECT_EQ(child->windowTitle(), QStringLiteral("SAMPLE"));
    EXPECT_TRUE(child->isMaximized());
    EXPECT_EQ(child->DrawingName(), "SAMPLE");
    CCadView& view = widget->View();
    ASSERT_NE(view.GetGraphicContainer(), nullptr);
    EXPECT_EQ(view.GetGraphicContainer()->GetName(), "SAMPLE");
    EXPECT_EQ(m_session.m_workspace.GetActiveCadView(), &view);
    EXPECT_EQ(view.GetFlags().extents, 1);
    EXPECT_EQ(m_frame.Panes().PaneText(0), QStringLiteral("SAMPLE  Level Loaded."));
    // The drawing fitted whole: its extent inside the clip rectangle.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view.GetGraphicContainer()->GetExtent(x1, y1, x2, y2);
    const ClipRect& clip = view.GetViewClipRect();
    // (a logical unit of rounding)
    constexpr double kUnit = 0.05;
    EXPECT_LE(clip.GetLeft(), x1 + kUnit);
    EXPECT_GE(clip.GetRight(), x2 - kUnit);
    EXPECT_LE(clip.GetBottom(), y1 + kUnit);
    EXPECT_GE(clip.GetTop(), y2 - kUnit);
    // Menu 135 is the frame's.
    EXPECT_NE(m_frame.MenuAction(kCadPlotAll), nullptr);
    EXPECT_NE(m_frame.MenuAction(kCadCheckLotBoundary), nullptr);
    const QImage shown = widget->WindowImage();
    EXPECT_GT(InkPixels(shown, Screen()), 50);
    SaveShotAs(m_frame.grab(), "cad_window_sample.png");
    SaveMenuShot(m_frame, "cad_window_menu135.png");
}

TEST_F(CadWindowTest, LayerActivatesTheOpenWindow) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    m_frame.RunCommand(kCmdWindowComp);
    QApplication::processEvents();
    EXPECT_NE(ActiveCad(), widget);
    auto script = ChooseInLevelDialog(QStringLiteral("SAMPLE"));
    m_frame.RunCommand(kCmdLayerOpen);
    QApplication::processEvents();
    EXPECT_TRUE(script->m_ran);
    EXPECT_EQ(ActiveCad(), widget);
    int sampleWindows = 0;
    for (const ChildWindowInfo& info : m_frame.WindowsService().Children())
        sampleWindows += info.title == "SAMPLE";
    EXPECT_EQ(sampleWindows, 1);
}

TEST_F(CadWindowTest, EveryMenuItemIsEnabledExactlyWhenRouted) {
    ASSERT_NE(OpenSampleDrawing(), nullptr);
    CChildFrame* child = m_frame.WindowsService().ActiveChild();
    // The chain as the frame walks it (no application in this test).
    const std::vector<CommandTarget*> chain{child->ViewTarget(), &child->Document(), child, &m_frame};
    const std::set<int> routedHere{kCadPlotAll,    kCadRegenerate,      kCadClear,
                                   kCadCheckLotBoundary, kCadMissingBrgDist, kCmdWindowCad,
                                   kCmdLayerOpen};
    for (const auto* menu : {&CadMenu135(), &CadMenu218(), &CadMenu168(), &CadMenu178(), &CadMenu182()}) {
        for (int id : MenuCommandIds(*menu)) {
            CCmdUI ui(id);
            RouteUpdate(chain, ui);
            bool handled = false;
            for (CommandTarget* target : chain) {
                CCmdUI probe(id);
                if (target && target->OnUpdateCommand(probe)) {
                    handled = true;
                    break;
                }
            }
            if (!handled) {
                EXPECT_FALSE(ui.m_enabled) << id;
            }
            if (routedHere.count(id)) {
                EXPECT_TRUE(ui.m_enabled) << id;
            }
        }
    }
    // Sign CP stays greyed without a signer, though the frame handles its id.
    CCmdUI sign(kCadSignCp);
    RouteUpdate(chain, sign);
    EXPECT_FALSE(sign.m_enabled);
    ASSERT_NE(m_frame.MenuAction(kCadSignCp), nullptr);
    EXPECT_FALSE(m_frame.MenuAction(kCadSignCp)->isEnabled());
    // Commands not built here stay greyed.
    for (int id : {int(kCadZoomIn), int(kCadPan), int(kCadExtent), int(kCadPenOption)}) {
        ASSERT_NE(m_frame.MenuAction(id), nullptr) << id;
        EXPECT_FALSE(m_frame.MenuAction(id)->isEnabled()) << id;
    }
}

TEST_F(CadWindowTest, ReachPlotAllRegenerateClearAndMissingBrgDist) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    // Clear from the menu: the screen colour only.
    m_frame.MenuAction(kCadClear)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(InkPixels(widget->WindowImage(), Screen()), 0);
    // Plot All from the toolbar's button 600.
    EXPECT_TRUE(m_frame.RunCommand(kCadButtonPlotAll));
    QApplication::processEvents();
    EXPECT_GT(InkPixels(widget->WindowImage(), Screen()), 50);
    m_frame.RunCommand(kCadClear);
    // Regenerate from the menu.
    m_frame.MenuAction(kCadRegenerate)->trigger();
    QApplication::processEvents();
    EXPECT_GT(InkPixels(widget->WindowImage(), Screen()), 50);
    EXPECT_EQ(m_frame.Panes().PaneText(0), QStringLiteral("Display Completed.."));
    // Home fits the drawing again.
    m_frame.RunCommand(kCadClear);
    QTest::keyClick(widget, Qt::Key_Home);
    EXPECT_GT(InkPixels(widget->WindowImage(), Screen()), 50);
    // "Missing Brg/Dist" runs the frame's "Compute Brg / Dist".
    QString caption;
    ModalScript script([&caption](QDialog& dialog) {
        caption = dialog.windowTitle();
        dialog.reject();
    });
    m_frame.MenuAction(kCadMissingBrgDist)->trigger();
    EXPECT_EQ(caption, QStringLiteral("Compute Brg / Dist"));
}

TEST_F(CadWindowTest, WorkSpaceWithAnotherScreenColourRegenerates) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    Workspace& ws = m_session.m_workspace;
    // The same colour: nothing redrawn.
    m_frame.RunCommand(kCadClear);
    RunWorkSpaceCommand([] { return true; }, TheDrawingRegeneration());
    EXPECT_EQ(InkPixels(widget->WindowImage(), Screen()), 0);
    const int32_t other = ws.GetScreenColour() == kScreenBlack ? kScreenWhite : kScreenBlack;
    RunWorkSpaceCommand(
        [&ws, other] {
            ws.SetScreenColour(other);
            return true;
        },
        TheDrawingRegeneration());
    EXPECT_EQ(widget->View().GetScreenColour(), other);
    const QImage shown = widget->WindowImage();
    EXPECT_EQ(shown.pixel(1, 1) & 0xffffff, Screen() & 0xffffff);
    EXPECT_GT(InkPixels(shown, Screen()), 50);
}

// A rubber line machine that first waits for a pick in the frame, as the
// drawing window's picks do.
class WaitingRubberLine : public CadCommand {
public:
    CadStep Start() override {
        PickPoint point;
        pickAnswer = Frame().WaitMouseInput(point);
        return CadStep::Wait(RubberRequest(CadInputKind::GetPointFrom, 10.0, 20.0));
    }
    CadStep OnInput(const CadEvent&) override {
        ++inputs;
        return CadStep::Finish(kCadPoint);
    }
    void Abort() override { ++aborts; }
    int16_t pickAnswer = -1;
    int inputs = 0;
    int aborts = 0;
};

TEST_F(CadWindowTest, WindowClosedUnderItsOwnCommandClosesAfterItReturns) {
    CadViewWidget* opened = OpenSampleDrawing();
    ASSERT_NE(opened, nullptr);
    QPointer<CadViewWidget> widget(opened);
    QPointer<CChildFrame> child(m_frame.WindowsService().ActiveChild());
    // Closed as the title bar's button does, while the pick waits; Escape
    // ends the wait should the close not.
    QTimer::singleShot(0, child.data(), [child] { child->close(); });
    QTimer::singleShot(3000, &m_frame, [this] { QTest::keyClick(&m_frame, Qt::Key_Escape); });
    WaitingRubberLine machine;
    int16_t result = -1;
    {
        PickLoop::CommandScope scope(m_frame.Picking());
        result = RunCadCommand(machine);
        EXPECT_FALSE(widget.isNull());
        EXPECT_TRUE(child->isVisible());
    }
    EXPECT_EQ(machine.pickAnswer, kPickEnded);
    EXPECT_EQ(machine.aborts, 1);
    EXPECT_EQ(machine.inputs, 0);
    EXPECT_EQ(result, 0);
    // Closed from the event loop once the command has returned.
    for (int i = 0; i < 3 && child; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(widget.isNull());
    EXPECT_EQ(m_session.m_workspace.GetActiveCadView(), nullptr);
    EXPECT_TRUE(m_frame.isVisible());
    EXPECT_FALSE(m_frame.Picking().ClosePending());
    // With nothing running, a close is at once.
    CadViewWidget* again = OpenSampleDrawing();
    ASSERT_NE(again, nullptr);
    QPointer<CChildFrame> second(m_frame.WindowsService().ActiveChild());
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
}

TEST_F(CadWindowTest, TitleShowsBytesAboveAsciiThroughWindows1252) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CChildFrame* child = m_frame.WindowsService().ActiveChild();
    // 0x80-0x9f are where Windows-1252 and Latin-1 part.
    widget->SetTitle("LOT \x80 \x93" "A\x94 \xe9\xff");
    EXPECT_EQ(child->windowTitle(), QString::fromUtf8("LOT \u20ac \u201cA\u201d \u00e9\u00ff"));
}

}  // namespace
