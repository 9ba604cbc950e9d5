// The label and table commands on "SAMPLE" opened as a user opens it: Auto
// Label over a polygon clicked round the whole drawing, Label > Two Pt
// between stations 1 and 5, Station ID; the job saved and opened again
// keeps the labels.

#include <QDir>
#include <QPushButton>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cad_pick_feeder.h"
#include "cad_text_bar_window.h"
#include "cad_window_support.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/DataSource.h"
#include "drawing/Linear.h"
#include "drawing/MapTable.h"
#include "menu_shots.h"
#include "modal_script.h"
#include "model/Angle.h"
#include "model/Attribute.h"
#include "model/Length.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "plan/GraphicText.h"
#include "plan/TextDrv.h"
#include "platform/qt/QtGrid.h"
#include "platform/qt/StatusPanes.h"
#include "shell/Toolbars.h"
#include "support/DrawingBuilder.h"

namespace {

enum : int {
    kAutoLabelButton = 675,
    kTwoPointMenu = 32838,
    kStationIdMenu = 7350,
    kTableNewMenu = 7046,
    kTableEditDataMenu = 7049,
};

class CadLabelWindowTest : public CadTextBarWindowTest {
protected:
    std::function<void()> Esc() {
        return [this] { QTest::keyClick(m_widget, Qt::Key_Escape); };
    }
    static WorldPoint StationAt(const std::string& name) {
        WorldPoint p;
        const Station* station = theMapObj()->FindStation(name);
        EXPECT_NE(station, nullptr) << name;
        if (station) station->GetCoordinates(p.x, p.y);
        return p;
    }
    static std::vector<GraphicText*> TextsOfType(const GraphicContainer& drawing, uint8_t type) {
        std::vector<GraphicText*> out;
        for (GraphicText* text : InventoryOf(drawing).texts)
            if (text->GetAttribute() && text->GetAttribute()->GetType() == type) out.push_back(text);
        return out;
    }
    static std::multiset<std::string> Shown(const std::vector<GraphicText*>& texts) {
        std::multiset<std::string> out;
        for (GraphicText* text : texts) {
            std::string shown;
            text->GetText(shown);
            out.insert(shown);
        }
        return out;
    }
    static void Shot(const QPixmap& shot, const char* name) {
        SaveShotAs(shot, name);
        QDir().mkpath(QStringLiteral("/work/notes/pictures-79"));
        shot.save(QStringLiteral("/work/notes/pictures-79/") + QString::fromLatin1(name));
    }

};

TEST_F(CadLabelWindowTest, AutoLabelTwoPointAndStationIdsLabelSampleAndAreSaved) {
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    CCadView& view = m_widget->View();
    GraphicContainer* drawing = view.GetGraphicContainer();
    ASSERT_NE(drawing, nullptr);

    // The label buttons carry their prompts.
    EXPECT_EQ(ButtonToolTip(kAutoLabelButton), "Auto Label");
    EXPECT_EQ(ButtonToolTip(673), "Label Br Dist Based On Two Pts");

    // Auto Label: a polygon clicked round the whole window.
    const int w = m_widget->width(), h = m_widget->height();
    const size_t bearingsBefore = TextsOfType(*drawing, kAttributeAngle).size();
    Run(kAutoLabelButton, {ClickAt({5, 5}), ClickAt({w - 5, 5}), ClickAt({w - 5, h - 5}), ClickAt({5, h - 5}),
                           Esc()});
    const size_t lines = InventoryOf(*drawing).lines.size();
    const size_t bearings = TextsOfType(*drawing, kAttributeAngle).size();
    EXPECT_GE(bearings, bearingsBefore + lines);
    EXPECT_EQ(m_frame.Panes().PaneText(0), QStringLiteral("Auto Plan Label Completed !"));

    // Two Pt between stations 1 and 5: one more bearing and distance.
    const WorldPoint one = StationAt("1"), five = StationAt("5");
    // The "Bearing & Distance" dialog comes up; its OK keeps the options.
    ModalScript options([](QDialog& dialog) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK")) return button->click();
        dialog.reject();
    });
    Run(kTwoPointMenu, {ClickAt(Pixel(one.x, one.y)), ClickAt(Pixel(five.x, five.y)), Esc()});
    EXPECT_TRUE(options.m_ran);
    EXPECT_EQ(TextsOfType(*drawing, kAttributeAngle).size(), bearings + 1);

