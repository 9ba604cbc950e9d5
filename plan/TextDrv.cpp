/*
 * Holds the stroke font: loads its glyphs from a file, lays strings out as glyph pointers, and
 * measures, aligns, draws and exports them. The map owns the glyphs, while the byte table and the
 * layout only point into it, so a change to the map must clear the layout and rebuild the table. A
 * string passes through length, layout, alignment and drawing in that order, each step reading
 * members the one before has set. Text too wide for its width is handed to the drawing view, or
 * broken into lines for measuring.
 */
#include "plan/TextDrv.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "model/ActiveView.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/StrokeLines.h"
#include "plan/StrokeTextExtent.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Services.h"

IMPLEMENT_SERIAL(TextDrv, CObject, 1)

namespace {

constexpr uint8_t kDegreeByte = 0xB0;
constexpr uint8_t kSquaredByte = 0xB2;
constexpr uint8_t kDegreeGlyph = 130;
constexpr uint8_t kSquaredGlyph = 128;
constexpr uint8_t kSubstituteGlyph = '!';
// Laid out for their width, never drawn.
constexpr uint8_t kSpaceGlyph = ' ';
constexpr uint8_t kFillerGlyph = '#';

// Answers of DrawStringWrapped.
enum WrappedResult : uint16_t {
    kDrawnOneLine = 1,
    kHandedToView = 2,
};

// Smallest stored glyph: code, class back-reference tag, point count and
// advance width.
constexpr size_t kMinGlyphBytes = 2 + 2 + 2 + 8;

// Gap between wrapped lines: 2 mm on paper.
constexpr double kLineGapPerScale = 0.002;

// Scales are unsigned words: 1:40000 must not turn negative.
double PlanScale() { return static_cast<uint16_t>(TheDrawingView().GetPlanScale()); }
double PrintScale() { return static_cast<uint16_t>(TheDrawingView().GetPrintScale()); }

// The string length is a signed 16-bit word; without the cap a longer text could turn it negative.
// Characters past 32767 are ignored.
int16_t ClampLength(size_t length) {
    return static_cast<int16_t>(std::min<size_t>(length, std::numeric_limits<int16_t>::max()));
}

}  // namespace

double StrokeSizeOfHeight(double height) {
    // While a Varlo file set is open, texts are sized for the print.
    const double scale = Frame().GetVarloSetFlag() ? PrintScale() : PlanScale();
    // A height of 3 at scale 500 gives a size of 1.5.
    return height * scale / 1000.0;
}

// Replaces dx and dy rather than adding to them. The sine and cosine products already contain the
// size, so the advance stays in glyph units. With advance 4, size 2 and angle 0, top-right gives
// dx = -8 and dy = -2.
void StrokeAlignmentOffset(int32_t alignment, double advance, double size, double angle,
                           double sizeSine, double sizeCosine, double& dx, double& dy) {
    dx = 0.0;
    dy = 0.0;
    bool down = false;
    switch (alignment) {
        case kAlignTopLeft:
            down = true;
            break;
        case kAlignTopRight:
            dx -= advance * sizeCosine;
            dy -= advance * sizeSine;
            down = true;
            break;
        case kAlignTopCentre:
            dx -= advance * sizeCosine / 2.0;
            dy -= advance * sizeSine / 2.0;
            down = true;
            break;
        case kAlignBottomRight:
            dx -= advance * sizeCosine;
            dy -= advance * sizeSine;
            break;
        case kAlignBottomCentre:
            dx -= advance * sizeCosine / 2.0;
            dy -= advance * sizeSine / 2.0;
            break;
        default:  // the left end of the baseline: 8, 24 and any other code
            break;
    }
    if (down) {
        // Top means one size above the baseline.
        dx += size * std::sin(angle);
        dy -= size * std::cos(angle);
    }
}

TextDrv::~TextDrv() = default;

// ---- The font file --------------------------------------------------------

