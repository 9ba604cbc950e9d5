/*
 * Holds the core behaviour of one drawing text: storing, content, placement, measuring, drawing,
 * picking, dragging and deleting. The shown string comes from the owned content, while the text
 * itself supplies position, angle, size and alignment. Measuring first makes the text's style the
 * device's current one and then fills the rotated box, which HitTest tests points against. Content
 * enters through TakeContent, which keeps the back link and the two-box flag in step with it.
 * Changes of place, height, angle or content go through NoteChanged, so that a drawing can find
 * them later.
 */
#include "plan/GraphicText.h"

#include <algorithm>

#include <cmath>
#include <numbers>

#include "compute/AngleMath.h"
#include "compute/PolygonGeometry.h"
#include "drawing/GraphicContainer.h"
#include "model/Spatial.h"
#include "model/Text.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/DrawStyle.h"
#include "plan/StrokeTextExtent.h"
#include "plan/TextBox.h"
#include "plan/TextDrv.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

IMPLEMENT_SERIAL(GraphicText, CObject, 1)

namespace {

// The TrueType size is this many times the height.
constexpr float kTrueTypeRatio = 1.44f;
// Files before version 10 kept only the size; those before 9 at this ratio.
constexpr float kOldTrueTypeRatio = 1.3f;

// File versions where the layout changes.
constexpr uint8_t kVersionBox = 8;
constexpr uint8_t kVersionSizeRatio = 9;
constexpr uint8_t kVersionHeight = 10;
constexpr uint8_t kVersionVisible = 23;
constexpr uint8_t kVersionLocation = 25;

// Type code of the dot drawn above station numbers in region mode 23.
constexpr uint8_t kStationDotType = 111;
// Mode letter of the drawing window's bearing-spacing mode.
constexpr char kBearingSpacingMode = 'S';

// Leaves a value as it was in the placement table.
constexpr int kKeep = -1;

// One row of the placement table: an alignment code and a vertical justification for each of three
// content groups, and one horizontal justification they share. The last is a TextJustification
// byte, so 1, 2 and 3 are left, centre and right.
struct KindPlacement {
    int angle;       // alignment of an Angle content
    int length;      // of a Length content
    int other;       // of any other content
    int vAngle;      // vertical justification, by the same kinds
    int vLength;
    int vOther;
    int horizontal;
};

KindPlacement Uniform(int alignment, int vertical, int horizontal) {
    return {alignment, alignment, alignment, vertical, vertical, vertical, horizontal};
}

// Answers for any signed 8-bit value: a kind without a case of its own gets the default row, so
// callers need no range check.
KindPlacement PlacementOfKind(int8_t kind) {
    switch (kind) {
    case 0: case 2: case 23: case 25: case 35: return Uniform(14, kJustifyBottom, 2);
    case 1: case 3: case 22: case 24: case 26: return Uniform(6, kJustifyTop, 2);
    // Kinds 4 and 5 mirror each other. Under 4 an Angle gets alignment 14 and bottom, a Length 6
    // and top; under 5 the two change places.
    case 4: return {14, 6, 6, kJustifyBottom, kJustifyTop, kJustifyTop, 2};
    case 5: return {6, 14, 6, kJustifyTop, kJustifyBottom, kJustifyTop, 2};
    // From here to kind 17 some entries are kKeep: the vertical justification for 6, 7 and 10 to
    // 17, and the alignment of some contents for 8 to 13. The text then goes on with what it had,
    // so the result depends on earlier calls.
    case 6: return {10, 8, 8, kKeep, kKeep, kKeep, 2};
    case 7: return {8, 10, 10, kKeep, kKeep, kKeep, 2};
    case 8: return {2, 0, kKeep, kJustifyTop, kJustifyTop, kJustifyTop, 2};
    case 9: return {0, 2, kKeep, kJustifyTop, kJustifyTop, kJustifyTop, 2};
    case 10: return {10, kKeep, kKeep, kKeep, kKeep, kKeep, 2};
    case 11: return {kKeep, 10, kKeep, kKeep, kKeep, kKeep, 2};
    case 12: return {kKeep, 0, kKeep, kKeep, kKeep, kKeep, 2};
    case 13: return {0, kKeep, kKeep, kKeep, kKeep, kKeep, 2};
    case 14: case 15: case 16: case 17: return Uniform(6, kKeep, 2);
    case 18: return Uniform(10, kJustifyTop, 3);
    case 19: return Uniform(0, kJustifyBottom, 1);
    case 20: return Uniform(0, kJustifyTop, 3);
    case 21: case 28: return Uniform(10, kJustifyBottom, 3);
    case 29: case 30: case 34: return Uniform(2, kJustifyTop, 3);
    case 31: case 36: return Uniform(8, kJustifyBottom, 1);
    case 32: case 33: return Uniform(0, kJustifyTop, 1);
    default: return Uniform(0, kJustifyTop, 1);  // 27, above 36, negative
    }
}

// Scales are unsigned words: 1:40000 must not turn negative.
double PlanScale() { return static_cast<uint16_t>(TheDrawingView().GetPlanScale()); }

// Tests the upright rectangle around the rotated box. The box lies wholly within it, so a point
// outside is a sure miss, while a point inside still needs IsInside. A point on the edge is not
// outside.
bool OutsideBounds(const TextBoxCorners& box, double x, double y) {
    double left, bottom, right, top;
    TextBoxBounds(box, left, bottom, right, top);
    return x < left || x > right || y < bottom || y > top;
}

bool IsInside(const TextBoxCorners& box, double x, double y) {
    return PolygonGeometry::ContainsPointInArray(box, x, y) == 1;
}

}  // namespace

