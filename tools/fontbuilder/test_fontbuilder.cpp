// The font builder: reading .jhf records, the glyph rules it refuses to
// break, the composed glyphs, and that a refused source writes nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plan/CharDrv.h"
#include "plan/TextDrv.h"
#include "platform/Archive.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "support/TempFolder.h"
#include "tools/fontbuilder/FontBuilder.h"

namespace {

// One .jhf record line: number, count of pairs (bounds included), pairs.
std::string Record(int number, const std::string& pairs) {
    return Format("%5d%3zu", number, pairs.size() / 2) + pairs + "\n";
}

// 96 records (0x20 to 0x7F), each a vertical stroke from cap height to the
// baseline in bounds -8..8, unless replaced.
std::string Source(int replacedIndex = -1, const std::string& replacement = "") {
    std::string text;
    for (int i = 0; i < 96; ++i)
        text += Record(1000 + i, i == replacedIndex ? replacement : "JZRFR[");
    return text;
}

std::vector<std::pair<double, double>> PointsOf(const CharDrv& glyph) {
    std::vector<std::pair<double, double>> points;
    for (const auto& point : glyph.GetPoints()) points.emplace_back(point->GetX(), point->GetY());
    return points;
}

TEST(FontBuilderSource, ReadsRecordsAcrossLineEndsWithPenLifts) {
    // The second record runs over a line end (and a CR LF one).
    const std::string text = "  501  9I[RFJ[ RRFZ[ RMTWT\r\n"
                             "  700  5H\\QF\n"
                             "NGLJKL\r\n"
                             "  699  1JZ\n";
    std::vector<HersheyGlyph> records;
    std::string error;
    ASSERT_TRUE(ParseHershey(text, records, error)) << error;
    ASSERT_EQ(records.size(), 3u);

    EXPECT_EQ(records[0].number, 501);
    EXPECT_EQ(records[0].left, -9);
    EXPECT_EQ(records[0].right, 9);
    using Stroke = std::vector<std::pair<int, int>>;
    ASSERT_EQ(records[0].strokes.size(), 3u);
    EXPECT_EQ(records[0].strokes[0], (Stroke{{0, -12}, {-8, 9}}));
    EXPECT_EQ(records[0].strokes[1], (Stroke{{0, -12}, {8, 9}}));
    EXPECT_EQ(records[0].strokes[2], (Stroke{{-5, 2}, {5, 2}}));

    EXPECT_EQ(records[1].number, 700);
    ASSERT_EQ(records[1].strokes.size(), 1u);
    EXPECT_EQ(records[1].strokes[0], (Stroke{{-1, -12}, {-4, -11}, {-6, -8}, {-7, -6}}));

    EXPECT_EQ(records[2].number, 699);
    EXPECT_EQ(records[2].left, -8);
    EXPECT_EQ(records[2].right, 8);
    EXPECT_TRUE(records[2].strokes.empty());
}

TEST(FontBuilderSource, RefusesMalformedRecords) {
    const char* const bad[] = {
        "  501  9I[RFJ[ RRFZ[\n",    // fewer pairs than counted
        "  501  2I[RFJ[\n",          // more pairs than counted
        "  5x1  2I[RF\n",            // not a number
        "  501  0\n",                // no bounds
        "  501\n",                   // header cut short
        "  501  2I[R\x01\n",         // control byte among the pairs
    };
    for (const char* text : bad) {
        std::vector<HersheyGlyph> records;
        std::string error;
        EXPECT_FALSE(ParseHershey(text, records, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(FontBuilderFont, PlacesGlyphsOnTheBaselineInCapHeightUnits) {
    std::vector<HersheyGlyph> records;
    std::string error;
    ASSERT_TRUE(ParseHershey(Source(), records, error)) << error;
    TextDrv font;
    ASSERT_TRUE(BuildStrokeFont(records, font, error)) << error;

    // 0x20 to 0x7E, then 128 and 130; nothing for 0x7F.
    EXPECT_EQ(font.GetGlyphCount(), 95u + 2u);
    EXPECT_EQ(font.GetGlyphs().begin()->first, 0x20);
    EXPECT_EQ(font.FindGlyph(0x7F), nullptr);

    // The stroke from cap height to the baseline, 8 units right of the left
    // bound; the start is stored negated.
    const CharDrv* a = font.FindGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(PointsOf(*a), (std::vector<std::pair<double, double>>{{-8.0 / 21, 1.0}, {8.0 / 21, 0.0}}));
    EXPECT_EQ(a->GetAdvance(), 16.0 / 21);

    // "#" pads numbers: no points, exactly 0.1 wide.
    const CharDrv* filler = font.FindGlyph('#');
    ASSERT_NE(filler, nullptr);
    EXPECT_TRUE(filler->GetPoints().empty());
    EXPECT_EQ(filler->GetAdvance(), 0.1);

    // The degree sign comes from record 0x7F as it stands.
    const CharDrv* degree = font.FindGlyph(130);
    ASSERT_NE(degree, nullptr);
    EXPECT_EQ(PointsOf(*degree), PointsOf(*a));

    // The superscript two: the "2" at three fifths, from 0.4 up to 1.
    const CharDrv* squared = font.FindGlyph(128);
    ASSERT_NE(squared, nullptr);
    EXPECT_EQ(PointsOf(*squared),
              (std::vector<std::pair<double, double>>{{-24.0 / 105, 1.0}, {24.0 / 105, 42.0 / 105}}));
    EXPECT_EQ(squared->GetAdvance(), 48.0 / 105);
}

TEST(FontBuilderFont, StartsAtTheLeftBoundAreStoredAsZero) {
    std::vector<HersheyGlyph> records;
    std::string error;
    ASSERT_TRUE(ParseHershey(Source('B' - 0x20, "JZJFR["), records, error)) << error;
    TextDrv font;
    ASSERT_TRUE(BuildStrokeFont(records, font, error)) << error;
    const auto points = PointsOf(*font.FindGlyph('B'));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].first, 0.0);
    EXPECT_FALSE(std::signbit(points[0].first));
    EXPECT_TRUE(font.FindGlyph('B')->BeginsWithStrokeStart());
}

TEST(FontBuilderFont, RefusesGlyphsThatWouldReadBackWrong) {
    struct Case {
        const char* what;
        int index;
        std::string pairs;
    };
    const Case cases[] = {
        {"a stroke starting left of the bound", 'C' - 0x20, "JZIFR["},
        {"a stroke continuing at the bound", 'C' - 0x20, "JZRFJ["},
        {"a stroke continuing left of the bound", 'C' - 0x20, "JZRFI["},
        {"a degree sign continuing at the bound", 0x7F - 0x20, "JZRFJ["},
        {"a superscript two starting left of the bound", '2' - 0x20, "JZIFR["},
    };
    for (const Case& c : cases) {
        std::vector<HersheyGlyph> records;
        std::string error;
        ASSERT_TRUE(ParseHershey(Source(c.index, c.pairs), records, error)) << c.what;
        TextDrv font;
        EXPECT_FALSE(BuildStrokeFont(records, font, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }

    // Too few records for the composed glyphs.
    std::vector<HersheyGlyph> records;
    std::string error;
    ASSERT_TRUE(ParseHershey(Record(1, "JZ") + Record(2, "JZRFR["), records, error));
    TextDrv font;
    EXPECT_FALSE(BuildStrokeFont(records, font, error));
}

TEST(FontBuilderFont, RulesOfEveryGlyphAndOfTheFont) {
    std::string error;
    CharDrv continuing;
    continuing.AddPoint(0.5, 0.0);
    continuing.AddPoint(-0.25, 1.0);
    EXPECT_FALSE(CheckGlyph('A', continuing, error));
    EXPECT_NE(error.find("first point continues"), std::string::npos) << error;

    CharDrv empty;
    EXPECT_TRUE(CheckGlyph(' ', empty, error));

    for (uint16_t missing : {uint16_t{' '}, uint16_t{'!'}, uint16_t{'#'}}) {
        TextDrv font;
        for (uint16_t code : {uint16_t{' '}, uint16_t{'!'}, uint16_t{'#'}})
            if (code != missing) font.AddGlyph(code, std::make_unique<CharDrv>());
        EXPECT_FALSE(CheckStrokeFont(font, error)) << missing;
    }
}

TEST(FontBuilderFile, WritesTheSameBytesEveryRunAndNothingOnFailure) {
    TempFolder temp;
    const auto source = temp.path() / "rowmans.jhf";
    const auto output = temp.path() / "qmfont.vlx";
    ASSERT_TRUE(ReplaceFileContents(source, Source()));

    std::string error;
    ASSERT_TRUE(BuildFontFile(source.string(), output.string(), error)) << error;
    std::string first;
    ASSERT_TRUE(ReadFile(output, first));
    ASSERT_TRUE(BuildFontFile(source.string(), output.string(), error)) << error;
    std::string second;
    ASSERT_TRUE(ReadFile(output, second));
    EXPECT_EQ(first, second);

    // The file reads back into the same glyphs, the first code being 0x20.
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first.substr(0, 4), std::string("\x61\x00\x20\x00", 4));  // 97 glyphs, then " "
    TextDrv loaded;
    Archive ar(first);
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.GetGlyphCount(), 97u);

    // A refused source leaves the old file as it was, and makes none.
    ASSERT_TRUE(ReplaceFileContents(source, Source('C' - 0x20, "JZRFJ[")));
    EXPECT_FALSE(BuildFontFile(source.string(), output.string(), error));
    std::string after;
    ASSERT_TRUE(ReadFile(output, after));
    EXPECT_EQ(after, first);
    const auto fresh = temp.path() / "fresh.vlx";
    EXPECT_FALSE(BuildFontFile(source.string(), fresh.string(), error));
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_FALSE(BuildFontFile((temp.path() / "missing.jhf").string(), fresh.string(), error));
    EXPECT_FALSE(std::filesystem::exists(fresh));
    // Only the source and the first output are in the folder.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.path()))
        ++entries;
    EXPECT_EQ(entries, 2u);
}

}  // namespace
