#pragma once
// One drawing of a job (a layer of an import, a sketch, the computation
// drawing, a plan): its features filed in the 1000 m cells of its spatial
// index, its plan tables, its construction geometry, its display switches
// and the styles new features take. The job store keys it by its name.
//
// Ownership: the drawing owns its cells (and through them its points), its
// tables, its geometry and the features kept for undelete. Lines and texts
// may sit in several cells and belong to none of them: when the drawing
// goes it hands them to its job store, which frees each once after all
// drawings (a drawing in no store frees them itself).
//
// The order of the virtual operations is fixed; new ones go at the end.

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <span>
#include <unordered_map>
#include <vector>

#include "drawing/FeatureList.h"
#include "drawing/GeometryObj.h"
#include "drawing/GridCode.h"
#include "drawing/MapRegion.h"
#include "drawing/MapTable.h"
#include "model/ActiveView.h"
#include "model/JobGeneration.h"
#include "platform/Object.h"

class CadClipboard;
class ClipRect;
class Discrete;
class ExactPointIndex;
class GraphicText;
class Linear;
class LineReach;
class Location;
class MapObj;
class PolygonGeometry;
class ReducedLine;
class ReportDevice;
class SheetLibrary;
class SurveyLine;
class UnplacedLines;
struct StoneNumberRecord;

// Container kinds answered by GetContainerKind.
enum ContainerKind : uint16_t {
    kContainerDrawing = 30,
    kContainerPlan = 40,
};

// Kind code (not stored) of the drawing the DXF reader makes for a layer.
constexpr uint16_t kKindDxfLayer = 24;

// Kinds of the objects kept for undelete.
enum DeletedKind : int16_t {
    kDeletedPoint = 1,
    kDeletedLine = 2,
    kDeletedText = 3,
};

// Plan type of a drawing that is not a plan sheet.
constexpr uint8_t kNoPlanType = 100;

// A text's leader arrow: its two head lines run back from the tip this many
// paper millimetres, this many radians either side of the shaft.
constexpr double kLeaderHeadMm = 2.0;
constexpr double kLeaderHeadTurn = std::numbers::pi / 10.0;

// Status byte of a drawing.
enum ContainerStatus : uint8_t {
    kContainerLive = 0,
    kContainerDeleted = 1,  // marked deleted, purged by the job store
};

// Units of the read-outs.
enum ReadoutUnit : int16_t {
    kReadoutMetre = 0,
    kReadoutFeet = 1,
    kReadoutLink = 2,
};

// The display switches, in the order GetVisibility hands them out.
struct Visibility {
    uint8_t points = 1;
    uint8_t lines = 1;
    uint8_t texts = 1;
    uint8_t tables = 0;
    uint8_t geometry = 1;
};

class GraphicContainer : public CObject {
    DECLARE_SERIAL(GraphicContainer)
public:
    GraphicContainer();
    explicit GraphicContainer(std::string_view name);
    // Frees the points at once, hands lines and texts over (see above),
    // then the tables and the kept deleted objects.
    ~GraphicContainer() override;
    GraphicContainer(const GraphicContainer&) = delete;
    GraphicContainer& operator=(const GraphicContainer&) = delete;

    // Cells in key order, extent, tables, name, scale, id, status,
    // labelled flag, skip flag (read from version 13 on).
    void Serialize(Archive& ar) override;

    // ---- Virtual operations (order fixed)

    virtual int16_t GetExtent(double& x1, double& y1, double& x2, double& y2) const;
    virtual int16_t GetDrawingArea(double& x1, double& y1, double& x2, double& y2) const;
    virtual void DrawSheetOutline() {}
    // Survey lines for the job lines of every lot, then of every connection
    // line (LotImport.cpp): 1, or 0 when the job has no lot.
    virtual int16_t RetrieveLots();
    virtual void GetName(std::string& out) const { out = m_name; }
    virtual void SetSheetRect(const MapRegion&) {}
    virtual void SetExtent(double x1, double y1, double x2, double y2);
    // Moves the extent to (x - dx, y - dy), as the offsets of features do.
    virtual void MoveBy(double dx, double dy);
    // Draws the part inside the window; 0 when stopped by Esc.
    virtual int16_t DrawRegion(const WorldWindow& window);
    // Draws the whole drawing; 0 when stopped by Esc.
    virtual int16_t Draw();
    virtual uint16_t GetContainerKind() const { return kContainerDrawing; }
    virtual int16_t SetLotsFromText(const std::string&) { return 0; }
    // A plan takes the part of the source drawing's cells inside its
    // drawing area.
    virtual int16_t ClipDrawingIntoSheet(const CellMap&) { return 0; }
    // Labels the lines inside a polygon the user defines (polygon
    // operation 23); 1 when a polygon was entered.
    virtual int16_t AutoLabel();
    virtual void SetPlanType(uint8_t) {}
    virtual uint8_t GetPlanType() const { return kNoPlanType; }
    // Scale denominator: 1000 means 1:1000.
    virtual uint16_t GetScale() const { return m_scale; }
    // The factor the drawing window applies to text heights: scale / 100000.
    virtual double GetTextScaleFactor() const { return m_scale / 100000.0; }
    // A plain drawing answers its name; plans their CP number.
    virtual void GetPlanNumber(std::string& out) const { out = m_name; }
    virtual void SetPlanNumber(const std::string&) {}
    // Paper width and height (mm) of a plan type.
    virtual void GetSheetSize(uint8_t, int16_t&, int16_t&) const {}
    virtual void AssignPlanNumberToLots() {}
    virtual void SetStampKind(uint8_t) {}
    virtual uint8_t GetStampKind() const { return 1; }
    virtual void GetLotList(std::string&) const {}
    virtual int16_t SetLotList(const std::string&) { return 0; }
    virtual void DrawPlanNumber(int16_t) {}
    // Places the surveyor's stamp; its position comes back.
    virtual void PlaceStamp(double&, double&) {}
    // Labels the area of each lot along a polyline the user enters
    // (AreaCommands.cpp): 2 when no polyline was entered, 0 when no line
    // lies near its first point, else 1. The argument is not used.
    virtual int16_t AreaOperation(int16_t);
    virtual int16_t CopyAllTo(GraphicContainer&) { return 1; }
    // The target takes this drawing's id, extent, flags, name and scale,
    // then a copy of each line and text once, and of each point on no line
    // (ContainerCopy.cpp). 1.
    virtual int16_t CopyContentsTo(GraphicContainer& target);
    // CopyContentsTo; with `keepOrigins` each line keeps its name, and each
    // text who made it and the line it labels: what labelling the copy
    // again in another job goes by.
    int16_t CopyFeaturesTo(GraphicContainer& target, bool keepOrigins);
    virtual void AutoLabelPlan() {}
    virtual int16_t RetrievePlanLots() { return 0; }

