// Stations: names, marks and the objects a mark change keeps or replaces,
// coordinates, the working location, reference records and filing in the
// job store.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/LineFieldBook.h"
#include "model/Marker.h"
#include "model/Station.h"
#include "platform/Archive.h"
#include "test_mapobj_fixture.h"

using StationTest = JobStoreTest;

TEST_F(StationTest, NamesAreTrimmedOnTheWayIn) {
    Station station("  A12\t");
    EXPECT_EQ(station.GetName(), "A12");
    station.SetName(" CP 7\r\n");
    EXPECT_EQ(station.GetName(), "CP 7");  // inner blanks stay
    station.SetNameText("\tB\r");
    std::string out;
    station.GetNameChars(out);
    EXPECT_EQ(out, "B");
    station.GetName(out);
    EXPECT_EQ(out, "B");

    Station fresh;
    EXPECT_EQ(fresh.GetName(), "");
    EXPECT_EQ(fresh.GetMarker(), nullptr);
    EXPECT_EQ(fresh.GetLocation(), nullptr);
    EXPECT_EQ(fresh.GetStatus(), kStationFresh);
    EXPECT_EQ(fresh.GetReference(), nullptr);
    EXPECT_EQ(fresh.GetAltLocation(), nullptr);
    EXPECT_EQ(fresh.GetInUse(), 0);
}

TEST_F(StationTest, CoordinatesAndTheWorkingLocation) {
    Station station("A");
    double e = 5, n = 5;
    EXPECT_EQ(station.GetCoordinates(e, n), 0);
    EXPECT_EQ(e, kUnsetCoordinate);
    EXPECT_EQ(n, kUnsetCoordinate);

    EXPECT_EQ(station.SetCoordinates(1000.5, 2000.25), 1);
    Location* location = station.GetLocation();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(station.GetCoordinates(e, n), 1);
    EXPECT_EQ(e, 1000.5);
    EXPECT_EQ(n, 2000.25);
    station.SetCoordinates(1, 2);
    EXPECT_EQ(station.GetLocation(), location);  // the same location, moved

    EXPECT_EQ(station.SetAltCoordinates(7, 8), 1);
    ASSERT_NE(station.GetAltLocation(), nullptr);
    station.GetAltLocation()->GetXY(e, n);
    EXPECT_EQ(e, 7);
    EXPECT_EQ(n, 8);
    station.GetCoordinates(e, n);
    EXPECT_EQ(e, 1);  // the main location is untouched

    station.SetStatus(kStationComputed);
    EXPECT_EQ(station.GetStatus(), kStationComputed);
}

TEST_F(StationTest, MarkTypeAndMarkText) {
    Station station("A");
    station.SetMarkerType(4);
    ASSERT_NE(station.GetMarker(), nullptr);
    Marker* first = station.GetMarker();
    EXPECT_EQ(first->GetCode(), 4);
    station.SetMarkerType(6);
    EXPECT_EQ(station.GetMarker(), first);  // the code of the present mark
    EXPECT_EQ(first->GetCode(), 6);

    station.SetMarkerText("BKL", "", "");
    EXPECT_FALSE(station.GetMarker()->IsKindOf(RUNTIME_CLASS(MarkerNumber)));
    EXPECT_EQ(station.GetMarker()->GetCode(), 2);

    station.SetMarkerText("BKB", "", "3");
    ASSERT_TRUE(station.GetMarker()->IsKindOf(RUNTIME_CLASS(MarkerNumber)));
    EXPECT_EQ(station.GetMarker()->GetCode(), 1);
    std::string text;
    station.GetMarker()->GetNumberText(text);
    EXPECT_EQ(text, "/3");

    station.SetMarker(new Marker(uint8_t{31}));
    EXPECT_EQ(station.GetMarker()->GetCode(), 31);
    station.SetMarker(station.GetMarker());  // the same mark again: kept
    EXPECT_EQ(station.GetMarker()->GetCode(), 31);
    station.SetMarker(nullptr);
    EXPECT_EQ(station.GetMarker(), nullptr);
}