GraphicText::GraphicText() = default;

// The content points back at this text. The link is cleared before the members are destroyed, so
// that it does not refer to a text being torn down.
GraphicText::~GraphicText() {
    if (m_content) m_content->SetLabel(nullptr);
}

// ---- Storing ------------------------------------------------------------------

void GraphicText::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        // The load below reads these fields back in the same order with nothing between them to
        // tell them apart. A new field therefore needs its place in both halves and a version test
        // in the load.
        for (const WorldPoint& corner : m_box) ar << corner.x << corner.y;
        ar << m_role;
        ar.WriteObject(m_content.get());
        ar << m_x << m_y << m_angle << m_colour << m_alignment << m_italic << m_underline
           << m_font << m_trueTypeSize << m_lineNumber << m_upsideDown << m_height << m_visible;
        ar.WriteObject(m_location.get());
        // Who made the text is kept after the job's last record, not here.
        return;
    }

    const uint8_t version = theWorkspace().GetVersionRead();
    if (version >= kVersionBox)
        for (WorldPoint& corner : m_box) ar >> corner.x >> corner.y;
    ar >> m_role;
    // This also sets the two-box flag from the content's kind, which the extent test at the end
    // relies on.
    TakeContent(ar.ReadOwned<Attribute>());
    ar >> m_x >> m_y >> m_angle >> m_colour >> m_alignment >> m_italic >> m_underline >> m_font
        >> m_trueTypeSize >> m_lineNumber >> m_upsideDown;
    if (version < kVersionSizeRatio) {
        // A stored size of 2.6 becomes a height of 2.0, and SetHeight then replaces the size by
        // 1.44 x 2.0 = 2.88. The loaded size thus differs from the one in the file.
        SetHeight(m_trueTypeSize / kOldTrueTypeRatio);
    } else if (version == kVersionSizeRatio) {
        // The size is already at the present ratio here, so only the height is derived: 2.88 gives
        // 2.0, and the size stays as read.
        m_height = m_trueTypeSize / kTrueTypeRatio;
    } else {
        ar >> m_height;
        // A field the file is too old to hold keeps the object's own value, which for a new text
        // is visible and no attached location.
        if (version >= kVersionVisible) ar >> m_visible;
        if (version >= kVersionLocation) m_location = ar.ReadOwned<Location>();
        // Only files an earlier build wrote as version 31 say here who made
        // the text; the others say it after the job's last record, or not at
        // all (made by hand).
        m_maker = version == kJobFileVersionTextMaker ? ar.ReadByte() : uint8_t{kMadeByHand};
    }
    // A text in the stroke font is measured again when first used: files of
    // earlier builds hold the box of the TrueType face, which is not where
    // the text is drawn.
    m_extentValid = version >= kVersionBox && !IsBoxedAsStrokes() ? 1 : 0;
    // Stamped again because position, angle and height were read after TakeContent made its stamp.
    NoteChanged();
}

