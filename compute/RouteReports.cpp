// Route computation reports: the rows of a computed route written to the
// current output device, and the one-line results of the computation
// window. Every row carries its own "\r\n"; the device counts lines, breaks
// pages and writes headings and footers by its report kind.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "compute/AngleMath.h"
#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "model/Area.h"
#include "model/JobInfo.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// Leg kinds the reports look at.
constexpr int16_t kLegComputedA = 9;
// Counts as computed in the leg tables, but on a spare leg it counts as an existing line in
// WriteDirectLineReport and AddLineToWindow. A change to this kind must suit both uses.
constexpr int16_t kLegComputedB = 11;
constexpr int16_t kLegExisting = 14;

const char* const kRule90 =
    "   ______________________________________________________________________________________"
    "____\r\n";

// The device is asked for at each call rather than kept, so every row goes to the device that is
// current when it is written.
OutputDevice& Out() { return theOutputDevice(); }
void Write(const std::string& text) { Out().WriteText(text); }

JobInfo* Job() { return theWorkspace().GetJobInfo(); }
// Without a job the reports fall back on class 1, three decimals for distances, none for areas and
// state 0, so they can still be formatted.
int16_t SurveyClassOfJob() { return Job() ? Job()->GetSurveyClass() : 1; }
int16_t DistanceDecimalsOfJob() { return Job() ? Job()->GetDistanceDecimals() : 3; }
int16_t AreaDecimalsOfJob() { return Job() ? Job()->GetAreaDecimals() : 0; }
int16_t StateCodeOfJob() { return Job() ? Job()->GetStateCode() : 0; }

bool IsComputedKind(int16_t kind) { return kind == kLegComputedA || kind == kLegComputedB; }

// Room for the two lines that callers write next, a rule and a blank. On a page of 60 lines it
// holds with 58 used and fails with 59.
bool LinesLeft() { return Out().GetPageLength() - Out().GetLinesOnPage() >= 2; }

std::string Blanks(size_t count) { return std::string(count, ' '); }

// Mark text and name column of a station by region mode.
void StationColumns(const std::string& name, std::string& mark, std::string& column) {
    // Both outputs are set before any lookup, since callers reuse the same strings from row to
    // row. A station that is unknown or has no marker prints its bare name and an empty mark, not
    // the mark of the row above.
    mark.clear();
    column = name;
    MapObj* store = theMapObj();
    Station* station = store ? store->FindStation(name) : nullptr;
    Marker* marker = station ? station->GetMarker() : nullptr;
    if (!marker) return;
    // Region 22 prints the legacy code beside the station name, region 21 the legacy code beside
    // the marker's number if it has one, and the other regions the number beside the name.
    const int16_t region = theWorkspace().GetRegionMode();
    std::string numbers;
    marker->GetNumberText(numbers);
    if (region == kRegion22) {
        marker->LegacyCodeText(mark);
    } else if (region == kRegion21) {
        marker->LegacyCodeText(mark);
        if (!numbers.empty()) column = numbers;
    } else {
        mark = numbers;
    }
}

std::string Coordinate(double value) { return RouteComputation::FormatCoordinate(value); }

// Coordinates of the coordinate table: northing, easting and a reference.
std::string CoordinateTableText(double northing, double easting, const std::string& reference) {
    return Coordinate(northing) + "  " + Coordinate(easting) + "    " + reference + "\r\n";
}

std::string LatDepCoordinates(double northing, double easting) {
    switch (theWorkspace().GetCoordinatesDecimal()) {
        case 0: return Coordinate(northing) + "  " + Coordinate(easting) + "\r\n";
        case 1: return Coordinate(northing) + "   " + Coordinate(easting) + " \r\n";
        default: return Coordinate(northing) + "   " + Coordinate(easting) + "\r\n";
    }
}

std::string Bearing(double packed) {
    std::string text;
    RouteComputation::FormatDms(packed, text);
    return text;
}

// The route name as the lines below a lot title name it.
std::string RewriteLotName(const std::string& name, int32_t lotNumber, uint8_t suffix,
                           int32_t lotCount, bool suffixLetters) {
    // A comma with a dash somewhere after it: the text behind the comma is the name, so "A,12-15"
    // becomes "12-15".
    const size_t comma = name.find(',');
    if (comma != std::string::npos && name.find('-', comma + 1) != std::string::npos)
        return name.substr(comma + 1);
    // The search starts at the second character, so a leading dash does not count as the separator
    // of a range. A name without a range is returned as it is.
    const size_t dash = name.size() > 1 ? name.find('-', 1) : std::string::npos;
    if (dash == std::string::npos) return name;
    const char* form = "%ld";
    if (suffixLetters && suffix == kLotSuffixNorth) form = "%ldN";
    if (suffixLetters && suffix == kLotSuffixSouth) form = "%ldS";
    // The title already names the lot itself, so the list below it starts one higher. "12-15" with
    // lot number 12 becomes "13-15" when the count is above 1, and just "13" when it is 1.
    std::string out = Format(form, static_cast<long>(lotNumber) + 1);
    if (lotCount > 1) out += name.substr(dash);
    return out;
}

}  // namespace

// ---- Text helpers

