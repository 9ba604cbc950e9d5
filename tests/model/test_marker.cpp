// Boundary marks: every code of the three sets turned into its texts, every
// recognised text parsed in its own region mode, the order of the tests,
// the stone numbers, and the stored records by version and region.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/Marker.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "test_mapobj_fixture.h"

namespace {

// Checks boundary marks, both plain ones holding a code and those that also hold an upper and a
// lower stone number, against tables of literal expected values. Turning a code into text ignores
// the region mode, while parsing a text depends on the mode held by the current workspace, and
// reading a stored code depends on both that mode and the version being read. The fixture
// therefore installs a workspace of its own, and a test that needs a particular mode or version
// sets it there before the mark is built or read. Tests that set no mode parse with whatever a new
// workspace starts with.
class MarkerTest : public ::testing::Test {
protected:
    MarkerTest() { SetWorkspace(&m_workspace); }
    // The body runs before m_workspace is destroyed, so the global pointer is cleared while its
    // target still exists.
    ~MarkerTest() override { SetWorkspace(nullptr); }

    // The mode has to be set before the Marker is built, because the constructor parses the text
    // at once. The mode stays set after the call.
    uint8_t Parse(const std::string& text, int16_t regionMode) {
        m_workspace.SetRegionMode(regionMode);
        return Marker(text).GetCode();
    }

    Workspace m_workspace;
};

// A null text: outside that operation's table (empty text, answer 0).
struct CodeTexts {
    // The numeric type of the mark, as held in memory and written as one byte in a record.
    uint8_t code;
    // Expected from GetAbbreviation, both the member and the static form taking a code.
    const char* abbreviation;
    // Expected from GetAbbreviationString. An empty string here is not the same as null: code 46
    // answers 1 with empty text, code 91 answers 0.
    const char* shortText;
    // Expected from LegacyCodeText. Codes 81 to 83 are in its table with an empty label and so
    // answer 1; codes with null answer 0.
    const char* label;
};

// Holds 71 distinct codes with gaps between them, so a code cannot serve as an index. Texts
// repeat: 35 and 108 are both "Pkt", and 40 and 41 share the short text "CM". A text alone
// therefore does not identify a code. A new code needs a row here and a new count in the test of
// unknown codes.
const CodeTexts kCodes[] = {
    {1, "BKB", "BKB", nullptr},        {2, "BKL", "BKL", nullptr},
    {3, "pkB", "pkB", nullptr},        {4, "pkL", "pkL", nullptr},
    {5, "PB", "PB", nullptr},          {6, "PL", "PL", nullptr},
    {7, "PpBB", "PpBB", nullptr},      {8, "PpBL", "PpBL", nullptr},
    {9, "PgKB", "PgKB", nullptr},      {10, "PgKL", "PgKL", nullptr},
    {11, "TKB", "TKB", nullptr},       {12, "TKL", "TKL", nullptr},
    {13, "BB", "BB", nullptr},         {14, "BL", "BL", nullptr},
    {15, "PTU", "PTU", nullptr},       {16, "PgKK", "PgKK", nullptr},
    {17, "PTB", "PTB", nullptr},       {18, "PTL", "PTL", nullptr},
    {19, "TAB", "TAB", nullptr},       {20, "TT", "TT", nullptr},
    {21, "TP", "TP", nullptr},         {22, "TTPB", "TTPB", nullptr},
    {23, "TTPL", "TTPL", nullptr},     {24, "TSA", "TSA", nullptr},
    {25, "TSAA", "TSAA", nullptr},     {26, "TSAB", "TSAB", nullptr},
    {27, "TSAC", "TSAC", nullptr},     {28, "TSAD", "TSAD", nullptr},
    {29, "TSNA", "TSNA", nullptr},     {30, "TSNB", "TSNB", nullptr},
    {31, "GPS", "GPS", nullptr},       {32, "TS", "TS", nullptr},
    {33, "Pk", "Pk", nullptr},         {34, "TADK", "TADK", nullptr},
    {35, "Pkt", "Pkt", nullptr},       {36, "TAD", "TAD", nullptr},
    {37, "T. Pencil", "T. Pencil", nullptr},
    {103, "BKB FILL", "BKB FILL", nullptr},
    {40, "OCM", "CM", nullptr},        {41, "NCM", "CM", nullptr},
    {42, "OBP", "BP", nullptr},        {43, "OSP", "SP", nullptr},
    {44, "OIP", "IP", nullptr},        {45, "NIP", "IP", nullptr},
    {46, "OPP", "", nullptr},          {47, "NPP", "PP", nullptr},
    {48, "ON", "NAIL", nullptr},       {49, "NN", "N NAIL", nullptr},
    {105, "NM", "NM", nullptr},        {106, "OCP", "", nullptr},
    {107, "NCP", "", nullptr},         {108, "Pkt", "Pkt", nullptr},
    {81, "PY", "PY", ""},              {82, "SY", "SY", ""},
    {83, "TY", "TY", ""},              {84, "DP", "DP", "DP"},
    {85, "NP", "NP", "NP"},            {86, "OP", "OP", "OP"},
    {87, "OPO", "OPO", "OP"},          {88, "OPFR", "OPFR", "OPFR"},
    {89, "NSR", "NSR", "NS"},          {90, "IRON", "IRON", "I.S."},
    {91, "IS", nullptr, nullptr},      {92, "POST", "POST", "Post"},
    {93, "NAIL", "NAIL", "Nail"},      {94, "NS", "NS", "NS"},
    {95, "OS", "OS", "OS"},            {96, "OSGR", "OSGR", "OSGR"},
    {97, "pkt", "pkt", "pkt"},         {98, "OSO", "OSO", "OS"},
    {99, "OPGR", "OPGR", "OPGR"},
};

// The text must come in by reference. Callers pass the call that fills the string and the string
// itself in one argument list, whose evaluation order is not fixed; a copy might be taken before
// the call and still hold "junk".
void ExpectText(int16_t answer, const std::string& text, const char* expected) {
    if (expected) {
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(text, expected);
    } else {
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(text, "");
    }
}


// The same expected row is used under all three modes, which pins down that a code's texts do not
// change with the region.
TEST_F(MarkerTest, EveryCodeGivesItsTextsInEveryRegionMode) {
    for (int16_t mode : {kRegion21, kRegion22, kRegion23}) {
        m_workspace.SetRegionMode(mode);
        for (const CodeTexts& c : kCodes) {
            SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " mode " << mode);
            const Marker mark(c.code);
            // The filler shows whether the call really wrote its output. It is put back before
            // each call, so a text left by the previous one cannot pass for a result.
            std::string text = "junk";
            ExpectText(mark.GetAbbreviation(text), text, c.abbreviation);
            text = "junk";
            ExpectText(Marker::GetAbbreviation(c.code, text), text, c.abbreviation);
            text = "junk";
            ExpectText(mark.GetAbbreviationString(text), text, c.shortText);
            text = "junk";
            ExpectText(mark.LegacyCodeText(text), text, c.label);
        }
    }
}

