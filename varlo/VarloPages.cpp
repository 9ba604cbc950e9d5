/*
 * Fills the grids of the submission-file pages, the route info and the check dialogs from the
 * workspace's record lists, which are only read. A page first lays out its grid, which fixes the
 * shape and clears old texts and colours, then writes one row per record from row 1 and calls
 * AutoSize last, because that measures what was written. Route info differs: its four grids start
 * with titles alone and grow as records are sorted into them. The check dialogs share the
 * misclosure and area rules below and mark failures red. The lot sheet hands a double-clicked row
 * on as a lot index, and the line sheet shows the lot at its own index.
 */
#include "varlo/VarloPages.h"

#include <algorithm>
#include <cmath>

#include "compute/SurveyDefinition.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/RouteString.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "varlo/VarloRecords.h"

namespace {

// A space and not an empty text; AutoSize passes over cells holding only spaces when it gathers
// the texts to fit.
constexpr char kBlank[] = " ";
// Route info: every cell left-aligned on one line.
constexpr uint32_t kTpsFormat = kGridFormatLeft | kGridFormatVCenter | kGridFormatSingleLine;
// Check Line: numbers right-aligned on one line, cut with an ellipsis.
constexpr uint32_t kNumberFormat = kGridFormatBlank | kGridFormatEndEllipsis;

// One row for the title and one per record, but never fewer than `least`: 12 records give 13 rows,
// and 3 records with a least of 10 leave 6 blank rows. The cap keeps the cast to int and the added
// 1 from overflowing.
int RowsFor(size_t records, int least) {
    return std::max(least, static_cast<int>(std::min<size_t>(records, 1u << 30)) + 1);
}

// Comma-separated items; an empty item is kept, an empty last one dropped.
std::vector<std::string> SplitItems(const std::string& text) {
    // "A,,B," gives "A", "" and "B"; an empty text gives no items. The empty middle item matters,
    // as it keeps later values in their columns.
    std::vector<std::string> items;
    size_t start = 0;
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

// The title row and blank rows of a route-info grid.
void LayOutTps(CGridCtrl& grid, const std::vector<std::string>& titles) {
    // Shrinking to one row first drops the rows of an earlier filling. SetFixedRowCount keeps the
    // total, so the single row becomes the title and no data row is left. Titles are written after
    // the column count, which resets the formats.
    grid.SetRowCount(1);
    grid.SetColumnCount(static_cast<int>(titles.size()));
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(0);
    for (int col = 0; col < static_cast<int>(titles.size()); ++col) {
        grid.SetItemText(0, col, titles[col]);
        grid.SetItemFormat(0, col, kTpsFormat);
    }
}

// A row appended with every cell blank.
int AppendBlankRow(CGridCtrl& grid) {
    // If the engine refuses the row this is -1, and the cell calls that follow are turned away by
    // the grid's bounds check.
    const int row = grid.InsertRow();
    for (int col = 0; col < grid.GetColumnCount(); ++col) {
        grid.SetItemText(row, col, kBlank);
        grid.SetItemFormat(row, col, kTpsFormat);
    }
    return row;
}

// Both ends are included: 1 to 3 gives three titles. The pattern must hold one %d.
std::vector<std::string> StationTitles(const char* pattern, int from, int to) {
    std::vector<std::string> titles;
    for (int i = from; i <= to; ++i) titles.push_back(Format(pattern, i));
    return titles;
}

// Only ever turns a cell red; going back to the normal colour is left to LayOut, so a page must be
// laid out again before it is refilled.
void MarkRed(CGridCtrl& grid, int row, int col, bool red) {
    if (red) grid.SetItemFgColour(row, col, kVarloRed);
}

}  // namespace

// ---- shared conventions -------------------------------------------------

void VarloGridPage::LayOut(const std::vector<std::string>& titles, size_t records, int least) {
    // The shape is kept in members because the pages use it after this call. The row count
    // includes the title: on a first filling 5 rows are made as engine rows, then SetFixedRowCount
    // turns that into a title and 4 engine rows.
    m_nCols = static_cast<int>(titles.size());
    m_nRows = RowsFor(records, least);
    m_grid.SetRowCount(m_nRows);
    m_grid.SetColumnCount(m_nCols);
    m_grid.SetFixedRowCount(m_nFixRows);
    m_grid.SetFixedColumnCount(m_nFixCols);
    // Every cell starts again in the grid's text colour: a page filled a
    // second time shows no red of the first.
    const GridColour text = GridCell().m_textColour;
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col) {
            m_grid.SetItemFgColour(row, col, text);
            if (row < m_nFixRows) {
                m_grid.SetItemText(row, col, titles[col]);
                m_grid.SetItemFormat(row, col, kGridFormatText);
            } else {
                m_grid.SetItemText(row, col, kBlank);
                m_grid.SetItemFormat(row, col, kGridFormatBlank);
            }
        }
}

