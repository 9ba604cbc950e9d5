// The settings file: the shipped defaults, where each value goes, the
// round trip, and what short or odd files do.

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "entry/InteractiveInput.h"
#include "entry/TextFileReader.h"
#include "model/Settings.h"
#include "platform/Fakes.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "test_workspace_fixture.h"

namespace fs = std::filesystem;

namespace {

// Tests exchange settings through real files: WriteUserFile puts raw bytes in the user's settings
// file, Read loads them into a workspace, and TextOf gives the text a workspace would write,
// without touching the disk. SetOtherValues and OtherText supply a known set of values to compare
// with the defaults of a fresh Workspace.
class SettingsTest : public WorkspaceTest {
protected:
    // The text of a settings file for `ws`'s values.
    static std::string TextOf(Workspace& ws) { return SettingsFileText(ws); }

    // The bytes go out as given, so a test can choose line ends, byte order marks and encodings
    // that the writer itself does not produce.
    void WriteUserFile(const std::string& text) { WriteBytes(UserSettingsFile(), text); }

    // Reads the user file into `ws`, checking the source left behind.
    void Read(Workspace& ws) {
        // The reading goes through the program's global input processor, so the check belongs to
        // each read: whatever the file held, the interactive source must be back in place, or
        // later input would still come from a settings file.
        ws.ReadSettings();
        InputProcessor& source = theInputProcessor();
        EXPECT_EQ(source.GetKind(), kInputInteractive);
        // The kind alone is a value the object reports about itself; the cast also proves the type
        // of the object installed.
        EXPECT_NE(dynamic_cast<InteractiveInput*>(&source), nullptr);
    }

    // A workspace whose values all differ from the defaults.
    static void SetOtherValues(Workspace& ws) {
        // Tests below repeat these values as literals and rely on them differing from the
        // defaults: a setting that was not read then shows its default. A change here has to be
        // carried into the line table of EachValueHasItsLine and into the round trip checks.
        ws.SetFont(1);
        ws.SetTotalLineText(60);
        ws.SetGridColour(0, 3, 9, 0x123456);
        ws.SetGridColour(1, 2, 5, 255);
        ws.SetShowMarker(0);
        ws.SetAutoSearch(1);
        ws.SetMiscWarning(0);
        ws.SetKeepDefaultMarker(2);
        // A read that gets past the pen table sets this back to 0, so tests that compare a whole
        // file after a round trip clear it in the source first.
        ws.SetOnLineSearch(1);
        ws.SetDefaultMarker("BTU");
        ws.SetPrintIndividualLot(1);
        for (int colour = 0; colour < Workspace::kPenColours; ++colour)
            for (int size = 0; size < Workspace::kPenSizes; ++size)
                ws.SetPen(colour, size, static_cast<int16_t>(colour * 9 + size + 2));
        ws.SetShowLatDep(1);
        ws.SetScreenColour(kScreenWhite);
        ws.SetSubDirectory("SUB1");
        ws.SetShowPageEntry(1);
        ws.SetShowStationId(0);
        ws.SetOthersOffsetX(-3);
        ws.SetOthersOffsetY(4);
        ws.SetShowKiOnPlan(0);
        ws.SetSpecialAdjustment(1);
        ws.SetIgnoreTTMark(1);
        ws.SetIgnoreCommonLotBoundary(0);
        // The blanks matter in the folder, the job name and the reader path: these lines are
        // values as a whole, not a first token followed by a key word.
        ws.SetLastJobFolder("/home/u/my jobs/lot 5");
        ws.SetLastJobName("LOT 5");
        ws.SetDxfSquareMetreFormat(kDxfSqmSuperscript);
        // Sizes are written with three decimals, so 1.25 becomes "1.250" and 0.7 becomes "0.700".
        // Both read back as exactly the same double, which lets the round trip compare with
        // EXPECT_EQ.
        ws.SetPlanTextSize(kSizeAreas, 1.25);
        ws.SetPlanTextSize(kSizeStoneNumbers, 0.7);
        ws.SetPrintOffset(kFormatB3, 11, -12);
        ws.SetMeanComp(0);
        ws.SetDxfLayer(0);
        ws.SetTxtLayer(0);
        ws.SetDxfVersion(kDxfVersion14);
        ws.SetShowCoord(0);
        ws.SetIgnoreAdoptLine(0);
        ws.SetLayerSorting(1);
        ws.SetJK(0);
        ws.SetCP(1);
        ws.SetDbRestore(1);
        ws.SetPdfReaderPath("/opt/my reader/bin/reader");
        // Two blanks in a row, so that a reader that joins tokens with a single blank would be
        // caught.
        ws.SetOfficeName("JURUUKUR  SRI");
        ws.SetPrintFullPage(1);
        ws.SetTotalLinePdf(90);
        ws.SetLineWidth(2);
        ws.SetTxtWidth(1);
        ws.SetDLDefine(1);
    }