TEST_F(MarkerTest, CodesOfNoSetGiveEmptyTextsAndZero) {
    std::set<int> known;
    for (const CodeTexts& c : kCodes) known.insert(c.code);
    // The set drops duplicates, so a code entered twice in the table lowers this count. The loop
    // below then covers the other 185 of the 256 byte values, 0 among them.
    EXPECT_EQ(known.size(), 71u);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int code = 0; code < 256; ++code) {
        if (known.count(code)) continue;
        SCOPED_TRACE(code);
        // The cast is needed: with uint8_t(code) in its place, this line would declare a function
        // named mark.
        const Marker mark(static_cast<uint8_t>(code));
        std::string text = "junk";
        EXPECT_EQ(mark.GetAbbreviation(text), 0);
        EXPECT_EQ(text, "");
        text = "junk";
        EXPECT_EQ(mark.GetAbbreviationString(text), 0);
        EXPECT_EQ(text, "");
        text = "junk";
        EXPECT_EQ(mark.LegacyCodeText(text), 0);
        EXPECT_EQ(text, "");
    }
}

TEST_F(MarkerTest, EveryRecognisedTextGivesItsCodeInItsOwnMode) {
    struct Recognised {
        int16_t mode;
        const char* text;
        uint8_t code;
    };
    // Several spellings can lead to one code: NSF and NSR give 89, OSGR and OSF give 96, and PKT
    // and PICKET give 97. The reverse also holds, as "Pkt" in any letter case is 35 in mode 23,
    // 108 in mode 22 and 97 in mode 21. "PK" gives 33 in mode 21 as well as in mode 23.
    const Recognised table[] = {
        {kRegion23, "BKB", 1},     {kRegion23, "BKL", 2},       {kRegion23, "pkB", 3},
        {kRegion23, "pkL", 4},     {kRegion23, "PB", 5},        {kRegion23, "PL", 6},
        {kRegion23, "PpBB", 7},    {kRegion23, "PpBL", 8},      {kRegion23, "PgKB", 9},
        {kRegion23, "PgKL", 10},   {kRegion23, "TKB", 11},      {kRegion23, "TKL", 12},
        {kRegion23, "BB", 13},     {kRegion23, "BL", 14},       {kRegion23, "PTU", 15},
        {kRegion23, "PgKK", 16},   {kRegion23, "PTB", 17},      {kRegion23, "PTL", 18},
        {kRegion23, "TAB", 19},    {kRegion23, "TT", 20},       {kRegion23, "TP", 21},
        {kRegion23, "TTPB", 22},   {kRegion23, "TTPL", 23},     {kRegion23, "TSA", 24},
        {kRegion23, "TSAA", 25},   {kRegion23, "TSAB", 26},     {kRegion23, "TSAC", 27},
        {kRegion23, "TSAD", 28},   {kRegion23, "TSNA", 29},     {kRegion23, "TSNB", 30},
        {kRegion23, "GPS", 31},    {kRegion23, "TS", 32},       {kRegion23, "PK", 33},
        {kRegion23, "TADK", 34},   {kRegion23, "PKT", 35},      {kRegion23, "TAD", 36},
        {kRegion23, "T. Pencil", 37}, {kRegion23, "BKB FILL", 103},
        {kRegion22, "OCM", 40},    {kRegion22, "NCM", 41},      {kRegion22, "OBP", 42},
        {kRegion22, "OSP", 43},    {kRegion22, "OIP", 44},      {kRegion22, "NIP", 45},
        {kRegion22, "OPP", 46},    {kRegion22, "NPP", 47},      {kRegion22, "ON", 48},
        {kRegion22, "NN", 49},     {kRegion22, "NM", 105},      {kRegion22, "OCP", 106},
        {kRegion22, "NCP", 107},   {kRegion22, "Pkt", 108},
        {kRegion21, "PY", 81},     {kRegion21, "SY", 82},       {kRegion21, "TY", 83},
        {kRegion21, "DP", 84},     {kRegion21, "NP", 85},       {kRegion21, "OP", 86},
        {kRegion21, "OPO", 87},    {kRegion21, "OPFR", 88},     {kRegion21, "NSF", 89},
        {kRegion21, "NSR", 89},    {kRegion21, "IRON", 90},     {kRegion21, "IS", 91},
        {kRegion21, "POST", 92},   {kRegion21, "NAIL", 93},     {kRegion21, "NS", 94},
        {kRegion21, "OS", 95},     {kRegion21, "OSGR", 96},     {kRegion21, "OSF", 96},
        {kRegion21, "PKT", 97},    {kRegion21, "pkt", 97},      {kRegion21, "PICKET", 97},
        {kRegion21, "OSO", 98},    {kRegion21, "OPGR", 99},     {kRegion21, "PK", 33},
    };
    for (const Recognised& r : table)
        EXPECT_EQ(Parse(r.text, r.mode), r.code) << r.text << " in mode " << r.mode;
}

