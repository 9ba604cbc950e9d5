// Base comparison: the comparison lines, the "Adjust PO ?" question, and the
// coordinates carried after an adjustment.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compute/Base.h"
#include "compute/DirectLine.h"
#include "compute/RouteComputation.h"
#include "model/POLine.h"
#include "output/OutputDevice.h"
#include "platform/Format.h"
#include "route_job_builder.h"
#include "support/TextCaptureDevice.h"

namespace {

const std::string kRule(59, '_');
constexpr double kTenSeconds = 10.0 / 3600.0 * 3.141592653589793 / 180.0;

class BaseComparison : public RouteJob {
protected:
    BaseComparison() {
        auto device = std::make_unique<TextCaptureDevice>();
        m_device = device.get();
        SetOutputDevice(std::move(device));
        m_workspace.GetJobInfo()->SetDistanceDecimals(3);
    }

    void Routes(const std::string& po, const std::string& now) {
        auto poLine = std::make_unique<DirectLine>("BASE");
        poLine->SetRoute(po);
        auto newLine = std::make_unique<DirectLine>("BASE");
        newLine->SetRoute(now);
        m_base.SetPoBase(std::move(poLine));
        m_base.SetNewBase(std::move(newLine));
    }

    // A PO base of 100.000 due east through P, a new one through N.
    void EastBases(double newFirst, double newSecond) {
        Fixed("A", 1000.0, 5000.0);
        PO("A", "P", 90.0, 60.0);
        PO("P", "B", 90.0, 40.0);
        Line("A", "N", 90.0, newFirst);
        Line("N", "B", 90.0, newSecond);
        Routes("A,P,B", "A,N,B");
    }

    static bool Unset(const Station* station) { return station->GetStatus() == kStationFresh; }

    // An empty job for the next case of a table.
    void NewJob() {
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
    }

    // No line adjusted (PO lines keep their initial adjusted values) and
    // none of the stations placed.
    void ExpectNothingAdjusted(const std::string& what, std::vector<std::string> stations) {
        for (const auto& entry : m_store->GetLines()) {
            EXPECT_FALSE(entry.second->IsAdjusted()) << what << " " << entry.first;
            if (entry.second->GetKind() == kLinePO) {
                EXPECT_EQ(entry.second->GetAdjustedDistance().GetMetres(), 0.0)
                    << what << " " << entry.first;
            }
        }
        for (const std::string& name : stations)
            EXPECT_TRUE(Unset(m_store->FindStation(name))) << what << " " << name;
    }

    const std::string& Bytes() const { return m_device->m_bytes; }

    TextCaptureDevice* m_device = nullptr;
    Base m_base{"1"};
};

TEST_F(BaseComparison, IdenticalClosingLinesGiveNoDifference) {
    EastBases(50.0, 50.0);
    m_workspace.SetComputationMode(0);
    m_messages.m_answers = {kNo};

    EXPECT_EQ(m_base.Compute(), 1);
    EXPECT_EQ(Bytes(),
              "BASE COMPARISON\r\n\r\n"
              "PO  route : A,P,B\r\n"
              "New route : A,N,B\r\n\r\n"
              "PO   base          B -        A  :  270.0000     100.000\r\n"
              "New  base          B -        A  :  270.0000     100.000\r\n" +
                  kRule + "\r\n" +
                  "Diff.                                 0.0000       0.000 \r\n"
                  " \r\n");
    const std::vector<std::string> log = m_log.Texts();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Diff.                                 0.0000       0.000");
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "Adjust PO ?");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Ask");
    EXPECT_EQ(m_base.GetBearingDifference(), 0.0);
    EXPECT_EQ(m_base.GetDistanceDifference(), 0.0);
    // The configuration mode is the caller's again.
    EXPECT_EQ(m_workspace.GetComputationMode(), 0);
}

TEST_F(BaseComparison, DeclinedAdjustmentLeavesLinesAndCoordinates) {
    EastBases(50.0, 50.025);
    m_messages.m_answers = {kNo};
    EXPECT_EQ(m_base.Compute(), 1);
    EXPECT_NE(Bytes().find("Diff.                                 0.0000      -0.025 \r\n"),
              std::string::npos)
        << Bytes();
    ExpectNothingAdjusted("declined", {"P", "N", "B"});
    EXPECT_EQ(m_workspace.GetComputationMode(), 2);
}

