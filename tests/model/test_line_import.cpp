// The two line imports: fixed-column line exchange records, and the
// observation records of a total-station file read through the input
// source.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "entry/InputProcessor.h"
#include "entry/TextFileReader.h"
#include "model/JobInfo.h"
#include "model/Station.h"
#include "platform/Format.h"
#include "support/TempFolder.h"
#include "test_reducedline_fixture.h"

namespace {

// A duplicate pair is reported in a message box with this text or, while the frame is in line
// import mode, in the status bar with kQuiet.
constexpr char kBox[] = "Identical Line Found ! Second Instance Will be Ignored";
constexpr char kQuiet[] = "Identical Line Found ! Ignored !";

// One line record in the columns the line files are written with.
struct Rec {
    // The defaults make a complete observed line from A to B, so a test sets only the fields it
    // varies; fields left empty are written as blanks.
    std::string from = "A", fromMark = "BKB", fromStones;
    std::string to = "B", toMark = "PB", toStones;
    std::string bearing = "45.3015", distance = "100.000";
    std::string ref, code;

    std::string str() const {
        // Nine fields of 10 columns and a code of 2 make 92 characters: bearing from column 61,
        // distance from 71, reference from 81, code from 91. The widths pad but do not cut, so a
        // longer value would shift the fields after it.
        return Format("%-10s%-10s%-10s%-10s%-10s%-10s%-10s%-10s%-10s%-2s", from.c_str(),
                      fromMark.c_str(), fromStones.c_str(), to.c_str(), toMark.c_str(),
                      toStones.c_str(), bearing.c_str(), distance.c_str(), ref.c_str(),
                      code.c_str());
    }
};

class LineImport : public LineTest {
protected:
    // Reads one record; the line it is read through is a scratch line.
    int16_t Read(const Rec& rec, int32_t& counter) { return Read(rec.str(), counter); }
    // Answers 1 when the line was stored and 0 otherwise. The counter is advanced inside
    // ReadFromRecord, so a test passes the same variable on from record to record.
    int16_t Read(const std::string& record, int32_t& counter) {
        ReducedLine reader;
        return reader.ReadFromRecord(record, counter);
    }
};

// Line codes choose the class and kind of the line read.
TEST_F(LineImport, TheLineCodeChoosesClassAndKind) {
    struct Case {
        const char* code;
        const CRuntimeClass* cls;
        uint8_t kind;
    };
    // A blank code and the codes 9 and -1 are read as observed lines, not refused.
    const Case cases[] = {
        {"", RUNTIME_CLASS(ObservedLine), kLineObserved},
        {"0", RUNTIME_CLASS(ObservedLine), kLineObserved},
        {"1", RUNTIME_CLASS(ReducedLine), kLineDirect},
        {"2", RUNTIME_CLASS(ReducedLine), kLineAk},
        {"3", RUNTIME_CLASS(ReducedLine), kLineAdopted},
        {"4", RUNTIME_CLASS(ReducedLine), kLineDirectComputed},
        {"5", RUNTIME_CLASS(POLine), kLinePO},
        {"6", RUNTIME_CLASS(ReducedLine), kLineConnection},
        {"9", RUNTIME_CLASS(ObservedLine), kLineObserved},
        {"-1", RUNTIME_CLASS(ObservedLine), kLineObserved},
    };
    int32_t counter = 0;
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Rec rec;
        // Each row gets new station names, since a pair the job already holds could be refused as
        // a duplicate.
        rec.from = Format("F%d", i);
        rec.to = Format("T%d", i);
        rec.code = c.code;
        ++i;
        ASSERT_EQ(Read(rec, counter), 1);
        EXPECT_EQ(counter, i);
        ReducedLine* line = LineOf(rec.from, rec.to);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetRuntimeClass(), c.cls);
        EXPECT_EQ(line->GetKind(), c.kind);
        // The counter is advanced before it is used: the first record finds 0, leaves 1 and gets
        // number 1.
        EXPECT_EQ(line->GetNumber(), i);
        EXPECT_EQ(line->GetBearing().GetValue(), 45.3015);
        EXPECT_EQ(line->GetBearing().GetUnit(), kAnglePacked);
        EXPECT_EQ(line->GetDistance().GetValue(), 100.0);
        EXPECT_EQ(line->GetDistance().GetUnit(), kMetre);
        EXPECT_EQ(line->GetDistance().GetDecimals(), 3);
        EXPECT_EQ(StatusTexts().back(), rec.from + " - " + rec.to + " Line Stored !");
    }
    // The code is read from column 91 to the record's end, blanks around
    // it aside; a record past its 92 columns has a shifted value and is
    // not read.
    Rec wide;
    wide.from = "W1";
    wide.to = "W2";
    // 90 + 4 characters make 94, two past the end, so nothing is read. The next record has 90 + 2,
    // and its code 5 is accepted with the leading blank.
    EXPECT_EQ(Read(wide.str().substr(0, 90) + "   5", counter), 0);
    EXPECT_EQ(LineOf("W1", "W2"), nullptr);
    ASSERT_EQ(Read(wide.str().substr(0, 90) + " 5", counter), 1);
    EXPECT_EQ(LineOf("W1", "W2")->GetRuntimeClass(), RUNTIME_CLASS(POLine));
}