    // ---- Fields

    const std::string& GetName() const { return m_name; }
    void SetName(std::string_view name) { m_name.assign(name); }
    // The kind code an importer gives the drawing (24 for a DXF layer); not
    // stored.
    uint16_t GetKindCode() const { return m_kindCode; }
    void SetKindCode(uint16_t kind) { m_kindCode = kind; }

    // The graphic number of the drawing, from the job's graphic counter;
    // every cell of the drawing carries it.
    uint16_t GetId() const { return m_id; }
    void SetId(uint16_t id) { m_id = id; }

    uint8_t GetStatus() const { return m_status; }
    void SetStatus(uint8_t status) { m_status = status; }
    bool IsMarkedDeleted() const { return m_status == kContainerDeleted; }

    void SetScale(uint16_t scale) { m_scale = scale; }
    // 0 metre, 1 feet, 2 link.
    int16_t GetLengthUnit() const { return m_lengthUnit; }
    void SetLengthUnit(int16_t unit) { m_lengthUnit = unit; }
    uint8_t GetLabelled() const { return m_labelled; }
    void SetLabelled(uint8_t on) { m_labelled = on; }
    uint8_t GetSkipInVarloFile() const { return m_skipInVarlo; }
    void SetSkipInVarloFile(uint8_t on) { m_skipInVarlo = on; }
    // Whether the drawing is a plan whose lot list gives its lots and their
    // lines its number (their CP number, which the submission files carry):
    // a plan of any type with a lot list, not left out of the files. The
    // Varlo check list lists these plans.
    bool GivesLotsItsNumber() const;

    // The construction geometry; not written with the drawing.
    GeometryObj& GetGeometry() { return m_geometry; }
    const GeometryObj& GetGeometry() const { return m_geometry; }
    // 1 while distance read-outs are shown in paper millimetres at the
    // drawing's scale; not written with the drawing.
    uint8_t GetDistanceScaling() const { return m_distanceScaling; }
    void SetDistanceScaling(uint8_t on) { m_distanceScaling = on; }

    // ---- Display

    void GetVisibility(Visibility& out) const { out = m_show; }
    Visibility& Show() { return m_show; }
    uint8_t GetShowPoints() const { return m_show.points; }
    void SetShowPoints(uint8_t show) { m_show.points = show; }
    uint8_t GetPointSnap() const { return m_pointSnap; }
    void SetPointSnap(uint8_t on) { m_pointSnap = on; }
    void SetFurtherFlags(uint8_t first, uint8_t second) {
        m_furtherFlags[0] = first;
        m_furtherFlags[1] = second;
    }
    uint8_t GetShowSheets() const { return m_showSheets; }
    void SetShowSheets(uint8_t on) { m_showSheets = on; }
    // Fits the geometry to the view, draws it (1) or erases it (0), and
    // activates or deactivates it with the show switch.
    void SetGeometryShown(uint8_t show);
    // Erases shown geometry, then sets raster mode 0.
    void Undisplay(const WorldWindow& window);
    // The Line Geometry commands on the construction geometry
    // (GeometryForwarding.cpp); each answers the command's answer.
    int16_t GeoBearingAtPoint();
    int16_t GeoSnapTwoPoints();
    int16_t GeoTwoIntersects();
    int16_t GeoFixOnLine();
    int16_t GeoParallelLine();
    int16_t GeoOffsetIntersect();
    int16_t GeoCornerSetBack();
    int16_t GeoEqualParts();
    int16_t GeoLimitLine();
    int16_t GeoUnlimitLine();
    int16_t GeoDeleteLine();
    int16_t GeoDeleteAllLines();

    // ---- Current styles and point

