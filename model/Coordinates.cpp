/*
 * Holds an easting and northing as a job attribute, stores them, and draws them in one of several
 * layouts. Drawing turns the numbers into text with the attribute's own decimals, and in the
 * lettered layouts a direction letter stands for the sign. Text goes to the shared output device,
 * while the two-line layout also takes the plan scale and font widths from the workspace.
 */
#include "model/Coordinates.h"

#include <cmath>

#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(Coordinates, Attribute, 1)

namespace {

// Zero counts as west and south.
const char* EastLetter(double easting) { return easting > 0 ? "T" : "B"; }
const char* NorthLetter(double northing) { return northing > 0 ? "U" : "S"; }

// Alignment is set on the shared device before each text, so no text here depends on what was
// drawn before it.
void DrawAligned(int32_t alignment, double x, double y, const std::string& text) {
    OutputDevice& device = theOutputDevice();
    device.SetTextAlignment(alignment);
    device.DrawText(x, y, text);
}

// Scale of the drawing in the active window; a new drawing's scale while
// no drawing window is open (an export started from the main frame).
double ActivePlanScale() {
    const ActiveDrawingView* view = theWorkspace().GetActiveCadView();
    // The scale is an unsigned word: 1:40000 must not turn negative.
    return view ? static_cast<uint16_t>(view->GetPlanScale()) : kDefaultPlanScale;
}

// Gap between the two lines of layout 3, in paper millimetres.
constexpr double kLineGapMm = 1.5;

// "#" takes its width in the stroke font but is never drawn, so it pads
// the narrower line until the numbers line up.
constexpr char kFiller = '#';

}  // namespace

// A new attribute starts with the workspace's decimals; reading from an archive or cloning then
// replaces them with the stored ones.
Coordinates::Coordinates()
    : m_decimals(static_cast<uint8_t>(theWorkspace().GetCoordinatesDecimal())) {}

void Coordinates::Serialize(Archive& ar) {
    Attribute::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(m_easting);
        ar.WriteDouble(m_northing);
        ar.WriteByte(m_decimals);
        ar.WriteByte(m_layout);
        return;
    }
    // Same order as the writes above: two doubles, then the decimals byte and the layout byte. A
    // change to one branch needs the same change in the other.
    m_easting = ar.ReadDouble();
    m_northing = ar.ReadDouble();
    m_decimals = ar.ReadByte();
    m_layout = ar.ReadByte();
}

int16_t Coordinates::Clone(std::unique_ptr<Attribute>& out) const {
    auto copy = std::make_unique<Coordinates>();
    copy->SetCoordinates(m_easting, m_northing);
    copy->SetFormat(m_layout);
    // Without this the copy would keep the workspace's current decimals, which may differ from
    // this attribute's.
    copy->SetDecimals(m_decimals);
    out = std::move(copy);
    return kDone;
}

std::string Coordinates::FormatNumber(double value) const {
    switch (m_decimals) {
        case 0: return Format("%.0f", value);
        case 1: return Format("%.1f", value);
        case 2: return Format("%.2f", value);
        // Any count of 3 or more gives three decimals, so an unexpected byte from an archive still
        // prints.
        default: return Format("%.3f", value);
    }
}

void Coordinates::GetText(std::string& out) const {
    // The signs stay here, unlike in the lettered layouts: -12.5 and 7 with two decimals give
    // "-12.50 7.00".
    out = FormatNumber(m_easting) + " " + FormatNumber(m_northing);
}

void Coordinates::SetCoordinates(double easting, double northing) {
    m_easting = easting;
    m_northing = northing;
}

void Coordinates::GetCoordinates(double& easting, double& northing) const {
    easting = m_easting;
    northing = m_northing;
}

int Coordinates::GetTextLength() const {
    std::string text;
    GetText(text);
    // One more than the number of characters, so "1.00 2.00" answers 10.
    return static_cast<int>(text.size()) + 1;
}

