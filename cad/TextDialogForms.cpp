/*
 * Turns text attributes into box texts and list selections, and turns the user's entries back into
 * checked values. A form is filled, opened or loaded, changed through its handlers and finally
 * asked for Ok, whose false keeps the dialog up. The attribute form opens the label and font forms
 * as children through the service passed to it, and copies their values back only after an answer
 * of 1. List positions often double as the stored codes, so the order of the list entries matters.
 * Only the attribute form writes to a drawing object, and it does so in the last step of its Ok.
 */
#include "cad/TextDialogForms.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <strings.h>

#include "cad/TextFonts.h"
#include "model/Angle.h"
#include "model/Area.h"
#include "model/Attribute.h"
#include "model/BearingParser.h"
#include "model/Length.h"
#include "model/TokenReader.h"
#include "model/TypedBoxes.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// Stands in while no service is installed: its Run methods return 0, so callers see a Cancel and
// need no null test.
TextDialogService g_textCancelling;
TextDialogService* g_textDialogs = nullptr;

constexpr const char* kErrorCaption = "Error";
constexpr uint8_t kColourBlackAlt = 23;
constexpr int kMostLotNumber = 99999999;
constexpr double kHalfTurn = 180.0;

bool BlackScreen() { return theWorkspace().GetScreenColour() == kScreenBlack; }

// Each digit sits at its own position, so a selection can be stored directly as the number of
// decimals.
std::vector<std::string> Digits0To6() { return {"0", "1", "2", "3", "4", "5", "6"}; }

// A list of one of these entries has it selected.
int SoleEntrySelection(const std::vector<std::string>& list) {
    if (list.size() == 1 && (list[0] == "NONE" || list[0] == "None" || list[0] == "Decimal"))
        return 0;
    return -1;
}

int ValidPosition(int position, size_t count) {
    // The sign is tested before the cast, since -1 as size_t would become a huge number. With 7
    // entries, 6 stays 6 and 7 becomes -1.
    return position >= 0 && static_cast<size_t>(position) < count ? position : -1;
}

// The first token (blank and comma separate) as a signed decimal number.
bool ReadFirstNumber(const std::string& text, double& value) {
    // Whatever follows the first token is ignored, so "12.5 m" reads as 12.5.
    TokenReader reader(text);
    return reader.ReadDouble(value) == 1;
}


std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    // A text of blanks alone has to leave here: substr with npos as its start would throw.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "<-->": the bearing turned by 180 degrees; a box that holds no bearing
// stays as it is, for OK to refuse.
void SwapBearingText(std::string& text) {
    double value = 0.0;
    if (!ReadTypedBearing(text, value)) return;
    // Only whole degrees are added or taken away, so the minutes and seconds packed behind the
    // point survive: 45.3000 becomes 225.3000, and 200.1530 becomes 20.1530. Exactly 180 becomes
    // 0, which keeps the result below 360.
    value = value < kHalfTurn ? value + kHalfTurn : value - kHalfTurn;
    text = Format("%.4lf", value);
}

double ConvertLength(double value, uint8_t from, uint8_t to) {
    Length length;
    length.SetLengthAndUnit(value, from);
    double out = 0.0;
    length.GetValueIn(to, out);
    return out;
}

double ConvertArea(double value, uint8_t from, uint8_t to) {
    Area area;
    area.SetValue(value, from);
    // The conversion goes by way of square metres: the value is read out in them, set again in
    // them, and only then read in the wanted unit.
    double metres = 0.0;
    area.GetValueIn(kSquareMetre, metres);
    area.SetValue(metres, kSquareMetre);
    double out = 0.0;
    area.GetValueIn(to, out);
    return out;
}

// Seconds of arc, in the order of the rounding list's entries: position 2 is "30 second", position
// 3 is "1  minute" and so 60. Reordering either one breaks the match.
constexpr std::array<uint8_t, 4> kRoundings{1, 10, 30, 60};

// "Font" from a dialog's Font button on its height, font index and colour,
// which take the chosen ones on OK.
int16_t RunFontDialog(TextDialogService& dialogs, float& height, int16_t& font,
                      uint8_t& colour) {
    // The dialog works on its own form, so Cancel returns with the caller's height, font and
    // colour untouched. The font travels as a face name and is turned back into an index after OK.
    FontForm form;
    form.m_height = height;
    form.m_face = FontFaceName(font);
    form.m_colour = colour;
    form.Open(BlackScreen());
    if (dialogs.RunFont(form) != 1) return 0;
    height = static_cast<float>(form.m_height);
    font = FontIndexOfFace(form.m_face);
    colour = form.m_colour;
    return 1;
}

