// The drawing window's point, line and construction-geometry commands on
// "SAMPLE" opened as a user opens it: each run from its menu item or bar
// button, driven with real clicks and keys on the view and answers in its
// dialogs.

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStyleOption>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <QToolBar>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <set>

#include "cad/CadMenus.h"
#include "cad/CadRoutesPointLine.h"
#include "cad/ui/PointLineTypeDlgs.h"
#include "cad/ui/ValueDlgs.h"
#include "cad_pick_feeder.h"
#include "cad_window_support.h"
#include "drawing/Discrete.h"
#include "drawing/GeometryObj.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/PickCommands.h"
#include "entry/InputProcessor.h"
#include "menu_shots.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "platform/qt/PickLoop.h"
#include "platform/qt/StatusPanes.h"
#include "shell/Toolbars.h"
#include "support/DrawingBuilder.h"

namespace {

// One thing the user does while a command runs: a click or key while it
// waits for a pick, or an answer in the dialog it has opened.
struct PointLineAction {
    bool inDialog = false;
    std::function<void(QDialog*)> run;
};

class PointLineWindowTest : public CadWindowTest {
protected:
    void SetUp() override {
        m_widget = OpenSampleDrawing();
        ASSERT_NE(m_widget, nullptr);
        m_drawing = m_widget->View().GetGraphicContainer();
        ASSERT_NE(m_drawing, nullptr);
    }
    CCadView& View() { return m_widget->View(); }

    QPoint Pixel(double x, double y) { return ClientPixel(View(), x, y); }
    std::pair<double, double> StationAt(const char* name) const {
        double e = 0, n = 0;
        const Station* station = theMapObj()->FindStation(name);
        EXPECT_NE(station, nullptr) << name;
        if (station) station->GetCoordinates(e, n);
        return {e, n};
    }
    // The drawing's point at a place, one with lines first.
    Discrete* PointAt(std::pair<double, double> at) const {
        Discrete* found = nullptr;
        for (Discrete* point : InventoryOf(*m_drawing).points) {
            double x = 0, y = 0;
            point->GetLocation()->GetXY(x, y);
            if (std::abs(x - at.first) > 1e-6 || std::abs(y - at.second) > 1e-6) continue;
            if (!point->GetAttachedLines().empty()) return point;
            if (!found) found = point;
        }
        return found;
    }

    PointLineAction Click(std::pair<double, double> at, Qt::MouseButton button = Qt::LeftButton) {
        return {false, [this, at, button](QDialog*) { QTest::mouseClick(m_widget, button, {}, Pixel(at.first, at.second)); }};
    }
    PointLineAction ClickPixel(QPoint pixel) {
        return {false, [this, pixel](QDialog*) { QTest::mouseClick(m_widget, Qt::LeftButton, {}, pixel); }};
    }
    PointLineAction Esc() {
        return {false, [this](QDialog*) { QTest::keyClick(m_widget, Qt::Key_Escape); }};
    }
    // Esc, the read-out pane taken first: it holds while the command picks.
    PointLineAction EscReading(QString& readout) {
        return {false, [this, &readout](QDialog*) {
                    readout = Pane(1);
                    QTest::keyClick(m_widget, Qt::Key_Escape);
                }};
    }
    static PointLineAction InDialog(std::function<void(QDialog*)> run) { return {true, std::move(run)}; }
    static PointLineAction Reject() {
        return InDialog([](QDialog* dialog) { dialog->reject(); });
    }
    // The menu item or bar button of `id`, enabled.
    QAction* ActionOf(int id) {
        if (QAction* action = m_frame.MenuAction(id)) return action;
        for (int code : {int(kBarPoint), int(kBarLine), int(kBarGeometry)})
            if (QToolBar* bar = m_frame.ToolBar(code))
                for (QAction* action : bar->actions())
                    if (action->data().toInt() == id) return action;
        return nullptr;
    }

