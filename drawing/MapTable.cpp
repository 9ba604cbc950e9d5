/*
 * Lays out, draws, edits and stores a plan table of survey line values. Drawing goes in two steps
 * that depend on each other: DrawFrame works out the right and top edges, and DrawContents divides
 * the resulting box into bands for the heading and the rows. Methods that change a table on
 * display erase it first, while its fields still describe what was drawn, and then draw it again.
 * On a DXF device the same path writes line and text records under the drawing's name.
 */
#include "drawing/MapTable.h"

#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/Angle.h"
#include "model/JobInfo.h"
#include "model/Length.h"
#include "model/Location.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Archive.h"
#include "platform/Codes.h"

IMPLEMENT_SERIAL(MapTable, CObject, 1)
IMPLEMENT_SERIAL(UserMapTable, MapTable, 1)

namespace {

constexpr int16_t kFramePenWidth = 3;
constexpr int16_t kSolidPen = 0;
// Label kind of the headings: centred, top at the point.
constexpr int8_t kHeadingKind = 26;
// Column rules and centres in 32nds of the width.
constexpr double kColumns = 32.0;
constexpr double kNumberRule = 4.0;
constexpr double kBearingRule = 20.0;
// Each centre lies midway between the edges of its column: (0 + 4) / 2 = 2, (4 + 20) / 2 = 12 and
// (20 + 32) / 2 = 26. Moving a rule means moving the centres on both sides of it.
constexpr double kNumberCentre = 2.0;
constexpr double kBearingCentre = 12.0;
constexpr double kDistanceCentre = 26.0;
// Kind code of an observed line whose values are computed ones.
constexpr uint8_t kComputedLineType = 9;
constexpr uint8_t kAnnotationComputed = 1;
constexpr uint8_t kAnnotationTable = 10;
constexpr uint8_t kDefaultDistanceDecimals = 3;

// The drawing's name serves as the DXF layer; without a table drawing the name is empty.
std::string LayerName() {
    const GraphicContainer* drawing = TableDrawing();
    return drawing ? drawing->GetName() : std::string();
}

}  // namespace

MapTable::MapTable() = default;

MapTable::~MapTable() = default;

void MapTable::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_rows.size()));
        for (const auto& row : m_rows) ar.WriteObject(row.get());
        // The right and top edges are stored too, although drawing works them out anew, so GetRect
        // and ContainsPoint have values before the first draw.
        ar << m_left << m_top << m_bottom << m_right << m_textSize;
        return;
    }
    // Rows are added to those already there, so the table should be empty when it is read. An
    // entry that yields no row is left out but still uses up one of the count.
    for (uint32_t n = ar.ReadCount(); n > 0; --n)
        if (auto row = ar.ReadOwned<DataSource>()) m_rows.push_back(std::move(row));
    ar >> m_left >> m_top >> m_bottom >> m_right >> m_textSize;
}

// The right and top edges given here last only until the next DrawFrame, which replaces them.
void MapTable::SetRect(double x1, double y1, double x2, double y2) {
    m_left = x1;
    m_bottom = y1;
    m_right = x2;
    m_top = y2;
}

void MapTable::GetRect(double& x1, double& y1, double& x2, double& y2) const {
    x1 = m_left;
    y1 = m_bottom;
    x2 = m_right;
    y2 = m_top;
}

int16_t MapTable::ContainsPoint(double x, double y) const {
    return m_left <= x && x <= m_right && m_bottom <= y && y <= m_top ? 1 : 0;
}

int16_t MapTable::Draw(int16_t mode) {
    DrawFrame(mode);
    DrawContents(mode);
    return kDone;
}

