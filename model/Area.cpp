/*
 * Holds one area with its unit and writes it as text for screen, DXF and reports. The setters
 * decide unit and decimals when a value comes in; the text methods later only read what was
 * stored, apart from the hectare line, which converts the area itself. Conversions multiply by one
 * factor from a shared table. Region mode, the job's decimals and the output device are asked for
 * at each call, so the same area can read differently after one of them changes.
 */
#include "model/Area.h"

#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(Area, Attribute, 1)

namespace {

// Bounds both sides of the table, whose rows and columns follow the order of AreaUnit. A new unit
// needs its own row and column as well as a higher count here.
constexpr int kAreaUnits = 5;

// Row: from unit, column: to unit.
constexpr double kAreaFactors[kAreaUnits][kAreaUnits] = {
    {1, 10.76391505, 24.71054073, 0.0002471054073, 0.0001},
    {0.092903, 1, 2.295683365, 2.295683365e-05, 9.290315311e-06},
    {0.040468559, 0.435600142, 1, 1e-05, 4.04686267e-06},
    {4046.855999, 43560.01421, 100000, 1, 0.404686267},
    {10000, 107638.9731, 247105, 2.47105, 1},
};

// A code outside the table leaves the value as it is.
double AreaFactor(uint8_t from, uint8_t to) {
    if (from >= kAreaUnits || to >= kAreaUnits) return 1.0;
    return kAreaFactors[from][to];
}

// The job's fixed area decimals; 0 (also without a job) means "by size".
uint8_t JobAreaDecimals() {
    const JobInfo* job = theWorkspace().GetJobInfo();
    return job ? static_cast<uint8_t>(job->GetAreaDecimals()) : 0;
}

// Below this an area stays in the unit it was given.
constexpr double kHectareThreshold = 20000.0;

}  // namespace

// Reading must take the fields in the order and widths they are written.
void Area::Serialize(Archive& ar) {
    Attribute::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(m_value);
        ar.WriteByte(m_unit);
        ar.WriteByte(m_showUnit);
        ar.WriteByte(m_decimals);
        ar.WriteByte(m_layout);
        return;
    }
    m_value = ar.ReadDouble();
    m_unit = ar.ReadByte();
    // Old files hold one more byte here; the next one overwrites it.
    if (theWorkspace().GetVersionRead() <= 2) m_showUnit = ar.ReadByte();
    m_showUnit = ar.ReadByte();
    m_decimals = ar.ReadByte();
    m_layout = ar.ReadByte();
}

int16_t Area::Clone(std::unique_ptr<Attribute>& out) const {
    auto copy = std::make_unique<Area>();
    // Chooses decimals by itself, so the copied decimals have to be set after it.
    copy->SetValueAutoUnit(m_value, m_unit);
    copy->SetShowUnit(m_showUnit);
    copy->SetDecimals(m_decimals);
    out = std::move(copy);
    return kDone;
}

void Area::FormatValue(std::string& out) const {
    switch (m_decimals) {
        case 0: out = Format("%.0f", m_value.Get()); break;
        case 1: out = Format("%.1f", m_value.Get()); break;
        case 2: out = Format("%.2f", m_value.Get()); break;
        case 3: out = Format("%.3f", m_value.Get()); break;
        default: out = Format("%.4f", m_value.Get()); break;
    }
}

void Area::GetText(std::string& out) const {
    // Replaces whatever out held; the unit word is then appended.
    FormatValue(out);
    const bool dxf = theOutputDevice().GetDeviceType() == kDeviceDxf;
    switch (m_unit) {
        case kSquareMetre:
            // Region 21 goes first, so its word is used on DXF too.
            if (theWorkspace().GetRegionMode() == kRegion21) {
                out += " sqm";
            } else if (dxf) {
                // The DXF unit words are literal texts, not formats.
                switch (theWorkspace().GetDxfSquareMetreFormat()) {
                    case kDxfSqmRomanSimplex:
                    case kDxfSqmStandardM: out += " m"; break;
                    case kDxfSqmAutoLisp: out += " %%200"; break;
                    case kDxfSqmStandardM2: out += " m2"; break;
                    case kDxfSqmSuperscript: out += " m\xB2"; break;
                    default: break;
                }
            } else {
                out += " m\xB2";
            }
            break;
        case kSquareFoot: out += " kp"; break;
        case kSquareLink: out += dxf ? " lk2" : " lk\xB2"; break;
        case kAcre: out += " ek"; break;
        case kHectare: out += " Ha"; break;
        default: break;
    }
}

void Area::GetValueInto(double& out) const { out = m_value; }

// An unknown unit code on either side has factor 1 and gives the stored number unconverted.
void Area::GetValueIn(uint8_t unit, double& out) const {
    out = m_value * AreaFactor(m_unit, unit);
}

