// Title blocks: the fixed texts of a labelled sheet with the job's place
// names, scale, file references, people and dates. Positions are paper
// millimetres from a corner of the paper; every text is sheet furniture
// filed in the plan, so it is saved and edited like any other text.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "model/CalVol.h"
#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "plan/PadLine.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "plan/StrokeLines.h"
#include "plan/StrokeTextExtent.h"
#include "plan/TextBox.h"
#include "plan/TextDrv.h"
#include "platform/Format.h"
#include "platform/TextMetrics.h"

namespace {

// States printed without "NEGERI": Negeri Sembilan and Kuala Lumpur.
constexpr int16_t kStateNegeriSembilan = 5;
constexpr int16_t kStateKualaLumpur = 14;
// Perak's sheets name the coordinate datum.
constexpr int16_t kStatePerak = 8;
constexpr uint8_t kStampWithoutDeclaration = 8;

// The job particulars, or empty ones without a job.
const JobInfo& Particulars() {
    static const JobInfo kEmpty;
    const JobInfo* info = theWorkspace().GetJobInfo();
    return info ? *info : kEmpty;
}

std::string StateLine(const JobInfo& job) {
    const int16_t code = job.GetStateCode();
    if (code == kStateNegeriSembilan || code == kStateKualaLumpur) return job.GetStateName();
    return Format("NEGERI  %s", job.GetStateName().c_str());
}

std::string DistrictLine(const JobInfo& job) {
    if (job.GetDistrict().empty()) return "DAERAH";
    return Format("DAERAH  %s", job.GetDistrict().c_str());
}

// Empty for an area kind other than town, mukim and small town.
std::string AreaLine(const JobInfo& job, bool bareMukim) {
    const char* name = job.GetMukim().c_str();
    switch (job.GetAreaType()) {
        case 0: return Format("BANDAR  %s", name);
        case 1:
            if (bareMukim && job.GetMukim().empty()) return "MUKIM";
            return Format("MUKIM   %s", name);
        case 2: return Format("PEKAN   %s", name);
        default: return {};
    }
}

std::string ScaleLine(uint16_t scale) { return Format("SKALA  1 : %d", static_cast<int>(scale)); }

// The first computation volume: "JK" line of the approval block, or the
// volume's own name first.
std::string VolumeLine(const JobInfo& job, bool named) {
    const CalVol& volume = job.GetCalVol(0);
    const int number = volume.GetVolume();
    const int first = volume.GetStartPage();
    const int last = volume.GetEndPage();
    if (!named) return Format("JK               %d %d-%d", number, first, last);
    return Format("%s %d %d-%d", volume.GetName().c_str(), number, first, last);
}

bool IsSmallSheet(uint8_t type) {
    return type >= kPlanFormatA3 && type <= kPlanFormatC3;
}

// The place column of the section block: first row from top-left, height
// and spacing.
struct PlaceColumn {
    double a, b;
    float height;
    double spacing;
};

PlaceColumn SectionPlaceColumn(uint8_t type, bool oldFormat) {
    switch (type) {
        case kPlanFormatA: return {30, 20, 5, 15};
        case kPlanFormatB: return {312.5, oldFormat ? 19.5 : 15.0, 5, 15};
        case kPlanFormatA3: return {25, 13.5, 4, 10};
        case kPlanFormatB3: return {220, 13.5, 4, 10};
        case kPlanFormatC3: return {320, 215, 4, 10};
        default: return {457, 300, 5, 15};  // types 2 and 27 to 31
    }
}

constexpr float kGlyphSizePerHeight = 1.44f;
// The stroke font's gap between wrapped lines.
constexpr double kWrappedLineGapMm = 2.0;
// Paper kept below a row that wraps in the blocks whose rows stand at
// uneven places: the narrowest gap between their rows.
constexpr double kTitleClearanceMm = 2.0;

// The wrap width of a title text in whole world units at the scale: never
// wider than asked, so that a wrapped text keeps off what stands beside it.
int16_t TitleWrapWidth(double wrapMm, double scale) {
    const double scaled = std::floor(wrapMm * (scale / 1000.0) + 1e-9);
    return static_cast<int16_t>(std::min<double>(scaled, INT16_MAX));
}

// Paper millimetres a wrapped title text reaches below its first line, as
// the font new texts take draws it: its lines after the first, one line
// step each. 0 for a text of one line.
double WrappedDepthMm(const std::string& text, float height, int16_t wrap, double scale) {
    if (text.empty() || wrap <= 0 || !(scale > 0.0)) return 0.0;
    const double factor = scale / 1000.0;
    size_t lines = 1;
    double step = 0.0;
    if (TheDrawingView().GetCurrentFont() == kStrokeFontIndex) {
        TextDrv& font = theWorkspace().GetTextDrv();
        font.SetMeasureStyle(height, 0.0, kAlignTopLeft);
        lines = StrokeWrappedLines(font, text, static_cast<uint16_t>(wrap)).size();
        step = font.GetSize() + kWrappedLineGapMm * scale / 1000.0;
    } else {
        // As the drawing view breaks a TrueType text: the characters a line
        // holds in the share of the text's width the wrap width takes.
        const FaceMetrics& face = TextMetrics().Face(false);
        const double f = kGlyphSizePerHeight * height * scale / 100000.0;
        const double ratio = face.Width(text) * f / wrap;
        step = face.Height() * f;
        if (ratio > 1.0) {
            const auto n = static_cast<size_t>(static_cast<double>(text.size()) / ratio);
            if (n > 0 && n < text.size()) lines = BreakTextIntoLines(text, n).size();
        }
    }
    return lines > 1 ? static_cast<double>(lines - 1) * step / factor : 0.0;
}

// The words of a text: runs of characters between blanks and the dots and
// rules of its fill-in lines, which may be broken anywhere.
std::vector<std::string> WordsOf(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        std::string word;
        for (const char c : line) {
            if (c == ' ' || c == '.' || c == '_') {
                if (!word.empty()) words.push_back(std::move(word));
                word.clear();
            } else {
                word += c;
            }
        }
        if (!word.empty()) words.push_back(std::move(word));
    }
    return words;
}