void RouteComputation::FormatDms(double packed, std::string& out) {
    // Beyond this the degrees are no int (the conversion is undefined);
    // NaN and infinities fail the test too.
    constexpr double kLargestDegrees = 2147483647.0;
    // The nine blanks are the width of "%3d %02d %02d", so the columns after an unprintable angle
    // keep their place.
    if (!(std::fabs(packed) < kLargestDegrees)) {
        out.assign(9, ' ');
        return;
    }
    // The angle is packed as degrees, then two digits each of minutes and seconds: 123.4530 gives
    // 123, then 45 from 45.30, then 30, printed as "123 45 30".
    const int degrees = static_cast<int>(packed);
    // The small addition here and in the seconds keeps a value stored a hair low, such as
    // 29.9999999 for 30, from being cut to the number below.
    const double f = (packed - degrees + 1e-9) * 100.0;
    const int minutes = static_cast<int>(f);
    // Fractions of a second are cut off, not rounded, so the seconds cannot be carried up to 60 by
    // a fraction.
    const int seconds = static_cast<int>((f - minutes + 1e-9) * 100.0);
    out = Format("%3d %02d %02d", degrees, minutes, seconds);
}

// Every form is ten characters wide for lengths that fit, so table columns agree whatever the
// job's decimals. With no decimals the figure is rounded and a literal ".0" follows: 123.4 prints
// as 123.0.
std::string RouteComputation::FormatLength(double distance) {
    switch (DistanceDecimalsOfJob()) {
        case 0: return Format("%8.0lf.0", distance);
        case 1: return Format("%10.1lf", distance);
        case 2: return Format("%10.2lf", distance);
        default: return Format("%10.3lf", distance);
    }
}

// Coordinates take their decimals from the workspace, whereas FormatLength takes them from the
// job, so the two can differ within one row.
std::string RouteComputation::FormatCoordinate(double value) {
    switch (theWorkspace().GetCoordinatesDecimal()) {
        case 0: return FormatCoordinateAs("%8.0lf.0", value);
        case 1: return FormatCoordinateAs("%10.1lf", value);
        case 2: return FormatCoordinateAs("%10.2lf", value);
        default: return FormatCoordinateAs("%10.3lf", value);
    }
}

std::string RouteComputation::FormatCoordinateAs(const char* form, double value) {
    // The forms are "%<width>.<decimals>lf" with one decimal digit.
    const char* point = std::strchr(form, '.');
    // The first point counts: "%8.0lf.0" gives 0, although a second point follows as plain text. A
    // form without a digit there counts as 0 too. The number has to match what the form prints,
    // because NoNegativeZero works by it.
    const int decimals = point && point[1] >= '0' && point[1] <= '9' ? point[1] - '0' : 0;
    if (std::isfinite(value)) return Format(form, NoNegativeZero(value, decimals));
    // "inf" or "nan" in a column of figures reads as a value; the column
    // stays empty instead, as wide as the form prints a small number.
    return std::string(Format(form, 0.0).size(), ' ');
}

int16_t RouteComputation::ComputeLineEndCentre() {
    double easting = 0.0;
    double northing = 0.0;
    if (m_lines.empty()) {
        // Nothing to average: the centre stays at the origin.
        SetCentre(0.0, 0.0);
        return 1;
    }
    for (ReducedLine* line : m_lines) {
        // A reversed line is travelled from its To station to its From station, so its end is the
        // From station. Taking ends only keeps a station shared by two consecutive lines from
        // entering twice.
        Station* end = line->GetReversed() ? line->GetFromStation() : line->GetToStation();
        Location* location = end ? end->GetLocation() : nullptr;
        if (!location) continue;
        double x = 0.0, y = 0.0;
        location->GetXY(x, y);
        easting += x;
        northing += y;
    }
    const double count = static_cast<double>(m_lines.size());
    SetCentre(easting / count, northing / count);
    return 1;
}

// ---- Dispatch

int16_t RouteComputation::WriteReport() {
    const Workspace& ws = theWorkspace();
    // The route type picks the form, and some types also depend on the region or survey mode. The
    // answer is 1 for a type without a report too, so it does not tell whether anything was
    // written.
    switch (m_routeType) {
        case kRouteTraverse:
            if (ws.GetRegionMode() == kRegion23 && ws.GetSurveyMode() == kSurveyMode2)
                WriteBlockStyleReport();
            else
                WriteTraverseReport();
            break;
        case kRouteDirectLine: WriteDirectLineReport(); break;
        // Both kinds go to the computation window through ComputationLog, not to the output
        // device, and so does a line list outside survey mode 2.
        case kRouteBaseComparison:
        case kRouteNewBase: AddBaseComparisonLine(); break;
        case kRouteLineList:
            if (ws.GetSurveyMode() == kSurveyMode2)
                WriteLineListStyleReport();
            else
                AddLineToWindow();
            break;
        case kRouteConnectionLine: WriteConnectionLineReport(); break;
        case kRouteBlock: WriteBlockLoopReport(); break;
        case kRouteLot: WriteLotReport(); break;
        case kRouteCoordConnection:
            if (ws.GetSurveyMode() == kSurveyMode2)
                WriteBlockStyleReport();
            else
                WriteConnectivityReport();
            break;
        case kRouteStationList: WriteStationListReport(); break;
        default: break;
    }
    return 1;
}

// ---- Leg tables