void Area::SetValueAutoUnit(double value, uint8_t unit) {
    m_value = value;
    const uint8_t jobDecimals = JobAreaDecimals();
    const bool fixedDecimals =
        theWorkspace().GetRegionMode() == kRegion21 && jobDecimals != 0;
    // Hectares go on to the conversion below, where their factor is 1 and the value stays the
    // same.
    if (unit == kHectare) {
        if (fixedDecimals) m_decimals = jobDecimals;
    } else if (value < kHectareThreshold) {
        m_unit = unit;
        m_decimals = jobDecimals != 0 ? jobDecimals : (value < 1.0 ? 1 : 0);
        return;
    }
    // Converted from the unit given with the value: the unit held before may
    // already be hectares when the area is set again.
    m_value = value * AreaFactor(unit, kHectare);
    m_unit = kHectare;
    if (!fixedDecimals) ChooseHectareDecimals();
}

// Keeps about four significant digits: 123.4, 12.34, 1.234. The limits are tested on the unrounded
// value, so 9.9996 still takes three decimals and prints as 10.000.
void Area::ChooseHectareDecimals() {
    if (m_value >= 1000.0) m_decimals = 0;
    else if (m_value >= 100.0) m_decimals = 1;
    else if (m_value >= 10.0) m_decimals = 2;
    else if (m_value >= 1.0) m_decimals = 3;
    else m_decimals = 4;
}

// Depends on the current output device, as the unit word does. The result is one more than the
// bytes of the text.
int Area::GetTextLength() const {
    std::string text;
    GetText(text);
    return static_cast<int>(text.size()) + 1;
}

// Changes the unit without converting the number; ConvertValue gives a converted one.
void Area::SetUnit(uint8_t unit) { m_unit = unit; }
uint8_t Area::GetUnit() const { return m_unit; }

void Area::Draw(double x, double y) {
    std::string text;
    GetText(text);
    theOutputDevice().DrawText(x, y, text);
}

void Area::SetFormat(uint8_t layout) { m_layout = layout; }
uint8_t Area::GetFormat() const { return m_layout; }
void Area::SetDecimals(uint8_t decimals) { m_decimals = decimals; }
uint8_t Area::GetDecimals() const { return m_decimals; }
uint8_t Area::GetType() const { return kAttributeArea; }
void Area::SetShowUnit(uint8_t flag) { m_showUnit = flag; }
uint8_t Area::GetShowUnit() const { return m_showUnit; }

// Neither switches to hectares nor touches the decimals, unlike SetValueAutoUnit.
void Area::SetValue(double value, uint8_t unit) {
    m_value = value;
    if (unit < kAreaUnits) m_unit = unit;
}

// Takes the unit as given, whatever the size. For hectares the decimals passed count only in
// region 21 and when not 0; otherwise those already held stay. For other units 0 means by size:
// one decimal below 1, else none.
void Area::Set(double value, uint8_t unit, uint8_t decimals) {
    m_value = value;
    if (unit == kHectare) {
        m_unit = kHectare;
        if (theWorkspace().GetRegionMode() == kRegion21 && decimals != 0) m_decimals = decimals;
        return;
    }
    m_unit = unit;
    m_decimals = decimals != 0 ? decimals : (value < 1.0 ? 1 : 0);
}

double Area::ConvertValue(uint8_t unit) const { return m_value * AreaFactor(m_unit, unit); }

// 12345.6 square metres is first rounded to 12346, then becomes 1.2346 hectares and prints as "
// 1.235 HEKTAR" and a line end. A second call finds hectares and skips the rounding and
// conversion.
void Area::FormatHectareLine(std::string& out) {
    if (m_unit != kHectare) {
        // Reports give whole units before converting.
        if (m_value > 1.0) m_value = ParseDouble(Format("%.0lf", m_value.Get()));
        m_value = m_value * AreaFactor(m_unit, kHectare);
    }
    m_unit = kHectare;
    ChooseHectareDecimals();
    // Four decimals whatever was chosen above, with no unit word and no line end.
    if (theWorkspace().GetRegionMode() == kRegion22) {
        // The region's lot line goes on after this text.
        out = Format(" %.4f ", m_value.Get());
        return;
    }
    switch (m_decimals) {
        case 0: out = Format(" %.0f HEKTAR", m_value.Get()); break;
        case 1: out = Format(" %.1lf HEKTAR", m_value.Get()); break;
        case 2: out = Format(" %.2lf HEKTAR", m_value.Get()); break;
        case 3: out = Format(" %.3lf HEKTAR", m_value.Get()); break;
        default: out = Format(" %.4f HEKTAR", m_value.Get()); break;
    }
    out += " \r\n";
}
