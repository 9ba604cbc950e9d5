/*
 * Files a drawing's points, lines and texts in grid cells keyed by position, and draws, searches,
 * measures and deletes them through those cells. Additions go through GridCode, which finds the
 * cells; GetCell makes a missing cell and keeps a small hash table in front of the ordered map. A
 * line or text may lie in several cells, so those that do are also kept in spanning lists, which
 * region drawing uses to reach features filed outside the window. Loading and destruction must
 * therefore take each object once. Deleted objects move to a list of their own.
 */
#include "drawing/GraphicContainer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

#include "compute/AngleMath.h"
#include "drawing/Discrete.h"
#include "drawing/FeatureSweep.h"
#include "drawing/LineReach.h"
#include "drawing/Linear.h"
#include "drawing/SheetLibrary.h"
#include "drawing/StationMarks.h"
#include "model/JobGeneration.h"
#include "model/LengthConverter.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Spatial.h"
#include "model/SurveyLimits.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/DrawStyle.h"
#include "plan/GraphicText.h"
#include "platform/Archive.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(GraphicContainer, CObject, 1)
IMPLEMENT_SERIAL(PreCompGraphic, GraphicContainer, 1)
IMPLEMENT_SERIAL(CadCompGraphic, GraphicContainer, 1)

namespace {

// Line type of the leader arrow's temporary line: solid.
constexpr uint8_t kLeaderLineType = 50;
// End markers of the shaft, and none on the heads.
constexpr uint8_t kLeaderShaftMarker = 2;
constexpr uint8_t kNoEndMarker = 0;
constexpr double kFullCircle = 2.0 * std::numbers::pi;

// Files before this version hold no skip flag.
constexpr uint8_t kSkipFlagVersion = 13;

// The window may come with its sides in either order, but the box must have x1 <= x2 and y1 <= y2.
// Edges that only touch count as overlapping.
bool Overlaps(double x1, double y1, double x2, double y2, const WorldWindow& window) {
    const double left = std::min(window.left, window.right);
    const double right = std::max(window.left, window.right);
    const double bottom = std::min(window.bottom, window.top);
    const double top = std::max(window.bottom, window.top);
    return x1 <= right && x2 >= left && y1 <= top && y2 >= bottom;
}

// Tests the upright rectangle around the four corners. For a slanted text this is larger than the
// text itself, so a near miss may be accepted, which costs one needless draw but never loses a
// text.
bool TextMeets(const GraphicText& text, const WorldWindow& window) {
    const TextBoxCorners& box = text.GetBox();
    double x1 = box[0].x;
    double x2 = box[0].x;
    double y1 = box[0].y;
    double y2 = box[0].y;
    for (const WorldPoint& corner : box) {
        x1 = std::min(x1, corner.x);
        x2 = std::max(x2, corner.x);
        y1 = std::min(y1, corner.y);
        y2 = std::max(y2, corner.y);
    }
    return Overlaps(x1, y1, x2, y2, window);
}

}  // namespace

GraphicContainer::GraphicContainer() = default;

GraphicContainer::GraphicContainer(std::string_view name) : m_name(name) {}

GraphicContainer::~GraphicContainer() {
    // A clipboard never puts a cut back into a drawing that is gone.
    if (CadClipboard* clipboard = theWorkspace().GetClipboard();
        clipboard && clipboard->GetContainer() == this)
        clipboard->SetContainer(nullptr);
    ReleaseFeatures();
    DeleteTables();
    ClearDeleted();
}

// Every object once, whichever lists hold it: the points at once, lines
// and texts to the store (a line may lie in several cells).
void GraphicContainer::ReleaseFeatures() {
    FeatureSweep sweep;
    GraphicContainer* self = this;
    sweep.Reserve({&self, 1});
    sweep.Take(*this);
    sweep.Settle();
    sweep.Release(m_store);
}

// ---- Record ---------------------------------------------------------------

void GraphicContainer::Serialize(Archive& ar) {
    // Reading takes the fields in exactly the order they are written here. The skip flag comes
    // last, and a new field needs a version test of its own, as that flag has.
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_cells.size()));
        for (const auto& [key, cell] : m_cells) {
            ar.WriteDWord(static_cast<uint32_t>(key));
            ar.WriteObject(cell.get());
        }
        m_extent.Serialize(ar);
        ar.WriteCount(static_cast<uint32_t>(m_tables.size()));
        for (const auto& table : m_tables) ar.WriteObject(table.get());
        ar.WriteString(m_name);
        ar.WriteWord(m_scale);
        ar.WriteWord(m_id);
        ar << m_status << m_labelled << m_skipInVarlo;
        return;
    }
    m_store = theMapObj();
    ReadCells(ar);
    m_extent.Serialize(ar);
    // A null table reference is read and dropped, so the list holds no empty entries and the loops
    // over it need no check.
    for (uint32_t n = ar.ReadCount(); n > 0; --n)
        if (auto table = ar.ReadOwned<MapTable>()) m_tables.push_back(std::move(table));
    m_name = ar.ReadString();
    m_scale = ar.ReadWord();
    m_id = ar.ReadWord();
    ar >> m_status >> m_labelled;
    // For version 12 no byte is read and the flag is 0; reading one would take the first byte of
    // whatever follows and put the rest out of step.
    m_skipInVarlo = theWorkspace().GetVersionRead() >= kSkipFlagVersion ? ar.ReadByte() : 0;
}

