// The sample job's submission-file set drawn as a user meets it: the set
// written, loaded with Varlo > Open Job, OK on the data sheet and on the
// check sheet opening View Graphic's window; View Graphic from the Varlo
// menu again; Text On/Off with every label; Data with a pick inside lot 1.
// Pictures go to the pictures folder.

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "cad/CadMenus.h"
#include "cad_pick_feeder.h"
#include "cad_pixels.h"
#include "cad_window_support.h"
#include "compute/CalVolReport.h"
#include "compute/Lot.h"
#include "gui/menu_shots.h"
#include "model/MapObj.h"
#include "platform/FileDialog.h"
#include "platform/qt/QtGrid.h"
#include "shell/JobCommands.h"
#include "shell/VarloCommands.h"
#include "varlo/SubmissionFiles.h"
#include "varlo/VarloRecords.h"
#include "varlo/VarloViewCommands.h"
#include "varlo/ui/VarloSheets.h"
#include "varlo/ui/VarloViewDlgs.h"

namespace fs = std::filesystem;

namespace {

// COLORREF colours of the drawing as the window's pixels show them.
constexpr QRgb kCrossBlue = qRgb(0, 0, 255);
constexpr QRgb kHighlight = qRgb(0x80, 0xff, 0xff);
constexpr QRgb kWhite = qRgb(255, 255, 255);

class CadVarloWindowTest : public CadWindowTest {
protected:
    CadVarloWindowTest() { EXPECT_EQ(m_session.m_workspace.GetTextDrv().LoadFontFile(), 1); }

    QAction* Enabled(int id) {
        m_frame.UpdateCommandStates();
        QAction* action = m_frame.MenuAction(id);
        EXPECT_NE(action, nullptr) << id;
        if (action) {
            EXPECT_TRUE(action->isEnabled()) << id;
        }
        return action;
    }
};

}  // namespace

