// The sample job's field diagram through the program's own printers: the
// TIFF that tiffinfo reads (its paper's size at 300 dpi, landscape) and
// looked at as a picture, the HP-GL file that hp2xx reads; and the Export
// dialog on the sample job with a drawing of its lots chosen.

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QListWidget>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "compute/SurveyDefinition.h"
#include "drawing/PreCompGraphic.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/JobExport.h"
#include "output/PlanConversions.h"
#include "output/ui/ExportDlg.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "platform/Codes.h"
#include "platform/HpglTarget.h"
#include "platform/Paths.h"
#include "platform/qt/TiffTarget.h"
#include "plan_picture.h"
#include "support/TempPaths.h"

namespace fs = std::filesystem;

namespace {

// Runs a checking tool; its standard output, with the exit code.
std::string RunTool(const QString& tool, const QStringList& args, int& exitCode) {
    QProcess process;
    process.start(tool, args);
    EXPECT_TRUE(process.waitForStarted()) << tool.toStdString() << " is missing: run scripts/setup-deps";
    EXPECT_TRUE(process.waitForFinished(60000)) << tool.toStdString();
    exitCode = process.exitCode();
    return (process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
}

class PlanConversionFiles : public SampleJobPlanPicture {
protected:
    // The sample job computed, and its field diagram on A2 at 1:1000 as
    // plan 12345, shown.
    void BuildFieldDiagram() {
        LoadSampleJob();
        m_store->BuildRouteList(kKindTraverse);
        const std::vector<SurveyDefinition*> traverses = m_store->GetRouteList();
        m_store->ClearRouteLists();
        for (SurveyDefinition* traverse : traverses) {
            auto* loop = dynamic_cast<Loop*>(traverse);
            ASSERT_NE(loop, nullptr);
            ASSERT_EQ(loop->ComputeSilently(), 1);
        }
        m_ws.SetAutoSearch(0);
        m_ws.SetPrintIndividualLot(0);
        for (int32_t number : {1, 2}) ASSERT_EQ(m_store->FindLot(number)->Compute(), 1);
        ShowFieldDiagramPlan();
        m_plan->SetPlanNumber("12345");
        m_plan->Show().points = 0;
        ASSERT_EQ(m_plan->RetrievePlanLots(), 1);
    }
};

// The TIFF printer's one-pass threshold gives Qt's threshold conversion bit
// for bit, padding of the rows included, at a width that is no multiple of 8.
TEST(TiffThreshold, GivesQtsMonochromeImage) {
    QImage grey(1003, 5, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.scanLine(y)[x] = static_cast<uchar>((x * 7 + y * 31) % 256);
    grey.setDotsPerMeterX(11811);
    grey.setDotsPerMeterY(11811);
    const QImage ours = ThresholdToMono(grey);
    const QImage qts = grey.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    ASSERT_EQ(ours.format(), qts.format());
    ASSERT_EQ(ours.size(), qts.size());
    EXPECT_EQ(ours.colorTable(), qts.colorTable());
    EXPECT_EQ(ours.dotsPerMeterX(), qts.dotsPerMeterX());
    for (int y = 0; y < grey.height(); ++y)
        EXPECT_EQ(0, std::memcmp(ours.constScanLine(y), qts.constScanLine(y),
                                 static_cast<size_t>(grey.width() + 7) / 8))
            << "row " << y;
}

TEST_F(PlanConversionFiles, TheFieldDiagramBecomesATiffAndAnHpglFileThatToolsRead) {
    BuildFieldDiagram();
    ScopedTempPaths paths(TempPathsOptions{.installDir = fs::path(VLX_SOURCE_DIR) / "data"});
    const fs::path jobFolder = paths.Settings().dataDir / "JOB";
    fs::create_directories(jobFolder);
    std::string job = (jobFolder / "JOB.vlx").string();
    m_ws.SetJobFolderFromPath(job);
    PrinterLayer printers;
    InstallBuiltInPrinters(printers);
    SetPrinters(&printers);
    PlanConversions conversions(*m_view);
    m_messages.m_answers = {kNo};  // converted, not viewed
    conversions.OnCpToTiff();
    conversions.OnCpToHpgl();
    SetPrinters(nullptr);

    const fs::path tiff = jobFolder / "12345.tif";
    const fs::path hpgl = jobFolder / "12345";
    ASSERT_TRUE(fs::exists(tiff));
    ASSERT_TRUE(fs::exists(hpgl));
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{PathText(tiff) + " File Generated !\nView The File ?",
                                        PathText(hpgl) + " HPGL File Generated !"}));

    // 594 mm by 420 mm at 300 dpi, landscape, one bit a pixel.
    int exitCode = -1;
    const std::string info = RunTool("tiffinfo", {QString::fromStdString(tiff.string())}, exitCode);
    EXPECT_EQ(exitCode, 0) << info;
    EXPECT_NE(info.find("Image Width: 7016 Image Length: 4961"), std::string::npos) << info;
    EXPECT_NE(info.find("Bits/Sample: 1"), std::string::npos) << info;
    EXPECT_NE(info.find("Resolution: 300, 300 pixels/inch"), std::string::npos) << info;

    const fs::path eps = paths.path() / "plot.eps";
    const std::string plotted = RunTool(
        "hp2xx", {"-q", "-m", "eps", "-f", QString::fromStdString(eps.string()),
                  QString::fromStdString(hpgl.string())},
        exitCode);
    EXPECT_EQ(exitCode, 0) << plotted;
    EXPECT_GT(fs::file_size(eps), 1000u) << plotted;

    // The TIFF as a picture: the lots and the frame are inked.
    // An A2 sheet at 300 dpi is more than Qt reads by default.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1024);
    QImage image(QString::fromStdString(tiff.string()));
    QImageReader::setAllocationLimit(limit);
    ASSERT_FALSE(image.isNull());
    image = image.convertToFormat(QImage::Format_Grayscale8);
    int dark = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 2000);
    const QImage review = image.scaled(image.width() / 3, image.height() / 3, Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation);
    EXPECT_TRUE(SavePicture(review, QStringLiteral("field_diagram_tiff.png")));
}

TEST_F(PlanConversionFiles, TheExportDialogOnTheSampleJob) {
    LoadSampleJob();
    ScopedTempPaths paths(TempPathsOptions{.installDir = fs::path(VLX_SOURCE_DIR) / "data"});
    auto lots = std::make_unique<PreCompGraphic>("LOTS");
    ASSERT_EQ(lots->RetrieveLots(), 1);
    m_store->AddGraphicContainer(lots.release());

    CExportDlg dialog;
    QListWidget& sources = *dialog.SourceList();
    const QList<QListWidgetItem*> found = sources.findItems("LOTS", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    sources.setCurrentItem(found[0]);
    emit sources.itemDoubleClicked(found[0]);
    ASSERT_EQ(dialog.ExportList()->count(), 1);
    EXPECT_EQ(dialog.ExportList()->item(0)->text(), "LOTS");
    dialog.SaveAsEdit()->setText("C:\\JOBS\\lots");
    dialog.show();
    EXPECT_TRUE(SavePicture(dialog.grab().toImage(), QStringLiteral("export_dialog.png")));

    dialog.OnExport();
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Job Exported !"}));
    EXPECT_TRUE(fs::exists(paths.Settings().dataDir / "JOBS" / "lots.vlx"));
}

}  // namespace
