#pragma once
// The printers done with Qt: a PDF file the user names (the program's
// default printer) and each printer Qt knows of on the machine. Both print
// as a raster printer does (width-coded pens, plotter text).

#include <QByteArray>
#include <QPainter>
#include <QString>

#include <memory>

#include "platform/Printers.h"

class QBuffer;
class QPdfWriter;
class QPrinter;

inline constexpr char kPdfPrinterName[] = "PDF File";

class PdfPrintTarget : public PrintTarget {
public:
    PdfPrintTarget();
    ~PdfPrintTarget() override;

    std::string Name() const override { return kPdfPrinterName; }
    int32_t PlotterMode() const override { return 2; }
    // One page of the paper, titled with the document name; null when the
    // file cannot be written (FileFailure then names it and why). The document is made in memory and replaces
    // the file whole at EndDocument, so a disk that fills keeps the old one.
    std::unique_ptr<Painter> StartPage(const std::string& documentName,
                                       const PrintPaper& paper) override;
    bool EndDocument() override;
    bool TakesFileName() const override { return true; }
    bool HasPaperMargins() const override { return false; }
    // A path of the program's (Windows-1252 text).
    void SetFileName(const std::string& path) override { m_fileName = path; }
    const std::string& GetFileName() const { return m_fileName; }
    PrintFileFailure FileFailure() const override { return m_failure; }

    // Device pixels per inch of the page.
    static constexpr int kDotsPerInch = 600;

private:
    std::string m_fileName;
    QByteArray m_bytes;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    PrintFileFailure m_failure;
    std::unique_ptr<QPainter> m_painter;
};

class QtPrinterTarget : public PrintTarget {
public:
    explicit QtPrinterTarget(const QString& printerName);
    ~QtPrinterTarget() override;

    std::string Name() const override;
    int32_t PlotterMode() const override { return 2; }
    std::unique_ptr<Painter> StartPage(const std::string& documentName,
                                       const PrintPaper& paper) override;
    bool EndDocument() override;

private:
    QString m_printerName;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
};

// The program's printers: the built-in TIFF printer and HP-GL plotter, the
// PDF file, which becomes the default, and Qt's printers.
void InstallProgramPrinters(PrinterLayer& printers);