    // Runs the command from its menu item or button while the actions are
    // done in turn. A command left waiting is ended (Esc, or its dialog
    // rejected) and counts as stuck, unless `endWhatWaits` asks to end each
    // pick and dialog at once.
    void Run(int id, std::vector<PointLineAction> actions, bool endWhatWaits = false) {
        m_frame.UpdateCommandStates();
        QAction* action = ActionOf(id);
        bool viaAction = action != nullptr;
        if (action) {
            EXPECT_TRUE(action->isEnabled()) << id;
        }
        std::deque<PointLineAction> queue(actions.begin(), actions.end());
        m_stuck = false;
        m_sawPick = false;
        m_sawDialog = false;
        m_ended = 0;
        int idle = 0;
        QTimer feeder;
        feeder.setInterval(10);
        QObject::connect(&feeder, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog && !dialog->isVisible()) dialog = nullptr;
            const bool picking = m_frame.Picking().IsPicking() && !dialog;
            m_sawPick = m_sawPick || picking;
            m_sawDialog = m_sawDialog || dialog;
            if (!queue.empty()) {
                const PointLineAction& next = queue.front();
                if ((next.inDialog && dialog) || (!next.inDialog && picking)) {
                    PointLineAction taken = queue.front();
                    queue.pop_front();
                    idle = 0;
                    taken.run(dialog);
                    return;
                }
            }
            if (endWhatWaits && queue.empty() && (dialog || picking)) {
                // A command that never stops asking is stuck all the same.
                if (++m_ended > 40) m_stuck = true;
                if (dialog)
                    dialog->reject();
                else
                    QTest::keyClick(m_widget, Qt::Key_Escape);
                return;
            }
            if (++idle < 300) return;
            idle = 0;
            if (dialog) {
                m_stuck = true;
                dialog->reject();
            } else if (picking) {
                m_stuck = true;
                QTest::keyClick(m_widget, Qt::Key_Escape);
            }
        });
        feeder.start();
        if (viaAction)
            action->trigger();
        else
            EXPECT_TRUE(m_frame.RunCommand(id)) << id;
        feeder.stop();
        EXPECT_TRUE(queue.empty()) << id << ": " << queue.size() << " actions left";
        EXPECT_FALSE(m_stuck) << id;
        QApplication::processEvents();
    }
    QString Pane(int pane) { return m_frame.Panes().PaneText(pane); }

    CadViewWidget* m_widget = nullptr;
    GraphicContainer* m_drawing = nullptr;
    bool m_stuck = false;
    bool m_sawPick = false;
    bool m_sawDialog = false;
    int m_ended = 0;
};

// ---- Every command of the point, line and geometry menus and bars

TEST_F(PointLineWindowTest, EveryCommandIsEnabledInBothMenusAndOnItsBarAndRuns) {
    const std::vector<int> menu135 = MenuCommandIds(CadMenu135());
    const std::vector<int> menu218 = MenuCommandIds(CadMenu218());
    std::set<int> onBars;
    for (const ToolBarDef& def : MainToolBars())
        if (def.code == kBarPoint || def.code == kBarLine || def.code == kBarGeometry)
            onBars.insert(def.buttons.begin(), def.buttons.end());
    CChildFrame* child = m_frame.WindowsService().ActiveChild();
    const std::vector<CommandTarget*> chain{child->ViewTarget(), &child->Document(), child, &m_frame};
    m_frame.UpdateCommandStates();
    int inMenus = 0;
    for (int id : PointLineCommandIds()) {
        SCOPED_TRACE(id);
        CCmdUI ui(id);
        RouteUpdate(chain, ui);
        EXPECT_TRUE(ui.m_enabled);
        const bool in135 = std::find(menu135.begin(), menu135.end(), id) != menu135.end();
        const bool in218 = std::find(menu218.begin(), menu218.end(), id) != menu218.end();
        EXPECT_EQ(in135, in218);
        if (in135) {
            ++inMenus;
            ASSERT_NE(m_frame.MenuAction(id), nullptr);
            EXPECT_TRUE(m_frame.MenuAction(id)->isEnabled());
        } else {
            // Every command is reached from a menu or a bar.
            EXPECT_TRUE(onBars.count(id));
        }
    }
    EXPECT_GT(inMenus, 60);
    // The buttons' prompts keep the program's own spelling.
    for (const auto& [id, tip] : {std::pair{654, "Set Currect Point"}, std::pair{660, "Change Poitn Type"},
                                  std::pair{629, "Joint Two Lines"}, std::pair{7108, "Geometry Line Bearing"},
                                  std::pair{641, "Polygon Change Line Type & Color"}}) {
        QAction* button = ActionOf(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(tip)) << id;
    }
    // Each runs: it waits for a pick, opens its dialog or says something.
    for (int id : PointLineCommandIds()) {
        SCOPED_TRACE(id);
        m_frame.Panes().SetPaneText(0, QStringLiteral("-"));
        m_frame.Panes().SetPaneText(1, QStringLiteral("-"));
        const QImage before = m_widget->WindowImage();
        const size_t messages = m_session.m_messages.m_calls.size();
        Run(id, {}, true);
        // Questions and boxes go to the session's message service.
        const bool said = Pane(0) != QStringLiteral("-") || Pane(1) != QStringLiteral("-") ||
                          m_session.m_messages.m_calls.size() != messages;
        EXPECT_TRUE(m_sawPick || m_sawDialog || said || m_widget->WindowImage() != before);
        // Each run leaves the mouse as the point source.
        if (id != 637 && id != 638) {
            EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive);
        }
        m_stuck = false;
    }
}

