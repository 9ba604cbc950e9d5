#pragma once
// The route computation engine. One object walks one route of stations over
// the job's lines: it builds a chain of legs (bearing, distance, latitude,
// departure), a map of route points with their coordinates and status, and
// a header with the route's sums; then it carries coordinates, measures the
// misclosure and the precision ratio, distributes the misclosure, computes
// areas and closing lines, and writes results back to the job.
//
// Each computation makes an object of its own for one route type and
// destroys it at the end; it is never stored in the job file.
//
// Ownership: the object owns its header, every leg, the spare leg and every
// route point (map and polygon list). Points live behind stable pointers,
// so legs and the header may point at them. The job lines of the line list
// and the stations belong to the job store.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/ActiveView.h"
#include "model/Location.h"

class Location;
class ReducedLine;

// Route-type codes given to the engine; they decide the questions asked,
// the rounding of latitudes and departures, the correction rule and the
// report.
enum RouteType : int16_t {
    kRouteParseOnly = 0,
    kRouteTraverse = 5,
    kRouteDirectLine = 7,
    kRouteBaseComparison = 8,
    kRouteLineList = 9,  // line lists and mean lines
    kRouteConnectionLine = 10,
    kRouteBlock = 13,
    kRouteNewBase = 15,
    kRouteLot = 210,
    kRouteCoordConnection = 260,
    kRouteStationList = 290,
};

// Header states.
enum RouteState : char {
    kRouteStateNone = 0,
    kRouteStateOpen = 6,
    kRouteStateClosed = 7,  // first station equals last station
};

// Codes of RouteComputation::ReportError.
enum RouteError : int16_t { kRouteErrorNoMemory = 1 };

// ComputeOpen's answer when there is no start point or the user stops.
enum : int16_t { kRouteStopped = 2 };
// ComputeRadiationLine's answer when both ends have coordinates already.
enum : int16_t { kRadiationBothKnown = 2 };
// EnsureDirectLine's and CreateLineFromCoordinates' answer when a real
// line (measured, PO or AK) joins the stations.
enum : int16_t { kEnsureRealLine = 8 };

struct RoutePoint {
    RoutePoint() = default;
    RoutePoint(double easting, double northing) : m_easting(easting), m_northing(northing) {}

    double m_easting = 0.0;
    double m_northing = 0.0;
    uint8_t m_status = 0;  // StationStatus: 0 fresh, 1 fixed, 2 computed
    uint8_t m_valid = 1;
};

struct RouteLeg {
    std::string m_fromStation;
    std::string m_toStation;
    double m_bearing = 0.0;  // packed ddd.mmss
    double m_distance = 0.0;  // metres
    double m_latitude = 0.0;
    double m_departure = 0.0;
    double m_latitudeCorrection = 0.0;
    double m_departureCorrection = 0.0;
    double m_easting = 0.0;  // reached at the end of the leg
    double m_northing = 0.0;
    RoutePoint* m_toPoint = nullptr;  // owned by the route's point map
    int16_t m_kind = 0;  // line kind; kLineAk in the spare leg: closing line not stored
    char m_reversed = 0;  // the job line runs from the to-station to the from-station
    std::string m_fieldBookRef;  // book and page; the field-book name in the spare leg
    std::string m_fixedReference;  // reference record of a FIXED to-station
    RouteLeg* m_next = nullptr;  // null at the tail
};

struct RouteHeader {
    RouteHeader();

    int32_t m_lotNumber = 0;
    // Sum of latitudes and departures: after computing the misclosure; after
    // DistributeMisclosureEqually the per-leg corrections.
    double m_sumLatitudes = 0.0;
    double m_sumDepartures = 0.0;
    double m_totalDistance = 0.0;
    double m_area = 0.0;
    int32_t m_precisionRatio = 1;  // 0: no misclosure
    std::unique_ptr<RouteLeg> m_spareLeg;  // closing line, end coordinates of a chain
    char m_state = kRouteStateNone;
    int32_t m_legCount = 0;
    RoutePoint* m_startPoint = nullptr;  // owned by the point map
    std::string m_startReference;
    RouteLeg* m_firstLeg = nullptr;
    RouteLeg* m_lastLeg = nullptr;

    // Station pairs skipped at the user's Yes because no line joins them.
    // Coordinates carried across such a gap are wrong, so nothing of this
    // route is written into the job.
    int32_t m_skippedPairs = 0;
    // The misclosure as it was before the equal shift replaced the sums.
    double m_misclosureLatitude = 0.0;
    double m_misclosureDeparture = 0.0;