    // Starts from a fresh workspace rather than m_workspace, so the text does not depend on what
    // the test did before, and settings that SetOtherValues leaves alone stand at their defaults.
    std::string OtherText() {
        Workspace other;
        SetOtherValues(other);
        return TextOf(other);
    }
};

TEST_F(SettingsTest, DefaultFileIsTheShippedCopy) {
    // WriteSettings writes no file while the workspace has no job info, so this has to come before
    // it.
    GiveJobInfo();
    m_workspace.WriteSettings();
    const std::string written = ReadBytes(UserSettingsFile());
    // A comparison byte for byte: a changed default, key word or trailing blank needs the same
    // change in data/vlxwin32.cfg.
    EXPECT_EQ(written, ReadBytes(fs::path(VLX_SOURCE_DIR) / "data" / "vlxwin32.cfg"));

    const std::vector<std::string> lines = SplitLines(written);
    ASSERT_EQ(lines.size(), kSettingsLineCount);
    // The last line is ended too, which the count from SplitLines alone may not show.
    ASSERT_EQ(written.back(), '\n');
    // Line numbers count from 1 as in an editor, hence the "- 1" at the lookup. The texts are
    // compared whole, so the blank at the end of entries such as "0 SAVE GRAPHIC FILE " is part of
    // the format. Colours are decimal: 12632256 is 0xc0c0c0 and 65280 is 0x00ff00.
    const struct {
        size_t line;
        const char* text;
    } expected[] = {
        {1, "0 FONT"},
        {2, "78 TotalLine"},
        {3, "16777215"},
        {12, "12632256"},
        {13, "65280"},
        {14, "16777215"},
        {43, "0"},
        {82, "0"},
        {83, "1 MARKER"},
        {88, "0 SAVE GRAPHIC FILE "},
        {91, "3 COORDINATES DECIMAL "},
        {94, "0 ON LINE SEARCH "},
        {95, "BKL DEFAULT MARKER "},
        {96, "0 PRINT INDIVIDUAL LOT "},
        {97, "1 PEN"},
        {312, "1 PEN"},
        {313, "0 SHOW LAT DEP"},
        {314, "3 DIST DECIMAL"},
        {315, "66 Screen Color"},
        {316, ""},
        {318, "1"},
        {324, "1"},
        {325, ""},
        {326, ""},
        {327, "0"},
        {328, "2.000"},
        {330, "3.500"},
        {331, "2.500"},
        {334, "-5 OFFSET X"},
        {335, "-15 OFFSET Y"},
        {340, "-7 OFFSET X"},
        {341, "-5 OFFSET Y"},
        {345, "-6 OFFSET Y"},
        {346, "1 MEAN COMP"},
        {349, "12 DXF Version"},
        {353, "1 JK"},
        {354, "-1 CP"},
        {355, "0 DB Restore"},
        {356, ""},
        {357, "JURUKUR"},
        {358, "0"},
        {359, "84 TotalLine"},
        {360, "3 Line Width"},
        {361, "3 Txt Width"},
        {362, "0 DL Define"},
    };
    for (const auto& e : expected) EXPECT_EQ(lines[e.line - 1], e.text) << "line " << e.line;
}

TEST_F(SettingsTest, EachValueHasItsLine) {
    SetOtherValues(m_workspace);
    const std::vector<std::string> lines = SplitLines(TextOf(m_workspace));
    ASSERT_EQ(lines.size(), kSettingsLineCount);
    const struct {
        size_t line;
        const char* text;
    } expected[] = {
        {1, "1 FONT"},
        {2, "60 TotalLine"},
        {42, "1193046"},
        {68, "255"},
        {83, "0 MARKER"},
        {93, "2 KEEP DEFAULT MARKER "},
        {94, "1 ON LINE SEARCH "},
        {95, "BTU DEFAULT MARKER "},
        {96, "1 PRINT INDIVIDUAL LOT "},
        {97, "2 PEN"},
        {128, "33 PEN"},
        {312, "217 PEN"},
        {313, "1 SHOW LAT DEP"},
        {315, "16711778 Screen Color"},
        {316, "SUB1"},
        {317, "1"},
        {318, "0"},
        {319, "-3"},
        {320, "4"},
        {321, "0"},
        {322, "1"},
        {323, "1"},
        {324, "0"},
        {325, "/home/u/my jobs/lot 5"},
        {326, "LOT 5"},
        {327, "4"},
        {331, "1.250"},
        {333, "0.700"},
        {342, "11 OFFSET X"},
        {343, "-12 OFFSET Y"},
        {346, "0 MEAN COMP"},
        {347, "0 DXF LAYER"},
        {348, "0 TXT LAYER"},
        {349, "14 DXF Version"},
        {350, "0 Show Coord"},
        {351, "0 Ignore Adopt Line"},
        {352, "1 LayerSorting"},
        {353, "0 JK"},
        {354, "1 CP"},
        {355, "1 DB Restore"},
        {356, "/opt/my reader/bin/reader"},
        {357, "JURUUKUR  SRI"},
        {358, "1"},
        {359, "90 TotalLine"},
        {360, "2 Line Width"},
        {361, "1 Txt Width"},
        {362, "1 DL Define"},
    };
    for (const auto& e : expected) EXPECT_EQ(lines[e.line - 1], e.text) << "line " << e.line;
}

TEST_F(SettingsTest, ValuesComeBackAndWriteReadWriteKeepsTheBytes) {
    Workspace source;
    SetOtherValues(source);
    source.SetOnLineSearch(0);  // every complete read clears it
    const std::string first = TextOf(source);
    // The text is made by one workspace and read by another, so a value found afterwards can only
    // have come through the file.
    WriteUserFile(first);

    Read(m_workspace);
    Workspace& ws = m_workspace;
    EXPECT_EQ(ws.GetFont(), 1);
    EXPECT_EQ(ws.GetTotalLineText(), 60);
    EXPECT_EQ(ws.GetGridColour(0, 3, 9), 0x123456u);
    EXPECT_EQ(ws.GetGridColour(1, 2, 5), 255u);
    EXPECT_EQ(ws.GetShowMarker(), 0);
    EXPECT_EQ(ws.GetKeepDefaultMarker(), 2);
    EXPECT_EQ(ws.GetDefaultMarker(), "BTU");
    EXPECT_EQ(ws.GetPrintIndividualLot(), 1);
    EXPECT_EQ(ws.GetPen(3, 4), 33);
    EXPECT_EQ(ws.GetPen(23, 8), 217);
    EXPECT_EQ(ws.GetShowLatDep(), 1);
    EXPECT_EQ(ws.GetScreenColour(), kScreenWhite);
    EXPECT_EQ(ws.GetSubDirectory(), "SUB1");
    EXPECT_EQ(ws.GetOthersOffsetX(), -3);
    EXPECT_EQ(ws.GetIgnoreCommonLotBoundary(), 0);
    // Folder, name and reader path keep their blanks.
    EXPECT_EQ(ws.GetLastJobFolder(), "/home/u/my jobs/lot 5");
    EXPECT_EQ(ws.GetLastJobName(), "LOT 5");
    EXPECT_EQ(ws.GetPdfReaderPath(), "/opt/my reader/bin/reader");
    EXPECT_EQ(ws.GetOfficeName(), "JURUUKUR  SRI");
    EXPECT_EQ(ws.GetDxfSquareMetreFormat(), kDxfSqmSuperscript);
    EXPECT_EQ(ws.GetPlanTextSize(kSizeAreas), 1.25);
    EXPECT_EQ(ws.GetPlanTextSize(kSizeStoneNumbers), 0.7);
    EXPECT_EQ(ws.GetPrintOffsetX(kFormatB3), 11);
    EXPECT_EQ(ws.GetPrintOffsetY(kFormatB3), -12);
    EXPECT_EQ(ws.GetDxfVersion(), kDxfVersion14);
    EXPECT_EQ(ws.GetCP(), 1);
    EXPECT_EQ(ws.GetPrintFullPage(), 1);
    EXPECT_EQ(ws.GetTotalLinePdf(), 90);
    EXPECT_EQ(ws.GetDLDefine(), 1);

    // No job is open here, so WriteSettings leaves the last job's folder and name as they were
    // read. With an open job it would replace them and the bytes would differ.
    GiveJobInfo();
    ws.WriteSettings();
    EXPECT_EQ(ReadBytes(UserSettingsFile()), first);
}

TEST_F(SettingsTest, WindowsLineEndsReadTheSame) {
    Workspace source;
    SetOtherValues(source);
    source.SetOnLineSearch(0);
    const std::string text = TextOf(source);
    std::string crlf;
    // Puts a carriage return before each line feed. One left on a line would end up in the values
    // that take the whole line, such as the folder and the office name, and would show in the text
    // compared below.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteUserFile(crlf);
    Read(m_workspace);
    EXPECT_EQ(TextOf(m_workspace), text);
}

// The settings file as the user saved it in an editor: UTF-8 with a byte
// order mark (its first value, FONT, read past the mark) and an office
// name with an accented letter, or Windows-1252 as the program writes it.
TEST_F(SettingsTest, AFileSavedAsUtf8WithAByteOrderMarkReadsTheSame) {
    Workspace source;
    SetOtherValues(source);
    source.SetOnLineSearch(0);
    // The byte C9 is the accented letter in Windows-1252; in UTF-8 the same letter is the two
    // bytes C3 89. The escape ends before the R because R is no hexadecimal digit; a letter from A
    // to F there would be taken into it.
    source.SetOfficeName("JURUUKUR S\xC9RI");  // "É"
    const std::string text = TextOf(source);
    // The same text in three forms: UTF-8 with the mark, UTF-8 without it, and plain Windows-1252.
    // Without the mark, the reader has to tell the encoding from the bytes.
    for (const std::string& saved : {"\xEF\xBB\xBF" + Cp1252ToUtf8(text), Cp1252ToUtf8(text), text}) {
        SCOPED_TRACE(saved.substr(0, 3));
        // One workspace serves all three passes, so the two values are put back first; otherwise
        // the second and third pass could succeed on what the first one read.
        m_workspace.SetFont(0);
        m_workspace.SetOfficeName("");
        WriteUserFile(saved);
        Read(m_workspace);
        EXPECT_EQ(m_workspace.GetFont(), 1);
        EXPECT_EQ(m_workspace.GetOfficeName(), "JURUUKUR S\xC9RI");
        EXPECT_EQ(TextOf(m_workspace), text);
    }
}

TEST_F(SettingsTest, ScreenColourOneMeansWhite) {
    std::vector<std::string> lines = SplitLines(TextOf(m_workspace));
    lines[314] = "1 Screen Color";
    WriteUserFile(JoinLines(lines, lines.size()));
    Read(m_workspace);
    EXPECT_EQ(m_workspace.GetScreenColour(), 0xff0062);
}

TEST_F(SettingsTest, DefaultMarkerIsItsFirstTokenAndMayBeEmpty) {
    Workspace source;
    // The line then reads "B K DEFAULT MARKER ". The marker ends at the first blank, so a marker
    // holding a blank does not survive a round trip.
    source.SetDefaultMarker("B K");
    WriteUserFile(TextOf(source));
    Read(m_workspace);
    EXPECT_EQ(m_workspace.GetDefaultMarker(), "B");

    // Empty, the line begins with the blank before the key word: that word
    // is not the marker, and the switch after it is still read.
    source.SetDefaultMarker("");
    source.SetPrintIndividualLot(1);
    const std::string text = TextOf(source);
    EXPECT_EQ(SplitLines(text)[94], " DEFAULT MARKER ");
    WriteUserFile(text);
    Read(m_workspace);
    EXPECT_EQ(m_workspace.GetDefaultMarker(), "");
    EXPECT_EQ(m_workspace.GetPrintIndividualLot(), 1);
}

TEST_F(SettingsTest, CompleteReadClearsOnLineSearch) {
    WriteUserFile(OtherText());  // line 94 holds 1
    Read(m_workspace);
    EXPECT_EQ(m_workspace.GetOnLineSearch(), 0);
    EXPECT_EQ(m_workspace.GetPageShow(), 1);
    EXPECT_EQ(m_workspace.GetShowLatDep(), 1);
}

TEST_F(SettingsTest, SurveyModeTwoForcesPageShowAndLatDep) {
    Workspace source;
    // Both values are chosen opposite to what survey mode 2 demands, so that each of them has to
    // be changed to pass.
    source.SetPageShow(1);
    source.SetShowLatDep(0);
    WriteUserFile(TextOf(source));
    // Must be set before the read, which applies the adjustments for the mode in force at that
    // moment.
    m_workspace.SetSurveyMode(kSurveyMode2);
    Read(m_workspace);
    EXPECT_EQ(m_workspace.GetPageShow(), 0);
    EXPECT_EQ(m_workspace.GetShowLatDep(), 1);
}

// Reads the first `count` lines of the other values' file into a fresh
// workspace whose "ON LINE SEARCH" is 1 beforehand.
struct ShortCase {
    // The flags say which parts of the file a cut after `count` lines still holds; `adjusted` says
    // whether the final adjustments ran, seen by "ON LINE SEARCH" going from 1 to 0.
    size_t count;
    bool font, colours, switches, pens, afterPens, adjusted;
};

TEST_F(SettingsTest, ShortFilesKeepWhatTheyDoNotHold) {
    const std::vector<std::string> lines = SplitLines(OtherText());
    const ShortCase cases[] = {
        // Nothing at all: nothing is read.
        {0, false, false, false, false, false, false},
        {1, true, false, false, false, false, false},
        {45, true, true, false, false, false, false},
        // Ends inside the pen table: no final adjustments.
        {100, true, true, true, false, false, false},
        {129, true, true, true, true, false, false},
        // Past the pen table: the adjustments run.
        {320, true, true, true, true, true, true},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.count);
        WriteUserFile(JoinLines(lines, c.count));
        // A fresh workspace for each case, so a value from a longer file cannot stand in for one
        // the shorter file lacks.
        Workspace ws;
        ws.SetOnLineSearch(1);
        Read(ws);
        EXPECT_EQ(ws.GetFont(), c.font ? 1 : 0);
        EXPECT_EQ(ws.GetGridColour(0, 3, 9), c.colours ? 0x123456u : 0xc0c0c0u);
        EXPECT_EQ(ws.GetShowMarker(), c.switches ? 0 : 1);
        EXPECT_EQ(ws.GetDefaultMarker(), c.switches ? "BTU" : "BKL");
        EXPECT_EQ(ws.GetPen(3, 4), c.pens ? 33 : 1);
        EXPECT_EQ(ws.GetShowLatDep(), c.afterPens ? 1 : 0);
        EXPECT_EQ(ws.GetOthersOffsetY(), c.afterPens ? 4 : 0);
        EXPECT_EQ(ws.GetShowKiOnPlan(), 1);  // line 321: never held
        EXPECT_EQ(ws.GetOfficeName(), "JURUKUR");
        EXPECT_EQ(ws.GetTotalLinePdf(), 84);
        EXPECT_EQ(ws.GetOnLineSearch(), c.adjusted ? 0 : 1);
    }
}

