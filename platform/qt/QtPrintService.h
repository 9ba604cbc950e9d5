#pragma once
// The print dialog, print jobs, preview and colour dialog done with Qt.
// Printing writes one PDF document, one page per slice: Linux has no
// printer driver that the program could count on.

#include <QFont>
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/PrintService.h"

class QDialog;
class QPainter;

class QtPrintService : public PrintService {
public:
    explicit QtPrintService(QWidget* parent = nullptr) : m_parent(parent) {}
    int AskPrintRange() override;
    int PageCount(int rows) override;
    bool PrintPages(const std::vector<GridPrintPage>& pages) override;
    // The folder the PDF file dialog starts in, asked each time; unset or
    // empty: the dialog's own choice.
    void SetStartFolder(std::function<std::string()> folder) { m_startFolder = std::move(folder); }
    void PreviewPages(const std::vector<GridPrintPage>& pages) override;

    // The preview window of the pages (which must outlive it), not yet
    // shown; the caller owns it.
    static QDialog* MakePreview(const std::vector<GridPrintPage>& pages, QWidget* parent);
    // A preview page: A4 at 72 pixels to the inch.
    static constexpr QSize kPreviewPageSize{595, 842};

    // Where the texts of a page of `size` pixels go: rows of `line`
    // pixels, text of `pixelSize`, the title's line first when there is
    // one, then each column from `left` as wide as its widest text (heading
    // included). Columns too wide for the page at the row's font take a
    // smaller one: no text is cut.
    struct PageLayout {
        int line = 1;
        int pixelSize = 1;
        int margin = 0;
        int side = 0;  // the side headings' width
        std::vector<int> left;
        std::vector<int> width;
    };
    static PageLayout LayoutPage(const GridPrintPage& page, QSize size);
    static QFont PrintFont(int pixelSize);

    // A page as the printer gets it, on a painter of `size` pixels.
    static void PaintPage(QPainter& painter, const GridPrintPage& page, QSize size);
    static QImage RenderPage(const GridPrintPage& page, QSize size);
    // The document the job would write, without asking for a file.
    static QByteArray PdfOf(const std::vector<GridPrintPage>& pages);

private:
    QWidget* m_parent;
    std::function<std::string()> m_startFolder;
};

class QtColourDialog : public ColourDialogService {
public:
    explicit QtColourDialog(QWidget* parent = nullptr) : m_parent(parent) {}
    bool ChooseColour(GridColour& colour) override;

private:
    QWidget* m_parent;
};
