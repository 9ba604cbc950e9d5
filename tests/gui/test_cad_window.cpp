// The drawing window opened on the sample job as a user opens it: Job >
// Recent File, Job > Window > CAD, the Level dialog, Open; its menu, its
// commands enabled exactly where routed, and the redraw commands.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QTimer>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "cad/CadMenus.h"
#include "cad_pick_feeder.h"
#include "cad_pixels.h"
#include "cad/CadViewWidget.h"
#include "cad/ui/LevelDlg.h"
#include "compute/ui/ScriptDlg.h"
#include "drawing/CadCommand.h"
#include "drawing/ContainerFactory.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Discrete.h"
#include "drawing/GridCode.h"
#include "plan/GraphicText.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/qt/PickLoop.h"
#include "menu_shots.h"
#include "modal_script.h"
#include "output/PlanConversions.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "platform/qt/StatusPanes.h"
#include "sample_job_session.h"
#include "cad_window_support.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIcons.h"
#include "shell/Menus.h"
#include "shell/NewJobDlg.h"
#include "shell/QtWindowService.h"
#include "shell/Toolbars.h"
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

// A plan opens with menu 218, or 182 while the job is open for signing.
TEST_F(CadWindowTest, PlanWindowCarriesMenu218Or182WhenOpenForSigning) {
    ASSERT_NE(CreateGraphicContainer("PLAN1", kDrawingWindowPlan), nullptr);
    Workspace& ws = m_session.m_workspace;
    for (const int32_t mode : {int32_t(kSerializeWholeJob), int32_t(kSerializeGraphicsOnly)}) {
        SCOPED_TRACE(mode);
        ws.SetSerializationMode(mode);
        auto script = ChooseInLevelDialog(QStringLiteral("PLAN1"), nullptr, true);
        m_frame.RunCommand(kCmdWindowCad);
        EXPECT_TRUE(script->m_ran);
        QApplication::processEvents();
        ASSERT_NE(ActiveCad(), nullptr);
        EXPECT_EQ(m_frame.WindowsService().ActiveChild()->windowTitle(), QStringLiteral("PLAN1"));
        EXPECT_EQ(m_frame.ShownMenu(), mode ? &CadMenu182() : &CadMenu218());
        // A plan window has the layer window's menus: the submission files
        // are generated from it too.
        m_frame.UpdateCommandStates();
        QAction* varlo = m_frame.MenuAction(kCadVarloFiles);
        EXPECT_EQ(varlo && varlo->isEnabled(), mode == kSerializeWholeJob);
        m_frame.WindowsService().CloseAllDocuments();
        QApplication::processEvents();
    }
    ws.SetSerializationMode(kSerializeWholeJob);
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

// Whether a target of the chain has a handler for `id`.
bool Handled(const std::vector<CommandTarget*>& chain, int id) {
    for (CommandTarget* target : chain) {
        CCmdUI probe(id);
        if (target && target->OnUpdateCommand(probe)) return true;
    }
    return false;
}

// Routed ids whose update handler greys them under a condition of their
// command, in the sample job: Select Stn before a route kind was chosen.
const std::set<int> kGreyedByTheirCondition{7330};

// Every item and every toolbar button as the user sees it: enabled exactly
// when a target of the chain handles its id, so nothing is enabled and
// inert, and nothing routed stays greyed.
TEST_F(CadWindowTest, EveryMenuItemAndButtonIsEnabledExactlyWhenRouted) {
    ASSERT_NE(OpenSampleDrawing(), nullptr);
    CChildFrame* child = m_frame.WindowsService().ActiveChild();
    // The chain as the frame walks it (no application in this test).
    const std::vector<CommandTarget*> chain{child->ViewTarget(), &child->Document(), child, &m_frame};
    auto expectRouted = [&](int id, bool enabled, const char* where) {
        const bool handled = Handled(chain, id);
        if (!handled || !kGreyedByTheirCondition.count(id)) {
            EXPECT_EQ(enabled, handled) << where << " " << id;
        } else {
            EXPECT_FALSE(enabled) << where << " " << id;
        }
    };
    // The shown menu (135) through its actions; the others through the chain.
    m_frame.UpdateCommandStates();
    for (int id : MenuCommandIds(CadMenu135())) {
        QAction* action = m_frame.MenuAction(id);
        ASSERT_NE(action, nullptr) << id;
        expectRouted(id, action->isEnabled(), "menu 135");
    }
    for (const auto* menu : {&CadMenu218(), &CadMenu168(), &CadMenu178(), &CadMenu182()}) {
        for (int id : MenuCommandIds(*menu)) {
            CCmdUI ui(id);
            RouteUpdate(chain, ui);
            expectRouted(id, ui.m_enabled, "menu");
        }
    }
    int buttons = 0;
    for (int code : {int(kBarDisplay), int(kBarGeometry), int(kBarLine), int(kBarPoint), int(kBarText),
                     int(kBarSketch)}) {
        QToolBar* bar = m_frame.ToolBar(code);
        ASSERT_NE(bar, nullptr) << code;
        for (QAction* action : bar->actions()) {
            bool ok = false;
            const int id = action->data().toInt(&ok);
            if (!ok || id == 0) continue;
            ++buttons;
            expectRouted(id, action->isEnabled(), "button");
        }
    }
    // Every button of the six bars was walked.
    int defined = 0;
    for (const ToolBarDef& def : MainToolBars())
        for (int id : def.buttons) defined += id != 0;
    for (int id : SketchBar().buttons) defined += id != 0;
    EXPECT_EQ(buttons, defined);
    // Routed here: enabled whatever else gets routed.
    for (int id : {int(kCadPlotAll), int(kCadRegenerate), int(kCadClear), int(kCadCheckLotBoundary),
                   int(kCadMissingBrgDist), int(kCmdWindowCad), int(kCmdLayerOpen)}) {
        ASSERT_NE(m_frame.MenuAction(id), nullptr) << id;
        EXPECT_TRUE(m_frame.MenuAction(id)->isEnabled()) << id;
    }
    for (QAction* action : m_frame.ToolBar(kBarDisplay)->actions()) {
        const int id = action->data().toInt();
        if (id == kCadButtonPlotAll || id == kCadButtonRegenerate) {
            EXPECT_TRUE(action->isEnabled()) << id;
        }
    }
    // The frame installs Sign CP's signer; Sign JK is the frame's.
    for (int id : {int(kCadSignCp), int(kCadSignJk)}) {
        ASSERT_NE(m_frame.MenuAction(id), nullptr) << id;
        EXPECT_TRUE(m_frame.MenuAction(id)->isEnabled()) << id;
    }
    // "Polygon Cut" has no behaviour: it is in no drawing menu here.
    for (const auto* menu : {&CadMenu135(), &CadMenu218()}) {
        const std::vector<int> ids = MenuCommandIds(*menu);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 7308), 0);
    }
}

