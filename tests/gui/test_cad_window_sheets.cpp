// Sheets on "SAMPLE" opened as a user opens it, driven from the Sheet menu
// with real mouse events: a library made, two sheets added (one centred on
// lots 1-2, one placed with a click), shown, the first transferred into a
// plan window; the job saved and opened again keeps the library and plan.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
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
#include "plan/TextDrv.h"
#include "platform/qt/QtText.h"
#include "support/DrawingBuilder.h"

namespace {

enum SheetMenuId : int {
    kSheetSetLibraryId = 7198,
    kSheetAddId = 7197,
    kSheetMoveId = 32853,
    kSheetTransferId = 60026,
    kSheetViewId = 60027,
};

class CadSheetsWindowTest : public CadWindowTest {
protected:
    // The program reads the stroke font at start-up; the sheets' labels are in it.
    CadSheetsWindowTest() { EXPECT_EQ(m_session.m_workspace.GetTextDrv().LoadFontFile(), 1); }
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
    static std::unique_ptr<ModalScript> TypeSheet(const QString& name, const QString& scale,
                                                  const QString& lots) {
        return std::make_unique<ModalScript>([name, scale, lots](QDialog& dialog) {
            auto* dlg = dynamic_cast<CNewPlanDlg*>(&dialog);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Plan Sheet"));
            EXPECT_EQ(dlg->FormatList()->count(), 38);
            QTest::keyClicks(dlg->NameEdit(), name);
            dlg->ScaleEdit()->selectAll();
            QTest::keyClicks(dlg->ScaleEdit(), scale);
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

    // Add Sheet: "CP1" centred on lots 1-2. The two lots (261 x 219 m)
    // do not fit Format A at 1:500 (225 x 196.5 m): at 1:1000 they do.
    auto first = TypeSheet(QStringLiteral("CP1"), QStringLiteral("1000"), QStringLiteral("1-2"));
    FromMenu(kSheetAddId);
    ASSERT_TRUE(first->m_ran);
    EXPECT_EQ(messages.Texts().size(), 1u) << messages.Texts().back();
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
    auto second = TypeSheet(QStringLiteral("CP2"), QStringLiteral("500"), QString());
    FromMenuWithPicks(kSheetAddId, {[&] {
                          QTest::mouseMove(widget, ClientPixel(view, clickX, clickY));
                          QTest::mouseClick(widget, Qt::LeftButton, {}, ClientPixel(view, clickX, clickY));
                      }});
    ASSERT_TRUE(second->m_ran);
    ASSERT_EQ(made->GetCount(), 2);
    const PlanRect& placed = *made->GetSheets()[1];
    double px1, py1, px2, py2;
    placed.GetRect(px1, py1, px2, py2);
    // Format A's area (450 x 393 mm, or 440 x 380 with CP 0) at the scale.
    for (const PlanRect* sheet : {&centred, &placed}) {
        double a, b, c, d;
        sheet->GetRect(a, b, c, d);
        const double s = sheet->GetScale() / 1000.0;
        EXPECT_TRUE((std::fabs(c - a - 450.0 * s) < 1e-6 && std::fabs(d - b - 393.0 * s) < 1e-6) ||
                    (std::fabs(c - a - 440.0 * s) < 1e-6 && std::fabs(d - b - 380.0 * s) < 1e-6))
            << c - a << " x " << d - b;
        EXPECT_EQ(sheet->GetFormat(), 0);
    }
    EXPECT_EQ(centred.GetScale(), 1000);
    EXPECT_EQ(placed.GetScale(), 500);
    // Centred on the click within a pixel.
    const double pixel = (x2 - x1) / SheetPixels(view, centred).width();
    EXPECT_NEAR((px1 + px2) / 2, clickX, 2 * pixel);
    EXPECT_NEAR((py1 + py2) / 2, clickY, 2 * pixel);
    EXPECT_EQ(placed.GetName(), "CP2");

    // Move: CP2 picked and dragged 100 m down with the mouse; Esc ends.
    const double moveX = clickX, moveY = clickY - 100.0;
    FromMenuWithPicks(kSheetMoveId,
                      {[&] { QTest::mouseClick(widget, Qt::LeftButton, {}, ClientPixel(view, clickX, clickY)); },
                       [&] {
                           QTest::mouseMove(widget, ClientPixel(view, moveX, moveY));
                           QTest::mouseClick(widget, Qt::LeftButton, {}, ClientPixel(view, moveX, moveY));
                       },
                       [&] { QTest::keyClick(widget, Qt::Key_Escape); }});
    placed.GetRect(px1, py1, px2, py2);
    EXPECT_NEAR((px1 + px2) / 2, moveX, 2 * pixel);
    EXPECT_NEAR((py1 + py2) / 2, moveY, 2 * pixel);
    EXPECT_NEAR(px2 - px1, 225.0, 5.0);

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
            // At the upper right, clear of the outlines.
            painter.drawPixmap(QPoint(shot.width() - dialog.width() - 80, 80), dialog.grab());
        }
        SaveShotAs(shot, "cad_sheets.png");
        dialog.reject();
    });
    FromMenu(kSheetAddId);
    ASSERT_TRUE(third->m_ran);
    EXPECT_EQ(made->GetCount(), 2);

