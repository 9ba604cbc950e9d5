#pragma once
// The station grid: stations of the job, one per row in name-number order,
// with their boundary-mark type and stone numbers, which the surveyor sets
// or changes row by row. Names are not edited and no station is made here;
// the job owns the stations and the grid only points to them. A mark the
// grid shows is read back as the station's own code until the user changes
// its text, so marks the tables cannot show survive a pass through the
// grid.

#include <map>
#include <memory>
#include <string>

#include "entry/GridEntry.h"

class Station;

enum StnGridColumn : int {
    kStnColName = 0,
    kStnColMark = 1,
    kStnColStones = 2,
};

class CStnEntry : public CGridEntry {
public:
    explicit CStnEntry(GridEngine& grid);
    ~CStnEntry() override;

    // Lays the grid out as the data-entry window opens it in mode 3 (every
    // station) or 4 (the stations of the lots' routes): one row per
    // station, or 30 empty rows and "Lot Not Found !" when there is none.
    static std::unique_ptr<CStnEntry> Create(GridEngine& grid, bool lotStations);

    void ClearRowRecord() override;
    void ChangeFieldBookNumber() override {}
    void ClearLineMap() override { m_stations.clear(); }
    int LoadedCount() const override { return static_cast<int>(m_stations.size()); }
    void LoadLotStations() override;
    void LoadAllStations() override;
    int SaveRow(int row) override;
    int ValidateRow(int row) override;
    void DeleteSelectedRow() override {}
    void WriteRow(int row) override;
    void Refresh() override;
    void PrintLines() override;
    void PrintSetup() override {}
    void ClearRowsFrom(int row) override;
    // Column 0 into the buffer's name; 0 when unreadable or empty.
    int ReadStationIds(int which, int row) override;
    int StorePendingRow(int row) override;
    bool ReloadRow(int row) override;
    // Its rows are the job's stations: none is typed below them.
    bool TakesNewRows() const override { return false; }
    bool DeletesRows() const override { return false; }
    void ApplyMenuMark() override;
    int ColourRow() const override { return 2; }

    virtual int RowMatchesStation(const Station& station) const;
    virtual int UpdateStation(Station& station);
    virtual void ReadStationIntoBuffer(const Station& station);

    void CommitCell(int oldCol, int newCol, int oldRow, int newRow) override;
    void OnHitBottom(int rowCount, int rowsPast, int rowsFound) override;
    void OnLClicked(int col, int row, bool down) override;
    void OnDClicked(int col, int row) override { (void)col, (void)row; }
    void OnTopHeadingClicked(int col, bool down) override;
    void OnTopHeadingDClicked(int col) override;
    void OnKeyDown(int key) override;
    void OnCharDown(unsigned char ch) override;
    void OnGetCell(int col, int row, GridCell& cell) override;
    bool OnMenuStart(int col, int row, GridSection section) override;
    void OnMenuCommand(int col, int row, GridSection section, int item) override;

    const std::map<std::string, Station*>& StationMap() const { return m_stations; }

    // ---- The row buffer.
    std::string m_name;
    std::string m_lastMarkText;
    int16_t m_markCode = 0;
    std::string m_upper;
    std::string m_lower;

protected:
    // The stations added to the job or taken from it since are listed
    // first; a pending row moves with its station.
    void RereadRows() override;

private:
    // The stations in name-number order into rows 0, 1, ...
    void FillRows();
    // The station a row names, or null.
    Station* RowStation(int row) const;
    std::string RowName(int row) const;
    // The mark text WriteRow shows for a station.
    static std::string ShownMarkText(const Station* station);
    // The code of a mark-type cell's text: the station's own code while
    // the text is what the grid showed for it. False for an unknown text.
    bool MarkCodeOfCell(const std::string& text, const Station* station, int16_t& code) const;
    void CommitMarkCell(int row);
    // The parts of the buffer whose cells the surveyor did not change take
    // the station's own mark: the cells may show an older copy.
    void KeepUnchangedParts(int row, const Station& station);
    bool CheckStones(int row);

    std::map<std::string, Station*> m_stations;
    int m_workingColumn = 0;
    int m_workingRow = 0;
};