// Every button of the drawing window's bars is named (a tool tip and a
// status-bar prompt, never its number) and drawn with a picture of the
// icon theme or of the program's own; every item of its menus has a
// prompt.
TEST_F(CadWindowTest, EveryButtonIsNamedAndDrawnAndEveryItemHasAPrompt) {
    ASSERT_NE(OpenSampleDrawing(), nullptr);
    std::vector<std::string> faults;
    int buttons = 0;
    for (int code : {int(kBarDisplay), int(kBarGeometry), int(kBarLine), int(kBarPoint), int(kBarText),
                     int(kBarSketch)}) {
        QToolBar* bar = m_frame.ToolBar(code);
        ASSERT_NE(bar, nullptr) << code;
        for (QAction* action : bar->actions()) {
            const int id = action->data().toInt();
            if (id == 0) continue;
            ++buttons;
            bool number = false;
            action->toolTip().toInt(&number);
            action->text().toInt(&number);
            if (action->toolTip().isEmpty() || number) faults.push_back(Format("%d: no tip", id));
            if (action->statusTip().isEmpty()) faults.push_back(Format("%d: no prompt", id));
            if (CommandPicture(id).isNull() || action->icon().isNull())
                faults.push_back(Format("%d: no picture (%s)", id, CommandIconName(id).c_str()));
        }
    }
    EXPECT_GT(buttons, 110);
    // The prompts as the string table words them.
    EXPECT_EQ(ButtonPrompt(612), "Show Point ToolBar");
    EXPECT_EQ(ButtonToolTip(612), "Point Bar");
    EXPECT_EQ(ButtonToolTip(7110), "Save");
    // The two Equal Parts of the Geometry bar tell which they divide; the
    // prompt stays the string table's.
    EXPECT_EQ(ButtonToolTip(947), "Equal Parts (Line)");
    EXPECT_EQ(ButtonToolTip(7097), "Equal Parts (Circle)");
    EXPECT_EQ(ButtonPrompt(7097), "Equal Parts");
    // Pictures of what the buttons do: Move Point no longer shares the
    // move-and-copy picture of the theme, and each has its own.
    const std::vector<std::pair<int, const char*>> drawn{
        {655, "vlx-move-point"}, {61448, "vlx-trim-line"}, {639, "vlx-show-lines"},
        {679, "vlx-incremental"}, {681, "vlx-ortho-offset"}};
    for (const auto& [id, name] : drawn) EXPECT_EQ(CommandIconName(id), name) << id;
    m_frame.UpdateCommandStates();
    for (int id : MenuCommandIds(CadMenu135())) {
        QAction* action = m_frame.MenuAction(id);
        ASSERT_NE(action, nullptr) << id;
        if (action->statusTip().isEmpty()) faults.push_back(Format("menu 135 %d: no prompt", id));
    }
    std::function<void(const std::vector<MenuItem>&)> walk = [&](const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
            if (item.type == MenuItem::Type::Popup) walk(item.items);
            if (item.type == MenuItem::Type::Command && MenuItemPrompt(item.text, item.id).empty())
                faults.push_back(Format("menu item %d: no prompt", item.id));
        }
    };
    for (const auto* menu : {&CadMenu218(), &CadMenu168(), &CadMenu178(), &CadMenu182()}) walk(*menu);
    EXPECT_EQ(faults, std::vector<std::string>{});
    // A menu item's prompt is its command's, else its own words.
    EXPECT_EQ(MenuItemPrompt("Save &Drawing\tCtrl+S", 57603), "Save Drawing");
    EXPECT_EQ(MenuItemPrompt("Edit CP &Number && Lot...", 7196), "Edit CP Number & Lot");
    EXPECT_EQ(m_frame.MenuAction(940)->statusTip(), QStringLiteral("Bearing At Pt"));
    // A button without a picture would show its name, never its number.
    EXPECT_FALSE(ButtonIcon(99999).isNull());

    // The bars side by side for the documentation: the three lying bars
    // one under the other, the two standing bars beside them.
    std::vector<QPixmap> lying, standing;
    // Each as long as its buttons need.
    auto grabBar = [&](int code) {
        QToolBar* bar = m_frame.ToolBar(code);
        const QSize need = bar->sizeHint().boundedTo(bar->size());
        return bar->grab(QRect(QPoint(0, 0), need));
    };
    for (int code : {int(kBarDisplay), int(kBarGeometry), int(kBarText)}) lying.push_back(grabBar(code));
    for (int code : {int(kBarLine), int(kBarPoint)}) standing.push_back(grabBar(code));
    int width = 0, height = 0, standingWidth = 0, standingHeight = 0;
    for (const QPixmap& bar : lying) {
        width = std::max(width, bar.width());
        height += bar.height() + 4;
    }
    for (const QPixmap& bar : standing) {
        standingWidth += bar.width() + 4;
        standingHeight = std::max(standingHeight, bar.height());
    }
    QImage bars(width + 8 + standingWidth, std::max(height, standingHeight), QImage::Format_RGB32);
    bars.fill(m_frame.palette().window().color());
    QPainter painter(&bars);
    int y = 0;
    for (const QPixmap& bar : lying) {
        painter.drawPixmap(0, y, bar);
        y += bar.height() + 4;
    }
    int x = width + 8;
    for (const QPixmap& bar : standing) {
        painter.drawPixmap(x, 0, bar);
        x += bar.width() + 4;
    }
    painter.end();
    SaveShotAs(QPixmap::fromImage(bars), "cad_window_bars.png");
}

