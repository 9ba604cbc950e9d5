#pragma once
// The base of the data-entry grids: a row buffer through which one row at a
// time is checked, turned into a line and written back; the cell-by-cell
// entry of a traverse (From, To, bearing, distance, and the next row starts
// at the last To); per-column colours kept in the workspace; delete by double
// click, sort by heading double click and printing in slices of rows. It
// listens to a grid engine (the Qt grid or FakeGrid); the subclasses give
// the data-specific bodies of the virtual operations.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GridEngine.h"

class LineFieldBook;
class MapObj;
class ReducedLine;

// The mode stored in a grid: 1 is read-only.
enum GridEntryMode : int8_t { kGridModeReadOnly = 1, kGridModeEditable = 2 };
// What the error state holds.
enum GridErrorState : int8_t { kErrorRefreshed = -1, kErrorNone = 0, kErrorShown = 1 };
// What the skip field holds.
enum GridSkip : uint8_t { kSkipNone = 0, kSkipCommit = 1, kSkipNextChange = 2 };
// Which station ids ReadStationIds reads.
enum StationIdsWhich : int { kReadFrom = 0, kReadTo = 1, kReadBoth = 2 };

// Columns of the line layout.
enum LineGridColumn : int {
    kColFrom = 0,
    kColTo = 1,
    kColBearing = 2,
    kColDistance = 3,
    kColLineId = 4,
};

// Where a grid keeps the cells its base reads and writes.
struct EntryColumns {
    int from = kColFrom;
    int to = kColTo;
    int bearing = kColBearing;
    int distance = kColDistance;
    int lineId = kColLineId;
};

// Rows of a print slice: a slice ends 40 rows after its first.
constexpr int kEntryPrintSliceRows = 41;
// A grid keeps at least this many rows beyond its stored ones before a
// move past the bottom stops growing it.
constexpr int kEntrySpareRows = 25;
constexpr int kEntryColours = 10;

// Blanks at both ends removed.
std::string TrimmedText(const std::string& text);
// Equal texts when ASCII letters are folded.
bool SameIgnoringCase(std::string_view a, std::string_view b);

class CGridEntry : public GridListener {
public:
    // Listens to the engine, which must outlive this object.
    explicit CGridEntry(GridEngine& grid);
    // Lowers the open count of the attached field book while its job's
    // store still holds it.
    ~CGridEntry() override;
    CGridEntry(const CGridEntry&) = delete;
    CGridEntry& operator=(const CGridEntry&) = delete;

    // ---- Virtual operations, in this order.
    virtual void ClearRowRecord();
    // The workspace's current field book becomes the grid's.
    virtual void AttachFieldBook();
    virtual void ChangeFieldBookNumber() {}
    virtual void LoadAllObservedLines() {}
    virtual void LoadFieldBookLines() {}
    virtual void ClearLineMap() {}
    // Rows 0 to LoadedCount() - 1 hold stored data.
    virtual int LoadedCount() const { return 0; }
    virtual void LoadLotStations() {}
    virtual void LoadAllStations() {}
    virtual int SaveRow(int row) {
        (void)row;
        return 0;
    }
    virtual void CommitRow(int row);
    // 1 with the row in the buffer, 0 after telling what is wrong.
    virtual int ValidateRow(int row);
    virtual int RowMatchesLine(const ReducedLine& line) {
        (void)line;
        return 0;
    }
    virtual int CreateLine(int row) {
        (void)row;
        return 0;
    }
    virtual void DeleteSelectedRow() {}
    virtual void ReadLineIntoBuffer(const ReducedLine& line);
    virtual void WriteRow(int row);
    virtual void Refresh() {}
    virtual void PrintLines();
    virtual void PrintSetup();
    virtual void SortByColumn(int column) { (void)column; }
    virtual void WriteSortedGroup(const std::vector<ReducedLine*>& items, int& nextRow) {
        (void)items, (void)nextRow;
    }
    virtual void ClearRowsFrom(int row);
    virtual int ReadStationIds(int which, int row);
    // F12 and Update: every pending stored row stored with its checks
    // (kSettleStored), then the rows show the job's values again. False
    // when a row was refused (the cursor on the cell).
    virtual bool UpdateLines();
    virtual void SetColumnColour();
    virtual void SetTextColour();
    virtual void SetHeadingColour();
    virtual void LoadColours();
    virtual void ApplyMenuMark() {}

