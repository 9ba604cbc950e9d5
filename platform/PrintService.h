#pragma once
// Printing and the colour dialog: services the core calls, with Qt forms in
// platform/qt and recording fakes for tests. Without an installed service
// every dialog answers Cancel and nothing is printed.

#include <string>
#include <vector>

#include "platform/Grid.h"

// One printed page of a grid: its headings and cell texts.
struct GridPrintPage {
    std::string m_title;                      // the line heading the page; empty: none
    std::vector<std::string> m_topHeadings;   // empty without the top heading
    std::vector<std::string> m_sideHeadings;  // empty without the side heading
    std::vector<std::vector<std::string>> m_rows;
    int m_firstRow = 0;
};

enum PrintChoice : int { kPrintCancel = 0, kPrintAll = 1, kPrintSelection = 2 };

class PrintService {
public:
    virtual ~PrintService() = default;
    // The print dialog: All or Selection, no page range; Cancel ends.
    virtual int AskPrintRange() = 0;
    // How many pages the printer needs for `rows` rows.
    virtual int PageCount(int rows) = 0;
    // One print job holding the pages, one page each; false when nothing
    // was printed (cancelled or failed).
    virtual bool PrintPages(const std::vector<GridPrintPage>& pages) = 0;
    // Shows the pages as PrintPages would print them, until the user closes
    // the preview.
    virtual void PreviewPages(const std::vector<GridPrintPage>& pages) = 0;
    void Preview(const GridPrintPage& page) { PreviewPages({page}); }
};

class ColourDialogService {
public:
    virtual ~ColourDialogService() = default;
    // Starts on `colour`; true with the choice on OK, false on Cancel.
    virtual bool ChooseColour(GridColour& colour) = 0;
};

PrintService& ThePrintService();
void SetPrintService(PrintService* service);
ColourDialogService& TheColourDialog();
void SetColourDialogService(ColourDialogService* service);

// Recording fakes.
class FakePrintService : public PrintService {
public:
    int m_choice = kPrintAll;
    int m_rowsPerPage = 41;
    int m_pageCountOverride = -1;  // >= 0: answered whatever the rows
    int m_askCount = 0;
    std::vector<std::vector<GridPrintPage>> m_jobs;
    std::vector<GridPrintPage> m_previews;  // the pages of every preview
    int m_previewCount = 0;

    int AskPrintRange() override {
        ++m_askCount;
        return m_choice;
    }
    int PageCount(int rows) override;
    bool m_printOk = true;
    bool PrintPages(const std::vector<GridPrintPage>& pages) override {
        m_jobs.push_back(pages);
        return m_printOk;
    }
    void PreviewPages(const std::vector<GridPrintPage>& pages) override {
        ++m_previewCount;
        m_previews.insert(m_previews.end(), pages.begin(), pages.end());
    }
};

class FakeColourDialog : public ColourDialogService {
public:
    bool m_ok = true;
    GridColour m_answer = 0;
    std::vector<GridColour> m_startColours;

    bool ChooseColour(GridColour& colour) override {
        m_startColours.push_back(colour);
        if (!m_ok) return false;
        colour = m_answer;
        return true;
    }
};
