// Route reports: leg tables, closing totals, the traverse, lot, station-list
// and corrections reports, the computation-window lines and the region-22
// forms, checked as the bytes handed to the output device.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "model/Marker.h"
#include "output/OutputDevice.h"
#include "output/ReportDevice.h"
#include "platform/Format.h"
#include "route_job_builder.h"
#include "support/TempFolder.h"
#include "support/TextCaptureDevice.h"
#include "support/TestFiles.h"

namespace {

// Builds routes with hand-set results, writes them through the report methods and compares the
// text that reaches the output device. The fixture installs a capturing device and a base set of
// workspace settings, and a test changes the settings it cares about before it writes. Short
// checks search the captured bytes for a fragment, while whole layouts are compared with golden
// files. The bytes pile up from one report to the next, so a test that writes several clears them
// in between. Window lines go to the log instead, and one test swaps in the real text report
// device to check page breaks.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class RouteReports : public RouteJob {
protected:
    RouteReports() {
        auto device = std::make_unique<TextCaptureDevice>();
        // Ownership passes to SetOutputDevice below, so this plain pointer is only for looking at
        // the device while it is installed. A test that installs another device must not go on
        // using it.
        m_device = device.get();
        // The device's own parts as markers, so the goldens show where they
        // fall.
        m_device->m_markHeadings = true;
        m_device->m_markPages = true;
        m_device->m_kind = 1;
        SetOutputDevice(std::move(device));
        m_workspace.SetCoordinatesDecimal(3);
        m_workspace.SetTikaianShow(1);
        m_workspace.SetShowLatDep(0);
        m_workspace.SetShowCoord(1);
        m_workspace.SetJK(0);
        m_workspace.SetRegionMode(kRegion23);
        m_workspace.SetSurveyMode(kSurveyMode1);
        m_workspace.GetJobInfo()->SetDistanceDecimals(3);
    }

    // A closed route A-B-C-A of three legs with set sums and points.
    std::unique_ptr<RouteComputation> Square(int16_t type) {
        // Nothing is computed here: each figure a report prints is set by hand, so a test may
        // overwrite any of them before writing without others changing along.
        auto route = std::make_unique<RouteComputation>(type);
        route->SetName("T1");
        Fixed("A", 1000.0, 2000.0);
        Fresh("B");
        Fresh("C");
        // The ends come before CreateHeader, and the header before anything that goes through
        // GetHeader.
        route->SetRouteEnds("A,B,C,A");
        route->CreateHeader();
        RouteHeader& h = *route->GetHeader();
        m_start = RoutePoint(1000.0, 2000.0);
        // The header points at the fixture's member, so the point outlives this function. Routes
        // built in the same test share it.
        h.m_startPoint = &m_start;
        h.m_startReference = "REF A";
        struct Row {
            const char* to;
            double bearing, distance, lat, dep, e, n;
            int16_t kind;
        };
        // Bearings run clockwise from north, latitude is the northward part and departure the
        // eastward one: 315 degrees over 141.421 gives +100 and -100, which leads from C back to
        // A.
        const Row rows[] = {{"B", 90.0, 100.0, 0.0, 100.0, 1100.0, 2000.0, 1},
                            {"C", 180.0, 100.0, -100.0, 0.0, 1100.0, 1900.0, 9},
                            {"A", 315.0, 141.421, 100.0, -100.0, 1000.0, 2000.0, 1}};
        for (const Row& r : rows) {
            RouteLeg* leg = route->NewLeg();
            leg->m_toStation = r.to;
            leg->m_bearing = r.bearing;
            leg->m_distance = r.distance;
            leg->m_latitude = r.lat;
            leg->m_departure = r.dep;
            leg->m_easting = r.e;
            leg->m_northing = r.n;
            leg->m_kind = r.kind;
            leg->m_fieldBookRef = "FB 1/2";
        }
        // The leg latitudes and departures add up to zero, so the misclosure is set separately.
        // The spare leg holds the start shifted by it: 2000 + 0.012 = 2000.012 north and 1000 -
        // 0.034 = 999.966 east.
        h.m_totalDistance = 341.421;
        h.m_sumLatitudes = 0.012;
        h.m_sumDepartures = -0.034;
        h.m_precisionRatio = 9500;
        h.m_spareLeg->m_northing = 2000.012;
        h.m_spareLeg->m_easting = 999.966;
        return route;
    }

    const std::string& Bytes() const { return m_device->m_bytes; }

    TextCaptureDevice* m_device = nullptr;
    RoutePoint m_start;
};

// ---- Text helpers

