#pragma once
// The two grids of lines that carry their own reference instead of a field
// book: the AK-line grid (lines of kind 14 and 11; a new line is made when
// a row's reference cell is committed) and the computed-line grid (every
// computed line, each row written into its line as its reference is
// committed). Six columns: From, To, bearing, distance, reference and a
// hidden line number. The job store owns the lines.

#include <memory>
#include <string>

#include "entry/LineEntry.h"

// Columns of the reference layout.
enum AkGridColumn : int {
    kAkColReference = 4,
    kAkColLineId = 5,
};

class CAkLineEntry : public CLineEntry {
public:
    explicit CAkLineEntry(GridEngine& grid);
    ~CAkLineEntry() override;

    // Lays the grid out as the data-entry window opens it: six columns
    // headed "Dari", "Ke", "Bering", "Jarak", "Rujukan" and a hidden
    // "Line ID", the lines loaded, the colours, then the rows filled.
    static std::unique_ptr<CAkLineEntry> Create(GridEngine& grid);

    void ClearRowRecord() override;
    void ChangeFieldBookNumber() override {}
    void LoadFieldBookLines() override;
    int ValidateRow(int row) override;
    // Taken as typed: "." is allowed.
    const char* StationIdRefusal(const std::string& id, bool from) const override {
        return LineIdRefusal(id, from, true);
    }
    int RowMatchesLine(const ReducedLine& line) override { return RowMatchesLineAndReference(line); }
    int CreateLine(int row) override;
    void ReadLineIntoBuffer(const ReducedLine& line) override { ReadAkLineIntoBuffer(line); }
    void WriteRow(int row) override;
    void ClearRowsFrom(int row) override;
    int UpdateExistingLine(ReducedLine& line) override { return UpdateAkLine(line); }
    void CommitCell(int oldCol, int newCol, int oldRow, int newRow) override;
    void OnCharDown(unsigned char ch) override;
    void OnGetCell(int col, int row, GridCell& cell) override;
    void OnHitBottom(int rowCount, int rowsPast, int rowsFound) override;

    // ---- Added operations, in this order.
    virtual void CommitReference(int row);
    virtual int RowMatchesLineAndReference(const ReducedLine& line);
    virtual int UpdateAkLine(ReducedLine& line);
    virtual void ReadAkLineIntoBuffer(const ReducedLine& line);

    // The reference of the row buffer: the last validated or read.
    virtual std::string& Reference() { return m_reference; }
    const std::string& GetReference() { return Reference(); }

protected:
    // Columns refused to typing: the line number here.
    virtual bool IsReadOnlyColumn(int col) const { return col == kAkColLineId; }
    int LineIdColumn() const override { return kAkColLineId; }
    const char* DeleteNotFoundCaption() const override { return "Notr"; }
    int SaveNewRow(int row) override;
    // Marks the read-only columns of every row.
    void MarkReadOnlyCells();
    // A bearing text of packed ddd.mmss; false when it is not one.
    static bool ParseBearing(const std::string& text, double& value);
    // Tells that a reference longer than the job keeps is refused and goes
    // back to its cell in `row`; false when `text` is short enough.
    bool RefuseLongReference(int row, const std::string& text);

private:
    void CommitBearingCell(int row);
    void CommitDistanceCell(int row);
    void CommitReferenceCell(int row);
    void ProposeFromStoredLine(int row);
    // The reference of `row`, typed and left by an arrow key for
    // (col, toRow), committed.
    void CommitArrowedReference(int row, int col, int toRow);

    std::string m_reference;
};

class CCompLineEntry : public CAkLineEntry {
public:
    explicit CCompLineEntry(GridEngine& grid);

    static std::unique_ptr<CCompLineEntry> Create(GridEngine& grid);

    void LoadFieldBookLines() override;
    // Checks the row and stores it into its line at once.
    int ValidateRow(int row) override;
    void CommitReference(int row) override;
    void Refresh() override;
    int StorePendingRow(int row) override;
    // Its rows are the job's computed lines: none is typed below them.
    bool TakesNewRows() const override { return false; }
    void PrintLines() override;
    void CommitCell(int oldCol, int newCol, int oldRow, int newRow) override;
    void OnKeyDown(int key) override;

    std::string& Reference() override { return m_compReference; }

protected:
    bool IsReadOnlyColumn(int col) const override {
        return col == kColFrom || col == kColTo || col == kAkColLineId;
    }
    const char* DeleteNotFoundCaption() const override { return "Note"; }

private:
    // A bearing or distance typed and left: refused at once when it is
    // no value, the cursor back on it.
    void CheckValueCell(int col, int row);

    std::string m_compReference;
    // Enter or Tab moves the cursor: the cell left is checked as typed.
    bool m_walking = false;
};