TEST_F(SettingsTest, HundredLinesSetTheSwitchesAndFourPens) {
    const std::vector<std::string> lines = SplitLines(OtherText());
    WriteUserFile(JoinLines(lines, 100));
    Read(m_workspace);
    EXPECT_EQ(m_workspace.GetPrintIndividualLot(), 1);
    EXPECT_EQ(m_workspace.GetOnLineSearch(), 1);  // as line 94 gave it
    for (int size = 0; size < 4; ++size) EXPECT_EQ(m_workspace.GetPen(0, size), size + 2);
    EXPECT_EQ(m_workspace.GetPen(0, 4), 1);
    EXPECT_EQ(m_workspace.GetPen(1, 0), 1);
}

TEST_F(SettingsTest, IntegerLinesWithoutATokenKeepTheirValues) {
    std::vector<std::string> lines = SplitLines(OtherText());
    lines[1] = "";      // TotalLine (text reports)
    lines[41] = "";     // a colour
    lines[318] = "  ";  // print offset x of "Others"
    lines[357] = "";    // "Print Full Page", a whole-line value
    lines[358] = " ";   // TotalLine (PDF)
    WriteUserFile(JoinLines(lines, lines.size()));
    Read(m_workspace);
    // A line without a number must leave the default, 78 here, rather than set 0.
    EXPECT_EQ(m_workspace.GetTotalLineText(), 78);
    EXPECT_EQ(m_workspace.GetGridColour(0, 3, 9), 0xc0c0c0u);
    EXPECT_EQ(m_workspace.GetOthersOffsetX(), 0);
    EXPECT_EQ(m_workspace.GetPrintFullPage(), 0);
    EXPECT_EQ(m_workspace.GetTotalLinePdf(), 84);
    // The lines around them are read where they stand.
    EXPECT_EQ(m_workspace.GetFont(), 1);
    EXPECT_EQ(m_workspace.GetOthersOffsetY(), 4);
    EXPECT_EQ(m_workspace.GetLineWidth(), 2);
}

