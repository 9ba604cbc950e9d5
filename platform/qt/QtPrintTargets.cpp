/*
 * Opens a one-sheet document for a print job and finishes it, either as PDF bytes gathered in
 * memory and then written to a file, or as a job on a Qt printer. StartPage builds the device and
 * a QPainter that the target keeps, and the QtPainter it returns draws through that one, so it
 * must not be used after EndDocument or another StartPage. EndDocument ends the painter before
 * freeing its device and tells whether the job succeeded. InstallProgramPrinters registers these
 * targets beside the built-in ones.
 */
#include "platform/qt/QtPrintTargets.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <filesystem>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/QtText.h"
#include "platform/qt/TiffTarget.h"

namespace {

// The paper as Qt lays it out: no margins, the whole sheet is printable.
QPageLayout LayoutOf(const PrintPaper& paper) {
    // The size is given upright, short side first, and the orientation turns it: 210 x 297 mm in
    // Landscape is 297 mm wide. ExactMatch keeps Qt from snapping to a nearby standard size.
    const QPageSize size(QSizeF(paper.shortMm, paper.longMm), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return QPageLayout(size,
                       paper.orientation == PaperOrientation::Landscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

PdfPrintTarget::PdfPrintTarget() = default;
PdfPrintTarget::~PdfPrintTarget() = default;

std::unique_ptr<Painter> PdfPrintTarget::StartPage(const std::string& documentName,
                                                   const PrintPaper& paper) {
    // Drops a document left open by an earlier StartPage, each user before what it uses: the
    // painter draws on the writer, which writes to the buffer, which fills m_bytes.
    m_painter.reset();
    m_writer.reset();
    m_buffer.reset();
    m_bytes.clear();
    m_failure = {};
    // The negated comparisons also refuse a NaN size.
    if (m_fileName.empty() || !(paper.shortMm >= 1.0) || !(paper.longMm >= 1.0)) return nullptr;
    // A file we may not replace, or a folder that cannot take it, gets no
    // page, and the failure names it with the writer's reason; the file
    // itself is written whole at EndDocument.
    {
        AtomicFileWriter probe;  // discarded: the old file stays untouched
        if (!probe.Open(FsPath(m_fileName))) {
            m_failure = {m_fileName, probe.Reason()};
            return nullptr;
        }
    }
    m_buffer = std::make_unique<QBuffer>(&m_bytes);
    m_buffer->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
    m_writer->setTitle(ToQString(documentName));
    m_writer->setResolution(kDotsPerInch);
    if (!m_writer->setPageLayout(LayoutOf(paper))) {
        m_writer.reset();
        return nullptr;
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get())) {
        m_painter.reset();
        m_writer.reset();
        return nullptr;
    }
    return std::make_unique<QtPainter>(*m_painter, kDotsPerInch);
}

bool PdfPrintTarget::EndDocument() {
    if (!m_painter) return false;
    const bool ended = m_painter->end();
    m_painter.reset();
    m_writer.reset();  // the document is whole in the buffer now
    m_buffer.reset();
    const std::string_view bytes(m_bytes.constData(), static_cast<size_t>(m_bytes.size()));
    // The file is touched only when the painter ended well and left some bytes.
    const bool written = ended && !bytes.empty() && WriteWholeFile(FsPath(m_fileName), bytes, m_failure);
    // The view above points into m_bytes, so this must follow the write.
    m_bytes.clear();
    return written;
}

QtPrinterTarget::QtPrinterTarget(const QString& printerName) : m_printerName(printerName) {}
QtPrinterTarget::~QtPrinterTarget() = default;

std::string QtPrinterTarget::Name() const { return FromQString(m_printerName); }

std::unique_ptr<Painter> QtPrinterTarget::StartPage(const std::string& documentName,
                                                    const PrintPaper& paper) {
    m_painter.reset();
    m_printer.reset();
    // Looked up by name for each document, so a printer removed since the list was made yields
    // null here.
    const QPrinterInfo info = QPrinterInfo::printerInfo(m_printerName);
    if (info.isNull()) return nullptr;
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    m_printer->setDocName(ToQString(documentName));
    // Puts the origin at the paper's corner instead of the printable area's.
    m_printer->setFullPage(true);
    m_printer->setCopyCount(1);
    m_printer->setPageLayout(LayoutOf(paper));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer.get())) {
        m_painter.reset();
        m_printer.reset();
        return nullptr;
    }
    // The resolution is the printer's own, unlike the PDF's fixed one.
    return std::make_unique<QtPainter>(*m_painter, m_printer->resolution());
}

bool QtPrinterTarget::EndDocument() {
    if (!m_painter) return false;
    const bool ended = m_painter->end();
    m_painter.reset();
    m_printer.reset();
    return ended;
}

void InstallProgramPrinters(PrinterLayer& printers) {
    InstallBuiltInPrinters(printers);
    printers.Add(std::make_unique<PdfPrintTarget>());
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        printers.Add(std::make_unique<QtPrinterTarget>(name));
    printers.SetDefaultPrinter(kPdfPrinterName, printers.GetPaper());
}