TEST_F(CadVarloWindowTest, SampleSetIsDrawnLabelledAndItsLotsShowTheirBoundaryData) {
    Workspace& workspace = m_session.m_workspace;
    const fs::path folder = workspace.JobFolderPath();
    const std::string job = workspace.GetJobName();
    // The traverse computed first, so that every station has coordinates.
    Enabled(kCmdCalVolTraverse)->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(WriteVarloFileSet());
    m_frame.RunCommand(kCmdCloseAll);
    QApplication::processEvents();

    // Varlo > Open Job; OK on the data sheet, then on the check sheet.
    QAction* open = Enabled(kCmdVarloOpenJob);
    ASSERT_NE(open, nullptr);
    FakeFileDialogService files;
    files.m_answers = {(folder / "VARLO" / (job + ".job")).string()};
    std::unique_ptr<ModalScript> checkSheet;
    ModalScript dataSheet([&](QDialog& dialog) {
        auto* sheet = dynamic_cast<CVarloDataSheet*>(&dialog);
        ASSERT_NE(sheet, nullptr);
        checkSheet = std::make_unique<ModalScript>([](QDialog& next) {
            auto* check = dynamic_cast<CVarloCheckSheet*>(&next);
            ASSERT_NE(check, nullptr);
            check->OkButton()->click();
        });
        sheet->OkButton()->click();
    });
    open->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(dataSheet.m_ran);
    ASSERT_NE(checkSheet, nullptr);
    EXPECT_TRUE(checkSheet->m_ran);
    const VarloRecordLists& records = workspace.GetVarloRecords();
    ASSERT_EQ(records.Lots().size(), 2u);

    // View Graphic's window: white, menu 178, the boundary lines and the
    // crosses, no label yet.
    CadViewWidget* graphic = ActiveCad();
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(m_frame.ShownMenu(), &CadMenu178());
    EXPECT_EQ(workspace.GetScreenColour(), kVarloScreenColour);
    EXPECT_EQ(graphic->View().GetFlags().sketch, 1);
    for (TextSwitch which : {kShowLotNumbers, kShowAreas, kShowBearings, kShowDistances})
        EXPECT_EQ(workspace.GetTextSwitch(which), 0);
    QApplication::processEvents();
    const QImage bare = graphic->WindowImage();
    const int bareInk = InkPixels(bare, kWhite);
    EXPECT_GT(bareInk, 200);
    EXPECT_GT(PixelsOfColour(bare, kCrossBlue), 4);
    // The first lot's first boundary record is drawn.
    const VarloBoundaryLine& first = *records.Lots()[0]->m_lines[0];
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    first.GetXY(x1, y1);
    first.m_givenTo.GetXY(x2, y2);
    const QPoint middle = ClientPixel(graphic->View(), (x1 + x2) / 2, (y1 + y2) / 2);
    int inkNear = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((bare.pixel(middle.x() + dx, middle.y() + dy) & 0xffffff) != (kWhite & 0xffffff)) ++inkNear;
    EXPECT_GT(inkNear, 0);
    SaveShotAs(m_frame.grab(), "cad_varlo_graphic.png");

    // Varlo > View Graphic in menu 219 opens it again.
    m_frame.RunCommand(kCmdCloseAll);
    QApplication::processEvents();
    EXPECT_EQ(ActiveCad(), nullptr);
    QAction* viewGraphic = Enabled(kCmdVarloViewGraphic);
    ASSERT_NE(viewGraphic, nullptr);
    viewGraphic->trigger();
    QApplication::processEvents();
    graphic = ActiveCad();
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(m_frame.ShownMenu(), &CadMenu178());
    EXPECT_GT(InkPixels(graphic->WindowImage(), kWhite), bareInk / 2);

    // Text On/Off: every label on, the scale kept.
    ModalScript textOption([](QDialog& dialog) {
        auto* option = dynamic_cast<VarloShowTextDlg*>(&dialog);
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->windowTitle(), QStringLiteral("Text Option"));
        EXPECT_EQ(option->ScaleBox()->text(), QStringLiteral("800"));
        for (QCheckBox* box : {option->Bearing(), option->Distance(), option->Area(), option->LotNumber()}) {
            EXPECT_FALSE(box->isChecked());
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        }
        QTest::mouseClick(option->OkButton(), Qt::LeftButton);
    });
    Enabled(kCadStationIdOnOff)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(textOption.m_ran);
    EXPECT_FALSE(textOption.m_rescued);
    for (TextSwitch which : {kShowLotNumbers, kShowAreas, kShowBearings, kShowDistances})
        EXPECT_EQ(workspace.GetTextSwitch(which), 1) << which;
    EXPECT_EQ(graphic->View().GetPrintScale(), 800);
    const int labelledInk = InkPixels(graphic->WindowImage(), kWhite);
    EXPECT_GT(labelledInk, bareInk + 200);
    SaveShotAs(m_frame.grab(), "cad_varlo_graphic_labels.png");

    // Data with a pick at lot 1's label point: lot 1 highlighted under its
    // "Lot Attributes"; then a pick outside every lot, then Esc.
    const VarloLot& lot1 = *records.Lots()[0];
    const double lx = std::atof(lot1.m_labelEasting.c_str());
    const double ly = std::atof(lot1.m_labelNorthing.c_str());
    const Lot* picked = FindSmallestLotAt(*theMapObj(), lx, ly);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetLotNumber(), 1);
    CCadView& view = graphic->View();
    const QPoint inside = ClientPixel(view, lx, ly);
    const QPoint outside(3, 3);
    std::unique_ptr<ModalScript> attributes;
    int rows = 0;
    QString lotBox;
    int highlighted = 0;
    QWidget* surface = graphic;
    bool ok = FeedPicks(
        m_frame, [&] { Enabled(kCadViewBoundaryData)->trigger(); },
        {[&] {
             attributes = std::make_unique<ModalScript>([&](QDialog& dialog) {
                 auto* lot = dynamic_cast<VarloLotAttrDlg*>(&dialog);
                 ASSERT_NE(lot, nullptr);
                 EXPECT_EQ(lot->windowTitle(), QStringLiteral("Lot Attributes"));
                 lotBox = lot->LotBox()->text();
                 rows = lot->Control().GetRowCount();
                 highlighted = PixelsOfColour(graphic->WindowImage(), kHighlight);
                 QPixmap shot = m_frame.grab();
                 {
                     QPainter painter(&shot);
                     painter.drawPixmap(shot.width() - lot->width() - 40, 60, lot->grab());
                 }
                 SaveShotAs(shot, "cad_varlo_lot_attributes.png");
                 QTest::mouseClick(lot->DefaultButton(), Qt::LeftButton);
             });
             QTest::mouseClick(surface, Qt::LeftButton, {}, inside);
         },
         [&] { QTest::mouseClick(surface, Qt::LeftButton, {}, outside); },
         [&] { QTest::keyClick(surface, Qt::Key_Escape); }});
    EXPECT_TRUE(ok);
    ASSERT_NE(attributes, nullptr);
    EXPECT_TRUE(attributes->m_ran);
    EXPECT_FALSE(attributes->m_rescued);
    EXPECT_EQ(lotBox, QStringLiteral("1"));
    EXPECT_GT(rows, 3);  // the title row and the lot's legs
    EXPECT_GT(highlighted, 50);
    const std::vector<std::string> texts = m_session.m_messages.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Lot Not Found ! Try Again !"), texts.end());
}

// "Text Option" alone: boxes cleared and 500 typed give four 0 switches and
// 500; an empty box and 40000 keep it open with the warning.
TEST(VarloShowTextDialog, OkTakesTheBoxesAndRefusesAScaleTheViewCannotHold) {
    FakeMessageService messages;
    VarloShowTextForm form;
    form.m_lotNumber = form.m_area = form.m_bearing = form.m_distance = 1;
    form.m_scaleText = "800";
    VarloShowTextDlg dialog(form);
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.ScaleBox()->hasSelectedText());
    for (QCheckBox* box : {dialog.Bearing(), dialog.Distance(), dialog.Area(), dialog.LotNumber()}) {
        EXPECT_TRUE(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    }
    for (const char* refused : {"", "40000"}) {
        dialog.ScaleBox()->setText(QString::fromLatin1(refused));
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << refused;
        EXPECT_EQ(dialog.result(), 0) << refused;
    }
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>(2, "Please Enter The Scale Before Proceed !")));
    dialog.ScaleBox()->setText(QStringLiteral("500"));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.m_scale, 500);
    EXPECT_EQ(form.m_lotNumber + form.m_area + form.m_bearing + form.m_distance, 0);
}