// Each value is placed by the key word its line carries: a line without
// its key word is named and skipped, and the lines around it keep their
// places.
TEST_F(SettingsTest, ALineWithoutItsKeyWordIsNamedAndTheOthersKeepTheirPlaces) {
    FakeMessageService messages;
    std::vector<std::string> lines = SplitLines(OtherText());
    // Emptied, not erased: the line is still counted, so the lines after it are in their places.
    // The removed line is tried in AMissingLineMovesNoValueAndIsNamed.
    lines[84] = "";  // line 85, "AUTO SEARCH"
    WriteUserFile(JoinLines(lines, lines.size()));
    Read(m_workspace);
    EXPECT_EQ(m_workspace.GetShowMarker(), 0);
    EXPECT_EQ(m_workspace.GetAutoSearch(), 0);  // kept
    EXPECT_EQ(m_workspace.GetMiscWarning(), 0);
    EXPECT_EQ(m_workspace.GetDefaultMarker(), "BTU");
    EXPECT_EQ(m_workspace.GetPen(0, 0), 2);
    // Comparing the whole list also proves that this was the only message, so the lines around the
    // empty one raised no complaint.
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"The settings file " + UserSettingsFile().string() +
                                       " was not read whole:\nline 85 \"\" is no \"AUTO SEARCH\" "
                                       "line; AUTO SEARCH keeps its value"});
}

