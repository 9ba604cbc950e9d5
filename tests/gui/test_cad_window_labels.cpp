// The label and table commands on "SAMPLE" opened as a user opens it: Label
// > Two Pt between stations 1 and 5, Auto Label over a polygon clicked
// round the whole drawing, Label > Line on a lot line, Station ID, the
// abuttal lot numbers with Enter in their mode, and a plan table placed,
// filled from lot lines, edited, moved and a row deleted; the job saved and
// opened again keeps them.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cad_pick_feeder.h"
#include "cad_text_bar_window.h"
#include "cad_window_support.h"
#include "cad/ui/LabelDlgs.h"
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
#include "model/ReducedLine.h"
#include "model/Spatial.h"
#include "model/Station.h"
#include "plan/GraphicText.h"
#include "plan/TextDrv.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "platform/qt/QtGrid.h"
#include "platform/qt/StatusPanes.h"
#include "shell/Toolbars.h"
#include "support/DrawingBuilder.h"

namespace {

enum : int {
    kAutoLabelButton = 675,
    kTwoPointMenu = 32838,
    kLabelLineMenu = 32837,
    kAbuttalButton = 667,
    kStationIdMenu = 7350,
    kTableNewMenu = 7046,
    kTableSelectLineMenu = 7047,
    kTableEditDataMenu = 7049,
    kTableMoveMenu = 7048,
    kTableDeleteRowMenu = 7057,
};

// Presses the dialog's button of that caption.
void Press(QDialog& dialog, const QString& caption) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == caption) return button->click();
    ADD_FAILURE() << caption.toStdString();
    dialog.reject();
}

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
    // The point a fraction `t` of the way from station a to station b.
    static WorldPoint Along(const std::string& a, const std::string& b, double t) {
        const WorldPoint p = StationAt(a), q = StationAt(b);
        return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), 0.0};
    }
    // The job's observed distance between the two stations.
    static double JobDistance(const std::string& a, const std::string& b) {
        ReducedLine* line = theMapObj()->FindLine(a, b);
        if (!line) line = theMapObj()->FindLine(b, a);
        EXPECT_NE(line, nullptr) << a << "-" << b;
        double bearing = 0.0, distance = 0.0;
        if (line) line->GetValues(bearing, distance);
        return distance;
    }
    // A distance label no other text covers at its box's middle.
    static GraphicText* LoneDistanceLabel(const GraphicContainer& drawing) {
        const std::vector<GraphicText*> texts = InventoryOf(drawing).texts;
        for (GraphicText* text : TextsOfType(drawing, kAttributeLength)) {
            const auto [x, y] = TextBoxCentre(*text);
            int covering = 0;
            for (GraphicText* other : texts) covering += other->HitTest(x, y) == kHit ? 1 : 0;
            if (covering == 1) return text;
        }
        return nullptr;
    }
    QPoint PixelOf(const WorldPoint& p) { return Pixel(p.x, p.y); }

};