void TextDrv::Serialize(Archive& ar) {
    // Loading reads the same order back: the count, then a code and an object for each glyph.
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_glyphs.size()));
        for (const auto& [code, glyph] : m_glyphs) {
            ar.WriteWord(code);
            ar.WriteObject(glyph.get());
        }
        return;
    }
    const uint32_t count = ar.ReadCount();
    // Checked before the loop, so a damaged count cannot start a long run of reads. Each glyph
    // takes at least 14 bytes, so 140 remaining bytes allow 10. Dividing avoids the overflow a
    // multiplication could have.
    if (count > ar.Remaining() / kMinGlyphBytes)
        throw ArchiveError(ArchiveError::Kind::EndOfFile,
                           "Unexpected end of file: glyph count past the end");
    // One flag for each 16-bit code. It covers this read alone: a glyph the font held before is
    // replaced, not taken as a duplicate.
    std::vector<bool> seen(std::numeric_limits<uint16_t>::max() + 1);
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t code = ar.ReadWord();
        // A code given twice is damage. Replacing the earlier glyph would
        // free an object the archive still indexes, which a later
        // back-reference would then reach.
        if (seen[code])
            throw ArchiveError(ArchiveError::Kind::BadIndex, "Character code given twice");
        // Each glyph is owned by the map alone: a back-reference to a glyph
        // read before fails as owned twice.
        std::unique_ptr<CharDrv> glyph = ar.ReadOwned<CharDrv>();
        if (!glyph)
            throw ArchiveError(ArchiveError::Kind::BadIndex, "Character without a glyph");
        seen[code] = true;
        AddGlyph(code, std::move(glyph));
    }
}

int16_t TextDrv::LoadFontFile() { return ReadFontFile(); }

int16_t TextDrv::ReadFontFile() {
    const std::optional<std::filesystem::path> path =
        FindFile(ThePaths().InstallDir(), kFontFileName);
    if (!path || !FileExists(*path)) return kFailed;
    std::string bytes;
    if (!ReadFile(*path, bytes)) return kFailed;

    // A damaged file must leave the font as it was, so it is read into a
    // font of its own first.
    TextDrv loaded;
    try {
        Archive ar(bytes);
        loaded.Serialize(ar);
    } catch (const ArchiveError&) {
        return kFailed;
    } catch (const std::bad_alloc&) {
        return kFailed;
    }
    // A file can read without error and still lack a glyph the layout relies on.
    if (!loaded.IsSound()) return kFailed;

    // The old glyphs move into `loaded` and die with it on return, so the layout must be emptied
    // and the byte table rebuilt, or both would point at freed glyphs.
    m_layout.clear();
    m_glyphs.swap(loaded.m_glyphs);
    IndexGlyphs();
    return kDone;
}

// ---- Glyphs ---------------------------------------------------------------

void TextDrv::AddGlyph(uint16_t code, std::unique_ptr<CharDrv> glyph) {
    if (!glyph) return;
    // The layout may point at the glyph being replaced.
    m_layout.clear();
    m_glyphs[code] = std::move(glyph);
    // Needed after each change, and for more than the one code: a new "!" also changes the entries
    // of the bytes it stands in for.
    IndexGlyphs();
}

// Afterwards the byte table holds only null pointers, so a layout comes out empty with an advance
// of 0.
void TextDrv::Clear() {
    m_layout.clear();
    m_glyphs.clear();
    IndexGlyphs();
}

// Demands the blank, the substitute and the filler, then checks the strokes and values of each
// glyph. The map's pointers are used without a null test because loading and AddGlyph both refuse
// null glyphs.
bool TextDrv::IsSound() const {
    for (uint16_t code : {kSpaceGlyph, kSubstituteGlyph, kFillerGlyph})
        if (!FindGlyph(code)) return false;
    for (const auto& [code, glyph] : m_glyphs)
        if (!glyph->BeginsWithStrokeStart() || !glyph->HasFiniteValues()) return false;
    return true;
}

CharDrv* TextDrv::FindGlyph(uint16_t code) const {
    auto it = m_glyphs.find(code);
    return it == m_glyphs.end() ? nullptr : it->second.get();
}

// Resolves the code mapping and the substitute once for all 256 bytes, so layout needs just one
// array access a character. An entry is null only when both the byte's glyph and "!" are absent.
void TextDrv::IndexGlyphs() {
    CharDrv* substitute = FindGlyph(kSubstituteGlyph);
    for (int byte = 0; byte < 256; ++byte) {
        CharDrv* glyph = FindGlyph(GlyphCode(static_cast<uint8_t>(byte)));
        m_byteGlyphs[static_cast<size_t>(byte)] = glyph ? glyph : substitute;
    }
}

CharDrv* TextDrv::GlyphForByte(uint8_t byte) const { return m_byteGlyphs[byte]; }

// Bytes with the high bit set fold onto the lower half: 0xC1 becomes 0x41, "A". The degree and
// squared glyphs have codes above 127, which the mask cannot produce, so no other byte reaches
// them.
uint8_t TextDrv::GlyphCode(uint8_t byte) {
    if (byte == kDegreeByte) return kDegreeGlyph;
    if (byte == kSquaredByte) return kSquaredGlyph;
    return byte & 0x7F;
}

// ---- Style ----------------------------------------------------------------