TEST_F(BaseComparison, BearingDifferenceIsSignedAndReducedAcrossNorth) {
    const struct {
        const char* name;
        double poBearing, newBearing;  // of the lines from A; the bases run back
        const char* diff;
        double radians;
    } cases[] = {
        {"PO ten seconds smaller", 89.5950, 90.0, " -0.0010", -kTenSeconds},
        {"PO one minute smaller", 89.5900, 90.0, " -0.0100", -6 * kTenSeconds},
        {"PO one minute larger", 90.0100, 90.0, "  0.0100", 6 * kTenSeconds},
        {"PO west of north, new on it", 179.5950, 180.0, " -0.0010", -kTenSeconds},
        {"PO east of north, new west of it", 180.0010, 179.5950, "  0.0020", 2 * kTenSeconds},
    };
    for (const auto& c : cases) {
        NewJob();
        m_device->m_bytes.clear();
        m_messages.m_answers = {kNo};
        Fixed("A", 1000.0, 5000.0);
        PO("A", "B", c.poBearing, 1000.0);
        Line("A", "N", c.newBearing, 500.0);
        Line("N", "B", c.newBearing, 500.0);
        Routes("A,B", "A,N,B");

        EXPECT_EQ(m_base.Compute(), 1) << c.name;
        EXPECT_NE(Bytes().find("Diff.                               " + std::string(c.diff) +
                               "       0.000 \r\n"),
                  std::string::npos)
            << c.name << "\n"
            << Bytes();
        EXPECT_NEAR(m_base.GetBearingDifference(), c.radians, 1e-9) << c.name;
    }
}

TEST_F(BaseComparison, AcceptedAdjustmentTurnsThePOLinesAcrossNorth) {
    // The PO bearing lies west of north, the new one on it: the PO line is
    // turned by ten seconds, not by nearly a full turn.
    Fixed("A", 1000.0, 5000.0);
    POLine* po = PO("A", "B", 179.5950, 1000.0);
    Line("A", "N", 180.0, 500.0);
    Line("N", "B", 180.0, 500.0);
    Routes("A,B", "A,N,B");
    m_messages.m_answers = {kYes};
    EXPECT_EQ(m_base.Compute(), 1);
    EXPECT_TRUE(po->IsAdjusted());
    EXPECT_EQ(Format("%.4f", po->GetAdjustedBearing().GetValue()), "180.0000");
    EXPECT_EQ(Format("%.3f", po->GetAdjustedDistance().GetMetres()), "1000.000");
}

TEST_F(BaseComparison, AcceptedAdjustmentPlacesPOStationsOnTheAdjustedLines) {
    // The new base is the PO base turned by one minute and about 0.5 m
    // longer. The PO line between P and B is stored against the route's
    // direction.
    Fixed("A", 1000.0, 5000.0);
    POLine* first = PO("A", "P", 30.0, 300.0);
    POLine* second = PO("B", "P", 210.0, 200.0);
    Line("A", "N", 30.0100, 250.25);
    Line("N", "B", 30.0100, 250.25);
    Routes("A,P,B", "A,N,B");
    m_messages.m_answers = {kYes};

    EXPECT_EQ(m_base.Compute(), 1);
    EXPECT_NE(Bytes().find("Diff.                                -0.0100      -0.499 \r\n"),
              std::string::npos)
        << Bytes();
    EXPECT_NEAR(m_base.GetBearingDifference(), -6 * kTenSeconds, 1e-9);
    const double scale = 500.499 / 500.0;
    EXPECT_EQ(Format("%.4f", first->GetAdjustedBearing().GetValue()), "30.0100");
    EXPECT_EQ(Format("%.3f", first->GetAdjustedDistance().GetMetres()),
              Format("%.3f", 300.0 * scale));
    EXPECT_EQ(Format("%.4f", second->GetAdjustedBearing().GetValue()), "210.0100");
    EXPECT_EQ(Format("%.3f", second->GetAdjustedDistance().GetMetres()),
              Format("%.3f", 200.0 * scale));

    // P lies where the adjusted line from A puts it, not where the plan
    // values would.
    const RouteComputation legs(kRouteBaseComparison);
    double lat = 0, dep = 0;
    legs.LegLatDep(30.0100, first->GetAdjustedDistance().GetMetres(), lat, dep);
    const Station* p = m_store->FindStation("P");
    ASSERT_EQ(p->GetStatus(), kStationComputed);
    double e = 0, n = 0;
    p->GetCoordinates(e, n);
    EXPECT_NEAR(e, 1000.0 + dep, 1e-9);
    EXPECT_NEAR(n, 5000.0 + lat, 1e-9);

    // The far end reached along the PO route (the stored line reversed)
    // agrees with the new route's, which was stored last.
    legs.LegLatDep(30.0100, second->GetAdjustedDistance().GetMetres(), lat, dep);
    double be = 0, bn = 0;
    m_store->FindStation("B")->GetCoordinates(be, bn);
    EXPECT_NEAR(e + dep, be, 0.002);
    EXPECT_NEAR(n + lat, bn, 0.002);
    EXPECT_EQ(m_store->FindStation("N")->GetStatus(), kStationComputed);
}

