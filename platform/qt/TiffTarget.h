#pragma once
// The built-in TIFF printer: the page is painted onto an image at the
// target's resolution and written, as the driver of that name does, as
// AAA<n>.GRP and AAA<n>.TIF into its temporary folder (n the first number
// free there). Monochrome by default, as plans are submitted.

#include <QImage>
#include <QPainter>

#include <filesystem>
#include <memory>

#include "platform/Printers.h"

// The grey page as one bit a pixel, black where the grey is under half: what
// Qt's threshold conversion gives, in one pass without its 32-bit copy of
// the page. Other formats go through Qt's.
QImage ThresholdToMono(const QImage& grey);

class TiffPrintTarget : public PrintTarget {
public:
    TiffPrintTarget();
    ~TiffPrintTarget() override;

    std::string Name() const override { return kTiffPrinterName; }
    int32_t PlotterMode() const override { return 2; }
    std::unique_ptr<Painter> StartPage(const std::string& documentName,
                                       const PrintPaper& paper) override;
    bool EndDocument() override;
    // An image of the whole page.
    bool HasPaperMargins() const override { return false; }

    void SetDotsPerInch(int dpi) { m_dpi = dpi; }
    int GetDotsPerInch() const { return m_dpi; }
    void SetMonochrome(bool mono) { m_monochrome = mono; }
    // The image of the last document written.
    const std::filesystem::path& GetImagePath() const { return m_tif; }
    PrintFileFailure FileFailure() const override { return m_failure; }

private:
    int m_dpi = 300;
    bool m_monochrome = true;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::filesystem::path m_grp;
    std::filesystem::path m_tif;
    std::string m_document;
    PrintFileFailure m_failure;
};

// Adds the program's own printers: the TIFF printer, which becomes the
// default, and the HP-GL plotter.
void InstallBuiltInPrinters(PrinterLayer& printers);