// Display > ToolBar shows and hides the five drawing bars together, with
// its check mark; the Sketch bar stays as it is.
TEST_F(CadWindowTest, ToolBarItemShowsAndHidesTheFiveBarsTogether) {
    ASSERT_NE(OpenSampleDrawing(), nullptr);
    QAction* item = m_frame.MenuAction(kCmdToolBar);
    ASSERT_NE(item, nullptr);
    m_frame.UpdateCommandStates();
    ASSERT_TRUE(item->isEnabled());
    const bool sketchShown = m_frame.ToolBar(kBarSketch)->isVisible();
    auto shown = [&] {
        int count = 0;
        for (int code : {int(kBarDisplay), int(kBarGeometry), int(kBarLine), int(kBarPoint), int(kBarText)})
            count += m_frame.ToolBar(code)->isVisible();
        return count;
    };
    item->trigger();
    EXPECT_EQ(shown(), 5);
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(m_frame.ToolBar(kBarSketch)->isVisible(), sketchShown);
    item->trigger();
    EXPECT_EQ(shown(), 5);
}

// Table > Active asks for a point inside a table; Esc ends it.
TEST_F(CadWindowTest, TableActiveFromItsItemAsksForATable) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    QAction* item = m_frame.MenuAction(7055);
    ASSERT_NE(item, nullptr);
    m_frame.UpdateCommandStates();
    ASSERT_TRUE(item->isEnabled());
    QString asked;
    size_t left = 0;
    EXPECT_TRUE(FeedPicks(m_frame, [&] { item->trigger(); },
                          {[&] {
                              asked = m_frame.Panes().PaneText(0);
                              QTest::keyClick(widget, Qt::Key_Escape);
                          }},
                          &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(asked, QStringLiteral("Pick A Point Inside The Required Table....."));
}

// A command that ends by itself leaves no prompt or progress behind, and
// Esc puts the idle text back whatever mode the last command left.
TEST_F(CadWindowTest, PromptsAndProgressGiveWayWhenTheirCommandEnds) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    const QString idle = m_frame.Panes().IdleText();
    // A prompt a command left (Table > Active's, as it ends at a table)
    // goes when the next command ends, here Move without a clipboard.
    m_frame.Panes().SetPaneText(0, QStringLiteral("Pick A Point Inside The Required Table....."));
    EXPECT_TRUE(m_frame.RunCommand(7219));
    EXPECT_EQ(m_frame.Panes().PaneText(0), idle);

    // Import Lot leaves its mode; a progress text left in the pane (as the
    // DXF reader leaves one) goes at Esc all the same.
    m_frame.RunCommand(60020);
    QApplication::processEvents();
    EXPECT_EQ(m_frame.Panes().PaneText(0), QStringLiteral("Data Import Completed !"));
    EXPECT_NE(view.GetModeLetter(), 0);
    m_frame.Panes().SetPaneText(0, QStringLiteral("Reading Line 2230"));
    QTest::keyClick(widget, Qt::Key_Escape);
    EXPECT_EQ(m_frame.Panes().PaneText(0), idle);

    // Which texts pass with their command, and which stay.
    for (const char* passing : {"Generating DXF File ....", "Retrieving Lot 2", "Reading Line 2230",
                                "Lot 2 Extent", "Pick A Line..."}) {
        m_frame.Panes().SetPaneText(0, QString::fromLatin1(passing));
        EXPECT_TRUE(m_frame.Panes().ShowsPassingText()) << passing;
    }
    for (const char* staying : {"Done !", "Line break.", "Data Import Completed !", "Area = 12.000 m2",
                                "Display Completed..", "Error in Work Line.."}) {
        m_frame.Panes().SetPaneText(0, QString::fromLatin1(staying));
        EXPECT_FALSE(m_frame.Panes().ShowsPassingText()) << staying;
    }
}