void RouteComputation::WriteLegTable() {
    // The header holds the legs, the totals and the start reference, so without one there is
    // nothing to print. The other tables and reports that read it begin with the same test.
    if (!m_header) return;
    const bool jk = theWorkspace().GetJK() == 1;
    std::string mark, column;
    StationColumns(m_startStation, mark, column);
    // The start station has no bearing, distance or field book. The blanks stand in for those
    // columns and bring the reference to the right of the row.
    Write(Format("%8s%7s", mark.c_str(), column.c_str()) + Blanks(73) +
          Format("%s\r\n", m_header->m_startReference.c_str()));
    for (RouteLeg* leg = m_header->m_firstLeg; leg; leg = leg->m_next) {
        // The JK setting spaces the table out with an empty line before each leg. Reports that
        // allow for it in EnsureLines have to count these lines.
        if (jk) Write("\r\n");
        StationColumns(leg->m_toStation, mark, column);
        const std::string bearing = Bearing(leg->m_bearing);
        const std::string distance = FormatLength(leg->m_distance);
        const char* form =
            IsComputedKind(leg->m_kind)
                ? "%8s%7s   %10s  %10s KI    %-15s                            %s\r\n"
                : "%8s%7s   %10s  %10s       %-15s                          %s\r\n";
        Write(Format(form, mark.c_str(), column.c_str(), bearing.c_str(), distance.c_str(),
                     leg->m_fieldBookRef.c_str(), leg->m_fixedReference.c_str()));
    }
}

// Shared by the traverse, connection line, coordinate connection, lot and corrections reports, so
// a change of its columns shows in all of them.
void RouteComputation::WriteCoordinateTable() {
    if (!m_header) return;
    const bool jk = theWorkspace().GetJK() == 1;
    const bool mode21 = theWorkspace().GetRegionMode() == kRegion21;
    const bool renewHeading = m_routeType == kRouteConnectionLine;
    std::string mark, column;
    StationColumns(m_startStation, mark, column);
    Write("\r\n");
    double startNorthing = 0.0, startEasting = 0.0;
    if (m_header->m_startPoint) {
        startNorthing = m_header->m_startPoint->m_northing;
        startEasting = m_header->m_startPoint->m_easting;
    }
    // Both station forms are 16 wide, and the 46 blanks equal the bearing, distance and field book
    // columns of a leg row (2+10+3+10+7+14). The coordinates therefore start after 62 characters
    // in every row.
    Write(Format(mode21 ? "%8s%8s" : "%10s%6s", mark.c_str(), column.c_str()) + Blanks(46) +
          CoordinateTableText(startNorthing, startEasting, m_header->m_startReference));
    for (RouteLeg* leg = m_header->m_firstLeg; leg; leg = leg->m_next) {
        if (jk) Write("\r\n");
        // No lines on the page means that a new one has begun. The route's field books are handed
        // to the device again before the row is written, so that they belong to this page as well.
        if (renewHeading && Out().GetLinesOnPage() == 0) Out().AddFieldBooks(m_heading);
        StationColumns(leg->m_toStation, mark, column);
        const std::string bearing = Bearing(leg->m_bearing);
        const std::string distance = FormatLength(leg->m_distance);
        const char* form;
        if (IsComputedKind(leg->m_kind))
            form = mode21 ? "%8s%8s  %10s   %10s KI    %-14s" : "%10s%6s  %10s   %10s KI    %-14s";
        else
            form = mode21 ? "%8s%8s  %10s   %10s       %-14s" : "%10s%6s  %10s   %10s       %-14s";
        // The leg's own coordinates serve where it has no end point attached; where there is one,
        // the point's values win.
        double northing = leg->m_northing, easting = leg->m_easting;
        if (leg->m_toPoint) {
            northing = leg->m_toPoint->m_northing;
            easting = leg->m_toPoint->m_easting;
        }
        Write(Format(form, mark.c_str(), column.c_str(), bearing.c_str(), distance.c_str(),
                     leg->m_fieldBookRef.c_str()) +
              CoordinateTableText(northing, easting, leg->m_fixedReference));
    }
}

void RouteComputation::WriteLatDepTable() {
    if (!m_header) return;
    std::string mark, column;
    StationColumns(m_startStation, mark, column);
    double startNorthing = 0.0, startEasting = 0.0;
    if (m_header->m_startPoint) {
        startNorthing = m_header->m_startPoint->m_northing;
        startEasting = m_header->m_startPoint->m_easting;
    }
    // 14 characters of station and 51 blanks put the start coordinates after 65 characters, as in
    // the leg rows, whose bearing, distance, field book, latitude and departure take the same 51.
    Write(Format("%8s%6s", mark.c_str(), column.c_str()) + Blanks(51) +
          FormatCoordinateAs("%10.3lf", startNorthing) + "   " +
          FormatCoordinateAs("%10.3lf", startEasting) + "      " + m_header->m_startReference +
          "\r\n");
    for (RouteLeg* leg = m_header->m_firstLeg; leg; leg = leg->m_next) {
        StationColumns(leg->m_toStation, mark, column);
        const std::string bearing = Bearing(leg->m_bearing);
        const std::string distance = FormatLength(leg->m_distance);
        double northing = leg->m_northing, easting = leg->m_easting;
        if (leg->m_toPoint) {
            northing = leg->m_toPoint->m_northing;
            easting = leg->m_toPoint->m_easting;
        }
        // The 3 passed to NoNegativeZero matches the three decimals of the form; change both
        // together.
        Write(Format("%8s%6s  %10s %10s %-9s%8.3lf %8.3lf ", mark.c_str(), column.c_str(),
                     bearing.c_str(), distance.c_str(), leg->m_fieldBookRef.c_str(),
                     NoNegativeZero(leg->m_latitude, 3), NoNegativeZero(leg->m_departure, 3)) +
              LatDepCoordinates(northing, easting));
    }
    Write(" \r\n");
}

// ---- Closing totals