int16_t TextDrv::SetTextStyle(double height, double angle, int32_t alignment, uint8_t colour) {
    m_angle = angle;
    m_alignment = alignment;
    m_size = StrokeSizeOfHeight(height);
    // Selecting the pen is what sets this apart from SetMeasureStyle, which leaves the output
    // device alone.
    if (!theOutputDevice().SelectTextPen(colour, height)) return kFailed;
    return SetMeasureStyle(height, angle, alignment);
}

int16_t TextDrv::SetMeasureStyle(double height, double angle, int32_t alignment) {
    m_angle = angle;
    m_alignment = alignment;
    m_size = StrokeSizeOfHeight(height);
    // Kept as products because alignment and each glyph's rotation use them; they must be renewed
    // whenever size or angle changes.
    m_sizeSine = std::sin(angle) * m_size;
    m_sizeCosine = std::cos(angle) * m_size;
    return kDone;
}

int16_t TextDrv::SetSizeAndAngle(double height, double angle, int32_t alignment) {
    m_angle = angle;
    m_alignment = alignment;
    // Takes the plan scale even while a Varlo file set is open, unlike the two style setters
    // above.
    m_size = height * PlanScale() / 1000.0;
    m_sizeSine = std::sin(angle) * m_size;
    m_sizeCosine = std::cos(angle) * m_size;
    return kDone;
}

// ---- Layout and measuring -------------------------------------------------

double TextDrv::LayoutString(const std::string& text) {
    // Must come before LayoutChars, which lays out no more than this length. The result is in
    // world units, while m_totalAdvance stays in glyph units.
    m_stringLength = ClampLength(text.size());
    LayoutChars(text);
    return m_totalAdvance * m_size;
}

int16_t TextDrv::LayoutChars(std::string_view chars) {
    const size_t count =
        m_stringLength > 0 ? std::min(static_cast<size_t>(m_stringLength), chars.size()) : 0;
    m_layout.clear();
    m_totalAdvance = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<uint8_t>(chars[i]);
        CharDrv* glyph = GlyphForByte(byte);
        if (!glyph) continue;  // neither its glyph nor "!"
        m_totalAdvance += glyph->GetAdvance();
        m_layout.push_back(glyph);
        // The mapped code is tested, not the byte, so 0xA0, which maps to the blank, is not drawn
        // either. The flag sits on the shared glyph and is read by DrawString.
        const uint8_t code = GlyphCode(byte);
        if (code == kSpaceGlyph || code == kFillerGlyph) glyph->SetDrawnFlag(0);
    }
    return kDone;
}

// Gives glyph units, not multiplied by the size as in LayoutString. Though const, it updates the
// string length and total advance; the layout stays as it was.
int16_t TextDrv::MeasureString(const std::string& text, double& out) const {
    m_stringLength = ClampLength(text.size());
    const size_t count = static_cast<size_t>(m_stringLength);
    double total = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const CharDrv* glyph = GlyphForByte(static_cast<uint8_t>(text[i]));
        if (glyph) total += glyph->GetAdvance();
    }
    m_totalAdvance = total;
    out = total;
    return kDone;
}

// Needs the total advance of the current layout and adds to the pen, so the pen must be set anew
// before each call.
void TextDrv::AlignString() {
    double dx = 0.0;
    double dy = 0.0;
    StrokeAlignmentOffset(m_alignment, m_totalAdvance, m_size, m_angle, m_sizeSine, m_sizeCosine,
                          dx, dy);
    m_penX += dx;
    m_penY += dy;
}

int16_t TextDrv::FitSpacing(double x1, double y1, double x2, double y2, const std::string& text) {
    const double half = 0.5 * m_size;
    m_stringLength = ClampLength(text.size());
    LayoutChars(text);
    // The text's width plus two sizes of margin. From here m_totalAdvance holds world units until
    // the next layout or measurement.
    const double needed = m_totalAdvance * m_size + 4.0 * half;
    m_totalAdvance = needed;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // The count becomes blanks between the degrees, minutes and seconds, so the
    // room is counted in the font's own blank; half a size without one.
    const CharDrv* blank = GlyphForByte(kSpaceGlyph);
    const double step =
        blank && blank->GetAdvance() > 0.0 ? blank->GetAdvance() * m_size : half;
    // Also no room without a size to count it in.
    if (!(distance > needed) || !(step > 0.0)) return 0;
    // With size 2, advance 5 and a blank of 0.5, needed is 14 and the step 1; a distance of 30
    // leaves 16 steps, and the answer is 8.
    const double steps = (distance - needed) / step;
    // Below 65536 the halved count is at most 32767 and fits the return type; larger counts are
    // capped there.
    if (!(steps < 65536.0)) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(static_cast<int32_t>(steps) / 2);
}