    // The row of the workspace colour table this grid keeps its colours in.
    virtual int ColourRow() const { return 0; }
    // The last column a print holds.
    virtual int PrintLastColumn() const { return kColDistance; }
    // Whether the grid takes typed or pasted text at all.
    bool TakesTyping() const { return m_mode != kGridModeReadOnly; }
    // Whether Delete deletes rows in this grid.
    virtual bool DeletesRows() const { return m_mode != kGridModeReadOnly; }

    // ---- Pending rows: what the surveyor typed that the job does not
    // hold yet. Each row keeps the texts it showed when it was loaded,
    // stored or made ready for typing, and which cells were typed (or
    // chosen from a popup) since. A cell is changed when its text differs
    // from the one kept; a stored row with a changed cell is pending, and
    // so is a new row with a typed one. A stored row writes only its
    // changed cells into the job, each on its own, so a row showing an
    // older copy of its line or station never writes it back.
    bool RowEdited(int row) const;
    // True also for a row whose kept texts are not known (row -1).
    bool CellEdited(int col, int row) const;
    // Typed or chosen by the surveyor since the row was kept.
    bool CellTyped(int col, int row) const;
    // The first pending row, -1 when none.
    int FirstUnstoredRow() const;
    // Every pending row, and the row of the open cell, in order; nothing
    // is committed or asked (the hourly save names them).
    std::vector<int> UnstoredRows() const;
    // The question about the pending rows (counted from 0), naming each.
    static std::string SaveChangesQuestion(const std::vector<int>& rows);

    // How SettleRows deals with the pending rows.
    enum SettleWay {
        // A stored row left for another row: stored with the row's checks.
        kSettleLeft,
        // F12 and Update: every pending stored row stored with its checks;
        // a new row is stored at its last cell.
        kSettleStored,
        // Closing, saving, refreshing, sorting or re-reading the grid, and
        // the commands that read the job: "Save changes to row %d ?" (to
        // "rows 3, 5 and 9" when several are pending, each named); Yes
        // stores every pending row with its checks, No gives them up (they
        // show the job's values again, a new row empties), Cancel stops.
        kSettleAsk,
    };
    // Every path that leaves, closes, refreshes, sorts, re-reads or saves
    // the grid settles its pending rows here (`row`: kSettleLeft's row).
    // False when the path must stop: Cancel, or a row refused by its
    // checks (told, the cursor on the cell). Rows the job refuses are told
    // at the end and do not stop it.
    bool SettleRows(SettleWay way, int row = -1);
    // What storing one pending row came to.
    enum StoredRow {
        kRowRefused = 0,
        kRowStored = 1,
        kRowUnchanged = 2,
        kRowNotUpdated = -1,
        kRowGone = -2,
    };
    // Stores one pending row with its checks: kRowStored (kRowUnchanged
    // when it held nothing the job lacks); kRowRefused after telling what
    // is wrong (the cursor on the cell, a new row the job refuses
    // included); kRowNotUpdated
    // when the job refused a stored row's change (the row shows the job's
    // values again); kRowGone when the row's line left the job elsewhere
    // (told, the row goes).
    virtual int StorePendingRow(int row) {
        (void)row;
        return kRowStored;
    }
    // Gives up what was typed in a row: a stored row shows the job's
    // values again, a new one the texts it was made ready with.
    virtual void DiscardRow(int row);
    // Whether rows below the stored ones take new objects.
    virtual bool TakesNewRows() const { return true; }
    // Shows one stored row again as the job holds it now: false when the
    // row holds nothing stored.
    virtual bool ReloadRow(int row) {
        (void)row;
        return false;
    }
    // Every stored row the surveyor has not changed shows the job's values
    // again (another window or a dialog may have changed them); pending
    // rows keep what was typed, the open cell's text included.
    void ReloadRows();
    // Closing the window: the pending rows are settled (kSettleAsk). False
    // when the window must stay open.
    bool QueryClose() { return SettleRows(kSettleAsk); }
    // The Delete key and the Delete command: the row double-clicked, else
    // the current row, deleted after its DeleteQuestion is answered Yes (No
    // is the default button: a stray Delete and Enter delete nothing).
    void DeleteAsked();
    // The question before a row is deleted: "Delete Row %d ?".
    virtual std::string DeleteQuestion(int row) const;

