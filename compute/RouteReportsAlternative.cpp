// The alternative report style (block style, line-list style) and the
// tables of region mode 22.

#include <cmath>
#include <string>

#include "compute/AngleMath.h"
#include "compute/RouteComputation.h"
#include "model/Area.h"
#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Format.h"

namespace {

// The helpers here and the reports below all write through the one shared output device, so the
// order of calls is the order of text on the sheet.
OutputDevice& Out() { return theOutputDevice(); }
void Write(const std::string& text) { Out().WriteText(text); }

// Expects an angle already in packed degree form, as m_bearing is passed. A value in radians has
// to go through RadiansToDms or RadiansToDmsValue first, otherwise it would be printed as if it
// were degrees.
std::string Bearing(double packed) {
    std::string text;
    RouteComputation::FormatDms(packed, text);
    return text;
}

// Region-22 station column: the stone numbers, or the mark abbreviation and
// the name joined by a blank.
std::string Region22Station(const std::string& name) {
    // Each lookup depends on the one before it. With no map, no station of that name or no marker
    // on it, the plain name is returned, so the column still identifies the point.
    MapObj* store = theMapObj();
    Station* station = store ? store->FindStation(name) : nullptr;
    Marker* marker = station ? station->GetMarker() : nullptr;
    if (!marker) return name;
    std::string numbers;
    marker->GetNumberText(numbers);
    // Numbers win over the abbreviation and then stand alone, without the station name. An empty
    // abbreviation would leave a leading blank before the name.
    if (!numbers.empty()) return numbers;
    std::string abbreviation;
    marker->LegacyCodeText(abbreviation);
    return Format("%s %s", abbreviation.c_str(), name.c_str());
}

// The linked point takes precedence over the coordinates held in the leg. Both values test the
// same pointer, so a northing from one source is not paired with an easting from the other.
void PointOf(const RouteLeg& leg, double& northing, double& easting) {
    northing = leg.m_toPoint ? leg.m_toPoint->m_northing : leg.m_northing;
    easting = leg.m_toPoint ? leg.m_toPoint->m_easting : leg.m_easting;
}

}  // namespace

void RouteComputation::WriteBlockStyleReport() {
    if (!m_header) return;
    // Space is requested before anything is written: one line per leg plus 12 more, so a route of
    // 5 legs asks for 17.
    Out().EnsureLines(static_cast<int16_t>(m_header->m_legCount + 12));
    Out().WriteSheetHeading();
    Write(Format("          Block %s\r\n", m_name.c_str()));
    Write("          .............\r\n");
    Write(" \r\n");
    WriteCorrectionTable();
    WriteClosingTotals();
    const double lat = m_header->m_sumLatitudes;
    const double dep = m_header->m_sumDepartures;
    const double length = std::sqrt(lat * lat + dep * dep);
    // Passing departure first and latitude second measures the angle clockwise from north. Sums of
    // 0.003 in latitude and -0.004 in departure give a length of 0.005 and -0.927 rad, which the
    // next step turns into 5.356 rad, about 306.87 degrees.
    double direction = std::atan2(dep, lat);
    if (dep < 0.0) direction += 6.283185307179586;
    // Catches the case the departure test misses: a departure of negative zero with a negative
    // latitude makes atan2 return -pi, although -0.0 is not less than 0.0.
    if (direction < 0.0) direction += 6.283185307179586;
    Write(Format("          TIKAIAN/BERING  : %.3lfm/ %s \r\n", length,
                 Bearing(RadiansToDms(direction)).c_str()));
    // The closing rule and its blank line take two lines, so they are left out when the page has
    // fewer than two remaining.
    if (Out().GetPageLength() - Out().GetLinesOnPage() >= 2) {
        Write(std::string(10, ' ') + std::string(92, '_') + "\r\n");
        Write(" \r\n");
    }
}

