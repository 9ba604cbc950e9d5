#pragma once
// The surveyed-line grid: the observed lines of one field book, one per row
// in line-number order, and new rows typed in the traverse flow of the
// grid-entry base, stored as observed lines numbered from the job's line
// counter. The job store owns the lines; the grid's line map only refers
// to them.

#include <cstdint>
#include <map>
#include <memory>

#include "entry/GridEntry.h"

// Rows a grid opens with at least.
constexpr int kEntryMinRows = 30;

class CLineEntry : public CGridEntry {
public:
    explicit CLineEntry(GridEngine& grid);
    // Lowers the field book's open count; the lines stay in the job.
    ~CLineEntry() override;

    // Lays the grid out as the data-entry window opens it: the workspace's
    // current field book attached, its lines loaded, five columns headed
    // "Dari", "Ke", "Bering", "Jarak" and a hidden "Line ID", the colours,
    // then the rows filled.
    static std::unique_ptr<CLineEntry> Create(GridEngine& grid);

    void ClearRowRecord() override;
    void ChangeFieldBookNumber() override;
    void LoadFieldBookLines() override;
    void ClearLineMap() override { m_lines.clear(); }
    int LoadedCount() const override { return static_cast<int>(m_lines.size()); }
    int SaveRow(int row) override;
    int RowMatchesLine(const ReducedLine& line) override;
    int CreateLine(int row) override;
    void DeleteSelectedRow() override;
    // A row whose line a definition's route runs along names them:
    // "Line 3 - 6 is used by lot 2. Delete ?".
    std::string DeleteQuestion(int row) const override;
    void Refresh() override;
    void SortByColumn(int column) override;
    void WriteSortedGroup(const std::vector<ReducedLine*>& items, int& nextRow) override;
    int StorePendingRow(int row) override;
    bool ReloadRow(int row) override;
    // Writes the row buffer into a stored line: 1 when done.
    virtual int UpdateExistingLine(ReducedLine& line);

    const std::map<int32_t, ReducedLine*>& LineMap() const { return m_lines; }

protected:
    // Rows whose lines left the job elsewhere go first, unless pending.
    void RereadRows() override;
    // What the grids built on this one add to SaveRow and CreateLine: the
    // state a new row's creation leaves (before it, and after a refusal),
    // a stored row whose line is gone, and the fields of a new line.
    virtual void NoteNewRow(bool refused) { m_errorState = refused ? kErrorShown : kErrorNone; }
    virtual void TellLineMissing() {}
    virtual void FillNewLine(ReducedLine& line) { (void)line; }
    // The column holding each row's line number.
    virtual int LineIdColumn() const { return m_col.lineId; }
    // The caption of "Line Not Found" when Delete's number is not listed.
    virtual const char* DeleteNotFoundCaption() const { return "Note"; }
    // Stores a row below the loaded ones as a new line: 1 when stored.
    virtual int SaveNewRow(int row);
    // Writes a checked stored row (the buffer holds it) into its line:
    // a StoredRow answer. `walking`: the Enter walk's commit, whose next
    // move takes up the update's skip of a cell change.
    int StoreRowLine(int row, bool walking);
    // True while the job holds the line: a line deleted elsewhere (Line
    // Attributes, another window) has left it.
    static bool LineInJob(const ReducedLine& line);
    // The lines the job still holds, in line-number order; those deleted
    // elsewhere leave the map.
    std::vector<ReducedLine*> LinesInJob();
    // Takes a stored row and its line out of the grid.
    void DropRow(int row);
    // A row whose line was deleted elsewhere: no edit brings the line
    // back; the surveyor is told and the row goes. Answers kRowGone.
    int DropRowOfDeletedLine(int row);
    // Every cell of rows `first` to `last` - 1 emptied and kept so.
    void EmptyRows(int first, int last);

    std::map<int32_t, ReducedLine*> m_lines;
};

// Rows a grid opens with for `loaded` stored lines: 30 for up to 30, else
// one more than there are lines.
int EntryRowCount(int loaded);