    // Transfer of the first: a plan window titled "CP1" shows plan "CP1".
    const QPoint inside = SheetPixels(view, centred).center();
    QApplication::processEvents();
    const QImage layerBefore = widget->WindowImage();
    FromMenuWithPicks(kSheetTransferId, {[&] { QTest::mouseClick(widget, Qt::LeftButton, {}, inside); }});
    QApplication::processEvents();
    // The plan is made in its own window: nothing of it (paper, frame,
    // north arrow, lines) is drawn on the layer's window.
    // (The layer's window is smaller once the plan's is over it: the part
    // it still shows is compared.)
    const QImage layerAfter = widget->WindowImage();
    const QRect common = layerAfter.rect().intersected(layerBefore.rect());
    EXPECT_TRUE(layerAfter.copy(common) == layerBefore.copy(common)) << "the plan was drawn on the layer's window";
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
    EXPECT_EQ(plan->GetScale(), 1000u);
    // The lots' sides (8 lines: lot 1's five and lot 2's four share one),
    // inside the sheet's frame; the frame's furniture is counted apart.
    const std::vector<Linear*> lines = InventoryOf(*plan).lines;
    size_t sidesInside = 0;
    for (Linear* line : lines) {
        bool in = !line->GetVertices().empty();
        for (Location* vertex : line->GetVertices()) {
            double x, y;
            vertex->GetXY(x, y);
            in = in && x >= x1 - 1e-6 && x <= x2 + 1e-6 && y >= y1 - 1e-6 && y <= y2 + 1e-6;
        }
        if (in) ++sidesInside;
    }
    EXPECT_GE(sidesInside, 8u);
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
    EXPECT_EQ(plan2->GetScale(), 1000u);
    EXPECT_EQ(InventoryOf(*plan2).lines.size(), lines.size());
}

// "Stamp" opened from "New Plan Sheet"'s "&Stamp >>" on kind 1: Type 2
// clicked shows its new-format certificate (its box was ticked on
// opening), and OK gives the sheet kind 6.
TEST(CadStampDialogTest, StampButtonOfNewPlanSheetChoosesTypeTwoNewFormat) {
    InstallQtSheetDialogs();
    NewPlanSheetForm form;
    form.entryMode = kNewSheetEntry;
    form.Open();
    CNewPlanDlg dialog(form);
    QString preview;
    auto stamp = std::make_unique<ModalScript>([&](QDialog& shown) {
        auto* dlg = dynamic_cast<CStampDlg*>(&shown);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Stamp"));
        EXPECT_TRUE(dlg->TypeButton(1)->isChecked());
        EXPECT_TRUE(dlg->NewFormatBox(2)->isChecked());
        EXPECT_TRUE(dlg->TextBox()->isReadOnly());
        QTest::mouseClick(dlg->TypeButton(2), Qt::LeftButton);
        preview = dlg->TextBox()->toPlainText();
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    dialog.show();
    QTest::mouseClick(dialog.StampButton(), Qt::LeftButton);
    ASSERT_TRUE(stamp->m_ran);
    EXPECT_EQ(FromQString(preview), StampForm::Preview(2, true));
    EXPECT_EQ(form.stampKind, kStampPartlyNew);
    dialog.reject();
}

}  // namespace
