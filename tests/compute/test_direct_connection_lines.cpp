// Direct lines and connection lines computed through their definitions:
// their end stations, the job lines they store or leave alone, the
// coordinates they carry, and what a failure leaves untouched.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compute/ConnectionLine.h"
#include "compute/DirectLine.h"
#include "compute/RouteComputation.h"
#include "route_job_builder.h"
#include "support/TextCaptureDevice.h"

namespace {

// Exercises direct-line and connection-line definitions on a small job built in memory. A test
// files stations and lines in the store, gives a definition its route, runs a computation, then
// checks the store, the recorded messages and the bytes the output device captured. The route has
// to be set before computing, and answers to expected questions have to be queued beforehand.
// Store, workspace, messages and device are shared within a test, so loops over cases clear
// whatever an earlier pass could leave behind.
class LineDefinitions : public RouteJob {
protected:
    LineDefinitions() {
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. It
        // can be used only as long as the installed device lives.
        auto device = std::make_unique<TextCaptureDevice>();
        m_device = device.get();
        m_device->m_markHeadings = true;
        // Connection lines reported by their closing totals.
        m_device->m_kind = 2;
        SetOutputDevice(std::move(device));
        m_workspace.SetRegionMode(kRegion23);
        m_workspace.SetSurveyMode(kSurveyMode1);
        // Three decimals fix the expected closing distance: the square root of 20000 is 141.42136,
        // which the tests compare as exactly 141.421.
        m_workspace.GetJobInfo()->SetDistanceDecimals(3);
    }

    // A-B east 100 m, B-C north 100 m: the closing line C-A runs 225 for
    // 141.421.
    void Route() {
        // Bearings run in degrees clockwise from north. With A at 1000, 1000, the first line puts
        // B at easting 1100, northing 1000, and the second puts C at 1100, 1100. Going back from C
        // to A is -100, -100, hence 225.
        Line("A", "B", 90.0, 100.0);
        Line("B", "C", 0.0, 100.0);
    }

    static double Bearing(const ReducedLine& line) { return line.GetBearing().GetValue(); }
    static double Distance(const ReducedLine& line) { return line.GetDistance().GetMetres(); }
    void Coordinates(const std::string& name, double& easting, double& northing) {
        // The station must already be in the store, since the result of the lookup is used without
        // a check.
        m_store->FindStation(name)->GetCoordinates(easting, northing);
    }
    uint8_t Status(const std::string& name) { return m_store->FindStation(name)->GetStatus(); }

