/*
 * Hands out the current print and colour dialog services, falling back to ones that print and
 * choose nothing while none is set.
 */
#include "platform/PrintService.h"

namespace {

class NoPrintService : public PrintService {
public:
    int AskPrintRange() override { return kPrintCancel; }
    // Rounds up at 41 rows a page: 41 rows give 1, 42 give 2.
    int PageCount(int rows) override { return rows > 0 ? (rows + 40) / 41 : 0; }
    bool PrintPages(const std::vector<GridPrintPage>&) override { return false; }
    void PreviewPages(const std::vector<GridPrintPage>&) override {}
};

class NoColourDialog : public ColourDialogService {
public:
    bool ChooseColour(GridColour&) override { return false; }
};

NoPrintService g_noPrint;
NoColourDialog g_noColour;
PrintService* g_print = nullptr;
ColourDialogService* g_colour = nullptr;

}  // namespace

PrintService& ThePrintService() { return g_print ? *g_print : g_noPrint; }
// The pointer is not owned, so the service must outlive its use; null brings the fallback back.
void SetPrintService(PrintService* service) { g_print = service; }
ColourDialogService& TheColourDialog() { return g_colour ? *g_colour : g_noColour; }
void SetColourDialogService(ColourDialogService* service) { g_colour = service; }

int FakePrintService::PageCount(int rows) {
    // A negative override means none; 0 already counts as a page count.
    if (m_pageCountOverride >= 0) return m_pageCountOverride;
    if (rows <= 0 || m_rowsPerPage <= 0) return 0;
    return (rows + m_rowsPerPage - 1) / m_rowsPerPage;
}