// Replaces the blank cell's right-aligned, one-line format with left-aligned and wrapped, so a
// text with line ends makes AutoSize raise its row. Cells that should stay right-aligned must be
// written with SetItemText instead.
void VarloGridPage::SetData(int row, int col, const std::string& text) {
    m_grid.SetItemText(row, col, text);
    m_grid.SetItemFormat(row, col, kGridFormatText);
}

// ---- data sheet ----------------------------------------------------------

VarloJobDlg::VarloJobDlg(CGridCtrl& grid, int16_t regionMode)
    : VarloGridPage(grid, regionMode == kVarloRegionPapers ? 8 : 7), m_regionMode(regionMode) {}

// The region mode picks the headings and whether an eighth column exists; the first seven columns
// show the same fields either way. The order of `texts` must follow the order of the titles in
// both lists.
void VarloJobDlg::OnInitDialog(const VarloRecordLists& records) {
    const bool papers = m_regionMode == kVarloRegionPapers;
    std::vector<std::string> titles =
        papers ? std::vector<std::string>{" Survey Paper No. ", "Survey Completed Date ",
                                          "Trav. Vol. Approved Date ", "  Start Trav. Vol. No. ",
                                          "  Start Page No.  ", "   End Trav. Vol. No. ",
                                          "   End Page No.     ", "Job Title"}
               : std::vector<std::string>{" Survey File No. ", " Completed Date ",
                                          " CV. Approved Date ", "  Start Cal. Vol. No. ",
                                          "  Start Page No.  ", "   End Cal. Vol. No. ",
                                          "   End Page No.     "};
    LayOut(titles, records.Jobs().size());
    int row = 1;
    for (const auto& job : records.Jobs()) {
        const std::string* texts[] = {&job->m_surveyFileNumber, &job->m_completionDate,
                                      &job->m_approvalDate,     &job->m_startVolume,
                                      &job->m_startPage,        &job->m_endVolume,
                                      &job->m_endPage};
        for (int col = 0; col < 7; ++col) SetData(row, col, *texts[col]);
        // A fixed text, not taken from the record; the column exists only in this mode.
        if (papers) SetData(row, 7, "Pengukuran");
        ++row;
    }
    m_grid.AutoSize();
}

// The region mode changes the middle heading only; the values below it come from the same field in
// both modes.
void VarloBklDlg::OnInitDialog(const VarloRecordLists& records) {
    LayOut({"      Field Book No.               ",
            m_regionMode == kVarloRegionPapers ? "    Survey Paper No.   " : "    Survey File No.   ",
            "    Field Assistance   "},
           records.FieldBooks().size());
    int row = 1;
    for (const auto& book : records.FieldBooks()) {
        SetData(row, 0, book->m_fieldBook);
        SetData(row, 1, book->m_surveyFileNumber);
        SetData(row, 2, book->m_fieldAssistant);
        ++row;
    }
    m_grid.AutoSize();
}

void VarloLotInfoDlg::OnInitDialog(const VarloRecordLists& records) {
    LayOut({"                    UPI                    ", "    Centroid E Coord   ",
            "    Centroid N Coord   ", "   Area  ", "   Unit For Area    "},
           records.Lots().size());
    int row = 1;
    for (const auto& lot : records.Lots()) {
        // The given area is held in square metres whatever its unit. A lot in any other unit is
        // shown in hectares: 25000 becomes "2.500" with "H ".
        const bool metres = lot->m_areaUnit == kVarloAreaSquareMetres;
        SetData(row, 0, lot->m_upi);
        SetData(row, 1, lot->m_labelEasting);
        SetData(row, 2, lot->m_labelNorthing);
        SetData(row, 3, Format("%.3lf", metres ? lot->m_givenArea : lot->m_givenArea / 10000.0));
        SetData(row, 4, metres ? "M " : "H ");
        ++row;
    }
    m_grid.AutoSize();
}

