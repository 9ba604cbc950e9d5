// The drawing window's display commands, option dialogs, lot import and
// exchange-file commands, reached as a user reaches them on the sample
// job: toolbar buttons and command ids through the frame's command chain,
// the real dialogs answered by scripts. Pictures go to the pictures
// folder.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QPainter>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cad/CadMenus.h"
#include "cad/CadRoutesDisplay.h"
#include "cad/ui/DisplayDlgs.h"
#include "cad_pixels.h"
#include "cad_window_support.h"
#include "drawing/GraphicContainer.h"
#include "menu_shots.h"
#include "model/MapObj.h"
#include "output/ui/DxfOutputDlg.h"
#include "output/ui/ExportDlg.h"
#include "output/ui/MiLabelDlg.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "platform/qt/StatusPanes.h"
#include "support/ExternalTool.h"
#include "support/DrawingBuilder.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Runs the display, option, import and exchange commands against a real frame and checks the view,
// the drawing, the files written and the pixels shown. A test opens a drawing first, since the
// commands and Enabled work on the active child window. A command that opens a dialog needs its
// ModalScript built beforehand: the script answers the dialog while RunCommand is still running,
// and m_ran is read afterwards to prove the dialog came up. The tests share m_frame and m_session
// from the base fixture, and compare files in the job folder with what the view holds.
class CadDisplayWindowTest : public CadWindowTest {
protected:
    // Job > Window > CAD with a name the job has no drawing of typed in.
    CadViewWidget* OpenNewDrawing(const QString& name) {
        // The name is captured by value, and the script must exist before the command below, which
        // does not return until the dialog has been answered.
        ModalScript script([name](QDialog& dialog) {
            auto* level = dynamic_cast<CLevelDlg*>(&dialog);
            ASSERT_NE(level, nullptr);
            level->LayerEdit()->setText(name);
            QTest::mouseClick(level->OpenButton(), Qt::LeftButton);
        });
        m_frame.RunCommand(kCmdWindowCad);
        EXPECT_TRUE(script.m_ran);
        QApplication::processEvents();
        // This is whichever drawing window is active by then, so callers check it for null before
        // using it.
        return ActiveCad();
    }
    // Asks the same question a menu does before it shows an item: the update request goes along
    // the chain of view, document, child frame and main frame, and the resulting enabled flag is
    // returned. A child window must be active, because its view and document are taken without a
    // null check.
    bool Enabled(int id) {
        CChildFrame* child = m_frame.WindowsService().ActiveChild();
        const std::vector<CommandTarget*> chain{child->ViewTarget(), &child->Document(), child, &m_frame};
        CCmdUI ui(id);
        RouteUpdate(chain, ui);
        return ui.m_enabled;
    }
    fs::path JobFolder() const { return fs::path(m_session.m_workspace.GetJobFolder()); }
    // Pixels of the grid's colour (0x0080ff as Windows writes it: orange).
    static int GridPixels(const QImage& image) {
        // Only exact matches count, so a blended pixel is left out. In 0x0080ff the lowest byte is
        // red, which gives red ff, green 80 and blue 00 in the qRgb call.
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == qRgb(0xff, 0x80, 0x00);
        return count;
    }
};

double Width(const ClipRect& clip) { return clip.GetRight() - clip.GetLeft(); }