TEST_F(CadLabelWindowTest, LabelsAndAPlanTableMadeOnSampleAreSaved) {
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    CCadView& view = m_widget->View();
    GraphicContainer* drawing = view.GetGraphicContainer();
    ASSERT_NE(drawing, nullptr);

    // The label buttons carry their prompts.
    EXPECT_EQ(ButtonToolTip(kAutoLabelButton), "Auto Label");
    EXPECT_EQ(ButtonToolTip(673), "Label Br Dist Based On Two Pts");

    // Two Pt between stations 1 and 5: the "Bearing & Distance" dialog
    // comes up, "Br   /  Dist" is chosen for this and the later labels, OK.
    const WorldPoint one = StationAt("1"), five = StationAt("5");
    ModalScript options([](QDialog& dialog) {
        for (QComboBox* list : dialog.findChildren<QComboBox*>()) {
            const int both = list->findText(QStringLiteral("Br   /  Dist"));
            if (both >= 0) list->setCurrentIndex(both);
        }
        Press(dialog, QStringLiteral("OK"));
    });
    Run(kTwoPointMenu, {ClickAt(Pixel(one.x, one.y)), ClickAt(Pixel(five.x, five.y)), Esc()});
    EXPECT_TRUE(options.m_ran);
    EXPECT_EQ(TextsOfType(*drawing, kAttributeAngle).size(), 1u);
    EXPECT_EQ(TextsOfType(*drawing, kAttributeLength).size(), 1u);

    // Auto Label: a polygon clicked round the whole window labels every
    // lot line with its bearing and its distance.
    const int w = m_widget->width(), h = m_widget->height();
    Run(kAutoLabelButton, {ClickAt({5, 5}), ClickAt({w - 5, 5}), ClickAt({w - 5, h - 5}), ClickAt({5, h - 5}),
                           Esc()});
    const size_t lines = InventoryOf(*drawing).lines.size();
    size_t bearings = TextsOfType(*drawing, kAttributeAngle).size();
    size_t distances = TextsOfType(*drawing, kAttributeLength).size();
    EXPECT_GE(bearings, 1 + lines);
    EXPECT_GE(distances, 1 + lines);
    EXPECT_EQ(m_frame.Panes().PaneText(0), QStringLiteral("Auto Plan Label Completed !"));

    // Label > Line on the lot line 3-4, clicked between its stations: one
    // more bearing and distance.
    ModalScript lineOptions([](QDialog& dialog) { Press(dialog, QStringLiteral("OK")); });
    Run(kLabelLineMenu, {ClickAt(PixelOf(Along("3", "4", 0.3))), Esc()});
    EXPECT_TRUE(lineOptions.m_ran);
    EXPECT_EQ(TextsOfType(*drawing, kAttributeAngle).size(), bearings + 1);
    EXPECT_EQ(TextsOfType(*drawing, kAttributeLength).size(), distances + 1);

    // Station ID: each of the seven stations' name beside it.
    const std::multiset<std::string> idsBefore = Shown(TextsOfType(*drawing, kAttributeNumText));
    // A map's Label menu has no Station ID (plans have it): the command by id.
    m_frame.RunCommand(kStationIdMenu);
    QApplication::processEvents();
    const std::multiset<std::string> ids = Shown(TextsOfType(*drawing, kAttributeNumText));
    for (const char* name : {"1", "2", "3", "4", "5", "6", "7"})
        EXPECT_EQ(ids.count(name), idsBefore.count(name) + 1) << name;
    EXPECT_EQ(DrawingFaults(*drawing), std::vector<std::string>{});

    // Abuttal Lot Number with a distance label as reference: a step of 5
    // in dialog 239, Yes at "Accept ?", then Enter twice in its mode: three
    // lot numbers one step apart, the first one above the reference's
    // leading digits.
    GraphicText* reference = LoneDistanceLabel(*drawing);
    ASSERT_NE(reference, nullptr);
    std::string referenceText;
    reference->GetText(referenceText);
    double rx = 0, ry = 0;
    reference->GetPosition(rx, ry);
    const auto [cx, cy] = TextBoxCentre(*reference);
    ModalScript stepDialog([](QDialog& dialog) {
        auto* lot = dynamic_cast<CLabelAbuttalLotDlg*>(&dialog);
        if (!lot) return dialog.reject();
        lot->Edit()->setText(QStringLiteral("5"));
        QTest::mouseClick(lot->OkButton(), Qt::LeftButton);
    });
    m_session.m_messages.m_answers = {kAnswerYes};
    Run(kAbuttalButton, {ClickAt(Pixel(cx, cy))});
    EXPECT_TRUE(stepDialog.m_ran);
    EXPECT_EQ(m_session.m_messages.m_calls.back().caption, "Confirm");
    // Left and Right do nothing in this mode.
    ASSERT_EQ(TextsOfType(*drawing, kAttributeLotText).size(), 1u);
    GraphicText* placed = TextsOfType(*drawing, kAttributeLotText).front();
    double lx = 0, ly = 0;
    placed->GetPosition(lx, ly);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right}) QTest::keyClick(m_widget, key);
    double mx = 0, my = 0;
    placed->GetPosition(mx, my);
    EXPECT_EQ(mx, lx);
    EXPECT_EQ(my, ly);
    EXPECT_EQ(TextsOfType(*drawing, kAttributeLotText).size(), 1u);
    for (int i = 0; i < 2; ++i) QTest::keyClick(m_widget, Qt::Key_Return);
    QApplication::processEvents();
    std::vector<GraphicText*> lots = TextsOfType(*drawing, kAttributeLotText);
    ASSERT_EQ(lots.size(), 3u);
    const int first = ParseInt(referenceText) + 1;
    std::sort(lots.begin(), lots.end(), [](GraphicText* a, GraphicText* b) {
        std::string sa, sb;
        a->GetText(sa);
        b->GetText(sb);
        return ParseInt(sa) < ParseInt(sb);
    });
    std::vector<WorldPoint> at{{rx, ry, 0.0}};
    for (int i = 0; i < 3; ++i) {
        std::string shown;
        lots[static_cast<size_t>(i)]->GetText(shown);
        EXPECT_EQ(shown, std::to_string(first + i)) << referenceText;
        WorldPoint p;
        lots[static_cast<size_t>(i)]->GetPosition(p.x, p.y);
        at.push_back(p);
    }
    const double stepX = at[1].x - at[0].x, stepY = at[1].y - at[0].y;
    EXPECT_GT(std::hypot(stepX, stepY), 0.0);
    for (size_t i = 2; i < at.size(); ++i) {
        EXPECT_NEAR(at[i].x - at[i - 1].x, stepX, 1e-6) << i;
        EXPECT_NEAR(at[i].y - at[i - 1].y, stepY, 1e-6) << i;
    }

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
    auto inside = [&] {
        table.GetRect(x1, y1, x2, y2);
        return ClickAt(Pixel((x1 + x2) / 2.0, (y1 + y2) / 2.0));
    };

    // Select Line on the lot lines 1-2, 2-3 and 3-4, each clicked between
    // its stations: rows 1 to 3 with the job's distances.
    Run(kTableSelectLineMenu, {inside(), ClickAt(PixelOf(Along("1", "2", 0.3))),
                               ClickAt(PixelOf(Along("2", "3", 0.3))), ClickAt(PixelOf(Along("3", "4", 0.3))),
                               Esc()});
    ASSERT_EQ(table.GetRowCount(), 3);
    const char* ends[][2] = {{"1", "2"}, {"2", "3"}, {"3", "4"}};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(table.GetRows()[i]->GetDistance()->GetMetres(), JobDistance(ends[i][0], ends[i][1]), 1e-9)
            << i;
    SaveShotAs(m_frame.grab(), "cad_labels.png");

    // Table > Edit Data: row 1's bearing typed anew and "ki" into row 2's
    // Type cell, OK.
    ModalScript edit([this](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Table Data"));
        auto* grid = dialog.findChild<QtGrid*>();
        if (!grid) return dialog.reject();
        EXPECT_EQ(grid->Engine().GetNumberRows(), 3);
        SaveShotAs(dialog.grab(), "cad_table_data.png");
        grid->setFocus();
        // The first key opens the editor, which takes the rest.
        auto type = [grid](int col, int row, const char* keys) {
            grid->Engine().GotoCell(col, row);
            for (const char* key = keys; *key; ++key) QTest::keyClicks(grid->FocusTarget(), QString(QChar(*key)));
            EXPECT_NE(grid->Editor(), nullptr);
            QTest::keyClick(grid->FocusTarget(), Qt::Key_Return);
        };
        type(0, 0, "12.3456");
        type(2, 1, "ki");
        Press(dialog, QStringLiteral("OK"));
    });
    Run(kTableEditDataMenu, {inside()});
    EXPECT_TRUE(edit.m_ran);
    EXPECT_FALSE(edit.m_rescued);
    EXPECT_DOUBLE_EQ(table.GetRows()[0]->GetBearing()->GetValue(), 12.3456);
    EXPECT_EQ(table.GetRows()[1]->GetDistance()->GetAnnotation(), 1);

    // Table > Move: picked, dragged and dropped with a click; the next pick
    // is abandoned.
    const QPoint dropAt(w / 2, h / 3);
    Run(kTableMoveMenu, {inside(), ClickAt(dropAt), Esc()});
    double dx = 0, dy = 0;
    view.ScreenToWorld({dropAt.x(), dropAt.y()}, dx, dy);
    table.GetRect(x1, y1, x2, y2);
    EXPECT_NEAR((x1 + x2) / 2.0, dx, 1.0);
    EXPECT_NEAR((y1 + y2) / 2.0, dy, (y2 - y1) / 2.0);

    // Table > Delete Row: the third row clicked in its band (four bands
    // with the heading), then Esc: rows 1 and 2 stay.
    auto rowBand = [&](int row) {
        table.GetRect(x1, y1, x2, y2);
        const double band = (y2 - y1) / (table.GetRowCount() + 1);
        return ClickAt(Pixel((x1 + x2) / 2.0, y2 - (row + 0.5) * band));
    };
    Run(kTableDeleteRowMenu, {inside(), rowBand(3), Esc()});
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_DOUBLE_EQ(table.GetRows()[0]->GetBearing()->GetValue(), 12.3456);
    EXPECT_NEAR(table.GetRows()[1]->GetDistance()->GetMetres(), JobDistance("2", "3"), 1e-9);
    EXPECT_EQ(DrawingFaults(*drawing), std::vector<std::string>{});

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
    EXPECT_EQ(TextsOfType(*reopened, kAttributeLotText).size(), 3u);
    ASSERT_EQ(reopened->GetTables().size(), 1u);
    const MapTable& kept = *reopened->GetTables().front();
    ASSERT_EQ(kept.GetRowCount(), 2);
    EXPECT_DOUBLE_EQ(kept.GetRows()[0]->GetBearing()->GetValue(), 12.3456);
}

}  // namespace
