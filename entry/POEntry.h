#pragma once
// The PO-line grid: every line of a certified plan in the job (kind 4), one
// per row in line-number order, with its bearing, distance and CP number
// (the name of the line's reference record). A row is stored, or its line
// updated, as soon as its CP number is committed; the next row then starts
// at the To just stored. Built on the field-book grid, without its marks,
// pages or popups. The job store owns the lines.

#include <memory>
#include <string>

#include "entry/FBEntry.h"

// Columns of the PO layout.
enum POGridColumn : int {
    kPOColCpNumber = 4,
    kPOColLineId = 5,
    kPOColumns = 6,
};

// The longest CP number a row takes.
constexpr size_t kMaxCpNumberChars = 10;

class CPOEntry : public CFBEntry {
public:
    explicit CPOEntry(GridEngine& grid);
    ~CPOEntry() override;

    // Lays the grid out as the data-entry window opens it: the PO lines
    // loaded, six columns, the colours, then the headings "Dari", "Ke",
    // "Bering", "Jarak", "CP Number" and a hidden "Line ID", the widths,
    // and the rows filled.
    static std::unique_ptr<CPOEntry> Create(GridEngine& grid);

    void ClearRowRecord() override;
    void AttachFieldBook() override {}
    void ChangeFieldBookNumber() override {}
    void LoadFieldBookLines() override;
    void CommitRow(int row) override;
    int ValidateRow(int row) override;
    // The line layouts' rule: a positive leading number, no ".".
    const char* StationIdRefusal(const std::string& id, bool from) const override;
    int RowMatchesLine(const ReducedLine& line) override;
    int CreateLine(int row) override;
    void ReadLineIntoBuffer(const ReducedLine& line) override;
    void WriteRow(int row) override;
    void Refresh() override;
    void PrintLines() override;
    void PrintSetup() override {}
    // Columns 1 to 5; From keeps its text.
    void ClearRowsFrom(int row) override;
    void ApplyMenuMark() override {}
    int UpdateExistingLine(ReducedLine& line) override;
    int ColourRow() const override { return 3; }
    int PrintLastColumn() const override { return kPOColLineId; }

    // ---- Notifications.
    void CommitCell(int oldCol, int newCol, int oldRow, int newRow) override;
    void OnLClicked(int col, int row, bool down) override;
    void OnCharDown(unsigned char ch) override;
    void OnHitBottom(int rowCount, int rowsPast, int rowsFound) override;
    // The headings of From and To (columns 0 and 1 here) beep and sort.
    void OnTopHeadingClicked(int col, bool down) override { CGridEntry::OnTopHeadingClicked(col, down); }
    void OnTopHeadingDClicked(int col) override { CGridEntry::OnTopHeadingDClicked(col); }
    // No mark popup here: To and the CP number are not mark cells.
    bool OnMenuStart(int, int, GridSection) override { return false; }
    void OnMenuCommand(int, int, GridSection, int) override {}

    const std::string& GetCpNumber() const { return m_cpNumber; }

protected:
    void NoteNewRow(bool refused) override;
    void TellLineMissing() override {}
    int LineIdColumn() const override { return kPOColLineId; }

private:
    void CommitBearingCell(int row);
    void CommitDistanceCell(int row);
    void CommitCpNumberCell(int row);
    void SetCell(int col, int row, const std::string& text);
    // Tells what is wrong with a value cell, selected, and moves there.
    int RefuseValue(int row, int col, const char* text);

    std::string m_cpNumber;
};
