// The MapInfo reader over hand-made pairs, a pair GDAL writes, a CRLF copy,
// wide headers and damaged files.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "output/MifReader.h"
#include "plan/GraphicText.h"
#include "platform/FileDialog.h"
#include "support/DrawingContents.h"
#include "support/ExportTestBase.h"
#include "support/ExternalTool.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Runs MifReader over pairs of files in a temporary folder and compares what lands in the drawing,
// and what is reported to the user, with fixed expectations. Read writes the two texts as a pair
// and passes on to ReadPath, which opens it, reads the header, hands over the label choice and
// then reads the objects into a new m_drawing. The tests afterwards look at m_drawing, m_columns
// and the messages recorded in m_messages. Those recordings pile up, so a test that checks
// messages over several pairs clears them before each read.
class MifReaderTest : public ExportTestBase {
protected:
    // Writes the pair, opens it, reads the header and chooses the columns.
    int16_t Read(const std::string& mif, const std::string& mid, std::vector<int32_t> chosen = {},
                 double distance = 200.0) {
        // The pair has the same two names on each call, which lets a test build the path expected
        // at the start of a message once for all its cases.
        WriteBytes(m_folder.path() / "pair.mif", mif);
        WriteBytes(m_folder.path() / "pair.mid", mid);
        return ReadPath((m_folder.path() / "pair.mif").string(), chosen, distance);
    }
    int16_t ReadPath(const std::string& path, std::vector<int32_t> chosen = {},
                     double distance = 200.0) {
        // A new container for each read keeps the counts to this pair alone. The assignment
        // destroys the previous container, so the view is given the new pointer straight away.
        m_drawing = std::make_unique<GraphicContainer>("import");
        m_view->ShowDrawing(m_drawing.get());
        MifReader reader;
        // -1 is kept apart from the 0 and 1 that ReadObjects answers, so a test can tell a pair
        // that did not open from one that was read with losses.
        if (reader.OpenPath(path) != 1) return -1;
        m_columns.clear();
        reader.ReadColumns(m_columns);
        // The choice goes in between the header and the objects: the indexes count the columns
        // just read from zero, and the labels are made while the objects are read. An empty list
        // means no labels at all, not even from Text objects.
        MifLabelChoice choice;
        choice.chosen = chosen;
        choice.duplicateDistance = distance;
        reader.TakeLabelChoice(choice);
        return reader.ReadObjects(*m_drawing);
    }

    TempFolder m_folder{"vlx-mifread"};
    std::vector<std::string> m_columns;
};

const std::string kHeader2 =
    "Version 300\nCharset \"WindowsLatin1\"\nDelimiter \",\"\nColumns 2\n  Name Char(20)\n"
    "  Note Char(20)\nData\n\n";