TEST_F(SettingsTest, APenLineWithoutItsKeyWordKeepsThatPen) {
    std::vector<std::string> lines = SplitLines(OtherText());
    lines[96 + 2] = "";  // colour 0, size 2
    WriteUserFile(JoinLines(lines, lines.size()));
    Read(m_workspace);
    EXPECT_EQ(m_workspace.GetPen(0, 1), 3);
    EXPECT_EQ(m_workspace.GetPen(0, 2), 1);
    EXPECT_EQ(m_workspace.GetPen(0, 3), 5);
    EXPECT_EQ(m_workspace.GetPen(1, 0), 11);
    EXPECT_EQ(m_workspace.GetShowLatDep(), 1);
}

// A line removed from the file: the values after it stay in their settings
// (none moves into the one before it), the missing one keeps its value and
// is named, and a file with lines the reader did not take is not written
// over from values that did not come from it.
TEST_F(SettingsTest, AMissingLineMovesNoValueAndIsNamed) {
    const std::vector<std::string> other = SplitLines(OtherText());
    const auto without = [&](size_t index) {
        std::vector<std::string> lines = other;
        lines.erase(lines.begin() + static_cast<long>(index));
        return JoinLines(lines, lines.size());
    };
    // Inserts the copy directly before the line itself, giving two equal neighbours.
    const auto doubled = [&](size_t index) {
        std::vector<std::string> lines = other;
        lines.insert(lines.begin() + static_cast<long>(index), other[index]);
        return JoinLines(lines, lines.size());
    };
    const auto replaced = [&](size_t index, const std::string& line) {
        std::vector<std::string> lines = other;
        lines[index] = line;
        return JoinLines(lines, lines.size());
    };
    // `said` is the text after the heading of the message. `writable` tells whether a later
    // WriteSettings may replace the file: it may when lines are just missing, since no text of the
    // user's is lost, but not when the file holds lines whose values were refused.
    const struct {
        const char* name;
        std::string file;
        std::string said;
        bool writable;
    } cases[] = {
        {"AUTO SEARCH removed", without(84), "AUTO SEARCH is missing; it keeps its value", true},
        {"TotalLine removed", without(1), "TotalLine is missing; it keeps its value", true},
        {"a colour removed", without(40),
         "lines 3-81 do not fit the 80 values without a key word there; those values keep theirs",
         false},
        {"a pen removed", without(150),
         "215 \"PEN\" lines where 216 are needed: all keep their values", false},
        // Which of the 217 is the extra one cannot be told: no pen takes the
        // value of the one before it, and the run is named, not line 313.
        {"a pen written twice", doubled(150),
         "lines 97-313 hold 217 \"PEN\" lines where 216 are needed (a line written twice?): all "
         "keep their values",
         false},
        {"JK not a number", replaced(352, "1O JK"),
         "line 353 \"1O JK\" holds no number; JK keeps its value", false},
        {"the file cut after line 340", JoinLines(other, 340),
         "the file ends at line 340: the settings from OFFSET Y on keep their values", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMessageService messages;
        WriteUserFile(c.file);
        Workspace ws;
        Read(ws);
        // Serves for settings that SetOtherValues does not set, such as AutoSave, where the
        // expected value is the default rather than a literal.
        Workspace expected;
        SetOtherValues(expected);
        // Everything but the setting named is the other file's.
        if (std::string(c.name) != "TotalLine removed") {
            EXPECT_EQ(ws.GetTotalLineText(), 60);
        }
        if (std::string(c.name) != "AUTO SEARCH removed") {
            EXPECT_EQ(ws.GetAutoSearch(), 1);
        }
        EXPECT_EQ(ws.GetAutoSave(), expected.GetAutoSave());
        EXPECT_EQ(ws.GetMiscWarning(), 0);
        EXPECT_EQ(ws.GetDefaultMarker(), "BTU");
        if (std::string(c.name) != "a colour removed") {
            EXPECT_EQ(ws.GetGridColour(0, 3, 9), 0x123456u);
        }
        if (std::string(c.name) != "a pen removed" && std::string(c.name) != "a pen written twice") {
            // The last pen, 217 if it was read. In the two cases with a wrong number of pen lines
            // the whole table must stay at 1, including pens before the place of the damage.
            EXPECT_EQ(ws.GetPen(23, 8), 23 * 9 + 8 + 2);
        } else {
            EXPECT_EQ(ws.GetPen(23, 8), 1);
            EXPECT_EQ(ws.GetPen(10, 0), 1);
        }
        EXPECT_EQ(ws.GetShowLatDep(), expected.GetShowLatDep());
        EXPECT_EQ(ws.GetLastJobName(), "LOT 5");
        if (std::string(c.name) != "the file cut after line 340") {
            EXPECT_EQ(ws.GetDxfVersion(), kDxfVersion14);
            EXPECT_EQ(ws.GetPrintOffsetX(kFormatB3), 11);
            EXPECT_EQ(ws.GetCP(), 1);
            // JK: 0 read, 1 kept.
            EXPECT_EQ(ws.GetJK(), std::string(c.name) == "JK not a number" ? 1 : 0);
        }
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(messages.Texts()[0], "The settings file " + UserSettingsFile().string() +
                                           " was not read whole:\n" + c.said);

        // Drops the message of the read, so that what is counted below comes from the write alone.
        messages.m_calls.clear();
        // WriteSettings does nothing without job info, and then the cases that must refuse would
        // pass for the wrong reason.
        ws.SetJobInfo(std::make_unique<JobInfo>());
        ws.WriteSettings();
        if (c.writable) {
            EXPECT_TRUE(messages.Texts().empty());
            EXPECT_EQ(ReadBytes(UserSettingsFile()), TextOf(ws));
        } else {
            // The file must still be the damaged one, byte for byte, so that the user can correct
            // it by hand.
            EXPECT_EQ(ReadBytes(UserSettingsFile()), c.file);
            ASSERT_EQ(messages.Texts().size(), 1u);
            EXPECT_EQ(messages.Texts()[0],
                      "The settings file " + UserSettingsFile().string() +
                          " holds lines the program cannot read; it is not written over !\n"
                          "Correct or remove the file to save the settings.");
        }
    }
}

TEST_F(SettingsTest, WithoutTheUsersFileTheInstallCopyIsRead) {
    std::vector<std::string> lines = SplitLines(TextOf(m_workspace));
    lines[0] = "1 FONT";
    // Only the install folder has a file at this point; the user's folder has none, which is what
    // makes the reader turn to it.
    WriteBytes(InstallDir() / "VLXWIN32.CFG", JoinLines(lines, lines.size()));
    Read(m_workspace);
    EXPECT_EQ(m_workspace.GetFont(), 1);

    // The workspace holds 1 from the install copy and that copy still exists, so the 0 shows that
    // the user's file is preferred once it is there.
    lines[0] = "0 FONT";
    lines[1] = "55 TotalLine";
    WriteUserFile(JoinLines(lines, lines.size()));
    Read(m_workspace);
    EXPECT_EQ(m_workspace.GetFont(), 0);
    EXPECT_EQ(m_workspace.GetTotalLineText(), 55);
}

TEST_F(SettingsTest, WithoutAnyFileEverythingStays) {
    // Starts with a file reader installed, so the check in Read proves that ReadSettings puts the
    // interactive source back even when it finds no file to read.
    SetInputProcessor(std::make_unique<TextFileReader>());
    m_workspace.SetOnLineSearch(1);
    Read(m_workspace);
    EXPECT_EQ(m_workspace.GetOnLineSearch(), 1);
    // Compares the whole text with that of an untouched workspace, which covers settings that have
    // no check of their own. "ON LINE SEARCH" staying 1 also shows that the final adjustments did
    // not run.
    EXPECT_EQ(TextOf(m_workspace), [] {
        Workspace fresh;
        fresh.SetOnLineSearch(1);
        return SettingsFileText(fresh);
    }());
}

TEST_F(SettingsTest, NothingIsWrittenWithoutParticulars) {
    m_workspace.WriteSettings();
    EXPECT_FALSE(fs::exists(UserSettingsFile()));

    // An existing file must be left alone as well; its content is no valid settings text, so any
    // write would show.
    WriteUserFile("old settings\n");
    m_workspace.SetJobOpenFlag(1);
    std::string path = DataDir().string() + "/lot5/x.vlx";
    m_workspace.SetJobFolderFromPath(path);
    m_workspace.SetJobName("x");
    m_workspace.WriteSettings();
    EXPECT_EQ(ReadBytes(UserSettingsFile()), "old settings\n");
    // The copies of the open job are made all the same.
    EXPECT_EQ(m_workspace.GetLastJobName(), "x");
}

TEST_F(SettingsTest, TheOpenJobIsKeptAsTheLastJob) {
    GiveJobInfo();
    std::string path = DataDir().string() + "/my lot/x.vlx";
    m_workspace.SetJobFolderFromPath(path);
    m_workspace.SetJobName("x");
    m_workspace.WriteSettings();  // no job open: the copies are not made
    EXPECT_EQ(SplitLines(ReadBytes(UserSettingsFile()))[325], "");

    m_workspace.SetJobOpenFlag(1);
    m_workspace.WriteSettings();
    const std::vector<std::string> lines = SplitLines(ReadBytes(UserSettingsFile()));
    // The folder is stored without the file name and without the slash before it; the blank in "my
    // lot" has to come back whole in the read below.
    EXPECT_EQ(lines[324], DataDir().string() + "/my lot");
    EXPECT_EQ(lines[325], "x");

    Workspace next;
    Read(next);
    EXPECT_EQ(next.GetLastJobFolder(), DataDir().string() + "/my lot");
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenIsReportedAndKept) {
    FakeMessageService messages;
    FailingFileOps ops;
    // The write fails at the step that puts the new file in place of the old one, so the old
    // content must survive complete.
    ops.failRename = true;
    const std::string old = TextOf(m_workspace);
    WriteUserFile(old);
    GiveJobInfo();
    m_workspace.SetFont(1);
    // The functions are replaced for the write alone and put back at once: `ops` is a local
    // object, and a pointer to it must not stay behind when the test ends.
    SetFileOpsForTesting(&ops);
    m_workspace.WriteSettings();
    SetFileOpsForTesting(nullptr);

    EXPECT_EQ(ReadBytes(UserSettingsFile()), old);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "The file " + UserSettingsFile().string() +
                                       " could not be written : cannot replace it: Input/output error !");
    EXPECT_EQ(messages.m_calls[0].caption, "Warning");

    // A read-only file (refused to its owner even when the tests run as
    // root): named with the system's reason, not as a file in use.
    messages.m_calls.clear();
    fs::permissions(UserSettingsFile(), fs::perms::owner_read);
    FailingFileOps ownerBits;
    ownerBits.ownerBitsOnly = true;
    SetFileOpsForTesting(&ownerBits);
    m_workspace.WriteSettings();
    SetFileOpsForTesting(nullptr);
    EXPECT_EQ(ReadBytes(UserSettingsFile()), old);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"The file " + UserSettingsFile().string() +
                                       " could not be written : cannot replace it: Permission denied !"});
    // Nothing else was left in the folder.
    int entries = 0;
    // Counts what lies beside the settings file. After two failed writes a count above 1 would
    // mean that a partly written file was left behind.
    for (auto it = fs::directory_iterator(UserSettingsFile().parent_path());
         it != fs::directory_iterator(); ++it)
        ++entries;
    EXPECT_EQ(entries, 1);
}

