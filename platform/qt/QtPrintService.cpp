/*
 * Turns grids of text into pages for print, PDF or a preview on screen, and asks the user for the
 * print range and for colours. LayoutPage works out the line height, font size and column
 * positions for a given page size, and PaintPage draws by them. PDF, image and preview all go
 * through PaintPage, so they differ only in the size and the painter they hand it. The preview
 * holds the caller's pages by reference, so these must outlive it.
 */
#include "platform/qt/QtPrintService.h"

#include <QBuffer>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "platform/FileSystem.h"
#include "platform/qt/QtText.h"

namespace {

// Rows of one printed slice.
constexpr int kRowsPerPage = 41;

}  // namespace

// Escape or closing the window counts as Cancel. The two radio buttons exclude each other because
// they share a parent, and the choice is read while the dialog still exists.
int QtPrintService::AskPrintRange() {
    QDialog dialog(m_parent);
    dialog.setWindowTitle("Print");
    auto* layout = new QVBoxLayout(&dialog);
    auto* all = new QRadioButton("All", &dialog);
    auto* selection = new QRadioButton("Selection", &dialog);
    all->setChecked(true);
    layout->addWidget(all);
    layout->addWidget(selection);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return kPrintCancel;
    return selection->isChecked() ? kPrintSelection : kPrintAll;
}

// Rounds up: 41 rows give 1 page, 42 give 2, and zero or negative rows give 0.
int QtPrintService::PageCount(int rows) { return rows > 0 ? (rows + kRowsPerPage - 1) / kRowsPerPage : 0; }

QFont QtPrintService::PrintFont(int pixelSize) {
    QFont font("Liberation Mono");
    // The hint lets Qt pick another fixed-width font where the named family isn't installed.
    font.setStyleHint(QFont::Monospace);
    // Qt takes only pixel sizes above zero, so tiny pages are held at 1.
    font.setPixelSize(std::max(1, pixelSize));
    return font;
}

// The painter must use the same `size` as the layout, since all results are in its pixels.
QtPrintService::PageLayout QtPrintService::LayoutPage(const GridPrintPage& page, QSize size) {
    PageLayout layout;
    // Room for the title, the heading and 41 rows.
    layout.line = std::max(1, size.height() / (kRowsPerPage + 4));
    // The 4 lines beyond the rows are the title, the heading and a margin at top and bottom. A
    // height of 900 gives lines of 20.
    layout.margin = layout.line;
    // The first row sets the number of columns; headings count only when there are no rows. Cells
    // beyond that number are neither measured nor drawn.
    const size_t cols = page.m_rows.empty() ? page.m_topHeadings.size() : page.m_rows.front().size();
    const int available = std::max(1, size.width() - 2 * layout.margin);
    // The widths at a pixel size; answers their sum.
    const auto measure = [&](int pixelSize) {
        const QFontMetrics metrics(PrintFont(pixelSize));
        const int gap = metrics.horizontalAdvance(QLatin1Char(' '));
        layout.width.assign(cols, 0);
        const auto widen = [&](size_t col, const std::string& text) {
            if (col < cols) layout.width[col] = std::max(layout.width[col], metrics.horizontalAdvance(ToQString(text)) + gap);
        };
        for (size_t c = 0; c < page.m_topHeadings.size(); ++c) widen(c, page.m_topHeadings[c]);
        for (const std::vector<std::string>& row : page.m_rows)
            for (size_t c = 0; c < row.size(); ++c) widen(c, row[c]);
        layout.side = 0;
        if (!page.m_sideHeadings.empty()) {
            // The side column is at least five digits wide, so short row labels don't make it
            // narrower from page to page.
            layout.side = metrics.horizontalAdvance(QStringLiteral("00000"));
            for (const std::string& text : page.m_sideHeadings)
                layout.side = std::max(layout.side, metrics.horizontalAdvance(ToQString(text)));
            layout.side += gap;
        }
        int total = layout.side;
        for (int w : layout.width) total += w;
        return total;
    };
    layout.pixelSize = std::max(1, layout.line * 7 / 10);
    int total = measure(layout.pixelSize);
    if (total > available) {
        // Text widths grow about with the pixel size: start near the size
        // that fits, then step down until it does.
        layout.pixelSize = std::max(1, static_cast<int>(static_cast<long long>(layout.pixelSize) * available / total));
        total = measure(layout.pixelSize);
        while (total > available && layout.pixelSize > 1) total = measure(--layout.pixelSize);
    }
    layout.left.assign(cols, 0);
    int x = layout.margin + layout.side;
    for (size_t c = 0; c < cols; ++c) {
        layout.left[c] = x;
        x += layout.width[c];
    }
    return layout;
}

