// Printing from the drawing window as a user reaches it: File > Print of
// "SAMPLE" to the PDF printer, a plan made from a sheet printed and
// converted to a TIFF, and the sketch's Print with "Fix To Page" and the
// station names on. Each PDF is checked with qpdf and poppler's tools, and
// page 1 is looked at as a picture.

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cad/CadMenus.h"
#include "cad/ui/PrintDlgs.h"
#include "cad/ui/SheetDlgs.h"
#include "cad_pick_feeder.h"
#include "cad_window_support.h"
#include "compute/SurveyDefinition.h"
#include "drawing/GraphicContainer.h"
#include "drawing/PlanRect.h"
#include "drawing/SheetLibrary.h"
#include "gui/test_pictures.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "plan/Plan.h"
#include "model/Station.h"
#include "plan/PlanTypes.h"
#include "platform/Fakes.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/qt/QtPrintTargets.h"
#include "platform/qt/TiffTarget.h"
#include "platform/HpglTarget.h"
#include "shell/DrawingCommands.h"
#include "support/ExternalTool.h"
#include "support/FailRenameOnto.h"
#include "support/TempPaths.h"
#include "support/TestFiles.h"
#include "support/TempFolder.h"
#include "cad/TextFonts.h"
#include "compute/RouteComputation.h"
#include "drawing/Linear.h"
#include "platform/GlyphOutlines.h"
#include "platform/ScopeExit.h"
#include "platform/TextMetrics.h"
#include "platform/qt/QtGlyphOutlines.h"
#include "platform/qt/QtTextMetrics.h"
#include "plan/TextDrv.h"

namespace {

namespace fs = std::filesystem;

enum PrintTestMenuId : int {
    kSetLibraryId = 7198,
    kAddSheetId = 7197,
    kTransferId = 60026,
};

// What pdftoppm made of page 1 at the resolution, and where its ink lies
// in millimetres from the page's lower-left corner.
struct PagePicture {
    QImage image;
    double dpi = 0;
    bool ink = false;
    double left = 0, bottom = 0, right = 0, top = 0;
};

PagePicture PictureOfPage1(const fs::path& pdf, double dpi, const char* keepAs) {
    PagePicture picture;
    picture.dpi = dpi;
    const fs::path stem = pdf.parent_path() / (pdf.stem().string() + "-page");
    const ExternalToolRun run = RunExternalTool("pdftoppm -png -singlefile -f 1 -l 1 -r " +
                                                std::to_string(int(dpi)) + " " + ShellQuoted(pdf) +
                                                " " + ShellQuoted(stem));
    EXPECT_EQ(run.status, 0) << run.output;
    picture.image = QImage(QString::fromStdString(stem.string() + ".png"));
    EXPECT_FALSE(picture.image.isNull());
    if (picture.image.isNull()) return picture;
    SaveShotAs(picture.image, keepAs);  // for a look by eye
    int minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
    for (int y = 0; y < picture.image.height(); ++y)
        for (int x = 0; x < picture.image.width(); ++x)
            if (qGray(picture.image.pixel(x, y)) < 200) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    picture.ink = maxX >= 0;
    const double mm = 25.4 / dpi;
    const int h = picture.image.height();
    picture.left = minX * mm;
    picture.right = (maxX + 1) * mm;
    picture.bottom = (h - 1 - maxY) * mm;
    picture.top = (h - minY) * mm;
    return picture;
}

// The sides of the plan's frame on a page picture, millimetres from the
// page's lower-left corner: the outermost rows and columns of ink holding
// a run at least `runMm` long.
struct FrameSides {
    bool found = false;
    double left = 0, bottom = 0, right = 0, top = 0;
};

FrameSides FindFrameSides(const PagePicture& page, double runMm) {
    const QImage& image = page.image;
    const int need = int(runMm / 25.4 * page.dpi);
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 200; };
    int firstRow = -1, lastRow = -1, firstColumn = -1, lastColumn = -1;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0, longest = 0;
        for (int x = 0; x < image.width(); ++x) longest = std::max(longest, run = dark(x, y) ? run + 1 : 0);
        if (longest < need) continue;
        if (firstRow < 0) firstRow = y;
        lastRow = y;
    }
    for (int x = 0; x < image.width(); ++x) {
        int run = 0, longest = 0;
        for (int y = 0; y < image.height(); ++y) longest = std::max(longest, run = dark(x, y) ? run + 1 : 0);
        if (longest < need) continue;
        if (firstColumn < 0) firstColumn = x;
        lastColumn = x;
    }
    FrameSides sides;
    sides.found = firstRow >= 0 && firstColumn >= 0 && lastRow > firstRow && lastColumn > firstColumn;
    const double mm = 25.4 / page.dpi;
    sides.left = firstColumn * mm;
    sides.right = (lastColumn + 1) * mm;
    sides.bottom = (image.height() - 1 - lastRow) * mm;
    sides.top = (image.height() - firstRow) * mm;
    return sides;
}