void RouteComputation::WriteClosingTotals() {
    if (!m_header) return;
    const Workspace& ws = theWorkspace();
    const int16_t coordDecimals = ws.GetCoordinatesDecimal();
    // These reports show the computed end coordinates on the rule itself. They come from the spare
    // leg, so without one the plain rule is written instead.
    const bool endOnRule = m_routeType == kRouteCoordConnection ||
                           (m_routeType == kRouteTraverse && ws.GetShowLatDep() == 1);
    if (endOnRule && m_header->m_spareLeg) {
        const double northing = m_header->m_spareLeg->m_northing;
        const double easting = m_header->m_spareLeg->m_easting;
        // 62 underscores and the three characters of "(  " make 65, the place where the
        // coordinates start in WriteLatDepTable, so the computed end falls under that column.
        std::string rule(62, '_');
        if (coordDecimals == 0)
            rule += "(  " + Coordinate(northing) + "  " + Coordinate(easting) + " )     kira\r\n";
        else
            rule += "(  " + Coordinate(northing) + "   " + Coordinate(easting) + " )  kira\r\n";
        Write(rule);
    } else {
        Write(kRule90);
    }
    Write(" \r\n");

    std::string total = "                  JUMLAH     ";
    // All forms come out 12 wide for totals that fit; the first has ten places and a literal ".0".
    switch (DistanceDecimalsOfJob()) {
        case 0: total += Format("%10.0lf.0", m_header->m_totalDistance); break;
        case 1: total += Format("%12.1lf", m_header->m_totalDistance); break;
        case 2: total += Format("%12.2lf", m_header->m_totalDistance); break;
        default: total += Format("%12.3lf", m_header->m_totalDistance); break;
    }
    // The test guards the subtraction: the sizes are unsigned, so a total of more than 53
    // characters would otherwise ask for an enormous number of blanks.
    if (total.size() < 53) total += Blanks(53 - total.size());
    if (ws.GetTikaianShow() == 1) {
        // Further blanks before the misclosure by the coordinate decimals: one for 2, none for 3
        // and two for the rest.
        if (coordDecimals == 2)
            total += " ";
        else if (coordDecimals != 3)
            total += "  ";
        const char* form = SurveyClassOfJob() == 1 ? "TIKAIAN    %8.3lf    %8.3lf\r\n"
                                                   : "TIKAIAN    %8.2lf    %8.2lf\r\n";
        // Must follow the decimals of the form chosen above, three for survey class 1 and two for
        // the others.
        const int decimals = SurveyClassOfJob() == 1 ? 3 : 2;
        total += Format(form, NoNegativeZero(m_header->m_sumLatitudes, decimals),
                        NoNegativeZero(m_header->m_sumDepartures, decimals));
    } else {
        total += " \r\n";
    }
    Write(total);
    Write(kRule90);
    Write(" \r\n");
    // The lot reports put the precision ratio on one line with the area, so writing it here would
    // print it twice.
    if (m_routeType == kRouteLot) return;
    // A ratio of 0 means that there is none to state, and the word TIADA takes the place of the
    // number.
    if (m_header->m_precisionRatio == 0)
        Write("   TIKAIAN LURUS 1 : TIADA\r\n");
    else
        Write(Format("   TIKAIAN LURUS 1 : %ld\r\n", static_cast<long>(m_header->m_precisionRatio)));
    if (LinesLeft()) {
        Out().WriteRule();
        Write(" \r\n");
    }
}

// ---- Reports of the standard form

void RouteComputation::WriteTraverseReport() {
    if (!m_header) return;
    // Room is asked for before the heading is written, for the legs and ten further lines: a
    // traverse of 12 legs asks for 22.
    Out().EnsureLines(static_cast<int16_t>(m_header->m_legCount + 10));
    Out().WriteSheetHeading();
    // Region 22 has a form of its own that replaces the title, the table and the totals, hence the
    // return.
    if (theWorkspace().GetRegionMode() == kRegion22) {
        WriteRegion22Report();
        return;
    }
    const std::string title = Format("   Traverse %s\r\n", m_name.c_str());
    Write(title);
    // The line break counts in the size. "   Traverse 5" and its break have 15 characters, so 11
    // underscores follow two blanks: they start one column before the title and end with it.
    Write("  " + std::string(title.size() > 4 ? title.size() - 4 : 0, '_') + "\r\n");
    Write(" \r\n");
    const Workspace& ws = theWorkspace();
    // One table is written. Latitudes and departures come before coordinates when both settings
    // are on, and the plain leg table is left when neither is.
    if (ws.GetShowLatDep() == 1)
        WriteLatDepTable();
    else if (ws.GetShowCoord() == 1)
        WriteCoordinateTable();
    else
        WriteLegTable();
    WriteClosingTotals();
}

void RouteComputation::WriteBlockLoopReport() {
    if (!m_header) return;
    MapObj* store = theMapObj();
    // Every mean line of the job is counted into the room asked for, not just those of this block.
    const int32_t meanLines = store ? static_cast<int32_t>(store->GetMeanLines().size()) : 0;
    Out().EnsureLines(static_cast<int16_t>(m_header->m_legCount + meanLines + 9));
    Out().WriteSheetHeading();
    const std::string title = Format("   %s\r\n", m_name.c_str());
    Write(title);
    // Three blanks and the two characters of the line break are taken off, so the underline is
    // exactly as long as the name.
    Write("   " + std::string(title.size() > 5 ? title.size() - 5 : 0, '_') + "\r\n");
    Write(" \r\n");
    WriteLegTable();
    WriteClosingTotals();
}

void RouteComputation::WriteConnectivityReport() {
    if (!m_header) return;
    Out().EnsureLines(static_cast<int16_t>(m_header->m_legCount + 10));
    Out().WriteSheetHeading();
    if (theWorkspace().GetRegionMode() == kRegion22) {
        WriteRegion22Report();
        return;
    }
    // Region 21 has no form of its own: it gets the standard one.
    Write(Format("     Kodinet Tutup %s\r\n", m_name.c_str()));
    Write(" \r\n");
    WriteCoordinateTable();
    WriteClosingTotals();
}