// The texts of a drawing, each once.
std::set<const GraphicText*> TextsOf(const GraphicContainer& drawing) {
    std::set<const GraphicText*> texts;
    for (const auto& [key, cell] : drawing.GetCells())
        for (const GraphicText* text : cell->Texts().Items()) texts.insert(text);
    return texts;
}

// Window > Script's "Delete Text" from the drawing window's menu works on
// the window's drawing: the texts of the value go, others stay, and "Done
// !" instead of "No Plan Specified !".
TEST_F(CadWindowTest, ScriptDeletesTheValuesTextsFromTheOpenDrawing) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    GraphicContainer& drawing = *widget->View().GetGraphicContainer();
    // Texts typed on the drawing, one of them a longer value.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    drawing.GetExtent(x1, y1, x2, y2);
    std::vector<const GraphicText*> typed;
    for (const char* value : {"ZZ1", "ZZ1", "ZZ10"}) {
        auto* text = new GraphicText;
        text->SetText(value);
        text->SetHeight(2.0f);
        text->SetPosition(x1 + (x2 - x1) * (0.3 + 0.2 * typed.size()), (y1 + y2) / 2);
        drawing.AddText(text);
        typed.push_back(text);
    }
    const std::set<const GraphicText*> before = TextsOf(drawing);
    m_session.m_messages.m_calls.clear();
    QAction* scriptAction = m_frame.MenuAction(kCmdScript);
    ASSERT_NE(scriptAction, nullptr);
    ASSERT_TRUE(scriptAction->isEnabled());
    ModalScript run([](QDialog& shown) {
        auto& dialog = dynamic_cast<CScriptDlg&>(shown);
        QListWidget* list = dialog.List();
        const QRect row = list->visualItemRect(list->item(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_EQ(dialog.Edit()->text(), QStringLiteral("Delete Text = \"AAA\" From Plan"));
        dialog.Edit()->setText(QStringLiteral("Delete Text = \"ZZ1\" From Plan"));
        dialog.Edit()->setFocus();
        QTest::keyClick(dialog.Edit(), Qt::Key_Return);
        dialog.reject();
    });
    scriptAction->trigger();
    EXPECT_TRUE(run.m_ran);
    EXPECT_EQ(m_session.m_messages.Texts(), std::vector<std::string>{"Done !"});
    std::set<const GraphicText*> expected = before;
    expected.erase(typed[0]);
    expected.erase(typed[1]);
    EXPECT_EQ(TextsOf(drawing), expected);
    EXPECT_TRUE(TextsOf(drawing).count(typed[2]));
}

// Records the areas the window repaints.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintRecorder() override {
        if (m_widget) m_widget->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) m_areas.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
    QPointer<QWidget> m_widget;
    std::vector<QRect> m_areas;
};

