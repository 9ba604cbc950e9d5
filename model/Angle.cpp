/*
 * Holds a bearing as one double plus a unit code and renders it as degrees, minutes and seconds
 * for text, drawing and DXF output. The text methods share one path: GetRoundedValue turns the
 * packed value (12.3456 is 12°34'56") into decimal degrees, rounds to the step in m_rounding and
 * packs it again, then SplitDms takes it apart for printing. That path reads m_value as packed
 * whatever m_unit says. The angle can also be linked to a Length, each side holding a raw pointer
 * to the other, so a link has to be cleared on both sides before either object goes away.
 */
#include "model/Angle.h"

#include <cmath>
#include <cstdlib>

#include "compute/RouteComputation.h"
#include "model/Length.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(Angle, Attribute, 1)

namespace {

// Size of the three tables below, which share one order of unit codes. Code that indexes them
// checks against this number first, so a new unit needs a row and column in the factors and an
// entry in both circle tables.
constexpr int kAngleUnits = 4;

// Row: from unit, column: to unit. Packed values convert as if they were
// decimal degrees.
constexpr double kAngleFactors[kAngleUnits][kAngleUnits] = {
    {1, 0.017453292, 1.111111111, 1},
    {57.29577951, 1, 63.66197913, 57.29577951},
    {0.9, 0.015707962, 1, 0.9},
    {1, 0.017453292, 1.111111111, 1},
};

constexpr double kFullCircle[kAngleUnits] = {360.0, 6.283185307, 400.0, 360.0};
constexpr double kHalfCircle[kAngleUnits] = {180.0, 3.141592654, 200.0, 180.0};

// A code outside the table leaves the value as it is.
double AngleFactor(uint8_t from, uint8_t to) {
    if (from >= kAngleUnits || to >= kAngleUnits) return 1.0;
    return kAngleFactors[from][to];
}

// Subtracts a full circle while the value exceeds it (or, with `orEqual`,
// while it is at least one). Values from a dialog or a damaged file can be
// infinite, or so large that subtracting leaves them unchanged: those must
// not loop for ever. Ordinary values keep the loop's exact results.
double ReduceBelowCircle(double value, double full, bool orEqual) {
    if (!std::isfinite(value)) return value;
    // Beyond 10,000 circles fmod does the work in one step; the loops below then have little or
    // nothing left to do. Negative values pass through unchanged.
    if (value > full * 1e4) value = std::fmod(value, full);
    if (orEqual) {
        while (value >= full) value -= full;
    } else {
        while (value > full) value -= full;
    }
    return value;
}

// Rounding steps in degrees. These literals, slightly larger than the exact
// steps, are what printed bearings depend on: an exact half step rounds down.
double RoundingStep(uint8_t code) {
    switch (code) {
        case kRound1Second: return 0.00027777777777778;
        case kRound10Seconds: return 0.0027777777777778;
        case kRound30Seconds: return 0.0083333333333333;
        case kRound60Seconds: return 0.016666666666667;
        default: return 0.0;
    }
}

bool IsComputed(uint8_t annotation) {
    return annotation == kAngleComputed || annotation == kAngleComputedB ||
           annotation == kAngleComputedC;
}

}  // namespace

Angle::Angle() { SetRoundingFromJob(); }

// Delegates first so that the rounding comes from the job. A unit code outside the tables is still
// stored, but the value passed with it is dropped.
Angle::Angle(double value, uint8_t unit) : Angle() {
    m_unit = unit;
    if (unit < kAngleUnits) m_value = ReduceBelowCircle(value, kFullCircle[unit], false);
}

Angle::Angle(const Angle& other) : Attribute(other) { other.CopyTo(*this); }

Angle& Angle::operator=(const Angle& other) {
    if (this != &other) other.CopyTo(*this);
    return *this;
}

Angle::~Angle() { ReleasePartner(); }