void GraphicContainer::ReadCells(Archive& ar) {
    std::unordered_set<const CObject*> taken;
    for (uint32_t n = ar.ReadCount(); n > 0; --n) {
        const auto key = static_cast<int32_t>(ar.ReadDWord());
        GridCode* cell = ar.ReadRef<GridCode>();
        // The key has already been read at this point, so passing over a null cell keeps the
        // archive in step.
        if (!cell) continue;
        auto owned = ar.Adopt(cell);
        if (m_cells.count(key))
            throw ArchiveError(ArchiveError::Kind::BadIndex, "Cell filed twice");
        // Entered before its features are taken, so that a refusal half way
        // frees what was taken with the drawing.
        m_cells.emplace(key, std::move(owned));
        // Each feature is taken from the archive once, by the first cell
        // naming it; a feature named by another drawing of the same file is
        // refused by the archive.
        std::vector<int32_t> keys;
        // Answers true only for the first cell that names the feature. The feature is noted in the
        // set after Adopt, so if the archive refuses it, it stays out of the set and the handler
        // below removes it from the cell.
        auto take = [&](CObject* feature) {
            if (taken.count(feature)) return false;
            ar.Adopt(feature).release();
            taken.insert(feature);
            return true;
        };
        try {
            cell->Lines().ForEach([&](Linear* line) {
                if (!take(line)) return true;
                GridCode::CollectLineCells(*line, keys);
                // More than one cell means that the line can cross a window without being filed in
                // it, so DrawCellsInRect has to find it through the spanning list.
                if (keys.size() > 1) NoteSpanning(line);
                return true;
            });
            // The comma drops the answer of take, so a point already taken does not stop the walk
            // over the remaining ones.
            cell->Points().ForEach([&](Discrete* point) { return take(point), true; });
            cell->Texts().ForEach([&](GraphicText* text) {
                if (!take(text)) return true;
                GridCode::CollectTextCells(*text, keys);
                if (keys.size() > 1) NoteSpanning(text);
                return true;
            });
        } catch (...) {
            // What the drawing did not take stays the archive's to free.
            for (Linear* line : cell->Lines().Items())
                if (!taken.count(line)) cell->RemoveLine(line);
            for (Discrete* point : cell->Points().Items())
                if (!taken.count(point)) cell->RemovePoint(point);
            for (GraphicText* text : cell->Texts().Items())
                if (!taken.count(text)) cell->RemoveText(text);
            // These lists hold bare pointers to features met so far, which must not be used once
            // the load has failed.
            m_spanningLines.Clear();
            m_spanningTexts.Clear();
            throw;
        }
        cell->SetNonOwning(false);  // an index cell from now on
    }
}

// ---- Virtual operations ---------------------------------------------------

int16_t GraphicContainer::GetExtent(double& x1, double& y1, double& x2, double& y2) const {
    m_extent.Get(x1, y1, x2, y2);
    return 1;
}

int16_t GraphicContainer::GetDrawingArea(double& x1, double& y1, double& x2, double& y2) const {
    return GetExtent(x1, y1, x2, y2);
}

void GraphicContainer::SetExtent(double x1, double y1, double x2, double y2) {
    m_extent.Set(x1, y1, x2, y2);
}

// The extent shifts against the given amounts: MoveBy(5, 0) hands -5 and 0 to it. Only the extent
// changes; the features stay where they are.
void GraphicContainer::MoveBy(double dx, double dy) { m_extent.MoveBy(-dx, -dy); }

// Answers 0 when the cell drawing is broken off, and the tables and sheets are then left out. The
// geometry is drawn first, so later output lies over it.
int16_t GraphicContainer::Draw() {
    theWorkspace().NextDrawPass();
    // Showing the geometry again refits its unlimited lines to the present view window, so they
    // reach the edges after the view has changed.
    if (m_show.geometry == 1) SetGeometryShown(1);
    if (m_show.points == 1 || m_show.lines == 1 || m_show.texts == 1 || m_show.tables == 1)
        if (DrawAllCells() == 0) return 0;
    DrawTables(kRasterDraw);
    DrawSheets();
    return 1;
}

int16_t GraphicContainer::DrawRegion(const WorldWindow& window) {
    theWorkspace().NextDrawPass();
    if (m_show.geometry == 1) SetGeometryShown(1);
    // DrawCellsInRect does not set the raster mode itself, as DrawAllCells does, so it has to be
    // set before the call.
    theOutputDevice().SetRasterMode(kRasterDraw);
    if (DrawCellsInRect(window) == 0) return 0;
    DrawTables(kRasterDraw);
    DrawSheets();
    return 1;
}

void GraphicContainer::DrawSheets() {
    if (m_showSheets == 1 && m_sheetLibrary) m_sheetLibrary->DrawAll(kRasterDraw);
}

// Numbers rows continuously through the tables in list order. With tables of 10, 5 and 8 rows the
// first row numbers are 0, 10 and 15, so adding rows to one table renumbers those after it at the
// next draw.
void GraphicContainer::DrawTables(int16_t mode) {
    uint16_t before = 0;
    for (const auto& table : m_tables) {
        table->SetFirstRowNumber(before);
        table->Draw(mode);
        before = static_cast<uint16_t>(before + table->GetRowCount());
    }
}