    std::vector<std::unique_ptr<RouteLeg>> m_legs;  // owns the chain
};

class ConnectionLine;

class RouteComputation {
public:
    explicit RouteComputation(int16_t routeType);
    ~RouteComputation();
    RouteComputation(const RouteComputation&) = delete;
    RouteComputation& operator=(const RouteComputation&) = delete;

    // ---- Setting a route

    // 1 when the legs were built (also after a Yes that skipped a missing
    // pair); 0 for an empty text or a failed build. State 7 when the first
    // and last station names are equal, else 6.
    int16_t SetRoute(const std::string& route);
    // As SetRoute, but a missing line answers 0 at once, as a No would,
    // without a question and without touching the output device: for the
    // geometry helpers that drawings call once per lot and per hit test.
    int16_t SetRouteSilently(const std::string& route);
    int16_t BuildLegs(const std::string& route);
    // As SetRoute, then appends to `lines` a new line per leg with the leg's
    // bearing and distance. The caller owns the copies.
    int16_t SetRouteCopyLines(std::vector<std::unique_ptr<ReducedLine>>& lines,
                              const std::string& route);
    // A new header whose spare leg holds the line in its direction of use.
    int16_t SetSingleLine(const ReducedLine& line);
    // A boundary line of a lot read from a submission file; its to-point is
    // filed under the leg number, the first leg's start point under "0".
    int16_t AddLegFromLine(double bearing, double distance, const Location& from,
                           const Location& to);
    // A leg that holds only a bearing and a distance.
    int16_t AddLegValues(double bearing, double distance);
    int16_t CreateHeader();
    // A cleared leg appended to the chain; null (after the memory message)
    // when it cannot be made.
    RouteLeg* NewLeg();
    int16_t AddLeg(ReducedLine& line);
    void AppendLine(ReducedLine* line);
    void FreeLegs();
    void ClearPointMap();
    void ClearPolygonPoints();

    // ---- Latitudes, departures, conversions and roundings

    // Latitude and departure of a packed bearing and a distance, rounded by
    // route type, survey class and job rules version.
    void LegLatDep(double bearing, double distance, double& latitude, double& departure) const;
    // The same from radians, always rounded to the survey class's decimals.
    void LatDepRadians(double radians, double distance, double& latitude,
                       double& departure) const;

    // Packed ddd.mmss to radians, in the route engine's own arithmetic (pi
    // to full double precision, multiplied before dividing by 180). A
    // seconds field above 60 becomes the next minute.
    static double DmsToRadians(double packed);
    // Radians to packed ddd.mmss; the same conversion as everywhere else.
    static double RadiansToDms(double radians);

    // The value printed with `decimals` decimals (exact ties away from
    // zero) and read back.
    static double RoundDecimals(double value, int16_t decimals);
    // Rounded to the open job's distance decimals: 1 or 2 as set, any other
    // setting (or no job) 3.
    static double RoundToJobDecimals(double value);
    // A packed bearing rounded to the step of the job's class of survey.
    // Only values above 360 are reduced, so 359.5959 may come back as 360.
    static double RoundBearing(double packed);
    static void ReverseBearingDms(double bearing, double& reverse);
    // "Not Enought Memory To Proceed !" for kRouteErrorNoMemory.
    static void ReportError(int16_t code);

    // Decimals of latitudes and departures, precision limit: by the open
    // job's class of survey.
    static int16_t LatDepDecimals();
    static int32_t PrecisionLimit();

    // ---- Misclosure, corrections and coordinates

    int16_t Compute();
    int16_t ComputeClosed();
    // 1, or kRouteStopped without a start point or when the user stops.
    int16_t ComputeOpen();
    // 1, or 0 without legs or when the user stops at the start question.
    int16_t TraverseCoordinates();
    int16_t TransitCorrection();
    int16_t BowditchCorrection();
    int16_t ComputePrecisionRatio();
    int16_t SumLegs();
    int16_t ComputeClosingLine();
    int16_t CheckFixedPointMisclose(double dEasting, double dNorthing, double distance,
                                    const std::string& station);
    int16_t CheckBlockMisclose();
    int16_t ComputeLotArea();
    int16_t LotArea();
    int16_t StoreCoordinates();
    int16_t StoreFreshStations();
    int16_t SaveClosingLine();
    int16_t ComputeLegChains();
    int16_t ComputeLineCoordinates(ReducedLine& line);
    int16_t ComputeRadiationLine(ReducedLine& line);
    int16_t ComputeMeanLine(const std::string& first, const std::string& second);
    int16_t MeanOfTwoRoutes(const std::string& first, const std::string& second);