void VarloBdyDlg::OnInitDialog(const VarloRecordLists& records) {
    // The grid has a row for each boundary line, not for each lot, so the lines are summed before
    // laying out. A lot without lines gets no row.
    size_t lines = 0;
    for (const auto& lot : records.Lots()) lines += lot->m_lines.size();
    LayOut({"      UPI         ", "     From Mark Desc.   ", "    From Stone No.   ",
            "    From E Coord.   ", "    From N Coord.   ", "    From Coord. Type ",
            "    Bearing  ", "    Distance  ", "    Unit For Distance  ", "     To Mark Desc.   ",
            "    To Stone No.   ", "    To E Coord.   ", "    To N Coord.   ",
            "    To Coord. Type ", "    Class Of Survey   ", "    Survey Line Code  ",
            "    Survey Value Code  ", "    Cert. Plan No.  ", "    Remark  "},
           lines);
    int row = 1;
    for (const auto& lot : records.Lots())
        for (const auto& line : lot->m_lines) {
            // The line itself answers its starting point, and m_givenTo the end point as it was
            // given, not the calculated one.
            double fromE = 0.0, fromN = 0.0, toE = 0.0, toN = 0.0;
            line->GetXY(fromE, fromN);
            line->m_givenTo.GetXY(toE, toN);
            // The UPI is repeated on every line of its lot. Titles, this array and the 19 in the
            // loop below go together: a column added to one must be added to all three, at the
            // same place.
            const std::string texts[] = {lot->m_upi,
                                         line->m_fromMark,
                                         line->m_fromStone,
                                         Format("%.3lf", fromE),
                                         Format("%.3lf", fromN),
                                         line->m_fromType,
                                         Format("%.4lf", line->m_bearing),
                                         Format("%.3lf", line->m_distance),
                                         line->m_unit,
                                         line->m_toMark,
                                         line->m_toStone,
                                         Format("%.3lf", toE),
                                         Format("%.3lf", toN),
                                         line->m_toType,
                                         line->m_surveyClass,
                                         line->m_lineCode,
                                         line->m_valueCode,
                                         line->m_cpNumber,
                                         line->m_remark};
            for (int col = 0; col < 19; ++col) SetData(row, col, texts[col]);
            ++row;
        }
    m_grid.AutoSize();
}

void VarloNcpDlg::OnInitDialog(const VarloRecordLists& records) {
    LayOut({" Dari Stn ", " Dari Stone Code  ", " Dari Stone No. ", " Ke Stn ", " Ke Stone Code ",
            " Ke Stone No ", " Bearing ", " Distance ", " FB/CP No ", "Survey Line Code"},
           records.Lines().size());
    int row = 1;
    for (const auto& line : records.Lines()) {
        // Bearing and distance are texts in these records and are shown as they stand, unlike the
        // boundary page, which formats numbers.
        const std::string* texts[] = {&line->m_fromStation, &line->m_fromMark, &line->m_fromStone,
                                      &line->m_toStation,   &line->m_toMark,   &line->m_toStone,
                                      &line->m_bearing,     &line->m_distance, &line->m_fieldBookRef,
                                      &line->m_valueCode};
        for (int col = 0; col < 10; ++col) SetData(row, col, *texts[col]);
        ++row;
    }
    m_grid.AutoSize();
}

// ---- route info ----------------------------------------------------------

VarloTpsDlg::VarloTpsDlg(CGridCtrl& routes, CGridCtrl& lots, CGridCtrl& connections,
                         CGridCtrl& known)
    : m_routes(routes), m_lots(lots), m_connections(connections), m_known(known) {}

// Writes a route's stations from the column after startCol, going on in new rows when one is full.
// `row` must already be blank: if the ranges cannot be expanded, nothing is written and the row
// keeps its blanks. The caller is not told of added rows and need not be, since the next record
// appends at the end of the grid.
void VarloTpsDlg::PlaceStations(CGridCtrl& grid, int row, int startCol, const std::string& route) {
    std::string expanded;
    if (RouteString(route).ExpandRanges(expanded) != kDone) return;
    const std::vector<std::string> names = SplitItems(expanded);
    int col = startCol + 1;
    for (size_t i = 0; i < names.size(); ++i) {
        // The test on i keeps the first name in the caller's row. In a continued row the columns
        // up to startCol stay blank, so the route's heading is not repeated.
        if (i > 0 && i % kStationsPerRow == 0) {
            row = AppendBlankRow(grid);
            col = startCol + 1;
        }
        grid.SetItemText(row, col++, names[i]);
    }
    // The cells after the last name keep the blank of their new row, or get
    // one on the first row.
    for (; col < grid.GetColumnCount(); ++col) grid.SetItemText(row, col, kBlank);
}