    uint8_t GetCurrentPointType() const { return m_currentPointType; }
    void SetCurrentPointType(uint8_t type) { m_currentPointType = type; }
    uint8_t GetCurrentLineType() const { return m_currentLineType; }
    void SetCurrentLineType(uint8_t type) { m_currentLineType = type; }
    uint8_t GetCurrentPointColor() const { return m_currentPointColor; }
    void SetCurrentPointColor(uint8_t color) { m_currentPointColor = color; }
    uint8_t GetCurrentLineColor() const { return m_currentLineColor; }
    void SetCurrentLineColor(uint8_t color) { m_currentLineColor = color; }
    int16_t GetCurrentLineWidth() const { return m_currentLineWidth; }
    void SetCurrentLineWidth(int16_t width) { m_currentLineWidth = width; }
    Location* GetCurrentLocation() const { return m_currentPoint; }
    // Borrowed; 1.
    int16_t SetCurrentLocation(Location* location) {
        m_currentPoint = location;
        return 1;
    }
    int16_t GetOperationCode() const { return m_operationCode; }
    void SetOperationCode(int16_t code) { m_operationCode = code; }
    double GetTextFactor() const { return m_textFactor; }

    // ---- Read-outs (status panes 1 and 0)

    void ShowPointCoordinates(const Location& location);
    void ShowCoordinates(double x, double y);
    // The bearing (packed, as stored) and distance of the line's observed
    // line, the distance in paper millimetres while distance scaling is on;
    // 0 and nothing shown when the line has no bearing.
    int16_t ShowBearingDistance(const Linear& line);

    // ---- Store and sheet library

    // The sheet library the drawing shows; borrowed from the job store,
    // which clears it before deleting the drawing or the library.
    SheetLibrary* GetSheetLibrary() const { return m_sheetLibrary; }
    void SetSheetLibrary(SheetLibrary* library) { m_sheetLibrary = library; }
    // The job store that holds the drawing; lines and texts go to it when
    // the drawing goes. Set by the store (and on reading).
    MapObj* GetStore() const { return m_store; }
    void SetStore(MapObj* store) { m_store = store; }
    // Enters the drawing in the current job store under its name (the store
    // takes it over); 0 when no job is open.
    int16_t RegisterInMapObj();

    // ---- Picks and rubber input (PickCommands.cpp, RubberInput.cpp)
    //
    // The modal forms of the pick commands: 1 picked, 0 cancelled, unless
    // said otherwise. Lookups answer kFound (0) or kNotFound (1).

    int16_t PickPoint(Location*& out);
    int16_t PickLine(Linear*& out);
    int16_t PickLineAndEndPoints(Location*& start, Location*& end, Linear*& out);
    int16_t PickLinePosition(double& x1, double& y1, double& x2, double& y2);
    int16_t PickText(GraphicText*& out);
    // Snaps a picked position onto a point of this drawing or an overlay
    // and shows its coordinates: 1, or 0 when none (or points hidden).
    int16_t PickPointCoordinates(double& x, double& y);
    int16_t PickPointLocation(double fromX, double fromY, Location*& out);
    // The overlay point nearest to (x, y) within the view's tolerance, x
    // and y left.
    int16_t FindPointForPaste(double x, double y, Location*& out) const;
    // The overlay line nearest to (x, y) within the view's tolerance, over
    // every cell the tolerance reaches (of equals, the first overlay's);
    // beeps.
    int16_t FindLineAtInView(double x, double y, Location*& start, Location*& end,
                             Linear*& out) const;
    int16_t FindLineNearInView(double x, double y, double& x1, double& y1, double& x2,
                               double& y2) const;
    // The nearest line within `distance` (lowered to it), in the cell under
    // the position, else with the query flag set in the overlays; null.
    Linear* FindNearestLine(double x, double y, double& distance) const;
    int16_t HighlightPickedLines();
    // Point query; answers 0 when a pick is abandoned.
    int16_t InquirePoints();
    int16_t InquireLines();
    int16_t SetCurrentPoint();
    // Up to 50 corners, closed: x and y hold count = corners + 1 entries.
    // 0 when the first pick is cancelled or fewer than 3 corners came (the
    // outline is erased then and the arrays emptied).
    int16_t DefinePolygon(std::vector<double>& x, std::vector<double>& y, int16_t& count);
    // Erases the outline and empties the arrays.
    void ErasePolygonOutline(std::vector<double>& x, std::vector<double>& y, int16_t count);
    // Up to 51 points, open; needs 2.
    int16_t DefinePolyline(std::vector<double>& x, std::vector<double>& y, int16_t& count);
    void ErasePolylineOutline(std::vector<double>& x, std::vector<double>& y, int16_t count);

    // ---- Lots, traverses and areas (LotImport.cpp, AreaCommands.cpp)