void RouteComputation::WriteConnectionTotalsReport() {
    if (!m_header) return;
    Out().EnsureLines(static_cast<int16_t>(m_header->m_legCount + 2));
    Out().WriteSheetHeading();
    // This changes the route itself, and the kind stays 1 after the report. It comes before
    // SumLegs so that the sums are made with the changed kind.
    if (m_straightChain && m_header->m_lastLeg) m_header->m_lastLeg->m_kind = 1;
    SumLegs();
    WriteLatDepTable();
    const std::string rule = Blanks(15) + std::string(69, '_') + "\r\n";
    Write(rule);
    Write(" \r\n");
    // The decimals of this total go by the survey class, not by the job's distance decimals as in
    // WriteClosingTotals.
    Write(Format(SurveyClassOfJob() == 1 ? "                JUMLAH%12.3lf\r\n"
                                         : "                JUMLAH%12.2lf\r\n",
                 m_header->m_totalDistance));
    Write(rule);
    Write(" \r\n");
}

void RouteComputation::WriteConnectionLineReport() {
    if (!m_header) return;
    // The form with the coordinate table belongs to report kind 1; on a device of another kind the
    // route gets the table with totals.
    if (Out().GetReportKind() != 1) {
        WriteConnectionTotalsReport();
        return;
    }
    // With JK no title is written, and three lines are asked for beyond the legs instead of one.
    if (theWorkspace().GetJK() == 1) {
        if (Out().EnsureLines(static_cast<int16_t>(m_header->m_legCount + 3)))
            Out().ClearFieldBooks();
    } else if (Out().EnsureLines(static_cast<int16_t>(m_header->m_legCount + 1))) {
        Out().WriteSheetHeading();
        Write("               GARISAN SAMBUNGAN\r\n");
        Out().ClearFieldBooks();
    }
    // Comes after the clearing above, which would otherwise wipe out this route's own books.
    Out().AddFieldBooks(m_heading);
    // Kind 1 is not a computed kind, so WriteCoordinateTable prints this leg without the KI mark.
    // It must be set before the table is written, and it stays set.
    if (m_straightChain && m_header->m_lastLeg) m_header->m_lastLeg->m_kind = 1;
    Write(" \r\n");
    WriteCoordinateTable();
    Write(" \r\n");
}

void RouteComputation::WriteDirectLineReport() {
    if (!m_header) return;
    RouteLeg* spare = m_header->m_spareLeg.get();
    // The spare leg is the direct line between the two ends. For these kinds the report adds a row
    // with the values of the line held by the job, hence three further lines instead of two.
    const bool existing = spare && (spare->m_kind == kLegExisting || spare->m_kind == kLegComputedB);
    Out().EnsureLines(static_cast<int16_t>(m_header->m_legCount + (existing ? 3 : 2)));
    if (theWorkspace().GetRegionMode() == kRegion22) {
        WriteRegion22Report();
        return;
    }
    const bool jk = theWorkspace().GetJK() == 1;
    const bool mode23 = theWorkspace().GetRegionMode() == kRegion23;
    const bool mode21 = theWorkspace().GetRegionMode() == kRegion21;
    // Every row goes through here so that JK gets its blank line after it.
    auto row = [&](const std::string& text) {
        Write(text);
        if (jk) Write(" \r\n");
    };
    // The title follows the heading only when the device answers 1, so several direct lines in a
    // row can share one title.
    if (Out().WriteSheetHeading() == 1) Write("         Hitungan Bering Dan Jarak Terus\r\n");
    std::string startMark, startColumn;
    StationColumns(m_startStation, startMark, startColumn);
    row(Format(mode23 ? "%8s%6s\r\n" : "%6s%8s\r\n", startMark.c_str(), startColumn.c_str()));
    std::string mark, column;
    for (RouteLeg* leg = m_header->m_firstLeg; leg; leg = leg->m_next) {
        StationColumns(leg->m_toStation, mark, column);
        row(Format(mode21 ? "%6s%8s   %10s   %10s       %-15s\r\n"
                          : "%8s%6s   %10s   %10s       %-15s\r\n",
                   mark.c_str(), column.c_str(), Bearing(leg->m_bearing).c_str(),
                   FormatLength(leg->m_distance).c_str(), leg->m_fieldBookRef.c_str()));
    }
    // Without the direct line the report ends with the legs.
    if (!spare) return;
    if (mode21) {
        // The two station columns are joined into one of 14 characters, the width they have in the
        // rows above. The row names the start station because the direct line leads back to it.
        const std::string joined = Format("%6s%8s", startMark.c_str(), startColumn.c_str());
        row(Format("%14s   %10s   %10s Ki    %-15s\r\n", joined.c_str(),
                   Bearing(spare->m_bearing).c_str(), FormatLength(spare->m_distance).c_str(),
                   spare->m_fieldBookRef.c_str()));
    } else {
        row(Format("%8s%6s   %10s   %10s Ki    %-15s\r\n", startMark.c_str(), startColumn.c_str(),
                   Bearing(spare->m_bearing).c_str(), FormatLength(spare->m_distance).c_str(),
                   spare->m_fieldBookRef.c_str()));
    }
    if (existing) {
        MapObj* store = theMapObj();
        // Looked up first in the direction of the direct line, from the end station to the start.
        // A line held only the other way round is used too, but its bearing has to be turned.
        ReducedLine* line = store ? store->FindLine(m_endStation, m_startStation) : nullptr;
        bool reversed = false;
        if (!line && store) {
            line = store->FindLine(m_startStation, m_endStation);
            reversed = line != nullptr;
        }
        if (!line) return;
        // The held values replace the computed ones in the spare leg. The Ki row must therefore be
        // written before this point, and AddLineToWindow below shows the held values.
        spare->m_distance = line->GetDistance().GetMetres();
        double bearing = line->GetBearing().GetValue();
        // The line was found from start to end, while the row states it from end to start.
        if (reversed) ReverseBearingDms(bearing, bearing);
        spare->m_bearing = bearing;
        row(Format("                 %10s   %10s Ak\r\n", Bearing(spare->m_bearing).c_str(),
                   FormatLength(spare->m_distance).c_str()));
    }
    Write(" \r\n");
    // The line also goes to the computation window when listing is on. A held line that was not
    // found has already ended the report above.
    if (m_listLines == 1) AddLineToWindow();
}