// Header and rest run on in one row, `col` counting through both: a header "K,12" fills columns 0
// and 1 and the rest starts in column 2. Items past the last column are refused by the grid. An
// empty item is written as a blank, as an empty text would replace the space already there.
void VarloTpsDlg::AddKnownStation(CGridCtrl& grid, const std::string& header,
                                  const std::string& rest) {
    const int row = AppendBlankRow(grid);
    int col = 0;
    for (const std::string* text : {&header, &rest})
        for (const std::string& item : SplitItems(*text))
            grid.SetItemText(row, col++, item.empty() ? std::string(kBlank) : item);
}

// Sorts the route records into four grids by the first letter of their header. Routes and
// connections share one set of titles, because their rows are built alike. All four are laid out
// before the first record, so a grid without records still shows its titles.
void VarloTpsDlg::OnInitDialog(const VarloRecordLists& records) {
    std::vector<std::string> routeTitles = {" Route "};
    for (const std::string& title : StationTitles(" Stn(%d) ", 1, kStationsPerRow))
        routeTitles.push_back(title);
    std::vector<std::string> lotTitles = {"Type", "Lot", "Negeri", "Daerah", "Mukim", "Seksyen", "Area"};
    for (const std::string& title : StationTitles("Stn(%d)", 1, kStationsPerRow))
        lotTitles.push_back(title);
    LayOutTps(m_routes, routeTitles);
    LayOutTps(m_lots, lotTitles);
    LayOutTps(m_connections, routeTitles);
    LayOutTps(m_known, {"Type", "Stn", "Coord Type", "Northing", "Easting", "Stone Code",
                        "Stone No.", "Rujukan JK", "Unit"});

    for (const auto& record : records.Routes()) {
        // An empty header has no first letter; the zero sends it to the default case instead of
        // reading past the text.
        const char kind = record->m_header.empty() ? '\0' : record->m_header[0];
        switch (kind) {
            case 'K': AddKnownStation(m_known, record->m_header, record->m_stations); break;
            // The whole header goes into column 0 without being split, and the stations begin in
            // column 1.
            case 'T':
            case 'C': {
                CGridCtrl& grid = kind == 'T' ? m_routes : m_connections;
                const int row = AppendBlankRow(grid);
                grid.SetItemText(row, 0, record->m_header);
                PlaceStations(grid, row, 0, record->m_stations);
                break;
            }
            // The lot header is split over the seven columns from Type to Area, 0 to 6. The 6
            // given to PlaceStations is the last of them, which puts the first station in column 7
            // under "Stn(1)"; a change to the lot titles must move it too.
            case 'L': {
                const int row = AppendBlankRow(m_lots);
                int col = 0;
                for (const std::string& item : SplitItems(record->m_header))
                    m_lots.SetItemText(row, col++, item);
                PlaceStations(m_lots, row, 6, record->m_stations);
                break;
            }
            default: break;  // blocks and anything else are not shown
        }
    }
    for (CGridCtrl* grid : {&m_routes, &m_lots, &m_connections, &m_known}) grid->AutoSize();
}

// ---- check sheet -----------------------------------------------------------

std::string VarloMisclosureText(int32_t ratio) { return ratio == 0 ? "TIADA" : Format("%ld", static_cast<long>(ratio)); }

// A ratio of 0 means there is no misclosure to judge and does not fail. Otherwise class 1 needs at
// least 8000 and the other classes 4000: a ratio of 5000 fails in class 1 and passes in class 2,
// while exactly 4000 passes outside class 1.
bool VarloMisclosureFails(int32_t ratio, int16_t surveyClass) {
    return ratio != 0 && (ratio < 4000 || (ratio < 8000 && surveyClass == 1));
}

// The difference is taken relative to the calculated area: 1030 given against 1000 calculated is 3
// percent. Without a calculated area it answers false and leaves percent at 0, which looks like a
// perfect match, so callers must test the answer before using the figure.
bool VarloAreaDifference(const VarloLot& lot, double& percent) {
    percent = 0.0;
    if (lot.m_calculatedArea == 0.0) return false;
    percent = std::fabs(lot.m_givenArea - lot.m_calculatedArea) / lot.m_calculatedArea * 100.0;
    return true;
}