// Records that give no line leave the job and the counter as they were.
TEST_F(LineImport, DroppedRecordsChangeNothing) {
    // A holds a TT mark while the records from A carry the default BKB, so a record applied before
    // its distance is checked would show as a changed mark.
    Station* a = StationNamed("A");
    a->SetMarkerText("TT", "", "");
    const Marker* mark = a->GetMarker();
    Rec blankFrom;
    blankFrom.from = "";
    blankFrom.to = "NEW1";
    Rec blankTo;
    blankTo.to = "  ";
    Rec shortDistance;
    shortDistance.to = "NEW2";
    shortDistance.distance = "0.000009";
    // This reference would create field book FB1 if it were filed before the distance is checked.
    shortDistance.ref = "FB1/3";
    Rec noDistance;
    noDistance.to = "NEW3";
    noDistance.distance = "";
    for (const Rec& rec : {blankFrom, blankTo, shortDistance, noDistance}) {
        int32_t counter = 50;
        EXPECT_EQ(Read(rec, counter), 0);
        EXPECT_EQ(counter, 50);
    }
    EXPECT_EQ(m_store->GetStations().size(), 1u);
    EXPECT_EQ(a->GetMarker(), mark);
    EXPECT_TRUE(m_store->GetLines().empty());
    EXPECT_TRUE(m_store->GetFieldBooks().empty());
    EXPECT_TRUE(StatusTexts().empty());
    EXPECT_TRUE(BoxTexts().empty());

    // The smallest distance kept.
    Rec smallest;
    // The limit itself is accepted; the 0.000009 above falls below it.
    smallest.distance = "0.00001";
    int32_t counter = 0;
    EXPECT_EQ(Read(smallest, counter), 1);
    ASSERT_NE(LineOf("A", "B"), nullptr);
    EXPECT_EQ(LineOf("A", "B")->GetDistance().GetValue(), 0.00001);
}