TEST_F(CadDisplayWindowTest, ZoomOutButtonGridMeterAndViewOption) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    // Held as a copy, because the zoom changes the view's clip rectangle and the old width and
    // centre are still needed afterwards.
    const ClipRect before = view.GetViewClipRect();
    const double centre = (before.GetLeft() + before.GetRight()) / 2.0;
    EXPECT_TRUE(m_frame.RunCommand(kCadButtonZoomOut));
    const ClipRect& after = view.GetViewClipRect();
    // A clip 100 wide must become 140 wide, give or take 1, and its middle may move sideways by no
    // more than 1.
    EXPECT_NEAR(Width(after), 1.4 * Width(before), 0.01 * Width(before));
    EXPECT_NEAR((after.GetLeft() + after.GetRight()) / 2.0, centre, 0.01 * Width(before));

    // The script leaves the On box ticked, so the new interval of 50 is also drawn. Return in the
    // edit field accepts the dialog without a click on its button.
    ModalScript grid([](QDialog& dialog) {
        auto* size = dynamic_cast<CGridDlg*>(&dialog);
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Grid Size"));
        EXPECT_EQ(size->IntervalEdit()->text(), QStringLiteral("1000.0"));
        EXPECT_TRUE(size->OnBox()->isChecked());
        size->IntervalEdit()->setText(QStringLiteral("50"));
        QTest::keyClick(size->IntervalEdit(), Qt::Key_Return);
    });
    EXPECT_TRUE(m_frame.RunCommand(kCadGridIntervals));
    EXPECT_TRUE(grid.m_ran);
    EXPECT_EQ(view.GetGridInterval(), 50.0);
    // Lets the pending repaint happen before the picture is taken; otherwise the image could still
    // show the window without the new grid.
    QApplication::processEvents();
    const QImage shown = widget->WindowImage();
    EXPECT_GT(GridPixels(shown), 100) << "the dotted grid in orange";
    // Grid dots are ink as well, so the ink count can exceed the grid count only if something
    // other than the grid is drawn.
    EXPECT_GT(InkPixels(shown, Screen()), GridPixels(shown)) << "the lots over it";

    // The drawing is in metres: Meter carries the check, and Feet takes it.
    ASSERT_NE(m_frame.MenuAction(kCadUnitMeter), nullptr);
    EXPECT_TRUE(m_frame.MenuAction(kCadUnitMeter)->isChecked());
    EXPECT_FALSE(m_frame.MenuAction(kCadUnitFeet)->isChecked());
    SaveShotAs(m_frame.grab(), "cad_display_zoom_grid.png");
    SaveMenuShot(m_frame, "cad_display_menu_meter.png");
    m_frame.RunCommand(kCadUnitFeet);
    // Unit code 1 stands for feet here. The two checks after it show that the marks exclude each
    // other, and the drawing is then put back to metres for the steps that follow.
    EXPECT_EQ(view.GetGraphicContainer()->GetLengthUnit(), 1);
    EXPECT_TRUE(m_frame.MenuAction(kCadUnitFeet)->isChecked());
    EXPECT_FALSE(m_frame.MenuAction(kCadUnitMeter)->isChecked());
    m_frame.RunCommand(kCadUnitMeter);

    // Apply Scalling's check follows the drawing's flag.
    m_frame.RunCommand(kCadApplyScaling);
    // The command is a toggle, so running it twice shows the mark both set and cleared.
    EXPECT_TRUE(m_frame.MenuAction(kCadApplyScaling)->isChecked());
    m_frame.RunCommand(kCadApplyScaling);
    EXPECT_FALSE(m_frame.MenuAction(kCadApplyScaling)->isChecked());

    ModalScript option([this](QDialog& dialog) {
        auto* show = dynamic_cast<CShowObjDlg*>(&dialog);
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Workspace"));
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(show->Box(i)->isChecked()) << i;
        // Grabbing the frame does not include a separate dialog window, so the dialog's own
        // picture is painted onto the shot at 40, 80.
        QPixmap shot = m_frame.grab();
        QPainter painter(&shot);
        painter.drawPixmap(40, 80, dialog.grab());
        // The painter has to let go of the pixmap before the pixmap is saved.
        painter.end();
        SaveShotAs(shot, "cad_display_view_option.png");
        // Box 0 governs the points, as the check of Show().points after the command confirms.
        show->Box(0)->setChecked(false);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    m_frame.RunCommand(kCadViewOption);
    EXPECT_TRUE(option.m_ran);
    EXPECT_EQ(view.GetGraphicContainer()->Show().points, 0);
    EXPECT_EQ(view.GetFlags().sound, 0);
    // Show() gives access to the drawing's own flags, so this assignment turns the points back on
    // in the drawing itself.
    view.GetGraphicContainer()->Show().points = 1;
}

// Maximising a window zoomed in on the drawing: the window keeps its scale
// and its top-left corner, and the part the larger window shows is drawn
// (the window as a redraw of its own window draws it).
TEST_F(CadDisplayWindowTest, MaximisingDrawsTheNewlyShownPartAtTheSameScale) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    CChildFrame* child = m_frame.WindowsService().ActiveChild();
    ASSERT_NE(child, nullptr);
    // The window has to start small and not maximised, or showMaximized would reveal no new part
    // and the test would prove nothing.
    child->showNormal();
    child->resize(520, 380);
    QApplication::processEvents();
    // Zoomed in on the middle of the drawing.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view.GetGraphicContainer()->GetExtent(x1, y1, x2, y2);
    // Half is a sixth of the drawing's width, so the window covers a third of it: for an extent
    // from 0 to 600 it runs from 200 to 400. The same half is used vertically, which makes the
    // requested area square.
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0, half = (x2 - x1) / 6.0;
    view.SetWorldWindow(cx - half, cy - half, cx + half, cy + half);
    view.Redisplay();
    QApplication::processEvents();
    const QSize small = widget->size();
    double left = 0, top = 0, right = 0, unused = 0;
    // Two points 100 screen units apart fix both things to compare: the first gives the top-left
    // corner in world terms, and the distance between them gives the scale.
    view.ScreenToWorld({0, 0}, left, top);
    view.ScreenToWorld({100, 0}, right, unused);

    child->showMaximized();
    // Maximising sets off resize, layout and paint events, and handling one can post another, so a
    // single pass might leave the window half updated.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_GT(widget->width(), small.width());
    double left2 = 0, top2 = 0, right2 = 0;
    view.ScreenToWorld({0, 0}, left2, top2);
    view.ScreenToWorld({100, 0}, right2, unused);
    // The same scale, to the rounding of the window's logical units.
    EXPECT_NEAR(right2 - left2, right - left, 1e-3 * (right - left));
    // A fiftieth of the 100-unit span is 2 screen units, so the corner may shift by that much and
    // no more.
    EXPECT_NEAR(left2, left, (right - left) / 50.0);
    EXPECT_NEAR(top2, top, (right - left) / 50.0);
    // The picture must be taken before Redisplay. Taken afterwards, it would already hold the full
    // redraw and the comparison could not show a part left undrawn.
    const QImage shown = widget->WindowImage();
    view.Redisplay();
    QApplication::processEvents();
    EXPECT_TRUE(shown == widget->WindowImage()) << "the window is not as its own redraw draws it";
}