    TextCaptureDevice* m_device = nullptr;
};

// ---- End stations

TEST_F(LineDefinitions, SetRouteTakesTheEndsOrReportsAnInvalidRoute) {
    struct Case {
        const char* route;
        const char* from;
        const char* to;
        const char* error;
    };
    // A range such as 3-5 gives its outer numbers as ends, and a single station is both start and
    // end. Text made only of separators counts as invalid, just like empty text.
    const Case cases[] = {
        {"A,B,C", "A", "C", ""},
        {"3-5", "3", "5", ""},
        {"A", "A", "A", ""},
        {"", "", "", "Invalid Route defination"},
        {",,", "", "", "Invalid Route defination"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        // The error text stays with the output device, not with the definition, so it is cleared
        // before each of the two definitions. Otherwise a message from an earlier one could be
        // taken for this one's.
        theOutputDevice().SetErrorText("");
        DirectLine direct("1");
        // A leftover start name shows that an invalid route empties the ends instead of keeping
        // the previous ones. The connection line below does the same with its end station.
        direct.SetFromStation("old");
        // The answer is 1 even for an invalid route, so a caller can learn of the problem only
        // from the error text or the empty end names.
        EXPECT_EQ(direct.SetRoute(c.route), 1);
        EXPECT_EQ(direct.GetRouteText(), c.route);
        EXPECT_EQ(direct.GetFromName(), c.from);
        EXPECT_EQ(direct.GetToName(), c.to);
        EXPECT_EQ(ErrorText(), c.error);

        theOutputDevice().SetErrorText("");
        ConnectionLine connection("K1");
        connection.SetToStation("old");
        EXPECT_EQ(connection.SetRoute(c.route), 1);
        EXPECT_EQ(connection.GetFromName(), c.from);
        EXPECT_EQ(connection.GetToName(), c.to);
        EXPECT_EQ(ErrorText(), c.error);
    }
}

// ---- Direct lines

TEST_F(LineDefinitions, DirectLineStoresItsClosingLineWithTheReferenceName) {
    Fixed("A", 1000.0, 1000.0);
    Route();
    DirectLine direct("1");
    direct.SetRoute("A,B,C");
    direct.SetReferenceName("REF1");
    ASSERT_EQ(direct.Compute(), 1);
    // The closing line is filed from the last station of the route to the first, so it is looked
    // up as C-A, not A-C.
    ReducedLine* line = m_store->FindLine("C", "A");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetKind(), kLineDirectComputed);
    EXPECT_DOUBLE_EQ(Bearing(*line), 225.0);
    EXPECT_DOUBLE_EQ(Distance(*line), 141.421);
    std::string book;
    line->GetFieldBookName(book);
    EXPECT_EQ(book, "REF1");
    EXPECT_FALSE(m_device->m_bytes.empty());
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// A measured line between the ends is never replaced; the computation
// still answers 1 and writes its report.
TEST_F(LineDefinitions, DirectLineOverAMeasuredLineKeepsIt) {
    Fixed("A", 1000.0, 1000.0);
    Route();
    // This line is filed A-C, against the direction of the closing line, and its length differs
    // from the computed 141.421 by a millimetre. An overwrite would therefore show in the
    // distance, and a second line filed C-A would show in the last lookup.
    ReducedLine* measured = Line("A", "C", 45.0, 141.42);
    DirectLine direct("1");
    direct.SetRoute("A,B,C");
    EXPECT_EQ(direct.Compute(), 1);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text,
              "C-A is Observed Line, computed value will be ignored !!");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Error");
    EXPECT_EQ(measured->GetKind(), kLineObserved);
    EXPECT_DOUBLE_EQ(Bearing(*measured), 45.0);
    EXPECT_DOUBLE_EQ(Distance(*measured), 141.42);
    EXPECT_EQ(m_store->FindLine("C", "A"), nullptr);
    EXPECT_FALSE(m_device->m_bytes.empty());
}

TEST_F(LineDefinitions, BearingDistanceLeavesComputationModeTwo) {
    for (uint8_t before : {0, 1, 2}) {
        SCOPED_TRACE(static_cast<int>(before));
        // Without this, the C-A line stored by the previous pass would still be there when the
        // next mode is tried.
        m_store->DeleteAllLines();
        Route();
        m_workspace.SetComputationMode(before);
        DirectLine direct("1");
        direct.SetRoute("A,B,C");
        double bearing = 0, distance = 0;
        ASSERT_EQ(direct.ComputeBearingDistance(bearing, distance), 1);
        EXPECT_EQ(m_workspace.GetComputationMode(), 2);
        EXPECT_DOUBLE_EQ(bearing, 225.0);
        EXPECT_DOUBLE_EQ(distance, 141.421);
        ReducedLine* line = m_store->FindLine("C", "A");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetKind(), kLineDirectComputed);
    }
    // Unlike Compute, this call stores the closing line but writes no report.
    EXPECT_TRUE(m_device->m_bytes.empty());
}

TEST_F(LineDefinitions, DirectLineOverAMissingLineStoresNothing) {
    Route();
    Fresh("X");
    m_workspace.SetComputationMode(1);
    DirectLine direct("1");
    direct.SetRoute("A,X,C");
    // One answer for each of the two computations below, as each meets the missing line A-X and
    // asks about it.
    m_messages.m_answers = {kNo, kNo};
    EXPECT_EQ(direct.Compute(), 0);
    // Values that no computation would give, so a failed call can be seen to leave the caller's
    // variables alone.
    double bearing = -1, distance = -1;
    EXPECT_EQ(direct.ComputeBearingDistance(bearing, distance), 0);
    EXPECT_EQ(bearing, -1);
    // The mode changes to 2 only when the computation succeeds; after a failure it is still the 1
    // set above.
    EXPECT_EQ(m_workspace.GetComputationMode(), 1);
    EXPECT_EQ(m_store->FindLine("C", "A"), nullptr);
    EXPECT_TRUE(m_device->m_bytes.empty());
    EXPECT_EQ(m_messages.Texts().at(0), "Line from A to X Not Found !\nContinue ?");
}

// Going on past a missing line gives no bearing and distance of the route:
// the closing line would run across the gap.
TEST_F(LineDefinitions, BearingDistanceAcrossAMissingLineAnswersZero) {
    for (const int answer : {kNo, kYes}) {
        SCOPED_TRACE(answer);
        m_store->DeleteAllLines();
        Route();
        // With X-C present, A-X is the only gap. Answering Yes lets the walk carry on to C, and
        // the result must still be refused.
        Line("X", "C", 0.0, 50.0);
        m_messages.m_calls.clear();
        m_messages.m_answers = {answer};
        DirectLine direct("1");
        direct.SetRoute("A,X,C");
        double bearing = -1, distance = -1;
        EXPECT_EQ(direct.ComputeBearingDistance(bearing, distance), 0);
        EXPECT_EQ(bearing, -1);
        EXPECT_EQ(distance, -1);
        EXPECT_EQ(m_store->FindLine("C", "A"), nullptr);
        EXPECT_EQ(m_store->FindLine("A", "C"), nullptr);
        EXPECT_EQ(m_messages.Texts(),
                  std::vector<std::string>{"Line from A to X Not Found !\nContinue ?"});
    }
}

