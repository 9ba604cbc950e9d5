/*
 * Turns Hershey stroke-font text into a serialized TextDrv font file. BuildFontFile runs the whole
 * path: ParseHershey reads the text into records, BuildStrokeFont scales them into CharDrv glyphs
 * keyed by character code, and the bytes are written last. A record's position, not its number,
 * decides its code, so the order of the source matters. Each step returns false and fills the
 * error text at the first problem, before the output file is touched.
 */
#include "tools/fontbuilder/FontBuilder.h"

#include <memory>

#include "plan/CharDrv.h"
#include "plan/TextDrv.h"
#include "platform/Archive.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"

namespace {

// Coordinates are stored as characters counted from this one: "R" is 0, "S" is 1 and "M" is -5.
constexpr char kOrigin = 'R';
// Source units: capitals stand on y = 9 and reach y = -12.
constexpr int kBaseline = 9;
constexpr int kCapHeight = 21;

constexpr uint16_t kFirstCode = 0x20;
constexpr uint16_t kLastCode = 0x7E;
constexpr uint16_t kFillerCode = '#';
constexpr double kFillerAdvance = 0.1;
constexpr uint16_t kDegreeCode = 130;
constexpr uint16_t kSquaredCode = 128;
// Record of the small circle that follows "~" in the Roman sets.
constexpr size_t kCircleRecord = 0x7F - kFirstCode;
// The superscript two: the "2" at 3/5, its foot at 2/5 of cap height.
constexpr int kSuperNumerator = 3;
constexpr int kSuperDenominator = 5;
constexpr int kSuperRaise = kCapHeight * 2;

// Header numbers are padded with blanks, so a blank is as valid as a digit; a sign is not, which
// keeps the count from being negative.
bool IsBlankOrDigit(char c) { return c == ' ' || (c >= '0' && c <= '9'); }

// Glyph-unit coordinates are quotients of whole numbers, one rounding
// each, so every run on every machine gives the same bytes. A glyph is
// scaled by numerator / denominator; `raise` is added to the flipped and
// scaled y before the division by cap height x denominator.
struct Placement {
    int numerator = 1;
    int denominator = 1;
    int raise = 0;
};

// Measured from the left bound, so a glyph starts at 0 whatever its source position.
double GlyphX(int x, int left, const Placement& p) {
    return static_cast<double>((x - left) * p.numerator) /
           static_cast<double>(kCapHeight * p.denominator);
}

// Source y grows downwards, so it is subtracted from the baseline; capitals then run from 0 to 1.
// For the superscript two the foot, y = 9, gives (0 x 3 + 42) / 105 = 0.4 and the top, y = -12,
// gives (21 x 3 + 42) / 105 = 1.
double GlyphY(int y, const Placement& p) {
    return static_cast<double>((kBaseline - y) * p.numerator + p.raise) /
           static_cast<double>(kCapHeight * p.denominator);
}

// The distance between the bounds, not the drawn width: bounds of -8 and 8 at plain scale give 16
// / 21, about 0.762.
double Advance(const HersheyGlyph& g, const Placement& p) {
    return static_cast<double>((g.right - g.left) * p.numerator) /
           static_cast<double>(kCapHeight * p.denominator);
}

// The sign of x tells a stroke's start from its continuation, so points must lie where the sign is
// free to carry that. `out` is set only when the glyph passes every check.
bool MakeGlyph(uint16_t code, const HersheyGlyph& source, const Placement& placement,
               std::unique_ptr<CharDrv>& out, std::string& error) {
    auto glyph = std::make_unique<CharDrv>();
    for (const auto& stroke : source.strokes) {
        bool start = true;
        for (const auto& [sx, sy] : stroke) {
            const double x = GlyphX(sx, source.left, placement);
            const double y = GlyphY(sy, placement);
            // A start left of 0 would turn positive when negated and read as a continuation of the
            // stroke before.
            if (start && x < 0.0) {
                error = Format("Glyph %u (record %d): a stroke starts left of 0", code,
                               source.number);
                return false;
            }
            // Zero is refused here too, since a stored 0 stands for a start at the left edge; a
            // continuing point there would break the stroke in two.
            if (!start && x <= 0.0) {
                error = Format("Glyph %u (record %d): a stroke continues at x %g", code,
                               source.number, x);
                return false;
            }
            // A start is stored negated; 0 stays 0.
            glyph->AddPoint(start ? (x == 0.0 ? 0.0 : -x) : x, y);
            start = false;
        }
    }
    glyph->SetAdvance(Advance(source, placement));
    if (!CheckGlyph(code, *glyph, error)) return false;
    out = std::move(glyph);
    return true;
}

}  // namespace

