/*
 * Paints the loaded records and the scratch job onto the current output device, and builds the
 * label texts that go with them. DrawVarloFileSet drives it: boundary lines first, then the job's
 * connection lines, then each lot's labels and cross, and last the labels of the lot sides. One
 * GraphicText is handed from pass to pass and keeps its colour, height and direction, so a pass
 * sets again what it relies on. Esc, or any answer but Yes about a missing line, ends the drawing
 * where it stands, and the passes after it are not run.
 */
#include "varlo/VarloDrawing.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "compute/ConnectionLine.h"
#include "compute/SurveyDefinition.h"
#include "model/Angle.h"
#include "model/Length.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/StringList.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/DrawStyle.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"
#include "platform/FileNumbers.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "varlo/VarloRecords.h"

namespace {

constexpr int16_t kVarloSketchBar = 101;
constexpr uint8_t kVarloKiLine = 9;
constexpr int16_t kVarloLotRoutes = 210;
// Text colour codes and pen palette indexes of the drawing.
constexpr uint8_t kVarloBoundaryPen = 0;
constexpr uint8_t kVarloConnectionPen = 2;
constexpr uint8_t kVarloLabelColour = 3;
constexpr uint8_t kVarloAreaColour = 5;
constexpr uint8_t kVarloSideColour = 1;
constexpr float kVarloLotTextHeight = 3.0f;
// The cross: blue (0x00BBGGRR), half width in pixels.
constexpr uint32_t kVarloMarkColour = 0xff0000;
constexpr int32_t kVarloMarkPixels = 4;
// Labels sit one paper millimetre off the line.
constexpr double kVarloLabelShift = 1.0;
constexpr int32_t kVarloAlignTopCentre = 6;
constexpr int32_t kVarloAlignBottomCentre = 14;

// The station's location; (1.0, 1.0) for a station without one.
void VarloStationPoint(const Station* station, double& x, double& y) {
    // Both values are set before the test, so a null station or a missing location still leaves
    // the caller with defined coordinates.
    x = 1.0;
    y = 1.0;
    if (station && station->GetLocation()) station->GetLocation()->GetXY(x, y);
}

// Which edge of the text is tied to the point. The choice also fixes the direction of the shift,
// so two labels given the same point with different placements move apart instead of overprinting.
enum class VarloPlacement { kTopAnchored, kBottomAnchored };

// One label of a line: at the midpoint, turned along the line, shifted a
// millimetre to its side and drawn.
void DrawVarloLabel(GraphicText& text, const std::string& label, double x, double y,
                    VarloPlacement placement) {
    // Everything that affects the look must be set before the shift, which does the drawing.
    // Colour, height and direction are not touched here: they are whatever the caller left in the
    // text.
    text.SetText(label);
    text.SetPosition(x, y);
    text.SetJustification(kJustifyCentre);
    const bool top = placement == VarloPlacement::kTopAnchored;
    text.SetAlignment(top ? kVarloAlignTopCentre : kVarloAlignBottomCentre);
    // The shift draws the text.
    text.ShiftByPaperDistance(kVarloLabelShift, top ? kShiftLower : kShiftUpper);
}

// The job's line between the two stations, looked up both ways.
const ReducedLine* FindVarloLine(MapObj& job, const std::string& a, const std::string& b) {
    // The order asked for wins; the reverse is tried only when it gives nothing. The line is
    // passed on as found, with its bearing not turned round for a reversed lookup, and null means
    // that both lookups failed.
    if (const ReducedLine* line = job.FindLine(a, b)) return line;
    return job.FindLine(b, a);
}

// "Line from %s to %s Not Found !" then "Continue ?": true for Yes.
bool ContinueWithoutLine(const std::string& a, const std::string& b) {
    const std::string text = Format("Line from %s to %s Not Found !", a.c_str(), b.c_str());
    return theOutputDevice().AskYesNo(text + "\nContinue ?", "") == kYes;
}

// The values of one line that the labels and the stroke need, read once so that both work from the
// same ends. The kind decides whether the labels carry the " ki" mark.
struct VarloLineEnds {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double bearing = 0.0;  // packed
    double metres = 0.0;
    uint8_t kind = 0;
};

VarloLineEnds EndsOf(const ReducedLine& line) {
    VarloLineEnds ends;
    VarloStationPoint(line.GetFromStation(), ends.x1, ends.y1);
    VarloStationPoint(line.GetToStation(), ends.x2, ends.y2);
    // Taken in packed form because the same number is split into degrees, minutes and seconds for
    // the label and also sets the direction of the text.
    line.GetBearing().GetValueIn(kAnglePacked, ends.bearing);
    ends.metres = line.GetDistance().GetMetres();
    ends.kind = line.GetKind();
    return ends;
}

struct VarloSwitches {
    bool lotNumber = false;
    bool area = false;
    bool bearing = false;
    bool distance = false;
};

// The line's labels at its midpoint, turned along it: a connection line's
// bearing above it and its distance below, a lot side's the other way round.
void DrawVarloLineLabels(GraphicText& text, const VarloLineEnds& ends, const VarloSwitches& on,
                         bool lotSide) {
    // Ends (100, 200) and (140, 260) put both labels at (120, 230); only their placement separates
    // them.
    const double mx = (ends.x1 + ends.x2) / 2.0, my = (ends.y1 + ends.y2) / 2.0;
    // The direction stays in the text after this line's labels, which is why the lot labels reset
    // the angle before they start.
    text.SetBearing(ends.bearing);
    auto bearing = [&](VarloPlacement placement) {
        if (on.bearing) DrawVarloLabel(text, VarloBearingLabel(ends.bearing, ends.kind), mx, my, placement);
    };
    auto distance = [&](VarloPlacement placement) {
        if (on.distance) DrawVarloLabel(text, VarloDistanceLabel(ends.metres, ends.kind), mx, my, placement);
    };
    if (lotSide) {
        distance(VarloPlacement::kTopAnchored);
        bearing(VarloPlacement::kBottomAnchored);
    } else {
        bearing(VarloPlacement::kTopAnchored);
        distance(VarloPlacement::kBottomAnchored);
    }
}

// Connection lines with their labels; false when the drawing is to end.
bool DrawVarloConnectionLines(ActiveDrawingView& view, MapObj& job, GraphicText& text,
                              const VarloSwitches& on) {
    OutputDevice& device = theOutputDevice();
    for (const auto& [id, connection] : job.GetConnectionLines()) {
        // PollEscapeKey answers false when the drawing is to stop. It is asked once per line, so a
        // long job can be broken off between two lines.
        if (!view.PollEscapeKey()) return false;
        const std::string& from = connection->GetFromName();
        const std::string& to = connection->GetToName();
        const ReducedLine* line = FindVarloLine(job, from, to);
        if (!line) {
            // Yes skips this line only.
            if (!ContinueWithoutLine(from, to)) return false;
            continue;
        }
        const VarloLineEnds ends = EndsOf(*line);
        DrawVarloLineLabels(text, ends, on, false);
        // The labels leave the text's pen: the line keeps its own colour.
        view.SetPenColorIndex(kVarloConnectionPen);
        device.DrawLine(ends.x1, ends.y1, ends.x2, ends.y2);
    }
    return true;
}

// Lot numbers, areas and crosses; false on Esc.
bool DrawVarloLotLabels(ActiveDrawingView& view, const VarloRecordLists& records,
                        GraphicText& text, const VarloSwitches& on) {
    // Lot labels read horizontally, whatever the last line's bearing.
    text.SetAngle(0.0);
    for (const auto& lot : records.Lots()) {
        if (!view.PollEscapeKey()) return false;
        // Read as the .lot file's reader checked them, whatever the
        // locale: a decimal comma must not cut the fractions off.
        double x = 0.0;
        double y = 0.0;
        if (!ReadFileNumber(lot->m_labelEasting, x) || !ReadFileNumber(lot->m_labelNorthing, y))
            continue;
        // The two switches are independent and share one text object, so each branch sets its own
        // colour and height. Number and area use opposite placements at the same point.
        if (on.lotNumber) {
            text.SetColour(kVarloLabelColour);
            text.SetHeight(kVarloLotTextHeight);
            DrawVarloLabel(text, VarloLotNumberLabel(*lot), x, y, VarloPlacement::kBottomAnchored);
        }
        if (on.area) {
            text.SetColour(kVarloAreaColour);
            text.SetHeight(kVarloLotTextHeight);
            DrawVarloLabel(text, VarloAreaLabel(*lot), x, y, VarloPlacement::kTopAnchored);
        }
        // The cross does not depend on the switches: a lot whose label point could be read gets
        // one even with all labels off.
        DrawVarloPointMark(view, x, y);
    }
    return true;
}

// Bearing and distance labels of every lot side (the lines are drawn
// already, as boundary records).
void DrawVarloLotSides(ActiveDrawingView& view, MapObj& job, GraphicText& text,
                       const VarloSwitches& on) {
    text.SetColour(kVarloSideColour);
    // The job builds the list in its own store, so it is copied by value before the store is
    // cleared, and the loop then runs on the copy.
    job.BuildRouteList(kVarloLotRoutes);
    const std::vector<SurveyDefinition*> lots = job.GetRouteList();
    job.ClearRouteLists();
    for (const SurveyDefinition* definition : lots) {
        const auto* lot = dynamic_cast<const Loop*>(definition);
        StringList stations;
        // A definition that is no Loop, or a route text that does not split, ends the pass for all
        // remaining lots. A missing line answered with Yes gives up only the rest of its own lot.
        if (!lot || !RouteString(lot->GetRouteText()).SplitToList(stations)) return;
        const StringList::Node* node = stations.GetHead();
        // Walks neighbouring pairs: stations A, B, C, A give the sides AB, BC and CA. The closing
        // side appears only if the route repeats its first station; an empty list or a single
        // station gives no side.
        for (; node && node->next; node = node->next.get()) {
            if (!view.PollEscapeKey()) return;
            const std::string& a = node->text;
            const std::string& b = node->next->text;
            const ReducedLine* line = FindVarloLine(job, a, b);
            if (!line) {
                if (!ContinueWithoutLine(a, b)) return;
                break;  // the rest of this lot
            }
            DrawVarloLineLabels(text, EndsOf(*line), on, true);
        }
    }
}

}  // namespace