// A kind without a case here, such as 4, gives an empty name rather than a null pointer.
const char* KindName(uint8_t kind) {
    switch (kind) {
    case kTextKindText:
    case kTextKindNumText: return "Text";
    case kTextKindLot: return "Lot";
    case kTextKindArea: return "Area";
    case kTextKindBearing: return "Bearing";
    case kTextKindDistance: return "Distance";
    case kTextKindMarker: return "Marker Type";
    case kTextKindStone: return "Stone Number";
    case kTextKindCoordinates: return "Coordinates";
    default: return "";
    }
}

}  // namespace

TextDialogService& TheTextDialogs() { return g_textDialogs ? *g_textDialogs : g_textCancelling; }
void SetTextDialogs(TextDialogService* dialogs) { g_textDialogs = dialogs; }
bool HasTextDialogs() { return g_textDialogs != nullptr; }

// ---- "Font"

void FontForm::Open(bool blackScreen) {
    m_sizeText = Format("%.1lf", m_height);
    m_faces.clear();
    for (int16_t i = 0; i < kFontFaceCount; ++i) m_faces.push_back(FontFaceName(i));
    // The list control sorts without regard to case.
    std::stable_sort(m_faces.begin(), m_faces.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    // The first entry is the fallback when no face matches.
    m_faceSel = 0;
    for (size_t i = 0; i < m_faces.size(); ++i) {
        // Compares only as many characters as m_face has, so a shortened name finds its full
        // entry. As the list is sorted, "Arial" meets an exact "Arial" before a longer name such
        // as "Arial Narrow". An empty m_face matches the first entry.
        if (strncasecmp(m_faces[i].c_str(), m_face.c_str(), m_face.size()) == 0) {
            m_faceSel = static_cast<int>(i);
            break;
        }
    }
    m_colours.assign(kFontColourNames.begin(), kFontColourNames.end());
    // The replacement goes into m_colour itself, so an OK without a new choice returns 0, not 23.
    if (blackScreen && m_colour == kColourBlackAlt) m_colour = 0;
    // A colour code beyond the list shows no selection, and Ok then keeps that code.
    m_colourSel = ValidPosition(m_colour, m_colours.size());
}

bool FontForm::Ok() {
    if (ValidPosition(m_faceSel, m_faces.size()) < 0 || m_sizeText.empty()) return false;
    double height = 0.0;
    // The last check that can refuse: face, height and colour are assigned only after it, so a
    // refused OK leaves all three as they were.
    if (!ReadPositiveBox(m_sizeText, height, kSizeKind)) return false;
    m_face = m_faces[static_cast<size_t>(m_faceSel)];
    m_height = height;
    if (ValidPosition(m_colourSel, m_colours.size()) >= 0)
        m_colour = static_cast<uint8_t>(m_colourSel);
    return true;
}

// ---- "Text Label"

void TextLabelForm::Open() {
    const std::vector<std::string> none{"NONE"};
    m_spacingReadOnly = m_kind != kTextKindBearing;
    m_spacingText = m_kind == kTextKindBearing ? Format("%d", m_spacing) : std::string();
    m_decimalsList.clear();
    m_roundingList.clear();
    m_unitList.clear();
    m_printUnitList.clear();
    // -1 marks a selection not yet decided. The kinds below set what they can, and the loop at the
    // end fills in the lists with one fixed entry.
    m_decimalsSel = m_roundingSel = m_unitSel = m_printUnitSel = -1;
    switch (m_kind) {
    case kTextKindText:
    case kTextKindMarker:
    case kTextKindNumText:
    case kTextKindStone:
        m_decimalsList = m_roundingList = m_unitList = none;
        break;
    case kTextKindLot: m_decimalsList = m_roundingList = none; break;
    case kTextKindArea:
        m_decimalsList = Digits0To6();
        // Stored decimals above 6 show no selection. The value itself stays in m_decimals until
        // the user picks an entry.
        m_decimalsSel = ValidPosition(m_decimals, m_decimalsList.size());
        m_roundingList = none;
        m_unitList = {"Square metres", "Square Feet", "Square Link", "Acres", "Hectares"};
        m_unitSel = ValidPosition(m_unit, m_unitList.size());
        m_printUnitList = {"None"};
        break;
    case kTextKindBearing:
        m_decimalsList = none;
        m_roundingList = {"1  second", "10 second", "30 second", "1  minute"};
        // A rounding that isn't in the table leaves the list unselected and m_rounding unchanged.
        for (size_t i = 0; i < kRoundings.size(); ++i)
            if (m_rounding == kRoundings[i]) m_roundingSel = static_cast<int>(i);
        m_unitList = {"Decimal"};
        break;
    case kTextKindDistance:
        m_decimalsList = Digits0To6();
        m_decimalsSel = ValidPosition(m_decimals, m_decimalsList.size());
        m_roundingList = none;
        m_unitList = {"Metre", "Feet", "Link", "Chain"};
        m_unitSel = ValidPosition(m_unit, m_unitList.size());
        m_printUnitList = {"None"};
        break;
    case kTextKindCoordinates:
        m_decimalsList = Digits0To6();
        m_decimalsSel = ValidPosition(m_decimals, m_decimalsList.size());
        m_roundingList = m_unitList = none;
        break;
    // Kind 4 has no TextKind name. It gets the fixed rounding entry, and its other lists stay
    // empty.
    case 4: m_roundingList = none; break;
    default: break;
    }
    // Pairs of pointers let the loop change the members themselves. Only undecided selections are
    // touched; an empty list or one with several entries keeps -1.
    for (auto [list, sel] : {std::pair{&m_decimalsList, &m_decimalsSel},
                             std::pair{&m_roundingList, &m_roundingSel},
                             std::pair{&m_unitList, &m_unitSel},
                             std::pair{&m_printUnitList, &m_printUnitSel}})
        if (*sel < 0) *sel = SoleEntrySelection(*list);
}

void TextLabelForm::OnDecimals(int position) {
    m_decimalsSel = position;
    if (position >= 0) m_decimals = static_cast<uint8_t>(position);
}

void TextLabelForm::OnRounding(int position) {
    m_roundingSel = position;
    // Unlike the other handlers, which keep the old value when nothing is selected, this one falls
    // back to 1 second.
    m_rounding = ValidPosition(position, kRoundings.size()) >= 0
                     ? kRoundings[static_cast<size_t>(position)]
                     : kRoundings[0];
}

void TextLabelForm::OnUnit(int position) {
    m_unitSel = position;
    // A bearing's unit list holds just "Decimal", whose position 0 is no unit code, so m_unit must
    // not take it.
    if (m_kind == kTextKindBearing || position < 0) return;
    const auto unit = static_cast<uint8_t>(position);
    // Has to run before m_unit changes, because the conversion needs the old unit. Only an area is
    // converted here; a distance is converted by TextAttrForm::OnLabel after OK.
    if (m_kind == kTextKindArea && unit != m_unit) m_area = ConvertArea(m_area, m_unit, unit);
    m_unit = unit;
}

void TextLabelForm::OnPrintUnit(int position) {
    m_printUnitSel = position;
    if (position >= 0) m_printUnit = static_cast<uint8_t>(position);
}

bool TextLabelForm::Ok() {
    // Only a bearing has spacing: the box is empty and read-only for the
    // other kinds, whose spacing stays.
    if (m_kind != kTextKindBearing) return true;
    if (m_spacingText.empty()) return false;
    int spacing = 0;
    if (!ReadSignedWholeNumberBox(m_spacingText, INT16_MAX, spacing)) return false;
    // A negative entry is taken as 0 rather than refused: "-3" stores 0. The limit given to the
    // reader above matches the 16-bit field.
    m_spacing = static_cast<int16_t>(std::max(0, spacing));
    return true;
}

// ---- "Text Attribute"

void TextAttrForm::Load(GraphicText& text, const TextAttributeFields& fields) {
    m_fields = fields;
    // Only the address is kept, so the text must outlive the form's use of it.
    m_text = &text;
    const Attribute* a = text.GetAttribute();
    // A text without an attribute loads as kind 0 with empty content, and the display options keep
    // their present values.
    m_kind = a ? a->GetType() : 0;
    m_content.clear();
    if (a) {
        switch (m_kind) {
        case kTextKindLot: {
            int32_t number = 0;
            a->GetLotNumber(number);
            m_content = Format("%ld", static_cast<long>(number));
            break;
        }
        case kTextKindArea:
        case kTextKindBearing: {
            double value = 0.0;
            a->GetValueInto(value);
            m_content = Format("%.4lf", value);
            break;
        }
        case kTextKindDistance: {
            double value = 0.0;
            // Read in the attribute's own unit, the one m_unit takes below, so number and unit
            // belong together.
            a->GetValueIn(a->GetUnit(), value);
            m_content = Format("%.4lf", value);
            break;
        }
        case kTextKindStone: {
            std::string upper, lower;
            a->GetNumbers(upper, lower);
            // StoreContent splits this form again at the first slash.
            m_content = upper + "/" + lower;
            break;
        }
        case kTextKindCoordinates: {
            double e = 0.0, n = 0.0;
            a->GetCoordinates(e, n);
            m_content = Format("%.3lf,%.3lf", e, n);
            break;
        }
        default: a->GetText(m_content); break;
        }
        m_format = a->GetFormat();
        m_rounding = a->GetRounding();
        m_decimals = a->GetDecimals();
        // m_textStyle carries the wrap width; StoreContent hands it back through SetWrapWidth.
        m_textStyle = a->GetWrapWidth();
        m_unit = a->GetUnit();
        m_printUnit = a->GetShowUnit();
        m_spacing = a->GetSpacing();
        m_annotation = a->GetAnnotation();
    }
    m_swapEnabled = m_kind == kTextKindBearing;
    m_typeText = KindName(m_kind);
    m_rotationText = Format("%.4lf", m_fields.bearing);
    m_xText = Format("%.2lf", m_fields.x);
    m_yText = Format("%.2lf", m_fields.y);
    m_sizeText = Format("%.1lf", static_cast<double>(m_fields.height));
}

void TextAttrForm::OnSwap() {
    if (m_kind == kTextKindBearing) SwapBearingText(m_content);
}

int16_t TextAttrForm::OnLabel(TextDialogService& dialogs) {
    TextLabelForm label;
    label.m_kind = m_kind;
    label.m_rounding = m_rounding;
    label.m_decimals = m_decimals;
    label.m_unit = m_unit;
    label.m_printUnit = m_printUnit;
    label.m_spacing = m_spacing;
    double number = 0.0;
    // The label form needs a number only for these two kinds. Here the first token counts, so
    // words behind it do no harm.
    if (m_kind == kTextKindArea || m_kind == kTextKindDistance)
        if (!ReadFirstNumber(m_content, number)) number = 0.0;
    if (m_kind == kTextKindArea) label.m_area = number;
    label.Open();
    if (dialogs.RunTextLabel(label) != 1) return 0;
    // Kept before the label's unit overwrites it, as the distance below is converted from the old
    // unit.
    const uint8_t oldUnit = m_unit;
    m_rounding = label.m_rounding;
    m_decimals = label.m_decimals;
    m_unit = label.m_unit;
    m_printUnit = label.m_printUnit;
    m_spacing = label.m_spacing;
    // The label form has already converted the area with each unit change, so it is only formatted
    // here. A distance is still in the old unit: 250 links changed to chains become 2.5000.
    if (m_kind == kTextKindArea)
        m_content = Format("%.4lf", label.m_area);
    else if (m_kind == kTextKindDistance && m_unit != oldUnit)
        m_content = Format("%.4lf", ConvertLength(number, oldUnit, m_unit));
    return 1;
}

int16_t TextAttrForm::OnFont(TextDialogService& dialogs) {
    // The dialog takes a signed index by reference while the field is unsigned, so a local copy
    // goes in and is cast back after OK.
    auto font = static_cast<int16_t>(m_fields.font);
    if (RunFontDialog(dialogs, m_fields.height, font, m_fields.colour) != 1) return 0;
    m_fields.font = static_cast<uint16_t>(font);
    // Ok reads the height from the Size box, so without this refresh the old text would overwrite
    // the height just chosen.
    m_sizeText = Format("%.1lf", static_cast<double>(m_fields.height));
    return 1;
}

bool TextAttrForm::StoreContent() {
    // Refuses without a message when there is no attribute to write to or the content box is
    // empty.
    if (!m_text || !m_text->GetAttribute() || m_content.empty()) return false;
    Attribute* a = m_text->EditAttribute();
    // Returns false so that a case can show its message and refuse in one statement. In the cases
    // below the setters come after the last check, so a wrong format leaves the stored values
    // alone.
    auto wrong = [](const char* text) {
        Messages().MessageBox(text, kErrorCaption, MsgButtons::Ok, MsgIcon::Error);
        return false;
    };
    double number = 0.0;
    switch (m_kind) {
    case kTextKindLot: {
        int lot = 0;
        if (!ReadWholeNumberBox(m_content, kMostLotNumber, lot)) return false;
        a->SetLotNumber(lot);
        break;
    }
    case kTextKindArea:
        if (!ReadFirstNumber(m_content, number)) return wrong("Wrong Format !! Use 999.9999");
        a->SetValue(number, m_unit);
        a->SetDecimals(m_decimals);
        break;
    case kTextKindBearing: {
        // The angle before any words, its minutes and seconds below 60; a
        // minus turns it the other way.
        bool negative = false;
        const std::string_view angle = UnsignedPart(m_content, negative);
        if (BearingParser(angle).Parse(number, BearingParser::kPackedDms) != 1)
            return wrong("Wrong Format !! Use 999.9999");
        // The parser saw the angle without its sign: "-45.3000" is parsed as 45.3000 and negated
        // here.
        if (negative) number = -number;
        a->SetValueAndUnit(number, kAnglePacked);
        a->SetRounding(m_rounding);
        a->SetFormat(m_format);
        a->SetAnnotation(m_annotation);
        a->SetSpacing(m_spacing);
        break;
    }
    case kTextKindDistance:
        if (!ReadFirstNumber(m_content, number)) return wrong("Wrong Format !! Use 999.9999");
        a->SetLengthAndUnit(number, m_unit);
        a->SetDecimals(m_decimals);
        m_format = m_format == 0 ? 2 : 3;
        a->SetFormat(m_format);
        a->SetAnnotation(m_annotation);
        a->SetShowUnit(m_unit != kMetre ? 1 : 0);
        break;
    case kTextKindStone: {
        // The whole content is split: no length limit to overrun.
        const size_t slash = m_content.find('/');
        // Something must follow the slash, so "12/" is refused. Nothing is asked of the part
        // before it: "/7" stores an empty upper number.
        if (slash == std::string::npos || slash + 1 >= m_content.size())
            return wrong("Wrong Format !! Use 999/999");
        // Blanks around either part are dropped, so "12 / 7" stores "12" and "7".
        a->SetNumbers(Trim(m_content.substr(0, slash)), Trim(m_content.substr(slash + 1)));
        break;
    }
    case kTextKindCoordinates: {
        const size_t comma = m_content.find(',');
        if (comma == std::string::npos || comma + 1 >= m_content.size())
            return wrong("Wrong Format !! Use 999,999");
        double easting = 0.0, northing = 0.0;
        // Easting comes first, as Load writes it: "100.500,200.250" gives easting 100.5 and
        // northing 200.25. Both halves must read before either is stored.
        if (!ReadTypedNumber(m_content.substr(0, comma), easting) ||
            !ReadTypedNumber(m_content.substr(comma + 1), northing))
            return wrong("Wrong Format !! Use 999,999");
        a->SetCoordinates(easting, northing);
        a->SetFormat(m_format);
        a->SetDecimals(m_decimals);
        break;
    }
    default: a->AssignText(m_content); break;
    }
    // Reached for any kind once its content has been accepted.
    a->SetWrapWidth(m_textStyle);
    return true;
}

bool TextAttrForm::Ok() {
    // The boxes are checked before the content goes into the attribute.
    TextAttributeFields fields = m_fields;
    double height = fields.height;
    // One refusal at a time: the first box found wrong.
    auto refuse = [this](Box box) {
        m_refused = box;
        return false;
    };
    // An empty box isn't an error here or in the next three checks: it keeps the value already in
    // the fields.
    if (!m_xText.empty() && !ReadNumberBox(m_xText, fields.x, kCoordinateKind)) return refuse(kXBox);
    if (!m_yText.empty() && !ReadNumberBox(m_yText, fields.y, kCoordinateKind)) return refuse(kYBox);
    if (!m_rotationText.empty() && !ReadBearingBox(m_rotationText, fields.bearing)) return refuse(kRotationBox);
    if (!m_sizeText.empty() && !ReadPositiveBox(m_sizeText, height, kSizeKind)) return refuse(kSizeBox);
    // Set in advance, because StoreContent reports only true or false and any refusal from it
    // concerns the content box.
    m_refused = kContentBox;
    // Comes after the box checks because it writes to the attribute, which a later refusal could
    // not undo.
    if (!StoreContent()) return false;
    fields.height = static_cast<float>(height);
    m_fields = fields;
    return true;
}

// ---- "Bearing & Distance"

void BrgDistAttrForm::Open() {
    m_annotationList = {"NONE",
                        "Br     Dist Ki",
                        "Br Ki  Dist Ki",
                        "Br Ki  Dist",
                        "Br     Dist Ki JUM",
                        "Br Ki  Dist Ki JUM",
                        "Br     Dist SA Ki",
                        "Br     Dist SA",
                        "Br     Dist Ki SA",
                        "Br     Dist Dpi"};
    m_formatList = {"Br   / ",   "     /  Br",   "Dist / ",      "     /  Dist",
                    "Br   /  Dist", "Dist /  Br", "Br_Dist /",  "Dist_Br /",
                    "  /  Br_Dist", "  /  Dist_Br"};
    m_spacingList = {"Auto Adjust", "1", "2", "3", "4", "5", "6"};
    m_decimalsList = Digits0To6();
    m_roundingList = {"1  second", "10 second", "30 second", "1  minute"};
    m_unitList = {"METER", "FEET", "LINK", "CHAIN"};
    // Position 0 is "Auto Adjust", so a spacing above the largest entry opens as automatic.
    if (m_spacing > 6) m_spacing = 0;
    m_annotationSel = ValidPosition(m_annotation, m_annotationList.size());
    m_formatSel = ValidPosition(m_format, m_formatList.size());
    m_spacingSel = ValidPosition(m_spacing, m_spacingList.size());
    m_decimalsSel = ValidPosition(m_decimals, m_decimalsList.size());
    // A rounding other than 1, 10 or 30 is shown as "1  minute".
    m_roundingSel = m_rounding == 1 ? 0 : m_rounding == 10 ? 1 : m_rounding == 30 ? 2 : 3;
    m_unitSel = ValidPosition(m_unit, m_unitList.size());
    // Without given values the two boxes keep their texts. On a new form those are empty, and Ok
    // refuses until both are filled.
    if (m_valuesGiven == 1) {
        m_bearingText = Format("%8.4lf", m_bearing);
        m_distanceText = Format("%8.3lf", m_distance);
    }
}

void BrgDistAttrForm::OnSwap() { SwapBearingText(m_bearingText); }

void BrgDistAttrForm::OnUnit(int position) {
    m_unitSel = position;
    if (position < 0) return;
    const auto unit = static_cast<uint8_t>(position);
    double distance = 0.0;
    // A box that holds no number is left for OK to refuse.
    if (unit != m_unit && ReadTypedNumber(m_distanceText, distance))
        m_distanceText = Format("%.4lf", ConvertLength(distance, m_unit, unit));
    // Changed last, since the conversion above reads the old unit. It changes even when the box
    // holds no number.
    m_unit = unit;
}

int16_t BrgDistAttrForm::OnFont(TextDialogService& dialogs) {
    return RunFontDialog(dialogs, m_height, m_font, m_colour);
}

bool BrgDistAttrForm::Ok() {
    // The list choices are taken before the boxes are checked, so they stay in the form after a
    // refusal. The unit isn't among them because OnUnit has already stored it.
    if (m_formatSel >= 0) m_format = static_cast<uint8_t>(m_formatSel);
    if (m_annotationSel >= 0) m_annotation = static_cast<uint8_t>(m_annotationSel);
    if (m_decimalsSel >= 0) m_decimals = static_cast<uint8_t>(m_decimalsSel);
    switch (m_roundingSel) {
    case 0: m_rounding = 1; break;
    case 1: m_rounding = 10; break;
    case 3: m_rounding = 60; break;
    default: m_rounding = 30; break;
    }
    // No selection, -1, becomes 0, which is "Auto Adjust".
    m_spacing = static_cast<int16_t>(std::max(0, m_spacingSel));
    if (m_bearingText.empty() || m_distanceText.empty()) return false;
    double bearing = 0.0, distance = 0.0;
    // The flag is set ahead of each check, so whichever one returns early leaves it naming the
    // refused box: false for the bearing, true for the distance.
    m_distanceRefused = false;
    if (!ReadBearingBox(m_bearingText, bearing)) return false;
    m_distanceRefused = true;
    if (!ReadLengthBox(m_distanceText, distance)) return false;
    m_distanceRefused = false;
    // Both values are assigned together, so a good bearing beside a bad distance changes neither.
    m_bearing = bearing;
    m_distance = distance;
    return true;
}
