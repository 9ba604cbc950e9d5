// Bearing and distance labels made and changed through the drawing
// window's "Bearing & Distance" dialog.

#include <memory>
#include <string>
#include <vector>

#include "compute/AngleMath.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/ActiveView.h"
#include "model/Angle.h"
#include "model/Length.h"
#include "model/Location.h"
#include "model/ReducedLine.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/LineLabels.h"
#include "plan/PenPalette.h"
#include "platform/Format.h"

namespace {

// Builds and edits the bearing and distance texts of a line, with the drawing view carrying
// settings, size, font and colour into the dialog and back. For a new label the values come from
// two points or an observed line, pass through the dialog and become one or two texts. The
// attributes of a pair point to each other as partners, and each points to its text, so an edit
// started on either half reaches both. An edit loads the stored values into the view, writes the
// accepted ones back, and places the texts anew only if the kind changed. A dialog result other
// than 1 makes or changes no text.
constexpr double kReplaceShiftMm = 2.0;

void ShowLabelStatus(double bearing, double distance) {
    theOutputDevice().SetStatusText(
        Format("Bearing = %8.4lf Distance = %.3lf", bearing, distance));
}

// Texts of a bearing between 90 and 180 turn round to read left to right.
double ReadableBearing(double bearing) {
    // Both limits are left out: 135 becomes 315, while 90, 180 and 200 stay as they are.
    return bearing > 90.0 && bearing < 180.0 ? bearing + 180.0 : bearing;
}

bool IsAngle(const Attribute* value) { return value && value->GetType() == kAttributeAngle; }
bool IsLength(const Attribute* value) { return value && value->GetType() == kAttributeLength; }

void SetBearingValue(Attribute& angle, double bearing, const LabelSettings& settings) {
    angle.SetValueAndUnit(bearing, kAnglePacked);
    angle.SetRounding(settings.rounding);
    angle.SetAnnotation(settings.annotation);
}

void SetDistanceValue(Attribute& length, double distance, const LabelSettings& settings) {
    length.SetLengthAndUnit(distance, settings.unit);
    // Unit 0 means the figure is shown without a unit.
    length.SetShowUnit(settings.unit != 0 ? 1 : 0);
    length.SetAnnotation(settings.annotation);
    length.SetDecimals(settings.decimals);
}

}  // namespace

int16_t GraphicText::BuildTwoPointLabel(double x1, double y1, double x2, double y2,
                                        GraphicContainer& container) {
    double bearing = 0.0;
    double distance = 0.0;
    BearingDistanceDms(x1, y1, x2, y2, bearing, distance);
    return BuildLabelsFromDialog(x1, y1, x2, y2, bearing, distance, container);
}

int16_t GraphicText::BuildBearingDistanceLabel(Location& from, Location& to, Linear& line,
                                               GraphicContainer& container) {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    from.GetXY(x1, y1);
    to.GetXY(x2, y2);
    double bearing = 0.0;
    double distance = 0.0;
    // Observed values take precedence over those computed from the coordinates. A negative line id
    // marks an observation held in the opposite direction, so its bearing is reversed while the
    // distance stands.
    if (const ReducedLine* job = line.GetObservedLine()) {
        job->GetValues(bearing, distance);
        if (line.GetObservedLineId() < 0) ReverseBearing(bearing);
    } else {
        // This bearing comes out in radians and must be converted, because the dialog and the
        // attributes work with packed degrees.
        BearingDistance(x1, y1, x2, y2, bearing, distance);
        RadiansToDms(bearing);
    }
    return BuildLabelsFromDialog(x1, y1, x2, y2, bearing, distance, container);
}