// The limits start inverted, minimum above maximum, and close in on the points. The margin is
// added even when there were none, so the numbers mean something only if `found` is true. Eastings
// from 100 to 300 give 80 to 320.
VarloExtent ComputeVarloExtent(const VarloRecordLists& records) {
    VarloExtent extent;
    auto widen = [&extent](const Location& point) {
        double x = 0.0, y = 0.0;
        point.GetXY(x, y);
        extent.xMin = std::min(extent.xMin, x);
        extent.yMin = std::min(extent.yMin, y);
        extent.xMax = std::max(extent.xMax, x);
        extent.yMax = std::max(extent.yMax, y);
        extent.found = true;
    };
    for (const auto& lot : records.Lots()) {
        for (const auto& line : lot->m_lines) {
            // The record is itself the location of its from-point; the to-point is held separately
            // in m_givenTo.
            widen(*line);
            widen(line->m_givenTo);
        }
    }
    extent.xMin -= kVarloExtentMargin;
    extent.yMin -= kVarloExtentMargin;
    extent.xMax += kVarloExtentMargin;
    extent.yMax += kVarloExtentMargin;
    return extent;
}

void FitVarloExtents(ActiveDrawingView& view) {
    const VarloExtent extent = ComputeVarloExtent(theWorkspace().GetVarloRecords());
    // A set without boundary records keeps the window the view has.
    if (extent.found)
        view.SetVarloWorldWindow(extent.xMin, extent.yMin, extent.xMax, extent.yMax);
    else
        view.ShowWorldWindow();
}