TEST_F(StationTest, ChangeMarkerTextKeepsOrReplacesTheMark) {
    // A plain mark becomes one with stone numbers, even with both empty.
    Station plain("A");
    plain.SetMarkerText("BKB", "", "");
    plain.ChangeMarkerText("PB", "", "");
    ASSERT_TRUE(plain.GetMarker()->IsKindOf(RUNTIME_CLASS(MarkerNumber)));
    EXPECT_EQ(plain.GetMarker()->GetCode(), 5);
    std::string upper = "x", lower = "x";
    EXPECT_EQ(plain.GetMarker()->GetNumbers(upper, lower), 1);
    EXPECT_EQ(upper, "");
    EXPECT_EQ(lower, "");
    Archive stored;
    plain.Serialize(stored);
    EXPECT_NE(stored.Buffer().find("MarkerNumber"), std::string::npos);

    // A mark with numbers keeps its object and re-parses its code.
    Marker* kept = plain.GetMarker();
    plain.ChangeMarkerText("TSAA", "12", "4");
    EXPECT_EQ(plain.GetMarker(), kept);
    EXPECT_EQ(kept->GetCode(), 25);
    std::string text;
    kept->GetNumberText(text);
    EXPECT_EQ(text, "12/4");

    // Without a mark: as SetMarkerText.
    Station bare("B");
    bare.ChangeMarkerText("BKL", "", "");
    ASSERT_NE(bare.GetMarker(), nullptr);
    EXPECT_FALSE(bare.GetMarker()->IsKindOf(RUNTIME_CLASS(MarkerNumber)));
    EXPECT_EQ(bare.GetMarker()->GetCode(), 2);

    // The region mode in force decides the code.
    m_workspace.SetRegionMode(kRegion21);
    bare.ChangeMarkerText("PICKET", "1", "");
    EXPECT_EQ(bare.GetMarker()->GetCode(), 97);
}

TEST_F(StationTest, ReferenceRecordsBelongToTheStore) {
    Station* station = StationNamed("A");
    std::string name = "junk";
    station->GetReferenceName(name);
    EXPECT_EQ(name, "");

    EXPECT_EQ(station->SetReferenceName("PA 123456789XYZ"), 1);
    LineFieldBook* record = station->GetReference();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetName(), "PA 1234567");  // cut to ten characters
    EXPECT_EQ(record->GetKind(), kReferenceRecord);
    EXPECT_EQ(m_store->FindFieldBook("PA 1234567"), nullptr);  // not filed
    ASSERT_EQ(m_store->GetReferenceRecords().size(), 1u);
    EXPECT_EQ(m_store->GetReferenceRecords()[0], record);

    // A second name renames the same record, unchanged and uncut.
    EXPECT_EQ(station->SetReferenceName(" PA 99 AND MORE"), 1);
    EXPECT_EQ(station->GetReference(), record);
    station->GetReferenceName(name);
    EXPECT_EQ(name, " PA 99 AND MORE");
    EXPECT_EQ(m_store->GetReferenceRecords().size(), 1u);

    // The station may go; the record stays with the store until it goes.
    EXPECT_EQ(station->RemoveFromJob(), 1);
    delete station;
    EXPECT_EQ(m_store->GetReferenceRecords().size(), 1u);

    // Filing such a record moves it into the field books, owned once.
    EXPECT_EQ(record->AddToJob(), 1);
    EXPECT_EQ(m_store->FindFieldBook(" PA 99 AND MORE"), record);
    EXPECT_EQ(m_store->GetReferenceRecords().size(), 0u);
}

TEST_F(StationTest, WithoutAJobStoreNoRecordIsMade) {
    SetMapObj(nullptr);
    Station station("A");
    EXPECT_EQ(station.SetReferenceName("PA 1"), 0);
    EXPECT_EQ(station.GetReference(), nullptr);
    EXPECT_EQ(station.AddToJob(), 0);
    EXPECT_EQ(station.RemoveFromJob(), 0);
    SetMapObj(m_store.get());
}

TEST_F(StationTest, FilingInTheJobStore) {
    auto* station = new Station(" A1 ");
    EXPECT_EQ(station->AddToJob(), 1);
    EXPECT_EQ(m_store->FindStation("A1"), station);
    EXPECT_EQ(m_store->FindStationByName(std::string("A1")), station);
    EXPECT_EQ(m_store->FindStation("a1"), nullptr);  // names are case-sensitive

    // Renaming: out of the store, new name, back in.
    EXPECT_EQ(station->RemoveFromJob(), 1);
    EXPECT_EQ(m_store->FindStation("A1"), nullptr);
    EXPECT_EQ(station->RemoveFromJob(), 0);
    station->SetName("A2");
    station->AddToJob();
    EXPECT_EQ(m_store->FindStation("A2"), station);
    EXPECT_EQ(m_store->GetStations().size(), 1u);
}
