#pragma once
// What the data-entry window does without a widget: the grid its
// field-book mode builds, and the window's commands handed to that grid. A
// mode that builds no grid opens an empty window whose commands do
// nothing. The Qt view (entry/ui/FBView.h) holds one over its grid widget.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "entry/GridEntry.h"

// Commands of the data-entry window's view.
enum DataEntryViewCommand : int {
    kCmdEntryCopy = 7034,
    kCmdEntryPaste = 7035,
    kCmdEntryFind = 7036,
    kCmdEntryFindAlt = 1705,  // Find reached without its menu item
    kCmdEntryPrint = 7041,
    kCmdEntryHeadingColour = 7022,
    kCmdEntryPageColour = 7023,
    kCmdEntryTextColour = 7024,
    kCmdEntryDelete = 7063,
    kCmdEntryUpdate = 8111,
    kCmdEntryRefresh = 8112,
    kCmdEntryChangeFieldBookNo = 7170,
    // A main-frame command the view takes over and ignores.
    kCmdEntryRouteDefinition = 7253,
};

// The mark-type popup ids, by region set.
constexpr int kMarkIdsDefault[2] = {1020, 1055};
constexpr int kMarkIds21[2] = {2001, 2019};
constexpr int kMarkIds22[2] = {3001, 3014};

// Field-book modes of the data-entry commands.
enum DataEntryMode : char {
    kEntryModeFieldBook = 0,
    kEntryModeViewAll = 1,
    kEntryModeAllStations = 3,
    kEntryModeLotStations = 4,
    kEntryModePoLines = 5,
    kEntryModeAkLines = 6,
    kEntryModeCompLines = 7,
};

// Builds and lays out the grid of one mode on an engine.
using EntryGridFactory = std::function<std::unique_ptr<CGridEntry>(GridEngine& grid)>;
// Registers the layout of a mode; modes 0 (the field-book grid, or the
// line grid with "Show Marker Type" off) and 1 (every field book, read-only)
// are built in.
void RegisterEntryGridMode(char mode, EntryGridFactory factory);
void UnregisterEntryGridMode(char mode);
// True when a window opened in `mode` builds a grid.
bool EntryGridModeBuilt(char mode);

class DataEntryView {
public:
    // Builds the grid of `mode` on `grid` under the wait cursor; no grid
    // for a mode without one (or without an engine).
    DataEntryView(GridEngine* grid, char mode);
    ~DataEntryView();
    DataEntryView(const DataEntryView&) = delete;
    DataEntryView& operator=(const DataEntryView&) = delete;

    // Null for a mode that builds no grid.
    CGridEntry* Grid() const { return m_entry.get(); }

    // Every command id the view handles (copy and paste included, which
    // the Qt view runs itself).
    static std::vector<int> CommandIds();
    // Runs one of the view's commands on the grid; nothing without one.
    void RunCommand(int id);
    bool IsCommandEnabled(int id) const;
    // Copy and Paste: a grid that takes no typing gets nothing pasted.
    bool CanPaste() const { return m_entry && m_entry->TakesTyping(); }

    // Update, then the same steps as Refresh.
    void OnUpdate();
    // "Refreshing ...", the grid's Refresh, "Done !".
    void OnRefresh();
    // The window becomes the active one, or a dialog of its own closed:
    // rows the surveyor has not changed show the job's values again.
    void OnActivated();
    // The window is closing, or the job is saved or closed: the grid's
    // pending rows are settled (stored, asked about or refused). False
    // when the window must stay open (Cancel, or a row to save was
    // refused).
    bool QueryClose();
    // Whether the grid holds a row that closing would ask about.
    bool HasPendingRows();
    // The rows typed and not yet stored, counted from 1, asking nothing.
    std::vector<int> UnstoredRows() const;
    // A chosen mark-type popup item: as if the cursor left the grid's
    // working cell for the next column of its row.
    void OnMarkItem(int id);

    // The Row Selection dialog for the grid's Selection prints.
    void SetRowAsker(std::function<bool(int& fromRow, int& toRow)> ask);

private:
    std::unique_ptr<CGridEntry> m_entry;
};

// True for the ids of the three mark-type popup sets.
bool IsMarkItemId(int id);