TEST_F(RouteReports, FormatDmsTruncatesSeconds) {
    // Angles are packed as degrees, then two digits of minutes and two of seconds after the point:
    // 5.0730 is 5 degrees 07 minutes 30 seconds. Degrees are padded to three places, so the text
    // is nine characters wide.
    std::string text;
    RouteComputation::FormatDms(123.4559, text);
    EXPECT_EQ(text, "123 45 59");
    RouteComputation::FormatDms(5.0730, text);
    EXPECT_EQ(text, "  5 07 30");
    RouteComputation::FormatDms(10.305999, text);  // truncated, not rounded
    EXPECT_EQ(text, " 10 30 59");
}

// A value that is no number never reaches a report as "inf", "nan" or a
// wrapped int: its column stays blank, as wide as it always is.
TEST_F(RouteReports, ValuesThatAreNoNumberPrintAsBlankColumns) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1e20 is a proper number but far too large for an int. The angle column blanks it, while the
    // coordinate column, which needs no int, must still print it.
    for (const double value : {inf, -inf, nan, 1e20, -1e20}) {
        SCOPED_TRACE(value);
        // The old content shows that the text is replaced, not appended to.
        std::string text = "x";
        RouteComputation::FormatDms(value, text);
        EXPECT_EQ(text, std::string(9, ' '));
        for (const int16_t decimals : {0, 1, 2, 3}) {
            m_workspace.SetCoordinatesDecimal(decimals);
            const std::string column = RouteComputation::FormatCoordinate(value);
            if (std::isfinite(value))
                EXPECT_NE(column, std::string(10, ' ')) << decimals;
            else
                EXPECT_EQ(column, std::string(10, ' ')) << decimals;
        }
        if (!std::isfinite(value)) {
            EXPECT_EQ(RouteComputation::FormatCoordinateAs("%10.2lf", value), std::string(10, ' '));
        }
    }

    // Through the coordinate table and the station list.
    m_workspace.SetCoordinatesDecimal(3);
    auto route = Square(kRouteTraverse);
    RouteLeg* first = route->GetHeader()->m_firstLeg;
    first->m_bearing = inf;
    // The leg only points at this local object, so it has to stay in scope until both reports are
    // written.
    RoutePoint far(inf, nan);
    first->m_toPoint = &far;
    route->WriteCoordinateTable();
    WithCoordinates("Z", nan, -inf, kStationComputed);
    route->WriteStationListReport();
    // The last word is the lowest 32-bit int, a common result of converting a double that does not
    // fit.
    for (const char* word : {"inf", "nan", "-2147483648"})
        EXPECT_FALSE(Contains(Bytes(), word)) << word << "\n" << Bytes();
    // The sound distance and field book must keep their places between the blanks, which is why
    // the whole row is compared and not just the absence of bad words.
    const std::string blank(10, ' ');
    EXPECT_TRUE(Contains(Bytes(), "     B  " + blank + "      100.000       FB 1/2        " +
                                      blank + "  " + blank + "    \r\n"))
        << Bytes();
    EXPECT_TRUE(Contains(Bytes(), Format("     %15s      ", "Z") + blank + "      " + blank +
                                      "      COMPUTE\r\n"))
        << Bytes();
}

TEST_F(RouteReports, FormatLengthByDistanceDecimals) {
    // With 0 decimals the length is rounded to a whole number but still shown with ".0", so 124.6
    // becomes 125.0. A setting outside the known range, here 7, prints three decimals. The width
    // stays ten throughout.
    const struct {
        int16_t decimals;
        const char* text;
    } cases[] = {{0, "     125.0"}, {1, "     124.6"}, {2, "    124.60"}, {3, "   124.600"},
                 {7, "   124.600"}};
    for (const auto& c : cases) {
        m_workspace.GetJobInfo()->SetDistanceDecimals(c.decimals);
        EXPECT_EQ(RouteComputation::FormatLength(124.6), c.text) << c.decimals;
    }
}

// ---- Traverse and closing totals

TEST_F(RouteReports, TraverseGoldenPerTable) {
    const struct {
        int16_t latDep, coord;
        const char* golden;
    } cases[] = {{1, 0, "route-traverse-latdep.txt"},
                 {0, 1, "route-traverse-coord.txt"},
                 {0, 0, "route-traverse-plain.txt"}};
    for (const auto& c : cases) {
        m_device->m_bytes.clear();
        m_workspace.SetShowLatDep(c.latDep);
        m_workspace.SetShowCoord(c.coord);
        auto route = Square(kRouteTraverse);
        EXPECT_EQ(route->WriteReport(), 1);
        ExpectGolden(Bytes(), c.golden);
    }
    // Clearing the bytes does not clear this list, so the front entry belongs to the first report
    // of the loop: 3 legs + 10 = 13 lines asked for in one piece.
    EXPECT_EQ(m_device->m_ensured.front(), 13);  // legs + 10
}