TEST_F(LineImport, StoneFieldsGiveMarksWithOrWithoutNumbers) {
    struct Case {
        const char* stones;
        bool numbered;
        const char* upper;
        const char* lower;
    };
    // The text is split at the slash: the part before it is the upper number, the part after it
    // the lower one. Without a slash the whole text is the upper number. One of the two parts is
    // enough for a numbered mark.
    const Case cases[] = {{"12/3", true, "12", "3"},
                          {"", false, "", ""},
                          {"12", true, "12", ""},
                          {"/4", true, "", "4"},
                          {"7A/B2", true, "7A", "B2"}};
    int32_t counter = 0;
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stones);
        Rec rec;
        rec.from = Format("F%d", i);
        rec.to = Format("T%d", i++);
        rec.fromStones = c.stones;
        // A blank mark name still gives the station a mark object, with kNoMarkType as its code.
        rec.toMark = "";
        ASSERT_EQ(Read(rec, counter), 1);
        const Marker* from = m_store->FindStation(rec.from)->GetMarker();
        ASSERT_NE(from, nullptr);
        EXPECT_EQ(from->GetCode(), 1);  // BKB
        EXPECT_EQ(from->IsKindOf(RUNTIME_CLASS(MarkerNumber)), c.numbered);
        std::string upper, lower;
        from->GetNumbers(upper, lower);
        EXPECT_EQ(upper, c.upper);
        EXPECT_EQ(lower, c.lower);
        const Marker* to = m_store->FindStation(rec.to)->GetMarker();
        ASSERT_NE(to, nullptr);
        EXPECT_EQ(to->GetCode(), kNoMarkType);
        EXPECT_FALSE(to->IsKindOf(RUNTIME_CLASS(MarkerNumber)));
    }
}

TEST_F(LineImport, FieldBookReferencesGiveBookAndPage) {
    struct Case {
        const char* ref;
        const char* code;
        const char* book;  // empty: no field book
        uint8_t page;
        uint8_t bookKind;
        const char* refText;
    };
    // The part before the slash names the book, the part after it the page. Without a slash the
    // page is 0 and the text shows the name alone; /0 has no name and gives no book. Line code 5
    // makes the book a kReferenceRecord, where the observed lines make a kFieldBook.
    const Case cases[] = {
        {"12/5", "", "12", 5, kFieldBook, "12/5"},
        {"12", "", "12", 0, kFieldBook, "12"},
        {"FB1/7", "", "FB1", 7, kFieldBook, "FB1/7"},
        // The whole column, as the writers fill it.
        {"BOOK12/123", "", "BOOK12", 123, kFieldBook, "BOOK12/123"},
        {"FB1234/128", "", "FB1234", 128, kFieldBook, "FB1234/128"},
        {"/0", "", "", 0, 0, ""},
        {"", "", "", 0, 0, ""},
        {"PO1/2", "5", "PO1", 2, kReferenceRecord, "PO1/2"},
    };
    int32_t counter = 0;
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        Rec rec;
        rec.from = Format("F%d", i);
        rec.to = Format("T%d", i++);
        rec.ref = c.ref;
        rec.code = c.code;
        ASSERT_EQ(Read(rec, counter), 1);
        ReducedLine* line = LineOf(rec.from, rec.to);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetPage(), c.page);
        std::string text;
        line->GetFieldBookRefText(text);
        EXPECT_EQ(text, c.refText);
        if (*c.book) {
            // The line must point to the store's own record, not to a separate one of the same
            // name.
            ASSERT_NE(line->GetFieldBook(), nullptr);
            EXPECT_EQ(line->GetFieldBook(), m_store->FindFieldBook(c.book));
            EXPECT_EQ(line->GetFieldBook()->GetKind(), c.bookKind);
        } else {
            EXPECT_EQ(line->GetFieldBook(), nullptr);
        }
    }
    // The eight rows name five different books: 12, FB1, BOOK12, FB1234 and PO1. The second row
    // finds book 12 again.
    EXPECT_EQ(m_store->GetFieldBooks().size(), 5u);

    // A page the field book cannot hold is refused, not filed as page 0.
    for (const char* ref : {"RR9/129", "RR9/200", "RR9/-1"}) {
        // Page 128 was accepted in the table above, so 129 is the first page past the upper limit.
        SCOPED_TRACE(ref);
        Rec rec;
        rec.from = "R1";
        rec.to = "R2";
        rec.ref = ref;
        // Unlike a duplicate, a record refused for its page uses no number.
        const int32_t before = counter;
        EXPECT_EQ(Read(rec, counter), 0);
        EXPECT_EQ(counter, before);
        EXPECT_EQ(LineOf("R1", "R2"), nullptr);
        EXPECT_EQ(m_store->FindFieldBook("RR9"), nullptr);
    }
}