// Whether a title text wrapped at `wrap` world units is broken inside a
// word, as the font new texts take breaks it.
bool SplitsAWord(const std::string& text, float height, int16_t wrap, double scale) {
    if (text.empty() || wrap <= 0 || !(scale > 0.0)) return false;
    std::vector<std::string> lines;
    if (TheDrawingView().GetCurrentFont() == kStrokeFontIndex) {
        TextDrv& font = theWorkspace().GetTextDrv();
        font.SetMeasureStyle(height, 0.0, kAlignTopLeft);
        double spacing = 0.0;
        lines = font.WrappedLines(text, static_cast<uint16_t>(wrap), spacing);
    } else {
        const FaceMetrics& face = TextMetrics().Face(false);
        const double f = kGlyphSizePerHeight * height * scale / 100000.0;
        const double ratio = face.Width(text) * f / wrap;
        if (!(ratio > 1.0)) return false;
        const auto n = static_cast<size_t>(static_cast<double>(text.size()) / ratio);
        if (n == 0 || n >= text.size()) return n == 0;
        lines = BreakTextIntoLines(text, n);
    }
    return lines.size() > 1 && WordsOf(lines) != WordsOf({text});
}

// The wrap width a text takes so that no word of it is broken: the width
// asked, or wider in steps of 2 mm up to `roomMm` (the widest when even
// that breaks one).
double WholeWordWrapMm(const std::string& text, float height, double wrapMm, double roomMm,
                       double scale) {
    if (wrapMm <= 0.0 || !SplitsAWord(text, height, TitleWrapWidth(wrapMm, scale), scale))
        return wrapMm;
    double wider = wrapMm;
    while (wider + 2.0 <= roomMm) {
        wider += 2.0;
        if (!SplitsAWord(text, height, TitleWrapWidth(wider, scale), scale)) return wider;
    }
    return std::max(wrapMm, roomMm);
}

}  // namespace

// ---- Helpers ------------------------------------------------------------------

void Plan::AddTitleText(const std::string& text, double x, double y, float height,
                        double wrapMm) {
    // A missing field leaves nothing to show: no text is filed for it.
    if (text.empty()) return;
    const int16_t wrap = TitleWrapWidth(wrapMm, GetScale());
    auto title = std::make_unique<GraphicText>();
    title->InitTitleText(text, x, y, height, wrap);
    title->Draw(kRasterDraw);
    title->SetRole(kTextSheetFurniture);
    AddText(title.release());
}

void Plan::FileTitleText(std::unique_ptr<GraphicText> title) {
    title->Draw(kRasterDraw);
    title->SetRole(kTextSheetFurniture);
    AddText(title.release());
}

void Plan::AddTitleRow(const std::string& text, double a, double b, float height,
                       double wrapMm, TitleColumn& column) {
    if (text.empty()) return;
    // A word wider than the wrap takes the empty paper up to the map (left
    // of it) or the paper's edge rather than being broken.
    double width, paperHeight, mapLeft, mapTop, mapRight, mapBottom;
    MapOnPaperMm(width, paperHeight, mapLeft, mapTop, mapRight, mapBottom);
    const double edge = a < mapLeft && b < mapBottom ? mapLeft : width;
    wrapMm = WholeWordWrapMm(text, height, wrapMm, edge - 2.0 - a, GetScale());
    // A row keeps its own place unless the lines above reach it.
    const double depth = WrappedDepthMm(text, height, TitleWrapWidth(wrapMm, GetScale()),
                                        GetScale()) +
                         height + column.clearanceMm;
    double x, y;
    if (column.fromTop) {
        if (column.reachMm > b) b = column.reachMm;
        FromTopLeft(a, b, x, y);
        column.reachMm = b + depth;
    } else {
        if (column.reachMm < b) b = column.reachMm;
        FromBottomLeft(a, b, x, y);
        column.reachMm = b - depth;
    }
    AddTitleText(text, x, y, height, wrapMm);
}

void Plan::FromTopLeft(double a, double b, double& x, double& y) const {
    double x1, y1, x2, y2;
    GetPaper(x1, y1, x2, y2);
    x = x1 + a * SheetFactor();
    y = y2 - b * SheetFactor();
}

void Plan::FromBottomLeft(double a, double b, double& x, double& y) const {
    double x1, y1, x2, y2;
    GetPaper(x1, y1, x2, y2);
    x = x1 + a * SheetFactor();
    y = y1 + b * SheetFactor();
}

void Plan::DrawTitleBlock() {
    const uint8_t type = m_planType;
    if (type == kPlanFormatAO) {
        DrawApprovalTitleBlock();
        return;
    }
    if (type > kPlanFormatC3 && (type < kPlanFormatCP || type > kPlanFormatTL)) return;
    switch (theWorkspace().GetRegionMode()) {
        case kRegion21: DrawEnglishTitleBlock(); break;
        case kRegion22: DrawBruneiTitleBlock(); break;
        default: DrawSectionTitleBlock(); break;
    }
}

// ---- Approval ---------------------------------------------------------------