// Clears both ends of the link and deletes neither object. It relies on the partner pointing back
// here, because the partner's pointer is reset without a check.
void Angle::ReleasePartner() {
    if (m_partner) m_partner->m_partner = nullptr;
    m_partner = nullptr;
}

// The read order must mirror the write order exactly, as nothing in the stream names the fields.
// The layout and the label are not written here.
void Angle::Serialize(Archive& ar) {
    Attribute::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(m_value);
        ar.WriteWord(m_spacing);
        ar.WriteByte(m_unit);
        ar.WriteByte(m_rounding);
        ar.WriteByte(m_annotation);
        ar.WriteObject(m_partner);
        return;
    }
    const uint8_t version = theWorkspace().GetVersionRead();
    m_value = ar.ReadDouble();
    m_spacing = ar.ReadWord();
    m_unit = ar.ReadByte();
    m_rounding = ar.ReadByte();
    m_annotation = ar.ReadByte();
    // Files below version 7 hold no partner at this point, so reading one would consume the data
    // that follows. The old link is released first, otherwise the former partner would keep
    // pointing here.
    if (version >= 7) {
        ReleasePartner();
        m_partner = static_cast<Length*>(ReadPartner(ar, this, RUNTIME_CLASS(Length)));
    }
}

// The copy gets neither the partner nor the label. SetValueAndUnit is used because it stores the
// value untouched, whereas SetValue may reduce it by full circles.
int16_t Angle::Clone(std::unique_ptr<Attribute>& out) const {
    auto copy = std::make_unique<Angle>();
    copy->SetValueAndUnit(m_value, m_unit);
    copy->SetFormat(m_layout);
    copy->SetSpacing(static_cast<int16_t>(m_spacing));
    copy->SetAnnotation(m_annotation);
    copy->SetRounding(m_rounding);
    out = std::move(copy);
    return kDone;
}

void Angle::GetText(std::string& out) const { FormatDms(out, 0, 0.0); }

// Both unnamed parameters are ignored. The degree sign is written as the single byte 0xB0, so the
// result is not UTF-8.
void Angle::FormatDms(std::string& out, int16_t, double) const {
    double d = 0, m = 0, s = 0;
    SplitDms(GetRoundedValue(), d, m, s);
    if (m_annotation == kAngleFixedWidth) {
        out = Format("%3.0f\xB0 %02.0lf' %02.0lf\"", d, m, s);
    } else if (IsComputed(m_annotation)) {
        switch (theWorkspace().GetRegionMode()) {
            case kRegion23: out = Format("%-.0f\xB0%02.0lf'%02.0lf\"KI", d, m, s); break;
            case kRegion21: out = Format("%-.0f\xB0%02.0lf'%02.0lf\"", d, m, s); break;
            default: out = Format("%-.0f\xB0%02.0lf'%02.0lf\"(C)", d, m, s); break;
        }
    } else {
        out = Format("%-.0f\xB0%02.0lf'%02.0lf\"", d, m, s);
    }
}

void Angle::GetSpacedText(std::string& out) const {
    double d = 0, m = 0, s = 0;
    SplitDms(GetRoundedValue(), d, m, s);
    if (m_annotation == kAngleFixedWidth) {
        out = Format("%3.0f\xB0 %02.0lf' %02.0lf\"", d, m, s);
        return;
    }
    std::string seconds;
    if (IsComputed(m_annotation)) {
        switch (theWorkspace().GetRegionMode()) {
            case kRegion21: seconds = Format("%02.0lf\"", s); break;
            case kRegion22: seconds = Format("%02.0lf\"(C)", s); break;
            // A region not listed gets KI here, whereas FormatDms falls back to (C).
            default: seconds = Format("%02.0lf\" KI", s); break;
        }
    } else {
        seconds = Format("%02.0lf\"", s);
    }
    // The same run of blanks goes into both gaps, after the degrees and after the minutes. The
    // fixed-width form above returns earlier and ignores the spacing.
    const std::string blanks(m_spacing, ' ');
    out = Format("%-.0f\xB0", d) + blanks + Format("%02.0lf'", m) + blanks + seconds;
}