void Coordinates::Draw(double x, double y) {
    // Magnitudes only, as the letters carry the sign: with two decimals, -12.5 and 7 in the
    // letters-first layout read "B 12.50 U 7.00".
    const std::string e = FormatNumber(std::fabs(m_easting));
    const std::string n = FormatNumber(std::fabs(m_northing));
    const std::string east = EastLetter(m_easting);
    const std::string north = NorthLetter(m_northing);
    switch (m_layout) {
        case kCoordsPlain: {
            std::string text;
            GetText(text);
            DrawAligned(kAlignBottomLeft, x, y, text);
            break;
        }
        case kCoordsLettersFirst:
            DrawAligned(kAlignBottomLeft, x, y, east + " " + e + " " + north + " " + n);
            break;
        case kCoordsLettersAfter:
            DrawAligned(kAlignBottomLeft, x, y, e + " " + east + n + " " + north);
            break;
        case kCoordsTwoLines:
            DrawTwoLines(x, y);
            break;
        // Both texts hang on the same point and differ only in alignment, which keeps them apart.
        case kCoordsTwoTexts:
            DrawAligned(kAlignBottomLeft, x, y, e + " " + east);
            DrawAligned(kAlignTopCentre, x, y, n + " " + north);
            break;
        case kCoordsTwoNumbers:
            DrawAligned(kAlignBottomLeft, x, y, e);
            DrawAligned(kAlignTopLeft, x, y, n);
            break;
        // The layout byte is not checked when set or read, so an unknown value ends here and draws
        // nothing.
        default:
            break;
    }
}

void Coordinates::DrawTwoLines(double x, double y) const {
    const std::string east = EastLetter(m_easting);
    const std::string north = NorthLetter(m_northing);
    std::string eastFiller;
    std::string northFiller;
    const OutputDevice& device = theOutputDevice();
    // Filler is added only for the stroke font on a device other than DXF; elsewhere both filler
    // strings stay empty.
    if (device.GetDeviceType() != kDeviceDxf && device.GetFontKind() == kFontStroke) {
        // The lines are evened out on their whole numbers, whatever the
        // decimals drawn.
        const TextDrv& font = theWorkspace().GetTextDrv();
        double eastWidth = 0.0;
        double northWidth = 0.0;
        // The letter is measured along with the number, so 12.345 east is measured as "T12".
        font.MeasureString(east + Format("%.0f", std::fabs(m_easting)), eastWidth);
        font.MeasureString(north + Format("%.0f", std::fabs(m_northing)), northWidth);
        // Ten fillers for each unit of width difference, with the fraction dropped: widths of 5.5
        // and 4.0 give 15. Equal widths give none.
        const auto count = static_cast<size_t>(std::fabs(eastWidth - northWidth) * 10.0);
        if (eastWidth < northWidth) {
            eastFiller.assign(count, kFiller);
        } else if (northWidth < eastWidth) {
            northFiller.assign(count, kFiller);
        }
    }
    // Paper millimetres become drawing units through the scale: at 1:2000 the gap is 1.5 * 2000 /
    // 1000 = 3.
    const double gap = kLineGapMm * ActivePlanScale() / 1000.0;
    // The easting is anchored by its top at y - gap and the northing by its bottom at y, so the
    // gap lies between the two lines. Filler goes between letter and number, which keeps the
    // letters at the left edge.
    DrawAligned(kAlignTopLeft, x, y - gap,
                east + " " + eastFiller + FormatNumber(std::fabs(m_easting)));
    DrawAligned(kAlignBottomLeft, x, y,
                north + " " + northFiller + FormatNumber(std::fabs(m_northing)));
}

void Coordinates::SetFormat(uint8_t layout) { m_layout = layout; }
uint8_t Coordinates::GetFormat() const { return m_layout; }
// The same byte as GetFormat answers: the layout serves as the annotation too.
uint8_t Coordinates::GetAnnotation() const { return m_layout; }
void Coordinates::SetDecimals(uint8_t decimals) { m_decimals = decimals; }
uint8_t Coordinates::GetDecimals() const { return m_decimals; }
uint8_t Coordinates::GetType() const { return kAttributeCoordinates; }