TEST_F(BaseComparison, ZeroBaseIsNotAdjusted) {
    const struct {
        const char* name;
        const char* poRoute;
        const char* newRoute;
    } cases[] = {{"PO base of no length", "A,P,A", "A,N,B"},
                 {"new base of no length", "A,P,B", "A,N,A"}};
    for (const auto& c : cases) {
        NewJob();
        Fixed("A", 1000.0, 5000.0);
        PO("A", "P", 90.0, 60.0);
        PO("P", "A", 270.0, 60.0);
        PO("P", "B", 90.0, 40.0);
        Line("A", "N", 90.0, 50.0);
        Line("N", "A", 270.0, 50.0);
        Line("N", "B", 90.0, 50.0);
        Routes(c.poRoute, c.newRoute);
        m_messages.m_calls.clear();
        m_messages.m_answers = {kYes};

        EXPECT_EQ(m_base.Compute(), 0) << c.name;
        ASSERT_EQ(m_messages.m_calls.size(), 2u) << c.name;
        EXPECT_EQ(m_messages.m_calls[1].text, "Base Distance Is Zero ! PO Not Adjusted !");
        EXPECT_EQ(m_messages.m_calls[1].caption, "Warning");
        ExpectNothingAdjusted(c.name, {"P", "N", "B"});
    }
}

// A route that went on past a missing line closes across the gap: its
// bearing and distance are no base, so the PO lines and the stations stay.
TEST_F(BaseComparison, RouteWithAGapAdjustsNothing) {
    const struct {
        const char* name;
        const char* poRoute;
        const char* newRoute;
        const char* question;
    } cases[] = {
        {"gap in the PO route", "A,P,X,B", "A,N,B", "Line from P to X Not Found !\nContinue ?"},
        {"gap in the new route", "A,P,B", "A,N,X,B", "Line from N to X Not Found !\nContinue ?"},
    };
    for (const auto& c : cases) {
        NewJob();
        Fixed("A", 1000.0, 5000.0);
        PO("A", "P", 90.0, 60.0);
        PO("P", "B", 90.0, 40.0);
        PO("X", "B", 90.0, 20.0);
        Line("A", "N", 90.0, 50.0);
        Line("N", "B", 90.0, 50.0);
        Routes(c.poRoute, c.newRoute);
        m_messages.m_calls.clear();
        m_messages.m_answers = {kYes, kYes};  // go on past the gap; adjust

        EXPECT_EQ(m_base.Compute(), 0) << c.name;
        ASSERT_EQ(m_messages.Texts(), (std::vector<std::string>{c.question, "Adjust PO ?"}))
            << c.name;
        ExpectNothingAdjusted(c.name, {"P", "N", "B", "X"});
    }
}

TEST_F(BaseComparison, RouteThatCannotBeSet) {
    Fixed("A", 1000.0, 5000.0);
    PO("A", "P", 90.0, 60.0);
    Line("A", "N", 90.0, 50.0);
    Line("N", "B", 90.0, 50.0);
    Routes("A,P,B", "A,N,B");  // no line from P to B
    m_base.SetDifferences(1.0, 1.0);
    m_workspace.SetComputationMode(0);
    m_messages.m_answers = {kNo};  // do not go on past the missing line

    EXPECT_EQ(m_base.Compute(), 0);
    EXPECT_EQ(Bytes(), "BASE COMPARISON\r\n\r\n");
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"Line from P to B Not Found !\nContinue ?"});
    EXPECT_EQ(m_base.GetBearingDifference(), 0.0);
    EXPECT_EQ(m_base.GetDistanceDifference(), 0.0);
    EXPECT_EQ(m_workspace.GetComputationMode(), 0);

    Base empty("2");
    EXPECT_EQ(empty.Compute(), 0);
}

}  // namespace