void Angle::GetDxfText(std::string& out) const {
    double d = 0, m = 0, s = 0;
    SplitDms(GetRoundedValue(), d, m, s);
    // The formats are printf formats: "%%%%d" writes the DXF code "%%d" for
    // the degree sign, "%%%%34" the code "%%34" for the double quote.
    if (m_annotation == kAngleFixedWidth) {
        out = Format("%3.0f%%%%d %02.0lf' %02.0lf\"", d, m, s);
        return;
    }
    // In the plain form the degree sign and the double quote are written as characters instead of
    // %% codes, and a computed angle is marked KI without asking for the region.
    const bool plain = theWorkspace().GetDxfVersion() == kDxfMapInfo;
    const std::string degrees = plain ? Format("%-.0f\xF8", d) : Format("%-.0f%%%%d", d);
    const std::string minutes = Format("%02.0lf'", m);
    std::string seconds;
    if (IsComputed(m_annotation)) {
        if (plain) {
            seconds = Format("%02.0lf\" KI", s);
        } else {
            switch (theWorkspace().GetRegionMode()) {
                case kRegion21: seconds = Format("%02.0lf%%%%34", s); break;
                case kRegion22: seconds = Format("%02.0lf%%%%34(C)", s); break;
                default: seconds = Format("%02.0lf%%%%34 KI", s); break;
            }
        }
    } else {
        seconds = plain ? Format("%02.0lf\"", s) : Format("%02.0lf%%%%34", s);
    }
    // The spacing's own blanks, as drawn: the DXF reader takes them back as
    // the spacing.
    const std::string blanks(m_spacing, ' ');
    out = degrees + blanks + minutes + blanks + seconds;
    // Wide spacing can make the text too long; it then falls back to single blanks and loses any
    // suffix. For example 12%%d, 34' and 56%%34 take 14 characters, so a spacing of 105 gives 224
    // and stays, while 106 gives 226 and is replaced.
    if (out.size() > 225) {
        out = plain ? Format("%3.0f\xF8 %02.0lf' %02.0lf\"", d, m, s)
                    : Format("%3.0f%%%%d %02.0lf' %02.0lf\"", d, m, s);
    }
}

void Angle::GetValueInto(double& out) const { out = m_value; }

void Angle::GetValueIn(uint8_t unit, double& out) const {
    out = m_value * AngleFactor(m_unit, unit);
}

int Angle::GetTextLength() const {
    std::string text;
    GetText(text);
    // GetText contains no spacing blanks, and the drawn text has two gaps of m_spacing each.
    return static_cast<int>(text.size()) + 2 * static_cast<int>(m_spacing);
}

// Relabels the value without converting it; GetValueIn is the method that converts.
void Angle::SetUnit(uint8_t unit) { m_unit = unit; }
uint8_t Angle::GetUnit() const { return m_unit; }
int16_t Angle::GetWrapWidth() const { return 0; }

void Angle::Draw(double x, double y) {
    std::string text;
    GetSpacedText(text);
    theOutputDevice().DrawText(x, y, text);
}

void Angle::SetFormat(uint8_t layout) { m_layout = layout; }
uint8_t Angle::GetFormat() const { return m_layout; }
void Angle::SetAnnotation(uint8_t annotation) { m_annotation = annotation; }
uint8_t Angle::GetAnnotation() const { return m_annotation; }
void Angle::SetSpacing(int16_t spacing) { m_spacing = static_cast<uint16_t>(spacing); }

void Angle::AdjustSpacing(int16_t delta) {
    // The field is unsigned, so stepping down from 0 would wrap to 65535.
    if (delta == -1 && m_spacing == 0) return;
    m_spacing = static_cast<uint16_t>(m_spacing + delta);
}

int16_t Angle::GetSpacing() const { return static_cast<int16_t>(m_spacing); }
void Angle::SetRounding(uint8_t seconds) { m_rounding = seconds; }
uint8_t Angle::GetRounding() const { return m_rounding; }

