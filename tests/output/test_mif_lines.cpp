// The pieces the MapInfo reader walks a pair with: lines read in blocks,
// numbers, .mid labels and the placed-label table; and a pair larger than
// a block read through the reader.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "model/Location.h"
#include "output/MifLines.h"
#include "output/MifReader.h"
#include "plan/GraphicText.h"
#include "platform/Format.h"
#include "support/DrawingContents.h"
#include "support/ExportTestBase.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The lines of `bytes` as the reader has always split them: at "\n", one
// "\r" before it dropped, no line after a last "\n".
std::vector<std::string> SplitMifBytes(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        // Without a closing newline the last line runs to the end of the bytes.
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        // Just one carriage return goes: "c\r\r\n" gives "c\r", and the one inside "a\rb" stays.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        // Steps over the newline. After a last line without one, this is one past the size, which
        // ends the loop as well.
        at = end + 1;
    }
    return lines;
}

// Copies each view into a string of its own, as the text behind a view belongs to the source and
// may be replaced when it reads on.
std::vector<std::string> AllLines(MifLineSource& source) {
    std::vector<std::string> lines;
    std::string_view line;
    while (source.Next(line)) lines.emplace_back(line);
    return lines;
}

TEST(MifLineSourceTest, LinesAlikeForEveryBlockSize) {
    // Far longer than the small block sizes below, so that one line has to be put together from
    // many blocks.
    const std::string longLine(3000, 'x');
    const std::vector<std::string> contents = {
        "",
        "\n",
        "\r\n\r\n",
        "Point 1 2",
        "Point 1 2\nLine 0 0 1 1\n",
        "Point 1 2\r\nLine 0 0 1 1\r\nPen (1,2,0)",
        "a\rb\nc\r\r\nd",
        "caf\xe9 \xb0\xb2\n\"q\"\"q\"\n",
        longLine + "\n" + longLine + "\r\nend",
    };
    TempFolder folder("vlx-miflines");
    const fs::path path = folder.path() / "lines.mif";
    for (const std::string& bytes : contents) {
        WriteBytes(path, bytes);
        // A block of one byte parts every "\r\n" pair; 2, 3 and 7 move the block borders to other
        // places within the lines.
        for (size_t block : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64},
                             MifLineSource::kBlockSize}) {
            SCOPED_TRACE(testing::Message() << "block " << block << " bytes " << bytes.size());
            MifLineSource source(block);
            ASSERT_TRUE(source.Open(path));
            EXPECT_EQ(AllLines(source), SplitMifBytes(bytes));
        }
        // Bytes given in memory have to split just like the same bytes read from a file.
        MifLineSource memory;
        memory.OpenBytes(bytes);
        EXPECT_EQ(AllLines(memory), SplitMifBytes(bytes));
    }
}

TEST(MifLineSourceTest, PutBackAndReadingAheadAcrossBlocks) {
    std::string bytes;
    // Lines whose number divides by three end in "\r\n", the others in "\n", so line ends of both
    // lengths are stepped over when going back.
    for (int i = 0; i < 200; ++i) bytes += "line " + std::to_string(i) + (i % 3 ? "\n" : "\r\n");
    TempFolder folder("vlx-miflines");
    WriteBytes(folder.path() / "ahead.mif", bytes);
    MifLineSource source(5);
    ASSERT_TRUE(source.Open(folder.path() / "ahead.mif"));
    std::string_view line;
    ASSERT_TRUE(source.Next(line));
    EXPECT_EQ(line, "line 0");
    source.PutBack();
    ASSERT_TRUE(source.Next(line));
    EXPECT_EQ(line, "line 0");
    // Read forty lines ahead from a pinned place, many blocks on, and back.
    const MifLineSource::Place at = source.Tell();
    // The pin keeps the text from this place on available while later blocks are read; going back
    // would otherwise depend on blocks already dropped.
    source.Pin(at);
    for (int i = 1; i <= 40; ++i) {
        ASSERT_TRUE(source.Next(line));
        EXPECT_EQ(line, "line " + std::to_string(i));
    }
    // Going back comes before the pin is released, since the source need not keep the old text
    // after that.
    source.Rewind(at);
    source.Unpin();
    ASSERT_TRUE(source.Next(line));
    EXPECT_EQ(line, "line 1");
    // A line put back after the block that held it was read past.
    for (int i = 2; i <= 120; ++i) ASSERT_TRUE(source.Next(line));
    EXPECT_EQ(line, "line 120");
    source.PutBack();
    ASSERT_TRUE(source.Next(line));
    EXPECT_EQ(line, "line 120");
    size_t rest = 0;
    while (source.Next(line)) ++rest;
    EXPECT_EQ(rest, 79u);
}