int16_t GraphicText::BuildLabelsFromDialog(double x1, double y1, double x2, double y2,
                                           double bearing, double distance,
                                           GraphicContainer& container) {
    ActiveDrawingView& view = TheDrawingView();
    LabelSettings settings = view.GetLabelSettings();
    // A new label starts with no unit and at the default size, whatever the last label used.
    settings.unit = 0;
    view.SetLabelSettings(settings);
    LabelStyle style = view.GetLabelStyle();
    style.currentSize = style.defaultSize;
    view.SetLabelStyle(style);
    if (view.EditBrgDistLabel(bearing, distance) != 1) return 0;
    ShowLabelStatus(bearing, distance);

    // The choices made in the dialog come back through the view, so the copy taken before it is
    // out of date.
    settings = view.GetLabelSettings();
    const uint8_t kind = settings.kind;
    // This object only holds the chosen height for the texts made below; it is not itself filed in
    // the container.
    SetHeight(view.GetLabelStyle().currentSize);
    const uint8_t colour = view.CurrentColourCode();
    const double textBearing = ReadableBearing(bearing);

    // Kinds 6 to 9 are built from the line's two ends by BuildLineLabels, so the midpoint placing
    // below does not apply to them.
    if (kind >= 6 && kind <= 9) {
        BuildLineLabels(x1, y1, x2, y2, container, bearing, distance, kind, settings.annotation,
                        settings.rounding, settings.decimals, settings.unit, 0, 0);
        return 1;
    }
    // This test must come before the rule lookup. A kind above 17 makes no text here but still
    // returns 1, so 1 does not prove that a label exists.
    if (kind > 17) return 1;
    const LineLabelKind& rule = LineLabelKindOf(kind);
    std::unique_ptr<Attribute> first;
    std::unique_ptr<Attribute> second;
    if (rule.bearing) {
        first = std::make_unique<Angle>();
        first->SetFormat(kind);
        SetBearingValue(*first, bearing, settings);
    }
    // A distance goes second after a bearing, but first when it stands alone.
    if (rule.distance) {
        auto length = std::make_unique<Length>();
        SetDistanceValue(*length, distance, settings);
        // A distance alone keeps its default format code.
        if (rule.bearing) length->SetFormat(kind);
        (first ? second : first) = std::move(length);
    }
    // Plain pointers are taken now because makeText moves the owning ones away, and the partner
    // links are set after that.
    Attribute* firstValue = first.get();
    Attribute* secondValue = second.get();
    const double midX = (x1 + x2) / 2.0;
    const double midY = (y1 + y2) / 2.0;
    // The text is turned by the readable bearing but anchored by the true one: for 120 it is
    // written at 300 and placed from 120. Spacing 0 asks for a fit between the line's ends;
    // another value is used as given. The text passes to AnchorAndFile, and the pointer handed
    // back serves for the links.
    auto makeText = [&](std::unique_ptr<Attribute> content, int16_t part) {
        Attribute* value = content.get();
        auto text = std::make_unique<GraphicText>();
        text->SetAttribute(std::move(content));
        text->SetBearing(textBearing);
        text->SetHeight(m_height);
        text->SetFont(static_cast<uint16_t>(view.GetCurrentFont()));
        text->SelectTextStyle();
        if (part == kLabelPartBearing) {
            if (settings.spacing == 0)
                value->FitSpacing(x1, y1, x2, y2);
            else
                value->SetSpacing(settings.spacing);
        }
        text->SetColour(colour);
        return AnchorAndFile(std::move(text), midX, midY, bearing, kind, part, container);
    };
    // A distance alone also goes through as the bearing part, so it gets that part's anchor and
    // spacing. Its partner is then null, which editing allows for.
    GraphicText* firstText = makeText(std::move(first), kLabelPartBearing);
    firstValue->SetPartner(secondValue);
    firstValue->SetLabel(firstText);
    if (secondValue) {
        GraphicText* secondText = makeText(std::move(second), kLabelPartDistance);
        secondValue->SetPartner(firstValue);
        secondValue->SetLabel(secondText);
    }
    return 1;
}