TEST_F(RouteReports, LatDepRowsAndRuleCarryEndCoordinates) {
    m_workspace.SetShowLatDep(1);
    m_workspace.SetCoordinatesDecimal(2);
    auto route = Square(kRouteTraverse);
    route->WriteTraverseReport();
    // Northing stands before easting, the reverse of the order in which the test helpers take
    // them.
    EXPECT_TRUE(Contains(Bytes(), "FB 1/2      0.000  100.000    2000.00      1100.00\r\n"))
        << Bytes();
    // The rule carries the coordinates from the spare leg, rounded to the two decimals set above:
    // 2000.012 to 2000.01 and 999.966 to 999.97.
    EXPECT_TRUE(Contains(Bytes(), std::string(62, '_') + "(     2000.01       999.97 )  kira\r\n"));
}

TEST_F(RouteReports, TotalLineAlignsMisclosureByCoordinateDecimals) {
    // The word moves left as the coordinate decimals grow, with two blanks before it at 0 and 1,
    // one at 2 and none at 3. Survey class 2 cuts the misclosure to two decimals, so 0.012 prints
    // as 0.01 and -0.034 as -0.03.
    const struct {
        int16_t coordDecimals;
        int16_t surveyClass;
        const char* tail;
    } cases[] = {
        {0, 1, "  TIKAIAN       0.012      -0.034\r\n"},
        {1, 1, "  TIKAIAN       0.012      -0.034\r\n"},
        {2, 1, " TIKAIAN       0.012      -0.034\r\n"},
        {3, 1, "TIKAIAN       0.012      -0.034\r\n"},
        {3, 2, "TIKAIAN        0.01       -0.03\r\n"},
    };
    for (const auto& c : cases) {
        m_device->m_bytes.clear();
        m_workspace.SetCoordinatesDecimal(c.coordDecimals);
        SurveyClass(c.surveyClass);
        auto route = Square(kRouteTraverse);
        route->WriteClosingTotals();
        // The total ends at column 41 and is filled up to 53, hence the 12 blanks. Writing it as a
        // difference keeps both columns visible.
        const std::string expected =
            std::string("                  JUMLAH          341.421") + std::string(53 - 41, ' ') + c.tail;
        EXPECT_TRUE(Contains(Bytes(), expected)) << c.coordDecimals << "\n" << Bytes();
    }
}

TEST_F(RouteReports, TotalLineWithoutMisclosureAndNoRatio) {
    m_workspace.SetTikaianShow(0);
    m_workspace.GetJobInfo()->SetDistanceDecimals(0);
    auto route = Square(kRouteTraverse);
    // A ratio of 0 means there is none and must print as TIADA, not as "1 : 0".
    route->GetHeader()->m_precisionRatio = 0;
    route->WriteClosingTotals();
    EXPECT_TRUE(Contains(Bytes(), "                  JUMLAH            341.0" +
                                      std::string(53 - 41, ' ') + " \r\n"));
    EXPECT_TRUE(Contains(Bytes(), "   TIKAIAN LURUS 1 : TIADA\r\n"));
}

TEST_F(RouteReports, ClosingRuleOnlyWithTwoLinesLeft) {
    auto route = Square(kRouteTraverse);
    route->WriteClosingTotals();
    // The length is measured, not fixed, so the page size below follows if the totals ever gain or
    // lose a line.
    const int32_t written = m_device->m_lines;
    EXPECT_TRUE(Contains(Bytes(), "<rule>\r\n"));
    m_device->m_bytes.clear();
    // The line count has to go back to zero too, or the second pass would start at the foot of the
    // page instead of the top.
    m_device->m_lines = 0;
    m_device->m_pageLength = static_cast<int16_t>(written - 1 + 1);  // one line left at the end
    route->WriteClosingTotals();
    EXPECT_FALSE(Contains(Bytes(), "<rule>"));
}

// ---- Station columns

TEST_F(RouteReports, StationColumnsByRegionMode) {
    // Marks set here outlast Square, although it asks for the same stations again: the row below
    // still shows 12/34 before A.
    Fixed("A", 1000.0, 2000.0)->SetMarkerText("", "12", "34");
    Fresh("B")->SetMarkerType(90);
    auto route = Square(kRouteTraverse);
    route->WriteCoordinateTable();
    EXPECT_TRUE(Contains(Bytes(), "     12/34     A")) << Bytes();
}

TEST_F(RouteReports, LongStationNamesArePrintedWhole) {
    auto route = Square(kRouteTraverse);
    // The name has 23 characters, more than its column holds. The row grows and pushes the bearing
    // to the right instead of cutting the name.
    route->GetHeader()->m_firstLeg->m_toStation = "STATION-NAME-0123456789";
    route->WriteLegTable();
    EXPECT_TRUE(Contains(Bytes(), "        STATION-NAME-0123456789     90 00 00"));
}

