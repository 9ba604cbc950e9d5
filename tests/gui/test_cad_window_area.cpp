// Subdivision, area labels and the measuring commands on "SAMPLE" opened
// as a user opens it, driven from the menus and toolbars with real mouse
// and key events; the job saved and opened again keeps what they added.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>

#include "cad/CadMenus.h"
#include "cad/CadRoutesArea.h"
#include "cad/ui/AreaDlgs.h"
#include "cad_pick_feeder.h"
#include "cad_pixels.h"
#include "cad_window_support.h"
#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "drawing/Linear.h"
#include "drawing/EditCommands.h"
#include "drawing/PickCommands.h"
#include "drawing/SubdivisionCommands.h"
#include "menu_shots.h"
#include "model/Area.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "plan/TextDrv.h"
#include "platform/qt/PickLoop.h"
#include "platform/qt/QtText.h"
#include "platform/qt/StatusPanes.h"
#include "shell/Toolbars.h"
#include "compute/AngleMath.h"
#include "platform/Format.h"
#include "support/DrawingBuilder.h"

namespace {

class CadAreaWindowTest : public CadWindowTest {
protected:
    // The program reads the stroke font at start-up; new labels are in it.
    CadAreaWindowTest() { EXPECT_EQ(m_session.m_workspace.GetTextDrv().LoadFontFile(), 1); }
    static QPoint Pixel(CCadView& view, double x, double y) {
        PainterPoint logical;
        view.WorldToScreen(x, y, logical);
        double dx = 0, dy = 0;
        view.GetMapping().ToDevice(logical.x, logical.y, dx, dy);
        return {static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy))};
    }
    WorldPoint StationAt(const std::string& name) const {
        WorldPoint p;
        const Station* station = theMapObj()->FindStation(name);
        EXPECT_NE(station, nullptr) << name;
        if (station) station->GetCoordinates(p.x, p.y);
        return p;
    }
    QPoint StationPixel(CCadView& view, const std::string& name) const {
        const WorldPoint p = StationAt(name);
        return Pixel(view, p.x, p.y);
    }
    // The lot's boundary, closed, from its route.
    SetOutBoundary LotBoundary(int32_t number) const {
        SetOutBoundary boundary;
        const Lot* lot = theMapObj()->FindLot(number);
        EXPECT_NE(lot, nullptr);
        if (!lot) return boundary;
        std::string route;
        RouteString(lot->GetRouteText()).ExpandRanges(route);
        std::stringstream items(route);
        for (std::string name; std::getline(items, name, ',');) boundary.push_back(StationAt(name));
        if (boundary.size() > 1 && (boundary.front().x != boundary.back().x || boundary.front().y != boundary.back().y))
            boundary.push_back(boundary.front());
        return boundary;
    }
    static double AreaOf(const SetOutBoundary& b) {
        double sum = 0.0;
        for (std::size_t i = 1; i < b.size(); ++i) sum += b[i - 1].x * b[i].y - b[i].x * b[i - 1].y;
        return std::fabs(sum) / 2.0;
    }
    static WorldPoint Centre(const SetOutBoundary& b) {
        WorldPoint c;
        for (std::size_t i = 0; i + 1 < b.size(); ++i) {
            c.x += b[i].x / (b.size() - 1);
            c.y += b[i].y / (b.size() - 1);
        }
        return c;
    }
    // Starts the command as `start` says; each action runs when the frame
    // waits for the next pick. A stuck command is ended by Esc.
    void RunWithPicks(const std::function<void()>& start, std::vector<std::function<void()>> actions) {
        size_t left = 0;
        if (!FeedPicks(m_frame, start, std::move(actions), &left, 800)) m_stuck = true;
        EXPECT_EQ(left, 0u);
        EXPECT_FALSE(m_stuck);
    }
    void FromMenu(int id) {
        QAction* action = m_frame.MenuAction(id);
        ASSERT_NE(action, nullptr) << id;
        m_frame.UpdateCommandStates();
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }
    void FromButton(int bar, int id) {
        QToolBar* toolbar = m_frame.ToolBar(bar);
        ASSERT_NE(toolbar, nullptr);
        m_frame.UpdateCommandStates();
        for (QAction* action : toolbar->actions())
            if (action->data().toInt() == id) {
                ASSERT_TRUE(action->isEnabled()) << id;
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no button " << id;
    }
    std::vector<GraphicText*> Texts(GraphicContainer& drawing) const { return InventoryOf(drawing).texts; }
    static std::string ValueOf(GraphicText* text) {
        std::string value;
        text->GetAttribute()->GetText(value);
        return value;
    }

    // The one text of `after` that `before` lacks.
    static GraphicText* AddedText(const std::vector<GraphicText*>& before,
                                  const std::vector<GraphicText*>& after) {
        for (GraphicText* text : after)
            if (std::find(before.begin(), before.end(), text) == before.end()) return text;
        return nullptr;
    }
    // Pixels in the label's box after a Regenerate that show the label's
    // colour: black (code 0) is drawn white on a black screen and the
    // other way round. The count without the label is taken away, so a
    // lot side through the box does not count.
    int LabelPixelsAfterRegenerate(CadViewWidget& widget, GraphicText& label) {
        const QRgb ink = Screen() == qRgb(0, 0, 0) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        auto regenerate = [&] {
            m_frame.RunCommand(kCadButtonRegenerate);
            QApplication::processEvents();
            return PixelsOfColour(WindowImageInTextBox(widget, label), ink);
        };
        label.SetVisible(0);
        const int without = regenerate();
        label.SetVisible(1);
        return regenerate() - without;
    }

    bool m_stuck = false;
};