// Only the stated number of leading characters is compared, ASCII letters
// folded, and the tests run in the set's own order.
TEST_F(MarkerTest, ParsingComparesLeadingCharactersInTestOrder) {
    struct Case {
        int16_t mode;
        const char* text;
        uint8_t code;
    };
    // Longer texts must be tried before their own beginnings. "BKB FILLED" gives 103 because "BKB
    // FILL" is tried before "BKB", while "BKB FIX" falls through to 1. "TAX" gives 36 though it
    // shares just "TA" with "TAD", so that loose test has to come after those for "TAB" and
    // "TADK".
    const Case cases[] = {
        {kRegion23, "BKB FILLED", 103},
        {kRegion23, "BKB FIX", 1},
        {kRegion23, "TAX", 36},
        {kRegion23, "TPX", 21},
        {kRegion23, "bkb", 1},
        {kRegion23, "tsa", 24},
        {kRegion23, "TSAAX", 25},
        {kRegion23, "t. pencil", 37},
        {kRegion23, "T. Penci", 0},  // shorter than the compared length
        {kRegion23, "pk", 33},
        {kRegion23, "pKt", 35},
        {kRegion23, "BK", 0},
        {kRegion23, " BKB", 0},  // not trimmed
        {kRegion23, "", 0},
        {kRegion23, "   ", 0},
        {kRegion22, "", 0},
        {kRegion22, "   ", 0},
        {kRegion21, "", 0},
        {kRegion21, "   ", 0},
        {kRegion22, "BKB", 0},
        {kRegion22, "pkt", 108},
        {kRegion21, "PK", 33},
        {kRegion21, "PKT", 97},
        {kRegion21, "OPOX", 87},  // tested before "OP"
        {kRegion21, "nsf", 89},
        {kRegion21, "BKB", 0},
        {kRegion23, "OCM", 0},
        // Any mode but 21 and 22 parses with the default set.
        {0, "BKL", 2},
        {99, "BKL", 2},
        // Bytes above 0x7F compare exactly, never folded by a locale.
        {kRegion23, "\xE9KB", 0},
        {kRegion21, "P\xDD", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text, c.mode), c.code) << "\"" << c.text << "\" in mode " << c.mode;
}