    // ---- Notifications of the grid.
    void OnCellChange(int oldCol, int newCol, int oldRow, int newRow) override;
    void OnHitBottom(int rowCount, int rowsPast, int rowsFound) override;
    void OnLClicked(int col, int row, bool down) override;
    // A row's number takes the cursor to the row's first cell.
    bool OnSideHeadingClicked(int row) override;
    void OnDClicked(int col, int row) override;
    void OnTopHeadingClicked(int col, bool down) override;
    void OnTopHeadingDClicked(int col) override;
    void OnKeyDown(int key) override;
    void OnCharDown(unsigned char ch) override;
    void OnGetCell(int col, int row, GridCell& cell) override;

    // The cell commit after a move of the current cell.
    virtual void CommitCell(int oldCol, int newCol, int oldRow, int newRow);
    void DeleteRowOnDoubleClick(int row);
    void SortRows(int col);

    GridEngine& Grid() { return m_grid; }
    const GridEngine& Grid() const { return m_grid; }
    LineFieldBook* GetFieldBook() const { return m_fieldBook; }
    int8_t GetMode() const { return m_mode; }
    void SetMode(int8_t mode) { m_mode = mode; }
    int GetPickedRow() const { return m_pickedRow; }
    int GetCurrentRow() const { return m_currentRow; }
    int GetLastColumn() const { return m_lastColumn; }
    int8_t GetErrorState() const { return m_errorState; }
    GridColour GetColour(int index) const { return m_colours[index]; }

    // Asks the rows to print after "Selection": false on Cancel. The window
    // installs the Row Selection dialog; without it Selection cancels.
    std::function<bool(int& fromRow, int& toRow)> m_askRows;
    // The owner of the grid's popups: the window hands a chosen item id
    // back through its own command. Without one a grid takes the item
    // itself.
    std::function<void(int id)> m_popupChosen;

    // ---- The row buffer and the state the Parts of the grids share.
    LineFieldBook* m_fieldBook = nullptr;
    int m_pickedRow = -2;
    int m_clickFlag = 0;
    int m_currentRow = 0;
    int m_lastColumn = 0;
    std::string m_from;
    std::string m_to;
    double m_bearing = 0.0;
    double m_distance = 0.0;
    uint8_t m_lineKind = 1;
    int8_t m_errorState = kErrorNone;
    uint8_t m_started = 0;
    uint8_t m_arrowMove = 0;
    uint8_t m_typing = 0;
    int m_lineId = 0;
    GridColour m_colours[2 * kEntryColours] = {};
    int m_chosenPopupItem = 0;
    int8_t m_mode = 0;
    uint8_t m_skip = kSkipNone;
    uint16_t m_page = 0;
    // The bearing and distance as their cells held them when the buffer was
    // filled: a value whose text is what the stored line shows counts as
    // unchanged, whatever digits the line keeps beyond those shown.
    std::string m_bearingText;
    std::string m_distanceText;
    // The buffer's bearing and distance were read from a row, a line or a
    // typed cell: only then does an empty cell take them over.
    bool m_bearingKnown = false;
    bool m_distanceKnown = false;

protected:
    EntryColumns m_col;

    // What a row keeps to tell its changes: its texts as loaded, stored
    // or made ready for typing, and the cells typed since (one bit a
    // column).
    struct KeptRow {
        std::vector<std::string> texts;
        uint32_t typed = 0;
    };
    // The texts a row shows now are kept; nothing is typed in it.
    void NoteRowLoaded(int row);
    // The same for every row from `row` on (rows made ready for typing).
    void NoteRowsLoadedFrom(int row);
    // A grid row was deleted: the rows below move up.
    void ForgetRow(int row);
    const KeptRow* KeptRowOf(int row) const;
    void SetKeptRow(int row, KeptRow kept);
    // ReloadRows' work, which a grid whose list of objects may change
    // elsewhere widens.
    virtual void RereadRows();
    // A cell the surveyor chose from a popup counts as typed.
    void MarkCellTyped(int col, int row);
    void OnCellEdited(int col, int row) override;
    // The To of a new row is proposed only where the surveyor typed none.
    bool MayProposeTo(int row) const;
    // The first row below the stored ones that holds no typing (a row
    // waiting for the rest of its line is not empty); -1 when none.
    int FirstEmptyRow() const;
    // Typing in an empty row below the first empty one: the cursor goes to
    // that row's first cell, which the key typed then goes into, and the
    // status bar says so. A cell typed into is never replaced.
    void RedirectTyping();
    // "Row %d Not Updated !" for the rows the job refused (counted from 0).
    static void TellRefusedRows(const std::vector<int>& rows);
    // Home, End, the page keys, Shift+Tab and a row heading move the
    // cursor without the cell's rules.
    uint8_t m_jumpMove = 0;
    // The row being stored into its object, -1 outside a store: its cells
    // tell which fields the surveyor changed.
    int m_savingRow = -1;