// Grabs the frame at the first question of the search, while the trial line
// is on the window; answers Yes to every question.
class GrabbingMessages : public FakeMessageService {
public:
    explicit GrabbingMessages(QWidget& frame) : m_frame(frame) {}
    int AskYesNo(const std::string& text, const std::string& caption) override {
        if (!m_grabbed && text.find("Accept Line Computed ? ") != std::string::npos) {
            m_grabbed = true;
            QApplication::processEvents();
            SaveShotAs(m_frame.grab(), "cad_subdivision.png");
        }
        return FakeMessageService::AskYesNo(text, caption);
    }
    bool m_grabbed = false;

private:
    QWidget& m_frame;
};

// On a job of the surveyor's own, its drawing made by Import Lot: the lot's
// corners are picked as its stations' points.
TEST_F(CadAreaWindowTest, SubdivisionByParallelLineCutsLotOneInHalfAndTheJobKeepsTheLine) {
    CadViewWidget* widget = OpenNewJobLotDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    GraphicContainer& drawing = *view.GetGraphicContainer();
    const SetOutBoundary lot = LotBoundary(1);
    ASSERT_GE(lot.size(), 4u);
    const double half = AreaOf(lot) / 2.0;
    const std::size_t linesBefore = InventoryOf(drawing).lines.size();
    GrabbingMessages messages(m_frame);
    QString shownTotal, shownArea;
    std::unique_ptr<ModalScript> setOut;
    std::vector<std::function<void()>> picks;
    for (std::size_t i = 0; i < lot.size(); ++i) {
        const QPoint at = Pixel(view, lot[i].x, lot[i].y);
        if (i + 1 == lot.size())
            picks.push_back([&, at] {
                setOut = std::make_unique<ModalScript>([&](QDialog& dialog) {
                    auto* dlg = dynamic_cast<CAreaSetOutDlg*>(&dialog);
                    ASSERT_NE(dlg, nullptr);
                    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Area Setting Out ( RUVO3-ZU1)"));
                    shownTotal = dlg->TotalEdit()->text();
                    shownArea = dlg->AreaEdit()->text();
                    EXPECT_TRUE(dlg->AreaEdit()->hasFocus());
                    QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
                });
                QTest::mouseClick(widget, Qt::LeftButton, {}, at);
            });
        else
            picks.push_back([&, at] { QTest::mouseClick(widget, Qt::LeftButton, {}, at); });
    }
    // The side from the first to the second corner, then the direction
    // into the lot; then the next pass is ended by Esc.
    const QPoint side = (Pixel(view, lot[0].x, lot[0].y) + Pixel(view, lot[1].x, lot[1].y)) / 2;
    const WorldPoint centre = Centre(lot);
    picks.push_back([&] { QTest::mouseClick(widget, Qt::LeftButton, {}, side); });
    picks.push_back([&] { QTest::mouseClick(widget, Qt::LeftButton, {}, Pixel(view, centre.x, centre.y)); });
    picks.push_back([&] { QTest::keyClick(widget, Qt::Key_Escape); });
    RunWithPicks([&] { FromMenu(kCadSubdivideParallel); }, picks);
    ASSERT_TRUE(setOut && setOut->m_ran);
    EXPECT_EQ(shownTotal.toStdString(), Format("%.3lf", 2.0 * half));
    EXPECT_EQ(shownArea.toStdString(), Format("%.3lf", half));
    EXPECT_TRUE(messages.m_grabbed);
    EXPECT_EQ(messages.Texts().size(), 2u) << (messages.Texts().empty() ? "" : messages.Texts().front());

    // The new two-point line: the part of lot 1 it cuts off is half the lot.
    const std::vector<Linear*> lines = InventoryOf(drawing).lines;
    ASSERT_EQ(lines.size(), linesBefore + 1);
    Linear* added = nullptr;
    for (Linear* line : lines)
        if (line->GetVertices().size() == 2 && !added) {
            double x1, y1, x2, y2;
            line->GetVertices()[0]->GetXY(x1, y1);
            line->GetVertices()[1]->GetXY(x2, y2);
            GLine cut;
            if (!cut.SetSegment(x1, y1, x2, y2)) continue;
            DividedPart part;
            if (MeasureDividedPart(lot, cut, part) && std::fabs(part.area - half) <= 0.005 * half) added = line;
        }
    ASSERT_NE(added, nullptr);

    // Saved and opened again, the job holds it.
    ASSERT_EQ(theMapObj()->SaveJobFile(), 1);
    const std::size_t saved = InventoryOf(drawing).lines.size();
    JobCommands::CloseOpenJob();
    m_frame.WindowsService().CloseAllDocuments();
    OpenSampleJobInFrame(m_frame, 1280, 800);
    ASSERT_EQ(m_session.m_workspace.GetJobName(), "OWNJOB");
    GraphicContainer* reopened = theMapObj()->FindGraphicContainer("LOTS");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(InventoryOf(*reopened).lines.size(), saved);
}

