#pragma once
// A plan: a drawing that is also one sheet of paper at a fixed scale. It
// keeps the sheet's format (the plan type), the frame rectangle (the neat
// line of the drawing, world metres), the certified-plan number printed on
// the sheet, the lot numbers it shows and the kind of surveyor's stamp it
// carries; margins from the plan-type table grow the frame into the paper.
// Everything else is the drawing's.
//
// Sheet measures are paper millimetres times scale / 1000.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <set>
#include <utility>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "drawing/MapRegion.h"

class Lot;
class PolygonGeometry;
class ReducedLine;
class UnplacedLines;

// Status byte of a plan whose drawing area leaves a strip for the title
// block; only a job file brings it.
constexpr uint8_t kPlanStatusInset = 44;

// Auto Label's question on a plan whose lines were labelled before by
// another command.
inline constexpr char kLinesLabelledQuestion[] = "The Lines Have Been Labeled !\nLabel Them Again ?";

class Plan : public GraphicContainer {
    DECLARE_SERIAL(Plan)
public:
    Plan() = default;
    explicit Plan(std::string_view name);

    // The drawing, the lot list (a count, then 32-bit numbers), the frame,
    // the plan number and the plan type. The stamp kind is not stored: a
    // plan read back has kind 1.
    void Serialize(Archive& ar) override;

    // ---- Overrides of the drawing

    // The paper: the frame grown by the margins of the plan type in the
    // present CP format; 1.
    int16_t GetExtent(double& x1, double& y1, double& x2, double& y2) const override;
    // Where content may go: a fixed area for type 46, the frame less a
    // title strip for status 44, else the frame; 1.
    int16_t GetDrawingArea(double& x1, double& y1, double& x2, double& y2) const override;
    // The paper edge along the stored extent; nothing on a printer.
    void DrawSheetOutline() override;
    int16_t RetrieveLots() override { return 0; }
    // Stores the frame and takes the paper as the drawing's extent.
    void SetSheetRect(const MapRegion& rect) override;
    // MoveSheet.
    void MoveBy(double dx, double dy) override;
    // The sheet centred with the texts that go with it; those of the
    // labelling it carries along stay as the labelling laid them, not moved
    // by hand.
    int16_t CentrePlan(const Location& first, const Location& second) override;
    int16_t DrawRegion(const WorldWindow& window) override;
    int16_t Draw() override;
    uint16_t GetContainerKind() const override { return kContainerPlan; }
    void SetPlanType(uint8_t code) override { m_planType = code; }
    uint8_t GetPlanType() const override { return m_planType; }
    void GetPlanNumber(std::string& out) const override { out = m_planNumber; }
    void SetPlanNumber(const std::string& number) override { m_planNumber = number; }
    void GetSheetSize(uint8_t code, int16_t& width, int16_t& height) const override;
    // Gives the listed lots, in order, the plan number (and their lines);
    // stops at the first number the job has no lot for.
    void AssignPlanNumberToLots() override;
    void SetStampKind(uint8_t kind) override { m_stampKind = kind; }
    uint8_t GetStampKind() const override { return m_stampKind; }
    // Draws (1) or erases (0) "PA <number>" at the lower left of the sheet
    // once the plan is labelled; on a DXF writer it becomes a DXF text.
    void DrawPlanNumber(int16_t mode) override;
    // The plan-number text as the sheet shows it once labelled, not filed;
    // false for a sheet that shows none.
    bool MakePlanNumberText(GraphicText& label) const;
    // Files and draws the stamp of the stamp kind, in place of a stamp
    // filed before; (x, y) its position. Plan types without a stamp get
    // nothing and leave x and y.
    void PlaceStamp(double& x, double& y) override;
    // The sheet-furniture text standing exactly at (x, y), else the
    // highest stamp of the plan's wordings standing lower at that x (the
    // title block moves a stamp down), or null.
    GraphicText* FindStampText(double x, double y) const;
    // A plain plan copies nothing: 1.
    int16_t CopyAllTo(GraphicContainer&) override { return 1; }
    int16_t CopyContentsTo(GraphicContainer&) override { return 1; }