// ---- Reach rows

TEST_F(PointLineWindowTest, ArbitraryPointAddsAPointWhereClicked) {
    const QPoint at(310, 290);
    double x = 0, y = 0;
    View().ScreenToWorld({at.x(), at.y()}, x, y);
    const size_t before = InventoryOf(*m_drawing).points.size();
    Run(653, {ClickPixel(at), Esc()});
    EXPECT_EQ(InventoryOf(*m_drawing).points.size(), before + 1);
    EXPECT_NE(PointAt({x, y}), nullptr);
    EXPECT_EQ(Pane(0), QStringLiteral("Point Created !"));
}

// A stray click on the menu bar while Arbitrary Pt waits for its point is
// no point: the pick ends as Esc ends it and the menu opens.
TEST_F(PointLineWindowTest, AClickOnAMenuTitleDuringAPickCreatesNoPointAndOpensTheMenu) {
    QMenuBar* bar = m_frame.menuBar();
    QAction* help = nullptr;
    for (QAction* action : bar->actions())
        if (action->text().remove(QLatin1Char('&')) == QStringLiteral("Help")) help = action;
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->menu(), nullptr);
    const QPoint title = bar->actionGeometry(help).center();
    const size_t before = InventoryOf(*m_drawing).points.size();
    bool opened = false;
    Run(32790, {{false, [&](QDialog*) {
                     QTest::mouseClick(bar, Qt::LeftButton, {}, title);
                     QApplication::processEvents();
                     opened = help->menu()->isVisible();
                 }}});
    help->menu()->hide();
    QApplication::processEvents();
    EXPECT_TRUE(opened);
    EXPECT_EQ(InventoryOf(*m_drawing).points.size(), before);
    EXPECT_NE(Pane(0), QStringLiteral("Point Created !"));
    EXPECT_FALSE(m_frame.Picking().IsPicking());
}

// Query, then the drawing window's own close button: the window closes
// (once the query has ended), no "Line Not Found".
TEST_F(PointLineWindowTest, TheWindowsCloseButtonDuringQueryClosesTheWindow) {
    QPointer<CChildFrame> child = m_frame.WindowsService().ActiveChild();
    ASSERT_NE(child, nullptr);
    // The close button of the window: in the menu bar's corner while it is
    // maximised, else on its own title bar.
    QWidget* target = m_frame.menuBar()->cornerWidget(Qt::TopRightCorner);
    QPoint at;
    if (target && target->isVisible()) {
        QStyleOptionComplex option;
        option.initFrom(target);
        option.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
        at = target->style()->subControlRect(QStyle::CC_MdiControls, &option, QStyle::SC_MdiCloseButton, target).center();
    } else {
        target = child;
        QStyleOptionTitleBar option;
        option.initFrom(child);
        option.titleBarFlags = child->windowFlags();
        option.titleBarState = child->windowState();
        option.subControls = QStyle::SC_All;
        option.rect = QRect(0, 0, child->width(), child->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, child));
        at = child->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, child).center();
    }
    std::vector<QString> statuses;
    Run(32835, {{false, [&](QDialog*) {
                     QTest::mouseClick(target, Qt::LeftButton, {}, at);
                     statuses.push_back(Pane(0));
                 }}});
    for (int i = 0; i < 20 && child; ++i) QApplication::processEvents();
    for (const QString& status : statuses) EXPECT_NE(status, QString::fromLatin1(kLineNotFound));
    EXPECT_TRUE(child.isNull() || !child->isVisible());
    m_widget = nullptr;
}