void VarloRouteDlg::OnInitDialog(MapObj* store, int16_t jobSurveyClass) {
    // What the sheet needs of one definition, copied out so that it stays usable after the store's
    // route lists are cleared and can be counted before the grid is laid out.
    struct Listed {
        std::string name;
        int32_t ratio;
        bool connection;
    };
    std::vector<Listed> listed;
    // Without a store the list stays empty and the sheet shows its titles alone.
    if (store) {
        for (const auto& [kind, letter] : {std::pair<int16_t, const char*>{kKindTraverse, "T %s"},
                                           {kKindLot, "L %s"},
                                           {kKindConnectionLine, "C %s"}}) {
            // The store's own route lists are used as working space: cleared, built for one kind,
            // copied from, and cleared again. A caller cannot count on what it had in them before
            // this sheet was filled.
            store->ClearRouteLists();
            store->BuildRouteList(kind);
            for (const SurveyDefinition* definition : store->GetRouteList()) {
                // Only a Loop has a precision ratio. Any other definition gets 0, which is shown
                // as "TIADA" and not marked.
                const auto* loop = dynamic_cast<const Loop*>(definition);
                listed.push_back({Format(letter, definition->GetId().c_str()),
                                  loop ? loop->GetPrecisionRatio() : 0, kind == kKindConnectionLine});
            }
            store->ClearRouteLists();
        }
    }
    // Sized by what is listed, so no definition falls past the last row.
    LayOut({" Route ", "    Linear Misclosure   "}, listed.size());
    int row = 1;
    for (const Listed& item : listed) {
        SetData(row, 0, item.name);
        // A connection line shows "TIADA" whatever its ratio and is never marked red. The other
        // routes are judged by the class of the job, passed in by the caller, not by a class of
        // their own.
        SetData(row, 1, item.connection ? "TIADA" : VarloMisclosureText(item.ratio));
        if (!item.connection) MarkRed(m_grid, row, 1, VarloMisclosureFails(item.ratio, jobSurveyClass));
        ++row;
    }
    m_grid.AutoSize();
}

CGridControlDlg::CGridControlDlg(CGridCtrl& grid) : VarloGridPage(grid, 4) {
    // The handler holds `this` and stays in the grid, so the grid must not report a double click
    // once this dialog is gone.
    m_grid.SetDClickHandler([this](int row, int col) { OnGridDClick(row, col); });
}

void CGridControlDlg::OnInitDialog(const VarloRecordLists& records) {
    // The grid remembers editability and background and gives them to the rows that LayOut then
    // creates.
    m_grid.SetEditable(false);
    m_grid.EnableDragAndDrop(true);
    m_grid.SetGridBkColour(kVarloLightYellow);
    // Kept for OnGridDClick, which uses it to tell lot rows from blank ones; it must match the
    // rows filled below.
    m_lotCount = records.Lots().size();
    LayOut({"                    UPI                    ", "    Diff. Area   ",
            "      Linear     ", "    Coor. Error  "},
           m_lotCount);
    int row = 1;
    for (const auto& lot : records.Lots()) {
        SetData(row, 0, lot->m_upi);
        double percent = 0.0;
        // A lot without a calculated area has no difference to show.
        if (VarloAreaDifference(*lot, percent)) {
            // The doubled sign prints one percent sign: 2.5 is shown as "2.5000%".
            SetData(row, 1, Format("%.4lf%%", percent));
            MarkRed(m_grid, row, 1, percent > 5.0);
        } else {
            SetData(row, 1, "-");
            MarkRed(m_grid, row, 1, true);
        }
        SetData(row, 2, VarloMisclosureText(lot->m_precisionRatio));
        // Each lot is judged by its own survey class here.
        MarkRed(m_grid, row, 2, VarloMisclosureFails(lot->m_precisionRatio, lot->m_surveyClass));
        // Only the value 1 passes; anything else in the field is shown as failed and red.
        const bool passed = lot->m_coordinateCheck == 1;
        SetData(row, 3, passed ? "PASSED" : "FAILED");
        MarkRed(m_grid, row, 3, !passed);
        ++row;
    }
    m_grid.AutoSize();
}

void CGridControlDlg::OnGridDClick(int row, int col) {
    (void)col;
    // Row 1 is lot 0. The title row, blank rows after the last lot and a click with no handler set
    // do nothing. The index counts in the order of the lots at filling, so the sheet must be
    // filled again if the lots change.
    if (row >= 1 && static_cast<size_t>(row) <= m_lotCount && m_openCheckLine)
        m_openCheckLine(static_cast<int32_t>(row - 1));
}

