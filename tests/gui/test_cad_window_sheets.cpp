// Sheets on "SAMPLE" opened as a user opens it, driven from the Sheet menu
// with real mouse events: a library made, two sheets added (one centred on
// lots 1-2, one placed with a click), shown, the first transferred into a
// plan window; the job saved and opened again keeps the library and plan.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/ui/SheetDlgs.h"
#include "cad_pick_feeder.h"
#include "cad_window_support.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/SheetLibrary.h"
#include "menu_shots.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "platform/Fakes.h"
#include "platform/qt/QtText.h"
#include "support/DrawingBuilder.h"

namespace {

enum SheetMenuId : int {
    kSheetSetLibraryId = 7198,
    kSheetAddId = 7197,
    kSheetTransferId = 60026,
    kSheetViewId = 60027,
};

class CadSheetsWindowTest : public CadWindowTest {
protected:
    void FromMenu(int id) {
        QAction* action = m_frame.MenuAction(id);
        ASSERT_NE(action, nullptr) << id;
        m_frame.UpdateCommandStates();
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }
    // Runs the menu command while the picks are fed; none may be left.
    void FromMenuWithPicks(int id, std::vector<std::function<void()>> picks) {
        size_t left = 0;
        EXPECT_TRUE(FeedPicks(m_frame, [&] { FromMenu(id); }, std::move(picks), &left, 800));
        EXPECT_EQ(left, 0u);
    }
    // "New Plan Sheet" answered: name, scale, "Format A", and the lots to
    // centre on (none: placed by hand).
    static std::unique_ptr<ModalScript> TypeSheet(const QString& name, const QString& lots) {
        return std::make_unique<ModalScript>([name, lots](QDialog& dialog) {
            auto* dlg = dynamic_cast<CNewPlanDlg*>(&dialog);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Plan Sheet"));
            EXPECT_EQ(dlg->FormatList()->count(), 38);
            QTest::keyClicks(dlg->NameEdit(), name);
            dlg->ScaleEdit()->selectAll();
            QTest::keyClicks(dlg->ScaleEdit(), QStringLiteral("500"));
            dlg->FormatList()->setCurrentIndex(dlg->FormatList()->findText(QStringLiteral("Format A")));
            if (!lots.isEmpty()) {
                dlg->AutoCentreBox()->click();
                QTest::keyClicks(dlg->LotEdit(), lots);
            }
            QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
        });
    }
    static QRect SheetPixels(CCadView& view, const PlanRect& sheet) {
        double x1, y1, x2, y2;
        sheet.GetRect(x1, y1, x2, y2);
        return QRect(ClientPixel(view, x1, y2), ClientPixel(view, x2, y1)).normalized();
    }
};

TEST_F(CadSheetsWindowTest, LibraryTwoSheetsViewAndTransferFromTheSheetMenu) {
    FakeMessageService messages;  // Yes to every question
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    GraphicContainer& drawing = *view.GetGraphicContainer();

    // Sheet > Set Current Library...: "LIB1", made on Yes.
    auto library = std::make_unique<ModalScript>([](QDialog& dialog) {
        auto* dlg = dynamic_cast<CSheetDlg*>(&dialog);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sheet Library"));
        QTest::keyClicks(dlg->NameEdit(), QStringLiteral("LIB1"));
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    FromMenu(kSheetSetLibraryId);
    ASSERT_TRUE(library->m_ran);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>({"Create A New Sheet Library?"}));
    SheetLibrary* made = theMapObj()->FindSheetLibrary("LIB1");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(drawing.GetSheetLibrary(), made);

    // Add Sheet: "CP1" centred on lots 1-2.
    auto first = TypeSheet(QStringLiteral("CP1"), QStringLiteral("1-2"));
    FromMenu(kSheetAddId);
    ASSERT_TRUE(first->m_ran);
    ASSERT_EQ(made->GetCount(), 1);
    const PlanRect& centred = *made->GetSheets()[0];
    EXPECT_EQ(centred.GetAutoCentre(), 1);

    // Add Sheet: "CP2" placed with a click to the right of the first.
    double x1, y1, x2, y2;
    centred.GetRect(x1, y1, x2, y2);
    const double clickX = x2 + (x2 - x1) * 0.6, clickY = (y1 + y2) / 2;
    view.SetWorldWindow(x1 - 50, y1 - 200, x2 + 2 * (x2 - x1), y2 + 200);
    view.OnRegenerate();
    QApplication::processEvents();
    auto second = TypeSheet(QStringLiteral("CP2"), QString());
    FromMenuWithPicks(kSheetAddId, {[&] {
                          QTest::mouseMove(widget, ClientPixel(view, clickX, clickY));
                          QTest::mouseClick(widget, Qt::LeftButton, {}, ClientPixel(view, clickX, clickY));
                      }});
    ASSERT_TRUE(second->m_ran);
    ASSERT_EQ(made->GetCount(), 2);
    const PlanRect& placed = *made->GetSheets()[1];
    double px1, py1, px2, py2;
    placed.GetRect(px1, py1, px2, py2);
    // Format A's area at 1:500 (450 x 393 mm, or 440 x 380 with CP 0).
    for (const PlanRect* sheet : {&centred, &placed}) {
        double a, b, c, d;
        sheet->GetRect(a, b, c, d);
        EXPECT_TRUE((std::fabs(c - a - 225.0) < 1e-6 && std::fabs(d - b - 196.5) < 1e-6) ||
                    (std::fabs(c - a - 220.0) < 1e-6 && std::fabs(d - b - 190.0) < 1e-6))
            << c - a << " x " << d - b;
        EXPECT_EQ(sheet->GetScale(), 500);
        EXPECT_EQ(sheet->GetFormat(), 0);
    }
    // Centred on the click within a pixel.
    const double pixel = (x2 - x1) / SheetPixels(view, centred).width();
    EXPECT_NEAR((px1 + px2) / 2, clickX, 2 * pixel);
    EXPECT_NEAR((py1 + py2) / 2, clickY, 2 * pixel);
    EXPECT_EQ(placed.GetName(), "CP2");

    // View, then both outlines are on the window; "New Plan Sheet" for a
    // third shown over them.
    FromMenu(kSheetViewId);
    QApplication::processEvents();
    EXPECT_EQ(drawing.GetShowSheets(), 1);
    auto third = std::make_unique<ModalScript>([&](QDialog& dialog) {
        auto* dlg = dynamic_cast<CNewPlanDlg*>(&dialog);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->FormatList()->currentText(), QStringLiteral("Format A"));
        dlg->AutoCentreBox()->click();
        QTest::keyClicks(dlg->LotEdit(), QStringLiteral("1-2"));
        QApplication::processEvents();
        QPixmap shot = m_frame.grab();
        {
            QPainter painter(&shot);
            painter.drawPixmap(m_frame.mapFromGlobal(dialog.mapToGlobal(QPoint(0, 0))), dialog.grab());
        }
        SaveShotAs(shot, "cad_sheets.png");
        dialog.reject();
    });
    FromMenu(kSheetAddId);
    ASSERT_TRUE(third->m_ran);
    EXPECT_EQ(made->GetCount(), 2);

    // Transfer of the first: a plan window titled "CP1" shows plan "CP1".
    const QPoint inside = SheetPixels(view, centred).center();
    FromMenuWithPicks(kSheetTransferId, {[&] { QTest::mouseClick(widget, Qt::LeftButton, {}, inside); }});
    QApplication::processEvents();
    CadViewWidget* planWindow = ActiveCad();
    ASSERT_NE(planWindow, nullptr);
    ASSERT_NE(planWindow, widget);
    CChildFrame* child = m_frame.WindowsService().ActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->windowTitle().toStdString().rfind("CP1", 0), 0u) << child->windowTitle().toStdString();
    GraphicContainer* plan = theMapObj()->FindGraphicContainer("CP1");
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(planWindow->View().GetGraphicContainer(), plan);
    EXPECT_EQ(planWindow->View().GetModeLetter(), 'K');
    EXPECT_EQ(plan->GetPlanType(), 0);
    EXPECT_EQ(plan->GetScale(), 500u);
    // The lots' lines, inside the sheet's frame.
    const std::vector<Linear*> lines = InventoryOf(*plan).lines;
    EXPECT_FALSE(lines.empty());
    for (Linear* line : lines)
        for (Location* vertex : line->GetVertices()) {
            double x, y;
            vertex->GetXY(x, y);
            EXPECT_TRUE(x >= x1 - 1e-6 && x <= x2 + 1e-6 && y >= y1 - 1e-6 && y <= y2 + 1e-6) << x << ", " << y;
        }
    EXPECT_EQ(messages.Texts().size(), 1u);
    SaveShotAs(m_frame.grab(), "cad_transfer.png");

    // Saved and opened again, the job holds the library and the plan.
    ASSERT_EQ(theMapObj()->SaveJobFile(), 1);
    JobCommands::CloseOpenJob();
    m_frame.WindowsService().CloseAllDocuments();
    OpenSampleJobInFrame(m_frame, 1280, 800);
    SheetLibrary* reopened = theMapObj()->FindSheetLibrary("LIB1");
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->GetCount(), 2);
    EXPECT_EQ(reopened->GetSheets()[0]->GetName(), "CP1");
    EXPECT_EQ(reopened->GetSheets()[0]->GetNameCounter(), 1);
    GraphicContainer* plan2 = theMapObj()->FindGraphicContainer("CP1");
    ASSERT_NE(plan2, nullptr);
    EXPECT_EQ(plan2->GetScale(), 500u);
    EXPECT_EQ(InventoryOf(*plan2).lines.size(), lines.size());
}

}  // namespace
