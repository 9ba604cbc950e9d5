/*
 * Builds the bearing and distance texts of a line, anchors them at or beside its midpoint and
 * files them in a GraphicContainer, together with the labels of the marks at the line's ends. A
 * kind number drives the layout: it picks a table row that tells which parts are shown, where
 * along the line each one sits and to which side it is shifted. Builders that make both texts run
 * through BuildShownLineLabels and FileLabelText, while the single-text builders assemble their
 * own. Both routes meet in AnchorAndFile, which computes the anchor, places the text and hands it
 * to the container. From then on only plain pointers remain here, used to link a bearing with its
 * distance.
 */
#include "plan/LineLabels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "model/ActiveView.h"
#include "model/Angle.h"
#include "model/JobInfo.h"
#include "model/Length.h"
#include "model/Location.h"
#include "model/Marker.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "compute/AngleMath.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"

namespace {

constexpr int16_t U = kShiftUpper;
constexpr int16_t D = kShiftLower;
constexpr auto M = LabelAnchor::Midpoint;

// The kind number is the index, so rows must not be reordered or removed. Each row tells whether
// the bearing and the distance are shown, the anchor rule, and the gap direction of the bearing
// and of the distance. Kind 4, for example, shows both at the midpoint with the bearing shifted to
// the upper side and the distance to the lower. A direction of 0 means no shift at all.
constexpr std::array<LineLabelKind, 18> kLineLabelKinds = {{
    {true, false, M, U, U},  // 0
    {true, false, M, D, D},  // 1
    {false, true, M, U, U},  // 2
    {false, true, M, D, D},  // 3
    {true, true, M, U, D},   // 4
    {true, true, M, D, U},   // 5
    {true, true, LabelAnchor::BearingFirst, U, U},
    {true, true, LabelAnchor::DistanceFirst, U, U},
    {true, true, LabelAnchor::BearingFirst, D, D},
    {true, true, LabelAnchor::DistanceFirst, D, D},
    {true, true, M, 0, 0},  // 10
    {true, true, M, 0, 0},  {true, true, M, 0, 0}, {true, true, M, 0, 0},
    {true, true, M, 0, 0},  {true, true, M, 0, 0}, {true, true, M, 0, 0},
    {true, true, M, 0, 0},  // 17
}};
// Stands in for kinds outside the table and acts like rows 10 to 17: both parts shown, no shift.
constexpr LineLabelKind kOtherKind = {true, true, M, 0, 0};

bool OneOf(int kind, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The colour code of a measured job line's labels in region mode 21.
constexpr uint8_t kMeasuredBearingColour = 3;
constexpr uint8_t kMeasuredDistanceColour = 1;
constexpr uint8_t kMeasuredLineKind = 1;

// Gives null when there is no store, so callers test the result before they read the line.
ReducedLine* JobLineOfNumber(int32_t number) {
    MapObj* store = theMapObj();
    return store ? store->FindLineByNumber(number) : nullptr;
}

bool InRegion21() { return theWorkspace().GetRegionMode() == kRegion21; }

// Paper millimetres a fitted bearing keeps from either end of its line:
// room for the station id beside the end point (2.5 mm high, shifted 2 mm
// up and along).
constexpr double kStationClearanceMm = 6.0;

// Line classes with their own label layouts.
constexpr uint8_t kFittedLineClass = 5;
constexpr uint8_t kChosenLayoutLineClass = 10;

// The point of a location: its own stone-number label when the station
// carries a mark with numbers. Files what was made.
void LabelStoneNumbers(Location& point, const Station* station, GraphicContainer& container) {
    // The cast yields null both for a point without a feature and for a feature that is not a
    // Discrete; the check below covers the two cases together.
    auto* feature = dynamic_cast<Discrete*>(point.GetPointFeature());
    const Marker* marker = station ? station->GetMarker() : nullptr;
    std::string upper;
    std::string lower;
    if (!feature || !marker || marker->GetNumbers(upper, lower) != 1) return;
    if (GraphicText* label = feature->CreateStoneNumberLabel(upper, lower))
        container.AddText(label);
}

// Without a job the distances are printed with 3 decimals.
uint8_t JobDistanceDecimals() {
    const JobInfo* job = theWorkspace().GetJobInfo();
    return job ? static_cast<uint8_t>(job->GetDistanceDecimals()) : 3;
}

}  // namespace

// Accepts any int: -1 or 18 gets kOtherKind instead of reading past the table. The reference
// points at a constant with static lifetime, so callers may keep it.
const LineLabelKind& LineLabelKindOf(int kind) {
    if (kind < 0 || kind >= static_cast<int>(kLineLabelKinds.size())) return kOtherKind;
    return kLineLabelKinds[static_cast<size_t>(kind)];
}

// Tells which way an existing bearing text has to move when its line changes kind, or 0 when it
// stays. Going from 0 to 1 gives kShiftLower and from 1 to 0 kShiftUpper, while two kinds of the
// same group, such as 6 and 7, give 0.
int16_t ReplacedBearingShift(int oldKind, int newKind) {
    const std::initializer_list<int> above = {0, 4, 6, 7, 10, 11};
    const std::initializer_list<int> below = {1, 5, 8, 9, 12, 13};
    if (OneOf(oldKind, above) && OneOf(newKind, below)) return kShiftLower;
    // The way up is narrower than the way down: a change to kind 6 or away from kind 5 gives 0, so
    // 1 to 6 leaves the bearing where it is.
    if (OneOf(newKind, above) && OneOf(oldKind, below) && newKind != 6 && oldKind != 5)
        return kShiftUpper;
    return 0;
}

// The same decision for the distance text, with its own groups because kinds 0 and 1 take no part
// here. Going from 6 to 8 gives kShiftLower, from 8 to 6 kShiftUpper, and from 6 to 7 gives 0.
int16_t ReplacedDistanceShift(int oldKind, int newKind) {
    if (OneOf(oldKind, {4, 6, 7, 10, 11}) && OneOf(newKind, {4, 8, 9, 12, 13})) return kShiftLower;
    if (OneOf(newKind, {5, 6, 7, 10, 11}) && OneOf(oldKind, {8, 9, 12, 13})) return kShiftUpper;
    return 0;
}

// ---- GraphicText builders --------------------------------------------------

void GraphicText::ComputeLabelAnchor(double midX, double midY, double& x, double& y,
                                     const double& bearing, uint8_t kind, int16_t part,
                                     double scale) {
    x = midX;
    y = midY;
    const LabelAnchor anchor = LineLabelKindOf(kind).anchor;
    // For midpoint kinds both texts share this point, and only the gap applied later separates
    // them.
    if (anchor == LabelAnchor::Midpoint) return;
    // Paper millimetres times the scale, divided by 1000, give the drawing distance: at 1:500 one
    // millimetre becomes 0.5.
    const double d = kLabelAnchorOffsetMm * scale / 1000.0;
    const double radians = DmsToRadiansValue(bearing);
    // Forward along the bearing for the part that comes second in reading
    // order; a text of 180 or more is turned, which swaps the sides.
    const bool bearingPart = part == kLabelPartBearing;
    const bool bearingFirst = anchor == LabelAnchor::BearingFirst;
    const bool forward = (bearing > 180.0) == (bearingPart == bearingFirst);
    const double sign = forward ? 1.0 : -1.0;
    // The bearing counts from the y axis towards x, hence sine for x and cosine for y. With kind 6
    // and bearing 90 the bearing text goes to midX - d and the distance to midX + d. At bearing
    // 270 the sign and the sine both flip, so the bearing text still lands at midX - d.
    x += sign * d * std::sin(radians);
    y += sign * d * std::cos(radians);
}

// Needs a text that is already placed, since it moves the text from its present position. With
// direction 0 there is nothing to move and the text is drawn where it stands.
void GraphicText::ApplyLabelGap(int16_t part, uint8_t kind) {
    const LineLabelKind& rule = LineLabelKindOf(kind);
    const int16_t direction = part == kLabelPartBearing ? rule.bearingGap : rule.distanceGap;
    if (direction != 0)
        ShiftByPaperDistance(kLabelGapMm, direction);
    else
        Draw(kRasterDraw);
}

// Measures a sample text against the line and returns kind 4, with the texts on opposite sides,
// when the sample is as long as the line or longer, else kind 6, with both in a row. A line of
// zero length therefore gets 4. Height, alignment and position of this object are overwritten on
// the way.
uint8_t GraphicText::ChooseLabelLayout(double x1, double y1, double x2, double y2) {
    SetHeight(2.0f);
    SetAlignment(0);
    SetPosition(x1, y1);
    OutputDevice& device = theOutputDevice();
    // The font has to be selected before the box is computed, because the measured width depends
    // on it.
    device.SetTextFont(kLayoutSampleSize, 0.0, static_cast<int16_t>(m_font), 0);
    TextBoxCorners box{};
    device.ComputeTextBox(x1, y1, kLayoutSample, 0, box);
    // The distance between two corners, not a difference in x, so the width is right for a rotated
    // box too.
    const double width = std::hypot(box[1].x - box[0].x, box[1].y - box[0].y);
    return width >= std::hypot(x2 - x1, y2 - y1) ? 4 : 6;
}

GraphicText* GraphicText::FileLabelText(std::unique_ptr<Attribute> content, double midX,
                                        double midY, const double& bearing, uint8_t kind,
                                        int16_t part, GraphicContainer& container,
                                        const LabelTextStyle& style) {
    auto text = std::make_unique<GraphicText>();
    // Taken before the move, which leaves content null; FitSpacing below still needs the value.
    Attribute* value = content.get();
    text->SetAttribute(std::move(content));
    text->SetBearing(style.textBearing);
    text->SetHeight(style.height);
    text->SetFont(static_cast<uint16_t>(TheDrawingView().GetCurrentFont()));
    if (style.fit) {
        text->SelectTextStyle();
        value->FitSpacing(style.x1, style.y1, style.x2, style.y2);
    }
    text->SetColour(style.colour);
    return AnchorAndFile(std::move(text), midX, midY, bearing, kind, part, container);
}

// Last step of each line label. The anchor comes first, then the placing, then the gap, which
// works from the placed position.
GraphicText* GraphicText::AnchorAndFile(std::unique_ptr<GraphicText> text, double midX,
                                        double midY, const double& bearing, uint8_t kind,
                                        int16_t part, GraphicContainer& container) {
    double ax = 0.0;
    double ay = 0.0;
    ComputeLabelAnchor(midX, midY, ax, ay, bearing, kind, part, container.GetScale());
    text->PlaceByKind(static_cast<int8_t>(kind), ax, ay);
    text->ApplyLabelGap(part, kind);
    // Ownership leaves the unique_ptr here, so the container has to take the text over. Callers go
    // on using the returned pointer to set links and line numbers, but must not delete it.
    GraphicText* filed = text.release();
    container.AddText(filed);
    return filed;
}

// Prints the same bearing that it uses to turn the texts, and lets a fitted text use the full
// line, with an inset of 0.
void GraphicText::BuildLineLabels(double x1, double y1, double x2, double y2,
                                  GraphicContainer& container, const double& bearing,
                                  const double& distance, uint8_t kind, uint8_t annotation,
                                  uint8_t rounding, uint8_t decimals, uint8_t unit,
                                  uint8_t fitSpacing, uint16_t lineNumber) {
    BuildShownLineLabels(x1, y1, x2, y2, container, bearing, bearing, distance, kind,
                         annotation, rounding, decimals, unit, fitSpacing, lineNumber, 0.0);
}

// Makes the bearing and the distance text as a linked pair. The value in shown is printed, while
// bearing turns and anchors both texts; the two differ when a text is turned round for reading.
void GraphicText::BuildShownLineLabels(double x1, double y1, double x2, double y2,
                                       GraphicContainer& container, const double& shown,
                                       const double& bearing, const double& distance,
                                       uint8_t kind, uint8_t annotation, uint8_t rounding,
                                       uint8_t decimals, uint8_t unit, uint8_t fitSpacing,
                                       uint16_t lineNumber, double fitInset) {
    uint8_t colour = 0;
    if (InRegion21()) {
        const ReducedLine* line = JobLineOfNumber(lineNumber);
        if (line && line->GetKind() == kMeasuredLineKind) colour = kMeasuredBearingColour;
    }
    const double midX = (x1 + x2) / 2.0;
    const double midY = (y1 + y2) / 2.0;
    BearingToMathAngle(bearing, m_angle);

    auto angle = std::make_unique<Angle>();
    angle->SetValueAndUnit(shown, kAnglePacked);
    angle->SetAnnotation(annotation);
    angle->SetFormat(kind);
    angle->SetRounding(rounding);
    auto length = std::make_unique<Length>();
    length->SetLengthAndUnit(distance, unit);
    length->SetAnnotation(annotation);
    length->SetFormat(kind);
    length->SetDecimals(decimals);
    if (unit != 0) length->SetShowUnit(1);
    // Plain pointers taken before the values are moved into their texts, so that the pair can be
    // linked at the end.
    Attribute* bearingValue = angle.get();
    Attribute* distanceValue = length.get();

    // The height is that of the object this is called on, not of the new texts, so a caller sets
    // it beforehand.
    LabelTextStyle style{bearing, m_height, colour, fitSpacing == 1, x1, y1, x2, y2};
    // A fitted text spreads over the line less the inset at either end.
    const double span = std::hypot(x2 - x1, y2 - y1);
    if (fitInset > 0.0 && span > 0.0) {
        const double t = std::min(fitInset / span, 0.5);
        style.x1 = x1 + (x2 - x1) * t;
        style.y1 = y1 + (y2 - y1) * t;
        style.x2 = x2 - (x2 - x1) * t;
        style.y2 = y2 - (y2 - y1) * t;
    }
    GraphicText* bearingText = FileLabelText(std::move(angle), midX, midY, bearing, kind,
                                             kLabelPartBearing, container, style);
    // Only the bearing is spread over the line; the distance keeps its normal spacing.
    style.fit = false;
    GraphicText* distanceText = FileLabelText(std::move(length), midX, midY, bearing, kind,
                                              kLabelPartDistance, container, style);
    // The links can be set only now, since both texts must exist first. Each value points to its
    // partner and to its own text.
    bearingValue->SetPartner(distanceValue);
    bearingValue->SetLabel(bearingText);
    bearingText->SetLineNumber(lineNumber);
    distanceValue->SetPartner(bearingValue);
    distanceValue->SetLabel(distanceText);
    distanceText->SetLineNumber(lineNumber);
}

int16_t GraphicText::BuildIndexPlanLineLabels(double x1, double y1, double x2, double y2,
                                              GraphicContainer& container,
                                              const double& bearing, const double& distance,
                                              uint16_t lineNumber) {
    const uint8_t kind = ChooseLabelLayout(x1, y1, x2, y2);
    uint8_t annotation = 0;
    // The annotation follows the layout just chosen: 1 for kind 6, 2 for kind 4, and 0 when the
    // workspace setting is off.
    if (theWorkspace().GetShowKiOnPlan() == 1) annotation = kind == 6 ? 1 : 2;
    // Folds the bearing into the range below 180, so 225 becomes 45 and 180 becomes 0. The folded
    // value is both printed and used to turn the texts. Taking off whole degrees leaves the
    // minutes and seconds of a packed angle untouched.
    const double shown = bearing >= 180.0 ? bearing - 180.0 : bearing;
    BuildLineLabels(x1, y1, x2, y2, container, shown, distance, kind, annotation,
                    kAutoLabelRounding, JobDistanceDecimals(), 0, 0, lineNumber);
    return 1;
}

// Makes one text, the bearing or the distance according to part, so a full label takes two calls.
void GraphicText::BuildAutoLineLabel(double x1, double y1, double x2, double y2,
                                     GraphicContainer& container, const double& bearing,
                                     const double& distance, int16_t mode, int16_t part,
                                     uint16_t lineNumber, int16_t styleCode) {
    // Past 180 the text is turned, and kind 5 swaps the gap directions of kind 4 to match.
    const uint8_t kind = bearing > 180.0 ? 5 : 4;
    BearingToMathAngle(bearing, m_angle);
    std::unique_ptr<Attribute> content;
    if (part == kLabelPartBearing) {
        content = std::make_unique<Angle>();
        if (styleCode == 7) content->SetSpacing(0);
        content->SetValueAndUnit(bearing, kAnglePacked);
    } else {
        content = std::make_unique<Length>();
        content->SetLengthAndUnit(distance, 0);
    }
    content->SetAnnotation(0);
    content->SetFormat(kind);
    Attribute* value = content.get();
    auto text = std::make_unique<GraphicText>();
    text->SetAttribute(std::move(content));
    text->SetBearing(bearing);
    text->SetFont(static_cast<uint16_t>(TheDrawingView().GetCurrentFont()));
    text->SetHeight(2.0f);
    text->SelectTextStyle();
    // A mode above 1 spreads the text over the line and records no line number on it; other modes
    // record the number and leave the spacing alone.
    if (mode > 1)
        value->FitSpacing(x1, y1, x2, y2);
    else
        text->SetLineNumber(lineNumber);
    if (InRegion21()) {
        if (const ReducedLine* line = JobLineOfNumber(lineNumber)) {
            if (line->GetKind() == 1 || line->GetKind() == 4) {
                text->SetColour(part == kLabelPartBearing ? kMeasuredBearingColour
                                                          : kMeasuredDistanceColour);
            } else {
                // For other line kinds the distance gets annotation 1 and both parts colour 0. The
                // value now belongs to the text and is reached through the pointer kept above.
                if (part == kLabelPartDistance) value->SetAnnotation(1);
                text->SetColour(0);
            }
        }
    }
    AnchorAndFile(std::move(text), (x1 + x2) / 2.0, (y1 + y2) / 2.0, bearing, kind, part,
                  container);
}

// Makes one text from the label settings of the view. Returns 0 and files nothing when the chosen
// kind does not show the requested part, as when kind 0 is asked for a distance.
int16_t GraphicText::InitBearingOrDistanceLabel(double x1, double y1, double x2, double y2,
                                                GraphicContainer& container,
                                                const double& bearing, const double& distance,
                                                int16_t part) {
    ActiveDrawingView& view = TheDrawingView();
    const LabelSettings& settings = view.GetLabelSettings();
    const uint8_t kind = settings.kind;
    const LineLabelKind& rule = LineLabelKindOf(kind);
    if (part == kLabelPartBearing ? !rule.bearing : !rule.distance) return 0;
    std::unique_ptr<Attribute> content;
    if (part == kLabelPartBearing) {
        content = std::make_unique<Angle>();
        content->SetValueAndUnit(bearing, kAnglePacked);
        content->SetRounding(settings.rounding);
    } else {
        content = std::make_unique<Length>();
        content->SetLengthAndUnit(distance, 0);
        content->SetDecimals(settings.decimals);
    }
    content->SetAnnotation(0);
    content->SetFormat(kind);
    auto text = std::make_unique<GraphicText>();
    text->SetAttribute(std::move(content));
    text->SetBearing(bearing);
    text->SetFont(static_cast<uint16_t>(view.GetCurrentFont()));
    text->SetHeight(view.GetLabelStyle().defaultSize);
    text->SelectTextStyle();
    if (InRegion21())
        text->SetColour(part == kLabelPartBearing ? kMeasuredBearingColour
                                                  : kMeasuredDistanceColour);
    AnchorAndFile(std::move(text), (x1 + x2) / 2.0, (y1 + y2) / 2.0, bearing, kind, part,
                  container);
    return 1;
}

// Labels a drawn line with the values of its job line, or with the line's own observed values when
// it has none. Returns 0 before anything is filed if an end point is absent.
int16_t GraphicText::BuildLineLabel(Linear& line, GraphicContainer& container) {
    ReducedLine* job = line.GetObservedLine();
    double bearing = 0.0;
    double distance = 0.0;
    if (job) {
        job->GetValues(bearing, distance);
        // A negative id marks a line drawn against the direction of its job line, so the bearing
        // is reversed to follow the drawing.
        if (line.GetObservedLineId() < 0) ReverseBearing(bearing);
    } else {
        line.GetObservedBearingDistance(bearing, distance);
    }
    Location* first = nullptr;
    Location* last = nullptr;
    if (!line.GetEndPoints(first, last) || !first || !last) return 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    first->GetXY(x1, y1);
    last->GetXY(x2, y2);
    uint8_t kind = bearing > 180.0 ? 5 : 4;
    uint8_t fit = 0;
    // Fitted lines take kind 4 whatever their bearing, and they alone ask for the bearing to be
    // spread.
    if (line.GetLineClass() == kFittedLineClass) {
        kind = 4;
        fit = 1;
    } else if (line.GetLineClass() == kChosenLayoutLineClass) {
        kind = ChooseLabelLayout(x1, y1, x2, y2);
    }
    // The texts of a bearing between 90 and 180 are turned round to read
    // left to right; they still print the line's own bearing, as the
    // plans and the lot sheet do.
    const double textBearing = bearing > 90.0 && bearing < 180.0 ? bearing + 180.0 : bearing;
    const auto number = static_cast<uint16_t>(InRegion21() && job ? job->GetNumber() : 0);
    // A fitted bearing keeps clear of the station ids at the line's ends.
    BuildShownLineLabels(x1, y1, x2, y2, container, bearing, textBearing, distance, kind, 0,
                         kAutoLabelRounding, JobDistanceDecimals(), 0, fit, number,
                         kStationClearanceMm * container.GetScale() / 1000.0);
    if (job) LabelLineEndMarks(*first, *last, *job, container);
    return 1;
}

// Pairs the from station with the first point and the to station with the second. A station may be
// null; its stone numbers are then left out, but the point can still get its own label.
int16_t GraphicText::LabelLineEndMarks(Location& from, Location& to, ReducedLine& line,
                                       GraphicContainer& container) {
    const std::array<std::pair<Location*, const Station*>, 2> ends = {
        {{&from, line.GetFromStation()}, {&to, line.GetToStation()}}};
    for (const auto& [point, station] : ends) {
        // A point already in the labelled state is skipped entirely, stone numbers included, so
        // lines that meet there do not label it again.
        if (point->GetState() == kLocationLabelled) continue;
        if (auto* feature = dynamic_cast<Discrete*>(point->GetPointFeature()))
            if (GraphicText* label = feature->LabelOnce()) container.AddText(label);
        LabelStoneNumbers(*point, station, container);
    }
    return 1;
}

// Files stone numbers only and, unlike LabelLineEndMarks, does not look at the state of the
// points. The stations come from the job line, so without one it returns 0.
int16_t GraphicText::LabelSurveyLineStoneNumbers(SurveyLine& line, GraphicContainer& container) {
    Location* first = nullptr;
    Location* last = nullptr;
    const ReducedLine* job = line.GetObservedLine();
    if (!line.GetEndPoints(first, last) || !first || !last || !job) return 0;
    LabelStoneNumbers(*first, job->GetFromStation(), container);
    LabelStoneNumbers(*last, job->GetToStation(), container);
    return 1;
}
