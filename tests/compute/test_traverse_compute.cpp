// Traverses and coordinate connections computed through their definitions,
// and the direct-line search over a definition's route: what is stored in
// the job and in the definition, which report is written, and what a
// failure leaves alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compute/Block.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "compute/Traverse.h"
#include "route_job_builder.h"
#include "support/TempFolder.h"
#include "support/TextCaptureDevice.h"

namespace {

// Matches anywhere in the text, so report checks built on it hold wherever the line falls in the
// captured bytes, but the spaces and line ends in the part must match exactly.
bool HasText(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class DefinitionCompute : public RouteJob {
protected:
    DefinitionCompute() {
        // The raw pointer is taken before the move because SetOutputDevice receives the
        // unique_ptr; afterwards m_device is just a view for reading the captured bytes and is
        // usable as long as that device stays installed.
        auto device = std::make_unique<TextCaptureDevice>();
        m_device = device.get();
        // Headings are marked so a test sees one was asked.
        m_device->m_markHeadings = true;
        SetOutputDevice(std::move(device));
        m_workspace.SetRegionMode(kRegion23);
        m_workspace.SetSurveyMode(kSurveyMode1);
        m_workspace.SetShowLatDep(0);
        m_workspace.SetShowCoord(1);
        // The on-line search and the special adjustment start switched off, so a test that needs
        // one turns it on itself before calling Compute.
        m_workspace.SetOnLineSearch(0);
        m_workspace.SetSpecialAdjustment(0);
        m_workspace.GetJobInfo()->SetDistanceDecimals(3);
        // The line network is reached through a static call and so outlives a single test. It is
        // reset here and again in the destructor, otherwise a search could run over the lines of
        // an earlier test's job.
        RouteComputation::ResetLineNetwork();
    }
    ~DefinitionCompute() override { RouteComputation::ResetLineNetwork(); }

    // A closed square A-B-C-D-A of 1000 m from the fixed A, whose
    // latitudes close with 0.03 and departures with 0.04.
    Traverse* Square() {
        // The latitudes sum to 250.015 - 249.985 = 0.03 and the departures to 250.02 - 249.98 =
        // 0.04. The linear misclosure is therefore 0.05, and 1000 / 0.05 gives the ratio of 20000
        // that the tests expect.
        Fixed("A", 1000.0, 1000.0);
        Line("A", "B", 0.0, 250.015);
        Line("B", "C", 90.0, 250.02);
        Line("C", "D", 180.0, 249.985);
        Line("D", "A", 270.0, 249.98);
        return Keep(std::make_unique<Traverse>("T1"), "A,B,C,D,A");
    }

    // Takes ownership of a definition that is not added to the job and hands back a typed pointer
    // for the test to use. T must derive from Loop, since the list holds Loop pointers; the
    // pointer stays good while the entry is in m_definitions.
    template <class T>
    T* Keep(std::unique_ptr<T> definition, const std::string& route) {
        definition->SetRoute(route);
        T* kept = definition.get();
        m_definitions.push_back(std::move(definition));
        return kept;
    }

    // The station must already be in the store, because the result of the lookup is used without a
    // check. Easting comes first and northing second, in the same order as the arguments of Fixed.
    void Coordinates(const std::string& name, double& easting, double& northing) {
        m_store->FindStation(name)->GetCoordinates(easting, northing);
    }
    // Starts again with an empty job store.
    void NewStore() {
        auto store = std::make_unique<MapObj>();
        // The new store is made current before the old one is destroyed by the assignment below,
        // so the global pointer does not refer to a deleted store at any moment. Station pointers
        // from the old store are invalid afterwards.
        SetMapObj(store.get());
        m_store = std::move(store);
    }
    // Puts a station back to the state before any computation. Both the coordinates and the status
    // are reset, so a later check of the status shows whether a computation has stored the station
    // again.
    void MakeFresh(const std::string& name) {
        Station* station = m_store->FindStation(name);
        station->SetCoordinates(kUnsetCoordinate, kUnsetCoordinate);
        station->SetStatus(kStationFresh);
    }

    TextCaptureDevice* m_device = nullptr;
    // Owns the definitions made by Keep. As a member of the derived class it is destroyed before
    // the base class and the job store held there.
    std::vector<std::unique_ptr<Loop>> m_definitions;
};

// ---- Traverse

TEST_F(DefinitionCompute, TraverseKeepsMisclosureRatioAndDistanceAndStoresCoordinates) {
    Traverse* traverse = Square();
    ASSERT_EQ(traverse->Compute(), 1);
    EXPECT_NEAR(traverse->GetMiscloseNorth(), 0.03, 1e-9);
    EXPECT_NEAR(traverse->GetMiscloseEast(), 0.04, 1e-9);
    EXPECT_NEAR(traverse->GetTotalDistance(), 1000.0, 1e-9);
    // The ratio is the distance over the linear misclosure: 1000 / sqrt(0.03 * 0.03 + 0.04 * 0.04)
    // = 1000 / 0.05 = 20000.
    EXPECT_EQ(traverse->GetPrecisionRatio(), 20000);
    // Bowditch: B is 250.015 north less a quarter of the 0.03.
    double e = 0, n = 0;
    Coordinates("B", e, n);
    // The exact share is 0.03 * 250.015 / 1000 = 0.00750045, a hair more than a quarter; the
    // tolerance of 1e-6 absorbs the difference. The easting works alike: 1000 less about 0.01 is
    // 999.99.
    EXPECT_NEAR(n, 1250.0075, 1e-6);
    EXPECT_NEAR(e, 999.99, 1e-6);
    EXPECT_EQ(m_store->FindStation("B")->GetStatus(), kStationComputed);
    Coordinates("A", e, n);
    // Compared exactly, not within a tolerance: the fixed start must come out of the adjustment
    // untouched, although the route also ends on it.
    EXPECT_EQ(e, 1000.0);
    EXPECT_EQ(n, 1000.0);
    EXPECT_TRUE(HasText(m_device->m_bytes, "   Traverse T1\r\n"));
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(DefinitionCompute, TraverseSilentlyWritesNoReportAndRunsNoSearch) {
    Traverse* traverse = Square();
    // The search is switched on here on purpose. Were it left off, a flag of 0 at the end would
    // prove nothing about the silent run.
    m_workspace.SetOnLineSearch(1);
    ASSERT_EQ(traverse->ComputeSilently(), 1);
    EXPECT_EQ(traverse->GetPrecisionRatio(), 20000);
    EXPECT_NEAR(traverse->GetMiscloseEast(), 0.04, 1e-9);
    EXPECT_EQ(m_store->FindStation("C")->GetStatus(), kStationComputed);
    EXPECT_TRUE(m_device->m_bytes.empty());
    EXPECT_EQ(traverse->GetOnLineSearchDone(), 0);
}

TEST_F(DefinitionCompute, FailedTraverseKeepsPreviousResultsAndJob) {
    struct Case {
        const char* name;
        bool startKnown;
        const char* route;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"start question declined", false, "A,B,C,D,A",
         {"Coordinates for Start Station are 0.0 In Traverse T1 !!\nDo you want to continue ?"}},
        {"missing line declined", true, "A,B,X,A", {"Line from B to X Not Found !\nContinue ?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewStore();
        Traverse* traverse = Square();
        // X exists as a station but has no line, so the second case fails on the missing leg B-X
        // and not on an unknown name.
        Fresh("X");
        if (!c.startKnown) MakeFresh("A");
        traverse->SetRoute(c.route);
        // These values cannot come out of computing the square, so finding them unchanged below
        // shows that a failed run wrote no results.
        traverse->SetMisclosure(1.5, 2.5);
        traverse->SetTotalDistance(77.0);
        traverse->SetPrecisionRatio(123);
        m_messages.m_calls.clear();
        m_messages.m_answers = {kNo};
        m_device->m_bytes.clear();
        // Both entry points have the same signature and are run in turn through a member pointer.
        // The answer is set again for each run because the previous run has used it up.
        for (int16_t (Traverse::*compute)() : {&Traverse::Compute, &Traverse::ComputeSilently}) {
            m_messages.m_answers = {kNo};
            EXPECT_EQ((traverse->*compute)(), 0);
        }
        // Just the first text is compared, since both runs leave their questions in the same
        // recording.
        EXPECT_EQ(m_messages.Texts().at(0), c.texts.at(0));
        EXPECT_EQ(traverse->GetMiscloseNorth(), 1.5);
        EXPECT_EQ(traverse->GetMiscloseEast(), 2.5);
        EXPECT_EQ(traverse->GetTotalDistance(), 77.0);
        EXPECT_EQ(traverse->GetPrecisionRatio(), 123);
        // In the second case the leg A-B is good and the failure comes later, at B-X. B must still
        // be fresh, which means stations are stored after the whole route has succeeded and not
        // leg by leg.
        EXPECT_EQ(m_store->FindStation("B")->GetStatus(), kStationFresh);
        EXPECT_TRUE(m_device->m_bytes.empty());
    }
}

// The on-line search: a straight chain A-X-B beside the leg A-B gives X
// its coordinates, once per traverse, even across a save and a reopen.
TEST_F(DefinitionCompute, OnLineSearchRunsOnceEvenAfterReopening) {
    Traverse* traverse = Square();
    // The chain measures 100.0 + 150.015 = 250.015, the same length and bearing as the leg A-B, so
    // X lies exactly on that leg.
    Line("A", "X", 0.0, 100.0);
    Line("X", "B", 0.0, 150.015);
    traverse->AddToJob();
    // Without the release both the store and m_definitions would delete the traverse. Square added
    // it last, so back() is the right entry.
    m_definitions.back().release();  // the store owns it now
    m_workspace.SetOnLineSearch(1);

    ASSERT_EQ(traverse->Compute(), 1);
    EXPECT_EQ(traverse->GetOnLineSearchDone(), 1);
    ASSERT_EQ(m_store->FindStation("X")->GetStatus(), kStationComputed);
    double e = 0, n = 0;
    Coordinates("X", e, n);
    // The adjustment shortens A-B by 0.0075, so X may end slightly below 1100; a tolerance of 0.01
    // allows for that.
    EXPECT_NEAR(n, 1100.0, 0.01);

    // X is cleared so that a second search would show: had it run, X would be computed again.
    // Staying fresh proves that the stored flag held it back.
    MakeFresh("X");
    ASSERT_EQ(traverse->Compute(), 1);
    EXPECT_EQ(m_store->FindStation("X")->GetStatus(), kStationFresh);

    TempFolder folder;
    const std::filesystem::path path = folder.path() / "online.vlx";
    ASSERT_EQ(m_store->SaveAs(path), 1);
    auto reopened = std::make_unique<MapObj>();
    SetMapObj(reopened.get());
    ASSERT_EQ(reopened->LoadFile(path), 1);
    // This destroys the old store and the traverse it owns, so the earlier pointer must not be
    // used any more; the rest of the test goes through the traverse found in the reopened job.
    m_store = std::move(reopened);
    Traverse* read = m_store->FindTraverse("T1");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetOnLineSearchDone(), 1);
    ASSERT_EQ(read->Compute(), 1);
    EXPECT_EQ(m_store->FindStation("X")->GetStatus(), kStationFresh);
}

// The same chain as in the test above, but with the search left off as the fixture sets it. The
// flag must stay 0 so that the search can still run once it is switched on.
TEST_F(DefinitionCompute, OnLineSearchOffLeavesTheFlag) {
    Traverse* traverse = Square();
    Line("A", "X", 0.0, 100.0);
    Line("X", "B", 0.0, 150.015);
    ASSERT_EQ(traverse->Compute(), 1);
    EXPECT_EQ(traverse->GetOnLineSearchDone(), 0);
    EXPECT_EQ(m_store->FindStation("X")->GetStatus(), kStationFresh);
}

// ---- Coordinate connection

class CoordConnectionCompute : public DefinitionCompute {
protected:
    // Four legs north from the fixed A to the fixed E that miss E by
    // (0.040 N, -0.020 E).
    CoordConnection* Connection() {
        // Four legs of 100.01 reach 1400.04 north and 1000 east, while E is fixed at 1400.0 and
        // 1000.02. Computed less fixed gives the misclosure of 0.04 and -0.02.
        Fixed("A", 1000.0, 1000.0);
        Line("A", "B", 0.0, 100.01);
        Line("B", "C", 0.0, 100.01);
        Line("C", "D", 0.0, 100.01);
        Line("D", "E", 0.0, 100.01);
        Fixed("E", 1000.02, 1400.0);
        return Keep(std::make_unique<CoordConnection>("C1"), "A,B,C,D,E");
    }
};

TEST_F(CoordConnectionCompute, TransitRuleWithConnectivityReport) {
    CoordConnection* connection = Connection();
    ASSERT_EQ(connection->Compute(), 1);
    EXPECT_NEAR(connection->GetMiscloseNorth(), 0.04, 1e-9);
    EXPECT_NEAR(connection->GetMiscloseEast(), -0.02, 1e-9);
    EXPECT_NEAR(connection->GetTotalDistance(), 400.04, 1e-9);
    EXPECT_GT(connection->GetRatio(), 0);
    double e = 0, n = 0;
    Coordinates("D", e, n);
    // Unadjusted, D lies at 1000 + 3 * 100.01 = 1300.03. The four latitudes are equal, so each leg
    // takes 0.01 of the 0.04, and three legs bring D back to 1300.0.
    EXPECT_NEAR(n, 1300.0, 1e-6);
    EXPECT_TRUE(HasText(m_device->m_bytes, "     Kodinet Tutup C1\r\n"));
    // The correction lines belong to the special adjustment, which is off here. The two reports
    // also differ in how far the heading is indented, so the leading spaces matter in both tests.
    EXPECT_FALSE(HasText(m_device->m_bytes, "PEMBETULAN"));
}

// Under "Special adjustment" the misclosure shared equally is reported as
// per-leg corrections, while the definition keeps the misclosure itself.
TEST_F(CoordConnectionCompute, SpecialAdjustmentWritesCorrectionsAndKeepsMisclosure) {
    m_workspace.SetSpecialAdjustment(1);
    CoordConnection* connection = Connection();
    ASSERT_EQ(connection->Compute(), 1);
    // The definition keeps the same 0.04 and -0.02 as under the ordinary rule; the shares per leg
    // go to the report and the stations, not into the stored misclosure.
    EXPECT_NEAR(connection->GetMiscloseNorth(), 0.04, 1e-9);
    EXPECT_NEAR(connection->GetMiscloseEast(), -0.02, 1e-9);
    const std::string& report = m_device->m_bytes;
    EXPECT_TRUE(HasText(report, "           Kodinet Tutup C1\r\n"));
    // A correction is the misclosure shared over four legs with its sign turned: -0.04 / 4 =
    // -0.010 north and 0.02 / 4 = 0.005 east.
    EXPECT_TRUE(HasText(report, "           PEMBETULAN UNTUK U/S- :        -0.010\r\n"));
    EXPECT_TRUE(HasText(report, "           PEMBETULAN UNTUK T/B- :         0.005\r\n"));
    // Each leg moved by the same correction.
    double e = 0, n = 0;
    Coordinates("B", e, n);
    // One leg brings B to 1100.01 north; the correction of -0.010 makes 1100.0, and 0.005 is added
    // to the easting of 1000.
    EXPECT_NEAR(n, 1100.0, 1e-6);
    EXPECT_NEAR(e, 1000.005, 1e-6);
}

// A connection whose start question is declined is not computed: nothing
// is stored or written and its previous results stay.
TEST_F(CoordConnectionCompute, DeclinedStartStoresAndWritesNothing) {
    // Both adjustment settings are run because declining must have the same effect under either.
    // Each pass needs its own store, as Connection adds the stations and lines again.
    for (int16_t special : {0, 1}) {
        SCOPED_TRACE(special);
        NewStore();
        m_workspace.SetSpecialAdjustment(special);
        CoordConnection* connection = Connection();
        MakeFresh("A");
        connection->SetMisclosure(0.5, 0.25);
        connection->SetTotalDistance(9.0);
        connection->SetRatio(321);
        m_device->m_bytes.clear();
        m_messages.m_calls.clear();
        m_messages.m_answers = {kNo};
        EXPECT_EQ(connection->Compute(), 0);
        // The whole list is compared, so a second question after the No would fail the test.
        EXPECT_EQ(m_messages.Texts(),
                  std::vector<std::string>{"Coordinates for Start Station are 0.0 In Connectivity "
                                           "C1 !!\nDo you want to continue ?"});
        EXPECT_TRUE(m_device->m_bytes.empty());
        EXPECT_EQ(m_store->FindStation("B")->GetStatus(), kStationFresh);
        EXPECT_EQ(connection->GetMiscloseNorth(), 0.5);
        EXPECT_EQ(connection->GetMiscloseEast(), 0.25);
        EXPECT_EQ(connection->GetTotalDistance(), 9.0);
        EXPECT_EQ(connection->GetRatio(), 321);
    }
}

// A connection without a route ends with 0 before the start question is reached, so the user is
// not asked about a station that does not exist.
TEST_F(CoordConnectionCompute, EmptyRouteAnswersZero) {
    CoordConnection connection("C2");
    EXPECT_EQ(connection.Compute(), 0);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// ---- Direct-line search over a definition's route

class DirectLineSearch : public DefinitionCompute {
protected:
    // Observed lines 1-2, 2-3, 3-1 and a chain 3-M-4 with no line 3-4.
    void Lines() {
        // The first three lines close a triangle: 100 east, 100 south, then 141.421 (100 times the
        // root of 2) back at 315. From 3 to 4 there is just the way through M.
        Line("1", "2", 90.0, 100.0);
        Line("2", "3", 180.0, 100.0);
        Line("3", "1", 315.0, 141.421);
        Line("3", "M", 90.0, 50.0);
        Line("M", "4", 90.0, 50.0);
        // Station 7 exists but has no line, so a pair with it fails for want of a connection and
        // not for an unknown name.
        Fresh("7");
    }
    size_t DirectLines() const { return m_store->GetDirectLines().size(); }
};

TEST_F(DirectLineSearch, RoutesWithoutPairsToSearch) {
    Lines();
    struct Case {
        const char* route;
        int16_t result;
    };
    // One station gives no pair and counts as success, whereas a route without any station, empty
    // or made of commas alone, answers 0.
    for (const Case& c : {Case{"1", 1}, Case{"", 0}, Case{",,", 0}}) {
        SCOPED_TRACE(c.route);
        Loop loop("L");
        loop.SetRoute(c.route);
        EXPECT_EQ(loop.SearchDirectLines(), c.result);
    }
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(DirectLines(), 0u);
}

TEST_F(DirectLineSearch, JoinedPairsNeedNothingAndAMissingPairGetsADirectLine) {
    Lines();
    // Each pair of this route has an observed line, including the closing pair 3-1, so no direct
    // line is created.
    Traverse* traverse = Keep(std::make_unique<Traverse>("T1"), "1,2,3,1");
    EXPECT_EQ(traverse->SearchDirectLines(), 1);
    EXPECT_EQ(DirectLines(), 0u);

    traverse->SetRoute("1,2,3,4");
    EXPECT_EQ(traverse->SearchDirectLines(), 1);
    ASSERT_EQ(DirectLines(), 1u);
    const DirectLine* made = m_store->FindDirectLineByEnds("3", "4");
    ASSERT_NE(made, nullptr);
    // The direct line keeps the chain it was found through, with the station M in between, and not
    // merely its two ends.
    EXPECT_EQ(made->GetRouteText(), "3,M,4");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// A pair that nothing joins is reported; No stops the search there, Yes
// goes on with the next pair.
TEST_F(DirectLineSearch, FailedPairAsksWhetherToGoOn) {
    Lines();
    Fresh("9");
    // The pairs are 1-9, 9-3 and 3-4. Station 9 has no line, so the first two fail, while 3-4 can
    // be bridged through M.
    Traverse* traverse = Keep(std::make_unique<Traverse>("T1"), "1,9,3,4");
    const std::string question =
        "Auto Search For Direct Line         1  -         9  Failed!\nContinue ?";

    m_messages.m_answers = {kNo};
    EXPECT_EQ(traverse->SearchDirectLines(), 0);
    EXPECT_EQ(m_messages.Texts().at(0), question);
    EXPECT_EQ(DirectLines(), 0u);  // 3-4 was not reached

    m_messages.m_calls.clear();
    m_messages.m_answers = {kYes, kYes};
    // Going on after a failed pair still ends in 1; the answer 0 here means that the user stopped
    // the search. Two failures use the two Yes answers, then 3-4 gets its direct line.
    EXPECT_EQ(traverse->SearchDirectLines(), 1);
    EXPECT_EQ(m_messages.Texts().size(), 2u);  // 1-9 and 9-3
    EXPECT_EQ(DirectLines(), 1u);
}

// Names are searched whole: two names that agree in their first eleven
// characters are two stations.
TEST_F(DirectLineSearch, LongStationNamesAreSearchedWhole) {
    // Both names have 20 characters and differ in the last one alone. If they were cut short, the
    // two ends would become the same station and the direct line could not be found by its ends.
    const std::string first = "BOUNDARYSTONENORTH01";
    const std::string second = "BOUNDARYSTONENORTH02";
    Line(first, "M", 45.0, 10.0);
    Line("M", second, 135.0, 10.0);
    Traverse* traverse = Keep(std::make_unique<Traverse>("T1"), first + "," + second);
    EXPECT_EQ(traverse->SearchDirectLines(), 1);
    const DirectLine* made = m_store->FindDirectLineByEnds(first, second);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetFromName(), first);
    EXPECT_EQ(made->GetToName(), second);
    EXPECT_EQ(made->GetRouteText(), first + ",M," + second);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// Lots and blocks leave out the marked far ends of dividing lines; the
// plain loop searches them like any station.
TEST_F(DirectLineSearch, MarkedStationsAreLeftOutByLotsAndBlocks) {
    Lines();
    // Without the marked -7 the route reads 1,2,3,1 and each pair has a line. If the mark were
    // ignored, the pairs next to it would fail, as station 7 has no line.
    const std::string route = "1,2,-7,3,1";
    Lot* lot = Keep(std::make_unique<Lot>("12", 12), route);
    Block* block = Keep(std::make_unique<Block>("B1"), route);

    EXPECT_EQ(lot->SearchDirectLines(), 1);
    EXPECT_EQ(block->SearchDirectLines(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());
    // Both searches have run by now, yet there is a single entry: the block announces its search
    // in the log and the lot does not.
    EXPECT_EQ(m_log.Texts(), std::vector<std::string>{"Searching Direct Line For Block B1 ....."});

    Loop loop("L");
    loop.SetRoute(route);
    m_messages.m_answers = {kNo};
    EXPECT_EQ(loop.SearchDirectLines(), 0);
    EXPECT_FALSE(m_messages.m_calls.empty());
}

TEST_F(DirectLineSearch, RouteOfMarkedStationsOnlyAnswersZero) {
    Lines();
    // With the marked stations left out nothing remains, and the result is 0 as for an empty
    // route, not the 1 of a route with a single station.
    Lot* lot = Keep(std::make_unique<Lot>("12", 12), "-7");
    Block* block = Keep(std::make_unique<Block>("B1"), "-7,-2");
    EXPECT_EQ(lot->SearchDirectLines(), 0);
    EXPECT_EQ(block->SearchDirectLines(), 0);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

}  // namespace