// The user's file there but not readable (here a folder in its place; a
// file of mode 000 fails the same way for a user who is not root): said at
// the first read with the defaults used, not again at every job command,
// and at the end named as not written for that reason, not as a file of
// lines the program cannot read.
TEST_F(SettingsTest, AnUnreadableFileIsSaidAtStartAndNotWrittenOver) {
    FakeMessageService messages;
    // Creates the settings path itself as a folder with another folder in it. The inner one serves
    // at the end as proof that the path was not cleared to make room for a file.
    fs::create_directories(UserSettingsFile() / "inside");
    Workspace ws;
    Read(ws);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"The settings file " + UserSettingsFile().string() +
                                       " could not be read : Is a directory !\nThe default settings "
                                       "are used."});
    EXPECT_EQ(messages.m_calls[0].caption, "Warning");
    Workspace defaults;
    EXPECT_EQ(ws.GetTotalLineText(), defaults.GetTotalLineText());
    EXPECT_EQ(ws.GetPen(5, 5), defaults.GetPen(5, 5));
    // The same workspace on purpose: it is the second read with it that must stay silent.
    Read(ws);
    EXPECT_EQ(messages.Texts().size(), 1u);

    messages.m_calls.clear();
    ws.SetJobInfo(std::make_unique<JobInfo>());
    ws.WriteSettings();
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"The file " + UserSettingsFile().string() +
                                       " could not be written : it could not be read (Is a directory) !"});
    EXPECT_TRUE(fs::is_directory(UserSettingsFile() / "inside"));
}