    // ---- Polygon points (a free outline, not a route of stations)

    // Appends a point to the polygon-point list.
    void AddPolygonPoint(double easting, double northing);
    // Area of the list into GetArea(): half the absolute sum over each
    // consecutive pair as given; no closing pair is added, so a closed
    // outline repeats its first point. Fewer than 3 points change nothing.
    void ComputePolygonArea();
    // Mean of the points without the last (the closing repeat) and the
    // packed bearing of the longest pair (the first of equal longest). 0
    // with fewer than two points, the outs then unchanged.
    int16_t GetPolygonCentre(double& easting, double& northing, double& bearing) const;
    // 1 when the point lies inside the outline of the list; else a beep
    // and 0.
    int16_t PolygonContainsPoint(double easting, double northing) const;
    // Precision ratio of the list taken as a traverse; 0 with two points or
    // fewer or when it closes exactly.
    int32_t PolygonPrecisionRatio(int32_t& ratio) const;
    // A new header with legs between consecutive points (points filed as
    // "1", "2", ...); with `close` 1 a leg of bearing 0 and distance 0 back
    // to the start. 0 without points.
    int16_t BuildLegsFromPolygon(int16_t close);
    // The first crossing of the segment (x1, y1)-(x2, y2) with the polyline
    // from point `position` on: 1 with the point, `position` then the index
    // of the crossed segment's end. 0 when none is crossed, `position` then
    // points.size().
    static int16_t FindPolylineCrossing(std::span<const WorldPoint> points, double x1, double y1,
                                        double x2, double y2, double& x, double& y,
                                        std::size_t& position);
    // Compute(), then the header's area by coordinates over the start point
    // and the legs' to points. 0 when the computation fails.
    int16_t ComputeWithArea();
    // SetRoute(route); the mean of the first and last legs' to points, the
    // last leg's bearing and the sum of the distances. 0 for an invalid
    // route or one without legs.
    int16_t GetRouteSpan(const std::string& route, double& easting, double& northing,
                         double& bearing, double& length);

    // ---- Equal-shift adjustment

    // The misclosure shared equally over the legs; the header's sums then
    // hold the per-leg corrections (the misclosure stays readable as
    // m_misclosureLatitude/Departure).
    int16_t DistributeMisclosureEqually();
    int16_t DistributeMisclosureTransit();

    // ---- PO base adjustment (compute/RoutePOAdjust.cpp)

    // On the PO base route after its closing line: every line of the route
    // gets as adjusted values its plan bearing turned by -rotation (radians)
    // and its plan distance scaled by newLength over the PO base length.
    // 1; 0 for a null line (the lines before it stay adjusted), and for a PO
    // base of length 0 or a route that skipped a missing line (no line
    // changed).
    int16_t AdjustPOLines(double rotation, double newLength);

    // ---- Line-chain search (built with the direct-line configuration)