// ---- Drawing --------------------------------------------------------------

void TextDrv::DrawString(double x, double y, const std::string& text) {
    m_penX = x;
    m_penY = y;
    LayoutString(text);
    AlignString();
    for (size_t i = 0; i < m_layout.size(); ++i) {
        // The pen moves by the glyph before, just ahead of placing the next one, so after the loop
        // it stands at the start of the last glyph.
        if (i > 0) m_layout[i - 1]->AdvancePosition(m_penX, m_penY);
        CharDrv* glyph = m_layout[i];
        // A letter used twice is the same glyph object in the layout, so rotation and origin must
        // be set right before each drawing.
        glyph->SetRotation(m_sizeSine, m_sizeCosine);
        glyph->SetOrigin(m_penX, m_penY);
        // A glyph cut short by the device does not stop the string.
        if (glyph->GetDrawnFlag() == 1) glyph->Draw();
    }
}

// Relies on the length and advance of a fresh layout and on a width other than 0. 60 characters,
// 90 wide, in a width of 30 give 3 lines of 20. When not even one character fits a line, the
// answer is false and the text stays whole.
bool TextDrv::NeedsBreaking(uint16_t width, double& lines, int& charsPerLine) const {
    lines = m_totalAdvance * m_size / width;
    if (!(lines >= 1.0)) lines = 1.0;
    // lines is at least 1, so this stays within the string length.
    charsPerLine = static_cast<int>(m_stringLength / lines);
    return charsPerLine < m_stringLength && charsPerLine > 0;
}

uint16_t TextDrv::DrawStringWrapped(double x, double y, const std::string& text,
                                    uint16_t width) {
    if (text.empty()) return kDrawnOneLine;
    if (width == 0) {
        DrawString(x, y, text);
        return kDrawnOneLine;
    }
    m_stringLength = ClampLength(text.size());
    m_penX = x;
    m_penY = y;
    LayoutChars(text);
    AlignString();
    double lines = 1.0;
    int charsPerLine = 0;
    if (!NeedsBreaking(width, lines, charsPerLine)) {
        // DrawString sets the pen and lays out again, so the alignment applied above is not
        // counted twice.
        DrawString(x, y, text);
        return kDrawnOneLine;
    }
    // At size 1.5 and plan scale 500 the gap is 1, so lines lie 2.5 apart.
    const double spacing = m_size + kLineGapPerScale * PlanScale();
    TheDrawingView().OutputStrokeTextFitted(x, y, text, spacing, charsPerLine, width, lines);
    return kHandedToView;
}

// Makes the same decision as DrawStringWrapped without drawing. The spacing is set even when the
// text stays on one line.
std::vector<std::string> TextDrv::WrappedLines(const std::string& text, uint16_t width,
                                               double& spacing) {
    spacing = m_size + kLineGapPerScale * PlanScale();
    if (text.empty() || width == 0) return {text};
    m_stringLength = ClampLength(text.size());
    LayoutChars(text);
    double lines = 1.0;
    int charsPerLine = 0;
    if (!NeedsBreaking(width, lines, charsPerLine)) return {text};
    // The measure lays out each line in this font and overwrites its length and advance, so
    // `lines` and `charsPerLine` have to be settled before.
    return BreakStrokeTextFitted(text, charsPerLine, width, lines,
                                 [this](const std::string& line) { return LayoutString(line); });
}

void TextDrv::ExportString(const std::string& layer, double x, double y, double height,
                           double angle, const std::string& text, uint16_t width) {
    if (text.empty()) return;
    OutputDevice& device = theOutputDevice();
    if (width == 0) {
        device.WriteDxfText(layer, x, y, height, angle, text);
        return;
    }
    m_stringLength = ClampLength(text.size());
    m_penX = x;
    m_penY = y;
    // The size must be in place before the break is decided, and the view's breaker may measure at
    // it afterwards. With width 0 the function returns earlier and the font's style stays
    // unchanged.
    SetSizeAndAngle(height, angle, kAlignTopLeft);
    LayoutChars(text);
    AlignString();
    double lines = 1.0;
    int charsPerLine = 0;
    if (!NeedsBreaking(width, lines, charsPerLine)) {
        // Written at the given x and y, not at the aligned pen.
        device.WriteDxfText(layer, x, y, height, angle, text);
        return;
    }
    const double spacing = m_size + kLineGapPerScale * PlanScale();
    TheDrawingView().OutputStrokeTextWrapped(layer, x, y, text, height, angle, spacing, charsPerLine,
                                         width);
}