// Primitives drawn outside a redraw (a command's line) show at the next
// turn of the event loop, in one repaint of the part they changed.
TEST_F(CadWindowTest, PrimitivesRepaintWhatTheyChangedOncePerTurn) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    QApplication::processEvents();
    CCadView& view = widget->View();
    const ClipRect& clip = view.GetViewClipRect();
    const double x = (clip.GetLeft() + clip.GetRight()) / 2, y = (clip.GetBottom() + clip.GetTop()) / 2;
    const double step = (clip.GetRight() - clip.GetLeft()) / 50;
    const QImage before = widget->WindowImage();
    PaintRecorder paints(widget);
    view.DrawLine(x - step, y, x + step, y);
    view.DrawLine(x - step, y - step, x + step, y + step);
    EXPECT_TRUE(paints.m_areas.empty());
    // The repaint asked, then done (offscreen windows repaint on the next
    // update request).
    for (int turn = 0; turn < 5 && paints.m_areas.empty(); ++turn) QTest::qWait(20);
    ASSERT_EQ(paints.m_areas.size(), 1u);
    const QRect painted = paints.m_areas[0];
    EXPECT_LT(painted.width() * painted.height(), widget->width() * widget->height() / 10);
    const QImage after = widget->WindowImage();
    int changed = 0;
    for (int py = 0; py < after.height(); ++py)
        for (int px = 0; px < after.width(); ++px)
            if (after.pixel(px, py) != before.pixel(px, py)) {
                ++changed;
                EXPECT_TRUE(painted.contains(px, py)) << px << "," << py;
            }
    EXPECT_GT(changed, 10);
    // Nothing drawn since: no further repaint.
    QTest::qWait(60);
    EXPECT_EQ(paints.m_areas.size(), 1u);
}

// The frame's openers of drawing windows ask the seam per command: each is
// greyed until the view draws what it opens.
TEST_F(CadWindowTest, DrawingOpenersAreOfferedPerCommand) {
    auto enabled = [this](int id) {
        CCmdUI ui(id);
        m_frame.OnUpdateCommand(ui);
        return ui.m_enabled;
    };
    // The drawing window's own seam: Import QDLB (its label dialog and
    // Generate Extent are the view's), the sketch and the field diagram.
    EXPECT_TRUE(TheDrawingWindow().Available(kCmdFieldDiagram));
    EXPECT_TRUE(enabled(kCmdFieldDiagram));
    EXPECT_TRUE(TheDrawingWindow().Available(kCmdSketch));
    EXPECT_TRUE(enabled(kCmdSketch));
    EXPECT_TRUE(TheDrawingWindow().Available(kCmdImportQdlb));
    EXPECT_TRUE(enabled(kCmdImportQdlb));
    struct SketchOnly : DrawingWindowSeam {
        bool Available(int command) const override { return command == kCmdSketch; }
    } sketchOnly;
    DrawingWindowSeam* installed = &TheDrawingWindow();
    SetDrawingWindow(&sketchOnly);
    EXPECT_TRUE(enabled(kCmdSketch));
    EXPECT_FALSE(enabled(kCmdFieldDiagram));
    EXPECT_FALSE(enabled(kCmdImportQdlb));
    SetDrawingWindow(installed);
}