    // ---- Operations of plans

    // Labelling by blocks and lots; nothing in a plain plan.
    virtual void LabelBlockLines() {}
    virtual void LabelLots() {}

    // ---- Title blocks (plan/TitleBlocks.cpp): texts of role 1, drawn and
    // filed; a second run files a second set.

    // The block labelling gives the plan: by its type and the region mode
    // (none for a type without one).
    void DrawTitleBlock();

    // Plan type 3.
    void DrawApprovalTitleBlock();
    // The stamp, its declaration, the place, file and signature columns.
    void DrawSectionTitleBlock();
    // Region mode 21.
    void DrawEnglishTitleBlock();
    // Region mode 22.
    void DrawBruneiTitleBlock();
    // The field diagram's.
    void DrawShortTitleBlock();
    // Paper millimetres from the paper's left edge to the right end of the
    // short title block's widest line as it is drawn at the scale, in the
    // font new texts take (the drawing view's current one).
    static double ShortTitleBlockRightMm(uint16_t scale);

    // ---- Automatic labelling (plan/AutoLabel.cpp)

    // Grid, lots and stone numbers, after the question when labelled once.
    void AutoLabelPlan() override;
    // Ticks and grid coordinates along the drawing area's sides.
    void LabelGridLines();
    // A tick of two new anchored points, filed.
    void AddGridTick(double x1, double y1, double x2, double y2, uint8_t anchor);
    // Lines inside the drawing area get class 5, their labels and drawn
    // (and filed) coordinate labels of both ends.
    void LabelAfterApprovalTitleBlock();
    // Lines of class 5 and 10; LabelFieldDiagramLines class 5 only.
    void LabelLines();
    void LabelFieldDiagramLines();
    void LabelStoneNumbers();
    // The names of the class-13 lines added to the block-name list, each
    // once, and the list sorted by leading digits.
    void CollectBlockNames();
    void AddBlockName(const Linear& line);
    void SortBlockNames();
    // The names of the survey blocks whose lots the plan shows; only a
    // PreCompPlan stores them.
    const std::vector<std::string>& GetBlockNames() const { return m_blockNames; }
    void SetBlockNames(std::vector<std::string> names) { m_blockNames = std::move(names); }
    const GridTextSides& GetGridTextSides() const { return m_gridSides; }
    void SetGridTextSides(const GridTextSides& sides) { m_gridSides = sides; }
    // Bearing runs and distances of a route's legs inside the drawing area;
    // `route` becomes the expanded route. 1, or 0 when the route is empty
    // or cannot be set.
    int16_t LabelBlockRoute(std::string& route, int16_t blockFlag, const MapRegion& area);
    // Pairs of each line of the route: 1, or 0 when a line is missing.
    int16_t LabelRouteLines(const std::string& route, int16_t pairFlag, const MapRegion& area);
    // Labels the listed lots, passing over those whose report byte is set,
    // and keeps the plan's lot list.
    void LabelLotList(const std::vector<int32_t>& numbers);
    // remove 1 takes the number out of the plan's lot list, 0 appends it
    // when missing; state code 20 never removes.
    void UpdateLotList(int16_t remove, int32_t number);
    static int16_t AddUniqueLotNumber(std::vector<int32_t>& numbers, int32_t number);
    // The numbers of a lot-list text, each once: 1, or 0 when it does not
    // expand.
    static int16_t AddLotsFromRoute(std::vector<int32_t>& numbers, const std::string& route);

    // ---- Filling (plan/PlanFill.cpp)