// Needs a plan, no skip flag and at least one lot. The lot list is gathered last because the first
// two tests are cheap and often decide.
bool GraphicContainer::GivesLotsItsNumber() const {
    if (GetContainerKind() != kContainerPlan || m_skipInVarlo == 1) return false;
    std::string lots;
    GetLotList(lots);
    return !lots.empty();
}

uint16_t GraphicContainer::TotalTableRows() const {
    uint16_t total = 0;
    for (const auto& table : m_tables) total = static_cast<uint16_t>(total + table->GetRowCount());
    return total;
}

int16_t GraphicContainer::AddTable(double x1, double y1, double x2, double y2) {
    JobChanges::Bump();
    auto table = std::make_unique<MapTable>();
    table->SetRect(x1, y1, x2, y2);
    // Taken before the table joins the list, so its own rows are not counted. The number equals
    // the one DrawTables gives it later.
    table->SetFirstRowNumber(TotalTableRows());
    table->Draw(kRasterDraw);
    m_tables.push_back(std::move(table));
    return 1;
}

// ---- Display ---------------------------------------------------------------

void GraphicContainer::SetGeometryShown(uint8_t show) {
    m_geometry.FitToViewExtent();
    m_geometry.Draw(show == 1 ? kRasterDraw : kRasterErase);
    if (show == 1) {
        m_show.geometry = 1;
        m_geometry.Activate();
    } else {
        m_show.geometry = 0;
        m_geometry.Deactivate();
    }
}

// Leaves the device in erase mode on return, so whatever the caller draws next is erased until the
// mode is set again.
void GraphicContainer::Undisplay(const WorldWindow&) {
    if (m_show.geometry == 1) SetGeometryShown(0);
    theOutputDevice().SetRasterMode(kRasterErase);
}

// ---- Read-outs -------------------------------------------------------------

void GraphicContainer::ShowReadout(double x, double y, const std::string& feature) {
    static constexpr const char* kFormats[] = {"X %.3lf Y %.3lf (m)", "X %.3lf Y %.3lf (ft)",
                                               "X %.3lf Y %.3lf (lk)"};
    std::string text;
    // The unit is also the index into kFormats, so this test keeps it to the three entries.
    // Outside the range the text stays empty and the pane is set to that.
    if (m_lengthUnit >= kReadoutMetre && m_lengthUnit <= kReadoutLink) {
        LengthConverter converter;
        // Preset to the unconverted values, so a conversion that writes nothing shows these and
        // not an undefined number.
        double cx = x;
        double cy = y;
        converter.Convert(LengthConverter::kMetre, x, m_lengthUnit, cx);
        converter.Convert(LengthConverter::kMetre, y, m_lengthUnit, cy);
        text = Format(kFormats[m_lengthUnit], cx, cy);
    }
    OutputDevice& device = theOutputDevice();
    device.SetStatusPane1Text(text);
    device.SetStatusText(feature);
}

void GraphicContainer::ShowPointCoordinates(const Location& location) {
    double x = 0.0;
    double y = 0.0;
    location.GetXY(x, y);
    // A mark at a job station says which station was taken.
    const std::string station = StationNameAt(*this, location);
    ShowReadout(x, y, station.empty() ? kPointFeatureCode : Format(kPointAtStation, station.c_str()));
}

void GraphicContainer::ShowCoordinates(double x, double y) { ShowReadout(x, y, kPointFeatureCode); }

int16_t GraphicContainer::ShowBearingDistance(const Linear& line) {
    static constexpr const char* kFormats[] = {"Brg %8.4lf  Dist %9.3lf (m) ",
                                               "Brg %8.4lf  Dist %9.3lf (ft)",
                                               "Brg %8.4lf  Dist %9.3lf (lk)"};
    double bearing = 0.0;
    double distance = 0.0;
    // A line without an observed bearing and distance leaves the pane as it was.
    if (!line.GetObservedBearingDistance(bearing, distance)) return 0;
    // Turns a ground distance into paper millimetres: 50 m at scale 500 gives 50 * 1000 / 500 =
    // 100. The test for a zero scale guards the division.
    if (m_distanceScaling == 1 && m_scale != 0) distance = distance * 1000.0 / m_scale;
    std::string text;
    if (m_lengthUnit >= kReadoutMetre && m_lengthUnit <= kReadoutLink) {
        double converted = distance;
        LengthConverter().Convert(LengthConverter::kMetre, distance, m_lengthUnit, converted);
        text = Format(kFormats[m_lengthUnit], bearing, converted);
    }
    theOutputDevice().SetStatusPane1Text(text);
    return 1;
}

// ---- Store -----------------------------------------------------------------

int16_t GraphicContainer::RegisterInMapObj() {
    MapObj* store = theMapObj();
    if (!store) return 0;
    store->AddGraphicContainer(this);
    return 1;
}

// ---- Index -----------------------------------------------------------------

int16_t GraphicContainer::AddPoint(Discrete* point) {
    JobChanges::Bump();
    GridCode::IndexPoint(*this, point);
    return 1;
}