    // Survey lines for the job lines of every traverse: 1, or 0 when the job
    // has none. A job line this drawing already shows is skipped.
    int16_t ImportTraverse();
    // A survey line for the job line, styled by what it belongs to (lot id,
    // connection kind), drawn and filed; 1.
    int16_t AddLotSurveyLine(ReducedLine& line, const std::string& lotId);
    int16_t AddTraverseSurveyLine(ReducedLine& line);
    int16_t AddConnectionSurveyLine(ReducedLine& line, uint8_t kind);
    // The area of a figure of picked line segments, labelled on request:
    // 1 with an area, 0 without.
    int16_t AreaByPickedLines();
    // The area of the figure of lines around a picked point: 1 done, 0
    // nothing found, 2 when the pick was cancelled.
    int16_t AreaAtPickedPoint();
    // An area label (square metres shown in the workspace's area-label unit
    // and decimals) centred at (x, y) along the packed bearing, drawn and
    // filed; 1.
    int16_t AddAreaLabel(double area, double x, double y, double bearing);
    // The figure of survey lines (drawn between their stations) round the
    // position, from the survey line nearest to it when that lies nearer
    // than `nearerThan`: kSurveyFaceFound with its centre, area and the
    // bearing of its longest side, drawn highlighted; kSurveyFaceNotNear
    // when no survey line is that near; kSurveyFaceNone when no figure of
    // them holds the position.
    enum : int16_t { kSurveyFaceNone = 0, kSurveyFaceFound = 1, kSurveyFaceNotNear = -1 };
    int16_t AreaOfSurveyFace(double x, double y, double nearerThan, double& centreX,
                             double& centreY, double& area, double& bearing);

    // ---- Subdivision and area setting out (SubdivisionCommands.cpp)

    // Two new points of the current point style at the ends and a new line
    // of the current line style between them, filed and drawn; 1.
    int16_t AddTwoPointLine(double x1, double y1, double x2, double y2);
    // Boundary Points: the area of picked positions, labelled on request.
    // 1 with a boundary, 0 without.
    int16_t AreaByBoundaryPoints();
    // One subdivision pass: 1 when a dividing line was added, else 0.
    int16_t SubdivideByParallelLine();
    int16_t SubdivideByPivotBearing();

    // ---- Index

    // File a feature in its cells; 1. A text whose box cannot be measured
    // goes to the store's object list and is not filed (still 1).
    int16_t AddPoint(Discrete* point);
    int16_t AddLine(Linear* line);
    int16_t AddSurveyLine(SurveyLine* line);
    int16_t AddText(GraphicText* text);
    // Many points or lines filed as AddPoint and AddLine would, in order;
    // null entries are skipped. With `pointsFiled` every vertex's point is
    // filed already (AddPoint) and only the lines go in.
    void AddPoints(std::span<Discrete* const> points);
    void AddLines(std::span<Linear* const> lines, bool pointsFiled = false);
    // 0 with the Location of a point of this drawing within the tolerance of
    // (x, y). Else a point of an overlay (the view's tolerance) is copied in:
    // x, y take its coordinates, a new point of the current type and colour
    // 1 is drawn and filed here, 0 with its Location. 1 when none is found.
    int16_t GetOrCreatePointAt(double& x, double& y, Location*& out, double tolerance);
    // The overlay point nearest to (x, y) within the view's tolerance (of
    // equals, the first in map order): 0 with x, y its coordinates; 1 when
    // none.
    int16_t FindPointNearInView(double& x, double& y) const;
    // That point's location; null when none.
    Location* NearestOverlayPoint(double x, double y) const;
    // A new point of the current point type and colour, filed, not drawn.
    Discrete* AddPointAt(double x, double y);
    // The same for the importers; 1.
    int16_t AddPointNoDraw(double x, double y);
    // A new line of the current line style through a new point at each
    // (x, y) pair, never an existing one; filed, nothing drawn; 1.
    int16_t AddPolylineFromPoints(std::span<const WorldPoint> points);
    // A new text centred above (x, y), turned to the packed bearing, then
    // moved height / 2.5 paper mm to its lower side (which draws it, as
    // every shift does); filed; 1.
    int16_t AddTextAt(const std::string& text, double x, double y, double bearing, float height);
    void GetLineCells(const Linear& line, std::vector<int32_t>& keys) const;
    void GetTextCells(const GraphicText& text, std::vector<int32_t>& keys) const;
    // Out of the cells of `keys`, then filed by the present geometry.
    int16_t ReindexLine(Linear* line, std::vector<int32_t>& keys);
    int16_t ReindexText(GraphicText* text, std::vector<int32_t>& keys);
    GridCode* FindCell(int32_t key) const;
    // The cells of this drawing that the square of half-side `reach` about
    // (x, y) touches: the cell under the position first, then the others
    // in key order. Makes no cell.
    void CellsNear(double x, double y, double reach, std::vector<const GridCode*>& out) const;
    // Of this drawing's points within the square of the tolerance about
    // (x, y), in every cell the square touches, the nearest; of equally
    // near ones the first filed, in the cell under the position before the
    // others. kFound or kNotFound.
    int16_t FindNearestPoint(double x, double y, double tolerance, Location*& out) const;
    // Of this drawing's lines that run through the cells that square
    // touches (filed there or crossing them between vertices), the nearest
    // within the tolerance with the ends of its nearest segment (by the
    // rule of GridCode::FindNearestLineWithin, each cell's own lines before
    // those crossing it); of equally near lines the first found in that
    // order of cells. kFound or kNotFound.
    int16_t FindNearestLineAt(double x, double y, double tolerance, Location*& start,
                              Location*& end, Linear*& out) const;
    // Created and entered when missing.
    GridCode* GetCell(int32_t key);
    const CellMap& GetCells() const { return m_cells; }
    // The drawing whose cells are being drawn, while one is: lines give
    // their bare vertices points there, not in the edited drawing.
    static GraphicContainer* BeingDrawn();
    // The drawing a line gives a bare vertex its point in: the one being
    // drawn, else the active one; null when neither.
    static GraphicContainer* HomeForNewPoints();
    // Every cell in key order; 0 when stopped by Esc.
    int16_t DrawAllCells();
    // The cells whose keys lie in [low, high], in key order.
    int16_t DrawCellsInKeyRange(int32_t low, int32_t high);
    // The cells whose codes lie between the window's edge codes, each once,
    // then the features spanning several cells that meet the window.
    int16_t DrawCellsInRect(const WorldWindow& window);
    // Every table in list order (1 draw, 0 erase), each numbered after the
    // rows of the tables before it.
    void DrawTables(int16_t mode);
    // The rows of all tables.
    uint16_t TotalTableRows() const;
    // A new table over the rectangle (left, bottom, right, top), numbered
    // after the existing rows, drawn and appended: 1.
    int16_t AddTable(double x1, double y1, double x2, double y2);
    int16_t FindTextAt(double x, double y, GraphicText*& out) const;
    void RemoveTextEverywhere(GraphicText* text);
    // Takes the text out of the cells its box gives and deletes it (kept for
    // undelete): 1.
    int16_t DeleteText(GraphicText* text);
    // Over points, text insertion points and the corners of text boxes;
    // all 0 for none. A point or text beyond the coordinates a survey
    // holds is left out.
    void ComputeExtent(double& minX, double& minY, double& maxX, double& maxY) const;

