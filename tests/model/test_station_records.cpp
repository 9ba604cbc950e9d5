// Stored records of stations and field books together: the layout, a whole
// set of shared objects written and read back with each one shared, where
// the reference records end up, and the errors of a damaged file.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/LineFieldBook.h"
#include "model/Marker.h"
#include "model/Station.h"
#include "platform/Archive.h"
#include "test_mapobj_fixture.h"

namespace {

class StationRecords : public JobStoreTest {
protected:
    // Writes the filed field books, then the stations, as the job file
    // does: books first.
    static std::string WriteJob(const std::vector<LineFieldBook*>& books,
                                const std::vector<Station*>& stations) {
        Archive ar;
        ar.WriteCount(static_cast<uint32_t>(books.size()));
        for (LineFieldBook* book : books) ar.WriteObject(book);
        ar.WriteCount(static_cast<uint32_t>(stations.size()));
        for (Station* station : stations) ar.WriteObject(station);
        return ar.TakeBuffer();
    }

    // Reads them back into the current store: the books filed, then the
    // stations filed.
    static std::vector<Station*> ReadJob(const std::string& bytes) {
        Archive ar(bytes);
        MapObj* store = theMapObj();
        for (uint32_t n = ar.ReadCount(); n > 0; --n)
            store->AddFieldBook(ar.ReadOwned<LineFieldBook>().release());
        std::vector<Station*> stations;
        for (uint32_t n = ar.ReadCount(); n > 0; --n) {
            Station* station = ar.ReadOwned<Station>().release();
            store->AddStation(station);
            stations.push_back(station);
        }
        EXPECT_TRUE(ar.AtEnd());
        return stations;
    }
};

}  // namespace

TEST_F(StationRecords, LayoutOfAStation) {
    Station station("A1");
    station.SetMarkerText("BKB", "", "");
    station.SetCoordinates(1.5, 2.5);
    station.SetStatus(kStationFixed);
    Archive out;
    station.Serialize(out);
    EXPECT_EQ(out.Buffer(), RecordBytes()
                                .String("A1")
                                .NewClass("Marker")
                                .Byte(1)
                                .NewClass("Location")
                                .Double(1.5)
                                .Double(2.5)
                                .Byte(kStationFixed)
                                .Word(0)  // no reference record
                                .str());

    Station read;
    Archive in(out.Buffer());
    read.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read.GetName(), "A1");
    ASSERT_NE(read.GetMarker(), nullptr);
    EXPECT_EQ(read.GetMarker()->GetCode(), 1);
    double e, n;
    EXPECT_EQ(read.GetCoordinates(e, n), 1);
    EXPECT_EQ(e, 1.5);
    EXPECT_EQ(read.GetStatus(), kStationFixed);
    EXPECT_EQ(read.GetReference(), nullptr);
}

// A job's field books and stations as a file of the current version holds
// them: A names the filed book FB1, B has its own reference record and C
// names B's record too.
static std::string SharedJobBytes() {
    return RecordBytes()
        .Word(1)  // filed books
        .NewClass("LineFieldBook")  // class 1
        .String("FB1").Byte(kFieldBook).String("ALI").String("F/1")  // object 2
        .Word(3)  // stations
        .NewClass("Station")  // class 3
        .String("A")  // object 4
        .NewClass("MarkerNumber").Byte(5).String("12").String("3")  // 5, 6
        .NewClass("Location").Double(100).Double(200)  // 7, 8
        .Byte(kStationFixed)
        .Word(2)  // FB1
        .Word(0x8003).String("B")  // object 9
        .Word(0)
        .Word(0x8007).Double(300).Double(400)  // object 10
        .Byte(kStationComputed)
        .Word(0x8001).String("PA 77").Byte(kReferenceRecord).String("").String("")  // object 11
        .Word(0x8003).String("C")  // object 12
        .Word(0).Word(0).Byte(kStationFresh)
        .Word(11)  // B's record
        .str();
}

