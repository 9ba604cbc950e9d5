// A drawing's content for the DXF, MOSS and MapInfo exports, walked cell by
// cell through the writer device that the export made current.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "compute/AngleMath.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Angle.h"
#include "model/Area.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/UnplacedLines.h"
#include "model/PointerIndex.h"
#include "model/Workspace.h"
#include "output/DxfLayerName.h"
#include "output/FixedNumber.h"
#include "output/MifExport.h"
#include "output/OutputDevice.h"
#include "output/ReportDevice.h"
#include "plan/GraphicText.h"
#include "plan/StrokeTextExtent.h"
#include "plan/TextDrv.h"
#include "platform/Format.h"

namespace {

constexpr double kFullCircle = 2.0 * std::numbers::pi;
// Symbol size of points, barbs of leaders and widths of wide polylines, in
// paper millimetres.
constexpr double kSymbolMm = 0.75;
constexpr double kLeaderBarbMm = 2.0;
constexpr double kWidePolylineMm = 0.7;
// Pen widths above this are drawn wide by version-14 files.
constexpr int16_t kWideLineWidth = 3;
// Height and placement of the superscript two of square metres.
constexpr double kSuperscriptHeight = 1.5;
constexpr int32_t kSuperscriptBottom = 8;

double ScaleFactor(const GraphicContainer& container) { return container.GetScale() / 1000.0; }

// Plain two-dimensional locations and null both give height 0, as the cast fails for either.
double HeightOf(const Location* location) {
    const auto* located3d = dynamic_cast<const Location3D*>(location);
    return located3d ? located3d->GetHeight() : 0.0;
}

// DXF readers take group 50 as decimal degrees counter-clockwise from east.
double DxfRotation(double radians) { return radians * 180.0 / std::numbers::pi; }

// The limit itself is still thin: in a version-14 file, width 3 is written as an ordinary line and
// width 4 as a wide one.
bool WideInVersion14(const Linear& line) {
    return theWorkspace().GetDxfVersion() == kDxfVersion14 && line.GetWidth() > kWideLineWidth;
}

// Picks the DXF form by vertex count: up to one vertex goes out as a straight line between the end
// points, two as a line entity, more as a polyline. From here on n selects the form and may differ
// from the real count.
void WriteDxfLineOnce(const Linear& constLine, const std::string& layer, double s) {
    auto& line = const_cast<Linear&>(constLine);
    size_t n = line.GetVertices().size();
    // A wide two-point line goes out as a polyline, so that it keeps its
    // width; longer lines are polylines already.
    if (n == 2 && WideInVersion14(line)) n = 3;
    OutputDevice& device = theOutputDevice();
    if (n <= 1) {
        Location* first = nullptr;
        Location* last = nullptr;
        // A line that cannot name both ends has no geometry to write and is left out.
        if (!line.GetEndPoints(first, last) || !first || !last) return;
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        first->GetXY(x1, y1);
        last->GetXY(x2, y2);
        device.WriteDxfStyledLine(layer, x1, y1, HeightOf(first), x2, y2, HeightOf(last));
        return;
    }
    if (n == 2) {
        line.WriteDxfLine(layer, kSymbolMm * s);
        return;
    }
    device.BeginDxfPolyline(layer);
    if (WideInVersion14(line)) {
        // Groups 40 and 41 are a polyline's starting and ending width; equal values give a
        // constant one, 0.7 * 0.5 = 0.35 units at a scale of 500. They belong to the polyline's
        // header, so they must be written before the vertices.
        const std::string width = Format("%.2lf\n", kWidePolylineMm * s);
        device.WriteText("40\n");
        device.WriteLine(width);
        device.WriteText("41\n");
        device.WriteLine(width);
    }
    line.WriteDxfVertices(layer);
}

// The justification a text is written with for an alignment code: a
// stroke-font text stands on its baseline where a TrueType text stands on
// its descenders' bottom.
int32_t DxfJustification(const GraphicText& text, int32_t alignment) {
    // Texts not boxed as strokes keep their code, and so do the alignments other than the three
    // bottom ones.
    if (!text.IsBoxedAsStrokes()) return alignment;
    switch (alignment) {
        case kAlignBottomLeft: return kAlignOnBaselineLeft;
        case kAlignBottomRight: return kAlignOnBaselineRight;
        case kAlignBottomCentre: return kAlignOnBaselineCentre;
        default: return alignment;
    }
}

// The "2" of square metres after an area text, placed by the area text's
// placement code.
void WriteSquareMetreTwo(const std::string& layer, const GraphicText& text,
                         const std::string& string, double s) {
    const double h = text.GetHeight();
    const double angle = text.GetAngle();
    double advance = 0.0;
    theWorkspace().GetTextDrv().MeasureString(string, advance);
    // The measured advance is for a text of height 1, so it is multiplied by the height and then
    // brought from paper to world. An advance of 4.0 at height 2.0 and scale 500 gives 4.0 units.
    const double w = advance * h * s;
    double x = 0.0;
    double y = 0.0;
    text.GetPosition(x, y);
    int32_t code = kSuperscriptBottom;
    // How far the "2" must move depends on where the area text is anchored: by half the width, the
    // full width or none of it. The sideways step of one paper millimetre is to the left of the
    // writing direction, which is up for a level text.
    switch (text.GetAlignment()) {
        case 6:
            // With w = 4.0 and s = 0.5 the move is 2.0 + 0.75 = 2.75 units. This case has no raise
            // and takes placement code 0 instead.
            MoveByQuadrant(w / 2.0 + 1.5 * s, angle, x, y, kMoveForward);
            code = 0;
            break;
        case 8:
            // With the same numbers: 4.75 units forward, then 0.5 to the left.
            MoveByQuadrant(w + 1.5 * s, angle, x, y, kMoveForward);
            MoveByQuadrant(s, angle, x, y, kMoveLeft);
            break;
        case 10:
            MoveByQuadrant(s, angle, x, y, kMoveForward);
            MoveByQuadrant(s, angle, x, y, kMoveLeft);
            break;
        default:
            MoveByQuadrant(w, angle, x, y, kMoveForward);
            MoveByQuadrant(s, angle, x, y, kMoveLeft);
            break;
    }
    // The height is fixed at 1.5 and does not follow the height of the area text.
    theOutputDevice().WriteDxfTextStyled(layer, x, y, kSuperscriptHeight, DxfRotation(angle), "2",
                                         DxfJustification(text, code));
}

// A wrapped stroke-font text as DXF texts, one a line as the font draws
// them: each at the left end of its baseline.
void WriteDrawnStrokeLines(const GraphicText& text, const std::string& layer,
                           const std::string& string, uint16_t wrap) {
    TextDrv& font = theWorkspace().GetTextDrv();
    double x = 0.0;
    double y = 0.0;
    text.GetPosition(x, y);
    double spacing = 0.0;
    // The call also returns the distance between lines, which the loop needs for its steps.
    const std::vector<std::string> lines = font.WrappedLines(string, wrap, spacing);
    for (size_t k = 0; k < lines.size(); ++k) {
        double dx = 0.0;
        double dy = 0.0;
        // The offset is worked out from each line's own advance, so centred or right-aligned lines
        // of different lengths each get their own left end.
        StrokeAlignmentOffset(text.GetAlignment(), StrokeStringAdvance(font, lines[k]),
                              font.GetSize(), font.GetAngle(), font.GetSizeSine(),
                              font.GetSizeCosine(), dx, dy);
        // Line k is lowered by k spacings: with a spacing of 3.0, the first three lines go down by
        // 0, 3.0 and 6.0.
        theOutputDevice().WriteDxfText(layer, x + dx, y + dy - static_cast<double>(k) * spacing,
                                       text.GetHeight(), DxfRotation(text.GetAngle()), lines[k]);
    }
}

// Acres and hectares are not square metres and get no superscript; the format setting and the
// region mode must allow it as well.
bool WantsSquareMetreTwo(const Attribute& area) {
    const Workspace& ws = theWorkspace();
    return ws.GetDxfSquareMetreFormat() == kDxfSqmRomanSimplex && area.GetUnit() != kAcre &&
           area.GetUnit() != kHectare && ws.GetRegionMode() != kRegion21;
}

// Sends a text down one of several paths: wrapped texts are written line by line and finished at
// once, the others by the kind of their content, followed by a leader if they are attached to a
// location.
void WriteDxfTextOnce(const GraphicContainer& container, GraphicText& text,
                      const std::string& layer, double s) {
    OutputDevice& device = theOutputDevice();
    const double h = text.GetHeight();
    const double rotation = DxfRotation(text.GetAngle());
    double x = 0.0;
    double y = 0.0;
    text.GetPosition(x, y);
    std::string string;
    text.GetText(string);
    if (const int16_t wrap = text.GetWrapWidth(); wrap != 0) {
        // The style must be selected before either branch, because both work with the shared text
        // driver and its current size and angle.
        text.SelectTextStyle();
        if (text.IsBoxedAsStrokes()) {
            WriteDrawnStrokeLines(text, layer, string, static_cast<uint16_t>(wrap));
        } else {
            theWorkspace().GetTextDrv().ExportString(layer, x, y, h, rotation, string,
                                                     static_cast<uint16_t>(wrap));
        }
        return;
    }
    const Attribute* content = text.GetAttribute();
    // A text without an attribute is treated as plain text and takes the default case.
    const uint8_t kind = content ? content->GetType() : static_cast<uint8_t>(kAttributeText);
    // The box may be out of date, so it is brought up to date before its first corner is read.
    // Only the kinds written from that corner pay for this.
    auto firstCorner = [&text](double& cx, double& cy) {
        if (!text.IsExtentValid()) text.UpdateExtent();
        cx = text.GetBox()[0].x;
        cy = text.GetBox()[0].y;
    };
    double cx = 0.0;
    double cy = 0.0;
    switch (kind) {
        case kAttributeArea:
            // Area texts are written at their own position together with a justification; the
            // corner-based kinds below carry none.
            device.WriteDxfTextStyled(layer, x, y, h, rotation, string,
                                      DxfJustification(text, text.GetAlignment()));
            if (content && WantsSquareMetreTwo(*content)) WriteSquareMetreTwo(layer, text, string, s);
            break;
        case kAttributeAngle: {
            std::string dxf;
            // Angles have their own DXF wording, so the string fetched above is not used for them.
            if (content) content->GetDxfText(dxf);
            firstCorner(cx, cy);
            device.WriteDxfText(layer, cx, cy, h, rotation, dxf);
            break;
        }
        case kAttributeStoneNum:
        case kAttributeCoordinates:
            // These kinds draw themselves through the current device, and Draw takes neither
            // rotation nor height, so both are set on the device first.
            device.SetDxfTextRotation(rotation);
            device.SetDxfTextHeight(h);
            text.Draw(0);
            break;
        default:
            firstCorner(cx, cy);
            device.WriteDxfText(layer, cx, cy, h, rotation, string);
            break;
    }
    // The leader runs from the text's position to the attached location and carries its barbs at
    // the location.
    if (const Location* target = text.GetAttachedLocation()) {
        double lx = 0.0;
        double ly = 0.0;
        target->GetXY(lx, ly);
        GridCode::WriteDxfLeader(container, layer, x, y, lx, ly);
    }
}

// The MID label of a line: none for sheet furniture (a two-point line whose
// ends are both anchored), else the bearing in degrees, minutes and seconds
// and the distance.
std::string MidLabel(const Linear& line, double bearing, double distance) {
    const auto& vertices = line.GetVertices();
    if (vertices.size() == 2) {
        auto anchored = [](const Location* location) {
            const auto* point =
                location ? dynamic_cast<const Discrete*>(location->GetPointFeature()) : nullptr;
            // A null location, or one whose feature is not a Discrete, counts as not anchored, and
            // the line then keeps its label.
            return point && point->GetAnchorCode() != kAnchorNone;
        };
        if (anchored(vertices[0]) && anchored(vertices[1])) return {};
    }
    std::string label;
    // The bearing is in packed form. The label is its text, two spaces and the distance with three
    // decimals, so 12.5 ends up as 12.500.
    Angle(bearing, kAnglePacked).GetText(label);
    label += "  ";
    AppendFixed(label, distance, 3);
    return label;
}

// The job's lots as MapInfo regions, those whose label point lies in the
// drawing's extent.
void WriteLotRegions(const GraphicContainer& container, ReportDevice& mif, ReportDevice& mid) {
    MapObj* store = theMapObj();
    // Lots come from the job's store and not from the drawing's cells; without a store there are
    // none to write.
    if (!store) return;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    container.GetExtent(x1, y1, x2, y2);
    WriteMifLotRegions(CollectMifLotRegions(*store), x1, y1, x2, y2, mif, mid);
}

}  // namespace

