#pragma once
// Lots and special lots.
//
// A lot is a parcel over its boundary route, keyed in the job store by its
// lot number. It owns its special lot and the copies of its boundary lines.
//
// A special lot gives a lot whose surveyed perimeter does not bound its
// true extent its true area: its route holds a lot list ("213,224,-200"),
// positive numbers name included lots, negative numbers and 0 excluded
// ones, and numeric ranges are expanded. It points at the named lots of the
// job without owning them, and lives only inside its lot.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compute/SurveyDefinition.h"
#include "model/JobGeneration.h"
#include "model/ActiveView.h"
#include "model/ReducedLine.h"

class Lot;
class PolygonGeometry;
class RouteComputation;

// Suffix written after a lot number.
enum LotSuffix : uint8_t {
    kLotSuffixNone = 0,
    kLotSuffixNorth = 1,  // "N"
    kLotSuffixSouth = 2,  // "S"
};

// State of the lot-sheet group list while the lot computation builds it.
enum LotRunFlag : uint8_t {
    kRunOpen = 0,     // the last number ends an open run of numbers
    kRunSingle = 1,   // the last number was written singly
    kRunNone = 255,   // no group list is being built
};

class SpecialLot : public Loop {
    DECLARE_SERIAL(SpecialLot)
public:
    // Who re-links a special lot to the lots of the job. When a named lot is
    // missing and the user stops, a dialog empties the lot list (and its lot
    // then drops the special lot), while a job being loaded keeps the list as
    // stored, so the next save does not lose it.
    enum class Relink { kFromDialog, kAfterLoad };

    SpecialLot() = default;
    // Empties both lists; the lots are the job's.
    ~SpecialLot() override;

    // The route, the excluded and the included lists (one word per lot) and
    // the area. The lists are rebuilt from the route after a load.
    void Serialize(Archive& ar) override;

    // Trims the lot list, splits it (ranges expanded) and fills both lists
    // from the lots of the current job. Answers 1 done; 0 when the list does
    // not split, or when a lot is missing and the user stops: both lists are
    // then empty, and the lot list too when asked from a dialog.
    int16_t ParseLotList(Relink use = Relink::kFromDialog);
    // One item of the lot list: 2 when a lot is missing and the user stops,
    // else 1.
    int16_t AddLotItem(std::string_view item);
    // Appends the job's lot of the number's absolute value to the included
    // lots (number above 0) or the excluded ones (0 or below); answers 1.
    // A missing lot asks "Lot %ld Not Found !": No answers 2, Yes 0 and the
    // lot is left out.
    int16_t AddLotByNumber(int32_t number);
    // Takes a lot that leaves the job out of both lists.
    void ForgetLot(const Lot* lot);
    // The first lot the lists name a second time (in either list), or null.
    const Lot* LotNamedTwice() const;
    // True when the lists name the lot, directly or through the special
    // lots of the lots they name.
    bool LeadsTo(const Lot* lot) const;
    // Takes over the lot list and both lists of another special lot.
    void TakeListsFrom(SpecialLot& other);

    // The area handed over (the perimeter area) plus the areas of the
    // included lots, less those of the excluded ones, each lot computed
    // first. Answers 1; 0 when one of them fails, or is itself being
    // computed (a cycle of special lots), with the reason left in the
    // output device's error text.
    int16_t Compute() override;
    // The line naming the included and excluded lots, added to the
    // computation window twice.
    void WriteLotSheet() override;

    // First the perimeter area handed over by its lot, then the true area.
    void SetArea(double area) { m_area = area; }
    double GetArea() const { return m_area; }
    const std::vector<Lot*>& GetExcludedLots() const { return m_excluded; }
    const std::vector<Lot*>& GetIncludedLots() const { return m_included; }

private:
    void EmptyLists();

    Saved<double> m_area = 0.0;
    std::vector<Lot*> m_excluded;  // not owned
    std::vector<Lot*> m_included;  // not owned
};

class Lot : public Loop {
    DECLARE_SERIAL(Lot)
public:
    // The constructor that keeps the id it is given.
    struct KeepIdTag {};
    static constexpr KeepIdTag kKeepId{};

    Lot();
    // A lot of that number; in region mode 21 its id is "%dL" of the
    // number, otherwise it is left empty.
    explicit Lot(int32_t lotNumber);
    // In region mode 21 the id becomes "%dL" of the number; otherwise it is
    // the id given.
    Lot(std::string_view id, int32_t lotNumber);
    // Keeps the id given in every region mode.
    Lot(KeepIdTag, std::string_view id, int32_t lotNumber);
    // Frees the special lot and the boundary-line copies.
    ~Lot() override;