// The distance is 200 throughout. For points, being far in one direction is enough for a repeated
// label: 250 by 10 gives two, 150 by 10 gives one. Polylines need both: the one at 300 0 gets no
// second "L ", the one at 300 300 does, since it is 300 away in x and in y from the label at the
// first line.
TEST_F(MifReaderTest, CasesOfTheFormat) {
    struct Case {
        const char* name;
        std::string mif;
        std::string mid;
        std::vector<int32_t> chosen;
        // Each section of a Pline and each ring of a Region counts as a line of its own.
        size_t lines;
        // Vertices of lines count here as well as point objects. The region case has rings of 4
        // and 3 vertices and one Point, which makes 8.
        size_t points;
        // A label from columns has a space after each value, so one column gives "P1 " and two
        // give "a b ". A Text object keeps its own string without the space, as in "Lot 12".
        std::vector<std::string> labels;
        // Compared as a whole list, so an empty one also demands that nothing was said.
        std::vector<std::string> messages;
    } cases[] = {
        {"no column: lines and points only, texts make nothing",
         kHeader2 + "Line 0 0 10 10\nPen (1,2,0)\nPoint 5 5\nText\n  \"Lot 1\"\n  1 1 2 2\n",
         "a,b\nc,d\ne,f\n", {}, 1, 3, {}, {}},
        {"same label 150 m apart in x and 10 m in y: one label",
         kHeader2 + "Point 0 0\nPoint 150 10\n", "P1,x\nP1,y\n", {0}, 0, 2, {"P1 "}, {}},
        {"same label 250 m apart: two labels",
         kHeader2 + "Point 0 0\nPoint 250 10\n", "P1,x\nP1,y\n", {0}, 0, 2, {"P1 ", "P1 "}, {}},
        {"Pline Multiple 2 of 3 and 4 vertices: two lines",
         kHeader2 + "Pline Multiple 2\n  3\n0 0\n1 1\n2 0\n  4\n5 5\n6 6\n7 5\n8 8\nPen (1,2,0)\n",
         "a,b\n", {}, 2, 7, {}, {}},
        {"region of two rings with pen, brush and centre: two lines, no label",
         kHeader2 + "Region  2\n  4\n0 0\n0 10\n10 10\n0 0\n  3\n2 2\n3 3\n2 2\n   Pen (1,2,0)\n"
                    "    Brush (2,16777215,16777215)\nCenter 5 5\nPoint 1 1\n",
         "R,1\nP,2\n", {0}, 2, 8, {"P "}, {}},
        {"a .mid one row short stops at the last object",
         kHeader2 + "Point 0 0\nPoint 10 10\nPoint 20 20\n", "a,b\nc,d\n", {}, 0, 2, {},
         {"Mid File rec not match to Mif Rec !"}},
        {"the last column (after the last comma) labels",
         kHeader2 + "Point 0 0\n", "a,LAST\n", {1}, 0, 1, {"LAST "}, {}},
        {"quoted fields with a comma and doubled quotes",
         kHeader2 + "Point 0 0\n", "\"JALAN 2, KAMPUNG A\",\"12\"\"\"\n", {0, 1}, 0, 1,
         {"JALAN 2, KAMPUNG A 12\" "}, {}},
        {"a region without Center ends at the next object",
         kHeader2 + "Region 1\n  3\n0 0\n1 1\n0 0\n    Pen (1,2,0)\nPoint 7 7\n", "r,1\np,2\n", {0},
         1, 4, {"p "}, {}},
        {"keywords in any case, None and Arc take their rows",
         kHeader2 + "NONE\nARC 0 0 1 1\n  0 90\nPLINE 2\n0 0\n1 1\npoint 3 3\n",
         "n,1\na,2\nl,3\np,4\n", {0}, 1, 3, {"l ", "p "}, {}},
        {"one-line Text takes its string from the keyword line",
         kHeader2 + "Text \"Lot 12\"\n  4 5 6 7\n    Angle 30\n", "t,1\n", {0}, 0, 0, {"Lot 12"}, {}},
        {"a text without its quoted string ends the import",
         kHeader2 + "Text\n  Lot 12\n  1 1 2 2\nPoint 1 1\n", "t,1\np,2\n", {0}, 0, 0, {},
         {"Incorrect Format For Text "}},
        {"a vertex count of 0 or less makes no line",
         kHeader2 + "Pline 0\nPline -3\nPoint 2 2\n", "a,1\nb,2\nc,3\n", {}, 0, 1, {}, {}},
        {"polylines repeat a text only when far from it in both x and y",
         kHeader2 + "Pline 2\n0 0\n10 0\nPline 2\n300 0\n310 0\nPline 2\n300 300\n310 300\n",
         "L,1\nL,2\nL,3\n", {0}, 3, 6, {"L ", "L "}, {}},
        {"a collection's parts share its row",
         kHeader2 + "Collection 2\n  Region 1\n    3\n0 0\n1 1\n0 0\n  Pline 2\n5 5\n6 6\nPoint 9 9\n",
         "c,1\np,2\n", {0}, 2, 6, {"c ", "p "}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the messages of earlier cases would be compared again here.
        m_messages.m_calls.clear();
        Read(c.mif, c.mid, c.chosen);
        const DrawingContents back = ContentsOf(*m_drawing);
        EXPECT_EQ(back.lines, c.lines);
        EXPECT_EQ(back.points, c.points);
        EXPECT_EQ(back.labels, c.labels);
        EXPECT_EQ(m_messages.Texts(), c.messages);
    }
}

// The dialog's answer names lots.v2.mif, which is not on the disk. Cut at the first dot of the
// file name the base is "lots", and the pair is found as LOTS.MIF and Lots.Mid, so letter case
// must not matter. The dot in the folder a.b must stay, or the base would end at "a".
TEST_F(MifReaderTest, OpenAsksForTheFileAndCutsTheBaseAtTheFileNamesFirstDot) {
    FakeFileDialogService files;
    fs::create_directories(m_folder.path() / "a.b");
    WriteBytes(m_folder.path() / "a.b" / "LOTS.MIF", kHeader2 + "Point 1 1\n");
    WriteBytes(m_folder.path() / "a.b" / "Lots.Mid", "x,y\n");
    files.m_answers.push_back((m_folder.path() / "a.b" / "lots.v2.mif").string());
    std::string job = (m_folder.path() / "JOB1.vlx").string();
    // The path given is that of the job file; the folder expected in the dialog request is the one
    // holding it.
    m_ws.SetJobFolderFromPath(job);
    MifReader reader;
    ASSERT_EQ(reader.Open(), 1);
    // The dialog opens in the job's folder.
    EXPECT_EQ(fs::path(files.m_requests.at(0).initialFolder), m_folder.path());
    EXPECT_EQ(reader.GetBaseName(), (m_folder.path() / "a.b" / "lots").string());
    ASSERT_EQ(files.m_requests.size(), 1u);
    EXPECT_EQ(files.m_requests[0].filter, "MapInfo Files (*.mif)|*.mif|All Files (*.*)|*.*||");
    std::vector<std::string> columns;
    EXPECT_EQ(reader.ReadColumns(columns), 1);
    EXPECT_EQ(columns, (std::vector<std::string>{"Name Char(20)", "Note Char(20)"}));
    // No label choice was handed over before this call; the objects are still read and the answer
    // is 1.
    EXPECT_EQ(reader.ReadObjects(*m_drawing), 1);
    EXPECT_TRUE(m_messages.Texts().empty());
    // The single queued answer went to the first Open, so this one gets no file and must answer 0.
    MifReader cancelled;
    EXPECT_EQ(cancelled.Open(), 0);
}

// Column 1 is the last field of its row, where a carriage return left on the line would show up
// inside the label.
TEST_F(MifReaderTest, CrlfCopyReadsAlike) {
    const std::string mif = kHeader2 + "Pline 3\n0 0\n1 1\n2 0\nPen (1,2,0)\nPoint 5 5\n"
                                       "Region 1\n  3\n0 0\n1 1\n0 0\nCenter 0 0\n";
    const std::string mid = "\"a\",\"b\"\nc,d\ne,f\n";
    Read(mif, mid, {0, 1});
    const DrawingContents lf = ContentsOf(*m_drawing);
    // Puts a carriage return before each line feed and leaves the other characters alone.
    auto crlf = [](std::string text) {
        std::string out;
        for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    Read(crlf(mif), crlf(mid), {0, 1});
    const DrawingContents back = ContentsOf(*m_drawing);
    EXPECT_EQ(back.lines, lf.lines);
    EXPECT_EQ(back.points, lf.points);
    EXPECT_EQ(back.labels, lf.labels);
    // The fixed values are needed besides the comparison with the first read, since two empty
    // drawings would also be alike. The Region adds no label, so "e f " is absent.
    EXPECT_EQ(back.labels, (std::vector<std::string>{"a b ", "c d "}));
    EXPECT_EQ(m_columns.size(), 2u);
}

// Indexes start at zero, so 54 picks the value v55. The header has no Delimiter line, and the row
// is still split at its commas.
TEST_F(MifReaderTest, SixtyColumnsWithTheFiftyFifthChosen) {
    std::string mif = "Version 300\nColumns 60\n";
    std::string row;
    for (int i = 1; i <= 60; ++i) {
        mif += "  c" + std::to_string(i) + " Char(5)\n";
        row += (i > 1 ? "," : "") + std::string("v") + std::to_string(i);
    }
    mif += "Data\n\nPoint 1 1\n";
    Read(mif, row + "\n", {54});
    EXPECT_EQ(m_columns.size(), 60u);
    EXPECT_EQ(ContentsOf(*m_drawing).labels, std::vector<std::string>{"v55 "});
}

// The two bytes C2 B2 of the superscript two become the single byte B2. The expected label shows
// the one-byte form.
TEST_F(MifReaderTest, UtfEightValuesBecomeCodePage1252) {
    Read("Version 300\nCharset \"UTF-8\"\nColumns 1\n  n Char(9)\nData\nPoint 1 1\n",
         "\"12 m\xC2\xB2\"\n", {0});
    EXPECT_EQ(ContentsOf(*m_drawing).labels, std::vector<std::string>{"12 m\xB2 "});
}

// A small GeoJSON written as a MapInfo pair by GDAL at test time.
TEST_F(MifReaderTest, APairWrittenByGdal) {
    const fs::path json = m_folder.path() / "in.geojson";
    WriteBytes(json, R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"name":"JALAN 2, KAMPUNG A","note":"say \"hi\""},
 "geometry":{"type":"Polygon","coordinates":[[[0,0],[0,100],[100,100],[100,0],[0,0]],
                                             [[10,10],[20,10],[20,20],[10,10]]]}},
{"type":"Feature","properties":{"name":"P1","note":"n"},
 "geometry":{"type":"Point","coordinates":[50,50]}},
{"type":"Feature","properties":{"name":"ML","note":"m"},
 "geometry":{"type":"MultiLineString","coordinates":[[[0,0],[10,0],[10,10]],[[30,30],[40,40]]]}},
{"type":"Feature","properties":{"name":"NONE","note":"x"},"geometry":null}
]})");
    const fs::path out = m_folder.path() / "gdal.mif";
    // Run when the test runs, so the pair has the layout of the installed GDAL rather than one
    // typed in here.
    const ExternalToolRun run = RunExternalTool(std::string(VLX_OGR2OGR) + " -f \"MapInfo File\" " +
                                                ShellQuoted(out) + " " + ShellQuoted(json));
    // 127 is the shell's status for a command it cannot find. It is checked first so that a
    // missing tool gets its own hint instead of the general failure below.
    ASSERT_NE(run.status, 127) << "ogr2ogr is missing: run scripts/setup-deps";
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(ReadPath(out.string(), {0, 1}), 1);
    const DrawingContents back = ContentsOf(*m_drawing);
    // Two rings, two sections; the rows in step past the quoted comma. The
    // second section's label is near the first, and a polyline repeats a
    // text only far from where it last stood.
    EXPECT_EQ(back.lines, 4u);
    // The counts stand in ascending order, not in file order: sections of 2 and 3 vertices, then
    // the inner ring of 4 and the outer of 5.
    EXPECT_EQ(back.vertexCounts, (std::vector<size_t>{2, 3, 4, 5}));
    EXPECT_EQ(back.points, 1u + 5 + 4 + 3 + 2);
    // The polygon gives no label, and the feature without geometry gives none either though it has
    // a row. "P1 n " and "ML m " carry the right values only if the rows stay in step with the
    // objects.
    EXPECT_EQ(back.labels, (std::vector<std::string>{"ML m ", "P1 n "}));
    EXPECT_TRUE(m_messages.Texts().empty());
}