// ---- Lots

void RouteComputation::WriteLotReport() {
    if (!m_header) return;
    const Workspace& ws = theWorkspace();
    const bool jk = ws.GetJK() == 1;
    const int32_t lines = static_cast<int32_t>(m_lines.size());
    // JK doubles the rows: a lot of four lines asks for 21 lines with it and 16 without.
    Out().EnsureLines(static_cast<int16_t>(jk ? lines * 2 + 13 : lines + 12));
    if (ws.GetRegionMode() == kRegion22) {
        WriteRegion22Report();
        return;
    }
    Out().AddFieldBooks(m_heading);
    Write(" \r\n");

    const int16_t state = StateCodeOfJob();
    const long lotNumber = m_header->m_lotNumber;
    std::string title;
    std::string name = m_name;
    // For these states a group of lots gets a title with its lot number alone. `name` is rewritten
    // to the remaining lots, which the sentence about equal dimensions lists further down.
    if (m_lotCount != 0 && (state == 8 || state == 7 || state == 2)) {
        if (m_lotSuffix == kLotSuffixNorth)
            title = Format("   LOT %ldN\r\n", lotNumber);
        else if (m_lotSuffix == kLotSuffixSouth)
            title = Format("   LOT %ldS\r\n", lotNumber);
        else
            title = Format("   LOT %ld\r\n", lotNumber);
        name = RewriteLotName(m_name, m_header->m_lotNumber, m_lotSuffix, m_lotCount, true);
    } else if (m_frameLot) {
        title = Format("   Frame %s\r\n", m_name.c_str());
    } else {
        title = Format("   LOT   %s\r\n", m_name.c_str());
    }
    Write(title);
    // Exactly as long as the visible title: "   LOT 12" and its break have 11 characters, which
    // leaves 6 underscores.
    Write("   " + std::string(title.size() > 5 ? title.size() - 5 : 0, '_') + "\r\n");
    if (jk) Write(" \r\n");
    WriteCoordinateTable();
    // For a lot this stops before the precision ratio, which starts the line built next.
    WriteClosingTotals();

    std::string line = m_header->m_precisionRatio == 0
                           ? std::string("   TIKAIAN LURUS 1 : TIADA   ")
                           : Format("   TIKAIAN LURUS 1 : %ld   ",
                                    static_cast<long>(m_header->m_precisionRatio));
    const double a = m_header->m_area;
    Area area;
    // The unit follows the size of the area. The hectare text is made once here and used by most
    // of the state forms below.
    area.SetValueAutoUnit(a, kSquareMetre);
    std::string hectare;
    area.FormatHectareLine(hectare);
    // A job with area decimals prints its own formatted figure in square metres; otherwise the
    // forms round `a` themselves.
    const bool ownText = AreaDecimalsOfJob() != 0;
    // The square-metre forms print square metres with the job's decimals,
    // also where the area's own text has switched to hectares.
    std::string own;
    if (ownText) {
        Area metres;
        metres.Set(a, kSquareMetre, static_cast<uint8_t>(AreaDecimalsOfJob()));
        metres.FormatValue(own);
    }
    const char* n = name.c_str();
    // Square metres: the area's own text, or whole metres, or one decimal
    // below 1 m².
    auto metres = [&](const char* ownForm, const char* wholeForm, const char* smallForm) {
        if (ownText) return Format(ownForm, own.c_str());
        // Below one square metre a whole number says too little: 0.4 would print as 0, so it gets
        // one decimal.
        if (a >= 1.0) return Format(wholeForm, a);
        return Format(smallForm, a);
    };
    // A count other than 0 means that the sheet stands for several lots, and most states then name
    // them beside the area.
    if (m_lotCount != 0) {
        switch (state) {
            case 1:
                // State 1 has three ranges: below 1 m² without the lot names, from 20000 m² (2
                // hectares) in hectares, and between them in square metres.
                if (a < 1.0)
                    line += ownText ? Format("LUAS SE LOT = ( %s METER PERSEGI ) \r\n", own.c_str())
                                    : Format("LUAS SE LOT = ( %.1lf METER PERSEGI ) \r\n", a);
                else if (a >= 20000.0)
                    line += Format("LUAS SE LOT %s = ", n) + hectare;
                else
                    line += ownText
                                ? Format("LUAS SE LOT %s = ( %s METER PERSEGI ) \r\n", n, own.c_str())
                                : Format("LUAS SE LOT %s = ( %.0lf METER PERSEGI ) \r\n", n, a);
                break;
            case 2:
            case 7:
            case 8: {
                // These states give the area without names and then a second row saying which lots
                // share the dimensions. Its lot number carries the same suffix letter as the
                // title.
                line += metres("LUAS = ( %s METER PERSEGI ) ", "LUAS = ( %.0lf METER PERSEGI ) ",
                               "LUAS = ( %.1lf METER PERSEGI ) ") +
                        hectare;
                const char* form =
                    m_lotSuffix == kLotSuffixNorth
                        ? "   DIMENSA DAN KELUASAN BAGI LOT %s ADALAH SAMA DENGAN LOT %ldN\r\n"
                    : m_lotSuffix == kLotSuffixSouth
                        ? "   DIMENSA DAN KELUASAN BAGI LOT %s ADALAH SAMA DENGAN LOT %ldS\r\n"
                        : "   DIMENSA DAN KELUASAN BAGI LOT %s ADALAH SAMA DENGAN LOT %ld\r\n";
                line += Format(form, n, lotNumber);
                break;
            }
            // State 3 prints no area for a group; the line ends after the precision ratio.
            case 3: line += " \r\n"; break;
            case 21:
                if (ownText)
                    line += Format("LUAS SE LOT %s = ( %s SQM ) ", n, own.c_str());
                else if (a >= 1.0)
                    line += Format("LUAS SE LOT %s = ( %.0lf SQM ) ", n, a);
                else
                    line += Format("LUAS SE LOT = ( %.1lf SQM ) ", a);
                line += hectare;
                break;
            case 22:
                // The area is given in hectares and in EKAR with four decimals, without a figure
                // in square metres.
                line += Format("KELUASAN ( dlm Ha ) = %s ", hectare.c_str()) +
                        Format(" ( dlm EKAR ) = %.4lf \r\n", area.ConvertValue(3));
                break;
            default:
                if (ownText)
                    line += Format("LUAS SE LOT %s = ( %s METER PERSEGI ) ", n, own.c_str());
                else if (a >= 1.0)
                    line += Format("LUAS SE LOT %s = ( %.0lf METER PERSEGI ) ", n, a);
                else
                    line += Format("LUAS SE LOT = ( %.1lf METER PERSEGI ) ", a);
                line += hectare;
                break;
        }
    } else if (m_frameLot) {
        // A frame gets no area, only the end of the line that holds its ratio.
        line += "\r\n";
    } else {
        switch (state) {
            case 1:
                // The same limit as for a group of lots, but without names, since the title
                // already names the single lot.
                if (a >= 20000.0)
                    line += "LUAS = " + hectare;
                else
                    line += metres("LUAS = ( %s METER PERSEGI ) \r\n",
                                   "LUAS = ( %.0lf METER PERSEGI ) \r\n",
                                   "LUAS = ( %.1lf METER PERSEGI ) \r\n");
                break;
            case 21:
                line += metres("LUAS = %s SQM ", "LUAS = ( %.0lf SQM ) ", "LUAS = ( %.1lf SQM ) ") +
                        hectare;
                break;
            case 22:
                line += Format("KELUASAN ( dlm Ha ) = %s ", hectare.c_str()) +
                        Format(" ( dlm EKAR ) = %.4lf \r\n", area.ConvertValue(3));
                break;
            default:
                line += metres("LUAS = ( %s METER PERSEGI ) ", "LUAS = ( %.0lf METER PERSEGI ) ",
                               "LUAS = ( %.1lf METER PERSEGI ) ") +
                        hectare;
                break;
        }
    }
    // The ratio and the area were gathered in one string, so they reach the device in one call.
    Write(line);

    // With this setting each lot ends its page, so the next one starts on a new sheet.
    if (ws.GetPrintIndividualLot() == 1) {
        Out().WriteRule();
        Out().EndPage();
    } else if (ws.GetLinesPerPage() - Out().GetLinesOnPage() - 12 > 2) {
        // Twelve lines are held back for a further lot. On a page of 60 lines the rule is written
        // with 45 used (3 left over) but not with 46 (2 left over).
        Out().WriteRule();
        Write(" \r\n");
    }
}