    // The route, then lot number, area, control-lot flag, special lot,
    // mean-line-only flag, PA text, report byte, suffix code and extra text,
    // by the version of the file read.
    void Serialize(Archive& ar) override;

    // Files it among the job's lots under its number; answers 1.
    int16_t AddToJob() override;
    // The lot number as "%ld".
    void GetIdChars(std::string& out) const override;
    // Takes its key out of the job, and itself out of the lists of the
    // job's special lots; answers 1.
    int16_t RemoveFromJob() override;
    int16_t GetKind() const override;
    int32_t GetPrecisionRatio() const override { return m_precisionRatio; }
    virtual void GetArea(double& area) const;
    // As the loop's, over the route without its marked stations.
    int16_t SearchDirectLines() override;

    // Makes (or reuses) the special lot, gives it the lot list and links it
    // to the lots of the job. Answers 1; 0 when the list did not parse, and
    // the lot then has no special lot. A list that leads back to this lot
    // is refused with a warning: 0, and the lot keeps what it had.
    int16_t SetSpecialLot(std::string_view lotList);
    SpecialLot* GetSpecialLot() const { return m_specialLot.get(); }
    // The lot no longer includes or excludes other lots.
    void DeleteSpecialLot() { JobChanges::Bump(); m_specialLot.reset(); }

    int32_t GetLotNumber() const { return m_lotNumber; }
    void SetLotNumber(int32_t lotNumber) { m_lotNumber = lotNumber; }
    void SetArea(double area) { m_area = area; }
    // A control lot may head a group of lots on one sheet.
    uint8_t IsControlLot() const { return m_controlLot; }
    void SetControlLot(uint8_t flag) { m_controlLot = flag; }
    // 1 keeps the lot out of the lot computation command.
    uint8_t GetMeanLineOnly() const { return m_meanLineOnly; }
    void SetMeanLineOnly(uint8_t flag) { m_meanLineOnly = flag; }
    const std::string& GetExtraText() const { return m_extraText; }
    void SetExtraText(std::string_view text) { m_extraText.assign(text); }
    // The certified-plan reference of the lot.
    const std::string& GetPaText() const { return m_paText; }
    void SetPaText(std::string_view text) { m_paText.assign(text); }
    const std::string& GetGroupPaText() const { return m_groupPaText; }
    void SetGroupPaText(std::string_view text) { m_groupPaText.assign(text); }
    // 1 labels the lot's report "Frame %s".
    uint8_t GetReportByte() const { return m_reportByte; }
    void SetReportByte(uint8_t value) { m_reportByte = value; }
    uint8_t GetSuffixCode() const { return m_suffixCode; }
    void SetSuffixCode(uint8_t code) { m_suffixCode = code; }

    // Results of the last computation.
    double GetPerimeter() const { return m_perimeter; }
    void SetPerimeter(double metres) { m_perimeter = metres; }
    double GetMiscloseNorth() const { return m_miscloseNorth; }
    double GetMiscloseEast() const { return m_miscloseEast; }
    void SetMisclosure(double north, double east) {
        m_miscloseNorth = north;
        m_miscloseEast = east;
    }
    void SetPrecisionRatio(int32_t ratio) { m_precisionRatio = ratio; }
    double GetLabelEasting() const { return m_labelEasting; }
    double GetLabelNorthing() const { return m_labelNorthing; }
    void SetLabelPoint(double easting, double northing) {
        m_labelEasting = easting;
        m_labelNorthing = northing;
    }

    // ---- Computation

    // Area, perimeter, misclosure and precision ratio of the route, the
    // true area through the special lot, and (with "AUTO SEARCH" 0)
    // coordinates for the route's fresh stations. 1 done, 0 failed; a route
    // that cannot be set or went on past a missing line leaves the previous
    // results.
    int16_t Compute() override;
    // The computation over an island route (outer loop, then inner loops).
    int16_t ComputeSilently() override { return ComputeIslandLot(); }
    // 1 when ComputeIslandArea answered non-zero.
    int16_t ComputeIslandLot();
    // A route of closed loops, each closed by repeating its first station:
    // the first loop's area less the areas of the others. 1 done, 0 failed
    // (a loop that cannot be set or skipped a missing line), the previous
    // results then kept.
    int16_t ComputeIslandArea() override;
    // The PA text into the remark of every line of the route.
    void SetLinesPaText();
    // True while the lot computes, nested lots of its special lot included.
    bool IsComputing() const { return m_computing; }

    // ---- Lot sheets