TEST_F(CadAreaWindowTest, LabelAreaFromItsButtonLabelsLotTwoWithTwoDecimals) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    GraphicContainer& drawing = *view.GetGraphicContainer();
    const SetOutBoundary lot = LotBoundary(2);
    ASSERT_GE(lot.size(), 4u);
    const std::vector<GraphicText*> before = Texts(drawing);
    std::unique_ptr<ModalScript> unit;
    RunWithPicks(
        [&] {
            unit = std::make_unique<ModalScript>([&](QDialog& dialog) {
                auto* dlg = dynamic_cast<CAreaUnitDlg*>(&dialog);
                ASSERT_NE(dlg, nullptr);
                EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Area Label Unit"));
                EXPECT_TRUE(dlg->UnitRadio(0)->isChecked());
                dlg->DecimalsList()->setCurrentIndex(dlg->DecimalsList()->findText(QStringLiteral("2")));
                QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
            });
            FromButton(kBarText, kCadButtonLabelArea);
        },
        {[&] {
             const WorldPoint inside = Centre(lot);
             QTest::mouseClick(widget, Qt::LeftButton, {}, Pixel(view, inside.x, inside.y));
         },
         [&] { QTest::keyClick(widget, Qt::Key_Escape); }});
    ASSERT_TRUE(unit && unit->m_ran);
    EXPECT_EQ(m_session.m_workspace.GetAreaLabelDecimals(), 2);
    const std::vector<GraphicText*> texts = Texts(drawing);
    ASSERT_EQ(texts.size(), before.size() + 1);
    GraphicText* label = AddedText(before, texts);
    ASSERT_NE(label, nullptr);
    const std::string expected = Format("%.2lf", AreaOf(lot));
    EXPECT_TRUE(ValueOf(label).starts_with(expected)) << expected;
    EXPECT_EQ(label->GetColour(), 0);
    // Drawn in the stroke font at 2 mm: a few dozen pixels at this zoom.
    EXPECT_GT(LabelPixelsAfterRegenerate(*widget, *label), 30);
    SaveShotAs(m_frame.grab(), "cad_area_labels.png");
}