// Numbers run on from the counter in file order; a refused record uses
// its number, a dropped one does not.
TEST_F(LineImport, TheCounterNumbersRecordsInFileOrder) {
    // In this mode a duplicate goes to the status bar, which puts kQuiet between the two stored
    // lines in the texts below.
    m_frame.m_fieldBookMode = kFieldBookModeLineImport;
    Rec first;
    Rec duplicate;  // the same pair the other way round: refused
    duplicate.from = "B";
    duplicate.to = "A";
    Rec dropped;
    dropped.from = "C";
    dropped.distance = "0";
    Rec last;
    last.from = "C";
    last.to = "D";
    int32_t counter = 120;
    std::vector<int16_t> answers;
    // From 120 the first record takes 121, the reversed pair uses up 122, the zero distance takes
    // nothing and the last record gets 123. Refused and dropped records both answer 0, so the
    // answer alone does not tell them apart.
    for (const Rec& rec : {first, duplicate, dropped, last}) answers.push_back(Read(rec, counter));
    EXPECT_EQ(answers, (std::vector<int16_t>{1, 0, 0, 1}));
    EXPECT_EQ(counter, 123);
    EXPECT_EQ(LineOf("A", "B")->GetNumber(), 121);
    EXPECT_EQ(LineOf("C", "D")->GetNumber(), 123);
    EXPECT_EQ(m_store->FindLineByNumber(122), nullptr);
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"A - B Line Stored !", kQuiet,
                                                      "C - D Line Stored !"}));
    EXPECT_TRUE(BoxTexts().empty());
}

// A refused record leaves stations, marks and field books as they were.
TEST_F(LineImport, ARefusedRecordLeavesNoTraces) {
    // The held line is observed, as is a record without a code, and the record below names the
    // same two stations in reverse; that is enough for a duplicate.
    ReducedLine* held = FileLine<ObservedLine>("A", "B", 5, kLineObserved);
    Station* a = held->GetFromStation();
    Station* b = held->GetToStation();
    a->SetMarkerText("BKB", "1", "");
    b->SetMarkerText("TT", "", "");
    const Marker* markA = a->GetMarker();
    const Marker* markB = b->GetMarker();

    Rec rec;
    rec.from = "B";
    rec.fromMark = "PL";
    rec.fromStones = "9/9";
    rec.to = "A";
    rec.toMark = "PB";
    rec.toStones = "8";
    rec.ref = "NEWBK/3";
    int32_t counter = 0;
    EXPECT_EQ(Read(rec, counter), 0);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kBox}));
    EXPECT_EQ(m_messages.m_calls[0].caption, "");
    EXPECT_TRUE(StatusTexts().empty());
    // Asserted, not just expected: had the mark been replaced, markA could point to a deleted
    // object, and the GetCode calls below would read through it.
    ASSERT_EQ(a->GetMarker(), markA);
    ASSERT_EQ(b->GetMarker(), markB);
    EXPECT_EQ(markA->GetCode(), 1);
    EXPECT_EQ(markB->GetCode(), 20);
    EXPECT_TRUE(m_store->GetFieldBooks().empty());
    EXPECT_EQ(m_store->GetStations().size(), 2u);
    EXPECT_EQ(m_store->GetLines().size(), 1u);
    EXPECT_EQ(LineOf("A", "B"), held);

    // Filed, the record sets the marks of stations the job already held.
    rec.code = "1";
    // With both lines direct, the record is filed and the held line is deleted, where the observed
    // pair above was refused. Nothing may be read through the held pointer after the next call.
    held->SetKind(kLineDirect);
    EXPECT_EQ(Read(rec, counter), 1);
    // A is the record's end station and so takes toMark; B takes fromMark with the stones 9/9.
    EXPECT_EQ(a->GetMarker()->GetCode(), 5);  // PB
    EXPECT_EQ(b->GetMarker()->GetCode(), 6);  // PL
    std::string text;
    b->GetMarker()->GetNumberText(text);
    EXPECT_EQ(text, "9/9");
    EXPECT_TRUE(IsDeleted(held));
    ASSERT_NE(m_store->FindFieldBook("NEWBK"), nullptr);
    // Filed by a direct line, the book becomes a reference record and not a kFieldBook.
    EXPECT_EQ(m_store->FindFieldBook("NEWBK")->GetKind(), kReferenceRecord);
}