// ---- DXF -------------------------------------------------------------------

void GraphicContainer::WriteDxfTexts() {
    // A line or text can be listed by several cells. Starting one new pass for the whole export
    // makes old stamps stale, so each is written the first time a cell offers it and skipped
    // afterwards. Starting a pass per cell would write it again.
    theWorkspace().NextDrawPass();
    const std::string layer = DxfLayerName(m_name);
    for (const auto& [key, cell] : m_cells) cell->WriteDxfTexts(*this, layer);
    DrawPlanNumber(1);
}

// Writes one cell: points, then lines, then texts. The caller must have started a draw pass, since
// the stamps are compared with it.
void GridCode::WriteDxfTexts(const GraphicContainer& container, const std::string& layer) {
    const double s = ScaleFactor(container);
    const uint32_t pass = theWorkspace().GetDrawPass();
    // Points are written without a stamp check, unlike the lines and texts below.
    m_points.ForEach([&](Discrete* point) {
        point->WriteDxfSymbol(layer, kSymbolMm * s);
        return true;
    });
    m_lines.ForEach([&](Linear* line) {
        // Already written from another cell; returning true goes on to the next line.
        if (line->GetDrawStamp() == pass) return true;
        line->SetDrawStamp(pass);
        WriteDxfLineOnce(*line, layer, s);
        return true;
    });
    // A setting of 1 keeps texts on the drawing's own layer; otherwise they get a text layer named
    // after the drawing.
    const std::string textLayer =
        theWorkspace().GetTxtLayer() == 1 ? layer : DxfTextLayerName(container.GetName());
    // Set on the device as well, because texts that draw themselves pass no layer name.
    theOutputDevice().SetDxfLayerName(textLayer);
    m_texts.ForEach([&](GraphicText* text) {
        if (text->GetVisitStamp() == pass) return true;
        text->SetVisitStamp(pass);
        WriteDxfTextOnce(container, *text, textLayer, s);
        return true;
    });
}