// ---- Lots

TEST_F(RouteReports, LotAreaLines) {
    // The state code picks the wording and the unit, and a lot count of 0 drops "SE LOT". Below
    // one square metre a decimal appears even with 0 area decimals, and the lot name goes. From
    // the threshold on, the area is in hectares: 25000 / 10000 = 2.5, which in state 22 is also
    // given as 2.5 x 2.47105 = 6.1776 acres.
    const struct {
        int16_t state;
        int32_t lotCount;
        double area;
        int16_t areaDecimals;
        const char* expected;
    } cases[] = {
        {1, 2, 25000.0, 0, "   TIKAIAN LURUS 1 : 9500   LUAS SE LOT T1 = "},
        {1, 2, 500.0, 0, "LUAS SE LOT T1 = ( 500 METER PERSEGI ) \r\n"},
        {1, 2, 0.4, 0, "LUAS SE LOT = ( 0.4 METER PERSEGI ) \r\n"},
        {3, 2, 500.0, 0, "   TIKAIAN LURUS 1 : 9500    \r\n"},
        {21, 2, 500.0, 0, "LUAS SE LOT T1 = ( 500 SQM ) "},
        {9, 2, 0.4, 0, "LUAS SE LOT = ( 0.4 METER PERSEGI ) "},
        {1, 0, 500.0, 0, "LUAS = ( 500 METER PERSEGI ) \r\n"},
        {1, 0, 25000.0, 0, "LUAS =  2.5"},
        {21, 0, 500.0, 0, "LUAS = ( 500 SQM ) "},
        {9, 0, 0.4, 0, "LUAS = ( 0.4 METER PERSEGI ) "},
        {9, 2, 500.0, 2, "LUAS SE LOT T1 = ( 500.00 METER PERSEGI ) "},
        {1, 0, 500.25, 2, "LUAS = ( 500.25 METER PERSEGI ) \r\n"},
        {21, 0, 500.0, 1, "LUAS = 500.0 SQM "},
        {22, 2, 25000.0, 0, "KELUASAN ( dlm Ha ) =  2.500 HEKTAR \r\n  ( dlm EKAR ) = 6.1776 \r\n"},
        {2, 2, 500.0, 0, "LUAS = ( 500 METER PERSEGI ) "},
    };
    for (const auto& c : cases) {
        m_device->m_bytes.clear();
        m_workspace.GetJobInfo()->SetStateCode(c.state);
        m_workspace.GetJobInfo()->SetAreaDecimals(c.areaDecimals);
        auto route = Square(kRouteLot);
        route->SetLotCount(c.lotCount);
        route->GetHeader()->m_area = c.area;
        route->WriteReport();
        // Only the fragment is compared. Expected texts without a line end leave open what follows
        // them on the line.
        EXPECT_TRUE(Contains(Bytes(), c.expected)) << c.state << " " << c.area << "\n" << Bytes();
    }
}

// From 20,000 m² the area value shows itself in hectares; the square-metre
// forms still print square metres, with the job's area decimals, and the
// hectare text follows as before.
TEST_F(RouteReports, LotAreaPastTheHectareThresholdInSquareMetres) {
    // The form is used as a format string below, so every row needs exactly one %s and no other
    // percent sign.
    const struct {
        int16_t state;
        int32_t lotCount;
        const char* form;  // %s: the square metres
    } cases[] = {
        {2, 2, "LUAS = ( %s METER PERSEGI )  2.500 HEKTAR \r\n"},
        {7, 2, "LUAS = ( %s METER PERSEGI )  2.500 HEKTAR \r\n"},
        {8, 2, "LUAS = ( %s METER PERSEGI )  2.500 HEKTAR \r\n"},
        {21, 2, "LUAS SE LOT T1 = ( %s SQM )  2.500 HEKTAR \r\n"},
        {9, 2, "LUAS SE LOT T1 = ( %s METER PERSEGI )  2.500 HEKTAR \r\n"},
        {21, 0, "LUAS = %s SQM  2.500 HEKTAR \r\n"},
        {9, 0, "LUAS = ( %s METER PERSEGI )  2.500 HEKTAR \r\n"},
    };
    for (const auto& c : cases) {
        for (const int16_t decimals : {2, 3}) {
            SCOPED_TRACE(Format("state %d, lot count %d, decimals %d", c.state, c.lotCount,
                                decimals));
            m_device->m_bytes.clear();
            m_workspace.GetJobInfo()->SetStateCode(c.state);
            m_workspace.GetJobInfo()->SetAreaDecimals(decimals);
            auto route = Square(kRouteLot);
            route->SetLotCount(c.lotCount);
            route->GetHeader()->m_area = 25000.0;
            route->WriteReport();
            // Only the square metres follow the area decimals. The hectares keep three in both
            // passes.
            const std::string metres = decimals == 2 ? "25000.00" : "25000.000";
            EXPECT_TRUE(Contains(Bytes(), Format(c.form, metres.c_str()))) << Bytes();
        }
    }
}