// Only a line a direct-line computation stored goes; the definition stays.
TEST_F(LineDefinitions, CheckObservedLineDeletesOnlyAComputedLine) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        uint8_t kind;
        bool deleted;
    };
    const Case cases[] = {
        {"computed, stored from the end", "C", "A", kLineDirectComputed, true},
        {"computed, stored from the start", "A", "C", kLineDirectComputed, true},
        {"observed", "A", "C", kLineObserved, false},
        {"PO", "C", "A", kLinePO, false},
        {"connection", "C", "A", kLineConnection, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store->DeleteAllLines();
        Line(c.from, c.to, 45.0, 10.0, c.kind);
        DirectLine direct("1");
        direct.SetRoute("A,B,C");
        // The answer is 1 whether or not a line was deleted, so only the store shows what
        // happened.
        EXPECT_EQ(direct.CheckObservedLine(), 1);
        EXPECT_EQ(m_store->FindLine(c.from, c.to) == nullptr, c.deleted);
        EXPECT_EQ(direct.GetRouteText(), "A,B,C");
        EXPECT_EQ(direct.GetFromName(), "A");
    }
}

// ---- Connection lines

// A line that joins the ends gives the unknown end; the route is not
// walked (Q is joined to nothing) and no line is stored.
TEST_F(LineDefinitions, ConnectionLineOverAJoiningLineComputesTheUnknownEnd) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        double bearing;
        uint8_t kind;
    };
    // A line filed from C carries the reverse bearing, 45 + 180 = 225, so every case places C at
    // the same point. The offsets are 141.421 / 1.41421 = 99.9997 each way, which is why the
    // tolerance is 0.001.
    const Case cases[] = {
        {"measured", "A", "C", 45.0, kLineObserved},
        {"PO, against the route", "C", "A", 225.0, kLinePO},
        {"direct", "A", "C", 45.0, kLineDirectComputed},
        {"adopted", "C", "A", 225.0, kLineAdopted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store->DeleteAllLines();
        Fixed("A", 1000.0, 1000.0);
        Station* far = Fresh("C");
        // The loop clears lines but not stations, and the previous pass left C computed. Its
        // status is set back so that C counts as the unknown end again.
        far->SetStatus(kStationFresh);
        Fresh("Q");
        Line(c.from, c.to, c.bearing, 141.421, c.kind);
        const size_t lines = m_store->GetLines().size();
        ConnectionLine connection("K1");
        connection.SetRoute("A,Q,C");
        ASSERT_EQ(connection.Compute(), 1);
        double e = 0, n = 0;
        Coordinates("C", e, n);
        EXPECT_NEAR(e, 1100.0, 0.001);
        EXPECT_NEAR(n, 1100.0, 0.001);
        EXPECT_EQ(Status("C"), kStationComputed);
        EXPECT_EQ(m_store->GetLines().size(), lines);
        EXPECT_TRUE(m_messages.m_calls.empty());
    }
}

TEST_F(LineDefinitions, ConnectionLineAlongItsRouteStoresTheClosingLine) {
    struct Case {
        const char* name;
        bool startKnown;
    };
    for (const Case& c : {Case{"from the known start", true}, Case{"back from the known end", false}}) {
        SCOPED_TRACE(c.name);
        m_store->DeleteAllLines();
        // Stations have to go as well, or the coordinates computed in the first pass would leave
        // both ends known in the second.
        m_store->DeleteAllStations();
        if (c.startKnown)
            Fixed("A", 1000.0, 1000.0);
        else
            Fixed("C", 1100.0, 1100.0);
        // From a known C the same lines are run backwards: 100 south gives B at 1100, 1000, then
        // 100 west gives A at 1000, 1000.
        Route();
        ConnectionLine connection("K1");
        connection.SetRoute("A,B,C");
        ASSERT_EQ(connection.Compute(), 1);
        double e = 0, n = 0;
        Coordinates("B", e, n);
        EXPECT_NEAR(e, 1100.0, 1e-9);
        EXPECT_NEAR(n, 1000.0, 1e-9);
        EXPECT_EQ(Status("B"), kStationComputed);
        Coordinates(c.startKnown ? "C" : "A", e, n);
        EXPECT_NEAR(e, c.startKnown ? 1100.0 : 1000.0, 1e-9);
        EXPECT_NEAR(n, c.startKnown ? 1100.0 : 1000.0, 1e-9);
        // The end that was unknown is computed now, so nothing later takes
        // it for unknown and places it again.
        EXPECT_EQ(Status(c.startKnown ? "C" : "A"), kStationComputed);
        EXPECT_EQ(RouteComputation(kRouteConnectionLine)
                      .ComputeRadiationLine(*m_store->FindLine("A", "B")),
                  kRadiationBothKnown);
        // The closing line is filed from C to A whichever end was known; the direction in which
        // coordinates were carried does not matter.
        ReducedLine* line = m_store->FindLine("C", "A");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetKind(), kLineConnection);
        EXPECT_DOUBLE_EQ(Bearing(*line), 225.0);
        EXPECT_DOUBLE_EQ(Distance(*line), 141.421);
        EXPECT_TRUE(m_messages.m_calls.empty());
    }
}