    // The lot list as text, runs of consecutive numbers as "first-last"
    // ("1-3,5,7-8"), in list order; an empty list leaves `out` alone.
    void GetLotList(std::string& out) const override;
    // Replaces the lot list with the numbers of the text, ranges expanded,
    // order and repeats kept, and gives the lots the plan number: 1. 0 for
    // an empty or malformed text (the list stays empty). A plan skipped in
    // the Varlo file keeps an empty list and answers 1.
    int16_t SetLotList(const std::string& text) override;
    // The furniture, then the lot list and, when it was taken, the lots; 1
    // or SetLotList's 0.
    int16_t SetLotsFromText(const std::string& text) override;
    // The lines of every listed lot, each job line once, named by its lot
    // number ("Lot %ld Not Found !" for a missing lot), then the job's
    // connection lines that reach the drawing area and a point of the plan;
    // 1. Lines with a station without coordinates are left out and named in
    // one warning.
    int16_t BuildLotsFromList();
    // The furniture, then the lines and texts of the source cells inside
    // the drawing area, clipped to it; 1.
    int16_t ClipDrawingIntoSheet(const CellMap& source) override;
    // The field diagram: every lot's lines, the connection lines and the
    // measured lines of the job, station ids, line and lot labels, the
    // north arrow, the short title block and an inner frame 5 mm inside the
    // paper. 0 with "No Lot Found " when the job has no lot. Lines with a
    // station without coordinates are left out and named in one warning.
    int16_t RetrievePlanLots() override;
    // A new two-point line of the kind (10 a connection line, else a lot
    // line) between points of the plan at the two places (new ones of the
    // mark codes, filed, where the plan has none); drawn, not filed.
    Linear* MakeLineFeature(double x1, double y1, double x2, double y2, uint8_t fromMark,
                            uint8_t toMark, uint8_t kind);
    // The same for a job line between its stations, with its number as the
    // observed-line id; null when a station has no coordinates (the line is
    // then noted in `unplaced`).
    Linear* MakeJobLineFeature(const ReducedLine& job, UnplacedLines* unplaced = nullptr);

    // Subtracts (dx, dy) from the frame, as every shift does (10, 0 moves
    // it west), and takes the new paper as the extent.
    void MoveSheet(double dx, double dy);
    // The four frame lines round the drawing area (and the title-block
    // fields below it on a CP sheet in region mode 22); 1.
    int16_t AddFrameLines();
    // The north arrow of the plan type; 1.
    int16_t AddNorthArrow();

    // ---- Fields

    const MapRegion& GetFrameRect() const { return m_frame; }
    // The frame alone; the extent stays.
    void SetFrameRect(const MapRegion& frame) { m_frame = frame; }
    // Lot numbers in the order given; one may occur twice.
    const std::vector<int32_t>& GetLotNumbers() const { return m_lots; }
    void SetLotNumbers(std::vector<int32_t> lots) { m_lots = std::move(lots); }

protected:
    // Paper millimetres to world metres.
    double SheetFactor() const { return GetScale() / 1000.0; }
    // LabelLotList; the lots gathered from the block names are labelled
    // whatever their report byte.
    // Without `updateList` a lot that is not labelled stays in the plan's
    // lot list.
    void LabelListedLots(const std::vector<int32_t>& numbers, bool passLabelExcluded,
                         bool updateList = true);
    // The plan's lot list keeps the lots the job still has.
    void DropGoneLots();
    // The lots of the plan's lot list not among `labelled` (the user listed
    // them: Edit CP Number & Lot), labelled; they stay listed.
    void LabelLotsListedOnly(const std::vector<int32_t>& labelled);
    // For each outline named after a lot the job no longer has (nor a
    // block), the lots whose boundaries now run along its job lines.
    std::map<std::string, std::vector<int32_t>> LotsNowHoldingOutlines(bool region21) const;

    // Filled and read by the labelling; the PreCompPlan record holds it.
    std::vector<std::string> m_blockNames;
    // The stored extent: the paper as last computed.
    void GetPaper(double& x1, double& y1, double& x2, double& y2) const {
        GraphicContainer::GetExtent(x1, y1, x2, y2);
    }

private:
    // The job's connection lines of a point of the plan, each job line
    // once; with `area`, only those reaching the drawing area, their ends
    // outside it unmarked.
    void AddConnectionLines(bool areaTest, UnplacedLines* unplaced = nullptr);
    // A new line of two new anchored points, filed; a frame line of a CP
    // sheet is drawn thick.
    Linear* AddFurnitureLine(double x1, double y1, double x2, double y2, bool frame);