TEST_F(RouteReports, LotGoldens) {
    m_workspace.GetJobInfo()->SetStateCode(8);
    auto route = Square(kRouteLot);
    route->SetName("1-3");
    route->SetLotCount(2);
    route->SetLotSuffix(kLotSuffixNorth);
    route->GetHeader()->m_lotNumber = 7;
    route->GetHeader()->m_area = 1234.4;
    route->SetHeading("PA 12345");
    route->WriteReport();
    // The route's heading reaches the device as its field-book text, apart from the report bytes.
    EXPECT_EQ(m_device->LastFieldBooks(), "PA 12345");
    ExpectGolden(Bytes(), "route-lot-state8-north.txt");

    m_device->m_bytes.clear();
    m_workspace.GetJobInfo()->SetStateCode(1);
    // A new route instead of the old one changed, so the name, suffix, lot count and heading set
    // above do not carry over into the second golden.
    auto frame = Square(kRouteLot);
    frame->SetFrameLot(1);
    frame->GetHeader()->m_area = 800.0;
    m_workspace.SetPrintIndividualLot(1);
    frame->WriteReport();
    ExpectGolden(Bytes(), "route-lot-frame-individual.txt");
}

// ---- Station list

TEST_F(RouteReports, StationListSortedByNumber) {
    // Sorted as text, "10" would come before "2". Sorted by number 2 comes first, and B1, which is
    // no plain number, goes ahead of both.
    Fixed("10", 1.0, 2.0);
    WithCoordinates("2", 3.0, 4.0, kStationComputed);
    Fresh("B1");
    // The station list is taken from the job, so this route needs neither ends nor a header.
    RouteComputation route(kRouteStationList);
    route.WriteReport();
    const size_t b1 = Bytes().find("             B1");
    const size_t two = Bytes().find("              2");
    const size_t ten = Bytes().find("             10");
    // A name that is not found gives npos, the largest value, so these comparisons fail if B1 or 2
    // is missing. The row check below covers 10.
    EXPECT_LT(b1, two);
    EXPECT_LT(two, ten);
    EXPECT_TRUE(Contains(Bytes(), "             10           2.000           1.000      FIXED \r\n"));
    EXPECT_TRUE(Contains(Bytes(), "      COMPUTE\r\n"));
    EXPECT_TRUE(Contains(Bytes(), "      FRESH\r\n"));
}

// ---- Corrections report

TEST_F(RouteReports, CorrectionsReport) {
    auto route = Square(kRouteCoordConnection);
    // The sums are printed with the sign they are stored with; the report does not turn it round.
    route->GetHeader()->m_sumLatitudes = -0.010;
    route->GetHeader()->m_sumDepartures = 0.005;
    route->WriteCorrectionsReport();
    EXPECT_TRUE(Contains(Bytes(), "           PEMBETULAN UNTUK U/S- :        -0.010\r\n"));
    EXPECT_TRUE(Contains(Bytes(), "           PEMBETULAN UNTUK T/B- :         0.005\r\n"));
    EXPECT_TRUE(Contains(Bytes(), "<rule>"));
    m_device->m_bytes.clear();
    m_device->m_lines = 0;
    // The report itself takes 12 lines, so 13 leaves one, too few for the rule. A report that
    // grows or shrinks by a line needs this number changed with it.
    m_device->m_pageLength = 13;  // one line left after the report
    route->WriteCorrectionsReport();
    EXPECT_FALSE(Contains(Bytes(), "<rule>"));
}

// ---- Computation window

TEST_F(RouteReports, WindowLines) {
    auto route = std::make_unique<RouteComputation>(kRouteLineList);
    route->SetRouteEnds("A,B");
    route->CreateHeader();
    // The window prints the spare leg, not a leg of the list, and shows the bearing still packed
    // as 45.3015 instead of split into degrees, minutes and seconds.
    route->GetHeader()->m_spareLeg->m_bearing = 45.3015;
    route->GetHeader()->m_spareLeg->m_distance = 12.5;
    route->WriteReport();
    // Kind 14 swaps the ends and the closing word: the same leg now reads from A to B with "Ak"
    // where it read from B to A with "Ki".
    route->GetHeader()->m_spareLeg->m_kind = 14;
    route->AddLineToWindow();
    RouteComputation base(kRouteBaseComparison);
    base.SetRouteEnds("A,B");
    base.CreateHeader();
    // This writes two window lines, a title and the comparison. With no values put into the route,
    // the bearing and distance show as zeros.
    base.WriteReport();
    ASSERT_EQ(m_log.m_lines.size(), 4u);
    EXPECT_EQ(m_log.Texts()[0], "Garisan         B  -        A   45.3015      12.500 Ki");
    EXPECT_EQ(m_log.Texts()[1], "Garisan         A  -        B   45.3015      12.500 Ak");
    EXPECT_EQ(m_log.m_lines[1].colour, 3);
    EXPECT_EQ(m_log.Texts()[2], "BASE COMPARISON");
    EXPECT_EQ(m_log.Texts()[3], "PO   base          B -        A  :    0.0000       0.000");
}