// Line labels follow the line, point labels lie level, text labels take
// their Angle clause (through packed degrees: a fraction of a second off).
TEST_F(MifReaderTest, LabelRotations) {
    Read(kHeader2 + "Line 0 0 10 10\nPoint 50 50\nText\n  \"T\"\n  500 500 510 510\n  Angle 30\n"
                    "Text \"U\"\n  900 900 910 910\n",
         "a,1\nb,2\nt,3\nu,4\n", {0});
    // Keyed by the label's text, which works because the four texts differ. Column labels have the
    // trailing space, "T" and "U" do not.
    std::map<std::string, double> angles;
    for (const auto& [key, cell] : m_drawing->GetCells())
        cell->Texts().ForEach([&](GraphicText* text) {
            std::string value;
            text->GetText(value);
            // GetAngle answers radians; the expectations below are in degrees.
            angles[value] = text->GetAngle() * 180.0 / 3.14159265358979323846;
            return true;
        });
    // Must come before the lookups: reading a missing key creates it with 0.0, and a lost "b " or
    // "U" would then pass as a level label.
    ASSERT_EQ(angles.size(), 4u);
    EXPECT_NEAR(angles["a "], 45.0, 1e-4);
    EXPECT_NEAR(angles["b "], 0.0, 1e-4);
    EXPECT_NEAR(angles["T"], 30.0, 1e-4);
    EXPECT_NEAR(angles["U"], 0.0, 1e-4);
}