    // Tells what is wrong with a cell of a row being checked and moves
    // there: 0 for the row check to answer.
    int RefuseCell(int row, int col, const char* text, const char* caption, bool markError);
    // The colour dialog on the current column's background (table 0) or
    // text colour (table 1); on OK the grid and the workspace keep it.
    bool ChooseColumnColour(int table, int& col, GridColour& colour);
    // The first rules of a cell commit, which every grid shares: a pending
    // skip, the first change after Refresh, the first change ever, an
    // arrow key. False when they end the commit.
    bool TakeCellChange(int newCol, int oldRow, int newRow);
    // The bearing and distance cells of a row into the buffer: 1, or 0
    // after telling what is wrong.
    int ReadRowValues(int row, bool asTyped = false);
    // A row was stored on the grid's last row: the grid grows by its own
    // rule, so the entry runs on into the next row.
    void GrowPastRow(int row);
    // After a row was stored: the grid grows past it when it was the last,
    // and the next row, when new and untouched, starts at the To stored.
    // False when there is no next row.
    bool PrepareNextRow(int row);

    // Moves the current cell for the grid's own reasons: the move is not
    // the user leaving a cell, so the cell commit passes it by (it still
    // takes up a skip of the next change).
    void GoTo(int col, int row);
    // The row check of the line layouts: the ids are read as TypedStationId
    // reads them; with `asTyped` they may hold ".", and a distance of 0 is
    // taken.
    int CheckLineRow(int row, bool asTyped);
    // The row check's refusal of a station id (as TypedStationId reads it)
    // in the From (`from`) or To cell, or null when the row check takes it.
    virtual const char* StationIdRefusal(const std::string& id, bool from) const;
    // The line layouts' rule: a positive leading number; "." only with
    // `pointAllowed`.
    static const char* LineIdRefusal(const std::string& id, bool from, bool pointAllowed);
    // A From or To cell left: an id typed that its row would refuse is
    // refused at the cell (RefuseValue), so nothing is looked up or
    // proposed from it. True when the cell is empty, unchanged or its id
    // may stand.
    bool CheckStationCell(int col, int row);
    // Prints rows of the first `count` rows, columns 0 to `lastCol`, and
    // shows `done` once printed.
    void PrintRows(int count, int lastCol, const char* done);
    // The bearing and distance texts of a stored line, as WriteRow writes
    // them, blanks aside.
    static std::string BearingText(double bearing);
    static std::string DistanceText(double distance);
    // True when the buffer's text of the field equals the stored value's.
    bool BearingUnchanged(const ReducedLine& line) const;
    bool DistanceUnchanged(const ReducedLine& line) const;

    GridEngine& m_grid;

    // The bearing cell's commit: a valid text rewritten, a bad one told
    // every time and left as typed, an empty one given the buffer's bearing.
    void CommitBearing(int row);
    // Tells why a value is refused and goes back to its cell, which keeps
    // the typed text: every entry of a cell is checked, whatever was
    // refused there before, and no other value takes its place.
    void RefuseValue(int col, int row, const char* text);
    // True when the cell still holds the text refused there last.
    bool LeftAsRefused(int col, int row) const;
    // The cell refused last and the text it was refused with.
    struct RefusedCell {
        int col = -1;
        int row = -1;
        std::string text;
    };
    RefusedCell m_refused;

private:
    void CommitDistance(int oldCol, int oldRow, int row);

    bool m_moving = false;
    // Per grid row, what it keeps to tell its changes; rows beyond it
    // keep empty texts.
    std::vector<KeptRow> m_kept;
    // The store the field book was attached from, and the book's name:
    // a window may close after its job's store is gone.
    MapObj* m_fieldBookStore = nullptr;
    std::string m_fieldBookName;
};