// ---- Centre of line ends

TEST_F(RouteReports, CentreWithoutLinesStaysAtOrigin) {
    RouteComputation route(kRouteLot);
    // With no lines there is nothing to average: the call still succeeds and the centre stays at
    // zero, with no division by a count of 0.
    EXPECT_EQ(route.ComputeLineEndCentre(), 1);
    EXPECT_EQ(route.GetCentreEasting(), 0.0);
    EXPECT_EQ(route.GetCentreNorthing(), 0.0);
}

// ---- Region 22

TEST_F(RouteReports, Region22LotRows) {
    // Here the region mode is set and not the state code. The acres are the same 6.1776 for 25000
    // square metres, but the labels are spaced differently.
    m_workspace.SetRegionMode(kRegion22);
    auto route = Square(kRouteLot);
    route->GetHeader()->m_area = 25000.0;
    route->WriteReport();
    const std::string& b = Bytes();
    EXPECT_TRUE(Contains(b, "KELUASAN (dlm Ha )")) << b;
    EXPECT_TRUE(Contains(b, "(dlm EKAR )      6.1776\r\n")) << b;
    ExpectGolden(b, "route-region22-lot.txt");
}

// ---- With the text report device

TEST_F(RouteReports, BlocksStartOnNewPageWithHeadingOnTheReportDevice) {
    TempFolder temp;
    const std::string file = (temp.path() / "traverse.txt").string();
    auto device = std::make_unique<ReportDevice>();
    ReportDevice* report = device.get();
    // Kind and file name have to be set before the file is opened, and the device opened before it
    // is handed over. From then on the plain pointer is the way to reach it.
    report->SetReportKind(kReportSubSheet);
    report->SetFileName(file);
    ASSERT_EQ(report->OpenFile(), 1);
    SetOutputDevice(std::move(device));
    auto route = Square(kRouteTraverse);
    for (int i = 0; i < 12; ++i) route->WriteReport();
    // The file is read only after the output is finished, and the device is taken out before the
    // temporary folder goes out of scope.
    ASSERT_EQ(report->FinishOutput(), 1);
    SetOutputDevice(nullptr);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    const std::string heading = "            STN     BERING        JARAK         BUKU";
    const std::string title = "   Traverse T1\r\n";
    int headings = 0;
    for (size_t at = bytes.find(heading); at != std::string::npos; at = bytes.find(heading, at + 1))
        ++headings;
    // A guard for the check that follows: if all reports fitted on one page, no break could fall
    // inside one and the test would prove nothing.
    EXPECT_GE(headings, 2) << "the reports should run over more than one page";
    // No report is cut by a page: between a title and its ratio line there
    // is never a heading.
    int titles = 0;
    for (size_t at = bytes.find(title); at != std::string::npos; at = bytes.find(title, at + 1)) {
        ++titles;
        const size_t end = bytes.find("TIKAIAN LURUS 1 : 9500", at);
        // This has to stop the test: with npos as the end, the slice below would run on to the end
        // of the file and take in later page headings.
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(bytes.substr(at, end - at).find(heading), std::string::npos) << titles;
    }
    // None of the twelve may be lost at a page break.
    EXPECT_EQ(titles, 12);
}

// ---- Golden files of the other layouts

