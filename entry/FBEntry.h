#pragma once
// The field-book grid: the observed lines of one field book with the
// boundary marks of their end stations (From, mark, stone number, To, mark,
// stone number, bearing, distance, page, and the hidden Line ID), typed in
// the traverse flow of the line grid, plus the mark popups. In view mode it
// shows the observed lines of every field book, read-only; it still sorts,
// colours, prints, lists and moves lines to another field book.
//
// Marks reach a station only once its line is stored or updated, so a row
// the job refuses leaves the stations as they were.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "entry/LineEntry.h"
#include "entry/MarkCodes.h"

class Station;

// The grid's modes: edit, and view (read-only, every field book).
enum FBEntryMode : int8_t { kFBModeEdit = 0, kFBModeView = kGridModeReadOnly };

// Columns of the field-book layout.
enum FBGridColumn : int {
    kFBColFrom = 0,
    kFBColFromMark = 1,
    kFBColFromStone = 2,
    kFBColTo = 3,
    kFBColToMark = 4,
    kFBColToStone = 5,
    kFBColBearing = 6,
    kFBColDistance = 7,
    kFBColPage = 8,
    kFBColLineId = 9,
    kFBColumns = 10,
};

// ReadStationIds of this grid: the from cell, the to cell, or both.
enum FBStationIds : int { kFBReadFrom = 0, kFBReadTo = 3, kFBReadBoth = 4 };

// The chosen popup item while a mark popup is up and nothing is chosen.
constexpr int kPopupPending = -1;

// The listing mode while Print writes the text listing.
constexpr int16_t kFBListingMode = 23;

class CFBEntry : public CLineEntry {
public:
    explicit CFBEntry(GridEngine& grid);
    ~CFBEntry() override;

    // Lays the grid out as the data-entry window opens it in `mode`: field
    // book attached (edit mode), lines loaded, ten columns with their
    // headings and widths, the colours, then the rows filled.
    static std::unique_ptr<CFBEntry> Create(GridEngine& grid, int8_t mode);

    void ClearRowRecord() override;
    void AttachFieldBook() override;
    void LoadAllObservedLines() override;
    int ValidateRow(int row) override;
    // No "." in an id; in region mode 23 a number from 1.
    const char* StationIdRefusal(const std::string& id, bool from) const override;
    int RowMatchesLine(const ReducedLine& line) override;
    int CreateLine(int row) override;
    void ReadLineIntoBuffer(const ReducedLine& line) override;
    void WriteRow(int row) override;
    void Refresh() override;
    // The printer, or in report style 2 the text listing lines.txt shown
    // in the text editor.
    void PrintLines() override;
    // Columns 1-7 and 9 emptied; From and the page keep their text.
    void ClearRowsFrom(int row) override;
    // `which`: kFBReadFrom, kFBReadTo or kFBReadBoth.
    int ReadStationIds(int which, int row) override;
    void ApplyMenuMark() override;
    int UpdateExistingLine(ReducedLine& line) override;
    int ColourRow() const override { return 1; }
    void SetTextColour() override;
    // An edit-mode print leaves the distance out.
    int PrintLastColumn() const override;

    // ---- Operations of this grid.
    virtual void ShowMarkMenu(int col, int row);
    virtual void MoveAfterColumn(int index);
    // 1 filled from a known station, 0 after an error, 3 otherwise.
    virtual int FillFromStation(int col, int row);
    // The mark tables of entry/MarkCodes.h, as this grid's operations.
    virtual int16_t MarkCodeDefaultSet(std::string_view text, int16_t& code) {
        return ::MarkCodeDefaultSet(text, code);
    }
    virtual int16_t MarkCodeSet22(std::string_view text, int16_t& code) {
        return ::MarkCodeSet22(text, code);
    }
    virtual int16_t MarkCodeSet21(std::string_view text, int16_t& code) {
        return ::MarkCodeSet21(text, code);
    }
    virtual int16_t MarkCodeFromText(std::string_view text, int16_t& code) {
        return ::MarkCodeFromText(text, code);
    }
    // 1 when the stone number passes (or is empty).
    virtual int CheckStoneNumber(int col, int row);
    virtual int16_t MarkTextFromCode(int code, std::string& text) {
        return ::MarkTextFromCode(code, text);
    }
    // One listing line through the current output device.
    virtual void WriteListingLine(const ReducedLine& line);

    // ---- Notifications.
    void CommitCell(int oldCol, int newCol, int oldRow, int newRow) override;
    void OnLClicked(int col, int row, bool down) override;
    void OnDClicked(int col, int row) override;
    void OnTopHeadingClicked(int col, bool down) override;
    void OnTopHeadingDClicked(int col) override;
    void OnKeyDown(int key) override;
    void OnCharDown(unsigned char ch) override;
    void OnGetCell(int col, int row, GridCell& cell) override;
    bool OnMenuStart(int col, int row, GridSection section) override;
    void OnMenuCommand(int col, int row, GridSection section, int item) override;

    const std::string& GetLastMarkText() const { return m_lastMarkText; }

    int16_t m_listingMode = 0;
    std::string m_bookPageText;
    std::string m_lastMarkText = "BKL";
    int16_t m_fromMarkCode = 0;
    int16_t m_toMarkCode = 0;
    std::string m_fromStone1;
    std::string m_fromStone2;
    std::string m_toStone1;
    std::string m_toStone2;

protected:
    void NoteNewRow(bool refused) override;
    void TellLineMissing() override;
    void FillNewLine(ReducedLine& line) override;

private:
    // One end of the row buffer.
    struct End {
        int16_t* code;
        std::string* stone1;
        std::string* stone2;
    };
    End FromEnd() { return {&m_fromMarkCode, &m_fromStone1, &m_fromStone2}; }
    End ToEnd() { return {&m_toMarkCode, &m_toStone1, &m_toStone2}; }

    bool IsView() const { return m_mode == kFBModeView; }
    void SetCell(int col, int row, const std::string& text);
    void ProposeTo(int row);
    void SettlePopup(int markCol, int row);
    void CommitStation(int col, int row);
    // A mark chosen from a popup for the mark cell (col, row): written
    // there, then the entry moves on as from a typed mark.
    void TakeMarkChoice(int col, int row);
    void CommitMark(int col, int row);
    void CommitStone(int col, int row);
    void CommitBearing(int row);
    void CommitDistance(int oldCol, int oldRow, int row);
    void CommitPage(int oldCol, int oldRow, int row);
    int ReadMark(int col, int row, int16_t& code);
    static void SplitStone(const std::string& cell, std::string& first, std::string& second);
    static bool MarkMatches(Station* station, const End& end);
    // Writes into a station what the row's end (its station in
    // `stationCol`) orders: the mark type and the stone number each on its
    // own, only where the surveyor changed it or the station cell changed.
    void WriteEnd(Station* station, const End& end, int stationCol, int row);
    // A stone number of one part before a "/" and one after it, or none.
    static bool StoneFormatOk(const std::string& text);
    // The stone number the job holds for the station of the stone cell's
    // end, as the grid shows it.
    std::string HeldStoneText(int stoneCol, int row) const;
    // A stone cell the surveyor changed to what its station does not hold.
    bool StoneTyped(int col, int row) const;
    void WriteListing();
    Station* FindStationOfId(const std::string& id) const;
};