TEST_F(PointLineWindowTest, TwoPointLineFromStationTwoToSixShowsItsBearingAndDistance) {
    const auto two = StationAt("2");
    const auto six = StationAt("6");
    const size_t before = InventoryOf(*m_drawing).lines.size();
    m_drawing->SetCurrentLineType(64);
    // Esc at the next line's second point starts a new line; Esc again ends.
    QString readout;
    m_frame.Panes().SetPaneText(1, QString());
    Run(32821, {Click(two), Click(six), EscReading(readout), Esc()});
    const auto lines = InventoryOf(*m_drawing).lines;
    ASSERT_EQ(lines.size(), before + 1);
    bool found = false;
    for (Linear* line : lines) {
        const auto& vertices = line->GetVertices();
        if (vertices.size() < 2) continue;
        double x1, y1, x2, y2;
        vertices.front()->GetXY(x1, y1);
        vertices.back()->GetXY(x2, y2);
        if (std::abs(x1 - two.first) < 1e-6 && std::abs(y1 - two.second) < 1e-6 &&
            std::abs(x2 - six.first) < 1e-6 && std::abs(y2 - six.second) < 1e-6) {
            found = true;
            EXPECT_EQ(line->GetTypeCode(), 64);
        }
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(readout.startsWith(QStringLiteral("Br "))) << readout.toStdString();
    EXPECT_TRUE(readout.contains(QStringLiteral(" Dist "))) << readout.toStdString();
    // The read-out goes with the command: the pane shows what it showed before.
    EXPECT_EQ(Pane(1), QString());
    // The current point is cleared when it ends.
    EXPECT_EQ(m_drawing->GetCurrentLocation(), nullptr);

    // The picture: the new line, its read-out, and the "Line Type" dialog
    // with "SECTION LINE" chosen and the width list at "7".
    QString width;
    Run(32831, {InDialog([&](QDialog* dialog) {
            auto* lineType = dynamic_cast<CLineTypeDlg*>(dialog);
            ASSERT_NE(lineType, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Line Type"));
            QListWidget* types = lineType->TypeList();
            const auto items = types->findItems(QStringLiteral("SECTION LINE"), Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1);
            QTest::mouseClick(types->viewport(), Qt::LeftButton, {}, types->visualItemRect(items[0]).center());
            width = lineType->WidthList()->currentItem()->text();
            // Beside the drawing, clear of the new line.
            lineType->move(m_frame.geometry().bottomRight() -
                           QPoint(lineType->width() + 60, lineType->height() + 110));
            QPixmap shot = m_frame.grab();
            {
                QPainter painter(&shot);
                painter.drawPixmap(lineType->geometry().topLeft() - m_frame.geometry().topLeft(), lineType->grab());
            }
            SaveShotAs(shot, "cad_two_point_line_and_line_type.png");
            QTest::mouseClick(lineType->OkButton(), Qt::LeftButton);
        })});
    EXPECT_EQ(width, QStringLiteral("7"));
    EXPECT_EQ(m_drawing->GetCurrentLineType(), 64);
    EXPECT_EQ(m_drawing->GetCurrentLineWidth(), 7);
}

TEST_F(PointLineWindowTest, FreeDrawAddsAPolyline) {
    const size_t before = InventoryOf(*m_drawing).lines.size();
    Run(32814, {ClickPixel({200, 200}), ClickPixel({260, 230}), ClickPixel({320, 210}), Esc(), Esc()});
    const auto lines = InventoryOf(*m_drawing).lines;
    ASSERT_EQ(lines.size(), before + 1);
    size_t longest = 0;
    for (Linear* line : lines) longest = std::max(longest, line->GetVertices().size());
    EXPECT_EQ(longest, 3u);
}

TEST_F(PointLineWindowTest, SnapTwoPointAddsAWorkLine) {
    GeometryObj& geometry = m_drawing->GetGeometry();
    const size_t before = geometry.GetElementCount();
    Run(941, {Click(StationAt("1")), Click(StationAt("3")), Esc()});
    EXPECT_EQ(geometry.GetElementCount(), before + 1);
}

// Move Point takes a point with its lines. The mark at a station of the
// job's survey lines is refused (the survey lines are drawn from the
// station and would stay): it keeps its corner and the pick is asked again.
TEST_F(PointLineWindowTest, MovePointMovesAPointWithItsLinesAndRefusesAStationMark) {
    const auto three = StationAt("3");
    Discrete* mark = PointAt(three);
    ASSERT_NE(mark, nullptr);
    // A point of the drawing's own beside the station, a line drawn from it
    // to station 4's point.
    const QPoint from = Pixel(three.first, three.second) + QPoint(-40, 30);
    double fx = 0, fy = 0;
    View().ScreenToWorld({from.x(), from.y()}, fx, fy);
    Discrete* point = DrawingBuilder(*m_drawing).Point(fx, fy);
    Run(32821, {ClickPixel(from), Click(StationAt("4")), Esc(), Esc()});
    ASSERT_EQ(point->GetAttachedLines().size(), 1u);
    Linear* line = point->GetAttachedLines().front();

    QString refused;
    Run(655, {Click(three), {false, [&](QDialog*) {
                                 refused = Pane(0);
                                 QTest::keyClick(m_widget, Qt::Key_Escape);
                             }}});
    EXPECT_EQ(refused, QString::fromLatin1(kSurveyLineInFieldBook));
    double mx = 0, my = 0;
    mark->GetLocation()->GetXY(mx, my);
    EXPECT_NEAR(mx, three.first, 1e-6);
    EXPECT_NEAR(my, three.second, 1e-6);

    const QPoint to = from + QPoint(25, -15);
    double x = 0, y = 0;
    View().ScreenToWorld({to.x(), to.y()}, x, y);
    Run(655, {ClickPixel(from), ClickPixel(to), Esc()});
    double px = 0, py = 0;
    point->GetLocation()->GetXY(px, py);
    EXPECT_NEAR(px, x, 1e-6);
    EXPECT_NEAR(py, y, 1e-6);
    // The line goes with it.
    EXPECT_TRUE(line->HoldsVertex(point->GetLocation()));
    EXPECT_EQ(point->GetAttachedLines().front(), line);
    EXPECT_EQ(DrawingFaults(*m_drawing), std::vector<std::string>{});
    EXPECT_EQ(View().GetModeLetter(), '2');
}

TEST_F(PointLineWindowTest, PolygonDeleteAroundANewPointRemovesIt) {
    const QPoint centre(330, 300);
    double x = 0, y = 0;
    View().ScreenToWorld({centre.x(), centre.y()}, x, y);
    DrawingBuilder(*m_drawing).Point(x, y);
    ASSERT_NE(PointAt({x, y}), nullptr);
    Run(657, {ClickPixel(centre + QPoint(-10, -10)), ClickPixel(centre + QPoint(10, -10)),
              ClickPixel(centre + QPoint(10, 10)), ClickPixel(centre + QPoint(-10, 10)), Esc(), Esc()});
    EXPECT_EQ(m_session.m_messages.Texts().back(), "Are You Sure !");
    EXPECT_EQ(PointAt({x, y}), nullptr);
    EXPECT_EQ(View().GetFlags().operationCode, 50);
}

TEST_F(PointLineWindowTest, SetCurrentPointMakesThePickedPointCurrent) {
    const auto four = StationAt("4");
    Run(654, {Click(four)});
    ASSERT_NE(m_drawing->GetCurrentLocation(), nullptr);
    EXPECT_EQ(m_drawing->GetCurrentLocation(), PointAt(four)->GetLocation());
    // "Br && &Dist" clears it first: its first point is a pick.
    Run(32820, {Esc()});
    EXPECT_FALSE(m_sawDialog);
    EXPECT_EQ(m_drawing->GetCurrentLocation(), nullptr);
}

TEST_F(PointLineWindowTest, ViewBrDistBetweenTwoIntersectionsOfThreeWorkLines) {
    const auto one = StationAt("1");
    GeometryObj& geometry = m_drawing->GetGeometry();
    // An east-west line and two north-south lines 10 m apart.
    geometry.AddWorkLineThroughPoints(one.first - 50, one.second, one.first + 50, one.second);
    geometry.AddWorkLineThroughPoints(one.first, one.second - 50, one.first, one.second + 50);
    geometry.AddWorkLineThroughPoints(one.first + 10, one.second - 50, one.first + 10, one.second + 50);
    m_drawing->SetGeometryShown(1);
    QString readout;
    Run(7107, {Click(one), Click({one.first + 10, one.second}), EscReading(readout)});
    EXPECT_EQ(readout, QStringLiteral("Br 90.0000 Dist 10.000"));
    // Hidden, it finds nothing to read.
    Run(954, {});
    m_frame.Panes().SetPaneText(1, QStringLiteral("-"));
    Run(7107, {Click(one), Click({one.first + 10, one.second}), EscReading(readout)});
    EXPECT_EQ(readout, QStringLiteral("-"));
}

// ---- Edge cases

// The bearing-and-distance loop clears the last point: a second run picks
// first again.
TEST_F(PointLineWindowTest, BrDistPointPicksFirstEveryRun) {
    const auto one = StationAt("1");
    auto answer = [](double bearing, double distance) {
        return InDialog([bearing, distance](QDialog* dialog) {
            auto* brgDist = dynamic_cast<CBrgDistDlg*>(dialog);
            ASSERT_NE(brgDist, nullptr);
            brgDist->BearingEdit()->setText(QString::number(bearing));
            brgDist->DistanceEdit()->setText(QString::number(distance));
            QTest::mouseClick(brgDist->OkButton(), Qt::LeftButton);
        });
    };
    Run(651, {Click(one), answer(90, 10), Reject()});
    EXPECT_NE(PointAt({one.first + 10, one.second}), nullptr);
    Run(651, {Click(one), answer(0, 10), Reject()});
    EXPECT_NE(PointAt({one.first, one.second + 10}), nullptr);
    EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive);
}

// Cancelling "Enter Distance" ends the horizontal (vertical) line, and the
// next point command picks with the mouse.
TEST_F(PointLineWindowTest, CancelledDistanceEndsTheOrthoLineAndTheMouseIsBack) {
    for (int id : {637, 638}) {
        SCOPED_TRACE(id);
        m_drawing->SetCurrentLocation(nullptr);
        const size_t before = InventoryOf(*m_drawing).lines.size();
        Run(id, {Click(StationAt("2")), Reject()});
        EXPECT_EQ(View().GetModeLetter(), id == 637 ? 'H' : 'I');
        EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive);
        EXPECT_EQ(InventoryOf(*m_drawing).lines.size(), before);
        Run(653, {Esc()});
        EXPECT_TRUE(m_sawPick);
        EXPECT_FALSE(m_sawDialog);
    }
    // With a distance the line runs along the axis from the current point
    // to the point there (a two-point line snaps to points).
    const auto two = StationAt("2");
    DrawingBuilder(*m_drawing).Point(two.first + 12.5, two.second);
    const size_t before = InventoryOf(*m_drawing).lines.size();
    auto distance = [](const char* text) {
        return InDialog([text](QDialog* dialog) {
            auto* shift = dynamic_cast<CShiftDistDlg*>(dialog);
            ASSERT_NE(shift, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Enter Distance"));
            shift->Edit()->setText(QString::fromLatin1(text));
            QTest::mouseClick(shift->OkButton(), Qt::LeftButton);
        });
    };
    m_drawing->SetCurrentLocation(PointAt(two)->GetLocation());
    Run(637, {distance("12.5"), Reject(), Esc()});
    EXPECT_EQ(InventoryOf(*m_drawing).lines.size(), before + 1);
    Discrete* end = PointAt({two.first + 12.5, two.second});
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->GetAttachedLines().size(), 1u);
}