TEST_F(RouteReports, LayoutGoldens) {
    const struct {
        const char* golden;
        int16_t type;
        // The rows are filled by position and these fields share one type, so two swapped values
        // still compile. The region21 direct-line row, for example, reads region 21, style 1, JK
        // 1, coordinates 3, distances 3, class 1, device kind 2.
        int16_t region, style, jk, coordDecimals, distanceDecimals, surveyClass, kind;
    } cases[] = {
        {"route-block-loop-jk1.txt", kRouteBlock, 23, 1, 1, 3, 3, 1, 1},
        {"route-connection-kind1.txt", kRouteConnectionLine, 23, 1, 0, 1, 1, 1, 1},
        {"route-connection-totals-class2.txt", kRouteConnectionLine, 23, 1, 0, 3, 2, 2, 2},
        {"route-direct-line.txt", kRouteDirectLine, 23, 1, 0, 3, 0, 1, 2},
        {"route-direct-line-region21.txt", kRouteDirectLine, 21, 1, 1, 3, 3, 1, 2},
        {"route-coord-connection-dec0.txt", kRouteCoordConnection, 23, 1, 0, 0, 3, 1, 2},
        {"route-coord-connection-region21.txt", kRouteCoordConnection, 21, 1, 0, 2, 3, 1, 2},
        {"route-coord-connection-region22.txt", kRouteCoordConnection, 22, 1, 0, 2, 3, 1, 2},
        {"route-traverse-region22.txt", kRouteTraverse, 22, 1, 0, 1, 3, 1, 2},
        {"route-direct-line-region22.txt", kRouteDirectLine, 22, 1, 0, 3, 3, 1, 2},
        {"route-block-style-traverse.txt", kRouteTraverse, 23, 2, 0, 2, 3, 1, 2},
        {"route-block-style-connection-dec0.txt", kRouteCoordConnection, 21, 2, 0, 0, 1, 1, 2},
        {"route-line-list-style.txt", kRouteLineList, 23, 2, 0, 3, 3, 1, 2},
    };
    // Set once before the loop: the marks stay on the stations through every Square call below.
    Fresh("B")->SetMarkerType(90);
    Fresh("C")->SetMarkerType(40);
    // Every setting that differs between rows is set again on each pass, so the rows can be
    // reordered or extended without affecting one another.
    for (const auto& c : cases) {
        m_device->m_bytes.clear();
        m_device->m_kind = c.kind;
        m_workspace.SetRegionMode(c.region);
        m_workspace.SetSurveyMode(c.style);
        m_workspace.SetJK(c.jk);
        m_workspace.SetCoordinatesDecimal(c.coordDecimals);
        m_workspace.GetJobInfo()->SetDistanceDecimals(c.distanceDecimals);
        SurveyClass(c.surveyClass);
        auto route = Square(c.type);
        route->SetHeading("PA 777");
        // Square leaves the spare leg without bearing, distance and field book, so they are filled
        // in here for the layouts that print it.
        route->GetHeader()->m_spareLeg->m_bearing = 135.0;
        route->GetHeader()->m_spareLeg->m_distance = 141.42;
        route->GetHeader()->m_spareLeg->m_fieldBookRef = "FB 9";
        route->SetListLines(0);
        EXPECT_EQ(route->WriteReport(), 1);
        ExpectGolden(Bytes(), c.golden);
    }
}

TEST_F(RouteReports, Region22StationColumnUsesMarkAbbreviation) {
    Fresh("B")->SetMarkerType(90);
    Fresh("C")->SetMarkerType(40);
    m_workspace.SetRegionMode(kRegion22);
    auto route = Square(kRouteTraverse);
    route->WriteReport();
    // Mark type 90 puts "I.S." in front of the name. Type 40 has no abbreviation here, and five
    // blanks keep C in the same column.
    EXPECT_TRUE(Contains(Bytes(), "I.S. B      ")) << Bytes();
    EXPECT_TRUE(Contains(Bytes(), "     C      ")) << Bytes();
}

TEST_F(RouteReports, LotSuffixSouthAndLotSheet) {
    m_workspace.GetJobInfo()->SetStateCode(2);
    auto route = Square(kRouteLot);
    route->SetName("4-6");
    route->SetLotCount(1);
    route->SetLotSuffix(kLotSuffixSouth);
    route->GetHeader()->m_lotNumber = 3;
    route->GetHeader()->m_area = 640.0;
    route->WriteReport();
    // The heading joins lot number 3 and the south suffix, and the line under it has as many
    // strokes as "LOT 3S" has characters.
    EXPECT_TRUE(Contains(Bytes(), "   LOT 3S\r\n   ______\r\n"));
    // The route is named 4-6, but with a lot count of 1 the sentence names only lot 4, with the
    // same suffix as the heading.
    EXPECT_TRUE(Contains(Bytes(), "   DIMENSA DAN KELUASAN BAGI LOT 4S ADALAH SAMA DENGAN LOT 3S\r\n"));

    m_device->m_bytes.clear();
    // The same route goes on with a count of 2, so name, suffix, lot number and area in the golden
    // are those set above.
    route->SetLotCount(2);
    route->WriteLotSheetReport();
    ExpectGolden(Bytes(), "route-lot-sheet.txt");
}