void Plan::DrawApprovalTitleBlock() {
    const JobInfo& job = Particulars();
    constexpr double kWrap = 105.0;
    const SurveyDate& done = job.GetCompletionDate();
    std::string date;
    if (done.m_day != 0 && done.m_month != 0 && done.m_year != 0)
        date = Format("%02d/%02d/%04d", done.m_day, done.m_month, done.m_year);
    struct Row {
        std::string text;
        double a, b;
        float height;
    };
    const Row rows[] = {
        {StateLine(job), 30, 30, 5.5f},
        {DistrictLine(job), 30, 45, 5.5f},
        {AreaLine(job, true), 30, 60, 5.5f},
        {ScaleLine(GetScale()), 30, 105, 4.0f},
        {Format("No. Fail              %s", job.GetSurveyFileRef().c_str()), 30, 185, 3.0f},
        {"Lembar Piawai ", 30, 195, 3.0f},
        {Format("Diukur oleh            %s", job.GetSurveyedBy().c_str()), 30, 205, 3.0f},
        {"Ukuran Siap pada       " + date, 30, 215, 3.0f},
        {"BK ", 30, 225, 3.0f},
        {VolumeLine(job, false), 30, 235, 3.0f},
        {"Disediakan oleh", 30, 500, 2.5f},
        {Format("Diperiksa oleh       %s", job.GetCheckedBy().c_str()), 30, 530, 2.5f},
        {Format("Diluluskan oleh       %s", job.GetApprovedBy().c_str()), 30, 560, 2.5f},
        {"PENGARAH UKUR", 80, 590, 2.5f},
    };
    // One column: a place name that wraps moves the rows it reaches down.
    TitleColumn column{kTitleClearanceMm};
    for (const Row& row : rows) AddTitleRow(row.text, row.a, row.b, row.height, kWrap, column);
}

// ---- Laying out a block ---------------------------------------------------

namespace {

// Paper kept between a title text and the paper's edge or the frame line.
constexpr double kTitleEdgeMm = 2.0;
// Paper kept beside a text of another column.
constexpr double kTitleSideGapMm = 1.0;
// The narrowest a text is wrapped to keep it off the map, the paper's edge
// or a column to its right.
constexpr double kNarrowestTitleWrapMm = 10.0;
// Texts that do not fit at their size are set smaller, in steps, down to
// this share of it; the smallest is kept when nothing fits.
constexpr double kSmallestTitleShare = 0.4;
constexpr double kTitleShareStep = 0.05;
// No text of a plan is set smaller than this.
constexpr double kSmallestPlanTextMm = 2.0;
// How far slashes and brackets rise above a capital, as a share of the
// height.
constexpr double kInkRiseShare = 0.25;
// Paper kept below descenders: the next row's letters rise a little above
// their place.
constexpr double kInkClearMm = 0.2;



// A box in paper millimetres from the paper's top-left corner, y down.
struct PaperBox {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    // How far its descenders reach below its last baseline: no text above
    // or below may come into them, whatever the gap.
    double descender = 0.0;
};

bool Meets(const PaperBox& a, const PaperBox& b, double gap) {
    return a.left < b.right + kTitleSideGapMm && b.left < a.right + kTitleSideGapMm &&
           a.top < b.bottom + std::max(gap, b.descender) &&
           b.top < a.bottom + std::max(gap, a.descender);
}

}  // namespace

// One text of a laid-out block: its place as the block gives it (paper
// millimetres from the paper's top-left corner), its height and wrap, the
// paper it keeps below any text above it that it would meet, and, for a
// text that hangs from another one (the declaration from the stamp), that
// text and how far below it it stands.
struct Plan::TitleEntry {
    std::string text;
    double a = 0.0, b = 0.0;
    float height = 2.0f;
    double wrapMm = 0.0;
    double gapMm = kTitleClearanceMm;
    int anchor = -1;
    // The row before it in its column, or -1.
    int after = -1;
    bool stamp = false;
};

void Plan::MapOnPaperMm(double& width, double& height, double& left, double& top,
                        double& right, double& bottom) const {
    double px1, py1, px2, py2;
    GetPaper(px1, py1, px2, py2);
    const double s = SheetFactor();
    width = (px2 - px1) / s;
    height = (py2 - py1) / s;
    double fx1, fy1, fx2, fy2;
    m_frame.Get(fx1, fy1, fx2, fy2);
    left = (std::min(fx1, fx2) - px1) / s;
    top = (py2 - std::max(fy1, fy2)) / s;
    right = (std::max(fx1, fx2) - px1) / s;
    bottom = (py2 - std::min(fy1, fy2)) / s;
}