// Horizontal and vertical lines on empty ground: the typed distances give
// the line's ends, and each gets its point; nothing is asked again.
TEST_F(PointLineWindowTest, OrthoLineOnEmptyGroundIsMadeWithItsEndPoints) {
    const auto two = StationAt("2");
    auto distance = [](const char* text) {
        return InDialog([text](QDialog* dialog) {
            auto* shift = dynamic_cast<CShiftDistDlg*>(dialog);
            ASSERT_NE(shift, nullptr);
            shift->Edit()->setText(QString::fromLatin1(text));
            QTest::mouseClick(shift->OkButton(), Qt::LeftButton);
        });
    };
    for (int id : {637, 638}) {
        SCOPED_TRACE(id);
        m_drawing->SetCurrentLocation(nullptr);
        const size_t before = InventoryOf(*m_drawing).lines.size();
        // From station 2 the first end 40 m along the axis, the second 25 m
        // further; then the next line's distance is cancelled.
        Run(id, {Click(two), distance("40"), distance("25"), Reject(), Esc()});
        EXPECT_FALSE(m_stuck);
        const bool horizontal = id == 637;
        const std::pair<double, double> first{two.first + (horizontal ? 40 : 0), two.second + (horizontal ? 0 : 40)};
        const std::pair<double, double> second{two.first + (horizontal ? 65 : 0), two.second + (horizontal ? 0 : 65)};
        EXPECT_EQ(InventoryOf(*m_drawing).lines.size(), before + 1);
        Discrete* a = PointAt(first);
        Discrete* b = PointAt(second);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(a->GetAttachedLines().size(), 1u);
        EXPECT_EQ(a->GetAttachedLines().front(), b->GetAttachedLines().front());
        EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive);
    }
}