TEST_F(StationRecords, SharedObjectsStaySharedThroughWriteAndRead) {
    const std::string bytes = SharedJobBytes();
    const std::vector<Station*> read = ReadJob(bytes);
    ASSERT_EQ(read.size(), 3u);
    LineFieldBook* filed = m_store->FindFieldBook("FB1");
    ASSERT_NE(filed, nullptr);
    EXPECT_EQ(read[0]->GetReference(), filed);
    LineFieldBook* own = read[1]->GetReference();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetName(), "PA 77");
    EXPECT_EQ(read[2]->GetReference(), own);
    // B's record is kept by the store once, beside the filed books.
    ASSERT_EQ(m_store->GetReferenceRecords().size(), 1u);
    EXPECT_EQ(m_store->GetReferenceRecords()[0], own);
    EXPECT_EQ(m_store->FindFieldBook("PA 77"), nullptr);
    std::string text;
    ASSERT_NE(read[0]->GetMarker(), nullptr);
    read[0]->GetMarker()->GetNumberText(text);
    EXPECT_EQ(text, "12/3");

    // Written again, the bytes repeat exactly, sharing included.
    EXPECT_EQ(WriteJob({filed}, read), bytes);

    // And read into another store, each shared object is shared again.
    MapObj second;
    SetMapObj(&second);
    const std::vector<Station*> again = ReadJob(bytes);
    EXPECT_EQ(again[0]->GetReference(), second.FindFieldBook("FB1"));
    EXPECT_EQ(again[1]->GetReference(), again[2]->GetReference());
    EXPECT_NE(again[1]->GetReference(), own);
    EXPECT_EQ(second.GetReferenceRecords().size(), 1u);
    SetMapObj(m_store.get());
}

TEST_F(StationRecords, ReferenceRecordsMadeInTheProgramRoundTrip) {
    Station* a = StationNamed("A");
    Station* b = StationNamed("B");
    a->SetReferenceName("PA 1");
    b->SetReferenceName("PA 2");
    auto* book = new LineFieldBook("FB");
    m_store->AddFieldBook(book);
    const std::string bytes = WriteJob({book}, {a, b});

    MapObj second;
    SetMapObj(&second);
    const std::vector<Station*> read = ReadJob(bytes);
    std::string name;
    read[0]->GetReferenceName(name);
    EXPECT_EQ(name, "PA 1");
    read[1]->GetReferenceName(name);
    EXPECT_EQ(name, "PA 2");
    EXPECT_EQ(read[0]->GetReference()->GetKind(), kReferenceRecord);
    EXPECT_EQ(second.GetReferenceRecords().size(), 2u);
    EXPECT_EQ(second.GetFieldBooks().size(), 1u);
    SetMapObj(m_store.get());
}

TEST_F(StationRecords, AMarkReferenceNamingLocationIsABadClass) {
    const std::string bytes = RecordBytes()
                                  .NewClass("Station")
                                  .String("A")
                                  .NewClass("Location")
                                  .Double(1)
                                  .Double(2)
                                  .Word(0)
                                  .Byte(0)
                                  .Word(0)
                                  .str();
    Archive ar(bytes);
    try {
        ar.ReadOwned<Station>();
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.GetKind(), ArchiveError::Kind::BadClass);
    }
}

// A damaged file naming one mark from two stations fails the load instead
// of giving the mark two owners.
TEST_F(StationRecords, AMarkNamedByTwoStationsIsRefused) {
    const std::string bytes = RecordBytes()
                                  .NewClass("Station")  // 1
                                  .String("A")            // 2
                                  .NewClass("Marker")   // 3
                                  .Byte(1)              // 4
                                  .Word(0)
                                  .Byte(0)
                                  .Word(0)
                                  .Word(0x8001)
                                  .String("B")  // 5
                                  .Word(4)    // A's mark again
                                  .Word(0)
                                  .Byte(0)
                                  .Word(0)
                                  .str();
    Archive ar(bytes);
    auto first = ar.ReadOwned<Station>();
    try {
        ar.ReadOwned<Station>();
        FAIL() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.GetKind(), ArchiveError::Kind::BadIndex);
    }
}

TEST_F(StationRecords, WithoutAJobStoreTheReferenceIsNotKept) {
    SetMapObj(nullptr);
    const std::string bytes = RecordBytes()
                                  .NewClass("Station")
                                  .String("A")
                                  .Word(0)
                                  .Word(0)
                                  .Byte(0)
                                  .NewClass("LineFieldBook")
                                  .String("PA")
                                  .Byte(2)
                                  .String("")
                                  .String("")
                                  .str();
    std::unique_ptr<Station> station;
    {
        Archive ar(bytes);
        station = ar.ReadOwned<Station>();
    }
    EXPECT_EQ(station->GetReference(), nullptr);
    SetMapObj(m_store.get());
}