    uint8_t m_planType = 0;
    MapRegion m_frame;
    std::string m_planNumber;
    std::vector<int32_t> m_lots;
    uint8_t m_stampKind = 1;
    // The sides of "Label Grid Text"; not stored.
    GridTextSides m_gridSides;

    // A title text: made, drawn, role 1 and filed.
    void AddTitleText(const std::string& text, double x, double y, float height, double wrapMm);
    // A text already laid out: drawn, role 1 and filed.
    void FileTitleText(std::unique_ptr<GraphicText> title);
    // One text of a block laid out as a whole (plan/TitleBlocks.cpp).
    struct TitleEntry;
    // The entries laid out at a share of their size: the texts made, and
    // how many paper millimetres the block runs past the paper (0 none);
    // with `wholeWords` a text broken inside a word counts as running past.
    double LayOutTitleEntries(const std::vector<TitleEntry>& entries, double share,
                              std::vector<std::unique_ptr<GraphicText>>& made,
                              bool wholeWords) const;
    // Lays the entries out at their size, or as much smaller as they need
    // to fit the paper, and files them.
    void FileTitleEntries(const std::vector<TitleEntry>& entries);
    // The paper's size and the frame's sides in paper millimetres from the
    // paper's top-left corner.
    void MapOnPaperMm(double& width, double& height, double& left, double& top, double& right,
                      double& bottom) const;
    // A row placed from the bottom-left corner of a CP sheet, as an entry.
    void AddBottomRow(std::vector<TitleEntry>& entries, std::string text, double a, double b,
                      float height, double wrapMm) const;
    // Moves entries placed for the source type into this sheet's title
    // margin.
    void PlaceBlockInMargin(std::vector<TitleEntry>& entries, uint8_t sourceType) const;
    // Where a column of title texts has got to, in paper millimetres from
    // the paper's top (from its bottom when `fromTop` is false): the first
    // place a row may stand without coming nearer than `clearanceMm` to the
    // last line of the row above.
    struct TitleColumn {
        double clearanceMm;
        bool fromTop = true;
        double reachMm = fromTop ? -1e9 : 1e9;
    };
    // A title text that is one row of a column: at its own place b (paper
    // millimetres down from the paper's top, or up from its bottom), or
    // lower when the rows above it wrapped into lines that reach it.
    void AddTitleRow(const std::string& text, double a, double b, float height, double wrapMm,
                     TitleColumn& column);
    // Paper millimetres from the paper's top-left or bottom-left corner to
    // world coordinates.
    void FromTopLeft(double a, double b, double& x, double& y) const;
    void FromBottomLeft(double a, double b, double& x, double& y) const;
    void LabelLinesOfClass(bool withClass10);

public:
    // A text the automatic labelling filed, as it stood then.
    struct MadeLabel {
        GraphicText* text = nullptr;
        std::string shown;
        double x = 0.0, y = 0.0, angle = 0.0;
        float height = 0.0f;
        // The text's change stamp then (GraphicText::GetChangeStamp).
        uint32_t stamp = 0;
    };
    // The labelling's own texts (GraphicText::GetMaker) that the user has
    // moved or edited since they were laid or read are marked so; run
    // before a save and before labelling again.
    // Only the texts changed since the last settling are looked at.
    void SettleLabelMarks();
    // The labelling's own texts, as they stand now, taken as laid: after
    // the program itself moved them.
    void RecordLabelPlaces();
    // Who made the plan's texts is not known: it was read without a record
    // of them that could be used. Labelling again then tells its own texts
    // from the user's by what they show and where, and says so once.
    void SetLabelMarksUnknown(bool unknown) { m_marksUnknown = unknown; }
    bool LabelMarksUnknown() const { return m_marksUnknown; }
    // Brings the lines drawn from the job's lines, their ends and corner
    // marks, to the job's stations as they now are; the user's own lines
    // and texts stay (a line of the user's sharing a corner goes with it).
    // The names of the lines (their lots) that could not be brought: their
    // ends no longer tell which station they stand for.
    std::vector<std::string> BringLinesToStations();
    // The job's lines of the lots this run labelled that the plan does not
    // draw (a lot split or redrawn since), drawn and named by their lot
    // when both ends lie in the drawing area.
    void DrawMissingLotLines();
    // Whether a line drawn from a job's line (whole, not cut by the frame)
    // no longer stands on that line's stations.
    bool HasLinesOffStations() const;

private:
    // One text of SettleLabelMarks.
    void SettleLabelMark(GraphicText* text);
    // Every text as it stands at change stamp m_settledAt has been settled
    // (once m_labelsSettled); a plan read from a file looks at all again.
    uint32_t m_settledAt = 0;
    bool m_labelsSettled = false;
    bool m_marksUnknown = false;
    // The job lines (label numbers) whose drawn lines could not be brought
    // to their stations: no value of theirs is laid on the old lines.
    std::unordered_set<uint16_t> m_staleLines;
    // How each text of the labelling stood when it was laid, or read from
    // the file; the texts carry the mark, this only tells a change by hand.
    std::unordered_map<const GraphicText*, MadeLabel> m_madeLabels;
    // The lot labels this run of the labelling filed, each lot's number
    // and area.
    struct LotLabelsMade {
        GraphicText* number;
        GraphicText* area;
        // The lot's boundary they were laid in.
        std::shared_ptr<PolygonGeometry> outline;
    };
    std::vector<LotLabelsMade> m_lotLabelsMade;
    // The boundary of each lot this run of the labelling labelled, by its
    // number.
    std::unordered_map<int32_t, std::shared_ptr<PolygonGeometry>> m_lotOutlines;
    // The lot each area the labelling laid in this session was laid for.
    std::unordered_map<const GraphicText*, int32_t> m_areaLots;

protected:
    // Labelling again replaces the labels an earlier run made (those the
    // texts mark as the labelling's): BeginLabelling takes them away (the
    // bearings and distances stay with `keepLineLabels`) and lets the
    // points be labelled again; EndLabelling marks what the run filed, lets
    // a label the user had moved or edited stand for the new one of the
    // same thing, and on a plan labelled before marks were kept (`again`,
    // nothing marked) takes away each older text the run laid anew in its
    // place. Texts made by hand stay.
    struct LabelRun {
        std::vector<GraphicText*> before;
        std::vector<GraphicText*> touched;
        // The lot of each touched area whose lot is known.
        std::unordered_map<GraphicText*, int32_t> areaLots;
        bool unmarked = false;
        // Read without a record of who made its texts.
        bool marksUnknown = false;
        // The lines' labels stay as they are this run.
        bool keepLineLabels = false;
        // On a plan whose texts are not marked: earlier labels taken out of
        // the plan while the run lays the new ones, each with the new label
        // of its thing (TellEarlierLabels).
        struct Pending {
            GraphicText* old;
            GraphicText* now;
            double firstX, firstY;
        };
        std::vector<Pending> pending;
        // Earlier labels out of the plan until they are told.
        std::vector<GraphicText*> aside;
        // The lots with labels left where they meet another, named to the
        // user once the run is done.
        std::set<int32_t> needHand;
    };
    // The lots of the labels in `placed` (each with its lot, 0 for a
    // line's) set at the user's places that meet another label, added to
    // the run's lots to be named.
    void NameLotsOfPlacedLabelsMet(const std::vector<std::pair<GraphicText*, int32_t>>& placed,
                                   LabelRun& run);
    // "No Clear Place For Some Labels Of Lot ..." naming the run's lots.
    static void TellLotsNeedingAHand(const std::set<int32_t>& lots);
    // On a plan whose texts are not marked, the earlier run's labels told
    // by what they show and where (each of a thing the run labelled, at or
    // near that thing): one at the new one's place, or whose thing has
    // moved away from it, goes; one elsewhere at its thing is taken as
    // placed by the user (run.touched) and keeps its place. `made` the
    // run's new texts; what goes is added to `gone`.
    void TellEarlierLabels(LabelRun& run, const std::vector<GraphicText*>& made,
                           std::unordered_set<GraphicText*>& gone);
    // Whether a label of a line stands along that line as the job now has
    // it (its leader's end, or without one its place).
    bool AlongItsLine(const GraphicText& text) const;
    // The same along the job's line of that label number.
    bool AlongLine(const GraphicText& text, uint16_t number) const;
    bool AlongJobLine(const GraphicText& text, const ReducedLine* line) const;
    // Whether it stands along one of the lines the plan draws from the job.
    bool AlongADrawnJobLine(const GraphicText& text) const;
    // The lot, of those this run labelled, whose outline holds the label
    // (its leader's end, or its place); 0 for none.
    int32_t LotHolding(const GraphicText& text) const;
    // Whether lot `lot`, labelled this run, holds the label (its leader's
    // end, or its place).
    bool InOwnLot(const GraphicText& text, int32_t lot) const;
    // Whether the text stands within the lines the plan names after a lot
    // this run did not label (a lot deleted or merged away since).
    bool InGroundOfLotNotLabelled(const GraphicText& text) const;
    // The lot each touched area of `run` was laid for: the one this session
    // laid it for, else the lot of the nearest of `lotNumbers` (the
    // labelling's lot numbers before the run); forgets the areas laid.
    void PairTouchedAreasWithLots(LabelRun& run,
                                  const std::vector<std::pair<GraphicText*, int32_t>>& lotNumbers);
    // Tells the user which labels edited by hand stayed with values that
    // are not the job's (each "edited  (job's)").
    void TellKeptEdits(const std::vector<std::string>& kept);
    // The labels this run laid of the lines BringLinesToStations could not
    // bring (not in `before`), taken away, and the lots whose lines they
    // are named.
    void TellLinesNotBrought(const std::vector<std::string>& lots,
                             const std::vector<GraphicText*>& before);
    LabelRun BeginLabelling(bool again, bool keepLineLabels);
    void EndLabelling(LabelRun& run);
    // The older copies of the labels laid so far taken away (a plan
    // labelled before marks were kept, the field diagram's labels), before
    // the labels are moved apart: a new label must not move off a copy
    // that goes. Texts in `claimed` stand for a label moved by hand.
    void TakeAwayEarlierCopies(LabelRun& run, const std::unordered_set<GraphicText*>& claimed = {});
    std::vector<GraphicText*> TextsOnce() const;
    // The labelling's own texts among `texts` marked and remembered as they
    // stand (the field diagram's labels too).
    void MarkMadeLabels(const std::vector<GraphicText*>& texts);
    // Moves the bearings and distances this run filed (not in `before`)
    // apart where they would share ink, then the lot labels it filed clear
    // of them all.
    void KeepLotLabelsClearOfLineLabels(const std::vector<GraphicText*>& before,
                                        std::set<int32_t>& needHand);
};