// Records from a CRLF file, and records that end early.
TEST_F(LineImport, LineEndsAndShortRecords) {
    Rec crlf;
    crlf.ref = "FB1/7";
    std::string text = crlf.str();
    // The reference starts at column 81 and FB1/7 has 5 characters, so the cut after 85 leaves no
    // code columns and the line is read as observed. The line end must not spoil the page number.
    text = text.substr(0, 85) + "\r\n";  // ends with the reference
    int32_t counter = 0;
    ASSERT_EQ(Read(text, counter), 1);
    ReducedLine* line = LineOf("A", "B");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetPage(), 7);
    EXPECT_EQ(line->GetFieldBook(), m_store->FindFieldBook("FB1"));
    EXPECT_EQ(line->GetRuntimeClass(), RUNTIME_CLASS(ObservedLine));

    Rec coded;
    coded.from = "C";
    coded.to = "D";
    coded.code = "5";
    // The line end does not count towards the width: 92 columns and CRLF are still accepted, and
    // the code is read as 5.
    ASSERT_EQ(Read(coded.str() + "\r\n", counter), 1);
    EXPECT_EQ(LineOf("C", "D")->GetRuntimeClass(), RUNTIME_CLASS(POLine));

    // The distance is the record's last field.
    Rec cut;
    cut.from = "E";
    cut.to = "F";
    // 73 characters keep the first three of the distance field, "100", which is enough for the
    // value.
    ASSERT_EQ(Read(cut.str().substr(0, 73) + "\r", counter), 1);
    EXPECT_EQ(LineOf("E", "F")->GetDistance().GetValue(), 100.0);
    EXPECT_EQ(LineOf("E", "F")->GetFieldBook(), nullptr);

    // No distance at all.
    EXPECT_EQ(Read(cut.str().substr(0, 70), counter), 0);
    EXPECT_EQ(Read(std::string("G"), counter), 0);
    EXPECT_EQ(Read(std::string(), counter), 0);
    EXPECT_EQ(counter, 3);
}

// --- observation records ----------------------------------------------------

class ObservationImport : public LineTest {
protected:
    ObservationImport() { m_file = m_temp.path() / "obs.txt"; }
    // The input source is set through a free function and is not part of this object, so it is put
    // back to the interactive one here. The destructor body runs before the members are destroyed,
    // so the temporary folder still exists at this point.
    ~ObservationImport() override { SetInputProcessor(nullptr); }

    // Makes a reader of `bytes` the current input source.
    void UseFile(const std::string& bytes) {
        // Binary mode keeps the line ends as given. The stream is a temporary, so the file is
        // flushed and closed at the end of this statement, before the reader opens it.
        std::ofstream(m_file, std::ios::binary) << bytes;
        auto reader = std::make_unique<TextFileReader>();
        ASSERT_EQ(reader->Open(m_file.string()), 1);
        SetInputProcessor(std::move(reader));
    }

    // As the import command runs it: until the answer is not 1, advancing
    // the counter after every 1.
    std::vector<int16_t> ReadAll(int32_t& counter) {
        ObservedLine reader;
        std::vector<int16_t> answers;
        for (;;) {
            // The last answer is kept too, so two stored records and the end of the file give 1,
            // 1, 0. ReadLineFile numbers the line with the counter as it stands and leaves
            // advancing to the caller, whereas ReadFromRecord advances it first.
            answers.push_back(reader.ReadLineFile(counter));
            if (answers.back() != 1) return answers;
            ++counter;
        }
    }