// An object cut short by the end of the file or by a keyword, or holding a
// value that is no number, is left out whole and named by its line; the
// objects after it keep their own .mid rows.
TEST_F(MifReaderTest, ObjectsCutShortOrDamagedAreLeftOutAndNamed) {
    const struct {
        const char* name;
        std::string objects;
        size_t lines;
        size_t points;
        std::vector<std::string> labels;
        std::string said;
    } cases[] = {
        {"the file ends after the third vertex", "Point 9 9\nPline 5\n0 0\n1 1\n2 2\n", 0, 1,
         {"p "}, "1 objects taken, 1 left out !\nPline at line 10: the file ends after vertex 3 of 5"},
        {"a damaged third vertex", "Pline 5\n0 0\n1 1\n1OO 0\n3 3\n4 4\nPoint 9 9\n", 0, 1,
         {"q "},
         "1 objects taken, 1 left out !\nPline at line 9: vertex 3 of 5 at line 12 \"1OO 0\" is "
         "not two numbers"},
        {"a keyword before the count is reached",
         "Pline 5\n0 0\n1 1\nPoint 9 9\n", 0, 1, {"q "},
         "1 objects taken, 1 left out !\nPline at line 9: line 12 comes where vertex 3 of 5 should "
         "be"},
        {"a damaged section count",
         "Pline Multiple 2O\n  2\n0 0\n1 1\nPoint 9 9\n", 0, 1, {"q "},
         "1 objects taken, 1 left out !\nPline at line 9: the section count \"2O\" is not a "
         "number"},
        {"a second section cut short", "Pline Multiple 2\n  2\n0 0\n1 1\n  3\n5 5\n", 0, 0, {},
         "0 objects taken, 1 left out !\nPline at line 9: the file ends after vertex 1 of 3"},
        {"a ring with a damaged vertex",
         "Region 1\n  3\n0 0\n#1 1\n0 0\n    Pen (1,2,0)\nCenter 1 1\nPoint 9 9\n", 0, 1, {"q "},
         "1 objects taken, 1 left out !\nRegion at line 9: vertex 2 of 3 at line 12 \"#1 1\" is "
         "not two numbers"},
        {"a line with a damaged end", "Line 0 0 1O 10\nPoint 9 9\n", 0, 1, {"q "},
         "1 objects taken, 1 left out !\nLine at line 9: \"0 0 1O 10\" is not four numbers"},
        {"a text whose place is damaged", "Text \"T\"\n  1 1 2 2O\nPoint 9 9\n", 0, 1, {"q "},
         "1 objects taken, 1 left out !\nText at line 9: the place at line 10 \"1 1 2 2O\" is not "
         "four numbers"},
    };
    const std::string pair = (m_folder.path() / "pair").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.m_calls.clear();
        // The answer is 0 as soon as one object is left out, even if others were taken.
        EXPECT_EQ(Read(kHeader2 + c.objects, "p,1\nq,2\n", {0}), 0);
        const DrawingContents back = ContentsOf(*m_drawing);
        EXPECT_EQ(back.lines, c.lines);
        EXPECT_EQ(back.points, c.points);
        EXPECT_EQ(back.labels, c.labels);
        // The message starts with the path of the .mif, and there is exactly one for each case.
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{pair + ".mif: " + c.said});
    }
}