// Makes a new point in the current type and colour and files it, without looking for one already
// there and without drawing it. The answered pointer is only borrowed, since the point now belongs
// with the drawing.
Discrete* GraphicContainer::AddPointAt(double x, double y) {
    auto* point = new Discrete(x, y);
    point->SetTypeCode(m_currentPointType);
    point->SetColor(m_currentPointColor);
    AddPoint(point);
    return point;
}

int16_t GraphicContainer::AddPointNoDraw(double x, double y) {
    JobChanges::Bump();
    AddPointAt(x, y);
    return 1;
}

int16_t GraphicContainer::AddPolylineFromPoints(std::span<const WorldPoint> points) {
    JobChanges::Bump();
    auto* line = new Linear;
    line->SetTypeCode(m_currentLineType);
    line->SetColor(m_currentLineColor);
    line->SetWidth(m_currentLineWidth);
    line->ReserveVertices(points.size());
    // Each vertex uses the location of a point created and filed for it, so three positions add
    // three points and one line. Repeated positions give separate points.
    for (const WorldPoint& at : points) line->AppendVertex(AddPointAt(at.x, at.y)->GetLocation());
    AddLine(line);
    return 1;
}

int16_t GraphicContainer::AddTextAt(const std::string& text, double x, double y, double bearing,
                                    float height) {
    auto* label = new GraphicText;
    label->SetText(text);
    label->SetHeight(height);
    label->SetAlignment(kAlignBottomCentre);
    double angle = 0.0;
    // Bearings run clockwise from north, while text angles run anticlockwise from east, so a
    // bearing due east gives a level text.
    BearingToMathAngle(bearing, angle);
    label->SetAngle(angle);
    label->SetPosition(x, y);
    // The shift starts from the position set just above, so the order matters. A height of 2.5
    // moves the text down by 1 on paper; a zero or negative height leaves it in place.
    if (const double shift = height / 2.5; shift > 0.0) label->ShiftByPaperDistance(shift, kShiftLower);
    AddText(label);
    return 1;
}

int16_t GraphicContainer::AddLine(Linear* line) {
    JobChanges::Bump();
    GridCode::IndexLine(*this, line);
    return 1;
}

// The whole batch counts as one change, where AddPoint would bump the counter for each point.
void GraphicContainer::AddPoints(std::span<Discrete* const> points) {
    JobChanges::Bump();
    GridCode::IndexPoints(*this, points);
}

void GraphicContainer::AddLines(std::span<Linear* const> lines, bool pointsFiled) {
    JobChanges::Bump();
    GridCode::IndexLines(*this, lines, pointsFiled);
}

int16_t GraphicContainer::AddSurveyLine(SurveyLine* line) {
    JobChanges::Bump();
    GridCode::IndexSurveyLine(*this, line);
    return 1;
}

// The caller gives the text up whatever the outcome: it ends in the cells, in the store or in
// m_unfiled. A null text is accepted and also answers 1.
int16_t GraphicContainer::AddText(GraphicText* text) {
    JobChanges::Bump();
    if (text && GridCode::IndexText(*this, text) == 0) {
        // Filed nowhere: kept by the store so that it is freed once.
        if (m_store)
            m_store->AddToObjectList(text);
        else
            m_unfiled.emplace_back(text);
    }
    return 1;
}

void GraphicContainer::GetLineCells(const Linear& line, std::vector<int32_t>& keys) const {
    GridCode::CollectLineCells(line, keys);
}

void GraphicContainer::GetTextCells(const GraphicText& text, std::vector<int32_t>& keys) const {
    GridCode::CollectTextCells(text, keys);
}

// The keys must be the cells the line was filed in, collected before its shape changed. Keys taken
// afterwards name the new cells, and the old ones would keep a reference to the line.
int16_t GraphicContainer::ReindexLine(Linear* line, std::vector<int32_t>& keys) {
    GridCode::RemoveLineFromCells(*this, line, keys);
    return AddLine(line);
}

int16_t GraphicContainer::ReindexText(GraphicText* text, std::vector<int32_t>& keys) {
    GridCode::RemoveTextFromCells(*this, text, keys);
    return AddText(text);
}

// Only looks: a missing cell gives null and nothing is added to the map. GetCell is the one that
// creates.
GridCode* GraphicContainer::FindCell(int32_t key) const {
    auto found = m_cells.find(key);
    return found == m_cells.end() ? nullptr : found->second.get();
}