TEST_F(PointLineWindowTest, ShowAllPointsThenRegenerateShowsEverythingAgain) {
    const QImage full = m_widget->WindowImage();
    Run(661, {});
    const QImage points = m_widget->WindowImage();
    EXPECT_NE(points, full);
    // The switches are back at once; only the window shows points alone.
    EXPECT_EQ(m_drawing->Show().lines, 1);
    EXPECT_EQ(m_drawing->Show().texts, 1);
    m_frame.RunCommand(kCadRegenerate);
    QApplication::processEvents();
    EXPECT_EQ(m_widget->WindowImage(), full);
    Run(639, {});
    EXPECT_NE(m_widget->WindowImage(), full);
    EXPECT_NE(m_widget->WindowImage(), points);
}

// The end point of a two-point line goes with the line, both kept for
// Undelete.
TEST_F(PointLineWindowTest, DeletingAnEndPointKeepsPointAndLineForUndelete) {
    const QPoint a(300, 420), b(380, 420);
    double ax, ay, bx, by;
    View().ScreenToWorld({a.x(), a.y()}, ax, ay);
    View().ScreenToWorld({b.x(), b.y()}, bx, by);
    DrawingBuilder build(*m_drawing);
    Discrete* end = build.Point(ax, ay);
    Linear* line = build.Line({end, build.Point(bx, by)});
    Run(656, {ClickPixel(a), Esc()});
    EXPECT_EQ(m_session.m_messages.Texts().back(), "Are You Sure !");
    EXPECT_TRUE(m_drawing->HoldsDeleted(end));
    EXPECT_TRUE(m_drawing->HoldsDeleted(line));
    EXPECT_EQ(View().GetFlags().operationCode, 50);
}

// Region 22: the "Point Type" dialog shows "NULL" for type 0, and "OCM"
// becomes the current point type.
TEST_F(PointLineWindowTest, PointTypeDialogInRegionTwentyTwo) {
    m_session.m_workspace.SetRegionMode(kRegion22);
    QString shown;
    Run(32796, {InDialog([&](QDialog* dialog) {
            auto* pointType = dynamic_cast<CPointTypeDlg*>(dialog);
            ASSERT_NE(pointType, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Point Type"));
            shown = pointType->TypeList()->currentItem()->text();
            EXPECT_EQ(pointType->ColourList()->currentRow(), 1);
            pointType->TypeList()->setCurrentRow(1);
            pointType->ColourList()->setCurrentRow(7);
            QTest::mouseClick(pointType->OkButton(), Qt::LeftButton);
        })});
    EXPECT_EQ(shown, QStringLiteral("NULL"));
    EXPECT_EQ(m_drawing->GetCurrentPointType(), PointTypeCode("OCM"));
    EXPECT_NE(m_drawing->GetCurrentPointType(), 0);
    EXPECT_EQ(m_drawing->GetCurrentPointColor(), 7);
}

}  // namespace