// ---- Content ------------------------------------------------------------------

void GraphicText::TakeContent(std::unique_ptr<Attribute> content) {
    // The old content is unlinked before the assignment below frees it, and the new one is linked
    // once it is owned. Either may be null.
    if (m_content) m_content->SetLabel(nullptr);
    m_content = std::move(content);
    if (m_content) m_content->SetLabel(this);
    const uint8_t type = m_content ? m_content->GetType() : 0;
    // Kept as a flag so that picking can tell the two-box kinds without reading the content.
    m_twoBoxes = type == kAttributeStoneNum || type == kAttributeCoordinates;
    NoteChanged();
}

void GraphicText::SetAttribute(std::unique_ptr<Attribute> content) {
    TakeContent(std::move(content));
}

void GraphicText::SetText(const std::string& text) {
    if (m_content) {
        // The content object stays, and with it its kind; only the string is handed over.
        m_content->SetText(text);
        NoteChanged();
    } else {
        TakeContent(std::make_unique<Text>(text));
    }
}

int16_t GraphicText::GetText(std::string& out) const {
    if (!m_content) return 0;
    if (m_content->GetType() == kAttributeAngle)
        m_content->GetSpacedText(out);
    else
        m_content->GetText(out);
    return out.empty() ? 0 : 1;
}

int16_t GraphicText::GetWrapWidth() const { return m_content ? m_content->GetWrapWidth() : 0; }

// ---- Placement ----------------------------------------------------------------

void GraphicText::SetPosition(const double& x, const double& y) {
    m_x = x;
    m_y = y;
    NoteChanged();
}

void GraphicText::GetPosition(double& x, double& y) const {
    x = m_x;
    y = m_y;
}

void GraphicText::OffsetBy(const double& dx, const double& dy) {
    m_x -= dx;
    m_y -= dy;
    NoteChanged();
}

void GraphicText::SetBearing(double bearing) {
    m_upsideDown = 0;
    // Example: 270.3015 is drawn at 90.3015 with the mark set, and GetBearing adds the 180 back.
    // Taking off whole degrees leaves the packed minutes and seconds alone. One half turn at most
    // is removed, so the bearing should come in below 360.
    if (bearing >= 180.0) {
        m_upsideDown = 1;
        bearing -= 180.0;
    }
    BearingToMathAngle(bearing, m_angle);
    NoteChanged();
}

void GraphicText::GetBearing(double& bearing) const {
    MathAngleToBearing(m_angle, bearing);
    if (m_upsideDown == 1) bearing += 180.0;
}

void GraphicText::SetAngle(const double& radians) {
    m_angle = radians;
    // An angle set directly is drawn as given, without the turn SetBearing makes, so an earlier
    // mark must not survive or GetBearing would be 180 degrees out.
    m_upsideDown = 0;
    NoteChanged();
}

void GraphicText::SetHeight(float height) {
    m_height = height;
    // A height of 2.5 gives a size of 3.6. Draw uses the height for the stroke font and this size
    // for the other faces, so both are set together.
    m_trueTypeSize = kTrueTypeRatio * height;
    NoteChanged();
}