// Writes the start station on a row of its own, then one row per leg showing the point that leg
// arrives at. A route without legs gets the start row only.
void RouteComputation::WriteCorrectionTable() {
    if (!m_header) return;
    const int16_t decimals = theWorkspace().GetCoordinatesDecimal();
    double startNorthing = 0.0, startEasting = 0.0;
    if (m_header->m_startPoint) {
        startNorthing = m_header->m_startPoint->m_northing;
        startEasting = m_header->m_startPoint->m_easting;
    }
    std::string start = Format("   %8s", m_startStation.c_str());
    const std::string n = FormatCoordinate(startNorthing);
    const std::string e = FormatCoordinate(startEasting);
    // The padding stands in for the bearing, distance, field book and difference columns. The name
    // takes 11 characters and 54 blanks follow, so the northing starts after 65, exactly where a
    // leg row puts it. Any change to the leg format has to be matched here. Only the default case
    // adds the start reference.
    switch (decimals) {
        case 0: start += std::string(55, ' ') + n + "        " + e + "\r\n"; break;
        case 1: start += std::string(54, ' ') + n + "        " + e + "\r\n"; break;
        case 2: start += std::string(54, ' ') + n + "         " + e + "\r\n"; break;
        default:
            start += std::string(54, ' ') + n + "  " + e + "      " + m_header->m_startReference +
                     "\r\n";
            break;
    }
    Write(start);
    for (RouteLeg* leg = m_header->m_firstLeg; leg; leg = leg->m_next) {
        double northing = 0.0, easting = 0.0;
        PointOf(*leg, northing, easting);
        // The 3 given to NoNegativeZero has to stay in step with the three decimals of the format,
        // because %.3lf by itself prints -0.0004 as -0.000.
        std::string row = Format("   %8s  %10s %10s  %-10s %8.3lf %8.3lf ", leg->m_toStation.c_str(),
                                 Bearing(leg->m_bearing).c_str(),
                                 FormatLength(leg->m_distance).c_str(), leg->m_fieldBookRef.c_str(),
                                 NoNegativeZero(leg->m_latitude, 3),
                                 NoNegativeZero(leg->m_departure, 3));
        row += FormatCoordinate(northing) +
               Format(" (%.3lf)", NoNegativeZero(leg->m_latitudeCorrection, 3)) +
               FormatCoordinate(easting) +
               Format(" (%.3lf)\r\n", NoNegativeZero(leg->m_departureCorrection, 3));
        Write(row);
    }
}

// Prints only two rows, start and end, taken from m_spareLeg and not from the leg list, so it
// needs both the header and that leg. Coordinates have a fixed single decimal whatever the
// workspace setting is.
void RouteComputation::WriteLineListStyleReport() {
    if (!m_header || !m_header->m_spareLeg) return;
    const RouteLeg& spare = *m_header->m_spareLeg;
    Write(" \r\n");
    Out().WriteSheetHeading();
    double startNorthing = 0.0, startEasting = 0.0;
    if (m_header->m_startPoint) {
        startNorthing = m_header->m_startPoint->m_northing;
        startEasting = m_header->m_startPoint->m_easting;
    }
    Out().WriteLine(Format("    %8s", m_startStation.c_str()) + std::string(57, ' ') +
                    FormatCoordinateAs("%10.1lf", startNorthing) + "       " +
                    FormatCoordinateAs("%10.1lf", startEasting) + "\r\n");
    double northing = 0.0, easting = 0.0;
    PointOf(spare, northing, easting);
    // The end name comes from the route, not from the leg. The bearing has no field width, so a
    // change in the length of its text shifts every column after it.
    Out().WriteLine(Format("    %8s   %s %10s KI          %8.3lf %8.3lf    ",
                           m_endStation.c_str(), Bearing(spare.m_bearing).c_str(),
                           FormatLength(spare.m_distance).c_str(),
                           NoNegativeZero(spare.m_latitude, 3),
                           NoNegativeZero(spare.m_departure, 3)) +
                    FormatCoordinateAs("%10.1lf", northing) + "       " +
                    FormatCoordinateAs("%10.1lf", easting) + "\r\n");
    Out().WriteLine(" \r\n");
}