TEST_F(CadAreaWindowTest, BoundaryPointsFromTheMenuMeasuresAndLabelsLotOne) {
    CadViewWidget* widget = OpenNewJobLotDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    GraphicContainer& drawing = *view.GetGraphicContainer();
    const SetOutBoundary lot = LotBoundary(1);
    ASSERT_GE(lot.size(), 4u);
    const std::vector<GraphicText*> before = Texts(drawing);
    std::vector<std::function<void()>> picks;
    for (const WorldPoint& corner : lot) {
        const QPoint at = Pixel(view, corner.x, corner.y);
        picks.push_back([&, at] { QTest::mouseClick(widget, Qt::LeftButton, {}, at); });
    }
    RunWithPicks([&] { FromMenu(kCadBoundaryPoints); }, picks);
    const std::string area = Format("Area = %.3lf m\xB2", AreaOf(lot));
    EXPECT_EQ(m_frame.Panes().PaneText(0), ToQString(area));
    EXPECT_EQ(m_session.m_messages.Texts().back(), area + "\nLabel Area ?");
    const std::vector<GraphicText*> texts = Texts(drawing);
    EXPECT_EQ(texts.size(), before.size() + 1);
    EXPECT_EQ(view.GetQueryFlag(), 0);
    GraphicText* label = AddedText(before, texts);
    ASSERT_NE(label, nullptr);
    EXPECT_GT(LabelPixelsAfterRegenerate(*widget, *label), 30);
}

// Query on a side of lot 1 as Import Lot drew it: the job line's bearing
// and distance, not "Line Not Found".
TEST_F(CadAreaWindowTest, QueryOnALotSideOfTheSampleShowsItsJobLine) {
    CadViewWidget* widget = OpenNewJobLotDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    const WorldPoint from = StationAt("3");
    const WorldPoint to = StationAt("4");
    const QPoint side = Pixel(view, (from.x + to.x) / 2.0, (from.y + to.y) / 2.0);
    QString status, readout;
    m_frame.Panes().SetPaneText(1, QString());
    RunWithPicks([&] { FromButton(kBarLine, 632); },
                 {[&] { QTest::mouseClick(widget, Qt::LeftButton, {}, side); },
                  [&] {
                      status = m_frame.Panes().PaneText(0);
                      readout = m_frame.Panes().PaneText(1);
                      QTest::keyClick(widget, Qt::Key_Escape);
                  }});
    EXPECT_NE(status, QString::fromLatin1(kLineNotFound));
    EXPECT_TRUE(readout.startsWith(QStringLiteral("Brg "))) << readout.toStdString();
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    const qsizetype dist = readout.indexOf(QStringLiteral("Dist"));
    ASSERT_GE(dist, 0) << readout.toStdString();
    const double shown = readout.mid(dist + 4).split(QLatin1Char('('))[0].trimmed().toDouble();
    EXPECT_NEAR(shown, length, 0.05) << readout.toStdString();
    EXPECT_EQ(view.GetQueryFlag(), 0);
}