void GraphicText::SetJustification(uint8_t horizontal) {
    m_horizontal = horizontal;
    // Any vertical justification but top counts as bottom. The alignment is worked out only at
    // this call, so a later change of the vertical one does not reach it by itself.
    const bool top = m_vertical == kJustifyTop;
    switch (horizontal) {
    case kJustifyLeft: m_alignment = top ? kAlignTopLeft : kAlignBottomLeft; break;
    case kJustifyCentre: m_alignment = top ? kAlignTopCentre : kAlignBottomCentre; break;
    case kJustifyRight: m_alignment = top ? kAlignTopRight : kAlignBottomRight; break;
    default: break;
    }
}

void GraphicText::PlaceByKind(int8_t kind, const double& x, const double& y) {
    // Set before the content test: a text without content becomes centred but keeps its position
    // and alignment.
    m_horizontal = kJustifyCentre;
    if (!m_content) return;
    SetPosition(x, y);
    const KindPlacement rule = PlacementOfKind(kind);
    const uint8_t type = m_content->GetType();
    const bool angle = type == kAttributeAngle;
    const bool length = type == kAttributeLength;
    // Under kind 10, for example, an Angle takes alignment 10 while a Length finds kKeep and stays
    // as it was.
    const int alignment = angle ? rule.angle : length ? rule.length : rule.other;
    const int vertical = angle ? rule.vAngle : length ? rule.vLength : rule.vOther;
    if (alignment != kKeep) m_alignment = alignment;
    if (vertical != kKeep) m_vertical = static_cast<uint8_t>(vertical);
    // Stored directly, not through SetJustification, which would overwrite the alignment just
    // taken from the row.
    m_horizontal = static_cast<uint8_t>(rule.horizontal);
}

void GraphicText::ShiftByPaperDistance(double mm, int16_t direction) {
    ActiveDrawingView& view = TheDrawingView();
    // The frame's flag chooses the print scale over the plan scale. Both are read as unsigned
    // words, as in PlanScale.
    const double scale = Frame().GetVarloSetFlag()
                             ? static_cast<uint16_t>(view.GetPrintScale())
                             : static_cast<uint16_t>(view.GetPlanScale());
    // Paper millimetres to world units: 2 mm at 1:500 gives 1.0.
    const double d = mm * scale / 1000.0;
    const double c = std::cos(m_angle);
    const double s = std::sin(m_angle);
    // (c, s) points along the text and (-s, c) towards its upper side. At angle 0 forward adds d
    // to x and upper adds d to y; at a quarter turn forward adds to y and upper takes from x. An
    // unknown direction moves nothing, but the text is still stamped and drawn.
    switch (direction) {
    case kShiftBack: m_x -= d * c; m_y -= d * s; break;
    case kShiftForward: m_x += d * c; m_y += d * s; break;
    case kShiftLower: m_x += d * s; m_y -= d * c; break;
    case kShiftUpper: m_x -= d * s; m_y += d * c; break;
    default: break;
    }
    NoteChanged();
    Draw(kRasterDraw);
}

void GraphicText::SetReference(double x, double y, double angle) { m_reference = {x, y, angle}; }

void GraphicText::GetReference(double& x, double& y, double& angle) const {
    x = m_reference[0];
    y = m_reference[1];
    angle = m_reference[2];
}

// ---- Style --------------------------------------------------------------------

void GraphicText::SetFontFlags(uint8_t bold, uint8_t italic, uint8_t underline, int16_t fourth) {
    m_bold = bold;
    m_italic = italic;
    m_underline = underline;
    m_fourth = fourth;
}

void GraphicText::GetFontFlags(int16_t& bold, int16_t& italic, int16_t& underline,
                               int16_t& fourth) const {
    bold = m_bold;
    italic = m_italic;
    underline = m_underline;
    fourth = m_fourth;
}

void GraphicText::SetAttachedLocation(std::unique_ptr<Location> location) {
    // Null over null is no change and must not mark the job as changed.
    if (!m_location && !location) return;
    m_location = std::move(location);
    // Bumps the job's count only; the text's own stamp does not cover the leader point.
    JobChanges::Bump();
}

// ---- Drawing and picking ------------------------------------------------------

void GraphicText::SelectTextStyle() const { SelectTextStyle(m_alignment); }