void MapTable::DrawFrame(int16_t mode) {
    OutputDevice& device = theOutputDevice();
    const bool dxf = device.GetDeviceType() == kDeviceDxf;
    device.SetRasterMode(mode);
    if (!dxf) {
        // The frame has to stand out from the background: white on a black screen, black on any
        // other.
        const uint32_t colour = theWorkspace().GetScreenColour() == kScreenBlack ? 0xFFFFFF : 0;
        device.SetPen(colour, kSolidPen, kFramePenWidth, 0);
    }
    m_right = m_left;
    m_top = m_bottom;
    // Starting from the lower left corner, the extent call moves these two values out to the right
    // edge and to the top of one text line.
    double right = m_right, top = m_top;
    TheDrawingView().AddStrokeTextExtent(m_textSize, right, top);
    m_right = right;
    m_top = top;
    const double h = m_top - m_bottom;
    const double n = static_cast<double>(m_rows.size());
    // One line height for the heading and each row, plus a paper millimetre per row. With h = 5,
    // three rows and a millimetre worth 1 unit, the height is 4 * 5 + 3 * 1 = 23.
    m_top = m_bottom + (n + 1.0) * h + n * TablePaperMillimetre();
    device.DrawRectangle(m_left, m_bottom, m_right, m_top);

    const double u = (m_right - m_left) / kColumns;
    // The line under the heading, then the two column rules. For a table 64 wide u is 2, so the
    // column rules stand 8 and 40 from the left edge.
    const double rules[3][4] = {
        {m_left, m_top - h, m_right, m_top - h},
        {m_left + kNumberRule * u, m_top, m_left + kNumberRule * u, m_bottom},
        {m_left + kBearingRule * u, m_top, m_left + kBearingRule * u, m_bottom},
    };
    const std::string layer = dxf ? LayerName() : std::string();
    for (const auto& r : rules) {
        if (dxf)
            device.WriteDxfLine(layer, r[0], r[1], r[2], r[3]);
        else
            device.DrawLine(r[0], r[1], r[2], r[3]);
    }
}

void MapTable::DrawContents(int16_t mode) {
    OutputDevice& device = theOutputDevice();
    const bool dxf = device.GetDeviceType() == kDeviceDxf;
    const double u = (m_right - m_left) / kColumns;
    // Shares the whole height evenly among heading and rows, gaps included: a height of 23 with
    // three rows gives 23 / 4 = 5.75, slightly more than the text line of 5.
    const double pitch = (m_top - m_bottom) / (static_cast<double>(m_rows.size()) + 1.0);
    const double xN = m_left + kNumberCentre * u;
    const double xB = m_left + kBearingCentre * u;
    const double xD = m_left + kDistanceCentre * u;
    const double headingTop = m_top - TablePaperMillimetre();

    GraphicText heading;
    heading.SetText(" ");
    heading.SetHeight(m_textSize);
    const std::string layer = dxf ? LayerName() : std::string();
    const std::pair<const char*, double> headings[] = {{"No", xN}, {"Bering", xB}, {"Jarak", xD}};
    for (const auto& [title, x] : headings) {
        heading.SetText(title);
        heading.PlaceByKind(kHeadingKind, x, headingTop);
        if (dxf) {
            // The DXF text is written from the first corner of its box, not from the heading's
            // centre point, so the box must be brought up to date after placing and before it is
            // read.
            heading.UpdateExtent();
            const WorldPoint& corner = heading.GetBox()[0];
            device.WriteDxfText(layer, corner.x, corner.y, m_textSize, 0.0, title);
        } else {
            heading.Draw(mode);
        }
    }
    int k = 1;
    for (const auto& row : m_rows) {
        // Rows are numbered on through the drawing's tables: with 5 rows in the tables before this
        // one, the first row here is number 6.
        row->DrawRow(m_top - k * pitch, xN, xB, xD, m_textSize, m_firstRowNumber + k, mode);
        ++k;
    }
}