void DrawVarloFileSet(ActiveDrawingView& view) {
    Workspace& workspace = theWorkspace();
    FrameService& frame = Frame();
    // The sketch flag marks a view that has been set up. It is set once the window and switches
    // are initialised, so a redraw keeps the user's zoom and chosen labels.
    if (!view.GetSketchFlag()) {
        frame.CreateSketchBar();
        FitVarloExtents(view);
        workspace.SetShowStationId(0);
        for (TextSwitch which : {kShowLotNumbers, kShowAreas, kShowBearings, kShowDistances})
            workspace.SetTextSwitch(which, 0);
        view.SetSketchFlag(1);
    }
    frame.ShowToolBarByCode(kVarloSketchBar, 1);
    view.ClearView();
    view.SetPenColorIndex(kVarloBoundaryPen);
    view.SetDrawMode(1);

    const VarloRecordLists& records = workspace.GetVarloRecords();
    OutputDevice& device = theOutputDevice();
    // These lines use the coordinates given in the records, not the job's stations, so they appear
    // even without a job.
    for (const auto& lot : records.Lots()) {
        for (const auto& line : lot->m_lines) {
            double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
            line->GetXY(x1, y1);
            line->m_givenTo.GetXY(x2, y2);
            device.DrawLine(x1, y1, x2, y2);
        }
    }

    // Filled by position: the order here must match the members of VarloSwitches, or one switch
    // would turn on another's label.
    const VarloSwitches on{workspace.GetTextSwitch(kShowLotNumbers) != 0,
                           workspace.GetTextSwitch(kShowAreas) != 0,
                           workspace.GetTextSwitch(kShowBearings) != 0,
                           workspace.GetTextSwitch(kShowDistances) != 0};
    GraphicText text;
    text.SetColour(kVarloLabelColour);
    view.SetPenColorIndex(kVarloConnectionPen);
    MapObj* job = theMapObj();
    if (job && !DrawVarloConnectionLines(view, *job, text, on)) return;
    if (!DrawVarloLotLabels(view, records, text, on)) return;
    // This pass draws nothing but bearings and distances. With both off it is skipped, which also
    // spares the user questions about missing lines.
    if (job && (on.bearing || on.distance)) DrawVarloLotSides(view, *job, text, on);
}