void GraphicText::SelectTextStyle(int32_t alignment) const {
    // This changes shared device state although the text stays const. A measurement that follows
    // relies on no other text selecting its style in between.
    theOutputDevice().SetTextFont(m_trueTypeSize, m_angle, static_cast<int16_t>(m_font),
                                  alignment);
    // A stroke-font text is measured in the font at its own height (a spread
    // bearing counts its blanks in it), not at the last text drawn.
    if (m_font == kStrokeFontIndex)
        theWorkspace().GetTextDrv().SetMeasureStyle(m_height, m_angle, alignment);
}

bool GraphicText::IsBoxedAsStrokes() const {
    return m_font == kStrokeFontIndex && m_content && !m_twoBoxes &&
           !theWorkspace().GetTextDrv().IsEmpty();
}

int16_t GraphicText::UpdateExtent() {
    std::string text;
    if (!GetText(text)) return 0;
    UpdateExtentOf(text);
    return 1;
}

void GraphicText::UpdateExtentOf(const std::string& text) {
    // Neither measuring call below is given the height or the angle, so both rely on the style
    // selected here.
    SelectTextStyle();
    if (IsBoxedAsStrokes())
        ComputeStrokeTextBox(theWorkspace().GetTextDrv(), m_x, m_y, text,
                             static_cast<uint16_t>(GetWrapWidth()), m_alignment, m_box);
    else
        theOutputDevice().ComputeTextBox(m_x, m_y, text, GetWrapWidth(), m_box);
    m_extentValid = 1;
}

void GraphicText::Draw(int16_t mode) {
    if (!m_visible || !m_content) return;
    OutputDevice& device = theOutputDevice();
    // Every mode other than 1 erases, not just 0.
    const int16_t raster = mode == 1 ? kRasterDraw : kRasterErase;
    device.SetRasterMode(raster);
    const double size = m_font == kStrokeFontIndex ? m_height : m_trueTypeSize;
    const int16_t shown =
        device.SetTextStyle(size, m_angle, m_bold, m_italic, m_underline,
                            static_cast<uint8_t>(m_fourth), static_cast<int16_t>(m_font),
                            m_alignment, m_colour);
    if (shown == 1) {
        m_content->Draw(m_x, m_y);
        GraphicContainer* container = TheDrawingView().GetGraphicContainer();
        // The arrow runs from the insertion point to the attached location. It needs the active
        // drawing's container, and is left out along with the text when the device does not answer
        // 1.
        if (m_location && container) {
            double lx = 0.0;
            double ly = 0.0;
            m_location->GetXY(lx, ly);
            container->DrawLeaderArrow(m_x, m_y, lx, ly);
        }
    }
    // The station dot goes with the number whether or not the text was.
    if (theWorkspace().GetRegionMode() == kRegion23 &&
        m_content->GetType() == kAttributeNumText) {
        // One paper millimetre in world units, 1.0 at 1:1000, laid off square to the text. At
        // angle 0 the dot stands straight above the insertion point.
        const double d = PlanScale() * 1.0 / 1000.0;
        MarkerStyle dot;
        dot.SetStyle(kStationDotType, kDefaultFeatureColor, kDefaultFeatureWidth);
        // The dot uses the text's raster mode, so erasing the text erases its dot too.
        dot.DrawPointInMode(m_x - d * std::sin(m_angle), m_y + d * std::cos(m_angle), raster);
    }
}