void Angle::SetValueAndUnit(double value, uint8_t unit) {
    m_value = value;
    m_unit = unit;
}

uint8_t Angle::GetType() const { return kAttributeAngle; }

// Measures the text without spacing blanks and stores the result as the new spacing, replacing the
// earlier one.
void Angle::FitSpacing(double x1, double y1, double x2, double y2) {
    std::string text;
    GetText(text);
    m_spacing = static_cast<uint16_t>(theOutputDevice().MeasureTextFit(x1, y1, x2, y2, text));
}

// An unknown unit leaves the angle unchanged. Packed values are stored as given, without taking
// off full circles.
void Angle::SetValue(double value, uint8_t unit) {
    if (unit >= kAngleUnits) return;
    m_unit = unit;
    m_value = unit == kAnglePacked ? value : ReduceBelowCircle(value, kFullCircle[unit], false);
}

Attribute* Angle::GetPartner() const { return m_partner; }
// Sets this side only; the caller has to set the pointer on the other side. Anything that is not a
// Length becomes null, and a previous partner is not told.
void Angle::SetPartner(Attribute* partner) { m_partner = dynamic_cast<Length*>(partner); }
void Angle::Unlink() { ReleasePartner(); }
GraphicText* Angle::GetLabel() const { return m_label; }
void Angle::SetLabel(GraphicText* label) { m_label = label; }

// Adds half a circle in the angle's own unit and brings the result below a full one: 200 degrees
// gives 380 and then 20, and 180 gives 0 rather than 360. Packed values work too, since only whole
// degrees are added or taken off: 350.3000 gives 170.3000.
double Angle::GetReverseValue() const {
    if (m_unit >= kAngleUnits) return 0.0;
    return ReduceBelowCircle(m_value + kHalfCircle[m_unit], kFullCircle[m_unit], true);
}

double Angle::GetRoundedValue() const {
    const double step = RoundingStep(m_rounding);
    // An unknown step rounds everything to 0 (and must not divide by it).
    if (step == 0.0) return 0.0;
    const double degrees = DmsToDegrees(m_value);
    // Round the magnitude half up, truncating in double: a huge quotient
    // would not fit an integer type.
    const double magnitude = std::fabs(degrees);
    // With a 10 second step, 12.3456 is 12.58222 degrees or 4529.6 steps; adding a half and
    // truncating gives 4530 steps, which is 12°35'00".
    const double n = std::trunc(((2.0 * magnitude / step) + 1.0) / 2.0);
    // A ten-thousandth of a step keeps the seconds whole in the conversion.
    const double rounded = DegreesToDms(kDmsRound, n * step + step * 0.0001);
    return degrees < 0.0 ? -rounded : rounded;
}

double Angle::GetRoundedRadians() const {
    return RouteComputation::DmsToRadians(GetRoundedValue());
}

// Leaves out the partner and the label: a link belongs to one pair of objects, and a second angle
// pointing at the same Length would break the mutual pointers.
void Angle::CopyTo(Angle& other) const {
    other.m_value = m_value;
    other.m_unit = m_unit;
    other.m_rounding = m_rounding;
    other.m_spacing = m_spacing;
    other.m_layout = m_layout;
    other.m_annotation = m_annotation;
}

void Angle::SetRoundingFromJob() {
    const JobInfo* job = theWorkspace().GetJobInfo();
    switch (job ? job->GetSurveyClass() : 0) {
        case 1: m_rounding = kRound10Seconds; break;
        case 2: m_rounding = kRound30Seconds; break;
        case 3: m_rounding = kRound60Seconds; break;
        default: m_rounding = kRound1Second; break;  // class 0, any other, no job
    }
}