void RouteComputation::WriteRegion22Report() {
    // The mapping works on a local copy, so m_routeType keeps its value. 220 and 230 serve as case
    // labels for the traverse and the direct line, while the other two types are matched by their
    // own constants. Any other type writes nothing.
    int16_t kind = m_routeType;
    if (m_routeType == kRouteTraverse) kind = 220;
    if (m_routeType == kRouteDirectLine) kind = 230;
    switch (kind) {
        case kRouteLot:
            Out().WriteSheetHeading();
            Write("\r\n");
            Write("    NAME STN          UTARA         TIMUR\r\n");
            WriteRegion22LotTable();
            break;
        case 220:
            Write("\r\n");
            Write("***  GARIS TERABAS *** \r\n");
            Write("                                 DITILEK               DISELARAS\r\n");
            Write(Format("No %s\r\n", m_name.c_str()));
            Write("BUKU UKUR     NAME STN     BERING        JARAK    BERING       JARAK        UTARA"
                  "          TIMUR      LAIN_LAIN HAL\r\n");
            Write("---------     --------     ------        -----    ------       -----        -----"
                  "          -----      -------------\r\n");
            Write("\r\n");
            WriteRegion22TraverseTable(220);
            break;
        case 230: WriteDirectLineRow(); break;
        case kRouteCoordConnection: {
            const std::string hyphens = std::string(111, '-') + " \r\n";
            Write("\r\n");
            Write("***  GARIS TEMBAKAN *** \r\n");
            Write(hyphens);
            Write(Format("     No %s\r\n", m_name.c_str()));
            // Shares the row layout of the traverse, but the kind passed here makes the table stop
            // before the closing figures.
            WriteRegion22TraverseTable(kRouteCoordConnection);
            Write(hyphens);
            break;
        }
        default: break;
    }
}

// Shows two bearings and distances per leg: the stored pair, then the pair recomputed from the
// coordinates of consecutive points.
void RouteComputation::WriteRegion22TraverseTable(int16_t kind) {
    if (!m_header) return;
    const int16_t decimals = theWorkspace().GetCoordinatesDecimal();
    Write(Format("              %-12s\r\n", Region22Station(m_startStation).c_str()));
    double prevNorthing = 0.0, prevEasting = 0.0;
    if (m_header->m_startPoint) {
        prevNorthing = m_header->m_startPoint->m_northing;
        prevEasting = m_header->m_startPoint->m_easting;
    }
    double lastNorthing = prevNorthing, lastEasting = prevEasting;
    for (RouteLeg* leg = m_header->m_firstLeg; leg; leg = leg->m_next) {
        double northing = 0.0, easting = 0.0;
        PointOf(*leg, northing, easting);
        double radians = 0.0, distance = 0.0;
        // Easting goes before northing in each pair; swapping them would mirror the bearing. From
        // N 100 E 100 to N 103 E 104 the join is 5 long at about 53.13 degrees.
        BearingDistance(prevEasting, prevNorthing, easting, northing, radians, distance);
        std::string row = Format("%10s    %-12s%10s %10s  %10s %10s   ", leg->m_fieldBookRef.c_str(),
                                 Region22Station(leg->m_toStation).c_str(),
                                 Bearing(leg->m_bearing).c_str(),
                                 FormatLength(leg->m_distance).c_str(),
                                 Bearing(RadiansToDmsValue(radians)).c_str(),
                                 FormatLength(distance).c_str());
        const std::string n = FormatCoordinate(northing);
        const std::string e = FormatCoordinate(easting);
        switch (decimals) {
            case 0: row += "   " + n + "  " + e + " \r\n"; break;
            case 1:
            case 2: row += "   " + n + "  " + e + "   \r\n"; break;
            default: row += "   " + n + "    " + e + "   \r\n"; break;
        }
        Write(row);
        // The arrival point becomes the origin of the next join. The last pair outlives the loop
        // for the scale factor below, and equals the start point when there are no legs.
        prevNorthing = lastNorthing = northing;
        prevEasting = lastEasting = easting;
    }
    Write(" \r\n");
    // Only kind 220 carries the closing figures and the final rule.
    if (kind != 220) return;
    double factor = 1.0;
    double startNorthing = 0.0, startEasting = 0.0;
    if (m_header->m_startPoint) {
        startNorthing = m_header->m_startPoint->m_northing;
        startEasting = m_header->m_startPoint->m_easting;
    }
    // The factor is taken for the straight line from the start to the last point reached, not leg
    // by leg, so this has to follow the loop.
    RsoLineScaleFactor(startEasting, startNorthing, lastEasting, lastNorthing, factor);
    // The two values the form has no source for stay empty and zero.
    Write(Format("SELISEHAN H J: %10s %5.2lf  KETEPATAN 1 : %ld   Q FAKTOR  %.4lf   JUMLAH JARAK %.2lf\r\n",
                 "", 0.0, static_cast<long>(m_header->m_precisionRatio), 0.0,
                 m_header->m_totalDistance));
    Write(Format("          N E:      %5.2lf %5.2lf                        SKALA F   %.3lf \r\n",
                 m_header->m_sumLatitudes, m_header->m_sumDepartures, factor));
    Write("   " + std::string(121, '-') + " \r\n");
}