// Lays the entries out at a share of their size: each at its place unless
// it would come near a text laid out before it, or the map; then below it
// by its gap. A text is wrapped narrower where it would reach the map, the
// paper's edge or a text beside it. The texts made and how far the block
// runs past the paper (0 when it fits).
double Plan::LayOutTitleEntries(const std::vector<TitleEntry>& entries, double share,
                                std::vector<std::unique_ptr<GraphicText>>& made,
                                bool wholeWords) const {
    double px1, py1, px2, py2;
    GetPaper(px1, py1, px2, py2);
    const double s = SheetFactor();
    double paperWidth, paperHeight;
    PaperBox map;
    MapOnPaperMm(paperWidth, paperHeight, map.left, map.top, map.right, map.bottom);
    const bool stroke = TheDrawingView().GetCurrentFont() == kStrokeFontIndex;
    const double descent = stroke ? StrokeDescent(theWorkspace().GetTextDrv()) : 0.0;
    // The plan number the sheet shows once labelled: the rows keep off it.
    PaperBox numberBox;
    const PaperBox* number = nullptr;
    GraphicText planNumber;
    if (MakePlanNumberText(planNumber) && planNumber.UpdateExtent() == 1) {
        double l, lo, r, hi;
        TextBoxBounds(planNumber.GetBox(), l, lo, r, hi);
        numberBox = {(l - px1) / s, (py2 - hi) / s, (r - px1) / s,
                     (py2 - lo) / s + descent * planNumber.GetHeight()};
        number = &numberBox;
    }
    // The block closes up towards its first row as its texts get smaller.
    double top = 1e300;
    for (const TitleEntry& entry : entries)
        if (entry.anchor < 0) top = std::min(top, entry.b);
    std::vector<PaperBox> boxes(entries.size());
    std::vector<double> rows(entries.size(), 0.0);
    std::vector<bool> laid(entries.size(), false);
    made.clear();
    made.resize(entries.size());
    double overrun = 0.0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TitleEntry& entry = entries[i];
        if (entry.text.empty() && !entry.stamp) continue;
        const double a = entry.a;
        double b = top + (entry.b - top) * share;
        if (entry.anchor >= 0) {
            const auto at = static_cast<size_t>(entry.anchor);
            if (!laid[at]) continue;
            b = rows[at] + entry.b * share;
        }
        // A row of a column keeps its distance below the row before it
        // (the last one shown).
        int before = entry.after;
        while (before >= 0 && !laid[static_cast<size_t>(before)])
            before = entries[static_cast<size_t>(before)].after;
        if (before >= 0) {
            const auto k = static_cast<size_t>(before);
            b = std::max(b, rows[k] + (entry.b - entries[k].b) * share);
        }
        const float height = static_cast<float>(
            std::max(entry.height * share, std::min<double>(entry.height, kSmallestPlanTextMm)));
        // It moves when it would come nearer than the narrowest gap to a
        // text above it, and then keeps its column's gap below that text.
        const double gap = entry.gapMm * share;
        const double nearest = std::min(entry.gapMm, kTitleClearanceMm) * share;
        // Left of the map and beside it a text ends before it; elsewhere
        // before the paper's edge.
        const auto limitAt = [&](double row) {
            return (a < map.left && row < map.bottom ? map.left : paperWidth) - kTitleEdgeMm;
        };
        const auto splits = [&](double wrapMm) {
            return wholeWords && SplitsAWord(entry.text, height, TitleWrapWidth(wrapMm, GetScale()),
                                             GetScale());
        };
        double wrap = entry.wrapMm;
        // How far its letters reach below its last baseline.
        const double descender =
            entry.text.find_first_of("gjpqy,;()[]{}/|@$Q_") != std::string::npos
                ? descent * height + kInkClearMm
                : 0.0;
        auto text = std::make_unique<GraphicText>();
        PaperBox box;
        double ink = 0.0;
        for (int step = 0; step < 400; ++step) {
            const double limit = limitAt(b);
            const double x = px1 + a * s, y = py2 - b * s;
            text->InitTitleText(entry.text, x, y, height, TitleWrapWidth(wrap, GetScale()));
            if (text->UpdateExtent() != 1) {
                // An empty stamp: no ink, its place kept.
                box = {a, b, a, b};
                ink = b;
                break;
            }
            double l, lo, r, hi;
            TextBoxBounds(text->GetBox(), l, lo, r, hi);
            // From its capitals' top to its last baseline; its descenders
            // reach below.
            box = {(l - px1) / s, (py2 - hi) / s, (r - px1) / s, (py2 - lo) / s};
            // Slashes and brackets rise above a capital.
            if (entry.text.find_first_of("/()[]{}|") != std::string::npos)
                box.top -= kInkRiseShare * height;
            box.descender = descender;
            ink = box.bottom + descent * height;
            // A word is never broken: the text takes the empty paper up to
            // its limit first.
            if (!entry.stamp && a + wrap < limit && splits(wrap)) {
                wrap = std::min(limit - a, wrap + 2.0);
                continue;
            }
            if (box.right > limit && wrap > kNarrowestTitleWrapMm) {
                const double narrower =
                    std::max(kNarrowestTitleWrapMm, wrap - std::max(0.5, box.right - limit));
                if (entry.stamp || !splits(narrower)) {
                    wrap = narrower;
                    continue;
                }
            }
            PaperBox inked = box;
            inked.bottom = ink;
            const PaperBox* met = Meets(inked, map, kTitleEdgeMm) ? &map : nullptr;
            if (!met && number && Meets(inked, *number, kTitleEdgeMm)) met = number;
            for (size_t j = 0; j < i && !met; ++j)
                if (laid[j] && Meets(box, boxes[j], nearest)) met = &boxes[j];
            if (!met) break;
            // A column standing to its right narrows it, while no word is
            // broken; a text above it or where it starts moves it down.
            // (By as much as its lines reach into the column: a face's line
            // may run past the wrap width.)
            const double over = box.right + kTitleSideGapMm - met->left;
            const double narrower = wrap - over - 0.5;
            if (met != &map && met != number &&
                met->left >= a + std::max(kNarrowestTitleWrapMm, entry.wrapMm / 2.0) &&
                over > 0.0 && narrower >= kNarrowestTitleWrapMm &&
                (entry.stamp || !splits(narrower))) {
                wrap = narrower;
                continue;
            }
            // A hair more, so that rounding cannot leave it meeting the same
            // text again.
            b += met->bottom +
                 std::max({gap, met->descender, met == &map || met == number ? kTitleEdgeMm : 0.0}) -
                 std::min(box.top, b) + 1e-6;
        }
        // A word still broken at this size: the block is set smaller.
        if (!entry.stamp && splits(wrap)) overrun = std::max(overrun, 1.0);
        rows[i] = b;
        // The box holds the face's whole line; the rows below keep clear of
        // its letters as the block's own spacing has it, and never come into
        // its descenders.
        // The stroke font breaks the lines itself: its lines, not the
        // face's, tell how far the text reaches.
        if (!entry.stamp) {
            const double letters = b + height +
                                   WrappedDepthMm(entry.text, height,
                                                  TitleWrapWidth(wrap, GetScale()), GetScale());
            box.bottom = stroke ? letters : std::min(box.bottom, letters);
            // (A little more: some glyphs rise above a capital's height.)
            box.descender = descender;
        }
        boxes[i] = box;
        laid[i] = true;
        overrun = std::max({overrun, ink - (paperHeight - kTitleEdgeMm),
                            box.right - (paperWidth - kTitleEdgeMm), kTitleEdgeMm - box.left,
                            kTitleEdgeMm - box.top});
        made[i] = std::move(text);
    }
    return overrun;
}

