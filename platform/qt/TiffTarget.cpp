/*
 * Paints a page onto a grey image in memory, then stores it as a TIFF with a small job record
 * beside it. StartPage reserves a free pair of file names, sizes the image and hands out a
 * painter; the caller draws, and EndDocument closes the painter, reduces the page to black and
 * white if asked, and writes both files. The handed-out painter draws through m_painter onto
 * m_image, so it must not be used once EndDocument or another StartPage has run.
 */
#include "platform/qt/TiffTarget.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QString>

#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/HpglTarget.h"
#include "platform/Paths.h"
#include "platform/qt/QtPainter.h"

namespace {

// Pages larger than an A0 sheet at 300 dpi are refused, not allocated.
constexpr double kMaxPixels = 1.5e8;
constexpr double kMmPerInch = 25.4;

}  // namespace

QImage ThresholdToMono(const QImage& grey) {
    if (grey.format() != QImage::Format_Grayscale8)
        return grey.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    QImage mono(grey.size(), QImage::Format_Mono);
    if (mono.isNull()) return mono;
    // Index 0 is white and 1 is black, so a set bit is ink and a zeroed row is blank paper.
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.setDotsPerMeterX(grey.dotsPerMeterX());
    mono.setDotsPerMeterY(grey.dotsPerMeterY());
    const int width = grey.width();
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = grey.constScanLine(y);
        uchar* out = mono.scanLine(y);
        // A new QImage holds undefined bytes; the whole row is cleared, padding included, because
        // the loop below only sets bits.
        std::memset(out, 0, static_cast<size_t>(mono.bytesPerLine()));
        for (int x = 0; x < width; ++x)
            if (in[x] < 128) out[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
    }
    return mono;
}

TiffPrintTarget::TiffPrintTarget() = default;
TiffPrintTarget::~TiffPrintTarget() = default;

std::unique_ptr<Painter> TiffPrintTarget::StartPage(const std::string& documentName,
                                                    const PrintPaper& paper) {
    // The old painter goes before m_image is replaced, since a QPainter must not outlive the image
    // it paints on.
    m_painter.reset();
    m_grp.clear();
    m_tif.clear();
    m_failure = {};
    const std::filesystem::path folder = ThePaths().MapWindowsPath(kTiffDriverFolder);
    if (folder.empty()) return nullptr;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A number counts as free only when neither file exists: a lone AAA1.TIF moves the job on to
    // AAA2. With every number taken, m_grp stays empty and the page is refused below.
    for (int n = 1; n < 100000 && m_grp.empty(); ++n) {
        const std::string stem = "AAA" + std::to_string(n);
        if (FindFile(folder, stem + ".GRP") || FindFile(folder, stem + ".TIF")) continue;
        m_grp = folder / (stem + ".GRP");
        m_tif = folder / (stem + ".TIF");
    }
    // A4 at 300 dpi: 210 / 25.4 * 300 = 2480.3 gives 2480 pixels across, and 297 mm gives 3508
    // down.
    const double width = std::round(paper.WidthMm() / kMmPerInch * m_dpi);
    const double height = std::round(paper.HeightMm() / kMmPerInch * m_dpi);
    // Tested as doubles, before the casts to int could overflow; the negated form refuses NaN as
    // well.
    if (m_grp.empty() || !(width >= 1 && height >= 1) || width * height > kMaxPixels)
        return nullptr;
    m_image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_Grayscale8);
    if (m_image.isNull()) return nullptr;
    // White paper, set in one pass: Qt's fill hands a page this size to its
    // thread pool, which waits behind everything else on a busy machine.
    std::memset(m_image.bits(), 0xFF, static_cast<size_t>(m_image.sizeInBytes()));
    const int dotsPerMetre = static_cast<int>(std::lround(m_dpi / kMmPerInch * 1000.0));
    m_image.setDotsPerMeterX(dotsPerMetre);
    m_image.setDotsPerMeterY(dotsPerMetre);
    m_document = documentName;
    m_painter = std::make_unique<QPainter>(&m_image);
    return std::make_unique<QtPainter>(*m_painter, m_dpi);
}

bool TiffPrintTarget::EndDocument() {
    // Without a started page nothing is written, and m_failure stays as it was.
    if (!m_painter) return false;
    m_painter->end();
    m_painter.reset();
    QImage out = m_monochrome ? ThresholdToMono(m_image) : m_image;
    // Drops this reference to the grey page, so after a monochrome conversion its memory is free
    // before encoding.
    m_image = QImage();
    QByteArray tiff;
    {
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "tiff");
        writer.setCompression(1);
        if (!writer.write(out)) {
            m_failure = {PathText(m_tif), "the image could not be made"};
            return false;
        }
    }
    // The image first: the driver's job record (the document it came from)
    // announces a finished image, so it is never left without one.
    if (!WriteWholeFile(m_tif, std::string_view(tiff.constData(), static_cast<size_t>(tiff.size())),
                        m_failure))
        return false;
    if (!WriteWholeFile(m_grp, m_document + "\r\n", m_failure)) {
        RemoveFile(m_tif);  // a name that was free: no one else's image
        return false;
    }
    return true;
}

void InstallBuiltInPrinters(PrinterLayer& printers) {
    printers.Add(std::make_unique<TiffPrintTarget>());
    printers.Add(std::make_unique<HpglPlotterTarget>());
}