// Collects the cell under the position first, if there is one, and then the others by rising key.
// The fixed order decides ties in the searches built on it.
void GraphicContainer::CellsNear(double x, double y, double reach,
                                 std::vector<const GridCode*>& out) const {
    out.clear();
    // Written as a negated test so that a NaN reach becomes 0 along with negative ones.
    if (!(reach >= 0.0)) reach = 0.0;
    const int32_t under = GridCode::KeyOf(x, y);
    if (const GridCode* cell = FindCell(under)) out.push_back(cell);
    // A square that stays inside the cell under the click (on one side of
    // each axis, in one code) reaches no other cell.
    auto oneCode = [](double low, double high) {
        // The signs are compared apart from the codes, so a square lying across an axis always
        // takes the full search, even if both its edges yield the same code.
        return std::isfinite(low) && std::isfinite(high) && (low >= 0.0) == (high >= 0.0) &&
               GridCode::CellCode(low) == GridCode::CellCode(high);
    };
    if (oneCode(x - reach, x + reach) && oneCode(y - reach, y + reach)) return;
    const auto xRanges = GridCode::CodeRanges(x - reach, x + reach);
    const auto yRanges = GridCode::CodeRanges(y - reach, y + reach);
    auto span = [](const std::vector<std::pair<int32_t, int32_t>>& ranges) {
        double codes = 0.0;
        // Counted in floating point because the difference of two 32-bit codes, and the product of
        // two spans, can exceed the integer range. A range from 0 to 3 counts as 4 codes.
        for (const auto& [low, high] : ranges) codes += double(high) - double(low) + 1.0;
        return codes;
    };
    const size_t first = out.size();
    // Takes the cheaper way: a square of 3 by 3 codes needs 9 lookups, which is less than walking
    // 200 cells but more than walking 5.
    if (span(xRanges) * span(yRanges) <= double(m_cells.size())) {
        for (const auto& [xLow, xHigh] : xRanges)
            for (int64_t xCode = xLow; xCode <= xHigh; ++xCode)
                for (const auto& [yLow, yHigh] : yRanges)
                    for (int64_t yCode = yLow; yCode <= yHigh; ++yCode) {
                        const int32_t key = GridCode::KeyOfCodes(xCode, yCode);
                        if (key == under) continue;
                        if (const GridCode* cell = FindCell(key)) out.push_back(cell);
                    }
    } else {
        // A reach wider than the drawing: its cells are fewer than the
        // square's.
        WorldWindow window{x - reach, y + reach, x + reach, y - reach};
        CellRefMap inside;
        GridCode::CollectCellsInWindow(m_cells, window, inside);
        for (const auto& [key, cell] : inside)
            if (key != under) out.push_back(cell);
    }
    // Sorting gives both branches the same order and brings repeated cells together for the unique
    // step. The cell under the position lies before first and keeps its place at the front.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const GridCode* a, const GridCode* b) { return a->GetKey() < b->GetKey(); });
    out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end()),
              out.end());
}

int16_t GraphicContainer::FindNearestPoint(double x, double y, double tolerance,
                                           Location*& out) const {
    out = nullptr;
    std::vector<const GridCode*> cells;
    CellsNear(x, y, tolerance, cells);
    double nearest = 0.0;
    for (const GridCode* cell : cells) {
        Location* found = nullptr;
        // Each cell gives only its own nearest point, so the neighbours have to be asked too. A
        // point 4 away in the clicked cell loses to one 1 away across the border, as 16 against 1.
        if (cell->FindPointNear(x, y, found, tolerance) != kFound || !found) continue;
        double px = 0.0;
        double py = 0.0;
        found->GetXY(px, py);
        const double d = (px - x) * (px - x) + (py - y) * (py - y);
        // Squared distances are enough for comparing. On a tie the earlier cell wins, which
        // favours the one under the click.
        if (out && !(d < nearest)) continue;
        out = found;
        nearest = d;
    }
    return out ? kFound : kNotFound;
}

// Defined where LineReach is a complete type, as deleting through the pointer requires.
void GraphicContainer::LineReachDeleter::operator()(LineReach* reach) const { delete reach; }

LineReach& GraphicContainer::Reach() const {
    // Made at the first line search and kept for later ones, so a drawing that is never searched
    // for lines does not build it.
    if (!m_lineReach) m_lineReach.reset(new LineReach(*this));
    return *m_lineReach;
}

void GraphicContainer::LinesCrossingNear(double x, double y, double reach,
                                         std::vector<Linear*>& out) const {
    std::vector<int32_t> keys;
    Reach().CrossingKeysNear(x, y, reach, keys);
    for (int32_t key : keys) {
        const std::span<Linear* const> lines = Reach().Crossing(key);
        // Appends without clearing the list or dropping repeats: a line crossing several of the
        // cells can come once for each.
        out.insert(out.end(), lines.begin(), lines.end());
    }
}