int16_t MapTable::AddRowFromLine(const Linear& line) {
    const uint8_t annotation =
        line.GetLineTypeCode() == kComputedLineType ? kAnnotationComputed : kAnnotationTable;
    double bearing = 0.0;
    double distance = 0.0;
    line.GetObservedBearingDistance(bearing, distance);
    Location* first = nullptr;
    Location* last = nullptr;
    // Tested before the erase, so a line without end points leaves the display alone as well.
    if (!line.GetEndPoints(first, last) || !first || !last) return kFailed;
    double x1, y1, x2, y2;
    first->GetXY(x1, y1);
    last->GetXY(x2, y2);

    auto angle = std::make_unique<Angle>();
    angle->SetValueAndUnit(bearing, kAnglePacked);
    angle->SetAnnotation(annotation);
    auto length = std::make_unique<Length>();
    length->SetLengthAndUnit(distance, kMetre);
    const JobInfo* job = theWorkspace().GetJobInfo();
    length->SetDecimals(job ? static_cast<uint8_t>(job->GetDistanceDecimals())
                            : kDefaultDistanceDecimals);
    length->SetAnnotation(annotation);
    auto row = std::make_unique<DataSource>();
    row->SetValues(std::move(angle), std::move(length));

    // The row is complete but not yet in m_rows. Erasing draws the table over again with the
    // current row count, which must still be the one on display.
    Draw(kRasterErase);
    row->PlaceIdText(x1, y1, x2, y2);
    // The low 16 bits of the observed-line id, as the text's record keeps it.
    if (GraphicText* id = row->GetIdText())
        id->SetLineNumber(static_cast<uint16_t>(line.GetObservedLineId()));
    row->ShowLineLabels(0);
    // AddRow takes over the row, so the smart pointer has to let go of it.
    AddRow(row.release());
    m_bottom -= (m_top - m_bottom) / (static_cast<double>(m_rows.size()) + 1.0);
    Draw(kRasterDraw);
    return kDone;
}

int16_t MapTable::AddRow(DataSource* row) {
    if (!row) return static_cast<int16_t>(m_rows.size());
    // m_rows is a plain vector and not a Saved field, so the change to the job is announced by
    // hand. A null row returns above without announcing one.
    JobChanges::Bump();
    m_rows.emplace_back(row);
    return static_cast<int16_t>(m_rows.size());
}

void MapTable::SetTextSize(uint16_t size) {
    // Must come before the new size is set, because the frame is worked out from m_textSize and an
    // erase at the new size would miss the old lines.
    Draw(kRasterErase);
    m_textSize = size;
    for (const auto& row : m_rows)
        if (GraphicText* id = row->GetIdText()) id->SetHeight(size);
    Draw(kRasterDraw);
}

int16_t MapTable::DeleteRow(int n) {
    Draw(kRasterErase);
    if (n >= 1 && n <= static_cast<int>(m_rows.size())) {
        // One band of the table as it was: the heading stays where it is.
        const double band = GetRowHeight();
        // Taken out of the list first but kept alive, so that its id text can still be removed
        // through it.
        std::unique_ptr<DataSource> row = std::move(m_rows[static_cast<size_t>(n - 1)]);
        JobChanges::Bump();
        m_rows.erase(m_rows.begin() + (n - 1));
        row->RemoveIdText();
        row.reset();
        m_bottom += band;
    }
    Draw(kRasterDraw);
    return kDone;
}

void MapTable::RemoveIdTexts() {
    Draw(kRasterErase);
    for (const auto& row : m_rows) row->RemoveIdText();
    // The erase left the device in erase mode, and no redraw follows here to switch it back.
    theOutputDevice().SetRasterMode(kRasterDraw);
}

double MapTable::GetRowHeight() const {
    return (m_top - m_bottom) / (static_cast<double>(m_rows.size()) + 1.0);
}

// The copies are added behind any rows the other table has, so a true copy needs an empty table.
// The first row number is not taken along.
int16_t MapTable::CopyTo(MapTable& other) const {
    other.m_left = m_left;
    other.m_top = m_top;
    other.m_right = m_right;
    other.m_bottom = m_bottom;
    other.m_textSize = m_textSize;
    for (const auto& row : m_rows) {
        auto copy = std::make_unique<DataSource>();
        row->CopyTo(*copy);
        other.m_rows.push_back(std::move(copy));
    }
    return kDone;
}

void UserMapTable::Serialize(Archive& ar) {
    // The base part comes first both ways; a changed order would make stored tables unreadable.
    MapTable::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_text);
        for (uint16_t value : m_values) ar << value;
        return;
    }
    m_text = ar.ReadString();
    for (uint16_t& value : m_values) ar >> value;
}