int16_t GraphicText::HitTest(const double& x, const double& y) {
    // A text of one box that is known is missed outside the box's bounding
    // rectangle, before its content is read: the scan of every text of a
    // drawing after a miss stays quick.
    if (m_extentValid && !m_twoBoxes && OutsideBounds(m_box, x, y)) return kNoHit;
    if (!m_visible || !m_content) return kNoHit;
    const uint8_t type = m_content->GetType();
    if (TheDrawingView().GetModeLetter() == kBearingSpacingMode && type != kAttributeAngle)
        return kNoHit;

    std::string text;
    std::string second;
    int32_t alignment = m_alignment;
    int32_t secondAlignment = m_alignment;
    // Stone numbers and coordinates show two strings at one insertion point, each with its own
    // alignment, so a hit on either counts.
    if (type == kAttributeStoneNum) {
        m_content->GetNumbers(text, second);
        secondAlignment = kAlignTopCentre;
    } else if (type == kAttributeCoordinates) {
        double easting = 0.0;
        double northing = 0.0;
        m_content->GetCoordinates(easting, northing);
        text = Format("T %.3lf", northing);
        second = Format("T %.3lf", easting);
        alignment = kAlignBottomLeft;
        secondAlignment = kAlignTopLeft;
    } else {
        GetText(text);
    }
    if (text.empty()) return kNoHit;

    if (!m_extentValid) {
        SelectTextStyle(alignment);
        UpdateExtent();
    }
    if (IsInside(m_box, x, y)) return kHit;

    if (type == kAttributeStoneNum || type == kAttributeCoordinates) {
        // The box member holds the first part only, so the second is measured into a local each
        // time the first is missed. The device is left with the second part's style.
        SelectTextStyle(secondAlignment);
        TextBoxCorners scratch{};
        theOutputDevice().ComputeTextBox(m_x, m_y, second, GetWrapWidth(), scratch);
        if (IsInside(scratch, x, y)) return kHit;
    }
    return kNoHit;
}

int16_t GraphicText::IsShown() const {
    // Draw tests visibility and content but not these switches, so a caller that honours them has
    // to ask here first.
    if (!m_visible || !m_content) return 0;
    const Workspace& ws = theWorkspace();
    switch (m_content->GetType()) {
    case kAttributeText:
    case kAttributeNumText: return ws.GetTextSwitch(kShowPlainTexts) == 1;
    case kAttributeLotText: return ws.GetTextSwitch(kShowLotNumbers) == 1;
    case kAttributeArea: return ws.GetTextSwitch(kShowAreas) == 1;
    case kAttributeAngle: return ws.GetTextSwitch(kShowBearings) == 1;
    case kAttributeLength: return ws.GetTextSwitch(kShowDistances) == 1;
    case kAttributeStoneNum: return ws.GetTextSwitch(kShowStoneNumbers) == 1;
    case kAttributeCoordinates: return ws.GetTextSwitch(kShowCoordinates) == 1;
    default: return 1;
    }
}

// ---- Editing ------------------------------------------------------------------

int16_t GraphicText::CopyTo(GraphicText& other) const {
    std::unique_ptr<Attribute> clone;
    if (m_content) m_content->Clone(clone);
    // TakeContent links the clone to the other text, so the two share no content.
    other.TakeContent(std::move(clone));
    other.m_x = m_x;
    other.m_y = m_y;
    other.m_angle = m_angle;
    other.m_colour = m_colour;
    other.m_bold = m_bold;
    other.m_italic = m_italic;
    other.m_underline = m_underline;
    other.m_fourth = m_fourth;
    other.m_alignment = m_alignment;
    other.m_font = m_font;
    // Size and height are copied as they stand, not through SetHeight. A text still at the initial
    // 2.0 for both is copied as such, where SetHeight would make the size 2.88.
    other.m_trueTypeSize = m_trueTypeSize;
    other.m_height = m_height;
    other.m_upsideDown = m_upsideDown;
    other.m_horizontal = m_horizontal;
    other.m_vertical = m_vertical;
    other.m_role = m_role;
    // The fields above were written directly, after TakeContent's stamp, so the copy is stamped
    // again.
    other.NoteChanged();
    return 1;
}

int16_t GraphicText::AddToActiveContainer() {
    GraphicContainer* container = nullptr;
    return Spatial::GetCurrentContainer(container) ? container->AddText(this) : 0;
}

int16_t GraphicText::Delete() {
    // The text is still used below after the container has taken it, so RememberDeleted must keep
    // it alive.
    if (GraphicContainer* container = TheDrawingView().GetGraphicContainer())
        container->RememberDeleted(this, kDeletedText);
    if (m_content) m_content->Unlink();
    Draw(kRasterErase);
    theOutputDevice().ShowStatus("Text Deleted!");
    return 1;
}