int16_t GraphicContainer::FindNearestLineAt(double x, double y, double tolerance, Location*& start,
                                            Location*& end, Linear*& out) const {
    start = end = nullptr;
    out = nullptr;
    std::vector<const GridCode*> cells;
    CellsNear(x, y, tolerance, cells);
    // The cells near, and those crossed by lines without a cell of their
    // own there: the cell under the position first, then by key.
    std::vector<int32_t> keys;
    for (const GridCode* cell : cells) keys.push_back(cell->GetKey());
    LineReach& reach = Reach();
    reach.CrossingKeysNear(x, y, tolerance, keys);
    const int32_t under = GridCode::KeyOf(x, y);
    // Puts the clicked cell ahead of the rest: with 7 under the click, keys 3, 7 and 9 become 7,
    // 3, 9. Equal keys still end up side by side, which the unique step below relies on.
    std::sort(keys.begin(), keys.end(), [under](int32_t a, int32_t b) {
        return a == under ? b != under : b != under && a < b;
    });
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    double nearest = 0.0;
    for (int32_t key : keys) {
        const auto filed = std::find_if(cells.begin(), cells.end(),
                                        [key](const GridCode* cell) { return cell->GetKey() == key; });
        // Null for a key that has no cell here; such a key is in the list only for the lines
        // crossing it.
        const GridCode* cell = filed == cells.end() ? nullptr : *filed;
        // A new fold for each key starts from the full tolerance; its result is then compared with
        // the best of the earlier keys.
        NearestLineFold fold{x, y, tolerance};
        reach.OfferLinesNear(key, cell, fold);
        if (!fold.line || (out && !(fold.distance < nearest))) continue;
        start = fold.start;
        end = fold.end;
        out = fold.line;
        nearest = fold.distance;
        // Without a cell, the ends are stamped with the id of the drawing itself. The stamp is set
        // on each candidate that becomes the best so far, not just on the final one.
        const auto owner = static_cast<int16_t>(cell ? cell->GetOwnerId() : m_id.Get());
        for (Location* endPoint : {start, end})
            if (endPoint) endPoint->SetCellReference(owner);
        // A line through the click has nothing nearer in the cells after.
        if (nearest <= GridCode::kOnTheLine) break;
    }
    return out ? kFound : kNotFound;
}

// Finds the one slot a key can use. Keys that share a slot overwrite each other, so a slot is a
// shortcut and m_cells remains the authority. Slots hold bare pointers, so a cell taken out of the
// map must leave the table as well.
GraphicContainer::CellSlot& GraphicContainer::CellSlotOf(int32_t key) {
    if (m_cellSlots.size() < 2 * m_cells.size() + 2) {
        // Made again at two to four slots a cell, from every cell.
        size_t size = 64;
        while (size < 2 * m_cells.size() + 2) size *= 2;
        m_cellSlots.assign(size, CellSlot{});
        // The nested call cannot start another rebuild, because the table is already large enough
        // for the cells being entered.
        for (const auto& [filed, cell] : m_cells)
            if (cell) CellSlotOf(filed) = {filed, cell.get()};
    }
    const uint32_t hash = static_cast<uint32_t>(key) * 2654435761u;
    // The mask keeps only low bits, so the high half of the product is folded into them first. The
    // multiplication wraps in unsigned arithmetic, which makes negative keys valid too.
    return m_cellSlots[(hash ^ (hash >> 15)) & (m_cellSlots.size() - 1)];
}

GridCode* GraphicContainer::GetCell(int32_t key) {
    CellSlot& slot = CellSlotOf(key);
    // The slot may hold the cell of another key with the same hash, so the key has to match before
    // the pointer is used.
    if (slot.cell && slot.key == key) return slot.cell;
    auto& cell = m_cells[key];
    if (!cell) {
        cell = std::make_unique<GridCode>();
        cell->SetKey(key);
        cell->SetOwnerId(m_id);
    }
    // The slot is looked up again: a new cell may have made the table anew.
    CellSlotOf(key) = {key, cell.get()};
    return cell.get();
}

namespace {
GraphicContainer* g_beingDrawn = nullptr;

// Marks a drawing as the one being drawn for the scope; nests.
class DrawingScope {
public:
    explicit DrawingScope(GraphicContainer* drawing) : m_previous(g_beingDrawn) {
        g_beingDrawn = drawing;
    }
    // Puts the previous drawing back on each way out, including the early returns when a draw is
    // broken off.
    ~DrawingScope() { g_beingDrawn = m_previous; }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

private:
    GraphicContainer* m_previous;
};
}  // namespace

GraphicContainer* GraphicContainer::BeingDrawn() { return g_beingDrawn; }

// While a drawing is being drawn, new points belong to it, even if another one is current.
// Otherwise the current container is used, and the answer is null if there is none.
GraphicContainer* GraphicContainer::HomeForNewPoints() {
    if (g_beingDrawn) return g_beingDrawn;
    GraphicContainer* active = nullptr;
    Spatial::GetCurrentContainer(active);
    return active;
}

int16_t GraphicContainer::DrawAllCells() {
    DrawingScope scope(this);
    theOutputDevice().SetRasterMode(kRasterDraw);
    for (const auto& [key, cell] : m_cells)
        if (cell->Draw(m_show.points, m_show.lines, 0, m_show.texts, 0) == 0) return 0;
    return 1;
}

int16_t GraphicContainer::DrawCellsInKeyRange(int32_t low, int32_t high) {
    DrawingScope scope(this);
    // The ends may come in either order, so callers can pass two keys without knowing which is
    // lower. The map is ordered by key, so the walk then runs from lower_bound to the high end.
    if (low > high) std::swap(low, high);
    for (auto it = m_cells.lower_bound(low); it != m_cells.end() && it->first <= high; ++it)
        if (it->second->DrawWithContainerFlags(*this) == 0) return 0;
    return 1;
}

