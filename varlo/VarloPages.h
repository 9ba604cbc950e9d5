#pragma once
// What the pages of the submission-file sheets show, without their widgets:
// the data sheet's six pages over the loaded records, the check sheet's
// Process Route and Check Lot pages over the processed set, and the Check
// Line dialog of one lot. Each fills the grid it is given; the Qt sheets
// are varlo/ui/VarloSheets.h.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "varlo/VarloGrid.h"

class MapObj;
class VarloLot;
class VarloRecordLists;

// Every grid starts with 100 rows, a title row and no fixed column; its
// rows then become the title row and one per record, at least 10.
inline constexpr int kVarloStartRows = 100;
inline constexpr int kVarloLeastRows = 10;

// Region mode whose titles speak of survey papers and traverse volumes.
inline constexpr int16_t kVarloRegionPapers = 21;

// A page over one grid: its counts and the conventions every grid follows.
class VarloGridPage {
public:
    explicit VarloGridPage(CGridCtrl& grid, int cols) : m_nCols(cols), m_grid(grid) {}
    virtual ~VarloGridPage() = default;
    VarloGridPage(const VarloGridPage&) = delete;
    VarloGridPage& operator=(const VarloGridPage&) = delete;

    CGridCtrl& Grid() { return m_grid; }

    int m_nCols;
    int m_nRows = kVarloStartRows;
    int m_nFixRows = 1;
    int m_nFixCols = 0;

protected:
    // Rows for the records (the title row, one per record, at least
    // `least`), shape set, titles written left-aligned and wrapped, every
    // other cell a blank right-aligned on one line.
    void LayOut(const std::vector<std::string>& titles, size_t records, int least = kVarloLeastRows);
    // A data cell: left-aligned and wrapped.
    void SetData(int row, int col, const std::string& text);

    CGridCtrl& m_grid;
};

// Data sheet pages: each OnInitDialog fills its grid from the lists.
class VarloJobDlg : public VarloGridPage {
public:
    VarloJobDlg(CGridCtrl& grid, int16_t regionMode);
    void OnInitDialog(const VarloRecordLists& records);

private:
    int16_t m_regionMode;
};

class VarloBklDlg : public VarloGridPage {
public:
    VarloBklDlg(CGridCtrl& grid, int16_t regionMode) : VarloGridPage(grid, 3), m_regionMode(regionMode) {}
    void OnInitDialog(const VarloRecordLists& records);

private:
    int16_t m_regionMode;
};

class VarloLotInfoDlg : public VarloGridPage {
public:
    explicit VarloLotInfoDlg(CGridCtrl& grid) : VarloGridPage(grid, 5) {}
    void OnInitDialog(const VarloRecordLists& records);
};

class VarloBdyDlg : public VarloGridPage {
public:
    explicit VarloBdyDlg(CGridCtrl& grid) : VarloGridPage(grid, 19) {}
    void OnInitDialog(const VarloRecordLists& records);
};

class VarloNcpDlg : public VarloGridPage {
public:
    explicit VarloNcpDlg(CGridCtrl& grid) : VarloGridPage(grid, 10) {}
    void OnInitDialog(const VarloRecordLists& records);
};

// Route info: four grids, routes (21 columns), lots (27), connection
// routes (21) and known stations (9), each starting at its title row and
// growing a row at a time.
class VarloTpsDlg {
public:
    VarloTpsDlg(CGridCtrl& routes, CGridCtrl& lots, CGridCtrl& connections, CGridCtrl& known);
    void OnInitDialog(const VarloRecordLists& records);

    static constexpr int kRouteCols = 21;
    static constexpr int kLotCols = 27;
    static constexpr int kKnownCols = 9;
    // Station names to a row.
    static constexpr int kStationsPerRow = 20;

private:
    // Appends the block's stations to `grid`: from start column + 1, at most
    // 20 to a row, further rows blank up to the start column; nothing when
    // the route cannot be expanded.
    static void PlaceStations(CGridCtrl& grid, int row, int startCol, const std::string& route);
    static void AddKnownStation(CGridCtrl& grid, const std::string& header, const std::string& rest);

    CGridCtrl& m_routes;
    CGridCtrl& m_lots;
    CGridCtrl& m_connections;
    CGridCtrl& m_known;
};

// Check sheet, Process Route: the traverses, lots and connection lines of
// the job store with their misclosure; the 8000 limit takes the job's
// survey class.
class VarloRouteDlg : public VarloGridPage {
public:
    explicit VarloRouteDlg(CGridCtrl& grid) : VarloGridPage(grid, 2) {}
    void OnInitDialog(MapObj* store, int16_t jobSurveyClass);
};

// The misclosure text of a ratio 1:N, and whether it breaks the limit of
// the class (N < 4000, or N < 8000 in class 1).
std::string VarloMisclosureText(int32_t ratio);
bool VarloMisclosureFails(int32_t ratio, int16_t surveyClass);
// Area difference in percent of the calculated area; false when there is
// no calculated area to compare with.
bool VarloAreaDifference(const VarloLot& lot, double& percent);

// Check sheet, Varlo Check Lot: one row per lot, cells read-only on light
// yellow, the selection draggable. A double click on a lot's row asks for
// its Check Line dialog.
class CGridControlDlg : public VarloGridPage {
public:
    explicit CGridControlDlg(CGridCtrl& grid);
    void OnInitDialog(const VarloRecordLists& records);
    // Told the 0-based index of the lot whose row was double-clicked.
    std::function<void(int32_t index)> m_openCheckLine;

private:
    void OnGridDClick(int row, int col);
    size_t m_lotCount = 0;
};

// The summary boxes of the Check Line dialog, in their order.
struct VarloCheckLineSummary {
    std::string m_paNumber;
    std::string m_upi;
    std::string m_linearMisclosure;
    std::string m_surveyClass;
    std::string m_givenArea;
    std::string m_calculatedArea;
    std::string m_areaDifference;
    std::string m_areaStatus;
    std::string m_totalDistance;
    std::string m_latitudeDifference;
    std::string m_departureDifference;
};

// Varlo Check Line: the boundary lines of the lot at `m_lotIndex`, one row
// each (no least count), and the lot's summary.
class CGridControlDlgNext : public VarloGridPage {
public:
    explicit CGridControlDlgNext(CGridCtrl& grid);
    // "Lot Not Found !" for an index outside the list: the grid keeps its
    // blank rows and the summary stays empty; false then.
    bool OnInitDialog(const VarloRecordLists& records);

    int32_t m_lotIndex = 0;
    VarloCheckLineSummary m_summary;
};