    TempFolder m_temp;
    std::filesystem::path m_file;
};

TEST_F(ObservationImport, ReadsObservedLinesWithMarksFieldBookAndJobUnit) {
    // The records carry no unit; their distances take the job's, here feet.
    Job().SetDistanceUnit(kDistanceFeet);
    // Commas and tabs both separate fields, the two tabs in a row count as one separator, and the
    // blanks around FB1 are removed. The x and y only fill their places.
    UseFile("S1,BKB,0,S2,PB,7,45.3015,100,x,y,FB1\r\n"
            "S2\tPB\t7\tS3\t\tBKL\t0\t90.0000\t50.5\tx\ty\t FB1 \n");
    int32_t counter = 10;
    EXPECT_EQ(ReadAll(counter), (std::vector<int16_t>{1, 1, 0}));
    EXPECT_EQ(counter, 12);
    EXPECT_TRUE(BoxTexts().empty());

    ReducedLine* first = LineOf("S1", "S2");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetRuntimeClass(), RUNTIME_CLASS(ObservedLine));
    EXPECT_EQ(first->GetKind(), kLineObserved);
    EXPECT_EQ(first->GetNumber(), 10);
    EXPECT_EQ(first->GetBearing().GetValue(), 45.3015);
    EXPECT_EQ(first->GetBearing().GetUnit(), kAnglePacked);
    EXPECT_EQ(first->GetDistance().GetValue(), 100.0);
    EXPECT_EQ(first->GetDistance().GetUnit(), kFeet);
    ReducedLine* second = LineOf("S2", "S3");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetNumber(), 11);
    EXPECT_EQ(second->GetDistance().GetValue(), 50.5);

    // Stone number 0 gives a plain mark, 7 a numbered one without a lower
    // number.
    const Marker* s1 = m_store->FindStation("S1")->GetMarker();
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->GetCode(), 1);
    EXPECT_FALSE(s1->IsKindOf(RUNTIME_CLASS(MarkerNumber)));
    const Marker* s2 = m_store->FindStation("S2")->GetMarker();
    ASSERT_TRUE(s2->IsKindOf(RUNTIME_CLASS(MarkerNumber)));
    std::string upper, lower;
    s2->GetNumbers(upper, lower);
    EXPECT_EQ(upper, "7");
    EXPECT_EQ(lower, "");
    EXPECT_EQ(s2->GetCode(), 5);
    EXPECT_EQ(m_store->FindStation("S3")->GetMarker()->GetCode(), 2);

    LineFieldBook* book = m_store->FindFieldBook("FB1");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetKind(), kFieldBook);
    EXPECT_EQ(first->GetFieldBook(), book);
    EXPECT_EQ(second->GetFieldBook(), book);
    EXPECT_EQ(m_store->GetFieldBooks().size(), 1u);
    EXPECT_EQ(StatusTexts(),
              (std::vector<std::string>{"S1 - S2 Line Stored !", "S2 - S3 Line Stored !"}));
}