    // The program-wide line network (compute/LineNetwork.h): built from the
    // current job's lines of one kind, or every kind (kLineFilterAll); a
    // built network is kept, whatever filter is asked next, until reset.
    static void BuildLineNetwork(int16_t filter);
    static void ResetLineNetwork();
    // The Compute Coordinates sweep: every job line of any kind, in line
    // number order, then at most 21 passes over the lines left; the lines
    // still left with both ends fresh are reported in red. 0 without a
    // line in the job, else 1 (after a message beep).
    static int16_t ComputeRadiationLines();
    // Breadth-first search, at most 300 expansions: 1 with the route
    // "from,...,to" of at least two lines, else 0.
    static int16_t SearchLineChain(std::string& route, const std::string& from,
                                   const std::string& to);
    // The network built with every kind, measured and PO lines, or PO
    // lines; a to b, else b to a reversed: 1 with the route "a,...,b".
    static int16_t SearchAnyLineChain(std::string& route, const std::string& a,
                                      const std::string& b);
    static int16_t SearchFieldLineChain(std::string& route, const std::string& a,
                                        const std::string& b);
    static int16_t SearchPOLineChain(std::string& route, const std::string& a,
                                     const std::string& b);
    // s1,...,sn becomes sn,...,s1; 1.
    static int16_t ReverseRoute(std::string& route);
    // The bearing of the job line p to q, else the back bearing of q to p
    // (whose reversed flag is then set); 0 when no line joins them.
    static int16_t GetLineBearingTo(const std::string& p, const std::string& q, double& bearing);
    static int16_t GetLineBearingBetween(const std::string& p, const std::string& q,
                                         double& bearing);
    // Breadth-first search along lines of one bearing, at most 50
    // expansions: 1 with the stations after `from` up to `to`.
    static int16_t SearchStraightChain(std::string& route, const std::string& from,
                                       const std::string& to);
    // Stations after a up to b of a chain of job lines joining them.
    int16_t SearchLineRoute(std::string& route, const std::string& a, const std::string& b);
    // kEnsureRealLine when a measured, PO or AK line joins a and b; 1 when a
    // direct or adopted line joins them or a direct line was configured; 0.
    static int16_t EnsureDirectLine(const std::string& a, const std::string& b);
    // EnsureDirectLine (b to a with the anti-clockwise setting); a failure
    // is reported and the user asked whether to go on: 1 yes, 0 no.
    static int16_t AutoSearchDirectLine(const std::string& a, const std::string& b);
    // A generated direct line "%dA" over a chain joining a and b; 1 when
    // one exists or was made, 0 when no chain joins them.
    static int16_t ConfigureDirectLine(const std::string& a, const std::string& b);
    // Files a generated direct line "%dA" over the route, passing over ids
    // the job holds: 1, else 0.
    static int16_t MakeGeneratedDirectLine(const std::string& route);
    static int16_t ConfigureDirectLineStr(const std::string& a, const std::string& b);
    // Keeps the first and last station of the route.
    int16_t SetRouteEnds(const std::string& route);
    // 1 when a line joins the route's ends or a new one of `kind` was made
    // from the end to the start station; 0 for an invalid route.
    int16_t EnsureEndLine(const std::string& route, uint8_t kind);
    // Makes or refreshes the line between two stations from their
    // coordinates: 1, kEnsureRealLine for a measured line, 0 failed.
    int16_t CreateLineFromCoordinates(const std::string& a, const std::string& b);
    int16_t CreateLineFromCoordinatesStr(const std::string& a, const std::string& b);
    // Bearing and distance of the line from its stations' coordinates; 0
    // when they are missing.
    static int16_t SetLineFromCoordinates(ReducedLine& line);
    // Every line of kind 9, by line number, set from coordinates.
    static void RecomputeDirectLines();

    // ---- Connection-line chains

    // Adds the job line from-to (else to-from, used reversed) to the
    // current chain; a line that does not continue the chain writes the
    // chain's report and starts a new one. 1, or 0 when no line joins them.
    int16_t AddConnectionLine(const std::string& from, const std::string& to);
    // The same without handing the heading text to the output device.
    int16_t AddConnectionLineStr(const std::string& from, const std::string& to);
    // Computes the connection lines in turn and writes their chains: each
    // line that computes joins the chain under its note; a line that does
    // not is left out without a message.
    static void WriteConnectionLineChains(const std::vector<ConnectionLine*>& lines);

    // ---- Reports (written to the current output device)

    // Chooses the report by route type; answers 1.
    int16_t WriteReport();
    void WriteLegTable();
    void WriteCoordinateTable();
    void WriteLatDepTable();
    void WriteClosingTotals();
    void WriteTraverseReport();
    void WriteBlockLoopReport();
    void WriteConnectivityReport();
    void WriteConnectionLineReport();
    void WriteConnectionTotalsReport();
    void WriteDirectLineReport();
    void WriteLotReport();
    void WriteLotSheetReport();
    void WriteStationListReport();
    void WriteCorrectionsReport();
    void WriteBlockStyleReport();
    void WriteCorrectionTable();
    void WriteLineListStyleReport();
    void WriteRegion22Report();
    void WriteRegion22TraverseTable(int16_t kind);
    void WriteRegion22LotTable();
    void WriteDirectLineRow();
    // Computation-window lines.
    void AddLineToWindow();
    void AddBaseComparisonLine();
    // Mean position of the far ends of the route's lines; answers 1.
    int16_t ComputeLineEndCentre();
    // "%3d %02d %02d" of a packed bearing, seconds truncated. A value that
    // is not finite, or too large for its degrees to be counted, prints as
    // nine blanks.
    static void FormatDms(double packed, std::string& out);
    // A distance by the job's distance decimals.
    static std::string FormatLength(double distance);
    // A coordinate by "COORDINATES DECIMAL" ("%8.0lf.0", "%10.1lf",
    // "%10.2lf", "%10.3lf"); one that is not finite prints as blanks of the
    // column's width.
    static std::string FormatCoordinate(double value);
    // A coordinate by a form of one number; blanks of the column's width for
    // a value that is not finite.
    static std::string FormatCoordinateAs(const char* form, double value);