// Draws the leader from the text at (x, y) to the target at (lx, ly) and two barbs at the target,
// each 18 degrees off the way back to the text. With the text due north of the target and scale
// 500, the barbs lie at 342 and 18 degrees and end about 0.31 units to either side and 0.95 north.
void GridCode::WriteDxfLeader(const GraphicContainer& container, const std::string& layer,
                              double x, double y, double lx, double ly) {
    OutputDevice& device = theOutputDevice();
    device.WriteDxfLine(layer, x, y, lx, ly);
    double bearing = 0.0;
    double distance = 0.0;
    // Measured from the target to the text, so that the barbs open towards the text.
    BearingDistanceDms(lx, ly, x, y, bearing, distance);
    DmsToRadians(bearing);
    const double length = kLeaderBarbMm * ScaleFactor(container);
    double left = bearing - std::numbers::pi / 10.0;
    // Keeps the bearing within one turn, as in 0 - 18 giving 342 degrees.
    if (left < 0.0) left += kFullCircle;
    double right = bearing + std::numbers::pi / 10.0;
    if (right > kFullCircle) right -= kFullCircle;
    for (double barb : {left, right})
        device.WriteDxfLine(layer, lx, ly, lx + length * std::sin(barb),
                            ly + length * std::cos(barb));
}