int16_t GraphicContainer::DrawCellsInRect(const WorldWindow& window) {
    DrawingScope scope(this);
    const auto xRanges = GridCode::CodeRanges(window.left, window.right);
    const auto yRanges = GridCode::CodeRanges(window.bottom, window.top);
    int64_t columns = 0;
    for (const auto& [low, high] : xRanges) columns += int64_t{high} - low + 1;
    // Compares the number of key ranges with the number of cells. Ten columns with two y ranges
    // need 20 range lookups, so for a drawing of 15 cells one walk is cheaper.
    if (columns * static_cast<int64_t>(yRanges.size()) > static_cast<int64_t>(m_cells.size())) {
        // A window wider than the drawing: one walk over the cells.
        CellRefMap inside;
        GridCode::CollectCellsInWindow(m_cells, window, inside);
        for (const auto& [key, cell] : inside)
            if (cell->DrawWithContainerFlags(*this) == 0) return 0;
    } else {
        for (const auto& [xLow, xHigh] : xRanges)
            for (int64_t x = xLow; x <= xHigh; ++x)
                for (const auto& [yLow, yHigh] : yRanges)
                    if (DrawCellsInKeyRange(GridCode::KeyOfCodes(x, yLow),
                                            GridCode::KeyOfCodes(x, yHigh)) == 0)
                        return 0;
    }
    // Lines and texts crossing the window from cells outside it.
    if (m_show.lines == 1) {
        UpdateSpanningBoxes();
        std::vector<Linear*> crossing;
        for (const SpanningBox& box : m_spanningBoxes)
            if (Overlaps(box.x1, box.y1, box.x2, box.y2, window)) crossing.push_back(box.line);
        for (size_t i = 0; i < crossing.size(); ++i) {
            Linear::PrefetchAhead(crossing, i);
            // These features may have been drawn already with a cell inside the window, hence the
            // call that draws once. An escape answers 0, which the callers take as drawing broken
            // off.
            if (PollEscape() == 0 || !GridCode::DrawFeatureOnce(crossing[i])) return 0;
        }
    }
    if (m_show.texts == 1 && !m_spanningTexts.ForEach([&](GraphicText* text) {
            // True here means go on with the next text; false is kept for an escape or a failed
            // draw, and ends the walk with 0.
            if (!TextMeets(*text, window)) return true;
            return PollEscape() != 0 && GridCode::DrawFeatureOnce(text);
        }))
        return 0;
    return 1;
}

// Answers the first text hit in key order, not the nearest one, and asks each cell until then.
int16_t GraphicContainer::FindTextAt(double x, double y, GraphicText*& out) const {
    out = nullptr;
    for (const auto& [key, cell] : m_cells)
        if (cell->FindTextAt(x, y, out) == kFound) return kFound;
    return kNotFound;
}

void GraphicContainer::RemoveTextEverywhere(GraphicText* text) {
    JobChanges::Bump();
    // Asks every cell instead of working out the keys from the text, so it also succeeds when the
    // text has changed since it was filed. The text itself is not freed.
    for (const auto& [key, cell] : m_cells) cell->RemoveText(text);
    ForgetSpanning(text);
}

int16_t GraphicContainer::DeleteText(GraphicText* text) {
    JobChanges::Bump();
    if (!text) return 1;
    std::vector<int32_t> keys;
    // The keys come from the text as it is now, so it must still have the position and size it was
    // filed with.
    GetTextCells(*text, keys);
    GridCode::RemoveTextFromCells(*this, text, keys);
    ForgetSpanning(text);
    // Delete hands the text to the drawing shown; with none this drawing
    // keeps it, so it is never left without an owner.
    const bool taken = TheDrawingView().GetGraphicContainer() != nullptr;
    text->Delete();
    if (!taken) RememberDeleted(text, kDeletedText);
    return 1;
}