    // ---- Fields

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetHeading() const { return m_heading; }
    void SetHeading(const std::string& heading) { m_heading = heading; }
    RouteHeader* GetHeader() const { return m_header.get(); }
    const std::string& GetStartStation() const { return m_startStation; }
    const std::string& GetEndStation() const { return m_endStation; }
    int16_t GetRouteType() const { return m_routeType; }
    int32_t GetLotCount() const { return m_lotCount; }
    void SetLotCount(int32_t count) { m_lotCount = count; }
    const std::vector<ReducedLine*>& GetLines() const { return m_lines; }
    uint8_t GetStraightChain() const { return m_straightChain; }
    void SetStraightChain(uint8_t flag) { m_straightChain = flag; }
    double GetArea() const { return m_area; }
    const std::string& GetLineFieldBook() const { return m_lineFieldBook; }
    void SetLineFieldBook(const std::string& book) { m_lineFieldBook = book; }
    double GetChainBearing() const { return m_chainBearing; }
    void SetChainBearing(double bearing) { m_chainBearing = bearing; }
    uint8_t GetStartFixed() const { return m_startFixed; }
    // The point of a station name (or leg number), null when absent.
    RoutePoint* FindPoint(const std::string& key) const;
    const std::map<std::string, std::unique_ptr<RoutePoint>>& GetPoints() const {
        return m_points;
    }
    std::vector<std::unique_ptr<RoutePoint>>& GetPolygonPoints() { return m_polygonPoints; }
    int16_t GetListLines() const { return m_listLines; }
    void SetListLines(int16_t flag) { m_listLines = flag; }
    uint8_t GetFrameLot() const { return m_frameLot; }
    void SetFrameLot(uint8_t flag) { m_frameLot = flag; }
    uint8_t GetLotSuffix() const { return m_lotSuffix; }
    void SetLotSuffix(uint8_t suffix) { m_lotSuffix = suffix; }
    double GetCentreEasting() const { return m_centreEasting; }
    double GetCentreNorthing() const { return m_centreNorthing; }
    void SetCentre(double easting, double northing) {
        m_centreEasting = easting;
        m_centreNorthing = northing;
    }
    // True while the current route skipped a missing pair of stations.
    bool HasSkippedPair() const { return m_header && m_header->m_skippedPairs > 0; }

private:
    // The point filed under `key`, made at (easting, northing) when absent.
    RoutePoint* PointFor(const std::string& key, double easting, double northing);
    RouteLeg* SpareLeg();
    // Latitude and departure corrections by the transit rule, the to-points
    // moved from the start point.
    int16_t ApplyTransit();

    std::string m_name;
    std::string m_heading;
    std::unique_ptr<RouteHeader> m_header;
    std::string m_startStation;
    std::string m_endStation;
    int16_t m_routeType;
    int32_t m_lotCount = 0;
    std::vector<ReducedLine*> m_lines;  // not owned
    uint8_t m_straightChain = 0;
    double m_area = 0.0;
    std::string m_lineFieldBook;
    double m_chainBearing = 0.0;
    uint8_t m_startFixed = 0;
    std::map<std::string, std::unique_ptr<RoutePoint>> m_points;
    std::vector<std::unique_ptr<RoutePoint>> m_polygonPoints;
    int16_t m_listLines = 1;
    uint8_t m_frameLot = 0;
    uint8_t m_lotSuffix = 0;
    double m_centreEasting = 0.0;
    double m_centreNorthing = 0.0;
    bool m_silent = false;  // while SetRouteSilently builds the legs
};

// Carries coordinates along the job's measured lines, in line-number order,
// from a station that has coordinates to one that has none; lines that
// cannot be computed yet are tried again, at most 21 more passes.
void ComputeRadiationLines();