void Angle::SplitDms(double packed, double& degrees, double& minutes, double& seconds) {
    if (packed < 0.0) {
        SplitDms(-packed, degrees, minutes, seconds);
        degrees = -degrees;
        return;
    }
    const double fraction = std::modf(packed, &degrees);
    // The small additions stop binary error from losing a unit: 0.35 * 100 may come out just under
    // 35, and modf would then return 34 minutes and almost 100 seconds.
    const double t = fraction * 100.0 + 1e-7;
    seconds = std::modf(t, &minutes) * 100.0 + 1e-7;
}

double Angle::DmsToDegrees(double packed) {
    if (packed < 0.0) return -DmsToDegrees(-packed);
    double degrees = 0.0;
    const double fraction = std::modf(packed, &degrees);
    if (!(fraction > 1e-20)) return degrees;
    double minutes = 0.0;
    double s = std::modf(fraction * 100.0, &minutes);  // seconds / 100
    // Just under 100 seconds is a whole minute blurred by binary error, so it is carried:
    // 34.99999999 counts as 35 minutes.
    if (s > 0.9999999) {
        s = 0.0;
        minutes += 1.0;
    }
    // s holds hundredths of the seconds figure, so dividing by 36 equals seconds / 3600. For
    // 12.3456 this is 12 + 34/60 + 0.56/36 = 12.58222.
    return degrees + minutes / 60.0 + s / 36.0;
}

std::string Angle::PackedFileText(double packed) {
    std::string text = Format("%.4lf", packed);
    // Read back from the digits as written, so that every bearing that
    // prints as a bearing keeps its bytes.
    const size_t point = text.find('.');
    // Text without a decimal point, as for an infinite value, and negative values are returned as
    // printed.
    if (point == std::string::npos || text.size() != point + 5 || text[0] == '-') return text;
    int minutes = (text[point + 1] - '0') * 10 + (text[point + 2] - '0');
    int seconds = (text[point + 3] - '0') * 10 + (text[point + 4] - '0');
    // The common bearing, told from its digits without a conversion: up to
    // three digits of degrees below 360 and minutes and seconds below 60.
    if (seconds < 60 && minutes < 60 && point <= 3) {
        int whole = 0;
        for (size_t i = 0; i < point; ++i) whole = whole * 10 + (text[i] - '0');
        if (whole < 360) return text;
    }
    long degrees = std::strtol(text.substr(0, point).c_str(), nullptr, 10);
    if (seconds < 60 && minutes < 60 && degrees < 360) return text;
    // Carries from the seconds upwards, so the order matters: 12.5960 becomes 13.0000, and
    // 359.5960 wraps to 0.0000.
    minutes += seconds / 60;
    seconds %= 60;
    degrees += minutes / 60;
    minutes %= 60;
    degrees %= 360;
    return Format("%ld.%02d%02d", degrees, minutes, seconds);
}

// Packs decimal degrees as DDD.MMSS. kDmsRound rounds the seconds, kDmsHundredths adds hundredths
// of a second as two more decimals, and other modes cut the fraction off. A negative angle is
// converted by magnitude and its sign put back.
double Angle::DegreesToDms(int16_t mode, double degrees) {
    if (degrees < 0.0) return -DegreesToDms(mode, -degrees);
    double r = 0.0;
    double f = std::modf(degrees, &r);
    if (f != 0.0) {
        double minutes = 0.0;
        // The tiny addition lets a product just below a whole number count as that number;
        // otherwise modf would drop to the minute before.
        f = std::modf(f * 60.0 + 1e-12, &minutes);
        r = r + minutes / 100.0;
    }
    if (f != 0.0) {
        double seconds = 0.0;
        f = std::modf(f * 60.0 + 1e-12, &seconds);
        if (mode == kDmsRound && f > 0.5) seconds += 1.0;
        r = r + seconds / 10000.0;
    }
    if (mode == kDmsHundredths && f != 0.0) {
        double hundredths = 0.0;
        f = std::modf(f * 100.0 + 1e-12, &hundredths);
        if (f > 0.5) hundredths += 1.0;
        r = r + hundredths / 1000000.0;
    }
    return ReduceBelowCircle(r, 360.0, false);
}
