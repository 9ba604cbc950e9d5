/*
 * Keeps one distance with its unit and display settings, converts it through a factor table and
 * builds its text. FormatNumber picks the metre value or the value in its own unit, and GetText
 * adds the unit word and annotation suffix; Draw and GetTextLength both start from GetText, so the
 * measured text is the drawn one. The destructor, Unlink and loading clear the link to a partner
 * Angle on both sides through ReleasePartner. Copies carry the value and settings without partner
 * or label.
 */
#include "model/Length.h"

#include "model/Angle.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(Length, Attribute, 1)

namespace {

// Counts the unit codes 0 to 3 that index the table below; another unit needs its own row and
// column.
constexpr int kLengthUnits = 4;

// Row: from unit, column: to unit. The feet and metre entries are not exact
// inverses of each other; stored distances were converted with these.
constexpr double kLengthFactors[kLengthUnits][kLengthUnits] = {
    {1, 3.280839895, 4.9709738647177, 0.049709738647177},
    {0.30479973469697, 1, 1.515151515151, 0.015151515151515},
    {0.2011678249, 0.66, 1, 0.01},
    {20.11678249, 66, 100, 1},
};

// A code outside the table leaves the value as it is.
double LengthFactor(uint8_t from, uint8_t to) {
    if (from >= kLengthUnits || to >= kLengthUnits) return 1.0;
    // Row 2, column 0 turns 100 links into 20.11678249 metres. Because the inverses are inexact,
    // 100 feet taken to metres and back give about 99.99991.
    return kLengthFactors[from][to];
}

uint8_t DecimalsFromJob() {
    const JobInfo* job = theWorkspace().GetJobInfo();
    switch (job ? job->GetSurveyClass() : 0) {
        case kSurveyClassSecond: return 2;
        case kSurveyClassThird: return 1;
        default: return 3;  // first class, any other, no job
    }
}

}  // namespace

// The class is read once, here: changing the job's class later leaves the decimals of existing
// lengths alone.
Length::Length() : m_decimals(DecimalsFromJob()) {}

Length::Length(const Length& other) : Attribute(other) { other.CopyTo(*this); }

Length& Length::operator=(const Length& other) {
    if (this != &other) other.CopyTo(*this);
    return *this;
}

Length::~Length() { ReleasePartner(); }

void Length::ReleasePartner() {
    // The partner's pointer is cleared first, while this side still knows where it is. Without a
    // partner nothing changes, so the call can be repeated.
    if (m_partner) m_partner->m_partner = nullptr;
    m_partner = nullptr;
}

void Length::Serialize(Archive& ar) {
    Attribute::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(m_value);
        ar.WriteByte(m_decimals);
        ar.WriteByte(m_unit);
        ar.WriteByte(m_annotation);
        ar.WriteObject(m_partner);
        ar.WriteByte(m_layout);
        return;
    }
    // A field the file lacks keeps what the object already has: before version 3 only the value is
    // read here, and a new length stays in metres.
    const uint8_t version = theWorkspace().GetVersionRead();
    m_value = ar.ReadDouble();
    if (version >= 3) {
        m_decimals = ar.ReadByte();
        m_unit = ar.ReadByte();
    }
    if (version >= 7) {
        m_annotation = ar.ReadByte();
        // Drop the present link on both sides before it is overwritten, or the former Angle would
        // still point here.
        ReleasePartner();
        m_partner = static_cast<Angle*>(ReadPartner(ar, this, RUNTIME_CLASS(Angle)));
    }
    if (version >= 18) m_layout = ar.ReadByte();
}

int16_t Length::Clone(std::unique_ptr<Attribute>& out) const {
    auto copy = std::make_unique<Length>();
    copy->SetLengthAndUnit(m_value, m_unit);
    copy->SetDecimals(m_decimals);
    copy->SetAnnotation(m_annotation);
    copy->SetFormat(m_layout);
    copy->SetShowUnit(m_showUnit);
    out = std::move(copy);
    return kDone;
}

