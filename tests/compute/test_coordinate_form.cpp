// The coordinate dialog without widgets: the station list, loading,
// saving, the Enter flow, the conversion and the double click.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/CoordinateForm.h"
#include "model/Location.h"
#include "route_job_builder.h"

namespace {

using CoordControl = CoordinateForm::Control;

// Exercises the coordinate dialog through its text boxes and handlers. Loading a station fills the
// boxes from the job, Save reads the boxes back whole and writes them to the station, and the list
// is then built again with northing before easting. Refused input leaves both the boxes and the
// job as they were and puts the focus where the correction is due. The fixture supplies one fixed
// station, one computed and one without coordinates, so each kind of list entry is covered.
class CoordinateFormTest : public RouteJob {
protected:
    CoordinateFormTest() {
        Fixed("1", 52310.0, 37480.0);
        // Arguments are easting, then northing, the reverse of the list columns; the last one is
        // the status, where 0 is shown as COMPUTE and 1 as FIXED.
        WithCoordinates("12", 100.5, 200.25, 0);
        Fresh("7");
    }
    FakeFrameService m_frame;
    CoordinateForm m_form;
};

TEST_F(CoordinateFormTest, ListShowsFixedComputeAndFreshSorted) {
    Fresh("ab");
    Fresh("AA");
    // A location never given a pair counts as no coordinates.
    Fresh("8")->SetAltCoordinates(1, 1);
    Station* unset = Fresh("9");
    unset->SetCoordinates(kUnsetCoordinate, kUnsetCoordinate);
    m_form.Open();
    EXPECT_EQ(m_form.m_extent, 1000);
    EXPECT_TRUE(m_form.m_fixed);
    EXPECT_EQ(m_form.m_focus, CoordControl::Station);
    const std::vector<std::string> expected{
        "         1      37480.000      52310.000 FIXED",
        "         7          0.000          0.000 FRESH",
        "         8          0.000          0.000 FRESH",
        "         9          0.000          0.000 FRESH",
        "        12        200.250        100.500 COMPUTE",
        "        AA          0.000          0.000 FRESH",
        "        ab          0.000          0.000 FRESH",
    };
    EXPECT_EQ(m_form.m_entries, expected);
    // Runs parallel to m_entries, index for index. Numeric names sort by value, so 9 comes before
    // 12, and names with letters follow them.
    EXPECT_EQ(m_form.m_entryStations,
              (std::vector<std::string>{"1", "7", "8", "9", "12", "AA", "ab"}));
}

TEST_F(CoordinateFormTest, LoadingShowsTheStation) {
    m_store->FindStation("7")->SetReferenceName("JK7");
    struct Case {
        const char* station;
        const char* easting;
        const char* northing;
        const char* reference;
        bool fixed;
    } cases[] = {
        {"1", "52310.0000", "37480.0000", "", true},
        {"12", "100.5000", "200.2500", "", false},
        {"7", "", "", "JK7", false},  // the reference even without coordinates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        m_form.m_stationText = c.station;
        // Old text in the boxes shows that loading replaces it: station 7 has no coordinates and
        // must give empty boxes, not zeros or what the previous station left.
        m_form.m_eastingText = m_form.m_northingText = "x";
        EXPECT_EQ(m_form.LoadStation(), 1);
        EXPECT_EQ(m_form.m_eastingText, c.easting);
        EXPECT_EQ(m_form.m_northingText, c.northing);
        EXPECT_EQ(m_form.m_referenceText, c.reference);
        EXPECT_EQ(m_form.m_fixed, c.fixed);
    }
    m_form.m_stationText = "99";
    EXPECT_EQ(m_form.LoadStation(), 0);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Station !"});
    EXPECT_EQ(m_messages.m_calls.back().caption, "Warning");
    EXPECT_EQ(m_messages.BeepCount(), 1);
}

TEST_F(CoordinateFormTest, PresetStationWithForceFixedSavesItFixed) {
    m_form.m_station = "12";
    // Both presets must be set before Open, which loads the station and then checks Fixed although
    // station 12 is stored as computed.
    m_form.m_forceFixed = 1;
    m_form.Open();
    EXPECT_TRUE(m_form.m_fixed);
    // The station is already known, so the focus skips its box; with the unknown preset 99 below
    // it stays there.
    EXPECT_EQ(m_form.m_focus, CoordControl::Easting);
    m_form.OnSave();
    EXPECT_EQ(m_store->FindStation("12")->GetStatus(), 1);
    // Index 2 because the list is sorted 1, 7, 12.
    EXPECT_EQ(m_form.m_entries[2], "        12        200.250        100.500 FIXED");
    EXPECT_EQ(m_form.m_stationText, "");
    EXPECT_EQ(m_form.m_focus, CoordControl::Station);

    CoordinateForm unknown;
    unknown.m_station = "99";
    unknown.Open();
    EXPECT_EQ(unknown.m_focus, CoordControl::Station);
}

TEST_F(CoordinateFormTest, SaveWritesTheBoxesAndRefillsTheList) {
    m_form.Open();
    m_form.m_stationText = "1";
    // Spaces around a number are allowed, and 0 is a real coordinate, not a missing one.
    m_form.m_eastingText = " 12 ";
    m_form.m_northingText = "0";
    m_form.m_referenceText = "JK 123";
    // Clearing Fixed takes the fixed status away from station 1, so its entry changes to COMPUTE.
    m_form.m_fixed = false;
    m_form.OnSave();
    double easting = 0, northing = 0;
    const Station* station = m_store->FindStation("1");
    ASSERT_EQ(station->GetCoordinates(easting, northing), 1);
    EXPECT_EQ(easting, 12.0);
    EXPECT_EQ(northing, 0.0);
    EXPECT_EQ(station->GetStatus(), 0);
    std::string reference;
    station->GetReferenceName(reference);
    EXPECT_EQ(reference, "JK 123");
    EXPECT_EQ(m_form.m_entries[0], "         1          0.000         12.000 COMPUTE");
    EXPECT_TRUE(m_form.m_eastingText.empty() && m_form.m_northingText.empty() &&
                m_form.m_referenceText.empty() && m_form.m_stationText.empty());

}

TEST_F(CoordinateFormTest, SaveOnAnUnknownStationKeepsEveryBoxAsTyped) {
    m_form.Open();
    m_form.m_stationText = "8";
    m_form.m_northingText = "480112.345";
    m_form.m_eastingText = "390215.678";
    m_form.m_referenceText = "JK 77";
    m_form.m_focus = CoordControl::Save;
    m_form.OnSave();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Station !"});
    EXPECT_EQ(m_form.m_stationText, "8");
    EXPECT_EQ(m_form.m_northingText, "480112.345");
    EXPECT_EQ(m_form.m_eastingText, "390215.678");
    EXPECT_EQ(m_form.m_referenceText, "JK 77");
    EXPECT_EQ(m_form.m_focus, CoordControl::Station);
    // Save must not create a station from a mistyped name.
    EXPECT_EQ(m_store->FindStation("8"), nullptr);
}

TEST_F(CoordinateFormTest, SaveRefusesEmptyCoordinates) {
    m_store->FindStation("7")->SetReferenceName("JK7");
    m_form.Open();
    m_form.m_stationText = "7";
    m_form.OnEnter(CoordControl::Station);  // empty boxes, Fixed still checked
    EXPECT_TRUE(m_form.m_fixed == false);
    // Checked again by hand, because Enter on station 7 cleared it; the last save has to store
    // this state.
    m_form.m_fixed = true;
    // Each box is read whole, as a grid cell: "12abc" or "1e2" is no number.
    for (const char* northing : {"", "abc", "12abc", "1e2", "480112.345 390215.678"}) {
        m_messages.m_calls.clear();
        m_form.m_northingText = northing;
        // The easting is valid in each round, so the refusal comes from the northing alone.
        m_form.m_eastingText = "5";
        m_form.OnSave();
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Please Enter Coordinates !"});
        EXPECT_EQ(m_messages.m_calls.back().caption, "Warning");
        EXPECT_EQ(m_messages.BeepCount(), 1);
        // A refused save must not leave an empty location record behind, which would be a change
        // to the job.
        EXPECT_EQ(m_store->FindStation("7")->GetLocation(), nullptr);
        EXPECT_EQ(m_form.m_stationText, "7");
        EXPECT_EQ(m_form.m_focus, CoordControl::Northing);
    }
    // Saving without typing coordinates keeps the reference record's name.
    m_form.m_northingText = "0.000";
    // The easting box still holds 5 from the last refused round, so zero for the northing is all
    // that was needed.
    m_form.OnSave();
    std::string reference;
    m_store->FindStation("7")->GetReferenceName(reference);
    EXPECT_EQ(reference, "JK7");
    EXPECT_EQ(m_store->FindStation("7")->GetStatus(), 1);
}

TEST_F(CoordinateFormTest, EnterFlowReadsEachWholeBox) {
    m_form.Open();
    m_form.m_stationText = "12";
    m_form.OnEnter(CoordControl::Station);
    EXPECT_EQ(m_form.m_focus, CoordControl::Northing);
    m_form.m_northingText = "1234567.891";
    m_form.OnEnter(CoordControl::Northing);
    // Enter also copies the number into the form's own value; all eleven characters arrive, so
    // nothing is cut to a column width.
    EXPECT_EQ(m_form.m_northing, 1234567.891);
    EXPECT_EQ(m_form.m_focus, CoordControl::Easting);
    m_form.m_eastingText = "12";
    m_form.OnEnter(CoordControl::Easting);
    EXPECT_EQ(m_form.m_easting, 12.0);
    m_form.m_referenceText = "JK1";
    m_form.OnEnter(CoordControl::Reference);
    EXPECT_EQ(m_form.m_reference, "JK1");
    EXPECT_EQ(m_form.m_focus, CoordControl::Fixed);
    m_form.OnEnter(CoordControl::Fixed);
    EXPECT_EQ(m_form.m_focus, CoordControl::Save);
    // Save reads each whole box.
    m_form.OnEnter(CoordControl::Save);
    double easting = 0, northing = 0;
    m_store->FindStation("12")->GetCoordinates(easting, northing);
    EXPECT_DOUBLE_EQ(northing, 1234567.891);
    m_form.m_stationText = "99";
    m_form.m_focus = CoordControl::Station;
    m_form.OnEnter(CoordControl::Station);
    // An unknown station keeps the focus on its box, so no coordinates can be typed for it by
    // following the Enter flow.
    EXPECT_EQ(m_form.m_focus, CoordControl::Station);
}

TEST_F(CoordinateFormTest, ConversionThroughTheFrame) {
    m_form.m_eastingText = "100";
    m_form.m_northingText = "200.5";
    // One prepared answer, equal to 0.3048 times each input: 100 gives 30.48 and 200.5 gives
    // 61.1124, which the box shows with three decimals as 61.112.
    m_frame.m_conversions = {{30.48, 61.1124}};
    m_form.OnConversion();
    EXPECT_EQ(m_form.m_eastingText, "30.480");
    EXPECT_EQ(m_form.m_northingText, "61.112");
    EXPECT_EQ(m_frame.m_calls.back().kind, RecordedFrameCall::Kind::CoordUnitConversion);
    // The frame receives easting first, then northing, both read from the boxes.
    EXPECT_EQ(m_frame.m_calls.back().text, "100.000 200.500");
    // The single answer is used up, so the frame reports Cancel and the converted values have to
    // stay.
    m_form.OnConversion();  // Cancel
    EXPECT_EQ(m_form.m_eastingText, "30.480");
    EXPECT_EQ(m_form.m_northingText, "61.112");
    EXPECT_EQ(m_form.m_easting, 30.48);
    // A box that holds no number is not converted as 0.
    const size_t asked = m_frame.m_calls.size();
    m_form.m_northingText = "abc";
    m_form.OnConversion();
    // An unchanged number of calls proves that the boxes are checked before the frame is asked.
    EXPECT_EQ(m_frame.m_calls.size(), asked);
    EXPECT_EQ(m_messages.Texts().back(), "Please Enter Coordinates !");
    EXPECT_EQ(m_form.m_focus, CoordControl::Northing);
}

TEST_F(CoordinateFormTest, DoubleClickLoadsTheEntrysOwnStation) {
    Fixed("CONTROL-0012", 5.0, 6.0);
    Fixed("CONTROL-001", 7.0, 8.0);
    m_form.Open();
    for (size_t i = 0; i < m_form.m_entries.size(); ++i) {
        SCOPED_TRACE(m_form.m_entries[i]);
        // The station has to come from m_entryStations and not from the entry text, where a long
        // name may not fit its column.
        m_form.OnListDoubleClick(static_cast<int>(i));
        EXPECT_EQ(m_form.m_stationText, m_form.m_entryStations[i]);
    }
    // Both names begin "CONTROL-00": each entry keeps its own.
    m_form.OnListDoubleClick(4);
    EXPECT_EQ(m_form.m_stationText, "CONTROL-0012");
    EXPECT_EQ(m_form.m_eastingText, "5.0000");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

}  // namespace