    // Station ID: each of the seven stations' name beside it.
    const std::multiset<std::string> idsBefore = Shown(TextsOfType(*drawing, kAttributeNumText));
    // A map's Label menu has no Station ID (plans have it): the command by id.
    m_frame.RunCommand(kStationIdMenu);
    QApplication::processEvents();
    const std::multiset<std::string> ids = Shown(TextsOfType(*drawing, kAttributeNumText));
    for (const char* name : {"1", "2", "3", "4", "5", "6", "7"})
        EXPECT_EQ(ids.count(name), idsBefore.count(name) + 1) << name;
    EXPECT_EQ(DrawingFaults(*drawing), std::vector<std::string>{});

    // Table > New placed with a click.
    const QPoint place(w / 4, h / 4);
    Run(kTableNewMenu, {ClickAt(place)});
    ASSERT_EQ(drawing->GetTables().size(), 1u);
    MapTable& table = *drawing->GetTables().front();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    table.GetRect(x1, y1, x2, y2);
    double px = 0, py = 0;
    view.ScreenToWorld({place.x(), place.y()}, px, py);
    EXPECT_NEAR((x1 + x2) / 2.0, px, 1.0);
    EXPECT_NEAR((y1 + y2) / 2.0, py, y2 - y1);
    EXPECT_GT(x2 - x1, y2 - y1);
    Shot(m_frame.grab(), "cad_labels.png");

    // Table > Edit Data: "ki" typed into the row's Type cell marks its
    // distance KI once OK is pressed.
    auto* row = new DataSource;
    auto distance = std::make_unique<Length>();
    distance->SetLengthAndUnit(12.5, 0);
    row->SetValues(std::make_unique<Angle>(45.3015, 3), std::move(distance));
    table.AddRow(row);
    table.GetRect(x1, y1, x2, y2);
    ModalScript edit([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Table Data"));
        auto* grid = dialog.findChild<QtGrid*>();
        if (!grid) return dialog.reject();
        EXPECT_EQ(grid->Engine().GetNumberRows(), 1);
        grid->Engine().GotoCell(2, 0);
        grid->setFocus();
        // The first key opens the editor, which takes the next.
        for (char key : {'k', 'i'}) QTest::keyClicks(grid->FocusTarget(), QString(QChar(key)));
        EXPECT_NE(grid->Editor(), nullptr);
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK")) return button->click();
    });
    Run(kTableEditDataMenu, {ClickAt(Pixel((x1 + x2) / 2.0, (y1 + y2) / 2.0))});
    EXPECT_TRUE(edit.m_ran);
    EXPECT_FALSE(edit.m_rescued);
    EXPECT_EQ(table.GetRows()[0]->GetDistance()->GetAnnotation(), 1);

    // Saved with the job and opened again, the labels are still there.
    const size_t texts = InventoryOf(*drawing).texts.size();
    m_frame.WindowsService().CloseAllDocuments();
    QApplication::processEvents();
    Workspace& ws = theWorkspace();
    ASSERT_EQ(ws.CloseJob(), 1);
    ASSERT_EQ(ws.OpenJob(), 1);
    GraphicContainer* reopened = theMapObj()->FindGraphicContainer("SAMPLE");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(InventoryOf(*reopened).texts.size(), texts);
    EXPECT_EQ(reopened->GetTables().size(), 1u);
}

}  // namespace