TEST_F(SettingsTest, ReadingAndWritingIgnoreTheLocale) {
    Workspace source;
    SetOtherValues(source);
    source.SetOnLineSearch(0);
    source.SetPlanTextSize(kSizeBearings, 2.75);
    // Taken before the locale changes, as the reference with decimal points. German uses a comma,
    // so a writer that followed the locale would give "2,750".
    const std::string expected = TextOf(source);

    // The name of the locale differs between systems, so two spellings are tried. A failed call
    // leaves the locale unchanged, and FAIL ends the test rather than letting it pass without
    // having tried a comma.
    if (!std::setlocale(LC_ALL, "de_DE.utf8") && !std::setlocale(LC_ALL, "de_DE.UTF-8"))
        FAIL() << "no German locale here: run scripts/setup-deps (it makes de_DE.UTF-8)";
    const std::string written = TextOf(source);
    WriteUserFile(written);
    Workspace read;
    read.ReadSettings();
    const std::string again = TextOf(read);
    // The locale belongs to the whole process, so it is put back before the checks and does not
    // reach the tests that follow.
    std::setlocale(LC_ALL, "C");

    EXPECT_EQ(written, expected);
    EXPECT_EQ(read.GetPlanTextSize(kSizeBearings), 2.75);
    EXPECT_EQ(read.GetPlanTextSize(kSizeAreas), 1.25);
    EXPECT_EQ(again, expected);
}