// A lot closing on the origin of a local grid: coordinates, latitudes,
// departures and misclosures a hair below zero print as 0, never as
// "-0.000", on the lot sheet and the traverse sheet.
TEST_F(RouteReports, NoNegativeZeroOnTheSheets) {
    for (const int16_t type : {kRouteLot, kRouteTraverse}) {
        SCOPED_TRACE(type);
        m_workspace.SetShowLatDep(1);
        auto route = Square(type);
        RouteHeader& h = *route->GetHeader();
        // All the values set here are less than half a unit of the third decimal below zero, so at
        // three decimals they would print as "-0.000" if the sign were kept.
        h.m_sumLatitudes = -1e-12;
        h.m_sumDepartures = -0.0004;
        h.m_spareLeg->m_northing = -3e-13;
        h.m_spareLeg->m_easting = 999.966;
        for (RouteLeg* leg = h.m_firstLeg; leg; leg = leg->m_next) {
            leg->m_latitude = -5.5e-15;
            leg->m_easting = -1e-13;
        }
        m_device->m_bytes.clear();
        if (type == kRouteLot) {
            route->SetLotCount(1);
            route->WriteLotSheetReport();
        } else {
            route->WriteReport();
        }
        // Looking for "-0.0" also catches shorter forms and real small values. The fixture's own
        // departure sum of -0.034 would trip it, so it had to be overwritten above.
        EXPECT_FALSE(Contains(Bytes(), "-0.0")) << Bytes();
        EXPECT_TRUE(Contains(Bytes(), "0.000")) << Bytes();
    }
    // A value that does not round to zero keeps its sign.
    EXPECT_EQ(NoNegativeZero(-0.0005, 3), -0.0005);
    // Half a unit at three decimals is 0.0005: smaller amounts become 0, while others come back
    // unrounded, as -0.6 does. Since -0.0 equals 0.0 in this comparison, the sign of the zero
    // itself is checked only by the text search above.
    EXPECT_EQ(NoNegativeZero(-0.00049, 3), 0.0);
    EXPECT_EQ(NoNegativeZero(-0.4, 0), 0.0);
    EXPECT_EQ(NoNegativeZero(-0.6, 0), -0.6);
    EXPECT_EQ(NoNegativeZero(0.0001, 3), 0.0001);
}

TEST_F(RouteReports, CentreOfLineEndsInRouteDirection) {
    Fixed("A", 0.0, 0.0);
    Fixed("B", 10.0, 20.0);
    Fixed("C", 50.0, 70.0);
    RouteComputation route(kRouteLot);
    route.AppendLine(Line("A", "B", 10.0, 5.0));
    ReducedLine* back = Line("C", "A", 10.0, 5.0);
    back->SetReversed(1);  // used from A to C: its far end is C
    route.AppendLine(back);
    route.AppendLine(Line("B", "D", 10.0, 5.0));  // D has no coordinates but counts
    EXPECT_EQ(route.ComputeLineEndCentre(), 1);
    // Each line adds the end it leads to: B (10, 20), C (50, 70) and D as (0, 0). That gives 60 /
    // 3 = 20 east and 90 / 3 = 30 north. Leaving D out of the count would give 30 and 45.
    EXPECT_DOUBLE_EQ(route.GetCentreEasting(), 20.0);
    EXPECT_DOUBLE_EQ(route.GetCentreNorthing(), 30.0);
}

TEST_F(RouteReports, DirectLineExistingClosingLine) {
    auto route = std::make_unique<RouteComputation>(kRouteDirectLine);
    route->SetRouteEnds("A,B");
    route->CreateHeader();
    // With kind 14 on the spare leg the report looks for a line of the job between the two ends,
    // to print it as the closing line.
    route->GetHeader()->m_spareLeg->m_kind = 14;
    route->SetListLines(0);
    route->WriteReport();
    // No line joins the ends: the report stops after the computed row.
    EXPECT_FALSE(Contains(Bytes(), " Ak\r\n"));
    const std::string kiTail = " Ki    " + std::string(15, ' ') + "\r\n";
    // Compared with the very end of the output, since finding the row somewhere would not show
    // that nothing follows it.
    EXPECT_EQ(Bytes().substr(Bytes().size() - kiTail.size()), kiTail);

    m_device->m_bytes.clear();
    // Added after the route and its header exist, so the line is looked up at writing time. Turned
    // round, its bearing is 45 10 20 + 180 = 225 10 20.
    Line("A", "B", 45.1020, 70.0);  // runs from start to end: reversed for the closing line
    route->WriteReport();
    EXPECT_TRUE(Contains(Bytes(), "                 225 10 20       70.000 Ak\r\n")) << Bytes();
    EXPECT_EQ(Bytes().substr(Bytes().size() - 3), " \r\n");
    // This route has a header but no legs, so 0 + 3 = 3.
    EXPECT_EQ(m_device->m_ensured.back(), 3);  // legs + 3 with an existing line
}

}  // namespace