void RouteComputation::WriteLotSheetReport() {
    if (!m_header) return;
    const long lotNumber = m_header->m_lotNumber;
    // Unlike WriteLotReport this form does not vary with region, state or JK, so its room is
    // simply the lines and 12 more.
    Out().EnsureLines(static_cast<int16_t>(m_lines.size() + 12));
    Out().AddFieldBooks(m_heading);
    Write(" \r\n");
    Write(Format("    Lot %ld\r\n", lotNumber));
    Write("     ---------------\r\n");
    Write(" \r\n");
    // Passed without suffix letters: the title above prints the bare lot number, and the list of
    // lots follows it.
    const std::string name =
        RewriteLotName(m_name, m_header->m_lotNumber, m_lotSuffix, m_lotCount, false);
    WriteCoordinateTable();
    WriteClosingTotals();
    std::string line = m_header->m_precisionRatio == 0
                           ? std::string("     TIKAIAN LURUS 1 : TIADA     ")
                           : Format("     TIKAIAN LURUS 1 : %ld       ",
                                    static_cast<long>(m_header->m_precisionRatio));
    Area area;
    area.SetValueAutoUnit(m_header->m_area, kSquareMetre);
    std::string hectare;
    area.FormatHectareLine(hectare);
    // Whole square metres whatever area decimals the job has, followed by the hectare text.
    line += Format("LUAS = ( %.0lf METER PERSEGI ) ", m_header->m_area) + hectare;
    Write(line);
    Write(Format("     DIMENSA DAN KELUASAN BAGI LOT-LOT %s ADALAH SAMA DENGAN LOT %ld\r\n",
                 name.c_str(), lotNumber));
    if (theWorkspace().GetLinesPerPage() - Out().GetLinesOnPage() - 12 > 2) {
        Out().WriteRule();
        Write(" \r\n");
    }
}

