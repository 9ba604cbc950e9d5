// The field-book sketch window as a user reaches it: the sample job from
// Job > Recent File, "SAMPLE" opened through Job > Window > CAD, then
// "&Sketch" from the Data Entry popup; in the Sketch window a lot defined by
// clicking stations, a station found by name, the names switched, a line
// option changed; then Query Line on line 1-2 and the job saved and opened
// again.

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <deque>
#include <functional>
#include <memory>

#include "cad/CadMenus.h"
#include "cad/CadRoutesSketch.h"
#include "cad/ui/SketchDlgs.h"
#include "cad_pick_feeder.h"
#include "cad_window_support.h"
#include "compute/Lot.h"
#include "compute/ui/CoordinateDlg.h"
#include "compute/ui/RouteDefineDlg.h"
#include "menu_shots.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/StringList.h"
#include "platform/qt/PickLoop.h"
#include "shell/JobCommands.h"
#include "shell/ToolCommands.h"
#include "shell/Toolbars.h"

namespace {

class CadSketchWindowTest : public CadWindowTest {
protected:
    static QPoint Pixel(CCadView& view, double x, double y) { return ClientPixel(view, x, y); }
    // The pointer moved onto the point and pressed there, both handed over
    // in one turn as the window system does.
    static void MoveAndClick(CadViewWidget* sketch, CCadView& view, double x, double y) {
        QTest::mouseMove(sketch, Pixel(view, x, y));
        QTest::mouseClick(sketch, Qt::LeftButton, {}, Pixel(view, x, y));
    }
    // The child titled so, activated.
    void Activate(const std::string& title) {
        const std::vector<ChildWindowInfo> children = m_frame.WindowsService().Children();
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i].title == title) m_frame.WindowsService().ActivateChild(i);
        QApplication::processEvents();
        m_frame.UpdateCommandStates();
    }
    // Triggers the menu item; each action runs when the frame waits for the
    // next pick. A stuck command is ended by Esc.
    void TriggerWithPicks(int id, std::vector<std::function<void()>> actions) {
        m_frame.UpdateCommandStates();
        QAction* action = m_frame.MenuAction(id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        size_t left = 0;
        EXPECT_TRUE(FeedPicks(m_frame, [action] { action->trigger(); }, std::move(actions), &left)) << id;
        EXPECT_EQ(left, 0u);
    }
    static bool SketchPosition(const std::string& name, double& x, double& y) {
        const Station* station = theMapObj()->FindStation(name);
        if (!station || !station->GetAltLocation()) return false;
        station->GetAltLocation()->GetXY(x, y);
        return true;
    }
    static std::vector<std::string> RouteOf(int32_t lot) {
        std::vector<std::string> names;
        const Lot* found = theMapObj()->FindLot(lot);
        if (!found) return names;
        StringList list;
        RouteString(found->GetRouteText()).SplitToList(list);
        for (const std::string& name : list) names.push_back(name);
        return names;
    }
    static int RedPixels(const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xffffff) == 0xff0000) ++count;
        return count;
    }
};