// The command id at a path of popup and item texts ("&Input>&Point>Arbitrary
// Pt"), or -1.
int IdAt(const std::vector<MenuItem>& menu, const std::string& path) {
    const std::vector<MenuItem>* items = &menu;
    std::string rest = path;
    while (true) {
        const size_t cut = rest.find('>');
        const std::string text = rest.substr(0, cut);
        const MenuItem* found = nullptr;
        for (const MenuItem& item : *items)
            if (item.type != MenuItem::Type::Separator && item.text == text) found = &item;
        if (!found) return -1;
        if (cut == std::string::npos) return found->type == MenuItem::Type::Command ? found->id : -1;
        if (found->type != MenuItem::Type::Popup) return -1;
        items = &found->items;
        rest = rest.substr(cut + 1);
    }
}

// The layer and plan menus carry each family of the drawing window under
// its popup with the commands' own texts and ids; items that belong to one
// kind of window only are in that one's menu.
TEST(CadMenus, CommandsUnderTheirPopupsWithTheirTextsAndIds) {
    struct Row {
        const char* path;
        int id;
        bool in135;
        bool in218;
    };
    const Row rows[] = {
        {"&Job>&Print...", 57607, true, true},
        {"&Job>&Window Print...", 7229, true, true},
        {"&Display>Apply &Scalling...", 7230, true, true},
        {"&Input>&Point>Arbitrary Pt", 32790, true, true},
        {"&Input>&Point>Br. && Dist...", 32788, true, true},
        {"&Input>&Line>Br && &Dist", 32820, true, true},
        {"&Input>&Line>&3. Set Spline Type", 32832, true, true},
        {"&Input>Line &Geometry>&Brg At Point", 940, true, true},
        {"&Input>Line &Geometry>Save Geometry File", 7169, true, true},
        {"&Input>&Arc Geometry>Centre,2Tangent", 7096, true, true},
        {"&Input>&Arc Geometry>View  XY", 7106, true, true},
        {"&Input>Draw &Toolbox>&Grid Intervals", 32783, true, true},
        {"&Input>Draw &Toolbox>VERT", 32812, true, true},
        {"&Display>ToolBar", 7059, true, true},
        {"&Job>Save &Drawing\tCtrl+S", 57603, true, true},
        {"T&able>&Active", 7055, true, true},
        {"&Input>&Import Lot", 60020, true, false},
        {"&Input>Import Traverse", 7223, true, false},
        {"&Input>Import &DXF", 7293, true, true},
        {"&Input>Import QDLB", 7347, true, true},
        {"&Edit>Cu&t\tCtrl+X", 57635, true, true},
        {"&Edit>&Eliminate Duplicate Line", 7333, true, true},
        {"Te&xt Input>&Font", 60021, true, true},
        {"Te&xt Input>Move With Arrow", 7334, true, true},
        {"La&bel>&Stone Number", 7278, true, false},
        {"La&bel>Abutal &Lot Number", 7297, false, true},
        {"La&bel>Auto Label Inde&x Plan", 7279, false, true},
        {"La&bel>Station ID", 7350, false, true},
        {"T&able>Table Text &Size", 7058, true, true},
        {"La&yer>&Overlay>&Merge...", 7252, true, true},
        {"La&yer>Delete &All...", 7208, true, true},
        {"S&heet>Transfer A&ll", 7295, true, true},
        {"A&rea Setting>Subdivision By Pivot &Bearing", 7341, true, true},
        {"A&rea Setting>P&oint Pick", 7276, true, true},
        {"&Query>&Query Pojnt", 8158, true, true},
        {"&Query>Missing Brg/Dist", 7332, true, true},
        {"&Query>Total Dist", 7356, false, true},
        {"&Plan>Check &Lot Boundary ..", 7211, true, true},
        {"&Plan>Clamp Mark", 7357, true, false},
        {"&Plan>Edit CP &Number && Lot...", 7196, false, true},
        {"&Plan>Centre Plan", 7267, false, true},
        {"&Plan>Sign &CP", 7365, true, true},
        {"&Plan>Sign &JK", 7383, true, true},
        {"&Plan>&GPS Points", 7362, true, true},
        {"&Plan>Polygon Change Rotation", 7369, true, true},
        {"&Field Diagram>P&A Label", 7262, false, true},
        {"&Generate>Quillmap &xFile>&Selected", 7192, true, true},
        {"&Generate>&DXF ( autocad )", 32859, true, true},
        {"&Generate>&MIF ( MapInfo )", 32861, true, true},
        {"&Generate>&VARLO Files", 8148, true, true},
        {"Con&version>CP To &Tiff File", 7384, true, true},
        {"Con&version>CP To &HPGL", 65535, true, true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IdAt(CadMenu135(), row.path), row.in135 ? row.id : -1) << row.path;
        EXPECT_EQ(IdAt(CadMenu218(), row.path), row.in218 ? row.id : -1) << row.path;
    }
    // "Missing Brg/Dist" beside "View 2 Pts Brg/Dist".
    for (const auto* menu : {&CadMenu135(), &CadMenu218()}) {
        const std::vector<int> ids = MenuCommandIds(*menu);
        const auto view2 = std::find(ids.begin(), ids.end(), 7348);
        ASSERT_NE(view2, ids.end());
        EXPECT_EQ(*(view2 + 1), 7332);
        // No command twice in one menu but Quit, which Exit repeats.
        std::vector<int> once(ids);
        once.erase(std::remove(once.begin(), once.end(), int(kCmdAppExit)), once.end());
        EXPECT_EQ(std::set<int>(once.begin(), once.end()).size(), once.size());
    }
    // The viewers: Print, the Zoom group and their own popups.
    EXPECT_EQ(IdAt(CadMenu168(), "&Job>&Print"), 7298);
    EXPECT_EQ(IdAt(CadMenu168(), "&Display>&Zoom>Zoom &8X"), 40023);
    EXPECT_EQ(IdAt(CadMenu168(), "&Graphic Define>Co&nnection Line"), 7353);
    EXPECT_EQ(IdAt(CadMenu168(), "&Station>&On/Off ID"), 7294);
    EXPECT_EQ(IdAt(CadMenu178(), "&Job>&Print"), 7298);
    EXPECT_EQ(IdAt(CadMenu178(), "&View>&Data"), 7322);
    EXPECT_EQ(IdAt(CadMenu178(), "&View>&Text On/Off"), 7294);
    EXPECT_EQ(IdAt(CadMenu182(), "&Display>View &Option..."), 7203);
    EXPECT_EQ(IdAt(CadMenu182(), "&Display>&Extent..."), 60029);
    EXPECT_EQ(IdAt(CadMenu182(), "&Sign>Insert Signature"), 7368);
    EXPECT_EQ(IdAt(CadMenu182(), "&Sign>Sign &CP"), 7365);
    EXPECT_EQ(IdAt(CadMenu182(), "&Sign>Sign &JK"), 7383);
    // The child windows' Job popup: Window > COMP and CAD, and Layer.
    EXPECT_EQ(IdAt(CadMenu135(), "&Job>&Window>C&AD"), 335);
    EXPECT_EQ(IdAt(CadMenu218(), "&Job>&Layer..."), 7052);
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

// "&GPS Points" runs the view's GPS import, not the frame's PA numbers of
// connection lines that share its id: the file's points join the drawing.
TEST_F(CadWindowTest, GpsPointsFromTheMenuReadPointsIntoTheDrawing) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    GraphicContainer& drawing = *widget->View().GetGraphicContainer();
    const ClipRect& clip = widget->View().GetViewClipRect();
    const double x = (clip.GetLeft() + clip.GetRight()) / 2, y = (clip.GetBottom() + clip.GetTop()) / 2;
    const std::filesystem::path file = m_session.m_paths.path() / "gps_points.txt";
    std::ofstream(file, std::ios::binary) << Format("%.3f,%.3f\r\n%.3f,%.3f\r\n", x, y, x + 1.0, y + 1.0);
    FakeFileDialogService files;
    files.m_answers = {file.string()};
    // Should a dialog open (the frame's command), it is closed and named.
    QString opened;
    QTimer::singleShot(2000, &m_frame, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = dialog->windowTitle();
            dialog->reject();
        }
    });
    QAction* gps = m_frame.MenuAction(kCadGpsPoints);
    ASSERT_NE(gps, nullptr);
    m_frame.UpdateCommandStates();
    ASSERT_TRUE(gps->isEnabled());
    gps->trigger();
    EXPECT_TRUE(opened.isEmpty()) << opened.toStdString();
    EXPECT_EQ(files.m_requests.size(), 1u);
    int found = 0;
    for (const auto& [key, cell] : drawing.GetCells()) {
        for (const Discrete* point : cell->Points().Items()) {
            double px = 0, py = 0;
            point->GetLocation(px, py);
            if (point->GetTypeCode() == kGpsPointTypeCode &&
                ((std::abs(px - x) < 1e-3 && std::abs(py - y) < 1e-3) ||
                 (std::abs(px - x - 1.0) < 1e-3 && std::abs(py - y - 1.0) < 1e-3)))
                ++found;
        }
    }
    EXPECT_EQ(found, 2);
    std::filesystem::remove(file);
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
    EXPECT_EQ(machine.pickAnswer, kPickLeft);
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