int16_t GraphicText::EditBearingDistanceLabel(GraphicContainer& container) {
    Attribute* own = m_content.get();
    if (!IsAngle(own) && !IsLength(own)) return 0;
    Attribute* partner = own->GetPartner();
    // Partners are typed: a bearing's is a distance and the other way round.
    Attribute* angle = IsAngle(own) ? own : partner;
    // Either half may be null from here on, when the label was made without a partner.
    Attribute* length = IsLength(own) ? own : partner;

    ActiveDrawingView& view = TheDrawingView();
    LabelSettings settings = view.GetLabelSettings();
    const uint8_t oldKind = own->GetFormat();
    settings.kind = oldKind;
    settings.annotation = own->GetAnnotation();
    view.SetCurrentFont(static_cast<int16_t>(m_font));
    view.SetCurrentColourCode(m_colour);
    LabelStyle style = view.GetLabelStyle();
    style.currentSize = m_height;
    view.SetLabelStyle(style);

    double bearing = 0.0;
    double distance = 0.0;
    if (angle) {
        settings.rounding = angle->GetRounding();
        settings.spacing = angle->GetSpacing();
        angle->GetValueIn(kAnglePacked, bearing);
    }
    if (length) {
        settings.unit = length->GetUnit();
        settings.decimals = length->GetDecimals();
        length->GetValueIn(settings.unit, distance);
    }
    // When the edit starts from the distance, the bearing's format decides the kind the dialog
    // opens with.
    if (own == length && angle) settings.kind = angle->GetFormat();
    view.SetLabelSettings(settings);
    if (view.EditBrgDistLabel(bearing, distance) != 1) return 0;
    settings = view.GetLabelSettings();
    const uint8_t kind = settings.kind;
    const LineLabelKind& rule = LineLabelKindOf(kind);
    // A kind that needs a missing half changes nothing.
    if ((rule.bearing && !angle) || (rule.distance && !length)) return 0;

    // The partner's box changes with its style and value: it leaves the
    // cells it is filed in now and is filed again by its new box.
    GraphicText* partnerText = partner ? partner->GetLabel() : nullptr;
    // A partner that leads back to this text must not be unfiled and filed a second time.
    if (partnerText == this) partnerText = nullptr;
    std::vector<int32_t> partnerCells;
    if (partnerText) {
        container.GetTextCells(*partnerText, partnerCells);
        GridCode::RemoveTextFromCells(container, partnerText, partnerCells);
    }
    const float size = view.GetLabelStyle().currentSize;
    const auto font = static_cast<uint16_t>(view.GetCurrentFont());
    const uint8_t colour = view.CurrentColourCode();
    for (GraphicText* text : {this, partnerText}) {
        if (!text) continue;
        text->SetHeight(size);
        text->SetFont(font);
        text->SetColour(colour);
    }
    ShowLabelStatus(bearing, distance);

    // Spacing 0 leaves the stored spacing as it was.
    if (settings.spacing > 0) own->SetSpacing(settings.spacing);
    GraphicText* bearingText = nullptr;
    GraphicText* distanceText = nullptr;
    if (rule.bearing) {
        bearingText = angle->GetLabel();
        if (bearingText) bearingText->Draw(kRasterErase);
        if (settings.spacing > 0) angle->SetSpacing(settings.spacing);
        SetBearingValue(*angle, bearing, settings);
    }
    if (rule.distance) {
        distanceText = length->GetLabel();
        if (distanceText) distanceText->Draw(kRasterErase);
        SetDistanceValue(*length, distance, settings);
    }
    // The values changed in place belong to this text and its partner's.
    NoteChanged();
    if (partnerText) partnerText->NoteChanged();
    bool partnerRefiled = false;
    if (kind != oldKind) {
        ReplaceLineLabels(bearingText, distanceText, container, bearing, kind);
        // ReplaceLineLabels files the texts it is given, except this one. A partner among them
        // must not be added again below; one whose half the new kind does not use is not among
        // them and still has to be.
        partnerRefiled = partnerText && (partnerText == bearingText || partnerText == distanceText);
    } else {
        for (GraphicText* text : {bearingText, distanceText})
            if (text) text->Draw(kRasterDraw);
    }
    if (partnerText && !partnerRefiled) container.AddText(partnerText);
    return 1;
}

void GraphicText::ReplaceLineLabels(GraphicText* bearingText, GraphicText* distanceText,
                                    GraphicContainer& container, const double& bearing,
                                    uint8_t kind) {
    // This text's position serves as the middle for both halves. It is copied first because
    // placing this text anew would otherwise shift the anchor of the half that follows.
    const double midX = m_x;
    const double midY = m_y;
    auto replace = [&](GraphicText* text, int16_t part) {
        if (!text || !text->m_content) return;
        double ax = 0.0;
        double ay = 0.0;
        ComputeLabelAnchor(midX, midY, ax, ay, bearing, kind, part, container.GetScale());
        if (text != this) {
            std::vector<int32_t> keys;
            container.GetTextCells(*text, keys);
            GridCode::RemoveTextFromCells(container, text, keys);
        }
        // The old kind is read before SetFormat overwrites it, since the shift depends on both:
        // direction 0 draws the text where it was placed, any other moves it by 2 mm on paper.
        const uint8_t oldKind = text->m_content->GetFormat();
        text->m_content->SetFormat(kind);
        text->NoteChanged();
        text->PlaceByKind(static_cast<int8_t>(kind), ax, ay);
        const int16_t direction = part == kLabelPartBearing ? ReplacedBearingShift(oldKind, kind)
                                                            : ReplacedDistanceShift(oldKind, kind);
        if (direction != 0)
            text->ShiftByPaperDistance(kReplaceShiftMm, direction);
        else
            text->Draw(kRasterDraw);
        if (text != this) container.AddText(text);
    };
    replace(bearingText, kLabelPartBearing);
    replace(distanceText, kLabelPartDistance);
}