TEST_F(MarkerTest, SetFromTextStartsFromNoType) {
    // Starting from a real code shows that an unrecognised text resets the mark instead of leaving
    // 5 in place.
    Marker mark(uint8_t{5});
    mark.SetFromText("NOTHING");
    EXPECT_EQ(mark.GetCode(), kNoMarkType);
    mark.SetCode(90);
    EXPECT_EQ(mark.GetCode(), 90);
}

TEST_F(MarkerTest, PlainMarksHaveNoStoneNumbers) {
    Marker mark(uint8_t{1});
    // Filled beforehand because the getters must empty their outputs even when they answer 0.
    std::string upper = "x", lower = "y", text = "z";
    EXPECT_EQ(mark.GetUpperNumber(), "");
    EXPECT_EQ(mark.GetLowerNumber(), "");
    // A plain mark refuses numbers by answering 0, and the calls below confirm that nothing was
    // kept.
    EXPECT_EQ(mark.SetNumbers("1", "2"), 0);
    EXPECT_EQ(mark.GetNumbers(upper, lower), 0);
    EXPECT_EQ(upper, "");
    EXPECT_EQ(lower, "");
    EXPECT_EQ(mark.GetNumberText(text), 0);
    EXPECT_EQ(text, "");
}

TEST_F(MarkerTest, StoneNumbersAreTextsTrimmedWhenRead) {
    MarkerNumber mark("BKB", " 12 ", "");
    EXPECT_EQ(mark.GetCode(), 1);
    std::string upper, lower, text;
    EXPECT_EQ(mark.GetNumbers(upper, lower), 1);
    EXPECT_EQ(upper, " 12 ");  // stored as given
    EXPECT_EQ(mark.GetNumberText(text), 1);
    // The slash stays when one number is missing, so an upper number alone reads "12/".
    EXPECT_EQ(text, "12/");
    EXPECT_EQ(mark.GetUpperNumber(), "12");

    // Tabs and line ends are trimmed as well as spaces. The lower "0" is a text like any other and
    // does not count as missing, hence "7/0" below.
    EXPECT_EQ(mark.SetNumbers("\t7\r\n", "0"), 1);
    EXPECT_EQ(mark.GetUpperNumber(), "7");
    EXPECT_EQ(mark.GetLowerNumber(), "0");
    EXPECT_EQ(mark.GetNumberText(text), 1);
    EXPECT_EQ(text, "7/0");

    MarkerNumber empty;
    EXPECT_EQ(empty.GetCode(), kNoMarkType);
    text = "junk";
    EXPECT_EQ(empty.GetNumberText(text), 0);
    EXPECT_EQ(text, "");
    // Numbers made of blanks trim to nothing and count as absent, so the answer is 0 and not a
    // lone slash.
    MarkerNumber blanks("PB", "  ", " ");
    EXPECT_EQ(blanks.GetNumberText(text), 0);
}

// --- records -----------------------------------------------------------------