    // The lines that cross the cells the square of half-side `reach` about
    // (x, y) touches between their vertices, without being filed there;
    // appended, a line once a cell.
    void LinesCrossingNear(double x, double y, double reach, std::vector<Linear*>& out) const;

    // Lines and texts whose extent spans several cells; not stored.
    const FeatureList<Linear>& SpanningLines() const { return m_spanningLines; }
    void NoteSpanning(Linear* line);
    void NoteSpanning(GraphicText* text);
    void ForgetSpanning(Linear* line) { m_spanningLines.Remove(line); }
    void ForgetSpanning(GraphicText* text) { m_spanningTexts.Remove(text); }

    const std::vector<std::unique_ptr<MapTable>>& GetTables() const { return m_tables; }
    void DeleteTables() { m_tables.clear(); }
    // Appends without drawing.
    void AppendTable(std::unique_ptr<MapTable> table) { m_tables.push_back(std::move(table)); }

    // The paper edge of a plan, then for the framed plan types its frame
    // lines and north arrow as features (plan/PlanFrame.cpp).
    void DrawFrame();

    // The leader arrow from a text's insertion point (x1, y1) to the point
    // it points at (x2, y2), drawn in the current raster mode and not
    // stored: the shaft with end markers 2 and 2, two head lines of 2 paper
    // millimetres at 18 degrees either side with end markers 0 and 0.
    void DrawLeaderArrow(double x1, double y1, double x2, double y2);

    // Keeps an object taken out of the drawing for undelete, with its kind
    // (DeletedKind) as "%d": the drawing owns it from then on; 1. An object
    // already kept stays as it is: 0. Null keeps nothing: 0.
    int16_t RememberDeleted(CObject* object, int16_t kind);
    bool HoldsDeleted(const CObject* object) const;
    const std::vector<std::unique_ptr<CObject>>& GetDeletedObjects() const {
        return m_deletedObjects;
    }
    const std::vector<std::string>& GetDeletedKinds() const { return m_deletedKinds; }
    // ---- Undelete (Undelete.cpp)
    //
    // The last kept object back in the drawing; with none kept the message
    // "No Delete Object Found !". 1 when one came back.
    int16_t Undelete();
    // Asks "Are You Sure You Want To Undelete All(n) Deleted Objects ?";
    // unless No, the first remaining entry comes back until none is left,
    // so an object brought back with its line comes back once. 1 when any
    // came back.
    int16_t UndeleteAll();
    // The entry at the position back in the drawing, filed and drawn: a
    // line first brings back its kept vertex points and is attached to its
    // points again. 1, or 0 for no such entry.
    int16_t RestoreDeleted(size_t position);
    // Deletes every kept object.
    void ClearDeleted();
    size_t GetDeletedCount() const { return m_deletedIndex.size(); }

    // ---- Vertex, line, text and table editing (VertexEditCommands.cpp,
    // TextEditCommands.cpp, TableCommands.cpp): the modal forms of their
    // machines. Loops end when a pick is cancelled.