void GraphicContainer::ComputeExtent(double& minX, double& minY, double& maxX,
                                     double& maxY) const {
    minX = minY = maxX = maxY = 0.0;
    // Marks whether a first position has been seen. Starting from the zeros would draw the origin
    // into the extent: a single point at (500, 700) must give that point, not a box reaching back
    // to 0. Without usable features the extent stays all zero.
    bool any = false;
    auto widen = [&](double x, double y) {
        // A point no survey holds (typed before such values were refused)
        // would shrink every other feature to nothing; it stays out.
        if (!IsSurveyCoordinate(x) || !IsSurveyCoordinate(y)) return;
        if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    for (const auto& [key, cell] : m_cells) {
        cell->Points().ForEach([&](Discrete* point) {
            if (const Location* location = point->GetLocation()) {
                double x = 0.0;
                double y = 0.0;
                location->GetXY(x, y);
                widen(x, y);
            }
            return true;
        });
        // A text by its box, which reaches away from its position (a
        // column of left-aligned notes is as wide as its longest).
        cell->Texts().ForEach([&](GraphicText* text) {
            double x = 0.0;
            double y = 0.0;
            text->GetPosition(x, y);
            widen(x, y);
            for (const WorldPoint& corner : text->GetBox())
                if (std::isfinite(corner.x) && std::isfinite(corner.y)) widen(corner.x, corner.y);
            return true;
        });
    }
}

void GraphicContainer::NoteSpanning(Linear* line) { m_spanningLines.Add(line); }

void GraphicContainer::UpdateSpanningBoxes() {
    // The boxes are reused only while both counters stand still: one tells of lines added to or
    // taken from the list, the other of changed shapes. The second is shared by all locations, so
    // a change in another drawing also causes a rebuild.
    if (m_spanningBoxesMade && m_spanningBoxesEdits == m_spanningLines.Edits() &&
        m_spanningBoxesShapes == Location::ShapeChanges())
        return;
    m_spanningBoxes.clear();
    m_spanningBoxes.reserve(m_spanningLines.Count());
    m_spanningLines.ForEach([this](Linear* line) {
        SpanningBox box{0.0, 0.0, 0.0, 0.0, line};
        // A line that yields no extent gets no box, so the crossing test never meets it.
        if (line->GetVertexExtent(box.x1, box.y1, box.x2, box.y2)) m_spanningBoxes.push_back(box);
        return true;
    });
    m_spanningBoxesEdits = m_spanningLines.Edits();
    m_spanningBoxesShapes = Location::ShapeChanges();
    m_spanningBoxesMade = true;
}

void GraphicContainer::NoteSpanning(GraphicText* text) { m_spanningTexts.Add(text); }

// ---- Leader arrow and undelete ---------------------------------------------

void GraphicContainer::DrawLeaderArrow(double x1, double y1, double x2, double y2) {
    OutputDevice& device = theOutputDevice();
    DrawStyle style;
    style.SetStyle(kLeaderLineType, kDefaultFeatureColor, kDefaultFeatureWidth);
    device.SetLineEndMarkers(kLeaderShaftMarker, kLeaderShaftMarker);
    style.DrawLine(x1, y1, x2, y2);

    // The bearing from the tip at (x2, y2) back towards the tail; the two head strokes turn away
    // from it by the same angle on either side.
    const double back = BearingRadians(x2, y2, x1, y1);
    // Scales paper millimetres to ground length: a head of 4 mm at scale 500 would be 4 * 500 /
    // 1000 = 2 long, so it keeps its paper size at each scale.
    const double length = kLeaderHeadMm * m_scale / 1000.0;
    double left = back - kLeaderHeadTurn;
    if (left < 0.0) left += kFullCircle;
    double right = back + kLeaderHeadTurn;
    if (right > kFullCircle) right -= kFullCircle;
    // The markers are device state and would otherwise stay on for the head strokes. They remain
    // off after the call.
    device.SetLineEndMarkers(kNoEndMarker, kNoEndMarker);
    // Bearings are measured from north, so the sine gives the x part and the cosine the y part.
    for (double bearing : {left, right})
        style.DrawLine(x2, y2, x2 + length * std::sin(bearing), y2 + length * std::cos(bearing));
}

bool GraphicContainer::HoldsDeleted(const CObject* object) const {
    return object && m_deletedIndex.count(object) != 0;
}

// Takes the object over and answers 1. For null or an object already held it answers 0 and takes
// nothing, which keeps one object from being owned twice.
int16_t GraphicContainer::RememberDeleted(CObject* object, int16_t kind) {
    if (!object || HoldsDeleted(object)) return 0;
    // The size before the push is the position the object is about to get. The index, objects and
    // kinds must grow together, or the stored positions point at the wrong entries.
    m_deletedIndex.emplace(object, m_deletedObjects.size());
    m_deletedObjects.emplace_back(object);
    m_deletedKinds.push_back(Format("%d", kind));
    return 1;
}

// Searches the overlays of the drawing window, leaving this drawing out, within the window's own
// pick tolerance. Null without a window or without a point in reach; at equal distance the earlier
// overlay wins.
Location* GraphicContainer::NearestOverlayPoint(double x, double y) const {
    const ActiveDrawingView* view = theWorkspace().GetActiveCadView();
    if (!view) return nullptr;
    std::vector<GraphicContainer*> overlays;
    view->GetOverlays(overlays);
    const double tolerance = view->GetPickTolerance();
    Location* nearest = nullptr;
    double nearestDistance = 0.0;
    for (const GraphicContainer* overlay : overlays) {
        if (!overlay || overlay == this) continue;
        Location* found = nullptr;
        if (overlay->FindNearestPoint(x, y, tolerance, found) != kFound) continue;
        double px = 0.0;
        double py = 0.0;
        found->GetXY(px, py);
        const double d = std::hypot(px - x, py - y);
        if (!nearest || d < nearestDistance) {
            nearest = found;
            nearestDistance = d;
        }
    }
    return nearest;
}

// Moves x and y onto the overlay point when one is found, and leaves them alone otherwise.
int16_t GraphicContainer::FindPointNearInView(double& x, double& y) const {
    const Location* found = NearestOverlayPoint(x, y);
    if (!found) return kNotFound;
    found->GetXY(x, y);
    return kFound;
}

int16_t GraphicContainer::GetOrCreatePointAt(double& x, double& y, Location*& out,
                                             double tolerance) {
    out = nullptr;
    // A point of this drawing comes first. It is answered through out, while x and y keep the
    // values given.
    if (FindNearestPoint(x, y, tolerance, out) == kFound) return kFound;
    // On success x and y now hold the overlay point's exact position, so the new point coincides
    // with it. With no overlay point near, nothing is created at the bare position.
    if (FindPointNearInView(x, y) != kFound) return kNotFound;
    auto* point = new Discrete(x, y);
    point->SetTypeCode(m_currentPointType);
    point->SetColor(kPointColor);
    point->Draw();
    AddPoint(point);
    out = point->GetLocation();
    return kFound;
}