// A byte order mark before the first line of either file is stepped over;
// a letter Windows-1252 lacks is named once for the file it came from.
TEST_F(MifReaderTest, ByteOrderMarksAndLettersOutsideTheCodePage) {
    const std::string mark = "\xEF\xBB\xBF";
    const std::string mif = mark + "Charset \"UTF-8\"\nColumns 1\n  Name Char(20)\nData\n"
                                   "Point 0 0\nPoint 500 500\nPoint 900 900\n";
    // The last literal is split after \x81 because a hex escape takes in all hex digits that
    // follow, and the A and D of "AD" would become part of it. The answer stays 1: a replaced
    // letter does not count as a loss.
    EXPECT_EQ(Read(mif, mark + "S\xC3\x89RI\n\xC5\x81ODZ\n\xC5\x81" "AD\n", {0}), 1);
    EXPECT_EQ(m_columns, std::vector<std::string>{"Name Char(20)"});
    EXPECT_EQ(ContentsOf(*m_drawing).labels,
              (std::vector<std::string>{"?AD ", "?ODZ ", "S\xC9RI "}));
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{(m_folder.path() / "pair").string() +
                                       ".mid line 2: the letter U+0141 has no Windows-1252 form "
                                       "and is read as \"?\" !"});
}

// The place and the Font clause stand between the string and the Angle; neither may end up in the
// label.
TEST_F(MifReaderTest, GdalTextOnOneLine) {
    Read(kHeader2 + "Text \"Lot 12\"\n    10 20 30 40\n    Font (\"Arial\",0,0,0)\n    Angle 90\n",
         "t,1\n", {0});
    EXPECT_EQ(ContentsOf(*m_drawing).labels, std::vector<std::string>{"Lot 12"});
}