std::string Length::FormatNumber() const {
    // 100 links with 3 decimals give "20.117", or "100.000" when the flag is 1.
    const double number = m_showUnit == 1 ? m_value.Get() : GetMetres();
    switch (m_decimals) {
        case 0: return Format("%.f", number);
        case 1: return Format("%.1f", number);
        case 2: return Format("%.2f", number);
        case 3: return Format("%.3f", number);
        case 4: return Format("%.4f", number);
        case 5: return Format("%.5f", number);
        default: return Format("%.6f", number);  // more than 6 write 6
    }
}

void Length::GetText(std::string& out) const {
    out = FormatNumber();
    if (m_showUnit == 1) {
        switch (m_unit) {
            case kFeet: out += " '"; break;
            case kLink: out += " link"; break;
            case kChain: out += " ch"; break;
            default: break;
        }
    }
    // The suffix follows any unit word: 100 feet with flag 1, 2 decimals and annotation 6 read
    // "100.00 ' SA KI".
    switch (m_annotation) {
        case kLengthComputed:
        case kLengthComputedB:
            switch (theWorkspace().GetRegionMode()) {
                case kRegion23: out += " KI"; break;
                case kRegion21: out += " cal"; break;
                default: out += "(C)"; break;
            }
            break;
        case kLengthKiJum:
        case kLengthKiJumB: out += " KI JUM"; break;
        case kLengthSaKi: out += " SA KI"; break;
        case kLengthSa: out += " SA"; break;
        case kLengthKiSa: out += " KI SA"; break;
        case kLengthDpi: out += " Dpi"; break;
        case kLengthPadded: out += "   "; break;
        default: break;
    }
}

void Length::FormatDistanceValue(std::string& out) const { out = FormatNumber(); }

void Length::GetValueInto(double& out) const { out = GetMetres(); }

void Length::GetValueIn(uint8_t unit, double& out) const {
    out = m_value * LengthFactor(m_unit, unit);
}

void Length::SetLengthAndUnit(double value, uint8_t unit) {
    // The unit is stored unchecked, unlike in Set; with a code above 3 every conversion then uses
    // factor 1.
    m_value = value;
    m_unit = unit;
}

int Length::GetTextLength() const {
    std::string text;
    GetText(text);
    return static_cast<int>(text.size());
}

void Length::SetUnit(uint8_t unit) { m_unit = unit; }
uint8_t Length::GetUnit() const { return m_unit; }

void Length::Draw(double x, double y) {
    std::string text;
    GetText(text);
    theOutputDevice().DrawText(x, y, text);
}

void Length::SetFormat(uint8_t layout) { m_layout = layout; }
uint8_t Length::GetFormat() const { return m_layout; }
void Length::SetAnnotation(uint8_t annotation) { m_annotation = annotation; }
uint8_t Length::GetAnnotation() const { return m_annotation; }
void Length::SetDecimals(uint8_t decimals) { m_decimals = decimals; }
uint8_t Length::GetDecimals() const { return m_decimals; }
uint8_t Length::GetType() const { return kAttributeLength; }
void Length::SetShowUnit(uint8_t flag) { m_showUnit = flag; }
uint8_t Length::GetShowUnit() const { return m_showUnit; }
Attribute* Length::GetPartner() const { return m_partner; }
void Length::SetPartner(Attribute* partner) { m_partner = dynamic_cast<Angle*>(partner); }
void Length::Unlink() { ReleasePartner(); }
GraphicText* Length::GetLabel() const { return m_label; }
// The label is only referred to; destroying the length does not delete it.
void Length::SetLabel(GraphicText* label) { m_label = label; }

double Length::GetMetres() const { return m_value * LengthFactor(m_unit, kMetre); }

double Length::ConvertTo(uint8_t unit) const { return m_value * LengthFactor(m_unit, unit); }

void Length::Set(double value, uint8_t unit, uint8_t decimals) {
    m_value = value;
    // An unknown unit is dropped, but value and decimals are still taken: Set(5, 9, 2) on a length
    // in feet leaves 5 feet.
    if (unit < kLengthUnits) m_unit = unit;
    m_decimals = decimals;
}

// The target keeps its own partner and label, so links on either side stay as they were.
void Length::CopyTo(Length& other) const {
    other.m_value = m_value;
    other.m_unit = m_unit;
    other.m_decimals = m_decimals;
    other.m_layout = m_layout;
    other.m_annotation = m_annotation;
    other.m_showUnit = m_showUnit;
}