void Plan::FileTitleEntries(const std::vector<TitleEntry>& given) {
    std::vector<std::unique_ptr<GraphicText>> made;
    std::vector<TitleEntry> entries = given;
    // Whole words first; a word that even then leaves the paper is broken
    // rather.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const bool widened = attempt > 0;
        const bool wholeWords = attempt < 2;
        double share = 1.0;
        double overrun = 0.0;
        for (;;) {
            overrun = LayOutTitleEntries(entries, share, made, wholeWords);
            if (overrun <= 0.0) break;
            if (share - kTitleShareStep < kSmallestTitleShare - 1e-9) break;
            share -= kTitleShareStep;
        }
        if (overrun <= 0.0) break;
        if (widened) continue;
        // Still too long at the smallest size: the stamp takes the room up
        // to the column on its right, in fewer lines.
        double x1, y1, x2, y2;
        GetPaper(x1, y1, x2, y2);
        const double width = (x2 - x1) / SheetFactor();
        for (TitleEntry& stamp : entries) {
            if (!stamp.stamp) continue;
            double room = width - kTitleEdgeMm - stamp.a;
            for (const TitleEntry& other : entries)
                if (other.anchor < 0 && !other.stamp && other.a > stamp.a + kNarrowestTitleWrapMm)
                    room = std::min(room, other.a - 2.0 * kTitleSideGapMm - stamp.a);
            stamp.wrapMm = std::max(stamp.wrapMm, room);
        }
        // The declaration below the stamp takes the stamp's width.
        for (TitleEntry& entry : entries)
            if (entry.anchor >= 0 && entries[static_cast<size_t>(entry.anchor)].stamp)
                entry.wrapMm =
                    std::max(entry.wrapMm, entries[static_cast<size_t>(entry.anchor)].wrapMm);
    }
    for (size_t i = 0; i < made.size(); ++i) {
        if (!made[i]) continue;
        if (entries[i].stamp) {
            // A plan carries one stamp: one filed before at the same place
            // goes (kept for undelete).
            double sx = 0.0, sy = 0.0;
            made[i]->GetPosition(sx, sy);
            if (GraphicText* old = FindStampText(sx, sy)) {
                old->Draw(0);
                DeleteText(old);
            }
        }
        FileTitleText(std::move(made[i]));
    }
}

// ---- Section ----------------------------------------------------------------