TEST_F(SettingsTest, LongAndBrokenTextsCannotShiftTheValuesAfterThem) {
    Workspace source;
    // 1508 characters, far above the length of an ordinary path, so a reader with a short line
    // buffer would cut it and take the rest for the next line.
    const std::string longPath = "/" + std::string(1500, 'p') + "/reader";
    source.SetPdfReaderPath(longPath);
    // A line feed inside a value would add a line to the file and move the settings after it. The
    // writer keeps the text before it, so "OFFICE" comes back and the line count is unchanged.
    source.SetOfficeName("OFFICE\nSECOND");
    source.SetDLDefine(1);
    const std::string text = TextOf(source);
    EXPECT_EQ(SplitLines(text).size(), kSettingsLineCount);
    WriteUserFile(text);
    Read(m_workspace);
    EXPECT_EQ(m_workspace.GetPdfReaderPath(), longPath);
    EXPECT_EQ(m_workspace.GetOfficeName(), "OFFICE");
    EXPECT_EQ(m_workspace.GetTotalLinePdf(), 84);
    EXPECT_EQ(m_workspace.GetDLDefine(), 1);
}

TEST(SettingsTable, HasEveryLineOnce) {
    Workspace ws;
    const std::vector<SettingsLine> table = SettingsTable(ws);
    ASSERT_EQ(table.size(), kSettingsLineCount);
    // Rows and groups: colours by 10, the switches as 14, pens by 9.
    EXPECT_EQ(table[2].groupEnd, 12u);
    EXPECT_EQ(table[81].groupEnd, 82u);
    EXPECT_EQ(table[82].groupEnd, 96u);
    EXPECT_EQ(table[95].groupEnd, 96u);
    EXPECT_EQ(table[96].groupEnd, 105u);
    EXPECT_EQ(table[311].groupEnd, 312u);
}

}  // namespace