    // Files the computed lot in the command's sheet list: it starts a sheet
    // of its own, or joins the group of the last sheet's head when it is a
    // control lot of the same id and area whose outline merges.
    void AddToLotSheets(std::vector<Lot*>& sheets);
    // Merges another lot's route into the sheet route: 1, or 0 with the
    // sheet route unchanged.
    int16_t MergeOutline(const std::string& route);
    // Adds the items of another lot's PA text to the group PA text; 1.
    int16_t MergePaText(const std::string& text);
    // The lot report of the lot or of its group; empties the sheet route
    // and the boundary-line copies.
    void WriteLotSheet() override;
    // The net area with the included and excluded lots, and the true area.
    void WriteTrueAreaReport();
    // area: in the lot's area, out the area less the included lots' areas
    // plus the excluded lots' areas.
    void GetNetArea(double& area) const;

    // ---- Geometry for drawings and submission files

    // The geometry helpers below are called by drawings once per lot and per
    // hit test: they set the route silently, and a missing line answers as
    // a No would, without a question.

    // The mean of the route's vertices, moved inside the lot, becomes the
    // label point. 1, or 0 when the route cannot be set on `route`.
    int16_t ComputeLabelPoint(RouteComputation& route);
    // The same over a route the caller has set already (the submission
    // files ask about missing lines as the route engine does). 0 for a
    // route without lines.
    int16_t SetLabelPointFromRoute(const RouteComputation& route);
    // Moves the label point inside the closed vertex list, trying steps of
    // 1.0 towards +x, -x, +y and -y within the bounding box.
    void MoveLabelInside(std::span<const WorldPoint> vertices, double minX, double minY,
                         double maxX, double maxY);
    // 1 when (x, y) lies outside the polygon, 0 inside; each edge is
    // half-open at its upper end and horizontal edges never count.
    static int16_t IsPointOutsidePolygon(double x, double y, std::span<const WorldPoint> vertices);
    // 0 when the point lies inside the lot, 1 outside (also when the route
    // cannot be set). The ring is kept between calls until the job's
    // generation moves on (a station, line or the route changed), and a
    // point outside its bounding box is answered without walking it.
    int16_t ContainsPointTest(double x, double y) const;
    // The closed ring of the route's stations as they stand now, first
    // vertex repeated at the end; false, with the ring empty, when the
    // route cannot be set.
    bool BuildRing(std::vector<WorldPoint>& ring) const;
    // The middle of the vertices' bounding box, the bearing and length of
    // the longest side, and the polygon's edges added to `polygon`. 1, or 0
    // when the route cannot be set.
    int16_t GetPolygonAndLongestSide(double& centreX, double& centreY, double& bearing,
                                     double& length, PolygonGeometry& polygon) const;

    // The lot-sheet group list while it is built.
    uint8_t GetRunFlag() const { return m_runFlag; }
    void SetRunFlag(uint8_t flag) { m_runFlag = flag; }
    int32_t GetRunEnd() const { return m_runEnd; }
    void SetRunEnd(int32_t lotNumber) { m_runEnd = lotNumber; }
    const std::string& GetSheetRoute() const { return m_sheetRoute; }
    void SetSheetRoute(std::string_view route) { m_sheetRoute.assign(route); }

    // Copies of the lines of the route, oriented along it.
    const std::vector<std::unique_ptr<ReducedLine>>& GetBoundaryLines() const {
        return m_boundaryLines;
    }
    void ClearBoundaryLines() { m_boundaryLines.clear(); }

private:
    // The special lot's part of Compute.
    int16_t ComputeSpecialLot();

    Saved<std::string> m_extraText;
    Saved<int32_t> m_lotNumber = 0;
    Saved<double> m_area = 0.0;  // square metres
    Saved<uint8_t> m_controlLot = 1;
    std::unique_ptr<SpecialLot> m_specialLot;
    Saved<uint8_t> m_meanLineOnly = 0;
    Saved<std::string> m_paText;
    Saved<uint8_t> m_reportByte = 0;
    Saved<uint8_t> m_suffixCode = kLotSuffixNone;
    std::string m_groupPaText;
    double m_perimeter = 0;
    double m_miscloseNorth = 0;
    double m_miscloseEast = 0;
    int32_t m_precisionRatio = 0;
    double m_labelEasting = 0;
    double m_labelNorthing = 0;
    uint8_t m_runFlag = kRunNone;
    int32_t m_runEnd = 0;
    std::string m_sheetRoute;
    std::vector<std::unique_ptr<ReducedLine>> m_boundaryLines;
    bool m_computing = false;  // not stored

    // The ring of the last ContainsPointTest and the generation it was built
    // at (0: none); not stored.
    struct KeptRing {
        uint64_t generation = 0;
        bool usable = false;  // false: the route could not be set
        bool boxed = false;   // false: a coordinate is not finite, no box test
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        std::vector<WorldPoint> vertices;
    };
    mutable KeptRing m_ring;
};