// A command started from a popup may switch the menu bar (Sketch opens a
// window with a menu of its own). The popup whose item started it is still
// handling that click when the command returns, and the events a drawing
// pumps on the way must not free it; the old menus go at the next switch
// made while no command runs.
TEST_F(CadWindowTest, APopupOutlivesTheCommandItsItemStartedAcrossAMenuSwitch) {
    ActivateEntryWindow();
    QAction* sketch = m_frame.MenuAction(kCmdSketch);
    ASSERT_NE(sketch, nullptr);
    ASSERT_TRUE(sketch->isEnabled());
    QPointer<QMenu> popup;
    for (QObject* owner : sketch->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner)) popup = menu;
    ASSERT_FALSE(popup.isNull());
    const std::vector<MenuItem>* before = m_frame.ShownMenu();
    // Runs after the frame's own handler, still inside the click, as the
    // popup's code goes on; with the events pumped as a drawing pumps them.
    bool alive = false;
    QObject::connect(sketch, &QAction::triggered, &m_frame, [&] {
        QApplication::processEvents();
        alive = !popup.isNull();
    });
    sketch->trigger();
    EXPECT_NE(m_frame.ShownMenu(), before);
    EXPECT_TRUE(alive);
    ActivateEntryWindow();
    EXPECT_EQ(m_frame.ShownMenu(), before);
    EXPECT_TRUE(popup.isNull());
}

