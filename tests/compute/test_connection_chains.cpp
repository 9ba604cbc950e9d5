// Connection-line chains (lines that continue each other reported as one
// block) and radiation lines.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compute/RouteComputation.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "route_job_builder.h"
#include "support/TextCaptureDevice.h"

namespace {

// Checks how RouteComputation gathers connection lines into a chain and how ComputeRadiationLines
// carries coordinates on from known stations. A line that starts where the chain ends extends it
// and writes nothing; a line that does not makes the finished chain go to the output device and
// starts a new one. The fixture installs a capture device, so the tests read report bytes from
// m_device, window texts from m_log and computed stations from m_store, which has to hold the
// lines before a route asks for them.
class Chains : public RouteJob {
protected:
    Chains() {
        auto device = std::make_unique<TextCaptureDevice>();
        m_device = device.get();
        // Connection lines as their own report.
        m_device->m_kind = 1;
        SetOutputDevice(std::move(device));
    }

    // Not owned: the constructor takes this pointer before it moves the device into
    // SetOutputDevice, so the tests must not delete it.
    TextCaptureDevice* m_device = nullptr;
};

TEST_F(Chains, ALineThatDoesNotContinueWritesTheChain) {
    Fixed("A", 1000.0, 1000.0);
    Line("A", "B", 90.0, 10.0);
    Line("B", "C", 90.0, 10.0);
    Line("D", "E", 0.0, 5.0);

    // The report of the chain A,B,C alone, for comparison.
    std::string expected;
    {
        // Both routes write to the same device, so these bytes are copied and cleared before the
        // second route starts.
        RouteComputation alone(kRouteConnectionLine);
        ASSERT_EQ(alone.AddConnectionLineStr("A", "B"), 1);
        ASSERT_EQ(alone.AddConnectionLineStr("B", "C"), 1);
        alone.WriteConnectionLineReport();
        expected = m_device->m_bytes;
        m_device->m_bytes.clear();
    }
    ASSERT_FALSE(expected.empty());

    RouteComputation route(kRouteConnectionLine);
    ASSERT_EQ(route.AddConnectionLineStr("A", "B"), 1);
    ASSERT_EQ(route.AddConnectionLineStr("B", "C"), 1);
    EXPECT_TRUE(m_device->m_bytes.empty());
    EXPECT_EQ(route.GetStartStation(), "A");
    EXPECT_EQ(route.GetEndStation(), "C");
    EXPECT_EQ(route.GetHeader()->m_legCount, 2);

    // D is not C, the end of the chain, so this call writes A,B,C just as
    // WriteConnectionLineReport would and leaves D-E as the one leg of a new chain.
    ASSERT_EQ(route.AddConnectionLineStr("D", "E"), 1);
    EXPECT_EQ(m_device->m_bytes, expected);
    EXPECT_EQ(route.GetStartStation(), "D");
    EXPECT_EQ(route.GetEndStation(), "E");
    EXPECT_EQ(route.GetHeader()->m_legCount, 1);
    EXPECT_EQ(route.GetHeader()->m_firstLeg->m_fromStation, "D");

    // The caller writes the last chain.
    m_device->m_bytes.clear();
    route.WriteConnectionLineReport();
    EXPECT_NE(m_device->m_bytes.find('E'), std::string::npos);
}

TEST_F(Chains, StraightChainByPackedBearingAsUsed) {
    struct Case {
        double first;   // bearing of the first line
        double second;  // bearing of the stored second line
        bool storedBackwards;  // stored as C-B
        uint8_t straight;
    };
    // Bearings are packed as degrees.minutes and seconds: 90.00002 is 0.2 seconds past 90 and not
    // straight, 90.000005 is 0.05 seconds past it and still straight. A line stored backwards is
    // turned first, so 270.0 for C-B counts as 90.0 for B-C.
    const Case cases[] = {
        {90.0, 90.0, false, 1},      {90.0, 270.0, true, 1},     {90.0, 90.00002, false, 0},
        {90.0, 90.000005, false, 1}, {90.0, 270.00002, true, 0},
        // Running north, either side of it by a hundredth of a second.
        {0.0, 359.595999, false, 1}, {359.595999, 0.0, false, 1}, {0.0, 179.595999, true, 1},
        {0.0, 359.5959, false, 0},   {0.0, 179.595999, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        // Each case defines A, B and C again, so it needs an empty store, registered at once
        // because the assignment destroys the previous one.
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        Line("A", "B", c.first, 10.0);
        if (c.storedBackwards)
            Line("C", "B", c.second, 10.0);
        else
            Line("B", "C", c.second, 10.0);
        RouteComputation route(kRouteConnectionLine);
        ASSERT_EQ(route.AddConnectionLineStr("A", "B"), 1);
        ASSERT_EQ(route.AddConnectionLineStr("B", "C"), 1);
        EXPECT_DOUBLE_EQ(route.GetChainBearing(), c.first);
        EXPECT_EQ(route.GetStraightChain(), c.straight);
        EXPECT_EQ(route.GetHeader()->m_legCount, 2);
    }
}

TEST_F(Chains, WindowLinesInTheStandardStyleOnly) {
    Line("A", "B", 90.0, 10.0);
    RouteComputation route(kRouteConnectionLine);
    ASSERT_EQ(route.AddConnectionLineStr("A", "B"), 1);
    ASSERT_EQ(m_log.Texts().size(), 1u);
    EXPECT_EQ(m_log.Texts()[0], "Connection Line           A   -   B       ");

    m_workspace.SetSurveyMode(kSurveyMode2);
    // B-A is the stored line A-B run backwards and is still found; the unchanged log shows that
    // mode 2 writes no window text.
    ASSERT_EQ(route.AddConnectionLineStr("B", "A"), 1);
    EXPECT_EQ(m_log.Texts().size(), 1u);
}

TEST_F(Chains, AMissingLineLeavesTheChainAsItWas) {
    Line("A", "B", 90.0, 10.0);
    Fresh("C");
    RouteComputation route(kRouteConnectionLine);
    ASSERT_EQ(route.AddConnectionLineStr("A", "B"), 1);
    EXPECT_EQ(route.AddConnectionLineStr("B", "C"), 0);
    EXPECT_EQ(route.GetHeader()->m_legCount, 1);
    EXPECT_EQ(route.GetEndStation(), "B");
    EXPECT_EQ(m_log.Texts().size(), 1u);
    EXPECT_TRUE(m_device->m_bytes.empty());
}

TEST_F(Chains, OnlyTheCharFormHandsTheHeadingOver) {
    Line("A", "B", 90.0, 10.0);
    Line("B", "C", 90.0, 10.0);
    RouteComputation route(kRouteConnectionLine);
    route.SetHeading("PA 12345");
    ASSERT_EQ(route.AddConnectionLineStr("A", "B"), 1);
    EXPECT_EQ(m_device->LastFieldBooks(), "");
    ASSERT_EQ(route.AddConnectionLine("B", "C"), 1);
    EXPECT_EQ(m_device->LastFieldBooks(), "PA 12345");
}

// ---- Radiation lines

TEST_F(Chains, RadiationLinesByNumberUntilNothingIsLeft) {
    Fixed("A", 1000.0, 2000.0);
    Line("A", "B", 90.0, 100.0)->SetNumber(3);
    Line("B", "C", 0.0, 50.0)->SetNumber(1);
    Line("D", "C", 90.0, 20.0)->SetNumber(2);
    Line("X", "Y", 0.0, 20.0)->SetNumber(4);  // never reached
    Line("A", "Z", 0.0, 20.0, kLinePO)->SetNumber(5);  // not a measured line
    ComputeRadiationLines();

    const std::vector<std::string> texts = m_log.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0],
              "       A  -        B   90.0000     100.000    1000.000    2000.000     "
              "1100.000    2000.000 --> Passed !!");
    EXPECT_NE(texts[1].find("       C "), std::string::npos);  // B-C, line 1
    EXPECT_EQ(texts[2].rfind("       D  -        C", 0), 0u);   // D-C, line 2
    double e = 0.0, n = 0.0;
    ASSERT_EQ(m_store->FindStation("D")->GetCoordinates(e, n), 1);
    // D is worked backwards along D-C: C lies at 1100, 2050, and 20 to the west of it is 1080.
    EXPECT_NEAR(e, 1080.0, 1e-9);
    EXPECT_NEAR(n, 2050.0, 1e-9);
    EXPECT_EQ(m_store->FindStation("D")->GetStatus(), kStationComputed);
    EXPECT_EQ(m_store->FindStation("X")->GetStatus(), kStationFresh);
    EXPECT_EQ(m_store->FindStation("Z")->GetStatus(), kStationFresh);
}

// A chain numbered backwards gains one station per pass: after the first
// sweep and 21 passes, S22 is the last one computed.
TEST_F(Chains, RadiationStopsAfterTwentyOnePasses) {
    Fixed("S0", 0.0, 0.0);
    // S0-S1 gets number 24 and S23-S24 number 1, so each sweep meets the far lines first and can
    // compute just one station: 1 + 21 sweeps give 22 stations and 22 texts.
    for (int k = 1; k <= 24; ++k)
        Line(Format("S%d", k - 1), Format("S%d", k), 0.0, 10.0)->SetNumber(25 - k);
    ComputeRadiationLines();
    EXPECT_EQ(m_store->FindStation("S22")->GetStatus(), kStationComputed);
    EXPECT_EQ(m_store->FindStation("S23")->GetStatus(), kStationFresh);
    EXPECT_EQ(m_log.Texts().size(), 22u);
}

}  // namespace