TEST_F(CadDisplayWindowTest, PenOptionListsInAFixedPitchFaceAndCancelKeepsTheTable) {
    ASSERT_NE(OpenSampleDrawing(), nullptr);
    // Read before the dialog opens, to be compared with the table after the dialog is rejected.
    const int16_t kept = m_session.m_workspace.GetPen(1, 1);
    ModalScript pens([](QDialog& dialog) {
        auto* pen = dynamic_cast<CPenDlg*>(&dialog);
        ASSERT_NE(pen, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pen Option"));
        EXPECT_TRUE(QFontInfo(pen->PenList()->font()).fixedPitch());
        // This has to be an ASSERT, because row 10 is used below and a shorter list might not have
        // it.
        ASSERT_EQ(pen->PenList()->count(), 216);
        // Double-clicking a row loads its colour and size into the boxes, and Set writes the new
        // colour back to the row's text. The reject that follows must keep such edits out of the
        // workspace's pen table.
        pen->OnRowDoubleClicked(10);
        EXPECT_EQ(pen->ColourBox()->text(), QStringLiteral("DARK RED"));
        EXPECT_EQ(pen->SizeBox()->text(), QStringLiteral("2.0"));
        pen->PenColor()->setCurrentIndex(7);
        QTest::mouseClick(pen->SetButton(), Qt::LeftButton);
        // The colour name is padded with blanks to fill its column, so the expected ending
        // includes them. Such columns line up only in a fixed-pitch face.
        EXPECT_TRUE(pen->PenList()->item(10)->text().endsWith(QStringLiteral("AQUA           ")));
        dialog.reject();
    });
    m_frame.RunCommand(kCadPenOption);
    EXPECT_TRUE(pens.m_ran);
    EXPECT_EQ(m_session.m_workspace.GetPen(1, 1), kept);
}

TEST_F(CadDisplayWindowTest, ImportLotButtonFillsANewDrawingAndFitsIt) {
    CadViewWidget* widget = OpenNewDrawing(QStringLiteral("LOTS"));
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    ASSERT_NE(view.GetGraphicContainer(), nullptr);
    EXPECT_EQ(view.GetGraphicContainer()->GetName(), "LOTS");
    // The new drawing has to be nearly blank first, so that the ink counted after the import can
    // be put down to the imported lots. A few stray pixels are allowed.
    EXPECT_LT(InkPixels(widget->WindowImage(), Screen()), 10);
    EXPECT_TRUE(m_frame.RunCommand(kRouteButtonImportLot));
    QApplication::processEvents();
    EXPECT_EQ(m_frame.Panes().PaneText(0), QStringLiteral("Data Import Completed !"));
    EXPECT_GT(InventoryOf(*view.GetGraphicContainer()).lines.size(), 5u);
    // The lots' stations lie inside the window, 100 m in from its sides.
    double x1, y1, x2, y2;
    view.GetGraphicContainer()->GetExtent(x1, y1, x2, y2);
    EXPECT_EQ(view.GetWorldWindow(), (ViewWindow{x1, y1, x2, y2}));
    // The limits work out as 52210 for the left side and 37380 for the bottom. Only these two
    // sides are checked against station coordinates.
    EXPECT_LE(x1, 52310.0 - 100.0);
    EXPECT_LE(y1, 37480.0 - 100.0);
    EXPECT_GT(InkPixels(widget->WindowImage(), Screen()), 50);
    SaveShotAs(m_frame.grab(), "cad_display_import_lot.png");
}

// The drawing's lines and points as ezdxf reads them from the file.
std::string EzdxfCounts(const fs::path& file) {
    // The script is handed to the shell inside double quotes, so its Python strings use single
    // quotes; a double quote in it would end the argument early. With -c the file path arrives as
    // sys.argv[1]. The printed order of lines, points and texts is the order the caller reads them
    // in.
    const std::string script =
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "m = doc.modelspace()\n"
        "print(len(m.query('LINE POLYLINE LWPOLYLINE')), len(m.query('POINT CIRCLE')), len(m.query('TEXT')))\n";
    const ExternalToolRun run =
        RunExternalTool(std::string(VLX_EZDXF_PYTHON) + " -c \"" + script + "\" " + ShellQuoted(file));
    EXPECT_EQ(run.status, 0) << "ezdxf is missing or refused the file: " << run.output;
    return run.output;
}

// ogrinfo's feature count of a MapInfo file; -1 when it cannot read it.
long OgrFeatures(const fs::path& file) {
    // The file is opened read-only, and a summary of its layers is printed without listing the
    // features.
    const ExternalToolRun run = RunExternalTool(std::string(VLX_OGRINFO) + " -ro -al -so " + ShellQuoted(file));
    // A shell returns 127 when it cannot find the command, which separates a missing tool from a
    // file that the tool refused.
    EXPECT_NE(run.status, 127) << "ogrinfo is missing: run scripts/setup-deps";
    if (run.status != 0) return -1;
    const size_t at = run.output.find("Feature Count: ");
    // The searched text is 15 characters long, so the substring starts at the number: "Feature
    // Count: 12" gives 12. The result -1 fails both a check for more than 0 and a check for
    // exactly 0, so an unreadable file cannot pass as an empty one.
    return at == std::string::npos ? -1 : std::stol(run.output.substr(at + 15));
}

TEST_F(CadDisplayWindowTest, MifAndDxfOfTheSampleReadBackByOutsideTools) {
    ASSERT_NE(OpenSampleDrawing(), nullptr);
    ASSERT_TRUE(Enabled(kRouteGenerateMif));
    EXPECT_TRUE(m_frame.RunCommand(kRouteGenerateMif));
    // Three kinds with two extensions make six files, and all six must exist, even the pair for
    // lines that holds no features.
    for (const char* kind : {"_Ln", "_Pt", "_Rg"})
        for (const char* ext : {".Mif", ".Mid"})
            EXPECT_TRUE(fs::exists(JobFolder() / (std::string("SAMPLE") + kind + ext))) << kind << ext;
    // The lots' lines go out as regions, the stations as points.
    EXPECT_GT(OgrFeatures(JobFolder() / "SAMPLE_Rg.Mif"), 0);
    EXPECT_GT(OgrFeatures(JobFolder() / "SAMPLE_Pt.Mif"), 0);
    // Zero still requires a readable file, since an unreadable one would give -1.
    EXPECT_EQ(OgrFeatures(JobFolder() / "SAMPLE_Ln.Mif"), 0);

    ModalScript dxf([this](QDialog& dialog) {
        auto* setting = dynamic_cast<CDxfOutputDlg*>(&dialog);
        ASSERT_NE(setting, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("DXF Layer Setting"));
        const QList<QListWidgetItem*> chosen = setting->LayerList()->selectedItems();
        ASSERT_EQ(chosen.size(), 1);
        EXPECT_EQ(chosen[0]->text(), QStringLiteral("SAMPLE"));
        EXPECT_TRUE(setting->CurrentLayer()->isChecked());
        EXPECT_EQ(fs::path(setting->FileNameEdit()->text().toStdString()), JobFolder() / "sample");
        SaveShotAs(dialog.grab(), "cad_display_dxf_setting.png");
        QTest::mouseClick(setting->Version(0), Qt::LeftButton);
        setting->OnOk();
    });
    EXPECT_TRUE(m_frame.RunCommand(kRouteGenerateDxf));
    EXPECT_TRUE(dxf.m_ran);
    // The dialog proposes "sample" without an extension, but the file is looked for in capitals,
    // which matters where file names are case-sensitive.
    const fs::path written = JobFolder() / "SAMPLE.DXF";
    ASSERT_TRUE(fs::exists(written));
    std::istringstream counts(EzdxfCounts(written));
    // If the tool printed an error in place of numbers, extraction fails and the counts stay at 0,
    // so the checks on lines and points fail too.
    long lines = 0, points = 0, texts = 0;
    counts >> lines >> points >> texts;
    EXPECT_GT(lines, 5);
    EXPECT_GT(points, 0) << "the stations' mark symbols";
}

TEST_F(CadDisplayWindowTest, EveryExchangeFileCommandRunsItsSequence) {
    ASSERT_NE(OpenSampleDrawing(), nullptr);
    const int ids[] = {kRouteGenerateDxf,  kRouteImportDxf,    kRouteGenerateMif, kRouteXFileAllLots,
                       kRouteXFileSelected, kRouteReadGeometry, kRouteSaveGeometry, kRouteExportFile,
                       kCadImportQdlb};
    for (int id : ids) EXPECT_TRUE(Enabled(id)) << id;
    // The drawing window offers Import QDLB, the sketch and the field diagram.
    EXPECT_TRUE(Enabled(kCmdSketch));
    EXPECT_TRUE(Enabled(kCmdFieldDiagram));
    // Takes the place of the real file dialogs until the test ends. Later steps put their answers
    // in m_answers before running a command, and m_requests records what was asked.
    FakeFileDialogService files;

    // DXF: Cancel writes nothing.
    ModalScript cancelDxf([](QDialog& dialog) { dialog.reject(); });
    m_frame.RunCommand(kRouteGenerateDxf);
    EXPECT_TRUE(cancelDxf.m_ran);
    // This check has to come before the step that really writes the DXF, because it relies on no
    // such file being in the folder yet.
    EXPECT_FALSE(fs::exists(JobFolder() / "SAMPLE.DXF"));

    // All Lots: the header holds the drawing's extent.
    m_frame.RunCommand(kRouteXFileAllLots);
    const fs::path transfer = JobFolder() / "sample_x.dat";
    ASSERT_TRUE(fs::exists(transfer));
    double x1, y1, x2, y2;
    ActiveCad()->View().GetGraphicContainer()->GetExtent(x1, y1, x2, y2);
    // The header gives y before x for both corners, with each value right-aligned in 12
    // characters: 52210 becomes three blanks and 52210.000. A swapped pair or another width would
    // not be found.
    const std::string header = Format("0 1 %12.3lf %12.3lf %12.3lf %12.3lf", y1, x1, y2, x2);
    EXPECT_NE(ReadFileBytes(transfer).find(header), std::string::npos) << header;
    EXPECT_EQ(ActiveCad()->View().GetWorldWindow(), (ViewWindow{x1, y1, x2, y2}));
    // Removed so that finding the file again after the Selected command proves that this command
    // wrote it.
    fs::remove(transfer);

    // Selected: the range dialog; lots beyond the job's stop the list.
    ModalScript range([](QDialog& dialog) {
        auto* lots = dynamic_cast<CRangeDlg*>(&dialog);
        ASSERT_NE(lots, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export Lots Within This range"));
        lots->LotsEdit()->setText(QStringLiteral("1-2"));
        lots->SaveAsEdit()->setText(QStringLiteral("PART"));
        lots->OnOk();
    });
    m_frame.RunCommand(kRouteXFileSelected);
    EXPECT_TRUE(range.m_ran);
    ASSERT_TRUE(fs::exists(transfer));
    // Although only lots 1 and 2 are exported, the header still carries the extent of the whole
    // drawing.
    EXPECT_NE(ReadFileBytes(transfer).find(header), std::string::npos);
    // The name typed under Save As is remembered in the workspace, while the transfer file itself
    // is still found as sample_x.dat.
    EXPECT_EQ(m_session.m_workspace.GetLastOutputFile(), "PART");
    ModalScript missing([](QDialog& dialog) {
        auto* lots = dynamic_cast<CRangeDlg*>(&dialog);
        ASSERT_NE(lots, nullptr);
        // The range begins at 3, which the job does not have, so the message looked for below
        // names lot 3.
        lots->LotsEdit()->setText(QStringLiteral("3-5,9"));
        lots->SaveAsEdit()->setText(QStringLiteral("PART"));
        lots->OnOk();
    });
    m_frame.RunCommand(kRouteXFileSelected);
    const std::vector<std::string> texts = m_session.m_messages.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Lot 3 Not Found !"), texts.end());

    // Geometry files: Save writes the drawing's file, Read cancelled reads
    // nothing.
    m_frame.RunCommand(kRouteSaveGeometry);
    // An empty optional stands for Cancel. The count of one request covers the whole test so far,
    // so it also shows that none of the earlier commands asked for a file.
    files.m_answers = {std::nullopt};
    m_frame.RunCommand(kRouteReadGeometry);
    EXPECT_EQ(files.m_requests.size(), 1u);

    // Export File: the "Export" dialog.
    ModalScript exportDialog([](QDialog& dialog) {
        EXPECT_NE(dynamic_cast<CExportDlg*>(&dialog), nullptr);
        dialog.reject();
    });
    m_frame.RunCommand(kRouteExportFile);
    EXPECT_TRUE(exportDialog.m_ran);

    // DXF written, then read back as DXF_ drawings, then the Level dialog.
    ModalScript dxf([](QDialog& dialog) { static_cast<CDxfOutputDlg&>(dialog).OnOk(); });
    m_frame.RunCommand(kRouteGenerateDxf);
    ASSERT_TRUE(fs::exists(JobFolder() / "SAMPLE.DXF"));
    files.m_answers = {(JobFolder() / "SAMPLE.DXF").string()};
    // The texts are copied out while the dialog is open, because its list cannot be relied on once
    // it has closed. Declared ahead of the script, which holds a reference to it.
    QStringList listed;
    ModalScript level([&listed](QDialog& dialog) {
        auto* chooser = dynamic_cast<CLevelDlg*>(&dialog);
        ASSERT_NE(chooser, nullptr);
        for (int i = 0; i < chooser->MapList()->count(); ++i) listed << chooser->MapList()->item(i)->text();
        dialog.reject();
    });
    m_frame.RunCommand(kRouteImportDxf);
    EXPECT_TRUE(level.m_ran);
    // An imported drawing is named DXF_ followed by the layer's name, so layer SAMPLE is listed as
    // DXF_SAMPLE.
    EXPECT_TRUE(listed.contains(QStringLiteral("DXF_SAMPLE"))) << listed.join(',').toStdString();

    // MIF, and Import QDLB of a small MapInfo pair with its "Label" dialog.
    m_frame.RunCommand(kRouteGenerateMif);
    TempFolder mapinfo;
    WriteBytes(mapinfo.path() / "parcels.mif",
                   "Version 300\nCharset \"WindowsLatin1\"\nDelimiter \",\"\nColumns 2\n  LOT Char(10)\n"
                   "  OWNER Char(20)\nData\n\nLine 37500 52300 37600 52400\nPoint 37550 52350\n");
    // Rows pair with the objects of the .mif by order: the first, with lot 12, belongs to the line
    // and the second, with lot 13, to the point.
    WriteBytes(mapinfo.path() / "parcels.mid", "\"12\",\"ALI\"\n\"13\",\"ABU\"\n");
    files.m_answers = {(mapinfo.path() / "parcels.mif").string()};
    ModalScript label([this](QDialog& dialog) {
        auto* columns = dynamic_cast<CMiLabelDlg*>(&dialog);
        ASSERT_NE(columns, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Label"));
        ASSERT_EQ(columns->ColumnList()->count(), 2);
        EXPECT_EQ(columns->DistanceEdit()->text(), QStringLiteral("200"));
        EXPECT_EQ(columns->SizeEdit()->text(), QStringLiteral("5.00"));
        // Only LOT is selected out of the two columns, so the two objects should yield two labels
        // and not four.
        columns->ColumnList()->item(0)->setSelected(true);
        QPixmap shot = m_frame.grab();
        QPainter painter(&shot);
        painter.drawPixmap(40, 80, dialog.grab());
        painter.end();
        SaveShotAs(shot, "cad_display_import_qdlb_label.png");
        columns->OnOk();
    });
    m_frame.RunCommand(kCadImportQdlb);
    EXPECT_TRUE(label.m_ran);
    QApplication::processEvents();
    // The import opens a window of its own, so the active view has to be fetched again; the
    // sample's view would show none of the imported objects.
    CadViewWidget* imported = ActiveCad();
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(m_frame.WindowsService().ActiveChild()->windowTitle(), QStringLiteral("parcels"));
    ASSERT_NE(imported->View().GetGraphicContainer(), nullptr);
    const auto inventory = InventoryOf(*imported->View().GetGraphicContainer());
    EXPECT_EQ(inventory.lines.size(), 1u);
    EXPECT_EQ(inventory.texts.size(), 2u) << "the LOT column labels both objects";
    // Generate Extent: the points and texts, 20 more below and above.
    const ViewWindow fitted = imported->View().GetWorldWindow();
    // The point lies at 52350, which is also the middle of the line from 52300 to 52400. The
    // window must therefore reach down to 52330 and up to 52370 at least.
    EXPECT_LE(fitted.yMin, 52350.0 - 20.0);
    EXPECT_GE(fitted.yMax, 52350.0 + 20.0);
}

}  // namespace