void QtPrintService::PaintPage(QPainter& painter, const GridPrintPage& page, QSize size) {
    const PageLayout layout = LayoutPage(page, size);
    painter.setFont(PrintFont(layout.pixelSize));
    painter.setPen(Qt::black);
    const int line = layout.line;
    int y = layout.margin;
    if (!page.m_title.empty()) {
        // The title keeps the size given by the line height, even when the cells were shrunk to
        // fit the columns.
        QFont title = PrintFont(std::max(1, line * 7 / 10));
        title.setBold(true);
        painter.setFont(title);
        painter.drawText(QRect(layout.margin, y, size.width() - 2 * layout.margin, line),
                         Qt::AlignLeft | Qt::AlignVCenter, ToQString(page.m_title));
        // Back to the cell font, or the headings and rows would come out in the title's bold and
        // overrun their measured widths.
        painter.setFont(PrintFont(layout.pixelSize));
        y += line;
    }
    // `y` is captured by reference, so the rectangle follows the line being drawn.
    const auto cell = [&](size_t c) { return QRect(layout.left[c], y, layout.width[c], line); };
    if (!page.m_topHeadings.empty()) {
        for (size_t c = 0; c < page.m_topHeadings.size() && c < layout.left.size(); ++c)
            painter.drawText(cell(c), Qt::AlignLeft | Qt::AlignVCenter, ToQString(page.m_topHeadings[c]));
        y += line;
        painter.drawLine(layout.margin, y, size.width() - layout.margin, y);
    }
    for (size_t r = 0; r < page.m_rows.size(); ++r) {
        if (r < page.m_sideHeadings.size())
            painter.drawText(QRect(layout.margin, y, layout.side, line), Qt::AlignLeft | Qt::AlignVCenter,
                             ToQString(page.m_sideHeadings[r]));
        for (size_t c = 0; c < page.m_rows[r].size() && c < layout.left.size(); ++c)
            painter.drawText(cell(c), Qt::AlignLeft | Qt::AlignVCenter, ToQString(page.m_rows[r][c]));
        y += line;
    }
}

QImage QtPrintService::RenderPage(const GridPrintPage& page, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels and PaintPage draws no background.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, page, size);
    return image;
}

QByteArray QtPrintService::PdfOf(const std::vector<GridPrintPage>& pages) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(150);
        QPainter painter(&writer);
        // Read after page size and resolution are set, as both decide the width and height in
        // pixels.
        const QSize size(writer.width(), writer.height());
        for (size_t i = 0; i < pages.size(); ++i) {
            // The writer opens with its first page in place, so only later ones need a new page.
            if (i > 0) writer.newPage();
            PaintPage(painter, pages[i], size);
        }
    }
    return bytes;
}

// False when there are no pages, the user cancels or the file can't be written.
bool QtPrintService::PrintPages(const std::vector<GridPrintPage>& pages) {
    if (pages.empty()) return false;
    const std::string folder = m_startFolder ? m_startFolder() : std::string();
    const QString path = QFileDialog::getSaveFileName(
        m_parent, "Print", QFile::decodeName(QByteArray::fromStdString(folder)), "PDF (*.pdf)");
    if (path.isEmpty()) return false;
    const QByteArray bytes = PdfOf(pages);
    // A name typed without an extension is the PDF's name: it gets ".pdf".
    const QString file = QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".pdf") : path;
    return ReplaceFileContents(file.toStdString(), std::string_view(bytes.constData(), bytes.size()));
}

namespace {

// The pages one below the other, each painted as the printer gets it. Only
// the pages in view are painted, so a long log previews at once.
class PreviewPagesWidget : public QWidget {
public:
    PreviewPagesWidget(const std::vector<GridPrintPage>& pages, QWidget* parent)
        : QWidget(parent), m_pages(pages) {
        const int count = static_cast<int>(m_pages.size());
        setFixedSize(QtPrintService::kPreviewPageSize.width() + 2 * kGap,
                     count * (QtPrintService::kPreviewPageSize.height() + kGap) + kGap);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter painter(this);
        painter.fillRect(e->rect(), Qt::gray);
        const QSize size = QtPrintService::kPreviewPageSize;
        const int pitch = size.height() + kGap;
        // A page and the gap above it make one pitch. With pages 800 high the pitch is 812, so an
        // area starting at 1700 gives (1700 - 12) / 812 = 2, and page 2 starts at 1636.
        const int first = std::max(0, (e->rect().top() - kGap) / pitch);
        const int last = std::min(static_cast<int>(m_pages.size()) - 1, e->rect().bottom() / pitch);
        for (int i = first; i <= last; ++i) {
            const QRect page(QPoint(kGap, kGap + i * pitch), size);
            painter.fillRect(page, Qt::white);
            // PaintPage draws from (0, 0), so the origin moves to the page's corner; restore
            // undoes shift and clip before the next page.
            painter.save();
            painter.translate(page.topLeft());
            painter.setClipRect(QRect(QPoint(0, 0), size));
            QtPrintService::PaintPage(painter, m_pages[static_cast<size_t>(i)], size);
            painter.restore();
        }
    }

private:
    static constexpr int kGap = 12;
    const std::vector<GridPrintPage>& m_pages;
};

}  // namespace

// The caller owns the dialog, which owns the widgets in it. `pages` is not copied and must stay
// unchanged in place while the dialog lives.
QDialog* QtPrintService::MakePreview(const std::vector<GridPrintPage>& pages, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle("Print Preview");
    auto* layout = new QVBoxLayout(dialog);
    auto* area = new QScrollArea(dialog);
    area->setObjectName("previewPages");
    area->setBackgroundRole(QPalette::Dark);
    area->setWidget(new PreviewPagesWidget(pages, area));
    layout->addWidget(area);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->resize(kPreviewPageSize.width() + 70, 760);
    return dialog;
}

void QtPrintService::PreviewPages(const std::vector<GridPrintPage>& pages) {
    if (pages.empty()) return;
    std::unique_ptr<QDialog> dialog(MakePreview(pages, m_parent));
    // Blocks until the dialog closes, so the caller's `pages` outlive the preview.
    dialog->exec();
}

bool QtColourDialog::ChooseColour(GridColour& colour) {
    // Red is in the lowest byte: 0xFF8040 is red 0x40, green 0x80, blue 0xFF.
    const QColor start(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, m_parent);
    // Cancelling gives an invalid colour, and `colour` then keeps its value.
    if (!chosen.isValid()) return false;
    colour = GridRgb(chosen.red(), chosen.green(), chosen.blue());
    return true;
}