TEST_F(ObservationImport, ARecordMissingAFieldIsTheWrongFormat) {
    // The first record has ten fields and lacks the book name. The complete one after it shows
    // that reading stops at the bad record and can go on from there.
    UseFile("S1,BKB,0,S2,PB,0,45.3015,100,x,y\n"
            "S2,BKB,0,S3,PB,0,45.3015,100,x,y,FB1\n");
    int32_t counter = 1;
    EXPECT_EQ(ReadAll(counter), (std::vector<int16_t>{0}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Wrong File Format "}));
    EXPECT_EQ(m_messages.m_calls[0].caption, "");
    EXPECT_TRUE(m_store->GetLines().empty());
    EXPECT_TRUE(m_store->GetStations().empty());
    // The next call reads on.
    EXPECT_EQ(ReadAll(counter), (std::vector<int16_t>{1, 0}));
    // The end of the file answers 0 as well but adds no message.
    EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(ObservationImport, WithoutRecordsTheAnswerIsZeroWithoutAMessage) {
    int32_t counter = 1;
    ObservedLine reader;
    SetInputProcessor(nullptr);  // the interactive source has no records
    EXPECT_EQ(reader.ReadLineFile(counter), 0);
    SetInputProcessor(std::make_unique<TextFileReader>());  // no file open
    EXPECT_EQ(reader.ReadLineFile(counter), 0);
    UseFile("");
    EXPECT_EQ(reader.ReadLineFile(counter), 0);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(counter, 1);
}

// The import links a found reference record and makes it a field book;
// a long name finds its cut record again.
TEST_F(ObservationImport, FieldBooksAreFoundByTheirCutNames) {
    auto* reference = new LineFieldBook(std::string_view("REF1"));
    reference->SetKind(kReferenceRecord);
    m_store->AddFieldBook(reference);
    // Book names are cut to 10 characters, so LONGBOOKNAME1 and LONGBOOKNAME2 both become
    // LONGBOOKNA, and the third record must find the book filed by the second. Together with REF1
    // that makes two books.
    UseFile("A,BKB,0,B,BKB,0,1,1,x,y,REF1\n"
            "B,BKB,0,C,BKB,0,1,1,x,y,LONGBOOKNAME1\n"
            "C,BKB,0,D,BKB,0,1,1,x,y,LONGBOOKNAME2\n");
    int32_t counter = 1;
    EXPECT_EQ(ReadAll(counter), (std::vector<int16_t>{1, 1, 1, 0}));
    EXPECT_EQ(LineOf("A", "B")->GetFieldBook(), reference);
    EXPECT_EQ(reference->GetKind(), kFieldBook);
    LineFieldBook* cut = m_store->FindFieldBook("LONGBOOKNA");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(LineOf("B", "C")->GetFieldBook(), cut);
    EXPECT_EQ(LineOf("C", "D")->GetFieldBook(), cut);
    EXPECT_EQ(m_store->GetFieldBooks().size(), 2u);
    EXPECT_EQ(m_store->GetDisplacedCount(), 0u);
}

TEST_F(ObservationImport, ARefusedRecordLeavesNoTraces) {
    ReducedLine* held = FileLine<ObservedLine>("S1", "S2", 3, kLineObserved);
    Station* s1 = held->GetFromStation();
    s1->SetMarkerText("BKB", "", "");
    const Marker* mark = s1->GetMarker();
    // The reversed pair carries other marks, stone numbers and a new book, so that a part applied
    // before the refusal would be seen below.
    UseFile("S2,PB,9,S1,PL,9,45.3015,100,x,y,NEWBOOK\n");
    int32_t counter = 10;
    EXPECT_EQ(ReadAll(counter), (std::vector<int16_t>{0}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kBox}));
    ASSERT_EQ(s1->GetMarker(), mark);
    EXPECT_EQ(mark->GetCode(), 1);
    // S2 had no mark before and must not gain the record's PB 9.
    EXPECT_EQ(held->GetToStation()->GetMarker(), nullptr);
    EXPECT_EQ(m_store->FindFieldBook("NEWBOOK"), nullptr);
    EXPECT_EQ(m_store->GetLines().size(), 1u);
    // The refusal answers 0, so ReadAll stops without advancing; a refused fixed-column record
    // does use up a number.
    EXPECT_EQ(counter, 10);

    // Importing, only the status bar tells.
    m_frame.m_fieldBookMode = kFieldBookModeLineImport;
    UseFile("S2,PB,9,S1,PL,9,45.3015,100,x,y,NEWBOOK\n");
    EXPECT_EQ(ReadAll(counter), (std::vector<int16_t>{0}));
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{kQuiet}));
    EXPECT_EQ(BoxTexts().size(), 1u);
}

}  // namespace