// A field of pdfinfo's answer, trimmed.
std::string InfoField(const std::string& info, const std::string& key) {
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(key + ":", 0) != 0) continue;
        const size_t start = line.find_first_not_of(' ', key.size() + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

// The PDF passes qpdf's check and has one page; pdfinfo's page size line.
std::string CheckOnePagePdf(const fs::path& pdf) {
    EXPECT_TRUE(fs::exists(pdf)) << pdf;
    const ExternalToolRun check = RunExternalTool("qpdf --check " + ShellQuoted(pdf));
    EXPECT_EQ(check.status, 0) << check.output;
    const ExternalToolRun info = RunExternalTool("pdfinfo " + ShellQuoted(pdf));
    EXPECT_EQ(info.status, 0) << info.output;
    EXPECT_EQ(InfoField(info.output, "Pages"), "1") << info.output;
    EXPECT_EQ(InfoField(info.output, "Title"), "Plan") << info.output;
    return InfoField(info.output, "Page size");
}

class CadPrintWindowTest : public CadWindowTest {
protected:
    CadPrintWindowTest() {
        SetPrinters(&m_printers);
        InstallProgramPrinters(m_printers);
        EXPECT_EQ(m_session.m_workspace.GetTextDrv().LoadFontFile(), 1);
    }
    ~CadPrintWindowTest() override { SetPrinters(nullptr); }

    void FromMenu(int id) {
        m_frame.UpdateCommandStates();
        QAction* action = m_frame.MenuAction(id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
        QApplication::processEvents();
    }
    // The print dialog answered: the PDF printer (the default) with the
    // file typed over the name it offers.
    static std::unique_ptr<ModalScript> PrintToPdf(const fs::path& pdf, std::string* offered = nullptr) {
        return std::make_unique<ModalScript>([pdf, offered](QDialog& dialog) {
            auto* print = dynamic_cast<CPrintDlg*>(&dialog);
            ASSERT_NE(print, nullptr);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print"));
            EXPECT_EQ(print->PrinterList()->currentText(), QString::fromLatin1(kPdfPrinterName));
            EXPECT_GE(print->PrinterList()->count(), 3);  // the TIFF printer and the plotter too
            EXPECT_TRUE(print->FileEdit()->isEnabled());
            if (offered) *offered = print->FileEdit()->text().toStdString();
            print->FileEdit()->selectAll();
            QTest::keyClicks(print->FileEdit(), QString::fromStdString(pdf.string()));
            QTest::mouseClick(print->OkButton(), Qt::LeftButton);
        });
    }

    // A plan made from a sheet: library "LIB1", sheet "CP1" centred on lot 1
    // at 1:1000 on Format A, transferred with a click inside it. The plan's
    // window, active; null (with the failure told) when it was not made.
    CadViewWidget* PlanFromSheet(CadViewWidget* widget) {
        CCadView& view = widget->View();
        auto library = std::make_unique<ModalScript>([](QDialog& dialog) {
            auto* dlg = dynamic_cast<CSheetDlg*>(&dialog);
            ASSERT_NE(dlg, nullptr);
            QTest::keyClicks(dlg->NameEdit(), QStringLiteral("LIB1"));
            QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
        });
        FromMenu(kSetLibraryId);
        EXPECT_TRUE(library->m_ran);
        auto sheet = std::make_unique<ModalScript>([](QDialog& dialog) {
            auto* dlg = dynamic_cast<CNewPlanDlg*>(&dialog);
            ASSERT_NE(dlg, nullptr);
            QTest::keyClicks(dlg->NameEdit(), QStringLiteral("CP1"));
            dlg->ScaleEdit()->selectAll();
            QTest::keyClicks(dlg->ScaleEdit(), QStringLiteral("1000"));
            dlg->FormatList()->setCurrentIndex(dlg->FormatList()->findText(QStringLiteral("Format A")));
            dlg->AutoCentreBox()->click();
            QTest::keyClicks(dlg->LotEdit(), QStringLiteral("1"));
            QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
        });
        FromMenu(kAddSheetId);
        EXPECT_TRUE(sheet->m_ran);
        SheetLibrary* made = theMapObj()->FindSheetLibrary("LIB1");
        EXPECT_NE(made, nullptr);
        if (!made || made->GetCount() != 1) {
            ADD_FAILURE() << "no sheet";
            return nullptr;
        }
        double sx1, sy1, sx2, sy2;
        made->GetSheets()[0]->GetRect(sx1, sy1, sx2, sy2);
        view.SetWorldWindow(sx1 - 50, sy1 - 50, sx2 + 50, sy2 + 50);
        view.OnRegenerate();
        QApplication::processEvents();
        size_t left = 0;
        const QPoint inside = ClientPixel(view, (sx1 + sx2) / 2, (sy1 + sy2) / 2);
        EXPECT_TRUE(FeedPicks(m_frame, [&] { FromMenu(kTransferId); },
                              {[&] { QTest::mouseClick(widget, Qt::LeftButton, {}, inside); }}, &left));
        QApplication::processEvents();
        CadViewWidget* planWindow = ActiveCad();
        if (!planWindow || planWindow == widget) {
            ADD_FAILURE() << "no plan window";
            return nullptr;
        }
        GraphicContainer* plan = planWindow->View().GetGraphicContainer();
        if (!plan || plan->GetContainerKind() != kContainerPlan) {
            ADD_FAILURE() << "not a plan";
            return nullptr;
        }
        EXPECT_EQ(plan->GetPlanType(), 0);
        return planWindow;
    }

    PrinterLayer m_printers;
    TempFolder m_out{"vlx-print"};
};

TEST_F(CadPrintWindowTest, FilePrintOfSampleAndOfAPlanMadeFromASheetThenCpToTiff) {
    FakeMessageService messages;  // Yes to the library question
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    GraphicContainer& drawing = *view.GetGraphicContainer();

    // File > Print to the PDF printer.
    const fs::path samplePdf = m_out.path() / "print_sample.pdf";
    std::string offered;
    auto print = PrintToPdf(samplePdf, &offered);
    FromMenu(kCadPrint);
    ASSERT_TRUE(print->m_ran);
    EXPECT_TRUE(offered.ends_with("SAMPLE.pdf")) << offered;
    EXPECT_EQ(theOutputDevice().GetDeviceType(), kDeviceScreen);
    CheckOnePagePdf(samplePdf);
    // The file written is named once it is there.
    ASSERT_FALSE(messages.m_calls.empty());
    EXPECT_EQ(messages.m_calls.back().text, PathText(samplePdf) + " PDF File Generated !");
    EXPECT_EQ(messages.m_calls.back().caption, "Info");
    // The drawing's extent on a paper of its size at its scale, its corner
    // at the Others origin (0, 0): the lines' ink starts where they lie in
    // the extent.
    double x1, y1, x2, y2;
    drawing.GetExtent(x1, y1, x2, y2);
    // The lots' stations: the drawing's lines join them.
    double minX = 1e18, minY = 1e18;
    for (const auto& [stationName, station] : theMapObj()->GetStations()) {
        double e, n;
        if (station->GetCoordinates(e, n) == 0) continue;
        minX = std::min(minX, e);
        minY = std::min(minY, n);
    }
    ASSERT_LT(minX, 1e18);
    const double mmPerMetre = 1000.0 / drawing.GetScale();
    const PagePicture sample = PictureOfPage1(samplePdf, 100, "print_sample.png");
    ASSERT_TRUE(sample.ink);
    EXPECT_NEAR(sample.image.width() * 25.4 / 100, (x2 - x1) * mmPerMetre, 1.0);
    // Marks and labels may reach a little left of and below the lines.
    EXPECT_NEAR(sample.left, (minX - x1) * mmPerMetre, 3.0);
    EXPECT_NEAR(sample.bottom, (minY - y1) * mmPerMetre, 3.0);

    // A plan made from a sheet centred on lot 1 at 1:1000.
    CadViewWidget* planWindow = PlanFromSheet(widget);
    ASSERT_NE(planWindow, nullptr);
    GraphicContainer* plan = planWindow->View().GetGraphicContainer();

    // File > Print of the plan to the PDF file: Format A's paper (A2). Its
    // plotting origin (-5, -15) makes up for a plotter's margins; the PDF
    // page has none, so the frame lies its margins inside the paper with
    // all four sides on the page.
    m_session.m_workspace.SetPrintOffset(kFormatA, -5, -15);
    const fs::path planPdf = m_out.path() / "print_plan.pdf";
    auto printPlan = PrintToPdf(planPdf);
    FromMenu(kCadPrint);
    ASSERT_TRUE(printPlan->m_ran);
    const std::string pageSize = CheckOnePagePdf(planPdf);
    EXPECT_NE(pageSize.find("(A2)"), std::string::npos) << pageSize;
    const PagePicture planPage = PictureOfPage1(planPdf, 100, "print_plan.png");
    ASSERT_TRUE(planPage.ink);
    const double pageWidth = planPage.image.width() * 25.4 / 100;
    const double pageHeight = planPage.image.height() * 25.4 / 100;
    const PlanMargins& margins = PlanTypeMargins(0, m_session.m_workspace.GetCP());
    const FrameSides frame = FindFrameSides(planPage, (pageWidth - margins.left - margins.right) * 0.6);
    ASSERT_TRUE(frame.found);
    EXPECT_NEAR(frame.left, margins.left, 1.0);
    EXPECT_NEAR(frame.bottom, margins.bottom, 1.0);
    EXPECT_NEAR(frame.right, pageWidth - margins.right, 1.0);
    EXPECT_NEAR(frame.top, pageHeight - margins.top, 1.0);
    // Whatever is drawn outside the frame (the plan number, the ticks'
    // labels) is on the page too.
    EXPECT_GT(planPage.bottom, 0.5);
    EXPECT_GT(planPage.left, 0.5);

    // CP To Tiff File: the TIFF printer's image, kept without viewing it.
    messages.m_calls.clear();
    messages.m_answers = {kNo};
    FromMenu(kCadCpToTiff);
    std::string name;
    plan->GetPlanNumber(name);
    ASSERT_FALSE(name.empty());
    const fs::path tiff = FsPath(m_session.m_workspace.GetJobFolder()) / (name + ".tif");
    ASSERT_TRUE(fs::exists(tiff)) << tiff << " " << (messages.Texts().empty() ? "" : messages.Texts().back());
    const ExternalToolRun info = RunExternalTool("tiffinfo " + ShellQuoted(tiff));
    EXPECT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("Image Width:"), std::string::npos) << info.output;
    // CP To HPGL: the plotter's file copied into the job folder.
    messages.m_calls.clear();
    FromMenu(kCadCpToHpgl);
    ASSERT_FALSE(messages.Texts().empty());
    EXPECT_TRUE(messages.Texts().back().ends_with(" HPGL File Generated !")) << messages.Texts().back();
    EXPECT_TRUE(fs::exists(FsPath(m_session.m_workspace.GetJobFolder()) / name));
    // The program's default printer is the PDF file again.
    std::string printer;
    ASSERT_TRUE(m_printers.GetDefaultPrinter(printer));
    EXPECT_EQ(printer, kPdfPrinterName);
    EXPECT_EQ(theOutputDevice().GetDeviceType(), kDeviceScreen);
}

// The field diagram reached from its menu in the job's entry window, then
// printed with File > Print and kept as a TIFF with CP To Tiff File.
TEST_F(CadPrintWindowTest, FieldDiagramFromItsMenuThenPrintedAndKeptAsTiff) {
    FakeMessageService messages;
    ASSERT_NE(OpenSampleDrawing(), nullptr);
    MapObj& job = *theMapObj();
    job.BuildRouteList(kKindTraverse);
    const std::vector<SurveyDefinition*> traverses = job.GetRouteList();
    job.ClearRouteLists();
    for (SurveyDefinition* traverse : traverses)
        if (auto* loop = dynamic_cast<Loop*>(traverse)) loop->ComputeSilently();
    ActivateEntryWindow();
    FromMenu(kCmdFieldDiagram);
    CadViewWidget* widget = ActiveCad();
    ASSERT_NE(widget, nullptr);
    auto* plan = dynamic_cast<Plan*>(widget->View().GetGraphicContainer());
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->GetName(), kFieldDiagramTitle);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});

    const fs::path pdf = m_out.path() / "print_field_diagram.pdf";
    auto print = PrintToPdf(pdf);
    FromMenu(kCadPrint);
    ASSERT_TRUE(print->m_ran);
    CheckOnePagePdf(pdf);
    const PagePicture page = PictureOfPage1(pdf, 100, "print_field_diagram.png");
    EXPECT_TRUE(page.ink);
    EXPECT_EQ(theOutputDevice().GetDeviceType(), kDeviceScreen);

    // The diagram has no CP number of its own: the TIFF takes the one the
    // surveyor gives it.
    plan->SetPlanNumber("FD1");
    messages.m_calls.clear();
    messages.m_answers = {kNo};
    FromMenu(kCadCpToTiff);
    const fs::path tiff = FsPath(m_session.m_workspace.GetJobFolder()) / "FD1.tif";
    ASSERT_TRUE(fs::exists(tiff)) << (messages.Texts().empty() ? "" : messages.Texts().back());
    const ExternalToolRun info = RunExternalTool("tiffinfo " + ShellQuoted(tiff));
    EXPECT_EQ(info.status, 0) << info.output;
    EXPECT_EQ(theOutputDevice().GetDeviceType(), kDeviceScreen);
}