// Neither end known: nothing would place the route, so nothing is carried
// from the origin, no line is stored, and the computation answers 0.
TEST_F(LineDefinitions, ConnectionLineWithoutKnownEndsComputesNothing) {
    Route();
    ConnectionLine connection("K1");
    connection.SetRoute("A,B,C");
    EXPECT_EQ(connection.Compute(), 0);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "Coordinates for A - C are 0.0 0.0!!");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    for (const char* name : {"A", "B", "C"}) EXPECT_EQ(Status(name), kStationFresh) << name;
    EXPECT_EQ(m_store->FindLine("C", "A"), nullptr);
    EXPECT_EQ(m_store->FindLine("A", "C"), nullptr);
    EXPECT_TRUE(m_device->m_bytes.empty());
}

// Compute can work back from a known end, but the silent form cannot: with only C known it warns
// and places nothing.
TEST_F(LineDefinitions, SilentConnectionLineNeedsItsStartStation) {
    Fixed("C", 1100.0, 1100.0);
    Route();
    ConnectionLine connection("K1");
    connection.SetRoute("A,B,C");
    EXPECT_EQ(connection.ComputeSilently(), 0);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "Coordinates for A - C are 0.0 0.0!!");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_EQ(Status("A"), kStationFresh);
    EXPECT_EQ(Status("B"), kStationFresh);

    m_messages.m_calls.clear();
    // A computed status is enough for the start; it need not be a fixed station.
    WithCoordinates("A", 1000.0, 1000.0, kStationComputed);
    EXPECT_EQ(connection.ComputeSilently(), 1);
    double e = 0, n = 0;
    Coordinates("B", e, n);
    EXPECT_NEAR(e, 1100.0, 1e-9);
    EXPECT_NEAR(n, 1000.0, 1e-9);
    EXPECT_EQ(Status("B"), kStationComputed);
    // The known end keeps its coordinates and no closing line is stored.
    Coordinates("C", e, n);
    EXPECT_EQ(e, 1100.0);
    EXPECT_EQ(m_store->FindLine("C", "A"), nullptr);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_TRUE(m_device->m_bytes.empty());
}

TEST_F(LineDefinitions, ConnectionLineRefusals) {
    Fixed("A", 1000.0, 1000.0);
    Route();
    Fresh("X");
    // A definition without a route answers 0 from both computations and shows no message.
    ConnectionLine empty("K0");
    EXPECT_EQ(empty.Compute(), 0);
    EXPECT_EQ(empty.ComputeSilently(), 0);
    EXPECT_TRUE(m_messages.m_calls.empty());

    // A missing line stops a connection line without a question.
    ConnectionLine broken("K1");
    broken.SetRoute("A,B,X,C");
    // Both computations must refuse the broken route in the same way, so they are run through a
    // member pointer over one set of checks.
    for (int16_t (ConnectionLine::*compute)() :
         {&ConnectionLine::Compute, &ConnectionLine::ComputeSilently}) {
        m_messages.m_calls.clear();
        EXPECT_EQ((broken.*compute)(), 0);
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].text, "Line from B to X Not Found !");
        EXPECT_EQ(m_messages.m_calls[0].kind, RecordedMessage::Kind::Box);
    }
    // A is known and A-B exists, so B could have been placed before the gap at B-X. It stays
    // fresh, which shows that a broken route leaves no partial coordinates.
    EXPECT_EQ(Status("B"), kStationFresh);
    EXPECT_EQ(m_store->FindLine("C", "A"), nullptr);
}

}  // namespace
