// File > Print of the large drawing (100,000 points, 60,000 lines, 40,000
// texts over 5 km, at 1:10000 a 500 mm sheet) from the drawing window to
// the PDF printer, the file written (target under 10 s). The file must
// pass qpdf's check.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/LargeDrawing.h"
#include "bench/OffscreenApp.h"
#include "cad/CadView.h"
#include "cad/PrintForms.h"
#include "drawing/ContainerFactory.h"
#include "model/MapObj.h"
#include "plan/TextDrv.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/QtPrintTargets.h"

namespace {

// The print dialog answered with the PDF printer and the bench's file.
class PdfChoice : public CadPrintDialogs {
public:
    explicit PdfChoice(std::string file) : m_file(std::move(file)) { SetCadPrintDialogs(this); }
    ~PdfChoice() override { SetCadPrintDialogs(nullptr); }
    int16_t Print(PrintDialogForm& form) override {
        for (size_t i = 0; i < form.printers.size(); ++i)
            if (form.printers[i].name == kPdfPrinterName) form.chosen = static_cast<int>(i);
        form.fileName = m_file;
        return 1;
    }
    int16_t WindowPrint(WinPrintForm&) override { return 0; }

private:
    std::string m_file;
};

void BM_FilePrintLargeDrawingToPdf(benchmark::State& state) {
    App();
    large_drawing::Fixture fixture;
    SetOutputDevice(nullptr);
    if (fixture.workspace.GetTextDrv().LoadFontFile() != 1) {
        state.SkipWithError("font file not found");
        return;
    }
    fixture.drawing->SetScale(10000);
    fixture.drawing->SetExtent(large_drawing::kOriginX, large_drawing::kOriginY,
                               large_drawing::kOriginX + large_drawing::kSide,
                               large_drawing::kOriginY + large_drawing::kSide);
    MapObj store;
    SetMapObj(&store);
    store.AddGraphicContainer(fixture.drawing.release());
    FakeMessageService messages;
    FakeFrameService frame;
    FakeViewWindowPort port;
    port.m_clientWidth = 1600;
    port.m_clientHeight = 1000;
    auto view = std::make_unique<CCadView>(port, std::make_unique<QtCanvas>(1600, 1000));
    view->OnCreate();
    view->AttachLevel("BENCH", kDrawingWindowSketch);

    const std::filesystem::path pdf = std::filesystem::temp_directory_path() / "vlx-bench-print.pdf";
    PdfChoice choice(pdf.string());
    PrinterLayer printers;
    printers.Add(std::make_unique<PdfPrintTarget>());
    SetPrinters(&printers);
    for (auto _ : state) view->OnFilePrintPlan();
    SetPrinters(nullptr);
    // Each print names the file it wrote; any other message is a failure.
    const std::string written = PathText(pdf) + " PDF File Generated !";
    for (const auto& call : messages.m_calls)
        if (call.text != written) {
            state.SkipWithError(call.text.c_str());
            break;
        }
    const std::string check = "qpdf --check '" + pdf.string() + "' > /dev/null 2>&1";
    if (std::system(check.c_str()) != 0) state.SkipWithError("the PDF fails qpdf --check");
    else state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(pdf));
    std::error_code ec;
    std::filesystem::remove(pdf, ec);
    view.reset();
    SetMapObj(nullptr);
}
BENCHMARK(BM_FilePrintLargeDrawingToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