int16_t GraphicText::DragMove() {
    OutputDevice& device = theOutputDevice();
    device.ShowStatus("Text Found");
    if (!m_content) return 0;
    // The block path moves the text without erasing or redrawing it here, unlike the path below.
    if (m_content->GetDrawnId() > 1) return DragTextBlock();
    const double oldX = m_x;
    const double oldY = m_y;
    // Erased while the position is still the old one; once the drag has moved the text, its old
    // image could no longer be matched.
    Draw(kRasterErase);
    if (TheDrawingView().DragTextObject(*this) == 1) {
        Draw(kRasterDraw);
        return 1;
    }
    // The drag works on the text itself, so a cancelled one must put the old point back before the
    // text is drawn again.
    SetPosition(oldX, oldY);
    Draw(kRasterDraw);
    return 0;
}

int16_t GraphicText::DragTextBlock() {
    std::string text;
    if (!GetText(text)) return 0;
    SelectTextStyle();
    // The box drag works on copies, so a cancelled one needs no restoring.
    double x = m_x;
    double y = m_y;
    if (TheDrawingView().DragTextBox(x, y, text, GetWrapWidth()) != 1) return 0;
    PlaceDropped(x, y);
    return 1;
}

int16_t GraphicText::DragOutline(double& x, double& y) {
    // Filled first, so the caller has the present position even when there is no content or string
    // to drag.
    GetPosition(x, y);
    if (!m_content) return 0;
    if (m_content->GetDrawnId() > 1) {
        std::string text;
        if (!GetText(text)) return 0;
        SelectTextStyle();
        return TheDrawingView().DragTextBox(x, y, text, GetWrapWidth());
    }
    // DragTextObject moves this text. The dropped point is read out and the old one restored
    // whatever the answer.
    const double oldX = m_x;
    const double oldY = m_y;
    const int16_t answer = TheDrawingView().DragTextObject(*this);
    GetPosition(x, y);
    SetPosition(oldX, oldY);
    return answer;
}

void GraphicText::PlaceDropped(double x, double y) {
    // A dropped block ends bottom-centred with two exceptions: top-left stays when there is a wrap
    // width, and bottom-left stays for coordinates. Other texts keep their alignment.
    if (m_content && m_content->GetDrawnId() > 1) {
        if (m_alignment == kAlignTopLeft)
            m_alignment = GetWrapWidth() != 0 ? kAlignTopLeft : kAlignBottomCentre;
        else if (m_alignment == kAlignBottomLeft)
            m_alignment = m_content->GetType() == kAttributeCoordinates ? kAlignBottomLeft
                                                                        : kAlignBottomCentre;
        else
            m_alignment = kAlignBottomCentre;
    }
    SetPosition(x, y);
}

// ---- Initialisers ---------------------------------------------------------------

void GraphicText::Init(std::unique_ptr<Attribute> content, double x, double y, float height) {
    // Alignment, justification, colour and role are not touched here, so a caller that wants other
    // than the present ones sets them itself.
    SetHeight(height);
    SetPosition(x, y);
    m_font = static_cast<uint16_t>(TheDrawingView().GetCurrentFont());
    TakeContent(std::move(content));
}

void GraphicText::InitTitleText(const std::string& text, double x, double y, float height,
                                int16_t wrapWidth) {
    auto content = std::make_unique<Text>();
    // The content is made empty so that the wrap width is in place before the string is assigned.
    content->SetWrapWidth(wrapWidth);
    content->AssignText(text);
    Init(std::move(content), x, y, height);
}

void GraphicText::InitText(const std::string& text, double x, double y, float height) {
    Init(std::make_unique<Text>(text), x, y, height);
}

void GraphicText::InitNumberText(const std::string& text, double x, double y, float height) {
    Init(std::make_unique<NumText>(text), x, y, height);
}