    // By the view's delete code: 50 a point, 60 lines, 81 a work line, 90
    // a text; that command's answer, 0 for any other code.
    int16_t DispatchInputKey(int16_t code);
    // 1, or 0 when the pick is cancelled.
    int16_t DeletePickedPoint();
    // 0 when a pick is cancelled, 1 when a question is declined.
    int16_t DeletePickedLines();
    void IncludePointInLine();
    void AppendPointToLine();
    void ExcludePointFromLine();
    void JoinLines();
    void SplitLine();
    // 1, or 0 when nothing was picked or the point's old cell is missing.
    int16_t MovePoint();
    int16_t TrimLine();
    // 0 at the cancelled pick.
    int16_t SetLineTypeOfPicked();
    int16_t SetVertexPointTypesOfPicked();
    int16_t ApplyPointTypeToPicked();
    // The text to move and the reference text's placement; null when a
    // pick is cancelled.
    GraphicText* PickTextAndReference(double& x, double& y, double& angle, int32_t& alignment);
    GraphicText* PickReferenceText(double& x, double& y, double& angle, int32_t& alignment,
                                   float& height);
    // 1 after the dialog, 0 when the pick is cancelled.
    int16_t EditPickedText();
    // The text was given a new placement; (x, y, angle, alignment) was its
    // previous one. Filed again and drawn: 1, or 0 without a text.
    int16_t MoveRotateText(GraphicText* text, double x, double y, double angle,
                           int32_t alignment);
    // 1, or 0 when the pick is cancelled.
    int16_t MoveTextByDrag();
    int16_t MoveBearingDistanceText();
    int16_t DeletePickedText();
    void LabelLinesByPick();
    void LabelBetweenTwoPoints();
    int16_t LabelPointCoordinates();
    // Every text whose content is of the kind takes the height, and is
    // filed again by its new box.
    void SetTextHeightByKind(int16_t kind, float height);
    // The list position of the table under a point of the current input
    // source; -1 when the input is cancelled.
    int32_t FindTablePosition();
    // 1 with the table, 0 when cancelled.
    int16_t PickTable(MapTable*& out);
    void AddLinesToTable();
    // 1 when deleted, else 0.
    int16_t DeleteTable();
    // Out of the list, unnumbered; null for a position outside it.
    std::unique_ptr<MapTable> TakeTable(size_t position);

    // ---- Input of points and lines (InputModes.cpp) and drawing aids
    // (DrawingAids.cpp). Each enters one feature; the drawing window's
    // commands call them again while they answer 1.

    // Keeps the code as the operation code and runs its builder: 50 point,
    // 60 line from a first point, 61 two-point line, 62 polyline, 63 lines
    // from construction geometry inside a polygon; any other code 0.
    int16_t RunInputMode(int16_t code);
    // 1 a point made; 2 when the pick was not a point.
    int16_t InputPoint();
    // The line input's answer; 1 when a line was added.
    int16_t InputLineByFirstPoint();
    // 1 also when the first point was given but no second one.
    int16_t InputTwoPointLine();
    int16_t InputPolyline();
    // 1, or 0 when no polygon was defined.
    int16_t AutoGeneratePolygon();
    // A new text (alignment 8) with the font, height and colour code, drawn
    // and filed; 1.
    int16_t AddLabelTextAt(const std::string& text, double x, double y, int16_t font,
                           float height, uint8_t colour);

    int16_t DrawFreehand();
    int16_t DrawOnSnapGrid();
    int16_t DrawVerticalChain();
    int16_t DrawHorzVertChain();
    int16_t DrawArrow();
    int16_t DrawConnectionLine();
    int16_t DrawAbuttalLine();
    // The clamp symbol at (x1, y1) turned towards (x2, y2), kept when the
    // user confirms it: 1 kept, 0 refused (nothing left behind). Its eight
    // points are filed with the line, as every line's vertex points are,
    // so the drawing frees them once.
    int16_t PlaceClampMark(double x1, double y1, double x2, double y2);
    // Clamp marks until a pick is cancelled; 0.
    int16_t PlaceClampMarks();
    // The stone-number label the user drags into place: 1 filed, 0 not.
    int16_t PlaceStoneNumber(const StoneNumberRecord& record);

    // ---- Copy and transfer (ContainerCopy.cpp)

    // The cells the clipboard's window overlaps go to the clipboard's copy,
    // polygon copy or cut; the cells stay in the drawing. 1.
    int16_t CopyWindow(CadClipboard& clipboard);
    int16_t CopyPolygon(CadClipboard& clipboard, const PolygonGeometry& polygon);
    int16_t CutWindow(CadClipboard& clipboard);
    // A new line here with the source's vertices (a line without vertices
    // of its own by its two end points), sharing a point of this drawing
    // at exactly a vertex's place, else a new point of the source vertex's
    // type; the observed-line id, class, type and colour of the source.
    // 1; nothing is made for fewer than two vertices (0).
    int16_t CopyLine(const Linear& source);
    // The same with every vertex at (x - dx, y - dy).
    int16_t CopyLineOffset(const Linear& source, double dx, double dy);
    // A new text like the source, filed here. 1.
    int16_t CopyText(const GraphicText& source);
    // The same with the height times `factor`, moved by (-dx, -dy). 1.
    int16_t CopyTextScaled(const GraphicText& source, double factor, double dx, double dy);
    // Anchored points and texts of every cell move with the sheet, and are
    // filed again with the lines on the points.
    void ShiftAnchoredItems(double dx, double dy);
    // Moves the sheet (and its anchored items) so that the box of the two
    // locations has equal margins to the drawing area. 1.
    virtual int16_t CentrePlan(const Location& first, const Location& second);
    // Copies the other drawing's lines (and points on no line) moved by
    // (-dx, -dy) and its texts scaled by the ratio of the scales. 1.
    int16_t MergeOverlay(GraphicContainer& other, double dx, double dy);

    // ---- Export (DrawingExport.cpp); through the current output device