TEST_F(MarkerTest, RecordsRoundTripAtTheCurrentVersion) {
    // The space in " 3" is deliberate: it must survive the round trip, since trimming belongs to
    // reading the number, not to storing it.
    MarkerNumber mark("TSAA", "A12", " 3");
    Archive out;
    out.WriteObject(&mark);
    Archive in(out.Buffer());
    auto read = in.ReadOwned<Marker>();
    // The object is asked for as a Marker but must come back as the derived class, otherwise its
    // numbers would be lost. The test stops here if it does not.
    ASSERT_TRUE(read->IsKindOf(RUNTIME_CLASS(MarkerNumber)));
    EXPECT_EQ(read->GetCode(), 25);
    std::string upper, lower;
    read->GetNumbers(upper, lower);
    EXPECT_EQ(upper, "A12");
    EXPECT_EQ(lower, " 3");

    Marker plain(uint8_t{99});
    Archive plainOut;
    // Calling Serialize directly writes the fields without the object header that WriteObject
    // adds, so a plain mark comes to exactly one byte.
    plain.Serialize(plainOut);
    EXPECT_EQ(plainOut.Buffer(), RecordBytes().Byte(99).str());
}

TEST_F(MarkerTest, Version28StoredSet21CodesFortyLower) {
    struct Case {
        uint8_t version;
        int16_t mode;
        uint8_t stored;
        uint8_t read;
    };
    // The shift applies when version 28 and mode 21 meet: 45 + 40 = 85. It starts at stored code
    // 40, which becomes 80, while 39 is left alone. Versions 27, 29 and 30 keep 45 as it is, as do
    // modes 22 and 23 under version 28.
    const Case cases[] = {
        {28, kRegion21, 45, 85}, {28, kRegion21, 41, 81}, {28, kRegion21, 59, 99},
        {28, kRegion21, 40, 80}, {28, kRegion21, 39, 39}, {28, kRegion23, 45, 45},
        {28, kRegion22, 45, 45}, {29, kRegion21, 45, 45}, {27, kRegion21, 45, 45},
        {30, kRegion21, 45, 45},
    };
    for (const Case& c : cases) {
        // Version and mode must both be set before Serialize, which consults them while reading
        // the code.
        m_workspace.SetVersionRead(c.version);
        m_workspace.SetRegionMode(c.mode);
        Marker mark;
        const std::string bytes = RecordBytes().Byte(c.stored).str();
        Archive in(bytes);
        mark.Serialize(in);
        EXPECT_EQ(mark.GetCode(), c.read)
            << "v" << int(c.version) << " mode " << c.mode << " code " << int(c.stored);
    }
}

TEST_F(MarkerTest, Version28KeptStoneNumbersAsWords) {
    m_workspace.SetVersionRead(28);
    MarkerNumber mark;
    // The code byte comes first, then the upper number and the lower number as 16-bit words. A
    // word of 0 stands for no number and is read as an empty text.
    const std::string bytes = RecordBytes().Byte(1).Word(12).Word(0).str();
    Archive in(bytes);
    mark.Serialize(in);
    // Reaching the end proves that both words were consumed; a leftover would shift whatever
    // follows in a real record.
    EXPECT_TRUE(in.AtEnd());
    std::string upper = "x", lower = "x";
    mark.GetNumbers(upper, lower);
    EXPECT_EQ(upper, "12");
    EXPECT_EQ(lower, "");

    MarkerNumber big;
    // 65535 is the largest word, and read as signed it would come out as -1. The upper string
    // still holds "12" from before, so the zero word must also clear it.
    const std::string bigBytes = RecordBytes().Byte(1).Word(0).Word(65535).str();
    Archive bigIn(bigBytes);
    big.Serialize(bigIn);
    big.GetNumbers(upper, lower);
    EXPECT_EQ(upper, "");
    EXPECT_EQ(lower, "65535");  // unsigned

    // From here the numbers are stored as strings, so "0" stays "0", whereas the zero word of
    // version 28 became empty.
    m_workspace.SetVersionRead(29);
    MarkerNumber texts;
    const std::string textBytes = RecordBytes().Byte(1).String("12").String("0").str();
    Archive textIn(textBytes);
    texts.Serialize(textIn);
    EXPECT_TRUE(textIn.AtEnd());
    texts.GetNumbers(upper, lower);
    EXPECT_EQ(upper, "12");
    EXPECT_EQ(lower, "0");
}

}  // namespace