// Query Point at each corner of lot 1 as Import Lot drew it: the corner's
// point and its coordinates, never "Point Not Found".
TEST_F(CadAreaWindowTest, QueryPointAtTheCornersOfAnImportedLotShowsTheirPoints) {
    CadViewWidget* widget = OpenNewJobLotDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    const SetOutBoundary lot = LotBoundary(1);
    ASSERT_GE(lot.size(), 4u);
    std::vector<QString> features, readouts;
    std::vector<std::function<void()>> picks;
    for (std::size_t i = 0; i + 1 < lot.size(); ++i) {
        const QPoint at = Pixel(view, lot[i].x, lot[i].y);
        picks.push_back([&, at, i] {
            if (i > 0) {
                features.push_back(m_frame.Panes().PaneText(0));
                readouts.push_back(m_frame.Panes().PaneText(1));
            }
            QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        });
    }
    picks.push_back([&] {
        features.push_back(m_frame.Panes().PaneText(0));
        readouts.push_back(m_frame.Panes().PaneText(1));
        QTest::keyClick(widget, Qt::Key_Escape);
    });
    RunWithPicks([&] { FromButton(kBarPoint, 658); }, picks);
    ASSERT_EQ(features.size(), lot.size() - 1);
    for (std::size_t i = 0; i < features.size(); ++i) {
        // The next prompt follows the read-out: the read-out stays in pane 1.
        EXPECT_NE(features[i], QString::fromLatin1(kPointNotFoundPickAgain)) << i;
        EXPECT_EQ(readouts[i].toStdString(), Format("X %.3lf Y %.3lf (m)", lot[i].x, lot[i].y)) << i;
    }
    EXPECT_EQ(view.GetQueryFlag(), 0);
}

// Two Pt Line between two corners of the imported lot joins their points;
// a pick on empty ground says so and waits.
TEST_F(CadAreaWindowTest, TwoPointLineJoinsTwoCornersOfAnImportedLot) {
    CadViewWidget* widget = OpenNewJobLotDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    GraphicContainer& drawing = *view.GetGraphicContainer();
    const SetOutBoundary lot = LotBoundary(1);
    ASSERT_GE(lot.size(), 4u);
    const std::size_t before = InventoryOf(drawing).lines.size();
    const WorldPoint centre = Centre(lot);
    QString missed;
    RunWithPicks([&] { FromButton(kBarLine, 623); },
                 {[&] { QTest::mouseClick(widget, Qt::LeftButton, {}, Pixel(view, centre.x, centre.y)); },
                  [&] {
                      missed = m_frame.Panes().PaneText(0);
                      QTest::mouseClick(widget, Qt::LeftButton, {}, Pixel(view, lot[0].x, lot[0].y));
                  },
                  [&] { QTest::mouseClick(widget, Qt::LeftButton, {}, Pixel(view, lot[2].x, lot[2].y)); },
                  [&] { QTest::keyClick(widget, Qt::Key_Escape); },
                  [&] { QTest::keyClick(widget, Qt::Key_Escape); }});
    EXPECT_EQ(missed, QString::fromLatin1(kPointNotFoundPickAgain));
    const std::vector<Linear*> lines = InventoryOf(drawing).lines;
    ASSERT_EQ(lines.size(), before + 1);
    Linear* added = lines.back();
    for (Linear* line : lines)
        if (!dynamic_cast<SurveyLine*>(line)) added = line;
    ASSERT_EQ(added->GetVertices().size(), 2u);
    double x1, y1, x2, y2;
    added->GetVertices()[0]->GetXY(x1, y1);
    added->GetVertices()[1]->GetXY(x2, y2);
    EXPECT_EQ(x1, lot[0].x);
    EXPECT_EQ(y1, lot[0].y);
    EXPECT_EQ(x2, lot[2].x);
    EXPECT_EQ(y2, lot[2].y);
}