TEST(MifLineSourceTest, MissingFileAndFolderDoNotOpen) {
    TempFolder folder("vlx-miflines");
    MifLineSource source;
    EXPECT_FALSE(source.Open(folder.path() / "none.mif"));
    // On POSIX systems a folder can be opened for reading and fails only at the first read, so
    // Open has to refuse it by itself.
    EXPECT_FALSE(source.Open(folder.path()));
    std::string_view line;
    // After a failed Open the source behaves like one at its end.
    EXPECT_FALSE(source.Next(line));
}

// Every form gives what the platform's parser gives, to the bit, and takes
// as many characters.
TEST(MifNumberTest, FormsAsThePlatformParsesThem) {
    // The used count includes leading blanks, and 0 means no number was found. "  -0" takes 4
    // characters and stays a negative zero. "1e+" takes just the 1, as an exponent needs digits,
    // and "0x1p3" just the 0. Too large a value, such as 1e400, takes nothing, while the too small
    // 1e-400 takes all 6 characters and gives 0.
    struct Case {
        const char* text;
        size_t used;
        double value;
    } cases[] = {
        {"12.5", 4, 12.5},
        {"  -0", 4, -0.0},
        {"\t7 8", 2, 7.0},
        {"+3", 2, 3.0},
        {"+.5", 3, 0.5},
        {"-.5", 3, -0.5},
        {"5.", 2, 5.0},
        {"5.e2", 4, 500.0},
        {"1e5", 3, 1e5},
        {"1.5E-3,", 6, 1.5e-3},
        {"1e", 1, 1.0},
        {"1e+", 1, 1.0},
        {"0x1p3", 1, 0.0},
        {"007", 3, 7.0},
        {"1,2", 1, 1.0},
        {"0.1", 3, 0.1},
        {"50000.000", 9, 50000.0},
        {"123456789012345678901234567890", 30, 123456789012345678901234567890.0},
        {"4e-320", 6, 4e-320},
        {"1e-400", 6, 0.0},
        {".", 0, 0.0},
        {"-", 0, 0.0},
        {"+-1", 0, 0.0},
        {"- 1", 0, 0.0},
        {"inf", 0, 0.0},
        {"nan", 0, 0.0},
        {"1e400", 0, 0.0},
        {"-1e400", 0, 0.0},
        {"", 0, 0.0},
        {"Pen", 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting at 99, a value that cannot be right, shows that the count is set even when no
        // number is found.
        size_t used = 99;
        const double value = ParseMifNumber(c.text, &used);
        EXPECT_EQ(used, c.used);
        // Comparing the bytes tells -0.0 from 0.0, which compare equal with ==.
        EXPECT_EQ(std::memcmp(&value, &c.value, sizeof value), 0) << value;
        size_t platformUsed = 99;
        const double platform = ParseDoublePrefix(c.text, &platformUsed);
        EXPECT_EQ(used, platformUsed);
        EXPECT_EQ(std::memcmp(&value, &platform, sizeof value), 0);
    }
}

TEST(MifNumberTest, RandomFormsAsThePlatformParsesThem) {
    // The fixed seed gives the same sequence of random numbers on each run, so a failing text can
    // be found again.
    std::mt19937 random(99);
    const char* formats[] = {"%.3f", "%.17g", "%e", "%+.2f", "%.1E", "%.30f", "%.0f", "%.6g"};
    for (int i = 0; i < 20000; ++i) {
        // A signed 32-bit whole number is scaled by a power of two from -60 to 19, which gives
        // tiny fractions as well as values up to about 2 to the 50th.
        const double v = std::ldexp(static_cast<double>(random()) - 2147483648.0,
                                    static_cast<int>(random() % 80) - 60);
        std::string text = Format(formats[random() % 8], v);
        // The blank in front has to be skipped and counted, and the comma has to end the number
        // before the 9.
        if (random() % 4 == 0) text = " " + text + ",9";
        // Drops everything before the point, with the sign and any blank: " -12.500,9" becomes
        // ".500,9".
        if (random() % 8 == 0 && text.find('.') != std::string::npos)
            text.erase(0, text.find('.'));  // ".123..."
        size_t used = 0;
        size_t platformUsed = 0;
        const double value = ParseMifNumber(text, &used);
        const double platform = ParseDoublePrefix(text, &platformUsed);
        ASSERT_EQ(used, platformUsed) << text;
        ASSERT_EQ(std::memcmp(&value, &platform, sizeof value), 0) << text;
    }
}

TEST(MifNumberTest, NumbersApartByBlanksOrCommas) {
    double v[4] = {0, 0, 0, 0};
    // Room for four numbers, so the 5 is not read.
    EXPECT_EQ(ReadMifNumbers("1, 2 ,3\t4 5", v, 4), 4u);
    EXPECT_EQ(v[3], 4.0);
    // Leading commas are skipped, but reading stops at the x; the 6 behind it does not count.
    EXPECT_EQ(ReadMifNumbers(",,5 x 6", v, 4), 1u);
    EXPECT_EQ(v[0], 5.0);
    EXPECT_EQ(ReadMifNumbers("Pen (1,2,0)", v, 2), 0u);
}

TEST(MidLabelTest, FieldsQuotesAndDelimiters) {
    struct Case {
        const char* name;
        std::string row;
        char delimiter;
        // One flag for each column. A chosen field is added with a blank after it, and the last
        // column takes the rest of the row, delimiters included: "a,b,c" with {0, 1} gives "b,c ".
        // An empty field still adds its blank, while a column the row does not reach adds nothing.
        std::vector<uint8_t> chosen;
        std::string label;
    } cases[] = {
        {"plain fields", "a,b", ',', {1, 1}, "a b "},
        {"second only", "a,b", ',', {0, 1}, "b "},
        {"comma and doubled quotes in quotes", "\"JALAN 2, KAMPUNG A\",\"12\"\"\"", ',', {1, 1},
         "JALAN 2, KAMPUNG A 12\" "},
        {"the rest joins the last column", "a,b,c", ',', {0, 1}, "b,c "},
        {"semicolon", "a;b,c", ';', {1, 1}, "a b,c "},
        {"tab", "a\tb", '\t', {0, 1}, "b "},
        {"quoted empty", "\"\",x", ',', {1, 0}, " "},
        {"a column past the row's fields gets nothing", "a", ',', {0, 1}, ""},
        {"empty row", "", ',', {1}, " "},
        {"an unclosed quote keeps the delimiters", "\"a,b", ',', {1, 1}, "a,b "},
        {"a doubled quote outside quotes opens and closes", "a\"\"b,c", ',', {1, 1}, "ab c "},
        {"Windows-1252 bytes as they are", "caf\xe9,\xb0\xb2", ',', {1, 1}, "caf\xe9 \xb0\xb2 "},
        {"no columns: nothing", "a,b", ',', {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text already there shows that the label is appended to, not replaced.
        std::string label = "kept ";
        AppendMidLabel(c.row, c.delimiter, c.chosen, label);
        EXPECT_EQ(label, "kept " + c.label);
    }
}

TEST(MifPlacedLabelsTest, EveryTextKeepsItsLastPlace) {
    MifPlacedLabels placed;
    std::vector<std::string> texts;
    for (int i = 0; i < 5000; ++i) texts.push_back("LOT " + std::to_string(i));
    texts.push_back("");
    // This text and the next differ only after a zero byte, so comparing them as C strings would
    // take them for one.
    texts.push_back(std::string("a\0b", 3));
    texts.push_back(std::string("a\0c", 3));
    for (size_t i = 0; i < texts.size(); ++i) {
        // The flag starts as the opposite of what is expected, here and in the loops below, so
        // Lookup has to set it itself.
        bool fresh = false;
        MifPlacedLabels::Placed& at = placed.Lookup(texts[i], fresh);
        ASSERT_TRUE(fresh) << i;
        // Lookup has already entered the text; its place is stored through the reference it
        // returned.
        at = {static_cast<double>(i), -static_cast<double>(i)};
    }
    EXPECT_EQ(placed.Size(), texts.size());
    for (size_t i = 0; i < texts.size(); i += 7) {
        bool fresh = true;
        MifPlacedLabels::Placed& at = placed.Lookup(texts[i], fresh);
        ASSERT_FALSE(fresh) << i;
        EXPECT_EQ(at.x, static_cast<double>(i));
        EXPECT_EQ(at.y, -static_cast<double>(i));
        // Writing through the reference of a known text moves its place; index 7 is among those
        // visited and is looked up again below.
        at.x = 0.5;
    }
    bool fresh = true;
    EXPECT_EQ(placed.Lookup(texts[7], fresh).x, 0.5);
    EXPECT_FALSE(fresh);
    placed.Clear();
    EXPECT_EQ(placed.Size(), 0u);
    // Once cleared, the same text counts as new again.
    placed.Lookup(texts[7], fresh);
    EXPECT_TRUE(fresh);
}

class MifLargePairTest : public ExportTestBase {};

// A pair of several blocks: every object read, texts turned by an Angle
// clause looked up ahead, labels from the rows in step.
TEST_F(MifLargePairTest, APairOfSeveralBlocksReadsWhole) {
    TempFolder folder("vlx-miflarge");
    // The semicolon is declared as delimiter, so a reader that kept to a comma would split the
    // rows differently.
    std::string mif = "Version 300\r\nDelimiter \";\"\r\nColumns 1\r\n  n Char(9)\r\nData\r\n";
    std::string mid;
    constexpr int kGroups = 12000;
    for (int i = 0; i < kGroups; ++i) {
        const double x = 1000.0 + 7.25 * i;
        // Each group is three objects, a point, a line of three vertices and a turned text, and
        // each object has one row in the .mid file.
        mif += Format("Point %.3f 2000.5\r\n    Symbol (40,0,12)\r\n", x);
        mif += Format("Pline 3\r\n%.2f 0\r\n%.2f 10\r\n%.2f 20\r\n    Pen (1,2,0)\r\n", x, x, x);
        mif += Format("Text\r\n  \"T%d\"\r\n  %.1f 500 %.1f 510\r\n    Font (\"Arial\",0,0,0)\r\n"
                      "    Angle 30\r\n",
                      i, x, x);
        // The rows follow the order of the objects. The point's row has the delimiter inside
        // quotes, so its label has to keep the semicolon.
        mid += Format("\"P;%d\"\r\nL%d\r\nt\r\n", i, i);
    }
    // Guards the test itself: with a larger block size the pair might fit into one block and prove
    // nothing about crossing them.
    ASSERT_GT(mif.size(), 2 * MifLineSource::kBlockSize);
    WriteBytes(folder.path() / "big.mif", mif);
    WriteBytes(folder.path() / "big.mid", mid);
    MifReader reader;
    ASSERT_EQ(reader.OpenPath((folder.path() / "big.mif").string()), 1);
    std::vector<std::string> columns;
    ASSERT_EQ(reader.ReadColumns(columns), 1);
    reader.ChooseColumn(0);
    reader.SetDuplicateDistance(0.0);
    ASSERT_EQ(reader.ReadObjects(*m_drawing), 1);
    const DrawingContents back = ContentsOf(*m_drawing);
    EXPECT_EQ(back.lines, static_cast<size_t>(kGroups));
    // The point itself and one more at each of the three line vertices: 4 for each of the 12000
    // groups, or 48000.
    EXPECT_EQ(back.points, static_cast<size_t>(4 * kGroups));
    ASSERT_EQ(back.labels.size(), static_cast<size_t>(3 * kGroups));
    // A text across a cell edge is filed in each cell it meets.
    std::set<GraphicText*> texts;
    for (const auto& [key, cell] : m_drawing->GetCells())
        cell->Texts().ForEach([&](GraphicText* text) { return texts.insert(text), true; });
    size_t turned = 0;
    size_t pointLabels = 0;
    for (GraphicText* text : texts) {
        std::string value;
        text->GetText(value);
        // The file gives 30 degrees and the text holds radians, pi / 6 or about 0.5236. The
        // comparison adds 1 for a match and 0 otherwise.
        if (value[0] == 'T') turned += std::fabs(text->GetAngle() - std::numbers::pi / 6.0) < 1e-4;
        if (value[0] == 'P') pointLabels += value.find(';') != std::string::npos;
    }
    EXPECT_EQ(turned, static_cast<size_t>(kGroups));
    EXPECT_EQ(pointLabels, static_cast<size_t>(kGroups));
    // Nothing is reported when every object is taken.
    EXPECT_TRUE(m_messages.Texts().empty());
}

// Coordinates in the forms the number parser takes, and those it does not.
TEST_F(MifLargePairTest, PointCoordinatesInEveryForm) {
    TempFolder folder("vlx-mifforms");
    struct Case {
        const char* line;
        double x;
        double y;
        bool taken;
    } cases[] = {
        {"Point 1,2", 1.0, 2.0, true},     {"Point +5 -.5", 5.0, -0.5, true},
        {"Point 5. 1.5E2", 5.0, 150.0, true}, {"Point\t3\t4", 3.0, 4.0, true},
        {"Point 0.1 0.2", 0.1, 0.2, true},
        // Not two numbers: the point is left out, not read as 0 or as its
        // leading digits.
        {"Point 1e400 5", 0.0, 0.0, false}, {"Point 7", 0.0, 0.0, false},
        {"Point 1OO 0", 0.0, 0.0, false},   {"Point #5 1", 0.0, 0.0, false},
        {"Point 5 1O", 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteBytes(folder.path() / "p.mif", std::string("Columns 1\n  n Char(1)\nData\n") + c.line +
                                                "\n");
        WriteBytes(folder.path() / "p.mid", "a\n");
        // A new drawing keeps the points of earlier cases out of the count. The assignment
        // destroys the old one, so the view is given the new one before anything uses it.
        m_drawing = std::make_unique<GraphicContainer>("forms");
        m_view->ShowDrawing(m_drawing.get());
        MifReader reader;
        ASSERT_EQ(reader.OpenPath((folder.path() / "p.mif").string()), 1);
        std::vector<std::string> columns;
        reader.ReadColumns(columns);
        // Drops what opening and reading the columns may have said, so that the message checked
        // below comes from ReadObjects.
        m_messages.m_calls.clear();
        // With its single object left out the read returns 0.
        ASSERT_EQ(reader.ReadObjects(*m_drawing), c.taken ? 1 : 0);
        std::vector<std::pair<double, double>> points;
        for (const auto& [key, cell] : m_drawing->GetCells())
            cell->Points().ForEach([&](Discrete* point) {
                double x = 0.0;
                double y = 0.0;
                point->GetLocation()->GetXY(x, y);
                points.emplace_back(x, y);
                return true;
            });
        if (!c.taken) {
            EXPECT_TRUE(points.empty());
            ASSERT_EQ(m_messages.Texts().size(), 1u);
            EXPECT_NE(m_messages.Texts()[0].find("0 objects taken, 1 left out !\nPoint at line 4: "),
                      std::string::npos);
            continue;
        }
        ASSERT_EQ(points.size(), 1u);
        // Exact equality is meant: 0.1 in the file has to become the same double as the literal
        // 0.1.
        EXPECT_EQ(points[0].first, c.x);
        EXPECT_EQ(points[0].second, c.y);
    }
}

}  // namespace