void Plan::DrawSectionTitleBlock() {
    const JobInfo& job = Particulars();
    // The CP sheets keep the block in their bottom margin, as Format C does.
    const bool cpSheet = m_planType >= kPlanFormatCP && m_planType <= kPlanFormatTL;
    const uint8_t type = cpSheet ? static_cast<uint8_t>(kPlanFormatC) : m_planType;
    const bool small = IsSmallSheet(type);
    const bool oldFormat = theWorkspace().GetCP() == 0;
    const double wrap = small ? 70.0 : 100.0;
    std::vector<TitleEntry> entries;
    // A row; `follows`: it comes after the row before it in a column.
    const auto row = [&](std::string text, double a, double b, float height, double gap,
                         bool follows) {
        TitleEntry entry;
        if (follows) entry.after = static_cast<int>(entries.size()) - 1;
        entry.text = std::move(text);
        entry.a = a;
        entry.b = b;
        entry.height = height;
        entry.wrapMm = wrap;
        entry.gapMm = gap;
        entries.push_back(std::move(entry));
    };

    // Place column.
    const PlaceColumn place = SectionPlaceColumn(type, oldFormat);
    const std::string placeTexts[] = {
        StateLine(job),
        DistrictLine(job),
        AreaLine(job, false),
        job.GetSection().empty() ? std::string("SEKSYEN")
                                 : Format("SEKSYEN %s", job.GetSection().c_str()),
        "LOT",
    };
    const double placeGap = place.spacing - place.height;
    for (size_t i = 0; i < std::size(placeTexts); ++i)
        row(placeTexts[i], place.a, place.b + place.spacing * static_cast<double>(i),
            place.height, placeGap, i > 0);
    const double scaleRow = place.b + place.spacing * 5.0;
    row(ScaleLine(GetScale()), place.a, scaleRow, small ? 3.0f : 3.5f, placeGap, true);

    // File column.
    const double q = small ? 7.0 : 10.0;
    double fa = 300.0, fb = 300.0;  // type 2, and 27 to 31
    switch (type) {
        case kPlanFormatA: fa = oldFormat ? 20.0 : 17.0; fb = scaleRow + 80.0; break;
        case kPlanFormatB: fa = 300.0; fb = scaleRow + 120.0; break;
        case kPlanFormatA3: fa = 15.0; fb = scaleRow + 20.0; break;
        case kPlanFormatB3: fa = 210.0; fb = 150.0; break;
        case kPlanFormatC3: fa = 210.0; fb = 210.0; break;
        default: break;
    }
    static const char* const kSheetLines[] = {"Peta Kadaster %s", "Lembar Piawai %s",
                                              "Syit Piawai %s"};
    const uint8_t sheetKind = job.GetSheetType();
    const std::string fileTexts[] = {
        Format("Fail Ukur %s", job.GetSurveyFileRef().c_str()),
        Format("Fail Pej Tanah %s", job.GetLandOfficeFileRef().c_str()),
        sheetKind <= 2 ? Format(kSheetLines[sheetKind], job.GetStandardSheet().c_str())
                       : std::string(),
        VolumeLine(job, true),
    };
    for (size_t i = 0; i < std::size(fileTexts); ++i)
        row(fileTexts[i], fa, fb + q * static_cast<double>(i), 2.5f, q - 2.5, i > 0);
    const double lastRow = fb + q * 3.0;
    double ba = fa, bb = lastRow + 10.0;
    if (type == kPlanFormatB3 || type == kPlanFormatC3) {
        ba = 210.0;
        bb = lastRow + 2.0 * q;
    } else if (type != kPlanFormatA && type != kPlanFormatB && type != kPlanFormatA3) {
        ba = 300.0;
        bb = lastRow + q;
    }
    row("BK ", ba, bb, 2.5f, q - 2.5, ba == fa);
    if (job.GetStateCode() == kStatePerak)
        row("Asas Kodinet 0", ba, bb + 2.0 * q, 2.5f, q - 2.5, true);

    // The stamp at its place, below the rows above it that would reach it;
    // its declaration hangs from it, below its last line. A sheet without
    // a stamp hangs the declaration from the paper's top-left corner; a CP
    // sheet carries none and hangs it where Format C has its stamp.
    double x0, y0;
    FromTopLeft(0, 0, x0, y0);
    GraphicText probe;
    double stampA = 0.0, stampB = 0.0;
    int anchor = -1;
    const bool stamped = probe.BuildStamp(m_stampKind, static_cast<int8_t>(type),
                                          static_cast<int16_t>(GetScale()), x0, y0) == 1;
    if (stamped) {
        double sx, sy;
        probe.GetPosition(sx, sy);
        stampA = (sx - x0) / SheetFactor();
        stampB = (y0 - sy) / SheetFactor();
    }
    if (stamped && !cpSheet) {
        TitleEntry stamp;
        probe.GetText(stamp.text);
        stamp.a = stampA;
        stamp.b = stampB;
        stamp.height = probe.GetHeight();
        stamp.wrapMm = probe.GetWrapWidth() / SheetFactor();
        stamp.stamp = true;
        anchor = static_cast<int>(entries.size());
        entries.push_back(std::move(stamp));
    }
    double d = 35.0;
    if (type == kPlanFormatA3 || type == kPlanFormatB3) d = 50.0;
    if (type == kPlanFormatC3) d = 40.0;
    bool declared = false;
    const auto declare = [&](std::string text, double below) {
        row(std::move(text), stampA, anchor >= 0 ? below : stampB + below, 2.0f,
            kTitleClearanceMm, declared);
        entries.back().anchor = anchor;
        declared = true;
    };
    const uint8_t stamp = m_stampKind;
    if (stamp == 6 || stamp == 7)
        declare("Bahawa saya bertanggungjawab sepenuhnya ke atas salah betulnya ukuran ini.", d);
    else if (stamp != kStampWithoutDeclaration)
        declare("Saya bertanggungjawab atas salah betulnya ukuran ini.", d);
    const double e = small ? 8.0 : 10.0;
    declare("Bertarikh................haribulan............................tahun........", d + e);
    const double f = small ? 20.0 : 30.0;
    declare(std::string(small ? 98 : 119, '.'), d + f);
    declare("Juruukur Tanah Yang Dilesen Di Bawah Akta 458", d + f + 5.0);

    // Signature column.
    double sa = 20.0, sb = 300.0;  // type 2, and 27 to 31
    switch (type) {
        case kPlanFormatA: sa = oldFormat ? 20.0 : 17.0; sb = 320.0; break;
        case kPlanFormatB: sa = 300.0; sb = 484.0; break;
        case kPlanFormatA3: sa = 15.0; sb = 215.0; break;
        case kPlanFormatB3: sa = 210.0; sb = 320.0; break;
        case kPlanFormatC3: sa = 20.0; sb = 200.0; break;
        default: break;
    }
    const double spacing = small ? 15.0 : 20.0;
    const std::string signatures[] = {
        "Disediakan oleh",
        Format("Diperiksa oleh  %s", job.GetCheckedBy().c_str()),
        "Diluluskan oleh",
    };
    for (size_t i = 0; i < std::size(signatures); ++i)
        row(signatures[i], sa, sb + spacing * static_cast<double>(i), 2.5f, spacing - 2.5,
            i > 0);

    if (cpSheet) PlaceBlockInMargin(entries, kPlanFormatC);
    FileTitleEntries(entries);
}

// ---- Blocks placed on another sheet --------------------------------------------

// A row the block places from the bottom-left corner of a CP sheet, as an
// entry from the top-left one; it follows the last row at its distance
// from the left, so a row that wraps moves the rows below it down.
void Plan::AddBottomRow(std::vector<TitleEntry>& entries, std::string text, double a, double b,
                        float height, double wrapMm) const {
    TitleEntry entry;
    for (size_t i = entries.size(); i-- > 0;)
        if (entries[i].a == a) {
            entry.after = static_cast<int>(i);
            break;
        }
    entry.text = std::move(text);
    entry.a = a;
    entry.b = FindPlanType(kPlanFormatCP).height - b;
    entry.height = height;
    entry.wrapMm = wrapMm;
    // The block sets its signature lines 1 mm apart.
    entry.gapMm = kTitleSideGapMm;
    entries.push_back(std::move(entry));
}