// Boundary Lines on the sides of lot 1 as Import Lot drew them.
TEST_F(CadAreaWindowTest, BoundaryLinesOnTheSampleLotSidesMeasuresLotOne) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    const SetOutBoundary lot = LotBoundary(1);
    ASSERT_GE(lot.size(), 4u);
    std::vector<std::function<void()>> picks;
    for (std::size_t i = 1; i < lot.size(); ++i) {
        const QPoint at = Pixel(view, (lot[i - 1].x + lot[i].x) / 2.0, (lot[i - 1].y + lot[i].y) / 2.0);
        picks.push_back([&, at] { QTest::mouseClick(widget, Qt::LeftButton, {}, at); });
    }
    RunWithPicks([&] { FromMenu(kCadBoundaryLines); }, picks);
    ASSERT_FALSE(m_session.m_messages.Texts().empty());
    EXPECT_EQ(m_session.m_messages.Texts().back(), Format("Area = %.3lf m\xB2\nLabel Area ?", AreaOf(lot)));
    EXPECT_EQ(view.GetQueryFlag(), 0);
}

TEST_F(CadAreaWindowTest, ViewTwoPointsAndTotalDistFromStationTwoToSix) {
    CadViewWidget* widget = OpenNewJobLotDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    GraphicContainer& drawing = *view.GetGraphicContainer();
    const QPoint two = StationPixel(view, "2"), six = StationPixel(view, "6");
    // What pane 1 shows before the command (the geometry's state) shows
    // again when it ends; its read-outs go.
    m_frame.Panes().SetPaneText(1, QStringLiteral("Geometry Active"));
    QString readout;
    RunWithPicks([&] { FromButton(kBarPoint, kCadButtonViewTwoPoints); },
                 {[&] { QTest::mouseClick(widget, Qt::LeftButton, {}, two); },
                  [&] { QTest::mouseMove(widget, (two + six) / 2); },
                  [&] { QTest::mouseClick(widget, Qt::LeftButton, {}, six); },
                  [&] {
                      readout = m_frame.Panes().PaneText(1);
                      QTest::keyClick(widget, Qt::Key_Escape);
                  }});
    const WorldPoint a = StationAt("2"), b = StationAt("6");
    double bearing = 0, distance = 0;
    BearingDistance(a.x, a.y, b.x, b.y, bearing, distance);
    EXPECT_EQ(readout.toStdString(),
              Format("Brg  %8.4lf    Dist  %-10.3lf", RadiansToDmsValue(bearing), distance));
    EXPECT_EQ(m_frame.Panes().PaneText(1), QStringLiteral("Geometry Active"));

    const std::size_t textsBefore = Texts(drawing).size();
    // Total Dist is on the plan window's menus (148, 218); in this layer
    // window the frame's command chain reaches it.
    RunWithPicks([&] { EXPECT_TRUE(m_frame.RunCommand(kCadTotalDist)); },
                 {[&] { QTest::mouseClick(widget, Qt::LeftButton, {}, two); },
                  [&] { QTest::mouseClick(widget, Qt::LeftButton, {}, six); },
                  [&] { QTest::keyClick(widget, Qt::Key_Escape); }});
    // The sample's stations 2 and 6 lie on no straight chain of job lines
    // (the on-line search): the command says so and asks again; nothing is
    // asked or labelled.
    EXPECT_EQ(m_frame.Panes().PaneText(0).toStdString(), kLineRouteFailed);
    for (const std::string& text : m_session.m_messages.Texts()) EXPECT_FALSE(text.starts_with("Total Distance")) << text;
    EXPECT_EQ(Texts(drawing).size(), textsBefore);
}

}  // namespace