// A record is a five-character number, a three-character count and that many character pairs, the
// first pair being the left and right bounds. "    1  6RZRMZM RRSZS" has 6 pairs: bounds 0 and 8,
// a stroke from (0, -5) to (8, -5), a pen-up, and a stroke from (0, 1) to (8, 1).
bool ParseHershey(std::string_view text, std::vector<HersheyGlyph>& out, std::string& error) {
    out.clear();
    size_t pos = 0;
    auto skipLineEnds = [&] {
        while (pos < text.size() && (text[pos] == '\n' || text[pos] == '\r')) ++pos;
    };
    skipLineEnds();
    while (pos < text.size()) {
        if (text.size() - pos < 8) {
            error = Format("Record %zu: header cut short", out.size() + 1);
            return false;
        }
        for (size_t i = 0; i < 8; ++i) {
            if (!IsBlankOrDigit(text[pos + i])) {
                error = Format("Record %zu: bad header", out.size() + 1);
                return false;
            }
        }
        HersheyGlyph glyph;
        glyph.number = ParseInt(text.substr(pos, 5));
        const int count = ParseInt(text.substr(pos + 5, 3));
        pos += 8;
        // The count includes the bounds, so anything below 1 would leave pairs[0] and pairs[1]
        // unset.
        if (count < 1) {
            error = Format("Record %d: no bounds", glyph.number);
            return false;
        }
        // The pairs, running over line ends.
        std::string pairs;
        // Three digits limit the count to 999, so this reserves at most 1998 characters.
        pairs.reserve(static_cast<size_t>(count) * 2);
        while (pairs.size() < static_cast<size_t>(count) * 2 && pos < text.size()) {
            const char c = text[pos++];
            if (c == '\n' || c == '\r') continue;
            if (c < ' ' || c > '~') {
                error = Format("Record %d: bad character", glyph.number);
                return false;
            }
            pairs.push_back(c);
        }
        if (pairs.size() < static_cast<size_t>(count) * 2) {
            error = Format("Record %d: cut short", glyph.number);
            return false;
        }
        glyph.left = pairs[0] - kOrigin;
        glyph.right = pairs[1] - kOrigin;
        bool penUp = true;
        // A stroke is opened by the first point after a pen-up, not by the pen-up itself, so
        // repeated or trailing pen-ups leave no empty strokes.
        for (size_t i = 2; i < pairs.size(); i += 2) {
            if (pairs[i] == ' ' && pairs[i + 1] == 'R') {
                penUp = true;
                continue;
            }
            if (penUp) glyph.strokes.emplace_back();
            penUp = false;
            glyph.strokes.back().emplace_back(pairs[i] - kOrigin, pairs[i + 1] - kOrigin);
        }
        out.push_back(std::move(glyph));
        // Anything after the pairs up to the line end is not part of the record.
        while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r') {
            // Trailing blanks are let through; any other character means the count and the pairs
            // disagree.
            if (text[pos] != ' ') {
                error = Format("Record %d: more pairs than counted", out.back().number);
                return false;
            }
            ++pos;
        }
        skipLineEnds();
    }
    return true;
}

// Replaces whatever the font held. On failure it may be left with some of its glyphs, so callers
// should use it only after true is returned.
bool BuildStrokeFont(const std::vector<HersheyGlyph>& records, TextDrv& font,
                     std::string& error) {
    font.Clear();
    const Placement plain;
    for (uint16_t code = kFirstCode; code <= kLastCode; ++code) {
        const size_t index = code - kFirstCode;
        // Guards the index; a source this short is then refused below, where the circle's record
        // is required.
        if (index >= records.size()) break;
        std::unique_ptr<CharDrv> glyph;
        // The record at this position is passed over: the glyph has no strokes and only a small
        // advance.
        if (code == kFillerCode) {
            glyph = std::make_unique<CharDrv>();
            glyph->SetAdvance(kFillerAdvance);
        } else if (!MakeGlyph(code, records[index], plain, glyph, error)) {
            return false;
        }
        font.AddGlyph(code, std::move(glyph));
    }

    if (records.size() <= kCircleRecord) {
        error = "No record for the degree sign";
        return false;
    }
    std::unique_ptr<CharDrv> degree;
    if (!MakeGlyph(kDegreeCode, records[kCircleRecord], plain, degree, error)) return false;
    font.AddGlyph(kDegreeCode, std::move(degree));

    const size_t two = '2' - kFirstCode;
    if (records.size() <= two) {
        error = "No record for the superscript two";
        return false;
    }
    const Placement superscript{kSuperNumerator, kSuperDenominator, kSuperRaise};
    std::unique_ptr<CharDrv> squared;
    if (!MakeGlyph(kSquaredCode, records[two], superscript, squared, error)) return false;
    font.AddGlyph(kSquaredCode, std::move(squared));

    return CheckStrokeFont(font, error);
}

// A first point that continues a stroke would have nothing to be drawn from.
bool CheckGlyph(uint16_t code, const CharDrv& glyph, std::string& error) {
    if (!glyph.BeginsWithStrokeStart()) {
        error = Format("Glyph %u: the first point continues a stroke", code);
        return false;
    }
    if (!glyph.HasFiniteValues()) {
        error = Format("Glyph %u: a value is not a finite number", code);
        return false;
    }
    return true;
}

// Looks for the three required glyphs, then repeats the glyph check over the whole font, which
// also covers glyphs added without MakeGlyph, such as the filler.
bool CheckStrokeFont(const TextDrv& font, std::string& error) {
    for (uint16_t code : {uint16_t{' '}, uint16_t{'!'}, uint16_t{'#'}}) {
        if (!font.FindGlyph(code)) {
            error = Format("The font has no glyph for \"%c\"", static_cast<char>(code));
            return false;
        }
    }
    for (const auto& [code, glyph] : font.GetGlyphs())
        if (!CheckGlyph(code, *glyph, error)) return false;
    return true;
}

// Serialized in memory, so the output file is written in one step from complete bytes.
std::string FontFileBytes(TextDrv& font) {
    Archive ar;
    font.Serialize(ar);
    return ar.TakeBuffer();
}

bool BuildFontFile(const std::string& sourcePath, const std::string& outputPath,
                   std::string& error) {
    std::string text;
    if (!ReadFile(sourcePath, text, &error)) return false;
    std::vector<HersheyGlyph> records;
    if (!ParseHershey(text, records, error)) {
        error = sourcePath + ": " + error;
        return false;
    }
    TextDrv font;
    if (!BuildStrokeFont(records, font, error)) {
        // Parse and build errors name only a record or glyph, so the source path is put in front.
        error = sourcePath + ": " + error;
        return false;
    }
    return ReplaceFileContents(outputPath, FontFileBytes(font), &error);
}