// The plan kind the program makes; adds the names of the blocks whose lots
// the plan shows.
class PreCompPlan : public Plan {
    DECLARE_SERIAL(PreCompPlan)
public:
    PreCompPlan() = default;
    explicit PreCompPlan(std::string_view name) : Plan(name) {}

    // The plan, then the block names (a count, then each string).
    void Serialize(Archive& ar) override;

    // The id, plan type, extent, frame, plan number, copies of the tables,
    // the flags, name and scale, then the lines and texts as
    // CopyContentsTo; 1.
    int16_t CopyAllTo(GraphicContainer& target) override;
    int16_t CopyContentsTo(GraphicContainer& target) override {
        return GraphicContainer::CopyContentsTo(target);
    }
    // CopyAllTo for another job (Export File), with what labelling the
    // copy again there goes by: the outlines' names, the lot list and
    // block names, and who made each text (the user's changes to the
    // labelling's texts told first); 1.
    int16_t CopyForAnotherJob(PreCompPlan& target);

    // Labels the whole plan: grid, title block, block and lot lines, plan
    // number and station ids; 1, or 0 when the user declined to label again.
    int16_t AutoLabel() override;
    void LabelLots() override;
    void LabelBlockLines() override;

private:
    // CopyAllTo; with `keepOrigins` as GraphicContainer::CopyFeaturesTo.
    int16_t CopyPlanTo(GraphicContainer& target, bool keepOrigins);
};