// Truncations and byte flips of a good pair, fixed seeds: the reader ends
// every time, under the sanitizers.
TEST_F(MifReaderTest, DamagedFilesEndCleanly) {
    const std::string mif =
        kHeader2 +
        "Pline Multiple 2\n  3\n0 0\n1 1\n2 0\n  2\n5 5\n6 6\nRegion 2\n  4\n0 0\n0 9\n9 9\n0 0\n"
        "  3\n1 1\n2 2\n1 1\nCenter 4 4\nText\n  \"A\"\n  1 1 2 2\nCollection 1\n  Pline 2\n0 0\n1 1\n"
        "Point 3 3\nLine 0 0 1 1\n";
    // Six rows for the six objects of the .mif, the Collection counting as one. The first row has
    // a comma inside quotes, so damage can also hit a quote.
    const std::string mid = "\"a,b\",c\nd,e\nf,g\nh,i\nj,k\nl,m\n";
    // The generator's sequence is laid down by the standard and used without a distribution, so a
    // failing round fails again in the next run.
    std::mt19937 random(52);
    for (int round = 0; round < 300; ++round) {
        std::string m = mif;
        std::string d = mid;
        // Odd rounds damage the .mif and even ones the .mid. The other file stays whole.
        std::string& target = round % 2 ? m : d;
        if (round % 3 == 0) {
            // The + 1 lets the length run from 0, an empty file, up to the full size, an undamaged
            // one.
            target.resize(random() % (target.size() + 1));
        } else {
            for (int flips = 0; flips < 4; ++flips)
                target[random() % target.size()] = static_cast<char>(random() % 256);
        }
        m_messages.m_calls.clear();
        const int16_t answer = Read(m, d, {0, 1});
        // The contents are not checked, since damage may leave any part readable. A pair that does
        // not open gives -1 and fails the round.
        EXPECT_TRUE(answer == 0 || answer == 1);
    }
}

}  // namespace