TEST_F(CadPrintWindowTest, SketchPrintFixedToThePageWithTheStationNames) {
    CadViewWidget* sample = OpenSampleDrawing();
    ASSERT_NE(sample, nullptr);
    ActivateEntryWindow();
    FromMenu(kCmdSketch);
    CadViewWidget* sketch = ActiveCad();
    ASSERT_NE(sketch, nullptr);
    ASSERT_NE(sketch, sample);
    ASSERT_EQ(sketch->View().GetFlags().sketch, 1);
    // Station names on, from the sketch's own menu.
    if (m_session.m_workspace.GetShowStationId() == 0) FromMenu(kCadStationIdOnOff);
    ASSERT_NE(m_session.m_workspace.GetShowStationId(), 0);

    // Job > Print: "Window Print Setting" on A4 upright, Fix To Page, OK;
    // then the print dialog to the PDF file.
    const fs::path pdf = m_out.path() / "print_sketch.pdf";
    std::unique_ptr<ModalScript> print;
    auto setting = std::make_unique<ModalScript>([&](QDialog& dialog) {
        auto* dlg = dynamic_cast<CWinPrintDlg*>(&dialog);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Window Print Setting"));
        EXPECT_EQ(dlg->FormatList()->currentText(), QStringLiteral("A4(P) 297 x 210"));
        EXPECT_EQ(dlg->ScaleEdit()->text(), QStringLiteral("1000"));
        QTest::mouseClick(dlg->FixToPageBox(), Qt::LeftButton);
        EXPECT_TRUE(dlg->ScaleEdit()->isReadOnly());
        print = PrintToPdf(pdf);
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    FromMenu(kCadPrintViewer);
    ASSERT_TRUE(setting->m_ran);
    ASSERT_TRUE(print && print->m_ran);
    EXPECT_EQ(sketch->View().GetFlags().printModeLetter, '(');
    EXPECT_EQ(theOutputDevice().GetDeviceType(), kDeviceScreen);

    const std::string pageSize = CheckOnePagePdf(pdf);
    EXPECT_NE(pageSize.find("(A4)"), std::string::npos) << pageSize;
    const ExternalToolRun text = RunExternalTool("pdftotext " + ShellQuoted(pdf) + " -");
    EXPECT_EQ(text.status, 0) << text.output;
    std::vector<std::string> words;
    std::istringstream in(text.output);
    for (std::string word; in >> word;) words.push_back(word);
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"})) << text.output;

    // The fitted window's corner at the Others origin (0, 0): the sketch
    // fills format 16's 200 x 263 mm area from the lower-left corner, the
    // names reaching a little beyond.
    const PagePicture page = PictureOfPage1(pdf, 100, "print_sketch.png");
    ASSERT_TRUE(page.ink);
    EXPECT_GE(page.left, -0.5);
    EXPECT_GE(page.bottom, -0.5);
    EXPECT_LE(page.right, 200.0 + 10.0);
    EXPECT_LE(page.top, 263.0 + 10.0);
    const bool fillsWidth = page.right - page.left > 0.9 * 200.0;
    const bool fillsHeight = page.top - page.bottom > 0.9 * 263.0;
    EXPECT_TRUE(fillsWidth || fillsHeight) << page.left << ".." << page.right << " x " << page.bottom << ".."
                                           << page.top;
}

}  // namespace

namespace {

// Raster printers print with width-coded pens and plotter text; only the
// plotter draws with its own pens.
TEST(ProgramPrintersTest, PlotterModesAndThePdfFileAsDefault) {
    PrinterLayer printers;
    InstallProgramPrinters(printers);
    std::string chosen;
    ASSERT_TRUE(printers.GetDefaultPrinter(chosen));
    EXPECT_EQ(chosen, kPdfPrinterName);
    EXPECT_EQ(printers.Find(kPdfPrinterName)->PlotterMode(), 2);
    EXPECT_TRUE(printers.Find(kPdfPrinterName)->TakesFileName());
    EXPECT_EQ(printers.Find(kTiffPrinterName)->PlotterMode(), 2);
    EXPECT_EQ(printers.Find(kHpglPlotterName)->PlotterMode(), 0);
    EXPECT_EQ(QtPrinterTarget(QStringLiteral("Any")).PlotterMode(), 2);
}

TEST(ProgramPrintersTest, APdfFileThatCannotBeWrittenGetsNoPage) {
    TempFolder folder("vlx-pdf");
    PdfPrintTarget pdf;
    PrintPaper a4;
    pdf.SetFileName((folder.path() / "no-such-folder" / "plan.pdf").string());
    EXPECT_EQ(pdf.StartPage("Plan", a4), nullptr);
    EXPECT_FALSE(pdf.EndDocument());
    pdf.SetFileName("");
    EXPECT_EQ(pdf.StartPage("Plan", a4), nullptr);
    // A printer Qt does not know starts no page either.
    QtPrinterTarget missing(QStringLiteral("No Such Printer"));
    EXPECT_EQ(missing.StartPage("Plan", a4), nullptr);
    EXPECT_FALSE(missing.EndDocument());
}

// A read-only PDF (refused to its owner even when the tests run as root):
// no page, and the failure names the file and the system's reason.
TEST(ProgramPrintersTest, AReadOnlyPdfIsNamedWithTheReason) {
    TempFolder folder("vlx-pdf");
    const std::filesystem::path file = folder.path() / "plan.pdf";
    ASSERT_TRUE(ReplaceFileContents(file, "old"));
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    FailingFileOps ops;
    ops.ownerBitsOnly = true;
    const ScopedFileOps useOps(&ops);
    PdfPrintTarget pdf;
    pdf.SetFileName(file.string());
    EXPECT_EQ(pdf.StartPage("Plan", PrintPaper{}), nullptr);
    EXPECT_EQ(pdf.FileFailure().file, file.string());
    EXPECT_EQ(pdf.FileFailure().reason, "cannot replace it: Permission denied");
    EXPECT_EQ(ReadFileBytes(file), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator{}),
              1);
}

// A disk that fills while the plan is printed to a PDF file: the complete
// PDF from before stays byte for byte, and the failure names the file.
TEST(ProgramPrintersTest, APdfNotWrittenKeepsTheOldFileWhole) {
    TempFolder folder("vlx-pdf");
    const std::filesystem::path file = folder.path() / "plan.pdf";
    PdfPrintTarget pdf;
    pdf.SetFileName(file.string());
    auto page = pdf.StartPage("Plan", PrintPaper{});
    ASSERT_TRUE(page);
    page->DrawLine({0, 0}, {100, 100});
    page.reset();
    ASSERT_TRUE(pdf.EndDocument());
    const std::string before = ReadFileBytes(file);
    ASSERT_EQ(before.rfind("%PDF", 0), 0u);
    EXPECT_TRUE(pdf.FileFailure().file.empty());

    FailingFileOps ops;
    ops.maxWriteBytes = 500;  // the disk takes a piece, then fills
    ops.failWriteNumber = 2;
    const ScopedFileOps useOps(&ops);
    page = pdf.StartPage("Plan", PrintPaper{});
    ASSERT_TRUE(page);
    page->DrawLine({0, 100}, {100, 0});
    page.reset();
    EXPECT_FALSE(pdf.EndDocument());
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_EQ(pdf.FileFailure().file, file.string());
    EXPECT_EQ(pdf.FileFailure().reason, "write failed: Input/output error");
}

// The TIFF printer's job record (.GRP) announces a finished image: an image
// that cannot be written leaves neither behind.
TEST(ProgramPrintersTest, ATiffNotWrittenLeavesNoJobRecord) {
    ScopedTempPaths paths;
    const std::filesystem::path folder = ThePaths().MapWindowsPath(kTiffDriverFolder);
    struct Case {
        const char* what;
        std::function<std::unique_ptr<FileOps>()> ops;
    };
    const Case cases[] = {
        {"image", [] {
             auto ops = std::make_unique<FailingFileOps>();
             ops->failWriteNumber = 1;
             return std::unique_ptr<FileOps>(std::move(ops));
         }},
        {"job record", [] { return std::unique_ptr<FileOps>(std::make_unique<FailRenameOnto>(".GRP")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiffPrintTarget tiff;
        tiff.SetDotsPerInch(20);
        const std::unique_ptr<FileOps> ops = c.ops();
        const ScopedFileOps useOps(ops.get());
        auto page = tiff.StartPage("Plan", PrintPaper{});
        ASSERT_TRUE(page);
        page.reset();
        EXPECT_FALSE(tiff.EndDocument());
        EXPECT_FALSE(tiff.FileFailure().file.empty());
        int left = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            ++left;
            ADD_FAILURE() << entry.path();
        }
        EXPECT_EQ(left, 0);
    }
}

}  // namespace

namespace {

// A labelled line of the printed-plan test, in world metres.
struct PrintedLine {
    double x1, y1, x2, y2;
    bool stacked;  // bearing and distance on either side; else both on one side
    std::string what;
};

// The ink of a label about its printed line, in paper millimetres from the
// line's centre as printed (the line's own ink found beside where the
// world puts it), over the middle four fifths of the line.
struct PrintedLabelInk {
    int line = 0;
    int left = 0, right = 0;  // text pixels on either side
    double nearest = 1e9;     // the nearest text pixel
};

PrintedLabelInk MeasureLabelInk(const QImage& crop, double dpi, double ax, double ay, double bx, double by) {
    // (ax, ay) and (bx, by): the line's ends in the crop's pixels.
    const double perMm = dpi / 25.4;
    const double length = std::hypot(bx - ax, by - ay);
    const double ux = (bx - ax) / length, uy = (by - ay) / length;
    struct Pixel {
        double along, off;
    };
    std::vector<Pixel> ink;
    for (int y = 0; y < crop.height(); ++y)
        for (int x = 0; x < crop.width(); ++x) {
            if (qGray(crop.pixel(x, y)) >= 128) continue;
            const double qx = x + 0.5 - ax, qy = y + 0.5 - ay;
            const double along = qx * ux + qy * uy;
            if (along < 0.1 * length || along > 0.9 * length) continue;
            const double off = (qx * uy - qy * ux) / perMm;
            if (std::fabs(off) < 8.0) ink.push_back({along, off});
        }
    // The line's centre: the mean of the ink close to where it should be.
    double sum = 0.0;
    int count = 0;
    for (const Pixel& p : ink)
        if (std::fabs(p.off) < 0.6) sum += p.off, ++count;
    PrintedLabelInk measured;
    measured.line = count;
    const double centre = count > 0 ? sum / count : 0.0;
    for (const Pixel& p : ink) {
        const double off = p.off - centre;
        if (std::fabs(off) < 0.3) continue;  // the line itself
        (off > 0 ? measured.right : measured.left)++;
        measured.nearest = std::min(measured.nearest, std::fabs(off));
    }
    return measured;
}

}  // namespace

// Bearings and distances as the plan prints them to the PDF: lines in every
// quadrant and due north, east, south and west, labelled by Auto Label
// (connection and fitted lines, stacked and side by side), by Field Diagram
// > Line Label in a TrueType face and by Field Diagram > Connection Line.
// Each label's ink stands about a millimetre off its line as printed: the
// stacked ones one text on either side, the side-by-side ones both on one.
TEST_F(CadPrintWindowTest, PrintedPlanLabelsStandClearOfTheirLinesInEveryQuadrant) {
    FakeMessageService messages;
    // The program's own outlines of TrueType faces (the tests' default is a
    // square a glyph).
    QtTextMetrics metrics;
    QtGlyphOutlines outlines;
    SetTextMetricsService(&metrics);
    SetGlyphOutlineService(&outlines);
    ScopeExit restore([] {
        SetGlyphOutlineService(nullptr);
        SetTextMetricsService(nullptr);
    });
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CadViewWidget* planWindow = PlanFromSheet(widget);
    ASSERT_NE(planWindow, nullptr);
    CCadView& view = planWindow->View();
    GraphicContainer& plan = *view.GetGraphicContainer();
    ASSERT_DOUBLE_EQ(plan.GetScale(), 1000.0);
    double left, bottom, right, top;
    ASSERT_EQ(plan.GetDrawingArea(left, bottom, right, top), 1);

    // Lines of the plan's own in its empty bands (lot 1 lies in the middle).
    std::vector<PrintedLine> lines;
    auto addLine = [&](double cx, double cy, double bearing, double length, uint8_t lineClass,
                       bool stacked, const std::string& what) {
        const double radians = RouteComputation::DmsToRadians(bearing);
        const double dx = length / 2 * std::sin(radians), dy = length / 2 * std::cos(radians);
        auto* line = new Linear;
        line->AppendVertex(plan.AddPointAt(cx - dx, cy - dy)->GetLocation());
        line->AppendVertex(plan.AddPointAt(cx + dx, cy + dy)->GetLocation());
        line->SetLineClass(lineClass);
        plan.AddLine(line);
        lines.push_back({cx - dx, cy - dy, cx + dx, cy + dy, stacked,
                         what + " " + std::to_string(bearing)});
        return lines.back();
    };
    const double bearings[] = {0.0, 45.3015, 90.0, 106.4157, 135.0, 180.0, 225.1020, 270.0, 315.4512};
    for (size_t i = 0; i < std::size(bearings); ++i) {
        const double cx = left + 25.0 + 47.0 * static_cast<double>(i);
        addLine(cx, bottom + 32.0, bearings[i], 25.0, 10, true, "connection");
        addLine(cx, bottom + 77.0, bearings[i], 25.0, 5, true, "fitted");
    }
    // Long connection lines: bearing and distance side by side above them.
    const double longBearings[] = {84.1510, 96.3010, 264.1510, 276.3010};
    for (size_t i = 0; i < std::size(longBearings); ++i)
        addLine(left + 145.0 + 80.0 * static_cast<double>(i), top - 50.0, longBearings[i], 70.0, 10,
                false, "long");
    // Plain lines for Line Label, in Arial.
    const double plainBearings[] = {22.3344, 135.0, 158.2030, 202.5010, 247.1505, 337.4520};
    std::vector<PrintedLine> plain;
    for (size_t i = 0; i < std::size(plainBearings); ++i)
        plain.push_back(addLine(left + 45.0, bottom + 135.0 + 44.0 * static_cast<double>(i),
                                plainBearings[i], 25.0, 0, true, "Line Label"));

    // The whole sheet in the window, so that every line can be picked.
    view.SetWorldWindow(left - 20, bottom - 20, right + 20, top + 20);
    view.OnRegenerate();
    QApplication::processEvents();
    FromMenu(32855);  // Auto Label
    QApplication::processEvents();

    view.SetCurrentFont(FontIndexOfFace("Arial"));
    for (const PrintedLine& line : plain) {
        const QPoint at = ClientPixel(view, (line.x1 + line.x2) / 2, (line.y1 + line.y2) / 2);
        EXPECT_TRUE(FeedPicks(m_frame, [&] { FromMenu(7260); },
                              {[&] { QTest::mouseClick(planWindow, Qt::LeftButton, {}, at); }}));
    }
    view.SetCurrentFont(kStrokeFontIndex);
    // Field Diagram > Connection Line from station 2 to station 4 (about 102°).
    double x2, y2, x4, y4;
    ASSERT_NE(theMapObj()->FindStation("2"), nullptr);
    ASSERT_NE(theMapObj()->FindStation("4"), nullptr);
    theMapObj()->FindStation("2")->GetCoordinates(x2, y2);
    theMapObj()->FindStation("4")->GetCoordinates(x4, y4);
    auto clickAt = [&](double x, double y) {
        return [&view, planWindow, x, y] {
            QTest::mouseClick(planWindow, Qt::LeftButton, {}, ClientPixel(view, x, y));
        };
    };
    auto escape = [planWindow] { QTest::keyClick(planWindow, Qt::Key_Escape); };
    FeedPicks(m_frame, [&] { FromMenu(7261); }, {clickAt(x2, y2), clickAt(x4, y4), escape, escape});
    lines.push_back({x2, y2, x4, y4, true, "Connection Line 2-4"});

    const fs::path pdf = m_out.path() / "labelled_plan.pdf";
    auto print = PrintToPdf(pdf);
    FromMenu(kCadPrint);
    ASSERT_TRUE(print->m_ran);
    const std::string pageSize = CheckOnePagePdf(pdf);
    double widthPt = 0, heightPt = 0;
    ASSERT_EQ(std::sscanf(pageSize.c_str(), "%lf x %lf", &widthPt, &heightPt), 2) << pageSize;
    const double pageHeight = heightPt * 25.4 / 72.0;
    const PagePicture page = PictureOfPage1(pdf, 150, "labelled_plan.png");
    const FrameSides frame = FindFrameSides(page, (right - left) * 0.6);
    ASSERT_TRUE(frame.found);
    ASSERT_NEAR(frame.right - frame.left, right - left, 1.0);

    // Each label of a page looked at closely around its line; `crop` gives
    // the pixels of a rectangle of the page (left, top, width, height in
    // its dots).
    using Crop = std::function<QImage(int, int, int, int)>;
    auto checkLabels = [&](const char* target, double dpi, const FrameSides& sides, double pageHeightMm,
                           const Crop& crop) {
        SCOPED_TRACE(target);
        const double perMm = dpi / 25.4;
        for (const PrintedLine& line : lines) {
            SCOPED_TRACE(line.what);
            // Page millimetres from the top-left corner, as the pictures count.
            auto onPage = [&](double x, double y) {
                return std::pair{sides.left + (x - left), pageHeightMm - (sides.bottom + (y - bottom))};
            };
            const auto [ax, ay] = onPage(line.x1, line.y1);
            const auto [bx, by] = onPage(line.x2, line.y2);
            const int x0 = int((std::min(ax, bx) - 10.0) * perMm), y0 = int((std::min(ay, by) - 10.0) * perMm);
            const QImage pixels = crop(x0, y0, int((std::fabs(bx - ax) + 20.0) * perMm),
                                       int((std::fabs(by - ay) + 20.0) * perMm));
            ASSERT_FALSE(pixels.isNull());
            const PrintedLabelInk ink =
                MeasureLabelInk(pixels, dpi, ax * perMm - x0, ay * perMm - y0, bx * perMm - x0, by * perMm - y0);
            EXPECT_GT(ink.line, 50) << "the line is not where it should be";
            EXPECT_GT(ink.left + ink.right, 100) << "no label";
            EXPECT_GT(ink.nearest, 0.5) << ink.left << " " << ink.right;
            EXPECT_LT(ink.nearest, 2.0) << ink.left << " " << ink.right;
            if (line.stacked) {
                EXPECT_GT(ink.left, 50) << ink.right;
                EXPECT_GT(ink.right, 50) << ink.left;
            } else {
                EXPECT_TRUE(ink.left == 0 || ink.right == 0) << ink.left << " " << ink.right;
            }
        }
    };
    // The PDF at 600 dots an inch, a piece at a time.
    int cropNumber = 0;
    checkLabels("PDF", 600.0, frame, pageHeight, [&](int x, int y, int w, int h) {
        const fs::path stem = m_out.path() / ("label" + std::to_string(++cropNumber));
        const ExternalToolRun run = RunExternalTool(
            "pdftoppm -png -singlefile -r 600 -x " + std::to_string(x) + " -y " + std::to_string(y) + " -W " +
            std::to_string(w) + " -H " + std::to_string(h) + " " + ShellQuoted(pdf) + " " + ShellQuoted(stem));
        EXPECT_EQ(run.status, 0) << run.output;
        return QImage(QString::fromStdString(stem.string() + ".png"));
    });

    // CP To Tiff File: the plotter's raster page, as it is.
    messages.m_answers = {kNo};
    FromMenu(kCadCpToTiff);
    std::string name;
    plan.GetPlanNumber(name);
    const fs::path tiff = FsPath(m_session.m_workspace.GetJobFolder()) / (name + ".tif");
    ASSERT_TRUE(fs::exists(tiff));
    const fs::path tiffPicture = m_out.path() / "labelled_plan_tiff.png";
    const ExternalToolRun converted =
        RunExternalTool("convert " + ShellQuoted(tiff) + " " + ShellQuoted(tiffPicture));
    ASSERT_EQ(converted.status, 0) << converted.output;
    PagePicture raster;
    QImageReader reader(QString::fromStdString(tiffPicture.string()));
    reader.setAllocationLimit(0);  // a whole A2 page at the plotter's resolution
    raster.image = reader.read();
    ASSERT_FALSE(raster.image.isNull());
    const ExternalToolRun tiffInfo = RunExternalTool("tiffinfo " + ShellQuoted(tiff));
    const size_t at = tiffInfo.output.find("Resolution: ");
    ASSERT_NE(at, std::string::npos) << tiffInfo.output;
    raster.dpi = std::atof(tiffInfo.output.c_str() + at + 12);
    ASSERT_GT(raster.dpi, 100.0);
    const FrameSides rasterFrame = FindFrameSides(raster, (right - left) * 0.6);
    ASSERT_TRUE(rasterFrame.found);
    ASSERT_NEAR(rasterFrame.right - rasterFrame.left, right - left, 1.0);
    checkLabels("TIFF", raster.dpi, rasterFrame, raster.image.height() * 25.4 / raster.dpi,
                [&](int x, int y, int w, int h) { return raster.image.copy(x, y, w, h); });
}