// The entries are placed as on the source type, whose title margin is
// below its frame. On a sheet whose widest margin is below the frame too
// they keep their distances below the frame and from the left, closed up
// where the sheet is narrower; on a sheet whose widest margin
// is beside the frame the block's columns stand one below the other in
// it. The layout then wraps and sets smaller what still does not fit.
void Plan::PlaceBlockInMargin(std::vector<TitleEntry>& entries, uint8_t sourceType) const {
    const PlanTypeEntry& source = FindPlanType(sourceType);
    const PlanMargins& sourceMargins = PlanTypeMargins(sourceType, theWorkspace().GetCP());
    const double sourceFrameBottom = source.height - sourceMargins.bottom;
    double width, height, mapLeft, mapTop, mapRight, mapBottom;
    MapOnPaperMm(width, height, mapLeft, mapTop, mapRight, mapBottom);
    const double left = mapLeft, right = width - mapRight, below = height - mapBottom;
    if (below >= left && below >= right) {
        // Closed up across a narrower sheet; a lower margin lets the layout
        // set the block smaller.
        const double fx = std::min(1.0, width / source.width);
        for (TitleEntry& entry : entries) {
            entry.a *= fx;
            if (entry.anchor < 0) entry.b = mapBottom + (entry.b - sourceFrameBottom);
        }
        return;
    }
    // Columns: texts starting near one another, left to right.
    constexpr double kColumnSpreadMm = 40.0;
    constexpr double kColumnGapMm = 8.0;
    constexpr double kStripInsetMm = 10.0;
    std::vector<double> starts;
    for (const TitleEntry& entry : entries)
        if (entry.anchor < 0) starts.push_back(entry.a);
    std::sort(starts.begin(), starts.end());
    std::vector<double> columns;
    for (double a : starts)
        if (columns.empty() || a - columns.back() > kColumnSpreadMm) columns.push_back(a);
    const auto columnOf = [&columns](double a) {
        size_t c = 0;
        while (c + 1 < columns.size() && a >= columns[c + 1]) ++c;
        return c;
    };
    const double stripLeft = left >= right ? kStripInsetMm : mapRight + kStripInsetMm;
    double top = std::max(mapTop, kStripInsetMm);
    std::vector<TitleEntry> placed;
    std::vector<int> moved(entries.size(), -1);
    for (size_t c = 0; c < columns.size(); ++c) {
        double first = 1e300, last = -1e300;
        float tallest = 0.0f;
        for (const TitleEntry& entry : entries)
            if (entry.anchor < 0 && columnOf(entry.a) == c) {
                first = std::min(first, entry.b);
                last = std::max(last, entry.b);
                tallest = std::max(tallest, entry.height);
            }
        // The column's rows, and the texts hanging from them, in order.
        for (size_t i = 0; i < entries.size(); ++i) {
            const TitleEntry& entry = entries[i];
            const bool ofColumn = entry.anchor >= 0 ? moved[static_cast<size_t>(entry.anchor)] >= 0
                                                    : columnOf(entry.a) == c;
            if (!ofColumn || moved[i] >= 0) continue;
            TitleEntry copy = entry;
            const double column = columns[columnOf(entry.a)];
            copy.a = stripLeft + (entry.a - column);
            if (entry.anchor < 0) copy.b = top + (entry.b - first);
            moved[i] = static_cast<int>(placed.size());
            placed.push_back(std::move(copy));
        }
        top += last - first + tallest + kColumnGapMm;
    }
    for (TitleEntry& entry : placed) {
        if (entry.anchor >= 0) entry.anchor = moved[static_cast<size_t>(entry.anchor)];
        if (entry.after >= 0) entry.after = moved[static_cast<size_t>(entry.after)];
    }
    entries = std::move(placed);
}

// ---- English (region mode 21) -----------------------------------------------

void Plan::DrawEnglishTitleBlock() {
    const JobInfo& job = Particulars();
    const SurveyDate& done = job.GetCompletionDate();
    std::vector<TitleEntry> entries;
    AddBottomRow(entries, "2nd Class Survey", 22, 115, 4.0f, 90);
    AddBottomRow(entries, "Skew Grid Bearing & Co-ordinates", 22, 109, 4.0f, 90);
    AddBottomRow(entries, job.GetLandOfficeFileRef(), 115, 100, 5.0f, 200);
    AddBottomRow(entries, "Certified that this plan correctly represent a Survey", 115, 70, 3.0f,
                 200);
    AddBottomRow(entries, "personally executed by me", 115, 60, 3.0f, 200);
    AddBottomRow(entries, ".................. Surveyor", 115, 40, 3.0f, 200);
    AddBottomRow(entries, Format("%02d.%02d.%4d  Date", done.m_day, done.m_month, done.m_year),
                 115, 30, 3.0f, 200);
    AddBottomRow(entries, Format("SKEL   1 : %d", static_cast<int>(GetScale())), 172.5, 30, 5.0f,
                 200);
    AddBottomRow(entries, m_planNumber, 356, 28, 6.5f, 0);
    PlaceBlockInMargin(entries, kPlanFormatCP);
    FileTitleEntries(entries);
}

// ---- Land acquisition (region mode 22) --------------------------------------