CGridControlDlgNext::CGridControlDlgNext(CGridCtrl& grid) : VarloGridPage(grid, 10) {}

// Shows the lines of the lot at m_lotIndex, which must be set before the call, and gathers the
// lot's totals in m_summary. Answers false when there is no such lot, after telling the user; the
// grid then has only its titles.
bool CGridControlDlgNext::OnInitDialog(const VarloRecordLists& records) {
    m_grid.SetEditable(false);
    m_grid.EnableDragAndDrop(true);
    m_grid.SetGridBkColour(kVarloLightYellow);
    const VarloLot* lot = records.GetLotAt(m_lotIndex);
    // Cleared before the lot is tested, so that a failed call does not leave the figures of an
    // earlier lot.
    m_summary = {};
    LayOut({" Bearing ", " Distance ", "   Lat.   ", "   Dep.   ", "   Given X   ",
            "   Cal. X    ", " Diff. X ", "    Given Y    ", "     Cal. Y    ", " Diff. Y "},
           lot ? lot->m_lines.size() : 0, 1);
    // Done after LayOut, which sets the plain blank format. The values below are written with
    // SetItemText so that this format stays; SetData would turn them to left-aligned text.
    for (int row = 1; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col) m_grid.SetItemFormat(row, col, kNumberFormat);
    if (!lot) {
        Messages().MessageBox("Lot Not Found !", "Warning", MsgButtons::Ok, MsgIcon::Warning);
        m_grid.AutoSize();
        return false;
    }
    // Latitude and departure are shown to two decimals in class 2 and to three in the others:
    // 12.3456 becomes "12.35" or "12.346".
    const char* legFormat = lot->m_surveyClass == 2 ? "%.2lf" : "%.3lf";
    int row = 1;
    for (const auto& line : lot->m_lines) {
        double givenX = 0.0, givenY = 0.0, calcX = 0.0, calcY = 0.0;
        line->m_givenTo.GetXY(givenX, givenY);
        line->m_calculatedTo.GetXY(calcX, calcY);
        // Differences lose their sign, so the limit below holds in both directions.
        const double diffX = std::fabs(givenX - calcX);
        const double diffY = std::fabs(givenY - calcY);
        const std::string texts[] = {Format("%.4lf", line->m_bearing), Format("%.3lf", line->m_distance),
                                     Format(legFormat, line->m_latitude), Format(legFormat, line->m_departure),
                                     Format("%.3lf", givenX),           Format("%.3lf", calcX),
                                     Format("%.3lf", diffX),            Format("%.3lf", givenY),
                                     Format("%.3lf", calcY),            Format("%.3lf", diffY)};
        for (int col = 0; col < 10; ++col) m_grid.SetItemText(row, col, texts[col]);
        // The unrounded difference is tested, so 0.5004 is marked red although the cell reads
        // "0.500". Columns 6 and 9 are the two difference columns and must move with the titles.
        MarkRed(m_grid, row, 6, diffX > 0.5);
        MarkRed(m_grid, row, 9, diffY > 0.5);
        ++row;
    }
    double percent = 0.0;
    const bool hasDifference = VarloAreaDifference(*lot, percent);
    m_summary.m_paNumber = lot->m_cpNumber;
    m_summary.m_upi = lot->m_upi;
    // The plain number, so a ratio of 0 reads "0" here and not "TIADA" as on the lot sheet.
    m_summary.m_linearMisclosure = Format("%ld", static_cast<long>(lot->m_precisionRatio));
    m_summary.m_surveyClass = Format("%d", lot->m_surveyClass);
    // Both areas are shown as held, without the change to hectares that the lot page makes, so
    // they can be compared directly.
    m_summary.m_givenArea = Format("%.3lf", lot->m_givenArea);
    m_summary.m_calculatedArea = Format("%.3lf", lot->m_calculatedArea);
    // A check that could not be made has failed.
    m_summary.m_areaDifference = hasDifference ? Format("%.4lf%%", percent) : "-";
    m_summary.m_areaStatus = hasDifference && percent < 5.0 ? "PASSED" : "FAILED";
    m_summary.m_totalDistance = Format("%.3lf", lot->m_totalDistance);
    m_summary.m_latitudeDifference = Format("%.3lf", lot->m_latitudeMisclosure);
    m_summary.m_departureDifference = Format("%.3lf", lot->m_departureMisclosure);
    m_grid.AutoSize();
    return true;
}
