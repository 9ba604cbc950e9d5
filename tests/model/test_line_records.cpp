// Stored records of the line classes: the layout, what older files hold,
// every field through a write and a read, and stations and field books
// shared by several lines staying shared.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Station.h"
#include "platform/Archive.h"
#include "test_record_bytes.h"
#include "test_reducedline_fixture.h"

namespace {

// Builds line records byte by byte and compares them with what the line classes store and load,
// then sends whole lines through an archive and back. The byte helpers add fields as the file
// version rises, so one set of values serves old and new layouts. Lines read from an archive point
// at stations and field books they do not own, so the round-trip tests make a second store current
// before reading and file the stations there. They destroy the lines before putting the fixture's
// store back.
class LineRecords : public LineTest {
protected:
    // Reads every line of the archive; the stations the lines brought in
    // are filed in the current store, as its station collection would.
    std::vector<std::unique_ptr<ReducedLine>> ReadLines(const std::string& bytes, size_t count) {
        // The version decides which fields the loading code expects in a record, so it is set
        // before the first read.
        m_workspace.SetVersionRead(kJobFileVersion);
        Archive ar(bytes);
        std::vector<std::unique_ptr<ReducedLine>> lines;
        for (size_t i = 0; i < count; ++i) lines.push_back(ar.ReadOwned<ReducedLine>());
        // Bytes left over would mean that some record was read with fewer fields than were
        // written.
        EXPECT_TRUE(ar.AtEnd());
        // A station leaves its unique_ptr before it is filed, because the store destroys its
        // stations and two owners would free it twice. Anything else not adopted is destroyed with
        // the returned list.
        for (auto& obj : ar.ReleaseUnadopted()) {
            if (auto* station = dynamic_cast<Station*>(obj.get())) {
                obj.release();
                theMapObj()->AddStation(station);
            }
        }
        return lines;
    }
};

// The inline records of a bearing and a distance as a file of `version`
// holds them (no partners), with the rounding a new bearing of the job
// gets.
std::string BearingBytes(uint8_t version, double value) {
    RecordBytes b;
    b.Double(value).Word(1).Byte(kAnglePacked).Byte(Angle().GetRounding()).Byte(0);
    // Up to version 6 the record ends before this word, at 13 bytes; from version 7 the null
    // partner reference makes it 15.
    if (version >= 7) b.Word(0);
    return b.str();
}

std::string DistanceBytes(uint8_t version, double value) {
    RecordBytes b;
    b.Double(value);
    // Later versions only append: 3 adds two bytes to the 8 of the value, 7 adds three and 18 adds
    // one, so a version 30 record takes 14 bytes.
    if (version >= 3) b.Byte(3).Byte(kMetre);
    if (version >= 7) b.Byte(0).Word(0);
    if (version >= 18) b.Byte(kLengthDefaultLayout);
    return b.str();
}

// A line record without stations or field book.
std::string LineBytes(uint8_t version, int32_t number, uint8_t kind, const std::string& remark,
                      uint8_t page) {
    RecordBytes b;
    b.Word(0).Word(0).Long(number).Byte(kind);
    // The remark sits between the kind and the field-book reference, so a reader with the wrong
    // version would take remark bytes for the reference.
    if (version >= 4) b.String(remark);
    b.Word(0);
    if (version >= 20) b.Byte(page);
    // Bearing and distance lead the record although they are joined on last here.
    return BearingBytes(version, 12.3456) + DistanceBytes(version, 98.765) + b.str();
}

// The line is checked first against the records of its own bearing and distance, which isolates
// the order of the line's fields, and then against the hand-made bytes.
TEST_F(LineRecords, LayoutOfALine) {
    ReducedLine line;
    line.SetBearing(12.3456, kAnglePacked);
    line.SetDistance(98.765, kMetre);
    line.SetNumber(12);
    line.SetKind(kLineDirect);
    line.SetRemark("PA 1");
    line.SetPage(5);
    EXPECT_EQ(StoreRecord(line), StoreRecord(line.GetBearing()) +
                                     StoreRecord(line.GetDistance()) +
                                     RecordBytes()
                                         .Word(0)  // from station
                                         .Word(0)  // to station
                                         .Long(12)
                                         .Byte(kLineDirect)
                                         .String("PA 1")
                                         .Word(0)  // field book
                                         .Byte(5)
                                         .str());
    // Version 30 passes every threshold in the helpers, so this ties their fullest form to what is
    // really stored before the load tests rely on the shorter ones.
    EXPECT_EQ(StoreRecord(line), LineBytes(30, 12, kLineDirect, "PA 1", 5));
}

TEST_F(LineRecords, OlderFilesLackTheRemarkAndThePage) {
    struct Case {
        uint8_t version;
        const char* remark;
        uint8_t page;
    };
    // The versions lie around the two thresholds of the line record: 3 is just below the remark
    // (4), 10 has the remark but no page, and 20 is the first with the page.
    const Case cases[] = {{3, "", 0}, {10, "PA 9", 0}, {20, "PA 9", 7}, {30, "PA 9", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        ObservedLine line;
        // Values no case expects, so a load that merely skips a missing field is caught; it has to
        // reset the remark to empty and the page to 0.
        line.SetRemark("stale");
        line.SetPage(99);
        // Remark and page are passed for every version; LineBytes leaves out what the version does
        // not hold.
        const std::string bytes = LineBytes(c.version, -5, kLineObserved, "PA 9", 7);
        EXPECT_TRUE(LoadRecord(m_workspace, line, bytes, c.version));
        EXPECT_EQ(line.GetRemark(), c.remark);
        EXPECT_EQ(line.GetPage(), c.page);
        EXPECT_EQ(line.GetNumber(), -5);
        EXPECT_EQ(line.GetKind(), kLineObserved);
        EXPECT_EQ(line.GetBearing().GetValue(), 12.3456);
        EXPECT_EQ(line.GetDistance().GetValue(), 98.765);
    }
}

// A POLine appends adjusted bearing, adjusted distance and a flag byte to the common line record
// from version 17 on. A version 16 record ends before them, and the line must come out unadjusted.
TEST_F(LineRecords, APOLineBeforeVersion17HasNoAdjustedValues) {
    POLine old;
    EXPECT_TRUE(LoadRecord(m_workspace, old, LineBytes(16, 3, kLinePO, "CP", 0), 16));
    EXPECT_EQ(old.IsAdjusted(), 0);
    EXPECT_EQ(old.GetAdjustedBearing().GetValue(), 0.0);
    EXPECT_EQ(old.GetKind(), kLinePO);

    // At version 17 the distances still lack their layout byte (18) and the line its page (20), so
    // the page argument has no effect here.
    const std::string current = LineBytes(17, 3, kLinePO, "CP", 0) + BearingBytes(17, 1.2345) +
                                DistanceBytes(17, 6.5) + RecordBytes().Byte(1).str();
    POLine adjusted;
    EXPECT_TRUE(LoadRecord(m_workspace, adjusted, current, 17));
    EXPECT_EQ(adjusted.IsAdjusted(), 1);
    EXPECT_EQ(adjusted.GetAdjustedBearing().GetValue(), 1.2345);
    EXPECT_EQ(adjusted.GetAdjustedDistance().GetValue(), 6.5);
    // Once adjusted, the effective distance is the adjusted 6.5 and not the 98.765 of the line
    // itself.
    EXPECT_EQ(adjusted.GetEffectiveDistance().GetValue(), 6.5);
}

TEST_F(LineRecords, EveryFieldRoundTrips) {
    auto observed = NewLine<ObservedLine>("A", "B", 77, kLineObserved);
    observed->GetFromStation()->SetMarkerText("BKB", "12", "3");
    observed->GetToStation()->SetCoordinates(100.5, 200.25);
    observed->SetBearing(123.4530, kAnglePacked);
    observed->EditBearing().SetRounding(kRound10Seconds);
    observed->EditBearing().SetSpacing(3);
    observed->EditBearing().SetAnnotation(kAngleComputed);
    observed->SetDistance(40.5, kLink);
    observed->EditDistance().SetAnnotation(kLengthKiJum);
    observed->EditDistance().SetFormat(6);
    observed->SetRemark("PA 12345");
    std::string bookName = "FB7";
    observed->SetFieldBookByName(bookName);
    observed->GetFieldBook()->SetFieldAssistant("ALI");
    observed->SetPage(128);

    // Starts at B, where the first line ends, so the archive meets one station from two lines.
    // Field book and page stay unset to check their defaults as well.
    auto po = NewLine<POLine>("B", "C", -3, kLinePO);
    po->SetBearing(359.5959, kAnglePacked);
    po->SetDistance(1.25, kChain);
    po->SetAdjustedBearing(0.0001, kAnglePacked);
    po->SetAdjustedDistance(1.5, kFeet);

    Archive out;
    out.WriteObject(observed.get());
    out.WriteObject(po.get());

    MapObj second;
    // ReadLines files the stations in the current store, so the empty one has to be current before
    // it runs.
    SetMapObj(&second);
    std::vector<std::unique_ptr<ReducedLine>> read = ReadLines(out.Buffer(), 2);
    ASSERT_EQ(read.size(), 2u);
    const ReducedLine& a = *read[0];
    // The lines are read through the base type; the class stored with each record decides what is
    // created.
    ASSERT_EQ(a.GetRuntimeClass(), RUNTIME_CLASS(ObservedLine));
    EXPECT_EQ(a.GetFromName(), "A");
    EXPECT_EQ(a.GetToName(), "B");
    std::string text;
    ASSERT_NE(a.GetFromStation()->GetMarker(), nullptr);
    a.GetFromStation()->GetMarker()->GetNumberText(text);
    EXPECT_EQ(text, "12/3");
    double e = 0, n = 0;
    EXPECT_EQ(a.GetToStation()->GetCoordinates(e, n), 1);
    EXPECT_EQ(e, 100.5);
    EXPECT_EQ(a.GetBearing().GetValue(), 123.4530);
    EXPECT_EQ(a.GetBearing().GetUnit(), kAnglePacked);
    EXPECT_EQ(a.GetBearing().GetRounding(), kRound10Seconds);
    EXPECT_EQ(a.GetBearing().GetSpacing(), 3);
    EXPECT_EQ(a.GetBearing().GetAnnotation(), kAngleComputed);
    EXPECT_EQ(a.GetBearing().GetPartner(), nullptr);
    EXPECT_EQ(a.GetDistance().GetValue(), 40.5);
    EXPECT_EQ(a.GetDistance().GetUnit(), kLink);
    EXPECT_EQ(a.GetDistance().GetDecimals(), 3);
    EXPECT_EQ(a.GetDistance().GetAnnotation(), kLengthKiJum);
    EXPECT_EQ(a.GetDistance().GetFormat(), 6);
    EXPECT_EQ(a.GetDistance().GetPartner(), nullptr);
    EXPECT_EQ(a.GetNumber(), 77);
    EXPECT_EQ(a.GetKind(), kLineObserved);
    EXPECT_EQ(a.GetRemark(), "PA 12345");
    ASSERT_NE(a.GetFieldBook(), nullptr);
    EXPECT_EQ(a.GetFieldBook()->GetName(), "FB7");
    EXPECT_EQ(a.GetFieldBook()->GetKind(), kFieldBook);
    EXPECT_EQ(a.GetFieldBook()->GetFieldAssistant(), "ALI");
    EXPECT_EQ(a.GetPage(), 128);

    const ReducedLine& b = *read[1];
    ASSERT_EQ(b.GetRuntimeClass(), RUNTIME_CLASS(POLine));
    // Compares pointers, not names: B must come back as one station and not as two equal ones.
    EXPECT_EQ(b.GetFromStation(), a.GetToStation());
    EXPECT_EQ(b.GetToName(), "C");
    EXPECT_EQ(b.GetNumber(), -3);
    EXPECT_EQ(b.GetKind(), kLinePO);
    EXPECT_EQ(b.GetBearing().GetValue(), 359.5959);
    EXPECT_EQ(b.GetDistance().GetUnit(), kChain);
    EXPECT_EQ(b.IsAdjusted(), 1);
    EXPECT_EQ(b.GetAdjustedBearing().GetValue(), 0.0001);
    EXPECT_EQ(b.GetAdjustedDistance().GetValue(), 1.5);
    EXPECT_EQ(b.GetAdjustedDistance().GetUnit(), kFeet);
    EXPECT_EQ(b.GetFieldBook(), nullptr);
    EXPECT_EQ(b.GetPage(), 0);

    // Written again, the bytes repeat exactly.
    Archive again;
    // The order matches the first writing, since it decides which line carries a shared station in
    // full. A field that was lost or changed without a check above shows up here.
    again.WriteObject(read[0].get());
    again.WriteObject(read[1].get());
    EXPECT_EQ(again.Buffer(), out.Buffer());
    // The lines go while the store holding their stations is alive. The fixture's store is made
    // current again before the local one ends, because destroying the current store leaves none
    // current.
    read.clear();
    SetMapObj(m_store.get());
}

// Two lines that share their stations and a field book are written once
// each and read back sharing them; a book the store has not filed under
// its name is kept beside its filed books, once.
TEST_F(LineRecords, SharedStationsAndFieldBooksStayShared) {
    // The lines run in opposite directions, so each station is the start of one and the end of the
    // other.
    auto first = NewLine<ObservedLine>("A", "B", 1, kLineObserved);
    auto second = NewLine<ObservedLine>("B", "A", 2, kLineObserved);
    std::string book = "FB1";
    first->SetFieldBookByName(book);
    second->SetFieldBookByName(book);
    Archive out;
    out.WriteObject(first.get());
    out.WriteObject(second.get());

    MapObj other;
    SetMapObj(&other);
    auto read = ReadLines(out.Buffer(), 2);
    EXPECT_EQ(read[0]->GetFromStation(), read[1]->GetToStation());
    EXPECT_EQ(read[0]->GetToStation(), read[1]->GetFromStation());
    ASSERT_NE(read[0]->GetFieldBook(), nullptr);
    EXPECT_EQ(read[0]->GetFieldBook(), read[1]->GetFieldBook());
    // Four station references in the two lines come down to two filed stations.
    EXPECT_EQ(other.GetStations().size(), 2u);
    EXPECT_EQ(other.FindStation("A"), read[0]->GetFromStation());
    ASSERT_EQ(other.GetReferenceRecords().size(), 1u);
    EXPECT_EQ(other.GetReferenceRecords()[0], read[0]->GetFieldBook());
    read.clear();
    SetMapObj(m_store.get());
}

// With the field books written first, as the job file does, the lines
// name the filed book and nothing more is kept.
TEST_F(LineRecords, ALineNamingTheFiledBookAddsNothing) {
    auto line = NewLine<ObservedLine>("A", "B", 1, kLineObserved);
    std::string name = "FB1";
    line->SetFieldBookByName(name);
    Archive out;
    // Written first, the book stands in full ahead of the line, and the line only refers back to
    // it.
    out.WriteObject(line->GetFieldBook());
    out.WriteObject(line.get());

    MapObj other;
    SetMapObj(&other);
    m_workspace.SetVersionRead(kJobFileVersion);
    Archive in(out.Buffer());
    // The book is filed before the line is read, so that the line finds it in the store under its
    // name.
    other.AddFieldBook(in.ReadOwned<LineFieldBook>().release());
    std::unique_ptr<ReducedLine> read = in.ReadOwned<ReducedLine>();
    for (auto& obj : in.ReleaseUnadopted())
        if (dynamic_cast<Station*>(obj.get()))
            other.AddStation(static_cast<Station*>(obj.release()));
    EXPECT_EQ(read->GetFieldBook(), other.FindFieldBook("FB1"));
    EXPECT_TRUE(other.GetReferenceRecords().empty());
    read.reset();
    SetMapObj(m_store.get());
}

TEST_F(LineRecords, WithoutAJobStoreAFieldBookReadIsNotKept) {
    auto line = NewLine<ObservedLine>("A", "B", 1, kLineObserved);
    std::string name = "FB1";
    line->SetFieldBookByName(name);
    Archive out;
    out.WriteObject(line.get());
    // The line is built and written while the fixture's store is current; only the reading happens
    // without one.
    SetMapObj(nullptr);
    m_workspace.SetVersionRead(kJobFileVersion);
    Archive in(out.Buffer());
    std::unique_ptr<ReducedLine> read = in.ReadOwned<ReducedLine>();
    // With no store to keep the book, the line drops its reference, while its stations are still
    // reachable through the archive.
    EXPECT_EQ(read->GetFieldBook(), nullptr);
    EXPECT_EQ(read->GetFromName(), "A");
    read.reset();  // before the archive frees the stations
    SetMapObj(m_store.get());
}

// Each damaged record is sound up to the fault, so the reader gets as far as the intended field
// and must report the matching kind of error.
TEST_F(LineRecords, DamagedRecordsFailTheRead) {
    // A station slot naming a field book.
    const std::string badClass = RecordBytes()
                                     .NewClass("ReducedLine")
                                     .str() +
                                 BearingBytes(30, 1) + DistanceBytes(30, 1) +
                                 RecordBytes()
                                     .NewClass("LineFieldBook")
                                     .String("FB")
                                     .Byte(1)
                                     .String("")
                                     .String("")
                                     .str();
    // A record cut short inside its field-book reference.
    const std::string cut = RecordBytes().NewClass("POLine").str() +
                            LineBytes(30, 1, kLinePO, "", 0).substr(0, 40);
    struct Case {
        const std::string* bytes;
        ArchiveError::Kind kind;
    };
    // The cut falls at byte 40 of the line: bearing 15, distance 14, stations 4, number 4, kind 1
    // and empty remark 1 make 39, so half of the two-byte field-book reference is left.
    const Case cases[] = {{&badClass, ArchiveError::Kind::BadClass},
                          {&cut, ArchiveError::Kind::EndOfFile}};
    for (const Case& c : cases) {
        m_workspace.SetVersionRead(kJobFileVersion);
        Archive ar(*c.bytes);
        try {
            ar.ReadOwned<ReducedLine>();
            ADD_FAILURE() << "no error";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.GetKind(), c.kind);
        }
    }
}

}  // namespace