void Plan::DrawBruneiTitleBlock() {
    const JobInfo& job = Particulars();
    const SurveyDate& done = job.GetCompletionDate();
    const char* frame = "CP%sBM";
    switch (m_planType) {
        case 28: frame = "MP%sBM"; break;
        case 29: frame = "GP%sBM"; break;
        case 30: frame = "GT%sBM"; break;
        case 31: frame = "TL%sBM"; break;
        default: break;
    }
    struct Row {
        std::string text;
        double a, b;
        float height;
    };
    const Row rows[] = {
        {"LOT - LOT", 22, 105, 4.0f},
        {"Berhubung Dengan Pengambilan Balik Bagi Tanah Lot-Lot No.", 22, 99, 2.0f},
        {"Kerana Terlibat Dalam Rancangan Pembesaran Jalan Kebangsaan", 22, 87, 2.0f},
        {"Diantara Simpang Kawasan Perumahan ", 22, 81, 2.0f},
        {Format("KAMPUNG %s", job.GetSection().c_str()), 22, 75, 4.0f},
        {Format("MUKIM %s", job.GetMukim().c_str()), 22, 63, 4.0f},
        {Format("DAERAH %s", job.GetDistrict().c_str()), 22, 51, 4.0f},
        {"Lembaran", 22, 39, 2.0f},
        {"Lihat Pelan No.", 22, 33, 2.0f},
        {"Rujukan Kebenaran :   Bil:", 115, 100, 2.0f},
        {Format("Rujukan Pejabat Tanah :  Bil: %s", job.GetLandOfficeFileRef().c_str()), 115, 90,
         2.0f},
        {Format("Rujukan Ukur :  Bil: %s", job.GetSurveyFileRef().c_str()), 115, 80, 2.0f},
        {Format("Peringkat Ukuran : Ke - %d", static_cast<int>(job.GetSurveyClass())), 115, 70,
         2.0f},
        {Format("Diukur Oleh : %s", job.GetSurveyedBy().c_str()), 115, 60, 2.0f},
        {Format("Tarikh Selesai : %02d.%02d.%4d", done.m_day, done.m_month, done.m_year), 115, 50,
         2.0f},
        {"Buku Ukuran : ", 115, 40, 2.0f},
        {"R.S.O Vol : ", 115, 30, 2.0f},
        {Format("Dibuat oleh : %s ", job.GetComputedBy().c_str()), 315, 110, 2.0f},
        {Format("Diperiksa oleh : %s ", job.GetCheckedBy().c_str()), 315, 98, 2.0f},
        {Format("Dibenarkan oleh : %s ", job.GetApprovedBy().c_str()), 315, 86, 2.0f},
        // Printed twice, as the department's sheets have it.
        {Format("Diperiksa oleh : %s ", job.GetCheckedBy().c_str()), 315, 74, 2.0f},
        {"Tarikh :", 315, 39, 2.0f},
        {"Juruukur Agung", 370, 55, 2.0f},
        {"Zadoru Darodu Doruduziri", 364, 52, 2.0f},
    };
    std::vector<TitleEntry> entries;
    for (const Row& row : rows)
        AddBottomRow(entries, row.text, row.a, row.b, row.height, row.a < 100.0 ? 90.0 : 95.0);
    AddBottomRow(entries, Format("Sekil 1/%d", static_cast<int>(GetScale())), 315, 26, 4.0f, 0.0);
    AddBottomRow(entries, Format(frame, m_planNumber.c_str()), 356, 28, 6.5f, 0.0);
    PlaceBlockInMargin(entries, kPlanFormatCP);
    FileTitleEntries(entries);
}

// ---- Short (field diagram) --------------------------------------------------

namespace {

constexpr double kShortTitleLeftMm = 15.0;
constexpr double kShortTitleTopMm = 15.0;
constexpr double kShortTitleSpacingMm = 9.0;
constexpr double kShortTitleWrapMm = 90.0;

struct TitleRow {
    std::string text;
    float height;
};

// The rows from the top; an empty row keeps its place.
std::array<TitleRow, 5> ShortTitleRows(const JobInfo& job, uint16_t scale) {
    return {{{StateLine(job), 4.0f},
             {DistrictLine(job), 4.0f},
             {AreaLine(job, false), 4.0f},
             {ScaleLine(scale), 3.0f},
             {job.GetSurveyFileRef(), 3.0f}}};
}

// Paper millimetres a text of one line takes at a height: the stroke font's
// advance, or the TrueType width the other fonts are drawn at.
double PaperWidthMm(const std::string& text, float height, int16_t font) {
    if (font == kStrokeFontIndex) {
        double advance = 0.0;
        theWorkspace().GetTextDrv().MeasureString(text, advance);
        return advance * height;
    }
    // At 1:1000 a metre of the drawing is a millimetre of paper.
    TextBoxCorners box{};
    ComputeWorldTextBox(0.0, 0.0, text, 0, kGlyphSizePerHeight * height, 0.0, kAlignTopLeft,
                        false, 1000.0, box);
    return std::hypot(box[1].x - box[0].x, box[1].y - box[0].y);
}

}  // namespace

void Plan::DrawShortTitleBlock() {
    const auto rows = ShortTitleRows(Particulars(), GetScale());
    // A place name that wraps moves the rows below it down; the band kept
    // left of the stations spans the sheet's height, so it still holds them.
    TitleColumn column{kShortTitleSpacingMm - 4.0};
    for (size_t row = 0; row < rows.size(); ++row)
        AddTitleRow(rows[row].text, kShortTitleLeftMm,
                    kShortTitleTopMm + kShortTitleSpacingMm * static_cast<double>(row),
                    rows[row].height, kShortTitleWrapMm, column);
}

double Plan::ShortTitleBlockRightMm(uint16_t scale) {
    const int16_t font = TheDrawingView().GetCurrentFont();
    double widest = 0.0;
    for (const TitleRow& row : ShortTitleRows(Particulars(), scale)) {
        if (row.text.empty()) continue;
        // A longer line is broken within the wrap width, between words.
        const double line = PaperWidthMm(row.text, row.height, font);
        const double wrap =
            WholeWordWrapMm(row.text, row.height, kShortTitleWrapMm, line + 2.0, scale);
        widest = std::max(widest, std::min(line, wrap));
    }
    return kShortTitleLeftMm + widest;
}
