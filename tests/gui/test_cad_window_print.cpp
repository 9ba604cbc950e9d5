// Printing from the drawing window as a user reaches it: File > Print of
// "SAMPLE" to the PDF printer, a plan made from a sheet printed and
// converted to a TIFF, and the sketch's Print with "Fix To Page" and the
// station names on. Each PDF is checked with qpdf and poppler's tools, and
// page 1 is looked at as a picture.

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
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
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/qt/QtPrintTargets.h"
#include "platform/qt/TiffTarget.h"
#include "platform/HpglTarget.h"
#include "shell/DrawingCommands.h"
#include "support/ExternalTool.h"
#include "support/TempFolder.h"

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

    // A plan made from a sheet: library "LIB1", sheet "CP1" centred on
    // lots 1-2 at 1:1000, transferred with a click inside it.
    auto library = std::make_unique<ModalScript>([](QDialog& dialog) {
        auto* dlg = dynamic_cast<CSheetDlg*>(&dialog);
        ASSERT_NE(dlg, nullptr);
        QTest::keyClicks(dlg->NameEdit(), QStringLiteral("LIB1"));
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    FromMenu(kSetLibraryId);
    ASSERT_TRUE(library->m_ran);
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
    ASSERT_TRUE(sheet->m_ran);
    SheetLibrary* made = theMapObj()->FindSheetLibrary("LIB1");
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->GetCount(), 1);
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
    ASSERT_NE(planWindow, nullptr);
    ASSERT_NE(planWindow, widget);
    GraphicContainer* plan = planWindow->View().GetGraphicContainer();
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->GetContainerKind(), kContainerPlan);
    EXPECT_EQ(plan->GetPlanType(), 0);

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

}  // namespace