int16_t DrawVarloPointMark(ActiveDrawingView& view, double x, double y) {
    // The pixel size is converted through the view at each call, so the cross follows the current
    // scale. If four pixels measure 2.0 world units, a cross at (100, 50) runs from 98 to 102 and
    // from 48 to 52.
    const double s = view.PixelsToWorldLength(kVarloMarkPixels);
    DrawStyle style;
    style.SetStyleByChar('2', kVarloMarkColour, 1);
    style.DrawLine(x + s, y, x - s, y);
    style.DrawLine(x, y + s, x, y - s);
    return 1;
}

// Degrees are padded to three places, minutes and seconds to two digits. Packed 7.0509 of kind 9
// gives "  7\xB0 05' 09 ki\"", with the mark before the seconds sign. The space after \xB0 also
// ends the hex escape; a digit directly behind it would be read as part of the code.
std::string VarloBearingLabel(double packed, uint8_t lineKind) {
    double degrees = 0.0, minutes = 0.0, seconds = 0.0;
    Angle::SplitDms(packed, degrees, minutes, seconds);
    const char* format = lineKind == kVarloKiLine ? "%3.0f\xB0 %02.0lf' %02.0lf ki\""
                                                  : "%3.0f\xB0 %02.0lf' %02.0lf\"";
    return Format(format, degrees, minutes, seconds);
}

// 12.3456 becomes "12.346", or "12.346 ki" for kind 9.
std::string VarloDistanceLabel(double metres, uint8_t lineKind) {
    return Format(lineKind == kVarloKiLine ? "%.3lf ki" : "%.3lf", metres);
}

// m_givenArea is in square metres whatever the unit, as the .lot reader multiplies hectares by
// 10000. A lot given as 1.5 hectares is held as 15000 and divided back to "1.5 H".
std::string VarloAreaLabel(const VarloLot& lot) {
    if (lot.m_areaUnit == kVarloAreaHectares) return Format("%.1lf H", lot.m_givenArea / 10000.0);
    return Format("%.1lf m\xB2", lot.m_givenArea);
}

// "ABCDEFGHI0001234" gives "0001234", leading zeros kept. Nine characters or fewer give an empty
// label; without the size test, substr would throw for a text shorter than nine.
std::string VarloLotNumberLabel(const VarloLot& lot) {
    constexpr size_t kUpiCodeChars = 9;
    return lot.m_upi.size() > kUpiCodeChars ? lot.m_upi.substr(kUpiCodeChars) : std::string();
}