// Exit with drawing windows open, each kind of window the active one: the
// job's windows close before its drawings are deleted, so no view is asked
// about a drawing that is gone while the frame hides and the area activates
// another window (under the sanitizers such a read fails the test).
class CadWindowExitTest : public CadWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CadWindowExitTest, ExitClosesTheWindowsBeforeTheJob) {
    ASSERT_NE(OpenSampleDrawing(), nullptr);
    ActivateEntryWindow();
    QAction* sketch = m_frame.MenuAction(kCmdSketch);
    ASSERT_NE(sketch, nullptr);
    sketch->trigger();
    QApplication::processEvents();
    std::vector<QPointer<CChildFrame>> children;
    bool found = false;
    const std::vector<ChildWindowInfo> infos = m_frame.WindowsService().Children();
    for (size_t i = 0; i < infos.size(); ++i) {
        if (infos[i].title != GetParam() || found) continue;
        m_frame.WindowsService().ActivateChild(i);
        found = true;
    }
    ASSERT_TRUE(found) << GetParam();
    QApplication::processEvents();
    m_frame.UpdateCommandStates();
    for (CChildFrame* child : m_frame.WindowsService().ChildFrames()) children.emplace_back(child);
    ASSERT_GE(children.size(), 3u);

    m_frame.RunCommand(kCmdAppExit);
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(m_frame.isVisible());
    EXPECT_EQ(theMapObj(), nullptr);
    EXPECT_EQ(m_session.m_workspace.GetActiveCadView(), nullptr);
    for (const QPointer<CChildFrame>& child : children) EXPECT_TRUE(child.isNull());
}

INSTANTIATE_TEST_SUITE_P(EachWindowKind, CadWindowExitTest,
                         ::testing::Values("Computation Process Report", "SAMPLE", "Sketch"));

}  // namespace