    // DXF entities of every cell on the drawing's layer, then the plan
    // number.
    void WriteDxfTexts();
    // MOSS strings of the lines of every cell.
    void WriteMossStrings();
    // MapInfo rows of one kind: 1 lines, 2 points, 3 lot regions. 1.
    int16_t WriteMifRegions(ReportDevice& mif, ReportDevice& mid, int16_t kind);
    // What the MapInfo files leave out of the drawing, each feature once:
    // lines without two vertices of their own (the survey lines drawn
    // between stations) and texts.
    void CountMifLeftOut(int64_t& lines, int64_t& texts) const;
    // Notes each survey line whose job line has a station without
    // coordinates: every export leaves it out.
    void NoteUnplacedSurveyLines(UnplacedLines& unplaced) const;

    // ---- Clipped copy into a plan (ClipCells.cpp)

    // The lines and texts of the cells, clipped to the rectangle, copied
    // here: each line once however many cells hold it (its draw stamp then
    // holds this drawing's id), a two-point line as one line, a longer one
    // segment by segment; a text when its position lies inside. 1.
    int16_t ClipCellsToRect(const ClipRect& rect, const CellRefMap& cells);
    // Appends to the line this drawing's point at exactly (x, y), else a
    // new point of the type there, drawn and filed here. `places`, when
    // given, holds this drawing's points by place and takes the new one.
    void AppendFiledPointAt(Linear& line, uint8_t type, double x, double y,
                            ExactPointIndex* places = nullptr);

    // ---- Rework in place

    // Merges coincident points of each cell and drops two-point lines
    // joining the same pair of points twice (DuplicateLines.cpp).
    void EliminateDuplicateLines();
    // Out of every cell that holds it; 1.
    int16_t RemoveLineEverywhere(Linear* line);
    // Deletes every text whose value reads `value` (TextPurge.cpp).
    void DeleteTextsWithValue(const std::string& value);
    // Station ids (and mark abbreviations) beside every point standing on
    // a job station, filed in the drawing shown (StationIdLabels.cpp).
    void LabelAllStationIds();
    // Reads the ground strings of a MOSS GENIO file chosen by the user
    // (GenioImport.cpp): 0 when the dialog was cancelled or the file does
    // not open (a warning says so), else 1.
    int16_t ImportGenio();
    // Merges the points of the square's centre cell that lie in the square
    // into the first of them (PointMerge.cpp). 1.
    int16_t MergePoints(const ClipRect& square);
    // Moves the labels of each kind into a drawing of their own: 1, or 0
    // when the layers cannot be had (PointMerge.cpp).
    int16_t SortTextsIntoLayers();
    // The drawing named this one's name and the suffix, made and entered in
    // the job store when missing; null without a job store, and for a plan
    // until plans make their own layers.
    GraphicContainer* GetOrCreateLayer(const std::string& suffix);

    // ---- Polygon operations (PolygonOperations.cpp, PolygonRotation.cpp,
    // PolygonLabels.cpp)
    //
    // Each works on the cells under the polygon's bounding box (the
    // selected cells) and walks each cell's lists as they were when the cell
    // was reached. Texts take part only while their kind is shown.

    // Stores the code as the operation code, lets the user enter a polygon
    // and runs the operation on it: 0 when no polygon was entered, else 1
    // whatever the operation answered, so the repeating commands call it
    // again while it answers 1.
    int16_t ApplyToPolygon(int16_t code);
    // The operation of the present code over the closed polygon of `count`
    // entries: 1 when it ran, 0 when no cell lies under it (code 23 always
    // runs) or "Are You Sure !" was answered No.
    int16_t ApplyPolygonOperation(const std::vector<double>& x, const std::vector<double>& y,
                                  int16_t count);
    // ApplyToPolygon with the present operation code, and with 200; 1.
    int16_t PolygonChangeTypes();
    int16_t TrimBlock();
    // The operations by code over the selected cells; 1.
    int16_t PolygonDeletePoints(const PolygonGeometry& polygon, const CellRefMap& cells);
    int16_t PolygonSetPointType(const PolygonGeometry& polygon, const CellRefMap& cells);
    int16_t PolygonSetLineType(const PolygonGeometry& polygon, const CellRefMap& cells);
    int16_t PolygonTrimBlock(PolygonGeometry& polygon, const CellRefMap& cells);
    int16_t PolygonDeleteTexts(const PolygonGeometry& polygon, const CellRefMap& cells);
    int16_t PolygonSetTextRotation(const PolygonGeometry& polygon, const CellRefMap& cells);
    int16_t PolygonSetTextStyle(const PolygonGeometry& polygon, const CellRefMap& cells);
    // The touching texts go into the clipboard's cell, erased; they stay
    // filed here. 0 without a clipboard.
    int16_t PolygonCollectTextsToMove(const PolygonGeometry& polygon, const CellRefMap& cells);
    // Distance labels of the segments inside and one bearing label per run
    // of equal bearing, filed in this drawing, whoever holds the cells.
    int16_t PolygonAutoLabelLines(const PolygonGeometry& polygon, const CellRefMap& cells);
    // Turns the points and texts inside about a picked base point by typed
    // bearings until confirmed: 1, or 0 when abandoned (every feature back
    // where it was).
    int16_t PolygonRotate(const PolygonGeometry& polygon, const CellRefMap& cells);
    // The features of a rotation's scratch cell: its points, the lines on
    // them and its texts drawn (1) or erased (0); put back where they were
    // and filed; filed where they are now.
    void ShowCollected(const GridCode& scratch, int16_t mode);
    void RestoreCollected(GridCode& scratch);
    void ReindexRotated(GridCode& scratch);

private:
    void ReadCells(Archive& ar);
    // The linked library's sheets while show sheets is 1.
    void DrawSheets();
    // A copy of the source's vertices at (x - dx, y - dy); see CopyLine.
    // Whole-drawing copies look the points of this drawing up by place in
    // `places`, kept up to date with the points made.
    // The copy made, or null.
    Linear* CopyLineShifted(const Linear& source, double dx, double dy,
                            ExactPointIndex* places = nullptr);
    // CopyTextScaled; the copy made.
    GraphicText* CopyTextShifted(const GraphicText& source, double factor, double dx, double dy);
    // Each point on no line of two vertices or more, once, moved by
    // (-dx, -dy).
    void CopyLonePointsTo(GraphicContainer& target, double dx, double dy) const;
    // Frees the features through a FeatureSweep, which takes them out of
    // the cells.
    void ReleaseFeatures();
    friend struct FeatureSweep;
    void ShowReadout(double x, double y, const std::string& feature);