void RouteComputation::WriteRegion22LotTable() {
    if (!m_header) return;
    Area area;
    // One Area object supplies both the hectare text and the acre figure, so the two printed
    // values come from the same square metres.
    area.SetValueAutoUnit(m_header->m_area, kSquareMetre);
    const double acres = area.ConvertValue(3);
    std::string hectare;
    area.FormatHectareLine(hectare);
    const std::string acreText = Format("%.4lf", acres);
    double startNorthing = 0.0, startEasting = 0.0;
    if (m_header->m_startPoint) {
        startNorthing = m_header->m_startPoint->m_northing;
        startEasting = m_header->m_startPoint->m_easting;
    }
    // Drawn once per table and only after the header check, so a route without a header takes no
    // number.
    const int32_t lotCode = Out().NextSerialNumber();
    Write(Format("    %-12s ", Region22Station(m_startStation).c_str()) +
          FormatCoordinateAs("%10.2lf", startNorthing) + "    " +
          FormatCoordinateAs("%10.2lf", startEasting) +
          Format("                Kod Lot   : %3d   LOT NO : %ld\r\n", static_cast<int>(lotCode),
                 static_cast<long>(m_header->m_lotNumber)));
    int index = 0;
    for (RouteLeg* leg = m_header->m_firstLeg; leg; leg = leg->m_next, ++index) {
        double northing = 0.0, easting = 0.0;
        PointOf(*leg, northing, easting);
        std::string row = Format("    %-12s ", Region22Station(leg->m_toStation).c_str()) +
                          FormatCoordinateAs("%10.2lf", northing) + "    " +
                          FormatCoordinateAs("%10.2lf", easting);
        // The area figures share the first two leg rows, hectares on the first and acres on the
        // second. A lot with a single leg therefore shows hectares only.
        if (index == 0)
            row += Format("                KELUASAN (dlm Ha )     %10s\r\n", hectare.c_str());
        else if (index == 1)
            row += Format("                         (dlm EKAR )  %10s\r\n", acreText.c_str());
        else
            row += "   \r\n";
        Write(row);
    }
    Write("\r\n");
    // Has to run before the centre members are read on the next line, as it hands its result over
    // through them.
    ComputeLineEndCentre();
    Write("    Koord Tengah    " + FormatCoordinateAs("%10.2lf", m_centreNorthing) + "    " +
          FormatCoordinateAs("%10.2lf", m_centreEasting) + "\r\n");
}

// Gives the whole line in one row from m_spareLeg, with no heading or coordinates. Without that
// leg nothing is written.
void RouteComputation::WriteDirectLineRow() {
    if (!m_header || !m_header->m_spareLeg) return;
    const RouteLeg& spare = *m_header->m_spareLeg;
    Write(Format("%-12s  KE  %-12s       %10s   %10s \r\n",
                 Region22Station(m_startStation).c_str(), Region22Station(m_endStation).c_str(),
                 Bearing(spare.m_bearing).c_str(), FormatLength(spare.m_distance).c_str()));
}
