/*
 * Binds a grid to the entry object that edits it and hands the window's commands to that object. A
 * table keyed by mode letter holds the factories, and the constructor looks up the one for its
 * mode. A null grid or an unregistered mode leaves m_entry empty, and the handlers then do
 * nothing. Popup choices come back through RunCommand, the same path as the window's own commands.
 */
#include "entry/DataEntryView.h"

#include <map>

#include "entry/FBEntry.h"
#include "entry/LineEntry.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Services.h"

namespace {

constexpr int kNormalCursor = 0;

// The table is a local static, built on first use, so another source file can register its modes
// during static initialization whatever order the files are initialized in.
std::map<char, EntryGridFactory>& Factories() {
    static std::map<char, EntryGridFactory> factories{
        // "Show Marker Type" chooses the field-book grid or the line grid.
        {kEntryModeFieldBook,
         [](GridEngine& grid) -> std::unique_ptr<CGridEntry> {
             // The setting is read when a grid is built; changing it later does not switch a view
             // already open.
             if (theWorkspace().GetShowMarker() != 0) return CFBEntry::Create(grid, kFBModeEdit);
             return CLineEntry::Create(grid);
         }},
        {kEntryModeViewAll,
         [](GridEngine& grid) -> std::unique_ptr<CGridEntry> {
             return CFBEntry::Create(grid, kFBModeView);
         }},
    };
    return factories;
}

}  // namespace

void RegisterEntryGridMode(char mode, EntryGridFactory factory) {
    // A second registration for the same letter replaces the first, the built-in modes included.
    Factories()[mode] = std::move(factory);
}

void UnregisterEntryGridMode(char mode) { Factories().erase(mode); }

bool EntryGridModeBuilt(char mode) { return Factories().count(mode) != 0; }

bool IsMarkItemId(int id) {
    // Each range is a pair of first and last id, both inclusive.
    for (const int* range : {kMarkIdsDefault, kMarkIds21, kMarkIds22})
        if (id >= range[0] && id <= range[1]) return true;
    return false;
}

DataEntryView::DataEntryView(GridEngine* grid, char mode) {
    const auto it = Factories().find(mode);
    if (!grid || it == Factories().end()) return;
    Frame().SetCursorByCode(kCursorWait);
    m_entry = it->second(*grid);
    // The grid's popups are owned by the window: a chosen item comes back
    // as the window's command.
    m_entry->m_popupChosen = [this](int id) { RunCommand(id); };
    Frame().SetCursorByCode(kNormalCursor);
}

DataEntryView::~DataEntryView() = default;

std::vector<int> DataEntryView::CommandIds() {
    std::vector<int> ids{kCmdEntryCopy,       kCmdEntryPaste,         kCmdEntryFind,
                         kCmdEntryUpdate,     kCmdEntryDelete,        kCmdEntryRefresh,
                         kCmdEntryChangeFieldBookNo, kCmdEntryPrint,  kCmdEntryPageColour,
                         kCmdEntryTextColour, kCmdEntryHeadingColour, kCmdEntryRouteDefinition};
    for (const int* range : {kMarkIdsDefault, kMarkIds21, kMarkIds22})
        for (int id = range[0]; id <= range[1]; ++id) ids.push_back(id);
    return ids;
}

bool DataEntryView::IsCommandEnabled(int id) const {
    // Find is the window's: it opens Line Attributes.
    return id != kCmdEntryFind;
}

void DataEntryView::RunCommand(int id) {
    // Mark ids span ranges, so they are tested before the switches on single ids.
    if (IsMarkItemId(id)) {
        OnMarkItem(id);
        return;
    }
    // These two handlers check m_entry themselves; the commands after them share the one check
    // below.
    switch (id) {
        case kCmdEntryUpdate: OnUpdate(); return;
        case kCmdEntryRefresh: OnRefresh(); return;
        default: break;
    }
    if (!m_entry) return;
    switch (id) {
        case kCmdEntryDelete: m_entry->DeleteAsked(); break;
        case kCmdEntryChangeFieldBookNo: m_entry->ChangeFieldBookNumber(); break;
        case kCmdEntryPrint: m_entry->PrintLines(); break;
        case kCmdEntryPageColour: m_entry->SetColumnColour(); break;
        case kCmdEntryTextColour: m_entry->SetTextColour(); break;
        case kCmdEntryHeadingColour: m_entry->SetHeadingColour(); break;
        default: break;  // Route Definition does nothing here
    }
}

void DataEntryView::OnUpdate() {
    // A row refused keeps the cursor on its cell: no Refresh takes it.
    if (m_entry && !m_entry->UpdateLines()) return;
    OnRefresh();
}

void DataEntryView::OnRefresh() {
    if (!m_entry) return;
    // The rows are written again: what is pending is settled first.
    if (!m_entry->SettleRows(CGridEntry::kSettleAsk)) return;
    theOutputDevice().SetStatusText("Refreshing ...");
    m_entry->Refresh();
    theOutputDevice().SetStatusText("Done !");
}

void DataEntryView::OnActivated() {
    if (m_entry) m_entry->ReloadRows();
}

bool DataEntryView::QueryClose() { return !m_entry || m_entry->QueryClose(); }

bool DataEntryView::HasPendingRows() {
    if (!m_entry || !m_entry->TakesTyping()) return false;
    // What is typed in the open cell belongs to its row.
    m_entry->Grid().UserEditorLost();
    // Rows count from 0 here, so 0 is a pending row and only a negative answer means none.
    return m_entry->FirstUnstoredRow() >= 0;
}

std::vector<int> DataEntryView::UnstoredRows() const {
    std::vector<int> rows;
    if (!m_entry) return rows;
    // The entry counts rows from 0 and the caller gets them from 1: rows 0 and 4 become 1 and 5.
    for (int row : m_entry->UnstoredRows()) rows.push_back(row + 1);
    return rows;
}

// Delivers the choice as a cell change. The id is stored first, because OnCellChange carries only
// cells; then a step one column right is reported, for example column 2 to 3 with row 5 as both
// old and new row.
void DataEntryView::OnMarkItem(int id) {
    if (!m_entry) return;
    m_entry->m_chosenPopupItem = id;
    const int col = m_entry->GetLastColumn();
    const int row = m_entry->GetCurrentRow();
    m_entry->OnCellChange(col, col + 1, row, row);
}

void DataEntryView::SetRowAsker(std::function<bool(int& fromRow, int& toRow)> ask) {
    if (m_entry) m_entry->m_askRows = std::move(ask);
}