TEST_F(CadSketchWindowTest, SketchOfTheSampleJobDefinesALotFindsAStationAndQueryLineStoresABearing) {
    CadViewWidget* sample = OpenSampleDrawing();
    ASSERT_NE(sample, nullptr);

    // "&Sketch" from the Data Entry popup of the job's other window.
    ActivateEntryWindow();
    QAction* sketchItem = m_frame.MenuAction(kCmdSketch);
    ASSERT_NE(sketchItem, nullptr);
    ASSERT_TRUE(sketchItem->isEnabled());
    sketchItem->trigger();
    QApplication::processEvents();
    CadViewWidget* sketch = ActiveCad();
    ASSERT_NE(sketch, nullptr);
    ASSERT_NE(sketch, sample);
    CCadView& view = sketch->View();
    EXPECT_EQ(m_frame.WindowsService().ActiveChild()->Document().GetTitle(), "Sketch");
    EXPECT_EQ(m_frame.ShownMenu(), &CadMenu168());
    ASSERT_NE(m_frame.ToolBar(kBarSketch), nullptr);
    EXPECT_TRUE(m_frame.ToolBar(kBarSketch)->isVisible());
    EXPECT_EQ(view.GetFlags().sketch, 1);

    // The seven stations laid out from the bearings and distances; every
    // line's ends agree with its bearing and distance (the loop closes on
    // station 1).
    for (const char* name : {"1", "2", "3", "4", "5", "6", "7"}) {
        double x = 0, y = 0;
        EXPECT_TRUE(SketchPosition(name, x, y)) << name;
    }
    double worst = 0.0;
    for (const auto& [key, line] : theMapObj()->GetLines()) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (line->GetKind() != kLineObserved) continue;
        if (!SketchPosition(line->GetFromName(), x1, y1) || !SketchPosition(line->GetToName(), x2, y2)) continue;
        double bearing = 0, distance = 0;
        line->GetValues(bearing, distance);
        worst = std::max(worst, std::abs(std::hypot(x2 - x1, y2 - y1) - distance));
    }
    EXPECT_LT(worst, 0.05);
    QApplication::processEvents();
    SaveShotAs(m_frame.grab(), "cad_sketch.png");
    // Measured lines in blue.
    const QImage drawn = sketch->WindowImage();
    int blue = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) blue += (drawn.pixel(x, y) & 0xffffff) == 0x0000ff;
    EXPECT_GT(blue, 50);

    // Graphic Define > Lot: "3" in "Define New Lot", lot 1's boundary
    // clicked back to its first station, Yes to "Save The Route ?"; the next
    // lot's number is not given.
    const std::vector<std::string> boundary = RouteOf(1);
    ASSERT_GE(boundary.size(), 3u);
    const QImage sampleBefore = sample->WindowImage();
    int lotQuestions = 0;
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* lot = dynamic_cast<CNewLotDlg*>(QApplication::activeModalWidget());
        if (!lot || !lot->isVisible()) return;
        if (++lotQuestions == 1) {
            QTest::keyClicks(lot->Edit(), QStringLiteral("3"));
            lot->OkButton()->click();
        } else {
            lot->CancelButton()->click();
        }
    });
    answerer.start();
    std::vector<std::function<void()>> clicks;
    QImage defining;
    for (size_t i = 0; i < boundary.size(); ++i) {
        const std::string name = boundary[i];
        clicks.push_back([&, name, i] {
            double x = 0, y = 0;
            ASSERT_TRUE(SketchPosition(name, x, y)) << name;
            if (i + 1 == boundary.size()) {
                // Before the closing click: "Define Lot" beside the window
                // lists the stations picked, their legs drawn.
                QApplication::processEvents();
                CRouteDefineDlg* route = nullptr;
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* found = dynamic_cast<CRouteDefineDlg*>(top); found && found->isVisible()) route = found;
                ASSERT_NE(route, nullptr);
                EXPECT_EQ(route->windowTitle(), QStringLiteral("Define Lot"));
                EXPECT_EQ(route->IdEdit()->text(), QStringLiteral("3"));
                ASSERT_EQ(route->StationList()->count(), static_cast<int>(i));
                for (size_t row = 0; row < i; ++row)
                    EXPECT_EQ(route->StationList()->item(static_cast<int>(row))->text().toStdString(),
                              boundary[row]);
                QPixmap shot = m_frame.grab();
                QPainter painter(&shot);
                painter.drawPixmap(shot.width() - route->width() - 60, 80, route->grab());
                painter.end();
                SaveShotAs(shot, "cad_sketch_define_lot.png");
                defining = sketch->WindowImage();
            }
            MoveAndClick(sketch, view, x, y);
        });
    }
    // The route closes on the first station again (a lot's route ends where
    // it starts).
    if (boundary.front() != boundary.back()) {
        clicks.push_back([&] {
            double x = 0, y = 0;
            SketchPosition(boundary.front(), x, y);
            MoveAndClick(sketch, view, x, y);
        });
    }
    clicks.push_back([&] { QTest::keyClick(sketch, Qt::Key_Escape); });
    TriggerWithPicks(kCadDefineLot, clicks);
    answerer.stop();
    EXPECT_EQ(lotQuestions, 2);
    ASSERT_NE(theMapObj()->FindLot(3), nullptr);
    std::vector<std::string> lot3 = RouteOf(3);
    EXPECT_EQ(lot3.front(), boundary.front());
    EXPECT_EQ(lot3.back(), boundary.front());
    // Drawn in the sketch's window, never in SAMPLE's.
    EXPECT_GT(RedPixels(defining), 20);
    EXPECT_EQ(sample->WindowImage(), sampleBefore);

    // Station > Find ID "5": the window around its laid-out position.
    ModalScript findId([](QDialog& dialog) {
        auto* stn = dynamic_cast<CStnDlg*>(&dialog);
        ASSERT_NE(stn, nullptr);
        QTest::keyClicks(stn->Edit(), QStringLiteral("5"));
        stn->OkButton()->click();
    });
    TriggerWithPicks(kCadFindId, {});
    EXPECT_TRUE(findId.m_ran);
    double x5 = 0, y5 = 0;
    ASSERT_TRUE(SketchPosition("5", x5, y5));
    const ClipRect& clip = view.GetViewClipRect();
    EXPECT_NEAR((clip.GetLeft() + clip.GetRight()) / 2, x5, 1.0);
    EXPECT_NEAR((clip.GetTop() + clip.GetBottom()) / 2, y5, 1.0);

    // The On/Off ID button switches the station names.
    const int16_t names = m_session.m_workspace.GetShowStationId();
    QAction* onOff = nullptr;
    for (QAction* action : m_frame.ToolBar(kBarSketch)->actions())
        if (action->data().toInt() == kCadButtonStationIdOnOff) onOff = action;
    ASSERT_NE(onOff, nullptr);
    m_frame.UpdateCommandStates();
    ASSERT_TRUE(onOff->isEnabled());
    onOff->trigger();
    EXPECT_NE(m_session.m_workspace.GetShowStationId(), names);

    // Line Option with Traverse ticked.
    ModalScript option([](QDialog& dialog) {
        auto* lines = dynamic_cast<CSketchLineDlg*>(&dialog);
        ASSERT_NE(lines, nullptr);
        EXPECT_FALSE(lines->Box(SketchLineForm::kTraverse)->isChecked());
        lines->Box(SketchLineForm::kTraverse)->click();
        lines->OkButton()->click();
    });
    TriggerWithPicks(kCadLineOption, {});
    EXPECT_TRUE(option.m_ran);
    EXPECT_EQ(m_session.m_workspace.GetSketchLineOption(4), 1);
    EXPECT_EQ(view.GetFlags().sketch, 1);

    // Station > Coordinates: "Coordinate" on the station clicked.
    QString coordinateStation;
    ModalScript coordinates([&](QDialog& dialog) {
        auto* coordinate = dynamic_cast<CCoordinateDlg*>(&dialog);
        ASSERT_NE(coordinate, nullptr);
        coordinateStation = coordinate->StationEdit()->text();
        dialog.reject();
    });
    double x2 = 0, y2 = 0;
    ASSERT_TRUE(SketchPosition("2", x2, y2));
    TriggerWithPicks(kCadStationCoordinates,
                     {[&] { MoveAndClick(sketch, view, x2, y2); },
                      [&] { QTest::keyClick(sketch, Qt::Key_Escape); }});
    EXPECT_TRUE(coordinates.m_ran);
    EXPECT_EQ(coordinateStation.trimmed(), QStringLiteral("2"));

    // The Sketch bar hides while SAMPLE's window is active.
    Activate("SAMPLE");
    EXPECT_FALSE(m_frame.ToolBar(kBarSketch)->isVisible());
    Activate("Sketch");
    EXPECT_TRUE(m_frame.ToolBar(kBarSketch)->isVisible());

    // "&Query Line..." on line 1-2: "45.6000" refused, a valid bearing
    // stored.
    ActivateEntryWindow();
    m_session.m_messages.m_calls.clear();
    ModalScript query([](QDialog& dialog) {
        auto* line = dynamic_cast<CLineAttrDlg*>(&dialog);
        ASSERT_NE(line, nullptr);
        QTest::keyClicks(line->Edit(LineAttrForm::kFrom), QStringLiteral("1"));
        QTest::keyClick(line->Edit(LineAttrForm::kFrom), Qt::Key_Return);
        QTest::keyClicks(line->Edit(LineAttrForm::kTo), QStringLiteral("2"));
        QTest::keyClick(line->Edit(LineAttrForm::kTo), Qt::Key_Return);
        EXPECT_FALSE(line->Edit(LineAttrForm::kBearing)->text().isEmpty());
        EXPECT_EQ(line->TypeBox()->text(), QStringLiteral("Measured"));
        line->Edit(LineAttrForm::kBearing)->setText(QStringLiteral("45.6000"));
        line->OkButton()->click();
        line->Edit(LineAttrForm::kBearing)->setText(QStringLiteral("10.2030"));
        line->OkButton()->click();
        dialog.reject();
    });
    QAction* queryItem = m_frame.MenuAction(kCmdQueryLine);
    ASSERT_NE(queryItem, nullptr);
    ASSERT_TRUE(queryItem->isEnabled());
    queryItem->trigger();
    EXPECT_TRUE(query.m_ran);
    EXPECT_EQ(m_session.m_messages.Texts(), std::vector<std::string>{"Invalid Bearing !"});
    ReducedLine* line = theMapObj()->FindLine("1", "2");
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), 10.203);

    // Saved and opened again: lot 3 and the bearing are in the job.
    m_frame.RunCommand(kCmdJobSave);
    m_frame.RunCommand(kCmdCloseAll);
    QApplication::processEvents();
    // The sketch's window gone, its bar goes too.
    EXPECT_FALSE(m_frame.ToolBar(kBarSketch)->isVisible());
    CountingJobDialogs counting;
    SetJobDialogs(&counting);
    m_frame.RunCommand(kCmdJobRecent);
    SetJobDialogs(m_dialogs.get());
    ASSERT_NE(theMapObj(), nullptr);
    EXPECT_EQ(RouteOf(3), lot3);
    ASSERT_NE(theMapObj()->FindLine("1", "2"), nullptr);
    EXPECT_DOUBLE_EQ(theMapObj()->FindLine("1", "2")->GetBearing().GetValue(), 10.203);
}

}  // namespace