// ---- Station list

void RouteComputation::WriteStationListReport() {
    Write("          Station ID         Northing        Easting      Status\r\n");
    Write(Blanks(5) + std::string(60, '_') + "\r\n");
    MapObj* store = theMapObj();
    // Without a store the sheet keeps its column headings and no rows.
    if (!store) return;
    // The pointers are borrowed for sorting; the store goes on owning the stations, and its own
    // order is not touched.
    std::vector<Station*> stations;
    for (const auto& [key, station] : store->GetStations()) stations.push_back(station.get());
    // Stable, so equal keys keep the store's name order.
    std::stable_sort(stations.begin(), stations.end(), [](Station* a, Station* b) {
        // Compared as numbers, so 9 comes before 10; compared as text, 10 would come first.
        return ParseInt(a->GetName()) < ParseInt(b->GetName());
    });
    for (Station* station : stations) {
        double easting = 0.0, northing = 0.0;
        // GetXY fills the easting first, while the row prints the northing first. A station
        // without a location prints zeros.
        if (Location* location = station->GetLocation()) location->GetXY(easting, northing);
        // Any status other than fixed or computed is listed as FRESH.
        const char* status = station->GetStatus() == kStationFixed      ? "FIXED \r\n"
                             : station->GetStatus() == kStationComputed ? "COMPUTE\r\n"
                                                                        : "FRESH\r\n";
        Write(Format("     %15s      ", station->GetName().c_str()) +
              FormatCoordinateAs("%10.3lf", northing) + "      " +
              FormatCoordinateAs("%10.3lf", easting) + "      " + status);
    }
}

// ---- Corrections of the equal shift

void RouteComputation::WriteCorrectionsReport() {
    // The corrections are printed as they stand in the header, so the adjustment has to fill the
    // sums before this is called.
    if (!m_header) return;
    Out().EnsureLines(static_cast<int16_t>(m_header->m_legCount + 10));
    Out().WriteSheetHeading();
    Write(Format("           Kodinet Tutup %s\r\n", m_name.c_str()));
    Write(" \r\n");
    WriteCoordinateTable();
    Write("            ______________________________________________________________\r\n");
    Write(" \r\n");
    // The sums of latitudes and departures serve as the two corrections, with three decimals for
    // every survey class, unlike the closing totals.
    Write(Format("           PEMBETULAN UNTUK U/S- :    %10.3lf\r\n",
                 NoNegativeZero(m_header->m_sumLatitudes, 3)));
    Write(Format("           PEMBETULAN UNTUK T/B- :    %10.3lf\r\n",
                 NoNegativeZero(m_header->m_sumDepartures, 3)));
    Write(" \r\n");
    // On a page that is nearly full the closing rule is left out rather than carried over to the
    // next one.
    if (LinesLeft()) {
        Out().WriteRule();
        Write(" \r\n");
    }
}

// ---- Computation window

void RouteComputation::AddLineToWindow() {
    // The window shows only the direct line between the two ends, which is the spare leg, so
    // without one nothing is added.
    if (!m_header || !m_header->m_spareLeg) return;
    const RouteLeg& spare = *m_header->m_spareLeg;
    const bool existing = spare.m_kind == kLegExisting || spare.m_kind == kLegComputedB;
    std::string text;
    if (m_routeType == kRouteDirectLine) {
        // The bearing goes out as the packed number, not through FormatDms: 45.3015 stands for 45
        // degrees, 30 minutes and 15 seconds.
        text = Format(spare.m_kind == kLegExisting ? "Garisan  %8s  - %8s  %8.4lf  %10.3lf Ak"
                                                   : "Garisan  %8s  - %8s  %8.4lf  %10.3lf Ki",
                      m_endStation.c_str(), m_startStation.c_str(), spare.m_bearing,
                      spare.m_distance);
    } else if (existing) {
        // An existing line is named from start to end, a computed one from end to start.
        text = Format("Garisan  %8s  - %8s  %8.4lf  %10.3lf Ak", m_startStation.c_str(),
                      m_endStation.c_str(), spare.m_bearing, spare.m_distance);
    } else {
        text = Format("Garisan  %8s  - %8s  %8.4lf  %10.3lf Ki", m_endStation.c_str(),
                      m_startStation.c_str(), spare.m_bearing, spare.m_distance);
    }
    // Lines that the job already holds stand out by colour 3; the others use the window's normal
    // colour.
    if (existing)
        ComputationLog().AddReportLineColor(text, 3);
    else
        ComputationLog().AddReportLine(text);
}

void RouteComputation::AddBaseComparisonLine() {
    if (!m_header || !m_header->m_spareLeg) return;
    const RouteLeg& spare = *m_header->m_spareLeg;
    if (m_routeType == kRouteBaseComparison) {
        // The heading comes with the base comparison only, so a new base added after it stands
        // under the same heading.
        ComputationLog().AddReportLine("BASE COMPARISON");
        ComputationLog().AddReportLine(Format("PO   base   %8s - %8s  :  %8.4lf  %10.3lf",
                                              m_endStation.c_str(), m_startStation.c_str(),
                                              spare.m_bearing, spare.m_distance));
    } else {
        // The label is as long as the one for the PO base, so the stations, bearings and distances
        // of the two rows line up for comparison.
        ComputationLog().AddReportLine(Format("New  base   %8s - %8s  :  %8.4lf  %10.3lf",
                                              m_endStation.c_str(), m_startStation.c_str(),
                                              spare.m_bearing, spare.m_distance));
    }
}