    Saved<std::string> m_name;
    Saved<uint16_t> m_id = 0;
    Saved<uint8_t> m_status = kContainerLive;
    MapRegion m_extent{0.0, 0.0, 1000.0, 1000.0};
    CellMap m_cells;
    // A direct-mapped table of the cells by key, twice as many slots as
    // cells, so that filing a feature does not walk the map each time.
    // Cells only go all at once (FeatureSweep), which empties it.
    struct CellSlot {
        int32_t key = 0;
        GridCode* cell = nullptr;
    };
    std::vector<CellSlot> m_cellSlots;
    CellSlot& CellSlotOf(int32_t key);
    std::vector<std::unique_ptr<MapTable>> m_tables;
    Saved<uint16_t> m_scale = 1000;
    Saved<uint8_t> m_labelled = 0;
    uint8_t m_distanceScaling = 0;
    Saved<uint8_t> m_skipInVarlo = 0;
    GeometryObj m_geometry;
    Visibility m_show;
    uint8_t m_pointSnap = 1;
    uint8_t m_furtherFlags[2] = {1, 1};
    int16_t m_lengthUnit = kReadoutMetre;
    uint8_t m_currentPointType = 0;
    uint8_t m_currentLineType = 50;
    uint8_t m_currentPointColor = 1;
    uint8_t m_currentLineColor = 3;
    int16_t m_currentLineWidth = 3;
    Location* m_currentPoint = nullptr;
    SheetLibrary* m_sheetLibrary = nullptr;
    uint8_t m_showSheets = 0;
    double m_textFactor = 0.01;
    int16_t m_operationCode = 0;
    // Objects removed by delete commands and their kinds, side by side.
    std::vector<std::unique_ptr<CObject>> m_deletedObjects;
    std::vector<std::string> m_deletedKinds;
    // Position of each kept object in the lists; while Undelete All runs
    // the entries brought back stay as empty slots until it ends.
    std::unordered_map<const CObject*, size_t> m_deletedIndex;
    bool m_restoringAll = false;
    std::unique_ptr<CObject> TakeDeleted(size_t position);
    // Texts that could not be filed while the drawing is in no store.
    std::vector<std::unique_ptr<CObject>> m_unfiled;
    // Not stored.
    uint16_t m_kindCode = 0;
    MapObj* m_store = nullptr;
    FeatureList<Linear> m_spanningLines;
    FeatureList<GraphicText> m_spanningTexts;
    // The vertex boxes of the spanning lines in list order, for window
    // draws: made again once the list or any shape has changed since.
    struct SpanningBox {
        double x1, y1, x2, y2;
        Linear* line;
    };
    void UpdateSpanningBoxes();
    std::vector<SpanningBox> m_spanningBoxes;
    uint64_t m_spanningBoxesEdits = 0;
    uint64_t m_spanningBoxesShapes = 0;
    bool m_spanningBoxesMade = false;
    // Where the lines run, for picks; made when first asked.
    struct LineReachDeleter {
        void operator()(LineReach* reach) const;
    };
    LineReach& Reach() const;
    mutable std::unique_ptr<LineReach, LineReachDeleter> m_lineReach;
};

// The sketch of the job before computation; the DXF reader makes one per
// layer.
class PreCompGraphic : public GraphicContainer {
    DECLARE_SERIAL(PreCompGraphic)
public:
    PreCompGraphic() = default;
    explicit PreCompGraphic(std::string_view name) : GraphicContainer(name) {}
    void Serialize(Archive& ar) override { GraphicContainer::Serialize(ar); }
    // Polygon operation 23, as the base.
    int16_t AutoLabel() override;
};

// The computation drawing: its lot retrieval does nothing.
class CadCompGraphic : public GraphicContainer {
    DECLARE_SERIAL(CadCompGraphic)
public:
    CadCompGraphic() = default;
    explicit CadCompGraphic(std::string_view name) : GraphicContainer(name) { RetrieveLots(); }
    void Serialize(Archive& ar) override { GraphicContainer::Serialize(ar); }
    int16_t RetrieveLots() override { return 1; }
};
