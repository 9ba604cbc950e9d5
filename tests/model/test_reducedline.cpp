// The line classes: what each answers through the common interface, their
// values, numbers, field books, pages and ends.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/JobInfo.h"
#include "model/Station.h"
#include "test_reducedline_fixture.h"

namespace {

using ReducedLineTest = LineTest;

// The same assertions run through the base interface for each of the three classes, so a field
// that a subclass constructor forgets to set shows up here.
TEST_F(ReducedLineTest, NewLinesStartEmpty) {
    // The array deletes ObservedLine and POLine objects through ReducedLine pointers, which is
    // defined only while the base destructor is virtual.
    const std::unique_ptr<ReducedLine> lines[] = {std::make_unique<ReducedLine>(),
                                                  std::make_unique<ObservedLine>(),
                                                  std::make_unique<POLine>()};
    for (const auto& line : lines) {
        // Names the class in a failure message, since the line number alone would not tell which
        // of the three objects failed.
        SCOPED_TRACE(line->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(line->GetFromStation(), nullptr);
        EXPECT_EQ(line->GetToStation(), nullptr);
        EXPECT_EQ(line->GetBearing().GetValue(), 0.0);
        EXPECT_EQ(line->GetDistance().GetValue(), 0.0);
        EXPECT_EQ(line->GetNumber(), 0);
        EXPECT_EQ(line->GetKind(), kLineNotValid);
        EXPECT_EQ(line->GetRemark(), "");
        EXPECT_EQ(line->GetFieldBook(), nullptr);
        EXPECT_EQ(line->GetPage(), 0);
        EXPECT_EQ(line->GetReversed(), 0);
        EXPECT_EQ(line->GetDrawStamp(), 0u);
        EXPECT_EQ(line->IsAdjusted(), 0);
    }
}

// All three classes accept the adjusted setters, but only the PO line stores what they are given.
// The other two drop the values and answer with the observed ones.
TEST_F(ReducedLineTest, OnlyAPOLineKeepsAdjustedValues) {
    ReducedLine reduced;
    ObservedLine observed;
    POLine po;
    for (ReducedLine* line : {static_cast<ReducedLine*>(&reduced),
                              static_cast<ReducedLine*>(&observed),
                              static_cast<ReducedLine*>(&po)}) {
        line->SetBearing(45.3015, kAnglePacked);
        line->SetDistance(100.0, kMetre);
        line->SetAdjustedBearing(46.1020, kAnglePacked);
        line->SetAdjustedDistance(100.5, kMetre);
    }
    for (ReducedLine* line : {static_cast<ReducedLine*>(&reduced),
                              static_cast<ReducedLine*>(&observed)}) {
        SCOPED_TRACE(line->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(line->IsAdjusted(), 0);
        // The flag cannot be forced on for these classes either: the setter is accepted and
        // IsAdjusted still answers 0.
        line->SetAdjusted(1);
        EXPECT_EQ(line->IsAdjusted(), 0);
        // Addresses are compared, not values: the adjusted and effective getters must return a
        // reference to the observed member itself, so a getter that returned an equal copy would
        // fail.
        EXPECT_EQ(&line->GetAdjustedBearing(), &line->GetBearing());
        EXPECT_EQ(&line->GetAdjustedDistance(), &line->GetDistance());
        EXPECT_EQ(&line->GetEffectiveBearing(), &line->GetBearing());
        EXPECT_EQ(&line->GetEffectiveDistance(), &line->GetDistance());
    }

    // Nothing called SetAdjusted on this line; storing an adjusted value raised the flag.
    EXPECT_EQ(po.IsAdjusted(), 1);
    EXPECT_EQ(po.GetAdjustedBearing().GetValue(), 46.1020);
    EXPECT_EQ(po.GetAdjustedDistance().GetValue(), 100.5);
    EXPECT_EQ(po.GetAdjustedDistance().GetDecimals(), 3);
    EXPECT_EQ(po.GetBearing().GetValue(), 45.3015);
    EXPECT_EQ(po.GetEffectiveBearing().GetValue(), 46.1020);
    EXPECT_EQ(po.GetEffectiveDistance().GetValue(), 100.5);
    // Clearing the flag brings the observed values back; the adjusted ones
    // stay kept.
    po.SetAdjusted(0);
    EXPECT_EQ(po.GetEffectiveBearing().GetValue(), 45.3015);
    EXPECT_EQ(po.GetEffectiveDistance().GetValue(), 100.0);
    EXPECT_EQ(po.GetAdjustedBearing().GetValue(), 46.1020);

    // Setting only one adjusted value sets the flag too.
    POLine distanceOnly;
    distanceOnly.SetAdjustedDistance(7.0, kMetre);
    EXPECT_EQ(distanceOnly.IsAdjusted(), 1);
}

// GetValues reads the effective values, so the same call answers with the observed pair first and
// with the adjusted pair once that is set. Distances come back in metres whatever unit they were
// stored in.
TEST_F(ReducedLineTest, ValuesArePackedBearingAndMetresOfTheEffectiveValues) {
    POLine po;
    po.SetBearing(10.1000, kAnglePacked);
    po.SetDistance(1.0, kChain);
    double bearing = 0, distance = 0;
    EXPECT_EQ(po.GetValues(bearing, distance), 1);
    EXPECT_EQ(bearing, 10.1000);
    EXPECT_DOUBLE_EQ(distance, 20.11678249);

    po.SetAdjustedBearing(123.4530, kAnglePacked);
    po.SetAdjustedDistance(100.0, kFeet);
    EXPECT_EQ(po.GetValues(bearing, distance), 1);
    EXPECT_EQ(bearing, 123.4530);
    // 100 feet at 66 feet to the chain of 20.11678249 m gives 30.47997 m, slightly short of the
    // 30.48 m of the international foot. Replacing the factor with 0.3048 would break this.
    EXPECT_DOUBLE_EQ(distance, 30.479973469697);

    ReducedLine reduced;
    reduced.SetBearing(200.0, kAnglePacked);
    reduced.SetDistance(2.0, kChain);
    // A reduced line drops this value, so the bearing read below is still 200.
    reduced.SetAdjustedBearing(1.0, kAnglePacked);
    EXPECT_EQ(reduced.GetValues(bearing, distance), 1);
    EXPECT_EQ(bearing, 200.0);
    EXPECT_DOUBLE_EQ(distance, 40.23356498);
}

TEST_F(ReducedLineTest, BearingAndDistanceSetters) {
    ReducedLine line;
    line.SetBearing(370.0, kAngleDegrees);  // brought below a full turn
    EXPECT_EQ(line.GetBearing().GetValue(), 10.0);
    EXPECT_EQ(line.GetBearing().GetUnit(), kAngleDegrees);
    line.SetBearing(370.0, kAnglePacked);  // packed values are kept
    EXPECT_EQ(line.GetBearing().GetValue(), 370.0);
    EXPECT_EQ(line.GetBearing().GetUnit(), kAnglePacked);

    // SetDistance puts the decimals back to 3, so a caller that wants another count must set it
    // after the distance. The value itself is not rounded: 12.3456 stays whole.
    line.EditDistance().SetDecimals(1);
    line.SetDistance(12.3456, kLink);
    EXPECT_EQ(line.GetDistance().GetValue(), 12.3456);
    EXPECT_EQ(line.GetDistance().GetUnit(), kLink);
    EXPECT_EQ(line.GetDistance().GetDecimals(), 3);
}

TEST_F(ReducedLineTest, NumbersByClass) {
    Job().SetLastLineNumber(41);
    ReducedLine reduced;
    // Zero asks for a number: the job's last one, 41, goes up to 42, and the new value is written
    // back to the job. The return of 0 is this class's normal answer, not a failure.
    EXPECT_EQ(reduced.SetNumber(0), 0);  // takes the job's next number
    EXPECT_EQ(reduced.GetNumber(), 42);
    EXPECT_EQ(Job().GetLastLineNumber(), 42);
    // A negative number is stored as given and does not touch the job's counter.
    EXPECT_EQ(reduced.SetNumber(-7), 0);
    EXPECT_EQ(reduced.GetNumber(), -7);

    ObservedLine observed;
    POLine po;
    // These classes store any number as it is, zero included, and return 1.
    for (ReducedLine* line :
         {static_cast<ReducedLine*>(&observed), static_cast<ReducedLine*>(&po)}) {
        EXPECT_EQ(line->SetNumber(0), 1);
        EXPECT_EQ(line->GetNumber(), 0);
        EXPECT_EQ(line->SetNumber(99), 1);
        EXPECT_EQ(line->GetNumber(), 99);
    }
    // The counter is still 42: neither -7 nor the 99 given to the other lines moved it.
    EXPECT_EQ(Job().GetLastLineNumber(), 42);
}

TEST_F(ReducedLineTest, FieldBookByNameMakesReferenceRecordsAndKeepsFoundKinds) {
    ReducedLine reduced;
    std::string name = "  FB1  ";
    EXPECT_EQ(reduced.SetFieldBookByName(name), 1);
    EXPECT_EQ(name, "FB1");  // trimmed in place
    LineFieldBook* book = m_store->FindFieldBook("FB1");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(reduced.GetFieldBook(), book);
    EXPECT_EQ(book->GetKind(), kReferenceRecord);

    // A found field book keeps its kind for a reduced or PO line.
    auto* fieldBook = new LineFieldBook(std::string_view("FB2"));
    m_store->AddFieldBook(fieldBook);
    POLine po;
    std::string second = "FB2";
    EXPECT_EQ(po.SetFieldBookByName(second), 1);
    EXPECT_EQ(po.GetFieldBook(), fieldBook);
    EXPECT_EQ(fieldBook->GetKind(), kFieldBook);
    std::string first = "FB1";
    po.SetFieldBookByName(first);
    EXPECT_EQ(book->GetKind(), kReferenceRecord);

    // An observed line makes what it links a field book, found or new.
    ObservedLine observed;
    // The kind belongs to the shared record, so this link also changes what the reduced and PO
    // lines see for FB1.
    EXPECT_EQ(observed.SetFieldBookByName(first), 1);
    EXPECT_EQ(observed.GetFieldBook(), book);
    EXPECT_EQ(book->GetKind(), kFieldBook);
    std::string third = "FB3";
    observed.SetFieldBookByName(third);
    ASSERT_NE(m_store->FindFieldBook("FB3"), nullptr);
    EXPECT_EQ(m_store->FindFieldBook("FB3")->GetKind(), kFieldBook);
    // Five calls with three different names leave three records, so a repeated name links the
    // filed one.
    EXPECT_EQ(m_store->GetFieldBooks().size(), 3u);
}

// A name of blanks is trimmed to nothing and refused with 0. The earlier link stays and no record
// is filed under an empty name.
TEST_F(ReducedLineTest, AnEmptyFieldBookNameChangesNothing) {
    ObservedLine line;
    std::string book = "FB1";
    line.SetFieldBookByName(book);
    std::string blank = "   ";
    EXPECT_EQ(line.SetFieldBookByName(blank), 0);
    EXPECT_EQ(blank, "");
    ASSERT_NE(line.GetFieldBook(), nullptr);
    EXPECT_EQ(line.GetFieldBook()->GetName(), "FB1");
    EXPECT_EQ(m_store->GetFieldBooks().size(), 1u);
}

// A name longer than a field book's is cut before the lookup, so every
// line with it links the one record filed under the cut name.
TEST_F(ReducedLineTest, ALongFieldBookNameFindsItsCutRecordAgain) {
    ObservedLine first, second;
    ReducedLine third;
    std::string name = "FIELDBOOK123";
    EXPECT_EQ(first.SetFieldBookByName(name), 1);
    // The caller's string is cut as well, from 12 characters to the 10 that a field book name
    // holds.
    EXPECT_EQ(name, "FIELDBOOK1");
    std::string again = "FIELDBOOK123";
    EXPECT_EQ(second.SetFieldBookByName(again), 1);
    std::string onceMore = "FIELDBOOK1XYZ";
    EXPECT_EQ(third.SetFieldBookByName(onceMore), 1);

    ASSERT_EQ(m_store->GetFieldBooks().size(), 1u);
    LineFieldBook* book = m_store->FindFieldBook("FIELDBOOK1");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(first.GetFieldBook(), book);
    EXPECT_EQ(second.GetFieldBook(), book);
    EXPECT_EQ(third.GetFieldBook(), book);
    // No record was filed over another under the same key, which would happen if the lookup used
    // the full name and the filing the cut one.
    EXPECT_EQ(m_store->GetDisplacedCount(), 0u);
}

TEST_F(ReducedLineTest, OnlyAnObservedLineTakesAFieldBookDirectly) {
    // This book is never filed in the store. It is declared before the lines so that it outlives
    // the observed line pointing to it.
    LineFieldBook book(std::string_view("FB1"));
    ReducedLine reduced;
    POLine po;
    ObservedLine observed;
    EXPECT_EQ(reduced.SetFieldBook(&book), 0);
    EXPECT_EQ(reduced.GetFieldBook(), nullptr);
    EXPECT_EQ(po.SetFieldBook(&book), 0);
    EXPECT_EQ(po.GetFieldBook(), nullptr);
    EXPECT_EQ(observed.SetFieldBook(&book), 1);
    EXPECT_EQ(observed.GetFieldBook(), &book);

    std::string name = "x";
    EXPECT_EQ(observed.GetFieldBookName(name), 1);
    EXPECT_EQ(name, "FB1");
    // Without a field book the call still succeeds and empties the string, which held FB1 from the
    // line above.
    EXPECT_EQ(reduced.GetFieldBookNameChars(name), 1);
    EXPECT_EQ(name, "");
    observed.SetFieldBook(nullptr);
}

TEST_F(ReducedLineTest, PagesOutsideTheBookAreIgnored) {
    struct Case {
        int page;
        uint8_t expected;
    };
    // The cases build on each other: one line goes through them in order, and a refused page
    // leaves the last accepted one. 200, -1 and 129 therefore still read 5, while both limits, 0
    // and 128, are taken. 200 would fit the byte, so the limit is not just its size.
    const Case cases[] = {{5, 5}, {200, 5}, {-1, 5}, {129, 5}, {128, 128}, {0, 0}};
    ReducedLine line;
    for (const Case& c : cases) {
        line.SetPage(c.page);
        EXPECT_EQ(line.GetPage(), c.expected) << c.page;
    }
}

TEST_F(ReducedLineTest, FieldBookReferenceNamesThePageWhenThereIsOne) {
    ReducedLine line;
    // The old text must be replaced even when there is neither book nor page.
    std::string ref = "junk";
    EXPECT_EQ(line.GetFieldBookRefText(ref), 1);
    EXPECT_EQ(ref, "");
    line.SetPage(3);
    line.GetFieldBookRef(ref);
    // The slash comes with the page, not with the book, so a page alone gives "/3".
    EXPECT_EQ(ref, "/3");

    std::string name = "12";
    line.SetFieldBookByName(name);
    line.SetPage(5);
    line.GetFieldBookRefText(ref);
    EXPECT_EQ(ref, "12/5");
    // Page 0 means no page, so the slash goes too.
    line.SetPage(0);
    line.GetFieldBookRef(ref);
    EXPECT_EQ(ref, "12");
}

TEST_F(ReducedLineTest, EndsAndValuesFollowTheReversedFlag) {
    ReducedLine line;
    line.SetFromStation("A");
    line.SetToStation("B");
    line.SetBearing(45.3010, kAnglePacked);
    line.SetDistance(10.0, kChain);
    std::string from, to;
    double bearing = 0, distance = 0;
    EXPECT_EQ(line.GetEndsAndValues(from, to, bearing, distance), 1);
    EXPECT_EQ(from, "A");
    EXPECT_EQ(to, "B");
    EXPECT_EQ(bearing, 45.3010);
    EXPECT_DOUBLE_EQ(distance, 201.1678249);

    // Reversing swaps the two names and turns the bearing by half a turn, 45.3010 + 180 =
    // 225.3010. The digits after the point stay because 180 is whole degrees. The distance is the
    // same both ways.
    line.SetReversed(1);
    EXPECT_EQ(line.GetEndsAndValues(from, to, bearing, distance), 1);
    EXPECT_EQ(from, "B");
    EXPECT_EQ(to, "A");
    EXPECT_DOUBLE_EQ(bearing, 225.3010);
    EXPECT_DOUBLE_EQ(distance, 201.1678249);
}

TEST_F(ReducedLineTest, StationsByNameAreFoundOrMadeAndFiled) {
    Station* existing = StationNamed("A");
    ReducedLine line;
    // Blanks are trimmed before the lookup, so this finds the existing A instead of filing a
    // second station.
    line.SetFromStationText("  A ");
    line.SetToStation(" B  ");
    EXPECT_EQ(line.GetFromStation(), existing);
    ASSERT_NE(line.GetToStation(), nullptr);
    EXPECT_EQ(line.GetToStation()->GetName(), "B");
    EXPECT_EQ(m_store->FindStation("B"), line.GetToStation());
    EXPECT_EQ(ReducedLine::LookupStation("B"), line.GetToStation());
    // LookupStation only searches. The count of 2 below shows that asking for C made no station,
    // unlike the setters.
    EXPECT_EQ(ReducedLine::LookupStation("C"), nullptr);
    EXPECT_EQ(m_store->GetStations().size(), 2u);
    EXPECT_EQ(line.GetFromName(), "A");
    EXPECT_EQ(line.GetToName(), "B");
}

TEST_F(ReducedLineTest, AddToJobFilesUnderTheFromToKey) {
    auto line = NewLine("P1", "P2", 5, kLineDirect);
    ReducedLine* raw = line.get();
    // The unique_ptr gives up the line before the job files it, so the two never both own it; the
    // raw pointer is kept for the comparisons.
    EXPECT_EQ(line.release()->AddToJob(), 1);
    EXPECT_EQ(Filed("P1-P2"), raw);
    EXPECT_EQ(m_store->FindLineByNumber(5), raw);
}

TEST_F(ReducedLineTest, TheDrawStampHoldsThirtyTwoBits) {
    ReducedLine line;
    line.SetDrawStamp(70000u);
    EXPECT_EQ(line.GetDrawStamp(), 70000u);
    EXPECT_EQ(line.HasDrawStamp(70000u), 1);
    // 70000 - 65536 is 4464, the value a 16-bit field would have kept. A stamp cut to 16 bits
    // would match here by mistake.
    EXPECT_EQ(line.HasDrawStamp(70000u - 65536u), 0);
}

}  // namespace