// ---- MOSS ------------------------------------------------------------------

void GraphicContainer::WriteMossStrings() {
    // One pass covers all cells, so a line crossing several of them becomes a single string.
    theWorkspace().NextDrawPass();
    for (const auto& [key, cell] : m_cells) cell->WriteMossStrings(m_name);
}

// Packs vertices two to a row and ends each string with zeros. Four vertices give two full rows
// and a row of zeros; five give two full rows and a third holding the last vertex and three zeros.
void GridCode::WriteMossStrings(const std::string& name) {
    OutputDevice& device = theOutputDevice();
    const uint32_t pass = theWorkspace().GetDrawPass();
    m_lines.ForEach([&](Linear* line) {
        const auto& vertices = line->GetVertices();
        // Lines too short for a string are skipped unstamped; another cell listing them skips them
        // for the same reason.
        if (vertices.size() < 2 || line->GetDrawStamp() == pass) return true;
        line->SetDrawStamp(pass);
        device.BeginMossString(name);
        auto coordinates = [](const Location* location, double& x, double& y, double& z) {
            // A null vertex becomes a zero position, so the pairing of the others does not shift.
            x = y = z = 0.0;
            if (!location) return;
            location->GetXY(x, y);
            z = HeightOf(location);
        };
        // Declared outside the loop because its final value tells whether one vertex is left over.
        size_t i = 0;
        for (; i + 1 < vertices.size(); i += 2) {
            double x1, y1, z1, x2, y2, z2;
            coordinates(vertices[i], x1, y1, z1);
            coordinates(vertices[i + 1], x2, y2, z2);
            device.WriteMossRow(x1, y1, z1, x2, y2, z2);
        }
        if (i < vertices.size()) {
            double x1, y1, z1;
            coordinates(vertices[i], x1, y1, z1);
            device.WriteMossRow(x1, y1, z1, 0.0, 0.0, 0.0);
        } else {
            device.WriteMossRow(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        }
        return true;
    });
}

// ---- MapInfo ---------------------------------------------------------------

int16_t GraphicContainer::WriteMifRegions(ReportDevice& mif, ReportDevice& mid, int16_t kind) {
    // Lots are collected for the whole job at once, so they are written here and not once per
    // cell, and no draw pass is needed.
    if (kind == 3) {
        WriteLotRegions(*this, mif, mid);
        return 1;
    }
    theWorkspace().NextDrawPass();
    for (const auto& [key, cell] : m_cells) cell->WriteMifRegions(mif, mid, kind);
    return 1;
}

// Kind 2 writes points and kind 1 lines; other kinds write nothing and still return 1. MapInfo
// pairs objects and data rows by position, so each object written to mif needs exactly one row in
// mid, in the same order.
int16_t GridCode::WriteMifRegions(ReportDevice& mif, ReportDevice& mid, int16_t kind) {
    if (kind == 2) {
        m_points.ForEach([&](Discrete* point) {
            double x = 0.0;
            double y = 0.0;
            // Anchored points and points without a position are left out before either file is
            // written, which keeps the two in step.
            if (point->GetAnchorCode() != kAnchorNone || !point->GetLocation(x, y)) return true;
            mif.WriteMifPoint(x, y);
            mid.WriteMifRegionRow(x, y);
            return true;
        });
        return 1;
    }
    if (kind != 1) return 1;
    const uint32_t pass = theWorkspace().GetDrawPass();
    // One buffer serves all lines of the cell and is cleared for each.
    std::vector<WorldPoint> points;
    m_lines.ForEach([&](Linear* line) {
        if (line->GetDrawStamp() == pass) return true;
        line->SetDrawStamp(pass);
        // A line needs two vertices: MapInfo refuses a one-point Pline.
        const auto& vertices = line->GetVertices();
        // The line is already stamped here, so other cells pass over it without looking at its
        // vertices.
        if (vertices.size() < 2) return true;
        points.clear();
        for (const Location* vertex : vertices) {
            WorldPoint point;
            // A null vertex still adds a point, so the count that picks the form below equals the
            // line's vertex count.
            if (vertex) vertex->GetXY(point.x, point.y);
            points.push_back(point);
        }
        // Exactly two points make a Line object, more make a Pline.
        if (points.size() == 2)
            mif.WriteMifLine(points[0].x, points[0].y, points[1].x, points[1].y);
        else
            mif.WriteMifPline(points);
        double bearing = 0.0;
        double distance = 0.0;
        // The data row takes the bearing and distance the line itself reports; they are not worked
        // out from the points just written.
        line->GetObservedBearingDistance(bearing, distance);
        mid.WriteMidRow(MidLabel(*line, bearing, distance), bearing, distance);
        return true;
    });
    return 1;
}

// Counts what the line export skips, lines with fewer than two vertices, and the texts, which it
// does not write. Two local indexes catch repeats across cells, so no pass is started and no
// stamps are changed.
void GraphicContainer::CountMifLeftOut(int64_t& lines, int64_t& texts) const {
    lines = texts = 0;
    PointerIndex seenLines;
    PointerIndex seenTexts;
    for (const auto& [key, cell] : m_cells) {
        cell->Lines().ForEach([&](Linear* line) {
            // Insert succeeds only for a pointer not seen before. The size test comes first, so
            // only short lines enter the index.
            if (line->GetVertices().size() < 2 && seenLines.Insert(line, 0)) ++lines;
            return true;
        });
        cell->Texts().ForEach([&](GraphicText* text) {
            if (seenTexts.Insert(text, 0)) ++texts;
            return true;
        });
    }
}

// Walks the lines of all cells and hands the job lines behind survey lines to the collector,
// leaving the drawing unchanged.
void GraphicContainer::NoteUnplacedSurveyLines(UnplacedLines& unplaced) const {
    for (const auto& [key, cell] : m_cells)
        cell->Lines().ForEach([&](Linear* line) {
            if (!dynamic_cast<const SurveyLine*>(line)) return true;
            // A survey line with no observed line behind it is passed over.
            if (const ReducedLine* job = line->GetObservedLine()) unplaced.Check(*job);
            return true;
        });
}
